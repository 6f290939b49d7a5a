/*
 * Checks the pure text helpers declared in text/textWorkbench.h by calling each one with small
 * literal inputs and comparing the exact string or list it returns. No window or file is involved,
 * so each expectation doubles as a worked example of the helper's input format. The cases cover
 * key label lookup, filling entry templates from label blocks, template lookup by name, line
 * search, dictionary line conversion, splitting, and building parallel texts.
 */
#include "qstringPrinter.h"
#include "text/textWorkbench.h"

#include <gtest/gtest.h>

TEST(TextWorkbench, keyIdentifiersFromTheLabelList)
{
    // F3 appears twice: once after a // marker and once on a later plain line. The expected
    // {lemma} pins that the later plain line wins. F8 holds only a space and F12 is absent, and
    // both give an empty string.
    const QString list = QStringLiteral("// F3={quote}\nF4={trans}\nF3={lemma}\nF7=[deleteLine,insertEmptyLine]\nF8= \n");
    EXPECT_EQ(findIdentifier(list, QStringLiteral("F3")), QStringLiteral("{lemma}"));
    EXPECT_EQ(findIdentifier(list, QStringLiteral("F7")), QStringLiteral("[deleteLine,insertEmptyLine]"));
    EXPECT_EQ(findIdentifier(list, QStringLiteral("F8")), QString());
    EXPECT_EQ(findIdentifier(list, QStringLiteral("F12")), QString());
}

