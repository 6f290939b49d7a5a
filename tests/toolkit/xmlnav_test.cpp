/*
 * Tests the text-level XML scanners and caret navigation. This covers classifying and reading tags
 * at positions, element names and tag rewriting, and XPath-like paths at a caret. It also covers
 * element frames around a place, removing and unfolding elements, and entity escaping. The
 * functions work on plain strings and line lists rather than parsed documents, so malformed input
 * must still give a result. The last test runs them at every position of broken texts. Caret
 * positions passed into the string scanners are 1-based; getXPath_ takes a 0-based line, while the
 * frame and absolute-position functions take 1-based lines.
 */
#include "qstringPrinter.h"
#include "xmlentities.h"
#include "xmlnav.h"

#include <gtest/gtest.h>

namespace {
// A small entry laid out as the editor shows it (lines joined by CR LF).
const QString kEntry = QStringLiteral(
    "<TEI>\r\n"
    "<text><body>\r\n"
    "<entry xml:id=\"e1\">\r\n"
    "   <form><orth>bāb</orth></form>\r\n"
    "   <sense n=\"1\"><def>door</def></sense>\r\n"
    "   <sense/>\r\n"
    "   <sense n=\"2\"><def>gate</def></sense>\r\n"
    "   <sense n=\"3\"><cit><quote>x</quote></cit><def>chapter</def></sense>\r\n"
    "</entry>\r\n"
    "</body></text>\r\n"
    "</TEI>");

// A 0-based line of kEntry and a 1-based column on it.
struct Place {
    int line;
    int column;
};
// The caret place just after the first occurrence of marker on the given line.
Place after(int line, const QString& marker)
{
    // The column is the marker's index plus its length plus 1. For after(4, "<def>do"), "   " (3)
    // and "<sense n="1">" (13) put the marker at 16, so the column is 16 + 7 + 1 = 24.
    const QString l = kEntry.split(QStringLiteral("\r\n")).at(line);
    return {line, int(l.indexOf(marker) + marker.size()) + 1};
}
} // namespace

TEST(TagScanning, TagType)
{
    // Comments and declarations count as special tags, an end tag may carry blanks around its
    // name, and an unclosed "<a" is no tag.
    const struct {
        const char* tag;
        int kind;
    } cases[] = {
        {"<!-- x -->", tkSpecialTag}, {"<?xml version=\"1.0\"?>", tkSpecialTag}, {"<a/>", tkEmptyTag},
        {"<a b=\"1\" />", tkEmptyTag}, {"< /a >", tkEndTag},   {"<a b=\"1\">", tkStartTag},
        {"a", tkNoTag},            {"", tkNoTag},             {"<a", tkNoTag},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tagType(QString::fromUtf8(c.tag)), c.kind) << c.tag;
}

