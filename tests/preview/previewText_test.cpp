// The preview's text steps: element numbers, inline records, back-link addresses, rendering and
// transform styles.
#include "styleColour.h"
#include "entryNumbers.h"
#include "inlineRecords.h"
#include "linkCache.h"
#include "previewLinks.h"
#include "previewRender.h"
#include "qstringPrinter.h"
#include "transformStyle.h"
#include "xmltext.h"

#include <gtest/gtest.h>

namespace {

// The TEI namespace, used below to build entries in that default namespace.
const QString tei = QStringLiteral("http://www.tei-c.org/ns/1.0");

// The cnt attribute of every element, in document order, so numbering can be compared as one list.
QStringList cntValues(const QString& xml)
{
    QStringList out;
    for (const XmlNode& n : sns(xml, "//*"))
        out << n.attribute("cnt");
    return out;
}

} // namespace

TEST(ElementNumbers, everyElementInDocumentOrderAndRecordsWithOneNumber)
{
    const QString entry = "<entry xmlns=\"" + tei + "\"><form><orth>āb</orth></form><!-- c --><sense n=\"1\"/></entry>";
    // Four elements (entry, form, orth, sense) are numbered 0 to 3; the comment node between them
    // takes no number.
    EXPECT_EQ(cntValues(addNodeNumbers(entry)), QStringList({"0", "1", "2", "3"}));
    // addCntIDs2Numbers gives every element the same given number, here 7 for both cit and quote.
    EXPECT_EQ(cntValues(addCntIDs2Numbers("<cit><quote>x</quote></cit>", 7)), QStringList({"7", "7"}));
    EXPECT_EQ(addNodeNumbers("<entry><sense></entry>"), "<entry><sense></entry>");  // unparsable: as it is
}

TEST(ElementNumbers, elementOfNumberSpansTheWholeElement)
{
    // Traps for a plain text scan: the declaration, a "<b>" inside a comment that must not count
    // as an element, and a ">" inside an attribute value that must not end the tag.
    const QString text = "<?xml version=\"1.0\"?>\n<!-- note <b> -->\n<entry a=\"x>y\">\n"
                         "   <sense><quote>w</quote></sense>\n   <ptr target=\"#e\"/>\n   <sense/>\n</entry>";
    // Number 0 is the entry and runs to the end of the text, 1 to 4 follow in document order, and
    // numbers out of range find nothing.
    struct Case { int n; QString element; } cases[] = {
        {0, text.mid(text.indexOf("<entry"))},
        {1, "<sense><quote>w</quote></sense>"},
        {2, "<quote>w</quote>"},
        {3, "<ptr target=\"#e\"/>"},
        {4, "<sense/>"},
        {5, ""},  // beyond the last element: nothing
        {-1, ""},
    };
    for (const Case& c : cases) {
        const ElementSpan s = elementOfNumber(text, c.n);
        // A found span is a start and length into the original text, so the cut must equal the
        // element's exact source.
        EXPECT_EQ(s.found() ? text.mid(s.start, s.length) : QString(), c.element) << c.n;
    }
    // An element with no end tag yields no span.
    EXPECT_FALSE(elementOfNumber("<entry><sense>", 1).found());  // an element that never ends
}

TEST(InlineRecords, examplesAndUnitsReplacedOthersKept)
{
    LinkCache cache;
    cache.insert("ex1", "<cit type=\"example\" xml:id=\"ex1\"><quote>one</quote></cit>");
    cache.insert("ex2", "<cit type=\"example\" xml:id=\"ex2\"><quote>two</quote></cit>");
    // Cache keys are bare ids; the pointers below refer to them with "#", with ".xml" or with a
    // prefix.
    cache.insert("mwu", "<entry type=\"example\" xml:id=\"mwu\"><form/></entry>");
    const QString entry = "<entry>"
                          "<ptr type=\"example\" target=\"#ex1\" cnt=\"1\"/>"
                          "<tei:ptr cnt=\"2\" target=\"ex2.xml\" type='example'></tei:ptr>"
                          "<ptr type=\"multiWordUnit\" target=\"#mwu\" cnt=\"3\"/>"
                          "<ptr type=\"example\" target=\"#missing\" cnt=\"4\"/>"
                          "<ptr type=\"related\" target=\"#ex1\" cnt=\"5\"/>"
                          "<ptrGrp/></entry>";
    // Example and multiWordUnit pointers whose target is cached are replaced by the record, and
    // every element of it takes the pointer's cnt. A missing target or another pointer type is
    // kept unchanged.
    const QString out = createEntryText(entry, cache);
    EXPECT_EQ(out, "<entry>"
                   "<cit type=\"example\" xml:id=\"ex1\" cnt=\"1\"><quote cnt=\"1\">one</quote></cit>"
                   "<cit type=\"example\" xml:id=\"ex2\" cnt=\"2\"><quote cnt=\"2\">two</quote></cit>"
                   "<entry type=\"example\" xml:id=\"mwu\" cnt=\"3\"><form cnt=\"3\"/></entry>"
                   "<ptr type=\"example\" target=\"#missing\" cnt=\"4\"/>"
                   "<ptr type=\"related\" target=\"#ex1\" cnt=\"5\"/>"
                   "<ptrGrp/></entry>");
}

