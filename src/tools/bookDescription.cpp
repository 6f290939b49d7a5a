/*
 * Reads the image viewer's book list and TEI book descriptions, and builds the texts they are
 * saved as. parseBookList turns list lines into BookLine records, and bookListFileText and
 * bookListFromFileText add or strip the "<books>" wrapper. readBookDescription wraps lone pb lines
 * and parses the text with the tei prefix registered. It gives pages missing xml:id or n generated
 * values and labels each page through pageLabel. Page XML edited later goes through
 * pageLabelFromXml, addIdToSurfaceStart and copySnippet, and bookText puts header, image base and
 * pages back together; the texts it builds use CRLF line ends.
 */
#include "bookDescription.h"

#include "strutil.h"
#include "xmltext.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
const QString CRLF = QStringLiteral("\r\n");
}

QList<BookLine> parseBookList(const QString& text, const QString& booksDir)
{
    QList<BookLine> books;
    // Removing CR first lets CRLF and LF lists split alike.
    for (QString line : QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        const int colon = line.indexOf(QLatin1Char(':'));
        if (line.startsWith(QLatin1Char('#')) || colon < 0)
            continue;
        QString digits;
        // Every digit before the colon is kept, so "Book 2 " gives 2, while "Book 12" gives 12 and
        // is dropped by the range check.
        for (QChar c : line.left(colon))
            if (c.isDigit())
                digits += c;
        BookLine b;
        b.number = digits.toInt();
        // A number part without digits gives 0 from toInt and is skipped here too.
        if (b.number < 1 || b.number > 5)
            continue;
        QString path = line.mid(colon + 1);
        const int paren = path.indexOf(QLatin1Char('('));
        if (paren >= 0) {
            // For "x.xml (60%)" this takes "60%)", which becomes "60"; text that does not parse as
            // a number gives 100.
            QString zoom = path.mid(paren + 1);
            zoom.remove(QLatin1Char('%')).remove(QLatin1Char(')'));
            bool ok = false;
            const int z = zoom.trimmed().toInt(&ok);
            b.zoom = ok ? z : 100;
            path = path.left(paren);
        }
        // "{books}" is replaced before backslashes turn into slashes, so booksDir may use either
        // separator.
        b.file = QDir::cleanPath(path.trimmed().replace(QStringLiteral("{books}"), booksDir).replace(QLatin1Char('\\'), QLatin1Char('/')));
        // Only files that exist are kept, so a line naming a moved file drops that book without a
        // message.
        if (QFileInfo::exists(b.file))
            books << b;
    }
    return books;
}

QString bookListFileText(const QString& list)
{
    // A text that already has the wrapper comes back unchanged, so wrapping twice does not nest
    // it.
    if (list.contains(QStringLiteral("<books>")))
        return list;
    return QStringLiteral("<books>") + CRLF + list + CRLF + QStringLiteral("</books>");
}

QString bookListFromFileText(const QString& fileText)
{
    QString s = fileText;
    s.remove(QStringLiteral("<books>")).remove(QStringLiteral("</books>"));
    return extTrim(s, QStringLiteral("\r\n"));
}

QString pageLabel(const QString& n, const QString& fw, const QString& start)
{
    QString label = sc_(n) ? n + QStringLiteral(": ") : QString();
    label += fw + QStringLiteral("    ");
    if (sc_(start))
        label += QStringLiteral("*(") + QString::number(start.split(QLatin1Char(' '), Qt::SkipEmptyParts).size()) + QLatin1Char(')');
    // When no count is appended, this trim removes the four trailing blanks, so "12: Preface    "
    // becomes "12: Preface".
    return extTrim(label, QStringLiteral(" :"));
}