TEST(TagScanning, ReadingTagsFromPositions)
{
    // getTagFromInitialPos: plain, comment with ">", second "<", unterminated.
    EXPECT_EQ(getTagFromInitialPos(QStringLiteral("x<a b='1'>y"), 2), QStringLiteral("<a b='1'>"));
    // A ">" inside a comment does not end it; the tag runs to "-->".
    EXPECT_EQ(getTagFromInitialPos(QStringLiteral("<!-- a > b -->z"), 1), QStringLiteral("<!-- a > b -->"));
    // A second "<" before any ">" means there is no tag.
    EXPECT_EQ(getTagFromInitialPos(QStringLiteral("<a <b>"), 1), QString());
    EXPECT_EQ(getTagFromInitialPos(QStringLiteral("<abc"), 1), QStringLiteral("<ab>"));
    // Position 0 and positions past the end give an empty string.
    EXPECT_EQ(getTagFromInitialPos(QStringLiteral("<a>"), 0), QString());
    EXPECT_EQ(getTagFromInitialPos(QStringLiteral("<a>"), 9), QString());

    // tagFromPos: inside a tag, between tags, out of range.
    const QString s = QStringLiteral("ab<cd e='f'>gh");
    // In s, the '<' is at 1-based position 3 and the '>' at 12. Positions 3 and 5 lie in the tag;
    // 1 and 13 do not.
    EXPECT_EQ(tagFromPos(s, 5), QStringLiteral("<cd e='f'>"));
    EXPECT_EQ(tagFromPos(s, 3), QStringLiteral("<cd e='f'>"));
    EXPECT_EQ(tagFromPos(s, 13), QString());
    EXPECT_EQ(tagFromPos(s, 1), QString());
    EXPECT_EQ(tagFromPos(s, 99), QString());

    EXPECT_EQ(firstTagInStr(QStringLiteral("x <a b> <c>")), QStringLiteral("<a b>"));
    // "<>" holds no name and does not count as a tag.
    EXPECT_EQ(firstTagInStr(QStringLiteral("x <> y")), QString());
    EXPECT_EQ(firstTagInStr(QStringLiteral("no tag")), QString());

    int len = 0;
    // isInTag returns the 1-based start of the tag holding the position and sets len to the tag's
    // length, here 10 for "<cd e='f'>". Outside a tag it returns -1.
    EXPECT_EQ(isInTag(s, 5, len), 3);
    EXPECT_EQ(len, 10);
    EXPECT_EQ(isInTag(s, 2, len), -1);
    EXPECT_EQ(isInTag(s, 13, len), -1);
    EXPECT_EQ(isInTag(s, 0, len), -1);
}

TEST(TagScanning, NamesAndTagTexts)
{
    const struct {
        const char* tag;
        const char* name;
    } names[] = {
        {"<sense n=\"1\">", "sense"}, {"</sense>", "sense"}, {"<pb/>", "pb"}, {"<?xml-model x?>", "xml-model"},
        {"<orth\r\n type='a'>", "orth"}, {"<a\tb>", "a"}, {"", ""}, {"<tei:entry>", "tei:entry"},
    };
    // The name ends at a blank, tab, line break, "/" or ">". A prefix stays part of the name, and
    // empty input gives an empty name.
    for (const auto& c : names)
        EXPECT_EQ(elementName(QString::fromUtf8(c.tag)), QString::fromUtf8(c.name)) << c.tag;

    EXPECT_EQ(delAttributes(QStringLiteral("<x a=\"1\">")), QStringLiteral("<x>"));
    EXPECT_EQ(delAttributes(QStringLiteral("<x>")), QStringLiteral("<x>"));
    EXPECT_EQ(endTag(QStringLiteral("<sense n=\"1\">")), QStringLiteral("</sense>"));
    EXPECT_EQ(endTag(QStringLiteral("<sense>")), QStringLiteral("</sense>"));
    EXPECT_EQ(ele(QStringLiteral("x"), QStringLiteral("b")), QStringLiteral("<b>x</b>"));

    const QString s = QStringLiteral("ab<hi>x</hi>cd");
    // The arguments are the 1-based positions of the start tag's "<" (3) and of the end tag's "<"
    // (8). A start of 0 or an end of -1 gives an empty string.
    EXPECT_EQ(extractElement(3, 8, QStringLiteral("hi"), s), QStringLiteral("<hi>x</hi>"));
    EXPECT_EQ(extractElement(0, 8, QStringLiteral("hi"), s), QString());
    EXPECT_EQ(extractElement(3, -1, QStringLiteral("hi"), s), QString());

    // Wraps a fragment in TEI, text and body elements carrying the TEI namespace, using CR LF
    // breaks.
    EXPECT_EQ(teiFrameNamespace(QStringLiteral("<entry/>")),
              QStringLiteral("<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\r\n<text><body><entry/></body></text>\r\n</TEI>"));
}

