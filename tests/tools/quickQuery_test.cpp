// The quick query window's logic: translation dictionary lookups and insertion, concordances and
// their files, word lists and token lines.
#include "concordances.h"
#include "quickTokens.h"
#include "qstringPrinter.h"
#include "testEnv.h"
#include "textFiles.h"
#include "translationDict.h"
#include "xmltext.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Line break used by the lookup results and the templates; doDictQuery puts one before each hit.
const QString crlf = QStringLiteral("\r\n");

} // namespace

TEST(TranslationDict, commasBecomeAlternativesOutsideBrackets)
{
    // Commas at bracket depth 0 become '#', while those inside [...] stay; the space after a comma
    // is kept.
    EXPECT_EQ(prepareTranslationString("Haus, Gebäude [n, m]"), "Haus# Gebäude [n, m]");
    EXPECT_EQ(prepareTranslationString("a,b],c"), "a#b]#c");   // a stray "]" closes nothing
    // Nesting is counted: the comma after the inner ']' is still inside the outer bracket, so only
    // the last comma, at depth 0, is replaced.
    EXPECT_EQ(prepareTranslationString("[[a,b],c],d"), "[[a,b],c]#d");
}

TEST(TranslationDict, lookupByMatchShowAndExactness)
{
    TranslationDict d;
    // Separators with and without spaces, CRLF and LF line ends, and a line without '::' are all
    // accepted.
    d.load("house :: Haus, Gebäude [n, m]\r\nhome::Heim, Haus\nhouseboat :: Hausboot\nnoseparator\n");
    // As the cases show, match picks the side compared (1 left, 2 right) and show picks what is
    // returned (1 left, 2 right, 3 the whole line with '#'). exact 3 needs a whole alternative to
    // be equal, while 0 also accepts longer texts that start with the token, such as houseboat.
    struct Case {
        const char* token;
        int match, show, exact;
        QString want;
    } cases[] = {
        {"Gebäude [n, m]", 2, 1, 3, crlf + "house"},                       // the alternatives of the right side
        {"Haus", 2, 1, 3, crlf + "home" + crlf + "house"},                  // key order, equal alternatives only
        {"Haus", 2, 1, 0, crlf + "home" + crlf + "house" + crlf + "houseboat"},
        {"house", 1, 3, 3, crlf + "house :: Haus# Gebäude [n, m]"},
        {"house", 1, 2, 0, crlf + "Haus# Gebäude [n, m]" + crlf + "Hausboot"},
        {"House", 1, 1, 0, ""},                                             // case counts
        {"house", 1, 7, 3, crlf},                                           // another show type: only the break
        {"nosep", 1, 1, 0, crlf + "noseparator"},
    };
    // Traced example: 'Haus' compared on the right side with exact 3 finds home (Heim, Haus) and
    // house (Haus, Gebäude). They come back in key order, home first, although the file lists
    // house first.
    for (const Case& c : cases)
        EXPECT_EQ(d.doDictQuery(c.token, "#", c.match, c.show, c.exact), c.want) << c.token << " " << c.match << c.show << c.exact;
    EXPECT_EQ(TranslationDict().doDictQuery("house", "#", 1, 1, 0), "");   // nothing loaded
}

TEST(TranslationDict, hitsBecomeInsertionTextByTemplate)
{
    // The default template turns each '#' alternative into its own indented cit block and drops
    // the left side before '::'.
    const QString cit = defaultTranslationTemplate();
    EXPECT_EQ(dictResultInsertion("house :: Haus# Heim", cit),
              crlf + "      <cit type=\"translation\" xml:lang=\"en\">" + crlf + "         <quote>Haus</quote>" + crlf
                  + "      </cit>" + crlf + crlf + "      <cit type=\"translation\" xml:lang=\"en\">" + crlf
                  + "         <quote>Heim</quote>" + crlf + "      </cit>" + crlf);
    // {tokens} trims each alternative and joins them with ', '; {string} returns the trimmed right
    // side with its '#' kept.
    EXPECT_EQ(dictResultInsertion("a# b#c", "{tokens}"), "a, b, c");
    EXPECT_EQ(dictResultInsertion(" x :: a# b ", "{string}"), "a# b");
    // An unknown template, or an empty one, yields no insertion text.
    EXPECT_EQ(dictResultInsertion("a", "other"), "");
    EXPECT_EQ(dictResultInsertion("a", ""), "");

    // F2 cycles through the four; a template of the user's own stays.
    QString t;
    QStringList seen;
    // Starting from the empty template, four steps give the default, {string}, {tokens} and then
    // empty again.
    for (int i = 0; i < 4; ++i)
        seen << (t = nextInsertTemplate(t));
    EXPECT_EQ(seen, QStringList({cit, "{string}", "{tokens}", ""}));
    EXPECT_EQ(nextInsertTemplate("<mine/>"), "<mine/>");
}

