/*
 * Tests the XML layout formatter. It covers element lists read from profile text, the program-wide
 * single- and double-newline lists, and formatXMLText. formatXMLText re-breaks text and indents it
 * by nesting depth, three spaces a level in these cases. The formatter takes the text and two name
 * lists: elements whose tags get a line of their own, and elements that also get one empty line
 * before them. The program-wide lists set by redoFormatSLs are shared state, so the test that sets
 * them clears them again.
 */
#include "qstringPrinter.h"
#include "xmlformat.h"

#include <gtest/gtest.h>

namespace {
const QStringList kNone;
// Turns a comma-separated name string into a list, the same way profile text is read.
QStringList list(const char* names) { return formatElementList(QString::fromUtf8(names)); }
// Appends CR LF after each given line, the last one included, matching the formatter's output for
// non-empty input.
QString lines(std::initializer_list<const char*> ls)
{
    QString res;
    for (const char* l : ls)
        res += QString::fromUtf8(l) + QStringLiteral("\r\n");
    return res;
}
} // namespace

TEST(Formatter, ElementListsFromProfileText)
{
    // Names are trimmed of blanks and line breaks, and empty items between commas are dropped.
    EXPECT_EQ(formatElementList(QStringLiteral(" sense,\r\n cit ,,form ")),
              (QStringList{QStringLiteral("sense"), QStringLiteral("cit"), QStringLiteral("form")}));
    EXPECT_TRUE(formatElementList(QStringLiteral("  ")).isEmpty());

    redoFormatSLs(QStringLiteral("form"), QStringLiteral("Sense"));
    // Lookup ignores case: "FORM" matches the listed "form", and "sense" matches "Sense".
    EXPECT_TRUE(isSinglenewLineElement(QStringLiteral("FORM")));
    EXPECT_TRUE(isDoubleNewLineElement(QStringLiteral("sense")));
    EXPECT_FALSE(isDoubleNewLineElement(QStringLiteral("form")));
    // The program-wide lists drive the one-argument forms.
    EXPECT_EQ(formatXMLText(QStringLiteral("<entry><form/><sense>x</sense></entry>")),
              formatXMLText(QStringLiteral("<entry><form/><sense>x</sense></entry>"), list("form"), list("sense")));
    // Clearing both lists keeps this test's settings out of later tests that use the one-argument
    // forms.
    redoFormatSLs(QString(), QString());
    EXPECT_TRUE(singleNLElements().isEmpty());
    EXPECT_TRUE(doubleNLElements().isEmpty());
}

TEST(Formatter, LayoutCases)
{
    // Each case gives the input, the single-line list, the double-line list and the exact expected
    // output, with CR LF after every line.
    const struct {
        const char* name;
        const char* in;
        const char* single;
        const char* dbl;
        QString out;
    } cases[] = {
        {"double-line element on a one-line entry", "<entry><form/><sense>x</sense></entry>", "", "sense",
         lines({"<entry><form/>", "", "   <sense>x</sense></entry>"})},
        {"exactly one empty line before a double-line element, however many there were",
         "<entry>\r\n<form/>\r\n\r\n\r\n\r\n<sense>a</sense>\r\n<sense>b</sense>\r\n</entry>", "", "sense",
         lines({"<entry>", "   <form/>", "", "   <sense>a</sense>", "", "   <sense>b</sense>", "</entry>"})},
        {"single-line end tag stays with its start tag, or gets its own line",
         "<entry><sense><def>a</def><cit>q\r\nr</cit></sense></entry>", "def,cit", "",
         lines({"<entry><sense>", "      <def>a</def>", "      <cit>q", "r", "      </cit></sense></entry>"})},
        {"no empty line between entry and form, even for a double-line form",
         "<entry>\r\n\r\n<form>f</form>\r\n</entry>", "", "form", lines({"<entry>", "   <form>f</form>", "</entry>"})},
        {"ampersands: &amp; and references kept, a bare & escaped", "<a>x &amp; y & z &lt; &#x627;</a>", "", "",
         lines({"<a>x &amp; y &amp; z &lt; &#x627;</a>"})},
        {"character data is copied as it stands and holds no tags", "<a><![CDATA[x & <y>]]> & z<b/></a>", "b", "",
         lines({"<a><![CDATA[x & <y>]]> &amp; z", "   <b/></a>"})},
        {"tabs disappear", "<a>\t<b>x\ty</b></a>", "b", "", lines({"<a>", "   <b>xy</b></a>"})},
        {"no lists: only existing breaks stay, blank lines go, lines are indented",
         "  <entry>\r\n\r\n <form>\r\n<orth>x</orth>\r\n\r\n</form>\r\n  text line\r\n</entry>  ", "", "",
         lines({"<entry>", "   <form>", "      <orth>x</orth>", "   </form>", "  text line", "</entry>"})},
        {"egXML content starts again at the left margin",
         "<div><egXML><entry><form/></entry></egXML><p/></div>", "egXML,entry,form,p", "",
         lines({"<div>", "   <egXML>", "<entry>", "   <form/>", "</entry>", "</egXML>", "   <p/></div>"})},
        {"malformed text is laid out, not rejected", "<a><b>x</a></c>< d", "b", "",
         lines({"<a>", "   <b>x</a></c>< d"})},
        {"comments and declarations get no breaks", "<?xml version=\"1.0\"?><!-- n --><a/>", "a", "",
         lines({"<?xml version=\"1.0\"?><!-- n -->", "<a/>"})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatXMLText(QString::fromUtf8(c.in), list(c.single), list(c.dbl)), c.out) << c.name;
    }
    // Empty or blank-only input yields an empty string, without the trailing CR LF that other
    // outputs get.
    EXPECT_EQ(formatXMLText(QString(), kNone, kNone), QString());
    EXPECT_EQ(formatXMLText(QStringLiteral(" \r\n "), kNone, kNone), QString());
}

