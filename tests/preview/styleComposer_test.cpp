// Making entry styles from a template: placeholders, analyses, entry links; and the style the
// program ships, composed, linked and used on an entry.
#include "entryNumbers.h"
#include "previewRender.h"
#include "qstringPrinter.h"
#include "styleComposer.h"
#include "testEnv.h"
#include "xmltext.h"

#include <QFile>
#include <gtest/gtest.h>

// Checks how entry styles are built from a template. fillStyleTemplate fills the language, CSS,
// analysis and namespace placeholders. insertAutoLink and assignAutoLinks wrap value-of lines in
// links to an entry node's number. The end-to-end test composes the shipped template with its CSS,
// links the result, checks that it is well formed, and renders it on an entry numbered by
// addNodeNumbers. The last test checks the outcomes that produce no style.
TEST(StyleTemplate, languagesFillOrRemoveTheLanguagePlaceholders)
{
    // {lang1} with no language loses its whole predicate, leaving plain "orth". {lang2} is filled
    // only when a second piece exists.
    const QString templ = "orth[@xml:lang='{lang1}'] quote[@xml:lang='{lang2}']";
    struct Case { QString languages; QString expected; } cases[] = {
        {"", "orth quote[@xml:lang='{lang2}']"},
        {"  ", "orth quote[@xml:lang='{lang2}']"},
        {"ar", "orth[@xml:lang='ar'] quote[@xml:lang='{lang2}']"},
        {"ar,en", "orth[@xml:lang='ar'] quote[@xml:lang='en']"},
        {"ar,,en", "orth[@xml:lang='ar'] quote[@xml:lang='en']"},   // empty pieces dropped
        {"ar, en", "orth[@xml:lang='ar'] quote[@xml:lang=' en']"},  // pieces not trimmed
        {"ar,en,fr", templ},                                          // three: left alone
    };
    // The languages string is printed on failure so the failing case can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(fillStyleTemplate(templ, "", c.languages, "", ""), c.expected) << qPrintable(c.languages);
}

TEST(StyleTemplate, cssAnalysesAndNamespaceGoIn)
{
    const QString templ = "<style>{css}</style><xsl:choose>{anaStrings}</xsl:choose><ns>{namespace}</ns>";
    // Analysis lines may end in \r\n or \n and are trimmed, so " #adj" becomes #adj. A missing or
    // blank label, as in "#pl" or "#sg= ", falls back to the name without "#".
    EXPECT_EQ(fillStyleTemplate(templ, "b{x:1}", "", " #adj=adjective\r\n#pl\n#sg= \n", "urn:d"),
              "<style>b{x:1}</style><xsl:choose><xsl:when test=\"@ana='#adj'\">adjective</xsl:when>"
              "<xsl:when test=\"@ana='#pl'\">pl</xsl:when><xsl:when test=\"@ana='#sg'\">sg</xsl:when>"
              "</xsl:choose><ns>urn:d</ns>");
    // Input with only blank lines gives no xsl:when at all.
    EXPECT_EQ(analysisWhens("  \n "), "");
    EXPECT_EQ(analysisLine("#a=b=c").label, "b=c");  // the label is everything after the first "="
}

TEST(AutoLinks, aLineIsWrappedInALinkToItsElement)
{
    // The second argument is a line index, so 1 picks the value-of line. The link opens at that
    // line's 4 spaces and the inner line gets 3 more (7). "/@cnt" is appended to the select so the
    // id comes from the number attribute.
    const QString text = "<a>\r\n    <xsl:value-of select=\"tei:orth\"/>\r\n</a>";
    EXPECT_EQ(insertAutoLink(text, 1),
              "<a>\r\n    <a class=\"aInternal\" href=\"javascript:;\"><xsl:attribute name=\"onMouseDown\">"
              "omd_('gotoid:<xsl:value-of select=\"tei:orth/@cnt\"/>')</xsl:attribute>\r\n"
              "       <xsl:value-of select=\"tei:orth\"/>\r\n    </a>\r\n</a>");
    // Tabs are no indentation; a line without select links to nothing in particular.
    EXPECT_TRUE(insertAutoLink("\tx", 0).startsWith("<a class=\"aInternal\" href=\"javascript:;\">"
                                                    "<xsl:attribute name=\"onMouseDown\">omd_('gotoid:<xsl:value-of select=\"/@cnt\"/>')"));
    // An index past the last line returns the text unchanged.
    EXPECT_EQ(insertAutoLink("x", 3), "x");
}