TEST(Concordances, wordPairsOfAnEntry)
{
    // The entry has a two-word form, a form whose romanisation is '(?)', an example and a
    // translation. The two language codes passed below choose which orth or quote is the romanised
    // side and which is the script side.
    const QString entry = "<entry xmlns=\"http://www.tei-c.org/ns/1.0\">"
                          "<form><orth xml:lang=\"fa-x-dmg\">ketāb-e bozorg</orth><orth xml:lang=\"fa\">کتاب بزرگ</orth></form>"
                          "<form><orth xml:lang=\"fa-x-dmg\">(?)</orth><orth xml:lang=\"fa\">چیز</orth></form>"
                          "<cit type=\"example\"><quote xml:lang=\"fa-x-dmg\">al-kitāb xūb</quote>"
                          "<quote xml:lang=\"fa\">الکتاب خوب</quote></cit>"
                          "<cit type=\"translation\"><quote xml:lang=\"fa-x-dmg\">no</quote><quote xml:lang=\"fa\">نه</quote></cit>"
                          "</entry>";
    const QString dir = makeTempDir() + "/";
    // The file already holds one pair, so new romanisations are added to the existing value with
    // '|', giving three variants.
    write(dir + "c.xml", "<r>\r\nکتاب\tkitāb\r\n</r>");
    Concordances c(dir);
    c.addConcordItemsToconcord(entry, "fa-x-dmg", "fa", "c.xml");   // not loaded: nothing, no crash
    ASSERT_TRUE(c.loadConcord("c.xml"));
    c.addConcordItemsToconcord(entry, "fa-x-dmg", "fa", "c.xml");
    const ConcordList* l = c.concord("c.xml");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->value("کتاب"), "kitāb|ketāb-e|ketāb");   // the pairing rule keeps "-e", the word rule drops it
    EXPECT_EQ(l->value("بزرگ"), "bozorg");
    EXPECT_EQ(l->value("چیز"), "");                        // "(" keeps a word out
    EXPECT_EQ(l->value("خوب"), "xūb");
    EXPECT_EQ(l->value("نه"), "");                         // only forms and examples count
    // Converting the list to a concordance keeps the same lookup value.
    EXPECT_EQ(c.concord("c.xml")->toConcordance().lookup("کتاب"), "kitāb|ketāb-e|ketāb");
}

TEST(Concordances, arabicPairingRule)
{
    ConcordList l;
    // Punctuation is stripped from both sides, and the leading article is dropped from both before
    // pairing word by word: 'al-kitābu!' pairs with the script word without its article.
    l.add2ArabicConcordancer("al-kitābu! kabīrun.", "الكتاب* كبير؟");
    l.add2ArabicConcordancer("one two", "واحد");                    // word counts differ
    l.add2ArabicConcordancer("wa-l-qalam", "والقلم");               // "ال" inside: only a leading one is an article
    EXPECT_EQ(l.value("كتاب"), "kitābu");
    EXPECT_EQ(l.value("كبير"), "kabīrun");
    EXPECT_EQ(l.value("واحد"), "");
    EXPECT_EQ(l.value("والقلم"), "wa-l-qalam");
    // Three keys: the two words of the first pair and the undivided third word; the pair with
    // mismatched word counts adds none.
    EXPECT_EQ(l.size(), 3);
}