TEST(Formatter, FormattingIsStable)
{
    const QString entry = QStringLiteral(
        "<entry xml:id=\"a\"><form type=\"lemma\"><orth>bāb</orth><gramGrp><pos>n</pos></gramGrp></form>"
        "<sense n=\"1\"><cit type=\"example\"><quote>q</quote></cit><cit><quote>r</quote></cit></sense>"
        "<sense n=\"2\"><def>d &amp; e</def></sense></entry>");
    const QStringList single = list("form,orth,gramGrp,cit,quote,def");
    const QStringList dbl = list("sense");
    const QString once = formatXMLText(entry, single, dbl);
    // Formatting text that is already formatted must change nothing.
    EXPECT_EQ(formatXMLText(once, single, dbl), once);
    // Strip CR LF and spaces from the result, and spaces from the input. The two strings must then
    // be equal, which shows the formatter only added or moved breaks and blanks.
    QString compact = once;
    compact.remove(QStringLiteral("\r\n"));
    compact.remove(QLatin1Char(' '));
    QString original = entry;
    original.remove(QLatin1Char(' '));
    EXPECT_EQ(compact, original); // nothing but layout changed
}

TEST(Formatter, InnerSteps)
{
    EXPECT_EQ(firstChar(QStringLiteral("  <a>")), QLatin1Char('<'));
    // With no non-blank character, firstChar returns '#'.
    EXPECT_EQ(firstChar(QStringLiteral(" \t ")), QLatin1Char('#'));
    EXPECT_EQ(createBlanks(3), QStringLiteral("   "));
    EXPECT_EQ(createBlanks(-2), QString());

    // A break is added only before the first <b>; the second one is already preceded by "\n".
    EXPECT_EQ(redo1310_(QStringLiteral("<a><b>x</b>\n<b>y</b></a>"), list("b"), kNone),
              QStringLiteral("<a>\r\n<b>x</b>\n<b>y</b></a>"));
    // Before a double-line element one break is added, making an empty line. With an empty line
    // already there, as in the next check, nothing changes.
    EXPECT_EQ(redo1310_(QStringLiteral("x\n<s/>"), kNone, list("s")), QStringLiteral("x\n\r\n<s/>"));
    EXPECT_EQ(redo1310_(QStringLiteral("x\n\n<s/>"), kNone, list("s")), QStringLiteral("x\n\n<s/>"));

    QStringList ls = {QStringLiteral("<sense>"), QString(), QStringLiteral("  "), QStringLiteral("<cit>")};
    // nextTag_ skips empty and blank-only lines after the given index. From the last index there
    // is nothing left to find.
    EXPECT_EQ(nextTag_(ls, 0), QStringLiteral("<cit>"));
    EXPECT_EQ(nextTag_(ls, 3), QString());
    // The empty and blank lines between <sense> and <cit> are removed. In the next case, where
    // <def> follows, the empty line stays.
    nolineBetween_(ls, 0, QStringLiteral("sense"));
    EXPECT_EQ(ls, (QStringList{QStringLiteral("<sense>"), QStringLiteral("<cit>")}));
    QStringList kept = {QStringLiteral("<sense>"), QString(), QStringLiteral("<def>")};
    nolineBetween_(kept, 0, QStringLiteral("sense"));
    EXPECT_EQ(kept.size(), 3);
}