namespace {

XmlDocument teiDoc(const QString& text)
{
    XmlDocument doc = cxd(text);
    // Every query in this file uses the "tei:" prefix, so each parse goes through here.
    registerNS(doc, QStringLiteral("tei"), teiNamespaceUri());
    return doc;
}

// Old descriptions mark pages with pb on a line of their own; they become pages too.
QString wrapPageBreaks(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        QString body = line;
        // The CR is set aside so that "</ab>" goes before it and the line keeps its CRLF end.
        const bool cr = body.endsWith(QLatin1Char('\r'));
        if (cr)
            body.chop(1);
        if (body.trimmed().startsWith(QStringLiteral("<pb n=")))
            line = QStringLiteral("<ab>") + body + QStringLiteral("</ab>") + (cr ? QStringLiteral("\r") : QString());
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

BookDescription readBookDescription(const QString& text)
{
    BookDescription d;
    XmlDocument doc = teiDoc(wrapPageBreaks(text));
    // A text that does not parse gives an empty description with no pages.
    if (doc.hasParseError())
        return d;
    d.xmlBase = nt_(doc, QStringLiteral("//tei:facsimile/@xml:base"));
    const XmlNodeList nodes = sns(doc, QStringLiteral("//tei:ab[@xml:id] | //tei:surface"));
    // Title, author and citation pattern are read only when there are pages; otherwise titlePanel
    // stays empty.
    if (!nodes.isEmpty()) {
        d.quotePattern = nt_(doc, QStringLiteral("//tei:ab[@type=\"quoteTitle\"]"));
        const QString title = nt_(doc, QStringLiteral("//tei:title"));
        const QString author = nt_(doc, QStringLiteral("//tei:author"));
        d.titlePanel = sc_(title) ? title + (sc_(author) ? QStringLiteral(" by ") + author : QString())
                                  : QStringLiteral("[tei:title and/or tei:author ???]");
        for (int i = 0; i < nodes.size(); ++i) {
            const XmlNode& n = nodes[i];
            // Missing values follow the node's position, so the fourth node gets xml:id
            // "sid_00003" and n "3"; p.xml is read after these are set.
            if (!n.hasAttribute(QStringLiteral("xml:id")))
                setAttVal(n, QStringLiteral("xml:id"), QStringLiteral("sid_") + QString::number(i).rightJustified(5, QLatin1Char('0')));
            if (!n.hasAttribute(QStringLiteral("n")))
                setAttVal(n, QStringLiteral("n"), QString::number(i));
            BookPage p;
            p.label = pageLabel(n.attribute(QStringLiteral("n")), nt_(n, QStringLiteral("tei:fw")), n.attribute(QStringLiteral("start")));
            // Skipped pages still count in i, so generated IDs keep following node positions.
            if (p.label.isEmpty())
                continue;
            p.url = nt_(n, QStringLiteral("tei:graphic/@url"));
            p.id = n.attribute(QStringLiteral("xml:id"));
            p.xml = n.xml();
            d.pages << p;
        }
    }
    d.headerXml = nt_(doc, QStringLiteral("//tei:teiHeader"), 1);
    return d;
}

QString pageLabelFromXml(const QString& pageXml)
{
    // The label takes the first n attribute found anywhere in the page XML.
    XmlDocument doc = teiDoc(pageXml);
    if (doc.hasParseError())
        return QString();
    return pageLabel(nt_(doc, QStringLiteral("//@n")), nt_(doc, QStringLiteral("//tei:surface/tei:fw")),
                     nt_(doc, QStringLiteral("//tei:surface/@start")));
}

QString pageDetailsText(const QString& pageXml)
{
    QString s = pageXml;
    // For reading, "<ab><pb n=\"3\"/>" becomes "<ab>", CRLF, then "   <pb n=\"3\"/>"; fw and
    // choice are handled the same way, and the closing ab gets a line of its own.
    s.replace(QStringLiteral("></ab>"), QStringLiteral(">") + CRLF + QStringLiteral("</ab>"));
    for (const char* tag : {"><pb ", "><fw ", "><choice "})
        s.replace(QLatin1String(tag), QStringLiteral(">") + CRLF + QStringLiteral("   ") + QLatin1String(tag).mid(1));
    return s;
}

int findPage(const QStringList& labels, const QString& page)
{
    for (int i = 0; i < labels.size(); ++i)
        if (labels[i].contains(page + QLatin1Char(':')))
            return i;
    return -1;
}

QString quoteTitle(const QString& label, const QString& pattern)
{
    const int colon = label.indexOf(QLatin1Char(':'));
    const QString pn = label.left(colon);
    // The page number is the text before the first colon and must be only digits: "12: Preface"
    // with pattern "p. {pn}" gives "<bibl>p. 12</bibl>", while "xii: …" gives an empty string.
    if (colon <= 0 || !std::all_of(pn.begin(), pn.end(), [](QChar c) { return c.isDigit(); }))
        return QString();
    return QStringLiteral("<bibl>") + QString(pattern).replace(QStringLiteral("{pn}"), pn) + QStringLiteral("</bibl>");
}

AddIdResult addIdToSurfaceStart(const QString& pageXml, const QString& id, QString& result)
{
    XmlDocument doc = teiDoc(pageXml);
    const XmlNode surface = selectFirst(doc, QStringLiteral("//tei:surface"));
    if (!surface)
        return AddIdResult::NoSurface;
    const QString ident = nt_(doc, QStringLiteral("//prefixDef[@ident][1]"));
    // With no prefix found, id "e17" becomes "qel:e17".
    const QString ref = (sc_(ident) ? ident + QLatin1Char(':') : QStringLiteral("qel:")) + id;
    const QString start = surface.attribute(QStringLiteral("start"));
    // The start list is compared token by token; on Duplicate and NoSurface, result is left as it
    // was.
    if (sc_(start) && start.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(ref))
        return AddIdResult::Duplicate;
    // An existing start "qel:a" becomes "qel:a qel:e17".
    setAttVal(surface, QStringLiteral("start"), sc_(start) ? start + QLatin1Char(' ') + ref : ref);
    result = doc.xml();
    return AddIdResult::Added;
}

QString copySnippet(const QString& details, const QString& selection)
{
    const QString ns = QStringLiteral("http://www.tei-c.org/ns/Examples");
    const QString eg = QStringLiteral("<egXML xmlns=\"") + ns + QStringLiteral("\">") + selection + QStringLiteral("</egXML>");
    // Each "</zone>" gets a choice whose sic and corr both hold the selection wrapped in a TEI
    // Examples egXML. The selection is inserted as it is, so it has to be well-formed XML for the
    // result to parse.
    return QString(details).replace(QStringLiteral("</zone>"),
        CRLF + QStringLiteral("         <choice>") + CRLF + QStringLiteral("            <sic>") + eg + QStringLiteral("</sic>") + CRLF
        + QStringLiteral("            <corr>") + eg + QStringLiteral("</corr>") + CRLF + QStringLiteral("         </choice>") + CRLF
        + QStringLiteral("      </zone>"));
}

QString bookText(const QString& headerText, const QString& xmlBase, const QStringList& pageXmls)
{
    QString s = QStringLiteral("<TEI xmlns=\"") + teiNamespaceUri() + QStringLiteral("\">") + CRLF + headerText + CRLF + CRLF;
    // The image base is escaped because it becomes an attribute value.
    s += sc_(xmlBase) ? QStringLiteral("<facsimile xml:base=\"") + xmlBase.toHtmlEscaped() + QStringLiteral("\">") : QStringLiteral("<facsimile>");
    s += CRLF;
    // Pages are written in the order given, one per line.
    for (const QString& p : pageXmls)
        s += p + CRLF;
    return s + QStringLiteral("</facsimile></TEI>");
}
