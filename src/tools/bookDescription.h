#pragma once
// The books of the image viewer: the book list, a book's TEI description (its pages, header
// and citation pattern), page labels, citations, entry IDs recorded on a page, and the text a
// changed description is saved as. No widgets here.
#include <QList>
#include <QString>
#include <QStringList>

// One usable line of the book list: "Book 2 : {books}/wb/descr.xml (60%)".
struct BookLine {
    int number = 0;   // 1 to 5
    QString file;
    int zoom = 100;
};

// The lines naming an existing file, with "{books}" standing for booksDir. Lines starting with
// "#", and lines without a number or ":", are left out.
QList<BookLine> parseBookList(const QString& text, const QString& booksDir);
// The book list as kept in "books.xml" (the wrapper added when missing) and back.
QString bookListFileText(const QString& list);
QString bookListFromFileText(const QString& fileText);

// One page of a book: its list label and what the list item carries.
struct BookPage {
    QString label;
    QString url;   // tei:graphic/@url
    QString id;    // xml:id
    QString xml;   // the page node
};

struct BookDescription {
    QString headerXml;     // the tei:teiHeader
    QString titlePanel;    // "title by author"
    QString quotePattern;  // the citation pattern, "{pn}" for the page number
    QString xmlBase;       // the facsimile's image base
    QList<BookPage> pages;
};

// Reads a description text. Pages without xml:id get "sid_" and their position in five digits,
// pages without n get their position; pages with an empty label are left out.
BookDescription readBookDescription(const QString& text);

// "n: running head    *(number of start IDs)", trimmed of blanks and ":".
QString pageLabel(const QString& n, const QString& fw, const QString& start);
// The label of a page from its (edited) XML; empty when the text does not parse.
QString pageLabelFromXml(const QString& pageXml);
// The page XML laid out for reading in the details page.
QString pageDetailsText(const QString& pageXml);
// The first page whose label contains page + ":", -1 when none.
int findPage(const QStringList& labels, const QString& page);
// "<bibl>" + the pattern with the page number + "</bibl>"; empty when the label does not begin
// with a page number.
QString quoteTitle(const QString& label, const QString& pattern);

enum class AddIdResult { Added, Duplicate, NoSurface };
// Records entry id as beginning on the page (the surface's start), with the document's prefix.
AddIdResult addIdToSurfaceStart(const QString& pageXml, const QString& id, QString& result);

// Details text with a sic/corr pair of examples of selection in every zone.
QString copySnippet(const QString& details, const QString& selection);

// The description as saved: TEI root, header, facsimile with every page.
QString bookText(const QString& headerText, const QString& xmlBase, const QStringList& pageXmls);
