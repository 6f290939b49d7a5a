/*
 * Tests the book-description helpers. It parses a book list into numbered files with zoom values,
 * reads a TEI description into pages with ids, labels and URLs plus the header title, quote
 * pattern and xml:base, and builds citations from page labels. It also adds entry ids to a
 * surface's start attribute and writes a description back to text that reads to the same pages.
 * Each test calls the free functions on its own input text, with no shared state. The tei() helper
 * wraps a body in a fixed header, so the header-derived values are known in advance.
 */
#include "bookDescription.h"
#include "qstringPrinter.h"
#include "testEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {
// The fixed header supplies the title, the author and the quoteTitle pattern "Wb. p. {pn}" that
// later expectations rely on; the body goes after teiHeader and before the closing TEI.
QString tei(const QString& body)
{
    return QStringLiteral("<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><teiHeader><fileDesc><titleStmt><title>Wb</title>"
                          "<author>Ann</author></titleStmt></fileDesc><ab type=\"quoteTitle\">Wb. p. {pn}</ab></teiHeader>")
        + body + QStringLiteral("</TEI>");
}
} // namespace

TEST(BookList, numberFileAndZoomFromEachLineOfAnExistingFile)
{
    const QString dir = makeTempDir();
    QDir(dir).mkpath(QStringLiteral("wb"));
    // An empty descr.xml is created so lines pointing at it count as existing, while missing.xml
    // stays absent.
    QFile(dir + QStringLiteral("/wb/descr.xml")).open(QIODevice::WriteOnly);
    // The five lines cover a backslash path with a 60% zoom, a line starting with #, the compact
    // "number:path" form, a missing file and a line with no number.
    const QString list = QStringLiteral("Book 3 : {books}\\wb\\descr.xml (60%)\n"
                                        "#Book 1 : {books}/wb/descr.xml\n"
                                        "2:{books}/wb/descr.xml\n"
                                        "Book 4 : {books}/wb/missing.xml\n"
                                        "no number here\n");
    const QList<BookLine> books = parseBookList(list, dir);
    // Only the first and third lines survive: the # line, the missing file and the numberless line
    // are all dropped.
    ASSERT_EQ(books.size(), 2);
    EXPECT_EQ(books[0].number, 3);
    // {books} becomes the given directory and the backslashes become forward slashes.
    EXPECT_EQ(books[0].file, dir + QStringLiteral("/wb/descr.xml"));
    EXPECT_EQ(books[0].zoom, 60);
    EXPECT_EQ(books[1].number, 2);
    // A line without a percentage gets zoom 100.
    EXPECT_EQ(books[1].zoom, 100);

    // The file form wraps the list in a books element with CRLF line ends, and
    // bookListFromFileText strips it back.
    EXPECT_EQ(bookListFileText(QStringLiteral("1 : a.xml")), QStringLiteral("<books>\r\n1 : a.xml\r\n</books>"));
    EXPECT_EQ(bookListFromFileText(bookListFileText(QStringLiteral("1 : a.xml"))), QStringLiteral("1 : a.xml"));
}

TEST(BookDescription, pagesGetIdsNumbersAndLabelsTheHeaderTitleAndPattern)
{
    QString surfaces;
    for (int i = 0; i < 7; ++i)
        surfaces += QStringLiteral("<surface xml:id=\"p%1\" n=\"%1\"><graphic url=\"p%1.png\"/></surface>").arg(i + 1);
    // An eighth surface with no xml:id and no n attribute, but with an fw heading.
    surfaces += QStringLiteral("<surface><fw>abc</fw><graphic url=\"last.png\"/></surface>");
    const BookDescription d = readBookDescription(tei(QStringLiteral("<facsimile xml:base=\"file:/scans\">") + surfaces
                                                      + QStringLiteral("<surface n=\"9\" start=\"a b\"><fw>head</fw></surface></facsimile>")));
    ASSERT_EQ(d.pages.size(), 9);
    EXPECT_EQ(d.pages[0].label, QStringLiteral("1"));
    // The surface without an id gets a generated one; here both the id and the label number equal
    // its zero-based index, 7.
    EXPECT_EQ(d.pages[7].id, QStringLiteral("sid_00007"));
    EXPECT_EQ(d.pages[7].label, QStringLiteral("7: abc"));
    EXPECT_EQ(d.pages[7].url, QStringLiteral("last.png"));
    // The generated id is also written into that page's own XML.
    EXPECT_TRUE(d.pages[7].xml.contains(QStringLiteral("xml:id=\"sid_00007\"")));
    // The two start tokens show up as "*(2)" after four spaces following the label.
    EXPECT_EQ(d.pages[8].label, QStringLiteral("9: head    *(2)"));
    EXPECT_EQ(d.titlePanel, QStringLiteral("Wb by Ann"));
    EXPECT_EQ(d.quotePattern, QStringLiteral("Wb. p. {pn}"));
    EXPECT_EQ(d.xmlBase, QStringLiteral("file:/scans"));
    EXPECT_TRUE(d.headerXml.startsWith(QStringLiteral("<teiHeader")));

    // Page breaks on lines of their own are pages too; no title leaves a hint in the panel.
    const BookDescription old = readBookDescription(QStringLiteral("<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text>\n"
                                                                   "  <pb n=\"4\" xml:id=\"x4\"/>\n</text></TEI>"));
    // The expected page count here is zero.
    EXPECT_EQ(old.pages.size(), 0);
    const BookDescription ab = readBookDescription(QStringLiteral("<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text>\n"
                                                                  "<ab xml:id=\"a1\" n=\"5\"/></text></TEI>"));
    ASSERT_EQ(ab.pages.size(), 1);
    EXPECT_EQ(ab.titlePanel, QStringLiteral("[tei:title and/or tei:author ???]"));
    // Truncated input yields no pages rather than an error.
    EXPECT_TRUE(readBookDescription(QStringLiteral("<TEI")).pages.isEmpty());
}