TEST(LinkCache, targetsAreRecordIds)
{
    // One leading "#" or a trailing ".xml" is removed; "#a#b" keeps its inner "#", and empty stays
    // empty.
    const QPair<QString, QString> cases[] = {
        {"#ex_ab_01", "ex_ab_01"}, {"ex_ab_01.xml", "ex_ab_01"}, {"#a#b", "a#b"}, {"plain", "plain"}, {"", ""}};
    for (const auto& [attr, id] : cases)
        EXPECT_EQ(linkTarget(attr), id) << attr.toStdString();
}

TEST(PreviewLinks, paneAndViewerTables)
{
    // The pane only follows gotoid: links and treats other schemes as foreign, while the viewer
    // also knows navtoid: and func_delete:. A plain https address goes ahead in the viewer.
    struct Case { QString address; PreviewLink::Kind pane, viewer; int number; } cases[] = {
        {"about:blank", PreviewLink::Proceed, PreviewLink::Proceed, -1},
        {"gotoid:0", PreviewLink::GotoId, PreviewLink::GotoId, 0},
        {"gotoid:17", PreviewLink::GotoId, PreviewLink::GotoId, 17},
        {"gotoid:", PreviewLink::GotoId, PreviewLink::GotoId, -1},
        {"gotoid:x", PreviewLink::GotoId, PreviewLink::GotoId, -1},
        {"https://example.org/w", PreviewLink::Foreign, PreviewLink::Proceed, -1},
        {"navtoid:ab_001", PreviewLink::Foreign, PreviewLink::NavToId, -1},
        {"func_delete:(3, 4)", PreviewLink::Foreign, PreviewLink::FuncDelete, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(paneLink(c.address).kind, c.pane) << c.address.toStdString();
        const PreviewLink v = viewerLink(c.address);
        EXPECT_EQ(v.kind, c.viewer) << c.address.toStdString();
        // The number is checked only for gotoid:; "gotoid:" and "gotoid:x" give -1 instead of
        // failing.
        if (c.pane == PreviewLink::GotoId)
            EXPECT_EQ(paneLink(c.address).number, c.number) << c.address.toStdString();
    }
    EXPECT_EQ(viewerLink("navtoid:ab_001").id, "ab_001");
    // The func_delete: values come from inside the parentheses, split at the comma with spaces
    // trimmed.
    EXPECT_EQ(viewerLink("func_delete:(3, 4)").values, QStringList({"3", "4"}));
}

namespace {
// Each quote becomes a gotoid: link carrying its cnt, so the rendered HTML shows which number each
// element got.
const QString linkStyle = R"X(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/"><html><body><xsl:apply-templates select="//quote"/></body></html></xsl:template>
  <xsl:template match="quote"><a href="gotoid:{@cnt}"><xsl:value-of select="."/></a></xsl:template>
</xsl:stylesheet>)X";
TEST(StyleColour, findsAndReplacesTheFirstRgbValueOfALine)
{
    struct Case {
        const char* line;
        bool found;
        QColor colour;
        const char* replaced;  // with rgb(1,2,3)
    } cases[] = {
        {"  color: rgb(255, 0, 16);", true, QColor(255, 0, 16), "  color: rgb(1,2,3);"},
        {"a{color:RGB(0,0,0)} b{color:rgb(9,9,9)}", true, QColor(0, 0, 0), "a{color:rgb(1,2,3)} b{color:rgb(9,9,9)}"},
        {"color: rgb(300, 0, 0);", true, QColor(), "color: rgb(1,2,3);"},
        {"color: rgb(1, 2);", true, QColor(), "color: rgb(1,2,3);"},
        {"color: rgb(1, 2, 3", false, QColor(), "color: rgb(1, 2, 3"},
        {"color: #ff0000;", false, QColor(), "color: #ff0000;"},
    };
    // Only the first rgb(...) counts, matched case-insensitively. An unreadable value such as 300
    // or two parts is still found but gives an invalid colour, and text with no closing
    // parenthesis, or a hex colour, is not found.
    for (const Case& c : cases) {
        const RgbValue v = rgbValueIn(QString::fromUtf8(c.line));
        EXPECT_EQ(v.found(), c.found) << c.line;
        EXPECT_EQ(v.colour, c.colour) << c.line;
        QString line = QString::fromUtf8(c.line);
        if (v.found())
            line.replace(v.start, v.length, rgbText(QColor(1, 2, 3)));
        EXPECT_EQ(line, QString::fromUtf8(c.replaced)) << c.line;
    }
}

} // namespace

