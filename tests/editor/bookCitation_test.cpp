/*
 * Checks two citation helpers against fixed strings: pageInLine, which returns the page named in
 * an element of a given name on one line, and biblOnLemma, which places a bibl element inside an
 * entry's lemma form. Each case pairs an input with the result expected. An empty string means no
 * page was found or, from biblOnLemma, that the entry is left unchanged.
 */
#include "actions/bookCitation.h"

#include <gtest/gtest.h>

TEST(BookCitation, pageNamedInTheCaretLine)
{
    // Only the named element counts, even when another element comes first on the line. The
    // trailing dot after "7" is dropped. An opening tag with attributes, or one without its end
    // tag, gives no page.
    const struct { const char* line; const char* element; const char* page; } cases[] = {
        {"<bibl>Wb., p. 12</bibl>", "bibl", "12"},
        {"  <ref>pp. 7.</ref><bibl>3</bibl>", "ref", "7"},
        {"<bibl type=\"x\">Wb., p. 12</bibl>", "bibl", ""},
        {"<bibl>Wb., p. 12", "bibl", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pageInLine(QLatin1String(c.line), QLatin1String(c.element)), QLatin1String(c.page)) << c.line;
}

TEST(BookCitation, biblGoesBeforeTheEndTagOfAMultiLineLemmaForm)
{
    const QString entry = QStringLiteral("<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"e1\">\r\n"
                                         "  <form type=\"lemma\">\r\n    <orth>kitāb</orth>\r\n  </form>\r\n"
                                         "  <form type=\"inflected\">\r\n    <orth>kutub</orth>\r\n  </form>\r\n</entry>");
    const QString out = biblOnLemma(entry, QStringLiteral("<bibl>Wb. p. 12</bibl>"));
    ASSERT_FALSE(out.isEmpty());
    EXPECT_EQ(out.count(QStringLiteral("<bibl>")), 1);
    const int bibl = out.indexOf(QStringLiteral("<bibl>Wb. p. 12</bibl>"));
    EXPECT_GT(bibl, out.indexOf(QStringLiteral("kitāb")));
    EXPECT_LT(bibl, out.indexOf(QStringLiteral("inflected")));
    // The entry's namespace declaration must not be carried onto the lemma form's start tag when
    // the bibl is put inside it.
    EXPECT_FALSE(out.contains(QStringLiteral("<form type=\"lemma\" xmlns")));

    // Without namespace, too; a form on one line or no lemma form changes nothing.
    EXPECT_TRUE(biblOnLemma(QStringLiteral("<entry><form type=\"multiWordUnit\">\n<orth>a b</orth>\n</form></entry>"),
                            QStringLiteral("<bibl>x</bibl>")).contains(QStringLiteral("<bibl>x</bibl>")));
    EXPECT_TRUE(biblOnLemma(QStringLiteral("<entry><form type=\"lemma\"><orth>a</orth></form></entry>"), QStringLiteral("<bibl>x</bibl>")).isEmpty());
    EXPECT_TRUE(biblOnLemma(QStringLiteral("<entry><sense/></entry>"), QStringLiteral("<bibl>x</bibl>")).isEmpty());
}