TEST(CaretNavigation, XPathCountsSiblingsAndIgnoresEmptyElements)
{
    // Each step of a path is an element name with its 1-based position among same-named siblings.
    // Empty elements are not counted, and only elements still open at the caret appear.
    const struct {
        Place at;
        const char* path;
    } cases[] = {
        {after(3, "<orth>b"), "TEI[1]/text[1]/body[1]/entry[1]/form[1]/orth[1]"},
        {after(4, "<def>do"), "TEI[1]/text[1]/body[1]/entry[1]/sense[1]/def[1]"},
        // The empty <sense/> before it is not counted: the second real sense is sense[2].
        {after(6, "<def>ga"), "TEI[1]/text[1]/body[1]/entry[1]/sense[2]/def[1]"},
        {after(7, "<def>ch"), "TEI[1]/text[1]/body[1]/entry[1]/sense[3]/def[1]"},
        {after(7, "<quote>"), "TEI[1]/text[1]/body[1]/entry[1]/sense[3]/cit[1]/quote[1]"},
        {after(8, "</entry>"), "TEI[1]/text[1]/body[1]"},
        {{0, 1}, ""},   // before the first tag
        {{0, 99}, "TEI[1]"}, // a column past the line end counts as the line end
        {{40, 1}, ""},  // a line that does not exist
    };
    for (const auto& c : cases)
        EXPECT_EQ(getXPath_(kEntry, c.at.column, c.at.line), QString::fromUtf8(c.path)) << c.at.line << ":" << c.at.column;

    // Empty or blank text, and a negative column, give an empty path.
    EXPECT_EQ(getXPath_(QString(), 1, 0), QString());
    EXPECT_EQ(getXPath_(QStringLiteral("   "), 2, 0), QString());
    EXPECT_EQ(getXPath_(QStringLiteral("<a><b>x"), -5, 0), QString());
    // A start tag broken across lines still counts as an open ancestor.
    EXPECT_EQ(getXPath_(QStringLiteral("<a\r\n n='1'><b>x"), 12, 1), QStringLiteral("a[1]/b[1]"));
}

TEST(CaretNavigation, ElementsAroundAndFromPositions)
{
    const QString s = QStringLiteral("<e><s>a<b/>c</s><s>d</s></e>");
    // In s, the '<' of "<b/>" is at position 8, so the empty element itself is the frame. At 7
    // ("a") the frame is the enclosing <s> element.
    EXPECT_EQ(getActTagFrame(s, 8), QStringLiteral("<b/>"));
    EXPECT_EQ(getActTagFrame(s, 7), QStringLiteral("<s>a<b/>c</s>"));
    // An unclosed start tag yields just that tag.
    EXPECT_EQ(getActTagFrame(QStringLiteral("<s>open"), 5), QStringLiteral("<s>"));
    EXPECT_EQ(getActTagFrame(QStringLiteral("no tags"), 5), QString());
    EXPECT_EQ(getActTagFrame(s, 0), QString());

    // Same-named nesting is balanced. From position 1 the outer <a> runs to the last "</a>"; from
    // 4 the inner one ends at the first.
    EXPECT_EQ(getEleFromInitialPos(QStringLiteral("<a><a>x</a></a>"), 1), QStringLiteral("<a><a>x</a></a>"));
    EXPECT_EQ(getEleFromInitialPos(QStringLiteral("<a><a>x</a></a>"), 4), QStringLiteral("<a>x</a>"));
    // A start tag without an end tag gives nothing, while an empty element is returned whole.
    EXPECT_EQ(getEleFromInitialPos(QStringLiteral("<a>x"), 1), QString());
    EXPECT_EQ(getEleFromInitialPos(QStringLiteral("x<pb n='2'/>y"), 2), QStringLiteral("<pb n='2'/>"));
    EXPECT_EQ(getEleFromInitialPos(QStringLiteral("<a>"), 7), QString());
    // Line breaks become one space, none before closing punctuation.
    EXPECT_EQ(getEleFromInitialPos(QStringLiteral("<q>one\r\n\r\ntwo\r\n.</q> rest"), 1), QStringLiteral("<q>one two.</q>"));
    EXPECT_EQ(getEleFromInitialPos(QStringLiteral("<q>a\tb\r\n)</q>"), 1), QStringLiteral("<q>a b)</q>"));
}