TEST(TextWorkbench, labelBlocksBecomeEntriesUntilALabelRepeats)
{
    const QString templ = QStringLiteral("<cit xml:id=\"{xmlid}\"><quote>{quote}</quote><trans>{trans}</trans>{bibl}</cit>");
    int n = 0;
    // Blank lines close a block, giving 2 entries, each prefixed by \r\n\r\n. The id is built from
    // the first quote value. Its numbers 0002 and 0006 line up with the zero-based rows of the
    // blank lines that close the blocks. The first block has no {bibl}, so that placeholder is
    // left empty.
    const QString out = createEntries(QStringLiteral("{quote}a\n{trans}b\n\n{quote}c\n{trans}d\n{bibl}Wb 3\n\n"), templ, &n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(out, QStringLiteral("\r\n\r\n<cit xml:id=\"sid_a_001__0002\"><quote>a</quote><trans>b</trans></cit>"
                                  "\r\n\r\n<cit xml:id=\"sid_c_001__0006\"><quote>c</quote><trans>d</trans>Wb 3</cit>"));
    // A label that repeats inside one block rejects the whole input: the result is empty and the
    // count is reset to 0.
    EXPECT_EQ(createEntries(QStringLiteral("{quote}a\n{quote}b\n\n"), templ, &n), QString());
    EXPECT_EQ(n, 0);

    // Values are trimmed, so " habari " becomes "habari". The unlabelled line "news" contributes
    // nothing; {trans} is filled only from its own labelled line.
    EXPECT_EQ(fillTemplateFromLabels(QStringLiteral("<e><q>{quote}</q><t>{trans}</t></e>"),
                                     {QStringLiteral("{quote} habari "), QStringLiteral("news"), QStringLiteral("{trans}news")}),
              QStringLiteral("<e><q>habari</q><t>news</t></e>"));
}

TEST(TextWorkbench, templatesAreFoundByNameAsAValue)
{
    // The second entry's name contains quotes and a '|'. The lookup of "a" must still return only
    // the first entry, which shows the name is compared as a plain value. The returned entry has
    // its name attribute stripped.
    const QString templates = QStringLiteral("<entry name=\"a\"><x/></entry><entry name=\"b'] | //*[@name='a\"><y/></entry>");
    bool parsed = false;
    EXPECT_EQ(lookupTemplate(templates, QStringLiteral("a"), &parsed), QStringLiteral("<entry ><x/></entry>"));
    EXPECT_TRUE(parsed);
    // An unknown name gives an empty string. Unparsable input gives an empty string and reports
    // parsed as false.
    EXPECT_EQ(lookupTemplate(templates, QStringLiteral("c")), QString());
    EXPECT_EQ(lookupTemplate(QStringLiteral("<entry"), QStringLiteral("a"), &parsed), QString());
    EXPECT_FALSE(parsed);
}

TEST(TextWorkbench, searchesFromALineOn)
{
    const QStringList lines = {QStringLiteral("Habari za asubuhi"), QStringLiteral("nzuri"), QStringLiteral("habari gani, rafiki yangu wa zamani sana")};
    QList<int> rows;
    // Matching ignores case. Each hit is prefixed with its one-based row in parentheses, and its
    // text is cut to 30 characters. The rows list receives the zero-based indices 0 and 2.
    EXPECT_EQ(searchLines(lines, QStringLiteral("HABARI"), 0, &rows),
              QStringList({QStringLiteral("(1) Habari za asubuhi"), QStringLiteral("(3) habari gani, rafiki yangu wa z")}));
    EXPECT_EQ(rows, QList<int>({0, 2}));
    // A start row of 3 is past the last line, so there are no hits.
    EXPECT_TRUE(searchLines(lines, QStringLiteral("habari"), 3).isEmpty());
}

TEST(TextWorkbench, lineConversions)
{
    // The <SUP> marker is dropped and "nm" becomes the noun part of speech. The bracket gives the
    // subPref, "(Kar)" yields an Arabic etymology, and the trailing period is removed from the
    // sense.
    EXPECT_EQ(kiNoun(QStringLiteral("<P ALIGN=\"JUSTIFY\">habari<SUP>*</SUP> nm habari [i-/zi-] news, report. (Kar)</P>")),
              QStringLiteral("<entry xmlns=\"http://www.tei-c.org/ns/1.0\" name=\"noun_001\" xml:id=\"{id}\"><form type=\"lemma\"><orth xml:lang=\"sw\">habari</orth>"
                             "<bibl>Tuki</bibl></form><form type=\"inflected\" ana=\"#n_pl\"><orth>habari</orth></form><etym><lang>Arabic</lang></etym>"
                             "<gramGrp><gram type=\"pos\">noun</gram><gram type=\"subPref\">i-/zi-</gram></gramGrp><sense><cit type=\"translation\" "
                             "xml:lang=\"en\"><quote>news, report</quote></cit></sense></entry>"));
    // Without the enclosing <P ...> element the line is not converted and the result is empty.
    EXPECT_EQ(kiNoun(QStringLiteral("habari nm habari [i-/zi-] news.")), QString());

    // {sid} is built from the lemma as kitabu_001__0. A lowercase <sup> is dropped as well.
    EXPECT_EQ(entryFromLine(QStringLiteral("<P ALIGN=\"JUSTIFY\">kitabu<sup>1</sup> nm [ki-/vi-] book. (Kar)</P>"),
                            QStringLiteral("<entry xml:id=\"{sid}\"><orth>{lemma}</orth><p>{subPref}</p><s>{sense}</s>{etym}</entry>")),
              QStringLiteral("<entry xml:id=\"kitabu_001__0\"><orth>kitabu</orth><p>ki-/vi-</p><s>book</s>"
                             "<etym><lang>Arabic</lang><mentioned xml:lang=\"ar\"></mentioned></etym></entry>"));

    // Lines are paired as quote and translation, each pair followed by a bibl line and a blank
    // line. The odd third line leaves an empty {trans}.
    EXPECT_EQ(lines2Examples(QStringLiteral("a\nb\nc"), QStringLiteral("Wb")),
              QStringList({"{quote}a", "{trans}b", "{bibl}Wb", "", "{quote}c", "{trans}", "{bibl}Wb", ""}));
    // The characters inside the parentheses act as separators. Empty pieces between ";;" are
    // dropped, but surrounding spaces are kept, as in " b".
    EXPECT_EQ(splitString(QStringLiteral("a, b;;c"), QStringLiteral("splitString(,;)")), QStringList({"a", " b", "c"}));
    // Empty parentheses split on whitespace and keep no empty pieces.
    EXPECT_EQ(splitString(QStringLiteral(" a  b "), QStringLiteral("splitString()")), QStringList({"a", "b"}));
}

TEST(TextWorkbench, parallelTexts)
{
    // A space before punctuation is removed. The second pair has an empty source, so it is dropped
    // even though its translation "y" exists. An empty bibl adds no bibl line.
    EXPECT_EQ(mergeParallel({QStringLiteral("a ."), QString()}, {QStringLiteral("x ?"), QStringLiteral("y")}, QStringLiteral("{quote}"),
                            QStringLiteral("{trans}"), QString()),
              QStringLiteral("\r\n{quote}a.\r\n{trans}x?\r\n"));
    // The shorter list is padded with an empty line. Empty prefixes leave the lines bare, and "Wb"
    // closes every block.
    EXPECT_EQ(mergeParallel({QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("x")}, QString(), QString(), QStringLiteral("Wb")),
              QStringLiteral("\r\na\r\nx\r\nWb\r\n\r\nb\r\n\r\nWb\r\n"));
    // Each line becomes a <u> element numbered from 0 on its own \r\n-led line, inside the
    // matching placeholder.
    EXPECT_EQ(parallelText(QStringLiteral("<t>{text}</t><r>{translation}</r>"), {QStringLiteral("a")}, {QStringLiteral("x"), QStringLiteral("y")}),
              QStringLiteral("<t>\r\n<u n=\"0\">a</u></t><r>\r\n<u n=\"0\">x</u>\r\n<u n=\"1\">y</u></r>"));
    // The text is split after "?" and ".". The existing line break is treated like a space, which
    // then stays at the start of the next sentence, and every sentence ends with \r\n.
    EXPECT_EQ(sentencePerLine(QStringLiteral("Habari? Nzuri.\r\nAsante.")), QStringLiteral("Habari?\r\n Nzuri.\r\n Asante.\r\n"));
    // The trimmed text goes on its own line before the closing tag, and the existing content is
    // moved onto a separate line.
    EXPECT_EQ(primaryXmlText(QStringLiteral("<doc>a</doc>"), QStringLiteral(" b ")), QStringLiteral("<doc>\r\na\r\nb\r\n</doc>"));
}