TEST(Concordances, slotsFilesAndTheArabicList)
{
    const QString dir = makeTempDir() + "/";
    // Seven files of the same shape: one pair, a line without a tab and a line with an empty
    // value. As lines() shows below, only the pair is kept.
    for (int i = 1; i <= 7; ++i)
        write(dir + QString("c%1.xml").arg(i), QString("<r>\r\nw%1\tr%1\r\nno tab line\r\nempty\t\r\n</r>").arg(i));
    // The closing </r> is missing, so loading must fail.
    write(dir + "broken.xml", "<r>\r\nw\tr\r\n");
    Concordances c(dir);
    EXPECT_FALSE(c.loadConcord("missing.xml"));
    EXPECT_FALSE(c.loadConcord("broken.xml"));   // never loaded, so never overwritten
    EXPECT_TRUE(c.loadConcord("c1.xml"));
    EXPECT_FALSE(c.loadConcord("c1.xml"));       // one slot per file
    for (int i = 2; i <= 7; ++i)
        c.loadConcord(QString("c%1.xml").arg(i));
    EXPECT_EQ(c.names(), QStringList({"c1.xml", "c2.xml", "c3.xml", "c4.xml", "c5.xml", "c6.xml"}));
    EXPECT_EQ(c.findConcord("c2.xml"), 1);
    EXPECT_EQ(c.findConcord("c7.xml"), -1);
    // lines() puts a line break before each pair, like the lookup results do.
    EXPECT_EQ(c.concord(0)->lines(), crlf + "w1\tr1");

    // Each file gets its own pairs back; special characters survive the round trip.
    const QString e = "<entry xmlns=\"http://www.tei-c.org/ns/1.0\"><form><orth xml:lang=\"r\">a&amp;b</orth>"
                      "<orth xml:lang=\"s\">x&lt;y</orth></form></entry>";
    // Entities are decoded into the pair and escaped again on save, as the reload below shows.
    c.addConcordItemsToconcord(e, "r", "s", "c2.xml");
    // Writes every loaded file: c1 is rewritten although it gained nothing, and its line without a
    // tab and its line with an empty value are gone.
    ASSERT_TRUE(c.saveAll());
    EXPECT_EQ(read(dir + "c1.xml").remove('\r'), "<r>\n\nw1\tr1\n</r>\n");
    Concordances again(dir);
    ASSERT_TRUE(again.loadConcord("c2.xml"));
    EXPECT_EQ(again.concord(0)->value("x<y"), "a&b");
    EXPECT_EQ(again.concord(0)->value("w2"), "r2");
    // The broken file is unchanged, byte for byte, because it was never loaded.
    EXPECT_EQ(read(dir + "broken.xml"), "<r>\r\nw\tr\r\n");

    // The Arabic list is there only with its file, takes the fixed codes, and is written back.
    const QString arabicEntry = "<entry xmlns=\"http://www.tei-c.org/ns/1.0\"><form><orth xml:lang=\"ar-x-DMG\">al-baitu</orth>"
                                "<orth xml:lang=\"ar\">البيت</orth></form></entry>";
    // With no Arabic file yet, loading fails, additions are ignored and saving fails.
    EXPECT_FALSE(c.loadArabic());
    c.addArabicConcordItems(arabicEntry);
    EXPECT_FALSE(c.saveArabic());
    // Creating the file at arabicFile() is what makes the list loadable.
    write(c.arabicFile(), "<r>\r\nقلم\tqalam\r\n</r>");
    ASSERT_TRUE(c.loadArabic());
    c.addArabicConcordItems(arabicEntry);
    ASSERT_TRUE(c.saveArabic());
    Concordances third(dir);
    ASSERT_TRUE(third.loadArabic());
    // addArabicConcordItems reads the ar-x-DMG and ar orths without being given codes, and drops
    // the article as add2ArabicConcordancer does.
    EXPECT_EQ(third.arabic().value("بيت"), "baitu");
    EXPECT_EQ(third.arabic().value("قلم"), "qalam");
}

TEST(QuickTokens, wordListFromClipboardText)
{
    // Without sorting, punctuation marks become items of their own, with empty items appearing
    // around them.
    const QString text = QString::fromUtf8("b (a), «c»\u060C A\u201Cd");
    EXPECT_EQ(wordListFromText(text, false),
              QStringList({"b", "", "(", "a", ")", "", ",", "", "", "«", "c", "»", "", "\u060C", "", "A", "\u201C", "d"}));
    // With sorting, duplicates collapse, including the empty items and 'a' versus 'A' (only 'a'
    // remains). The rest is ordered by code point, so non-ASCII punctuation ends up last.
    EXPECT_EQ(wordListFromText(text, true), QStringList({"", "(", ")", ",", "a", "b", "c", "d", "«", "»", "\u060C", "\u201C"}));
    // Each item goes on its own CRLF-terminated line inside <doc>.
    EXPECT_EQ(wrapInDoc({"a", "b"}), "<doc>\r\na\r\nb\r\n</doc>");
}