TEST(CaretNavigation, PositionFromNodeNumber)
{
    const QString s = QStringLiteral("<a><b/><!--c--></a>");
    EXPECT_EQ(posFromNodeNum(s, 0), -1); // text starts with "<"
    EXPECT_EQ(posFromNodeNum(s, 1), 3);  // just before <b/>
    EXPECT_EQ(posFromNodeNum(s, 2), 7);  // just before the comment
    EXPECT_EQ(posFromNodeNum(s, 3), int(s.size()) - 1);
    EXPECT_EQ(posFromNodeNum(s, 4), -1);
    EXPECT_EQ(posFromNodeNum(QStringLiteral("ab<c/>"), 0), 2);
    EXPECT_EQ(posFromNodeNum(QString(), 0), -1);
}

TEST(CaretNavigation, FrameStartEndAndAbsolutePositions)
{
    const QStringList lines = {QStringLiteral("<entry>"), QStringLiteral("<sense><def>x</def> y"),
                               QStringLiteral("<sense>in</sense> z</sense>"), QStringLiteral("</entry>")};
    EXPECT_EQ(xy2abs(lines, 3, 1), 3);
    EXPECT_EQ(xy2abs(lines, 3, 3), 3 + 9 + 23);
    // A y past the last line counts every line, the last one with its 2 as well: 9 + 23 + 29 + 10,
    // plus x = 1.
    EXPECT_EQ(xy2abs(lines, 1, 99), 1 + 9 + 23 + 29 + 10);

    // Caret after " y" on line 2: the closed <def> is skipped, the frame is the first sense.
    QString name;
    int x = 22, y = 2;
    // getFrameStart moves x and y onto the start tag of the innermost element open at the caret,
    // and sets name to that element's name.
    ASSERT_TRUE(getFrameStart(lines, name, x, y));
    EXPECT_EQ(name, QStringLiteral("sense"));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    // Its end tag is found past the nested sense on line 3.
    x = 22;
    y = 2;
    ASSERT_TRUE(getFrameEnd(lines, name, x, y));
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 3);

    x = 1;
    y = 1;
    EXPECT_FALSE(getFrameStart(lines, name, x, y));
    x = 1;
    y = 9;
    EXPECT_FALSE(getFrameStart(lines, name, x, y));
    x = 1;
    y = 4;
    EXPECT_FALSE(getFrameEnd(lines, QStringLiteral("sense"), x, y));
}