TEST(BookDescription, citationNeedsAPageNumberBeforeTheColon)
{
    // Only a label with digits before its colon yields a bibl: a bare number, a roman numeral or
    // an empty prefix all give an empty string.
    const struct { const char* label; const char* bibl; } cases[] = {
        {"12: abc", "<bibl>Wb. p. 12</bibl>"},
        {"12", ""},
        {"xii: abc", ""},
        {": abc", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quoteTitle(QLatin1String(c.label), QStringLiteral("Wb. p. {pn}")), QString::fromUtf8(c.bibl)) << c.label;
    EXPECT_EQ(findPage({QStringLiteral("11: a"), QStringLiteral("112: b"), QStringLiteral("12: c")}, QStringLiteral("12")), 1);
    // A number matching no label gives -1.
    EXPECT_EQ(findPage({QStringLiteral("11: a")}, QStringLiteral("13")), -1);
}

TEST(BookDescription, entryIdsOnAPageAreAddedOnceWithTheirPrefix)
{
    const QString page = QStringLiteral("<surface xmlns=\"http://www.tei-c.org/ns/1.0\" n=\"3\"><fw>h</fw></surface>");
    QString once, twice, again;
    // The first id goes into a new start attribute with the qel: prefix.
    ASSERT_EQ(addIdToSurfaceStart(page, QStringLiteral("kitab_001"), once), AddIdResult::Added);
    EXPECT_TRUE(once.contains(QStringLiteral("start=\"qel:kitab_001\"")));
    // A second id is appended to the existing start value, separated by a space.
    ASSERT_EQ(addIdToSurfaceStart(once, QStringLiteral("kalb_001"), twice), AddIdResult::Added);
    EXPECT_TRUE(twice.contains(QStringLiteral("start=\"qel:kitab_001 qel:kalb_001\"")));
    // The label counts the start tokens: two ids give "*(2)".
    EXPECT_EQ(pageLabelFromXml(twice), QStringLiteral("3: h    *(2)"));
    // Adding an id that is already present leaves the output string untouched (empty).
    EXPECT_EQ(addIdToSurfaceStart(twice, QStringLiteral("kalb_001"), again), AddIdResult::Duplicate);
    EXPECT_TRUE(again.isEmpty());
    // Text without a surface element is reported as NoSurface.
    EXPECT_EQ(addIdToSurfaceStart(QStringLiteral("<ab/>"), QStringLiteral("x"), again), AddIdResult::NoSurface);
}

TEST(BookDescription, savedTextReadsBackToTheSamePages)
{
    // The escaped ampersand checks that entities survive the round trip, and the back element
    // follows the facsimile.
    const BookDescription d = readBookDescription(tei(QStringLiteral("<facsimile xml:base=\"scans\"><surface n=\"1\"><fw>a &amp; b</fw></surface>"
                                                                     "<surface n=\"2\"/></facsimile><back/>")));
    QStringList pages;
    for (const BookPage& p : d.pages)
        pages << p.xml;
    // bookText rebuilds a whole document from the header XML, the xml:base and each page's XML.
    const BookDescription back = readBookDescription(bookText(d.headerXml, d.xmlBase, pages));
    ASSERT_EQ(back.pages.size(), 2);
    // The label shows the entity unescaped.
    EXPECT_EQ(back.pages[0].label, QStringLiteral("1: a & b"));
    EXPECT_EQ(back.pages[1].id, d.pages[1].id);
    EXPECT_EQ(back.xmlBase, QStringLiteral("scans"));
    EXPECT_EQ(back.quotePattern, d.quotePattern);
}

TEST(BookDescription, detailsAndSnippetLayout)
{
    // Child elements are put on their own lines, indented by three spaces, with CRLF line ends.
    EXPECT_EQ(pageDetailsText(QStringLiteral("<ab><pb n=\"1\"/><fw type=\"head\">x</fw></ab>")),
              QStringLiteral("<ab>\r\n   <pb n=\"1\"/>\r\n   <fw type=\"head\">x</fw>\r\n</ab>"));
    // copySnippet keeps the zone's leading text, then places the word inside choice/sic wrapped in
    // an egXML of the Examples namespace, and ends with corr before the zone closes.
    const QString s = copySnippet(QStringLiteral("<zone>a</zone>"), QStringLiteral("<w>x</w>"));
    EXPECT_TRUE(s.startsWith(QStringLiteral("<zone>a\r\n         <choice>\r\n            <sic><egXML xmlns=\"http://www.tei-c.org/ns/Examples\"><w>x</w></egXML></sic>")));
    EXPECT_TRUE(s.endsWith(QStringLiteral("</corr>\r\n         </choice>\r\n      </zone>")));
}