TEST(QuickTokens, tokensFromDocumentNodes)
{
    const QString doc = "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><w n=\"1\">zeit-at </w><w n=\"2\">Bahn</w>"
                        "<w n=\"3\">bahn</w><w n=\"4\">apfel</w></TEI>";
    // The load XPath selects the w nodes, and '.' displays each node's own text.
    const QList<TokenLine> t = tokensFromDocument(doc, "//tei:w", ".");
    // Four nodes give three lines: sorted ignoring case, one of the two equal texts dropped, and
    // 'zeit-at ' cut to 'zeit'.
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t.at(0).text, "apfel");
    EXPECT_EQ(t.at(1).text, "Bahn");   // the first of two equal texts wins
    EXPECT_TRUE(t.at(1).xml.contains("n=\"2\""));
    EXPECT_EQ(t.at(2).text, "zeit");
    // Unparseable XML gives an empty list.
    EXPECT_TRUE(tokensFromDocument("<broken>", "//w", ".").isEmpty());
}

TEST(QuickTokens, stopWordsAndLeftMatches)
{
    QStringList lines{"<doc>", "The", "house", "", "<x>the</x>", "and", "</doc>"};
    int ticks = 0;
    // Matching ignores case, and the <doc> line stays even though <doc> is in the stop list. Two
    // lines are blanked, and the callback runs once per line, seven times.
    EXPECT_EQ(deleteStopWords(lines, {"<doc>", "the", "AND", "</doc>"}, [&] { ++ticks; }), 2);
    EXPECT_EQ(lines, QStringList({"<doc>", "", "house", "", "<x>the</x>", "", "</doc>"}));
    EXPECT_EQ(ticks, 7);

    // Sorting drops the empty line and the duplicate that differs only in case, keeping 'A', and
    // keeps the doc wrapper.
    EXPECT_EQ(sortedStopWords("<doc>\r\nb\r\nA\r\na\r\n\r\n</doc>"), "<doc>\r\nA\r\nb\r\n</doc>");
    // A new word goes right after the opening line; with no wrapper, the word is simply followed
    // by CRLF.
    EXPECT_EQ(addStopWord("<doc>\r\na\r\n</doc>", "b"), "<doc>\r\nb\r\na\r\n</doc>");
    EXPECT_EQ(addStopWord("<doc>\r\n</doc>", "b"), "<doc>\r\nb\r\n</doc>");
    EXPECT_EQ(addStopWord("", "b"), "b\r\n");
    // Text without the wrapper gets one; an existing wrapper is recognised regardless of case.
    EXPECT_EQ(stopWordDocument("a\r\n"), "<doc>a\r\n</doc>");
    EXPECT_EQ(stopWordDocument("<DOC>a</DOC>"), "<DOC>a</DOC>");

    QStringList tokens{"zeit-at", "Haus", "baum", "kind"};
    // Traced: 'zeit-at' is removed by '*zeita [n.]' and 'Haus' by 'haus', but 'kind' survives
    // 'Kinder', so a longer entry does not remove a shorter token.
    EXPECT_EQ(deleteLeftMatches(tokens, {"*zeita [n.]", "haus", "Kinder"}), 2);
    EXPECT_EQ(tokens, QStringList({"", "", "baum", "kind"}));
}

TEST(QuickTokens, persianLettersAndTokenQueries)
{
    // Each of the first three code points is replaced, the last two by the same one, and the
    // trailing x is kept.
    EXPECT_EQ(persianLetters(QString::fromUtf8("\u0643\u064A\u0649x")), QString::fromUtf8("\u06A9\u06CC\u06CCx"));
    struct Case {
        const char* line;
        const char* prefix;
        const char* token;
    } cases[] = {
        {"lex:word more", "lex", "word"},
        {"  word  ", "", "word"},
        {"a:b:c", "a", "b:c"},
        {"", "", ""},
    };
    // The prefix is what comes before the first colon, and the token runs up to the next space.
    // Without a colon, the whole trimmed line is the token.
    for (const Case& c : cases) {
        const TokenQuery q = tokenQuery(c.line);
        EXPECT_EQ(q.prefix, c.prefix) << c.line;
        EXPECT_EQ(q.token, c.token) << c.line;
    }
}