TEST(TextEdits, DelElementAndDelTags)
{
    // Nested and empty <note> elements are removed together with what they hold. A bare "<" is
    // left alone, and "notes" does not match "note".
    const struct {
        const char* in;
        const char* name;
        const char* out;
    } cases[] = {
        {"<e><note>a<note>b</note>c</note>d<note/>e</e>", "note", "<e>de</e>"},
        {"a < b <x>y</x>", "x", "a < b "},
        {"<e><notes>k</notes></e>", "note", "<e><notes>k</notes></e>"},
        {"", "x", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(delElement(QString::fromUtf8(c.in), QString::fromUtf8(c.name)), QString::fromUtf8(c.out)) << c.in;

    // Tags are removed, while a "<" that starts no tag stays.
    EXPECT_EQ(delTags(QStringLiteral("<a>x<b/>y</a>z")), QStringLiteral("xyz"));
    EXPECT_EQ(delTags(QStringLiteral("x < y")), QStringLiteral("x < y"));
}

TEST(TextEdits, UnfoldEmptyTags)
{
    // A "/" inside an attribute value does not make the tag empty. Each real empty tag becomes a
    // start tag and an end tag around the given content.
    EXPECT_EQ(unfoldEmptyTags(QStringLiteral("<r><ref target=\"x/y\"/><ref target=\"x/y\"/><pb/></r>"), QStringLiteral("…")),
              QStringLiteral("<r><ref target=\"x/y\">…</ref><ref target=\"x/y\">…</ref><pb>…</pb></r>"));
    // Content that itself holds an empty tag is not unfolded again (and cannot loop).
    EXPECT_EQ(unfoldEmptyTags(QStringLiteral("<a/>"), QStringLiteral("<b/>")), QStringLiteral("<a><b/></a>"));
    // Text without a real empty tag stays as it was.
    EXPECT_EQ(unfoldEmptyTags(QStringLiteral("x/> y"), QStringLiteral("c")), QStringLiteral("x/> y"));
    EXPECT_EQ(unfoldEmptyTags(QString(), QStringLiteral("c")), QString());
}

TEST(Entities, EscapeUnescapeAndChecks)
{
    EXPECT_EQ(char2xmlEntity(QStringLiteral("a<\"b\">&'c'")), QStringLiteral("a&lt;&quot;b&quot;&gt;&amp;&apos;c&apos;"));
    // Nested escapes are undone all the way: "&amp;amp;lt;" ends as "<".
    EXPECT_EQ(xmlEntity2Ansi(QStringLiteral("&amp;amp;lt;")), QStringLiteral("<"));
    // Entity names are matched by case here, so "&AMP;" stays.
    EXPECT_EQ(xmlEntity2Ansi(QStringLiteral("&quot;x&apos; &AMP;")), QStringLiteral("\"x' &AMP;"));
    EXPECT_EQ(xmlEntity2Ansi(char2xmlEntity(QStringLiteral("<a href=\"x&y\">"))), QStringLiteral("<a href=\"x&y\">"));
    // Every "&" that does not begin "&amp;" is escaped, even one that begins another entity such
    // as "&lt;".
    EXPECT_EQ(ensureAmp(QStringLiteral("a & b &amp; c")), QStringLiteral("a &amp; b &amp; c"));
    EXPECT_EQ(ensureAmp(QStringLiteral("&lt;&")), QStringLiteral("&amp;lt;&amp;"));
    // isXMLEntity ignores surrounding blanks and letter case. "&nbsp;" is not among the entities
    // it accepts, and empty text is not an entity.
    EXPECT_TRUE(isXMLEntity(QStringLiteral(" &LT; ")));
    EXPECT_TRUE(isXMLEntity(QStringLiteral("&apos;")));
    EXPECT_FALSE(isXMLEntity(QStringLiteral("&nbsp;")));
    EXPECT_FALSE(isXMLEntity(QString()));
}

// Every scanner and navigation function at every position of malformed texts: never a crash
// or a read outside the text (run under a memory checker now and then).
TEST(CaretNavigation, MalformedTextsAtEveryPosition)
{
    // Each text is cut off or broken: stray or unmatched angle brackets, an open comment, an open
    // tag before a line break.
    const QStringList texts = {QString(), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("<<<>>>"),
                               QStringLiteral("<a><b></a></c><"), QStringLiteral("<!-- x"), QStringLiteral("</>"),
                               QStringLiteral("<a\r\n"), QStringLiteral("\r\n\r\n<"), QStringLiteral("x/>/><")};
    for (const QString& s : texts) {
        const QStringList lines = s.split(QStringLiteral("\r\n"));
        // j runs from -1 to two past the end, so positions before and after the text are tried
        // too. y likewise covers -1 and one line past the last.
        for (int j = -1; j <= s.size() + 2; ++j) {
            int len = 0;
            getTagFromInitialPos(s, j);
            tagFromPos(s, j);
            isInTag(s, j, len);
            getActTagFrame(s, j);
            getEleFromInitialPos(s, j);
            posFromNodeNum(s, j);
            extractElement(j, j, QStringLiteral("a"), s);
            for (int y = -1; y <= lines.size(); ++y) {
                getXPath_(s, j, y);
                QString name;
                int x = j, yy = y;
                getFrameStart(lines, name, x, yy);
                x = j;
                yy = y;
                getFrameEnd(lines, QStringLiteral("a"), x, yy);
            }
        }
        EXPECT_EQ(getXPath_(s, 1, 0), QString());
        // Removing an element the text does not have leaves it exactly as it was.
        EXPECT_EQ(delElement(s, QStringLiteral("zz")), s);
    }
}