TEST(PreviewRender, numberedEntryWithInlineRecordBecomesLinkedHtml)
{
    LinkCache cache;
    cache.insert("ex1", "<cit><quote>inline</quote></cit>");
    // Numbering: entry is 0, the own quote is 1 and the ptr is 2. The inlined cit and its quote
    // take the ptr's 2.
    const QString xml = previewEntryText("<entry><quote>own</quote><ptr type=\"example\" target=\"#ex1\"/></entry>", cache);
    const RenderedPreview r = renderPreview(xml, linkStyle);
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_TRUE(r.html.contains("<a href=\"gotoid:1\">own</a>")) << r.html.toStdString();
    EXPECT_TRUE(r.html.contains("<a href=\"gotoid:2\">inline</a>")) << r.html.toStdString();  // the pointer's number
    EXPECT_TRUE(r.xml.contains("<quote cnt=\"1\">own</quote>"));
}

TEST(PreviewRender, failuresGiveTheParsersReason)
{
    const QString textStyle = R"X(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/><xsl:template match="/">plain words</xsl:template></xsl:stylesheet>)X";
    // A style with text output yields no HTML, and the error must equal what transform() gives for
    // the same input.
    RenderedPreview r = renderPreview("<entry/>", textStyle);
    EXPECT_TRUE(r.html.isEmpty());
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(r.error, transform("<entry/>", textStyle));  // what the parser said of the output

    // An unparsable entry keeps its raw text in xml, and the error names the line.
    r = renderPreview("<entry><sense></entry>", linkStyle);
    EXPECT_EQ(r.xml, "<entry><sense></entry>");  // the raw text stays visible
    EXPECT_TRUE(r.error.contains("Line: 1")) << r.error.toStdString();

    r = renderPreview("<entry/>", "<xsl:stylesheet");
    EXPECT_TRUE(r.error.startsWith("Style is not wellformed")) << r.error.toStdString();
}

TEST(TransformStyle, resultLaidOutAndRefusals)
{
    const QString copyStyle = R"X(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:tei="http://www.tei-c.org/ns/1.0">
  <xsl:template match="/"><tei:entry><tei:note><xsl:value-of select="count(//*)"/></tei:note></tei:entry></xsl:template>
</xsl:stylesheet>)X";
    // The entry has three elements (entry, form, sense), so the style's note must read 3.
    const QString entry = "<entry xmlns=\"" + tei + "\"><form/><sense/></entry>";
    StyleResult r = transformEntryWithStyle(entry, copyStyle);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // The entry's default namespace is kept: no "tei:" prefix comes into the editor.
    EXPECT_EQ(r.text.simplified().remove(' '), "<entryxmlns=\"" + tei + "\"><note>3</note></entry>");

    // Without the default TEI namespace in the entry, the prefixed output stays as the style wrote
    // it.
    r = transformEntryWithStyle("<entry><form/></entry>", copyStyle);
    EXPECT_TRUE(r.text.contains("<tei:entry")) << r.text.toStdString();  // no default TEI namespace: as the style made it

    // A broken style and a broken entry each give their own fixed error text.
    EXPECT_EQ(transformEntryWithStyle(entry, "<xsl:stylesheet").error, "Style is not wellformed");
    EXPECT_EQ(transformEntryWithStyle("<entry>", copyStyle).error, "Not wellformed.");
}