TEST(AutoLinks, everyValueLineButTheFirstTheLastAndPositions)
{
    const QString v = "<xsl:value-of select=\"a\"/>";
    const QString p = "<xsl:value-of select=\"position()\"/>";
    struct Case { QString text; int links; } cases[] = {
        {"<t>\n" + v + "\n" + v + "\n</t>", 2},
        {v + "\n<t/>\n" + v, 0},            // only on the first and the last line
        {"<t>\n" + p + "\n</t>", 0},
        {"<t>\n" + v + "\n<u/>\n" + v + "\n</t>\n", 2},
    };
    for (const Case& c : cases) {
        // Links are counted both by class and by "</a>", so every opened link must also be closed.
        const QString out = assignAutoLinks(c.text);
        EXPECT_EQ(out.count("class=\"aInternal\""), c.links) << qPrintable(c.text);
        EXPECT_EQ(out.count("</a>"), c.links);
    }
}

TEST(ComposedStyle, theShippedTemplateMakesALinkedStyleThatRendersAnEntry)
{
    const QString entry =
        "<entry xmlns=\"http://www.tei-c.org/ns/1.0\"><form type=\"lemma\"><orth xml:lang=\"ar\">kitāb</orth></form>"
        "<gramGrp><gram type=\"pos\">noun</gram></gramGrp><form type=\"inflected\" ana=\"#pl\"><orth xml:lang=\"ar\">kutub</orth></form>"
        "<sense><cit type=\"translation\"><quote xml:lang=\"en\">book</quote></cit></sense></entry>";
    // Arguments are the template, the CSS file path, the languages, the analysis lines and the
    // namespace.
    const ComposedStyle s = composeStyle(defaultStyleTemplate(), composerCssFile(), "ar,en", "#pl=plural",
                                         "http://www.tei-c.org/ns/1.0");
    ASSERT_EQ(s.outcome, ComposedStyle::Made);
    EXPECT_EQ(s.text.count(".senseNo {"), 1);  // the CSS, in the style element only
    // One analysis line yields exactly one xsl:when.
    EXPECT_EQ(s.text.count("<xsl:when "), 1);
    const QString linked = assignAutoLinks(s.text);
    // Link insertion edits the text line by line, so the result is checked for well-formedness
    // before it is rendered.
    ASSERT_TRUE(wf__(linked));
    // The link target comes from the cnt attributes that addNodeNumbers writes into the entry.
    const RenderedPreview r = renderPreview(addNodeNumbers(entry), linked);
    ASSERT_TRUE(r.error.isEmpty()) << qPrintable(r.error);
    EXPECT_TRUE(r.html.contains("kitāb"));
    EXPECT_TRUE(r.html.contains("plural"));
    EXPECT_TRUE(r.html.contains("book"));
    EXPECT_TRUE(r.html.contains("omd_('gotoid:2')")) << qPrintable(r.html);  // the orth of the lemma
}

TEST(ComposedStyle, aMissingCssOrABadTemplateMakeNothing)
{
    const QString dir = makeTempDir();
    // A CSS path that does not exist gives NoCss even with a valid template.
    EXPECT_EQ(composeStyle(defaultStyleTemplate(), dir + "/none.css", "", "", "").outcome, ComposedStyle::NoCss);
    QFile bad(dir + "/bad.xsl");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // An unclosed stylesheet element makes the template not well formed.
    bad.write("<xsl:stylesheet>");
    bad.close();
    EXPECT_EQ(composeStyle(bad.fileName(), composerCssFile(), "", "", "").outcome, ComposedStyle::BadTemplate);
    // A template file that does not exist also reports BadTemplate; there is no separate outcome
    // for it.
    EXPECT_EQ(composeStyle(dir + "/none.xsl", composerCssFile(), "", "", "").outcome, ComposedStyle::BadTemplate);
}
