// Sense cards put back into the senses they came from: what the cards do not show stays where it
// was, only what they changed is written, and what cannot be kept is refused by name.
#include "qstringPrinter.h"
#include "senseReturn.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

// Sense s1 holds two items, a note, a cross-reference and a nested sense s1a; s2 holds two.
const QString span = "<sense xml:id=\"s1\" n=\"1\"><cit type=\"translation\" xml:lang=\"de\" xml:id=\"c1\"><quote>Haus</quote>"
                     "<bibl>Duden</bibl></cit>\n  <note>old use</note><usg xml:lang=\"en\">law</usg><xr><ref target=\"#s2\">see</ref></xr>"
                     "<sense xml:id=\"s1a\" n=\"1a\"><def xml:lang=\"en\">a <hi>small</hi> house</def></sense></sense>\n"
                     "<sense xml:id=\"s2\" n=\"2\"><cit type=\"example\"><quote>q</quote></cit><ptr type=\"example\" target=\"#ex1\"/></sense>";

// Builds an Example card whose text is the ptr target. The colour picks its sense: a neighbour's
// colour joins that sense, and a colour no card has after the last sense starts a new one.
SenseCard newExample(const QString& target, const QColor& colour)
{
    SenseCard c;
    c.kind = CardKind::Example;
    c.text = target;
    c.colour = colour;
    return c;
}

} // namespace

