// The sense editor's model: cards from markup, senses written back by colour, positions by
// language, translations prepared and filled in.
#include "qstringPrinter.h"
#include "senses.h"

#include <gtest/gtest.h>

namespace {

// Sense 1 has an id, an n, a translation whose usg reads as its hint, and an example ptr. Sense 2
// has a gram, a usg, a def with an escaped "&" and an example cit.
const QString twoSenses = "<sense xml:id=\"s1\" n=\"1\"><cit type=\"translation\" xml:lang=\"de\"><quote>Haus (n)</quote>"
                          "<usg>alt</usg></cit><ptr type=\"example\" target=\"#ex1\"/></sense>"
                          "<sense><gramGrp><gram xml:lang=\"en\">sb. sth.</gram></gramGrp><usg xml:lang=\"en\">law</usg>"
                          "<def xml:lang=\"en\">a R&amp;D place</def><cit type=\"example\"><quote>q</quote></cit></sense>";

} // namespace

TEST(Senses, cardsFromMarkup)
{
    const QList<SenseCard> c = cardsFromSenses(twoSenses);
    ASSERT_EQ(c.size(), 6);
    // Left goes 10, 25, 40, 55: 15 apart within a sense, starting again at 10 for each sense.
    struct Want {
        CardKind kind;
        const char* text;
        const char* lang;
        const char* hint;
        int sense;
        int left;
    } want[] = {
        {CardKind::Translation, "Haus (n)", "de", "alt", 0, 10},
        {CardKind::Example, "#ex1", "", "", 0, 25},
        {CardKind::Arguments, "sb. sth.", "en", "", 1, 10},
        {CardKind::Domain, "law", "en", "", 1, 25},
        {CardKind::Definition, "a R&D place", "en", "", 1, 40},
        {CardKind::Translation, "q", "", "", 1, 55},   // a cit of any type
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(c.at(i).kind, want[i].kind) << i;
        // Text is unescaped: "a R&amp;D place" reads as "a R&D place".
        EXPECT_EQ(c.at(i).text, want[i].text) << i;
        EXPECT_EQ(c.at(i).lang, want[i].lang) << i;
        EXPECT_EQ(c.at(i).hint, want[i].hint) << i;
        // The colour is senseColour of the sense's position: 0 for the first sense, 1 for the
        // second.
        EXPECT_EQ(c.at(i).colour, senseColour(want[i].sense)) << i;
        EXPECT_EQ(c.at(i).left, want[i].left) << i;
    }
    // A sense that is never closed gives no cards.
    EXPECT_TRUE(cardsFromSenses("<sense>").isEmpty());
    // Nested senses are senses of their own.
    EXPECT_EQ(cardsFromSenses("<sense><def>a</def><sense><def>b</def></sense></sense>").at(1).colour, senseColour(1));
}

TEST(Senses, writtenBackByColour)
{
    QList<SenseCard> c = cardsFromSenses(twoSenses);
    const QString crlf = "\r\n";
    const QString two = createSenses(c);
    // Lines end in CRLF and items are indented by three spaces. The n and xml:id are not written,
    // and each kind gets its own type: hint, dom, arguments, and translation for the example cit.
    EXPECT_EQ(two, "<sense>" + crlf + "   <cit type=\"translation\" xml:lang=\"de\">" + crlf + "<quote>Haus (n)</quote><usg type=\"hint\">alt</usg>"
                       + crlf + "</cit>" + crlf + "   <ptr type=\"example\" target=\"#ex1\"/>" + crlf + "</sense>" + crlf + "<sense>" + crlf
                       + "   <gramGrp>" + crlf + "      <gram type=\"arguments\" xml:lang=\"en\">sb. sth.</gram></gramGrp>" + crlf
                       + "   <usg type=\"dom\" xml:lang=\"en\">law</usg>" + crlf + "   <def xml:lang=\"en\">a R&amp;D place</def>" + crlf
                       + "   <cit type=\"translation\">" + crlf + "<quote>q</quote>" + crlf + "</cit>" + crlf + "</sense>" + crlf);
    // What comes back reads as it went out.
    const QList<SenseCard> again = cardsFromSenses(two);
    // Reading the written senses back gives the same texts in the same order.
    ASSERT_EQ(again.size(), c.size());
    for (int i = 0; i < c.size(); ++i)
        EXPECT_EQ(again.at(i).text, c.at(i).text) << i;

    // The first card of sense 2 in the colour above joins sense 1.
    c[2].colour = c[1].colour;
    // Only the Arguments card joins sense 1. Cards 3 to 5 still share the second colour, so two
    // senses remain.
    EXPECT_EQ(createSenses(c).count("<sense>"), 2);
    for (SenseCard& x : c)
        x.colour = senseColour(0);
    EXPECT_EQ(createSenses(c).count("<sense>"), 1);
    // No cards still give one empty sense.
    EXPECT_EQ(createSenses({}), "<sense>" + crlf + "</sense>" + crlf);
    // Neighbouring indices 14, 15 and 16 must give different colours.
    EXPECT_NE(senseColour(15), senseColour(14));
    EXPECT_NE(senseColour(15), senseColour(16));
}

TEST(Senses, spanAndReplacement)
{
    const QString entry = "<entry><form/>\n<sense n=\"1\"><def>a</def></sense>\n<note/>\n<sense><def>b</def></sense>\n</entry>";
    // The span runs from the first "<sense" to the end of the last "</sense>", with the note
    // between them kept.
    EXPECT_EQ(sensesSpan(entry), "<sense n=\"1\"><def>a</def></sense>\n<note/>\n<sense><def>b</def></sense>");
    EXPECT_EQ(replaceSenses(entry, "<sense/>"), "<entry><form/>\n<sense/>\n</entry>");
    // Without senses, nothing can be replaced, so the result is an empty string.
    EXPECT_EQ(replaceSenses("<entry><form/></entry>", "<sense/>"), "");
    // A close before any open gives no span.
    EXPECT_EQ(sensesSpan("<entry></sense><sense></entry>"), "");
}

TEST(Senses, leftPositionByLanguage)
{
    struct Case {
        int left, n;
        const char* lang;
        QStringList poss;
        int want;
    } cases[] = {
        {40, 2, "de", {"de=300"}, 300},
        {40, 2, "en", {"de=300"}, 40},
        {-1, 3, "en", {}, 80},
        {-1, 3, "", {"=5"}, 80},                  // an empty language matches nothing
        {10, 0, "de", {" de=300", "de=20"}, 20},  // the last piece wins
        {10, 0, "de", {"de"}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cardLeft(c.left, c.n, c.lang, c.poss), c.want) << c.lang << " " << c.poss.join(',').toStdString();
}

TEST(Senses, translationsPreparedAndLookedUp)
{
    const QString oneGerman = createSenses(cardsFromSenses("<sense><cit type=\"translation\" xml:lang=\"de\"><quote>Haus (n)</quote></cit></sense>"
                                                           "<sense><cit type=\"translation\" xml:lang=\"de\"><quote>Baum</quote></cit>"
                                                           "<cit type=\"translation\" xml:lang=\"en\"><quote>tree</quote></cit></sense>"));
    // Sense 1 has one German translation and no English one, so "transOf(Haus)" is added with "
    // (n)" dropped. Sense 2 already has one of each, so nothing is added there.
    const QList<SenseCard> c = cardsFromSenses(addTranslationsFor(oneGerman, "en"));
    ASSERT_EQ(c.size(), 4);
    EXPECT_EQ(c.at(1).text, "transOf(Haus)");
    EXPECT_EQ(c.at(1).lang, "en");
    // Sharing card 0's colour puts the new card in sense 1.
    EXPECT_EQ(c.at(1).colour, c.at(0).colour);
    EXPECT_EQ(c.at(2).text, "Baum");   // as many English as other translations: none added
    EXPECT_EQ(c.at(3).text, "tree");

    // Added to loaded cards, the cards there before keep the items they came from.
    const QList<SenseCard> added = withTranslationsFor(cardsFromSenses(oneGerman), "en");
    ASSERT_EQ(added.size(), 4);
    // origin is the index of the item the card was read from. An added card has -1, and "tree",
    // now at 3, keeps 2.
    EXPECT_EQ(added.at(0).origin, 0);
    EXPECT_EQ(added.at(1).origin, -1);
    EXPECT_EQ(added.at(1).text, "transOf(Haus)");
    EXPECT_EQ(added.at(3).origin, 2);

    // The lookup answers with CRLF-separated lines that start with an empty one. Only the
    // non-empty lines end up in the brackets.
    auto lookup = [](const QString& w) { return w == "Haus" ? QString("\r\nhouse\r\nhome") : QString(); };
    EXPECT_EQ(autoTranslated("transOf(Haus)", lookup), "[house,home]");
    EXPECT_EQ(autoTranslated("transOf(Nichts)", lookup), "[]");
    // Text not in the transOf(...) form is returned unchanged.
    EXPECT_EQ(autoTranslated("Haus", lookup), "Haus");
    EXPECT_EQ(itemSelectorLines("[house,home]"), QStringList({"house", "home"}));
}