// Each case edits fresh cards and writes them back. From span the five cards are 0 the translation
// c1, 1 the usg, 2 the def of s1a, 3 the cit of s2 and 4 the ptr of s2.
TEST(SenseReturn, cardsGoBackInPlace)
{
    using Edit = std::function<void(QList<SenseCard>&)>;
    struct Case {
        const char* name;
        Edit edit;
        QString want;  // the senses written back
    } cases[] = {
        {"nothing changed", [](QList<SenseCard>&) {}, span},
        {"a translation retyped keeps its id, type and bibl",
         [](QList<SenseCard>& c) { c[0].text = "Gebäude & Hof"; },
         QString(span).replace("<quote>Haus</quote>", "<quote>Gebäude &amp; Hof</quote>")},
        {"a language changed and a hint added",
         [](QList<SenseCard>& c) {
             // Only card attributes change. The cit keeps its id and bibl, and the hint is added
             // as a usg of type hint.
             c[0].lang = "nl";
             c[0].hint = "old";
         },
         QString(span).replace("xml:lang=\"de\" xml:id=\"c1\"><quote>Haus</quote><bibl>Duden</bibl>",
                               "xml:lang=\"nl\" xml:id=\"c1\"><quote>Haus</quote><bibl>Duden</bibl><usg type=\"hint\">old</usg>")},
        {"an example card removed", [](QList<SenseCard>& c) { c.removeAt(4); },
         QString(span).remove("<ptr type=\"example\" target=\"#ex1\"/>")},
        {"a new card joins its sense after the items",
         [](QList<SenseCard>& c) { c.insert(5, newExample("#ex2", c[4].colour)); },
         QString(span).replace("target=\"#ex1\"/>", "target=\"#ex1\"/><ptr type=\"example\" target=\"#ex2\"/>")},
        {"an item regrouped into the sense above moves with everything it holds",
         [](QList<SenseCard>& c) {
             // Card 3 (the cit of s2) takes card 0's colour. Inserted at 2, it lands after the usg
             // and before the nested sense, so it joins s1.
             SenseCard q = c.takeAt(3);
             q.colour = c[0].colour;
             c.insert(2, q);
         },
         QString(span)
             .remove("<cit type=\"example\"><quote>q</quote></cit>")
             .replace("<usg xml:lang=\"en\">law</usg>", "<usg xml:lang=\"en\">law</usg><cit type=\"example\"><quote>q</quote></cit>")},
        {"items of a sense swapped keep the note between them in place",
         [](QList<SenseCard>& c) { c.swapItemsAt(0, 1); },
         QString(span)
             .replace("<cit type=\"translation\" xml:lang=\"de\" xml:id=\"c1\"><quote>Haus</quote><bibl>Duden</bibl></cit>", "@1")
             .replace("<usg xml:lang=\"en\">law</usg>", "<cit type=\"translation\" xml:lang=\"de\" xml:id=\"c1\"><quote>Haus</quote>"
                                                         "<bibl>Duden</bibl></cit>")
             .replace("@1", "<usg xml:lang=\"en\">law</usg>")},
        {"a card in a colour of its own after the last sense is a new sense",
         [](QList<SenseCard>& c) { c.append(newExample("#ex3", senseColour(7))); },
         span + "<sense><ptr type=\"example\" target=\"#ex3\"/></sense>"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        QList<SenseCard> cards = cardsFromSenses(span);
        // The note, the xr and the sense elements give no cards, which leaves 5.
        ASSERT_EQ(cards.size(), 5);
        t.edit(cards);
        const ReturnedSenses r = returnCards(span, cards);
        // An empty refusal means the cards were accepted.
        EXPECT_EQ(r.refusal, "");
        EXPECT_EQ(r.senses, t.want);
        // For "nothing changed" the output equals span, so changed must be false.
        EXPECT_EQ(r.changed, t.want != span);
        // cardsChanged, comparing with freshly read cards, must agree with changed.
        EXPECT_EQ(cardsChanged(cardsFromSenses(span), cards), t.want != span);
    }
}

TEST(SenseReturn, whatWouldBeLostIsRefusedByName)
{
    struct Case {
        const char* name;
        std::function<void(QList<SenseCard>&)> edit;
        const char* names;  // in the refusal
    } cases[] = {
        {"every card of a sense with an id and a note removed",
         [](QList<SenseCard>& c) {
             // Index 1 is removed before 0 so that the first removal does not shift the second.
             c.removeAt(1);
             c.removeAt(0);
         },
         "<sense xml:id=\"s1\" n=\"1\"> with <note>, <xr>, <sense>"},
        {"a sense merged into the one above", [](QList<SenseCard>& c) { c[3].colour = c[4].colour = c[2].colour; },
         "<sense xml:id=\"s2\" n=\"2\">"},
        {"a definition with markup retyped", [](QList<SenseCard>& c) { c[2].text = "a house"; },
         "<def xml:lang=\"en\"> \"a small house\""},
        {"a nested sense put before its parent", [](QList<SenseCard>& c) { c.move(2, 0); }, "nested senses in another order"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        QList<SenseCard> cards = cardsFromSenses(span);
        t.edit(cards);
        const ReturnedSenses r = returnCards(span, cards);
        EXPECT_TRUE(r.refusal.contains(t.names)) << r.refusal.toStdString();
        // A refused return gives no senses at all, not a partial rewrite.
        EXPECT_TRUE(r.senses.isEmpty());
    }
    // Senses that are not well-formed on their own are not rewritten.
    EXPECT_FALSE(returnCards("<sense><def>a</def></sense><re><sense><def>b</def></sense>", {}).refusal.isEmpty());
}

TEST(SenseReturn, siblingSensesChangePlacesAndANumberedSenseMayGo)
{
    const QString two = "<sense n=\"1\"><def>a</def></sense><sense xml:id=\"b\"><def>b</def></sense>";
    QList<SenseCard> cards = cardsFromSenses(two);
    // The swap moves each sense whole, n and xml:id with it.
    cards.swapItemsAt(0, 1);
    EXPECT_EQ(returnCards(two, cards).senses, "<sense xml:id=\"b\"><def>b</def></sense><sense n=\"1\"><def>a</def></sense>");
    // A sense that held only its number merges into its neighbour.
    cards = cardsFromSenses(two);
    // The first sense held only n="1". Merged into the second, it takes b's id, and its def stays
    // first because its card is first.
    cards[0].colour = cards[1].colour;
    EXPECT_EQ(returnCards(two, cards).senses, "<sense xml:id=\"b\"><def>a</def><def>b</def></sense>");
}
