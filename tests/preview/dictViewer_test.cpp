// The dictionary viewer's look-up without the server: places, queries, the records kept, and
// "dict:" link addresses.
#include "dictLinks.h"
#include "dictViewer.h"
#include "qstringPrinter.h"
#include "xmltext.h"
#include "xqueryLiteral.h"

#include <gtest/gtest.h>

namespace {
// Turns each chosen dictionary into "place=dict" so whole lists can be compared in order.
QStringList dicts(const QString& places)
{
    QStringList out;
    for (const ViewerDictionary& d : chosenDictionaries(places))
        out << d.place + "=" + d.dict;
    return out;
}
} // namespace

TEST(ViewerPlaces, namesAreTrimmedExactAndKeptInOrder)
{
    // Place names match case-sensitively, so "cairo" is dropped. A repeated name is kept, as the
    // Tunis line shows.
    EXPECT_EQ(dicts("Cairo, cairo"), QStringList({"Cairo=arz_eng_006"}));
    EXPECT_EQ(dicts("Tunis, Tunis"), QStringList({"Tunis=aeb_eng_001__v001", "Tunis=aeb_eng_001__v001"}));
    // Spaces around names are trimmed. The unknown "Nowhere" and the empty part after the trailing
    // comma are dropped, and the remaining order is kept.
    EXPECT_EQ(dicts(" Salé ,Baghdad,Nowhere,"), QStringList({"Salé=ary_s_rabat_eng_002", "Baghdad=acm_baghdad"}));
    EXPECT_EQ(dicts(defaultViewerPlaces()).size(), 5);
    EXPECT_TRUE(dicts("").isEmpty());
}

TEST(ViewerQuery, theWordStaysALiteral)
{
    // Worked example: the input a"b&c'd becomes "a""b&amp;c'd". The double quote is doubled, & is
    // escaped, the single quote stays, and the whole is wrapped in double quotes.
    EXPECT_EQ(xqueryStringLiteral("a\"b&c'd"), "\"a\"\"b&amp;c'd\"");
    // The attempted code ends up inside the contains() argument as plain text.
    const QString q = fieldQuery("arz_eng_006", "sense", "x\") or true() or (\"");
    EXPECT_EQ(q, "collection(\"arz_eng_006\")//*:entry[(.//*:sense)[contains(., \"x\"\") or true() or (\"\"\")]]");
    EXPECT_TRUE(fieldQuery("arz_eng_006", "lemma", "w").contains(".//*:form/*:orth"));
    // A field that is not one of the box's choices gives an empty query rather than a path built
    // from it.
    EXPECT_TRUE(fieldQuery("arz_eng_006", "//*", "w").isEmpty());  // not a field of the box
}

TEST(ViewerRecords, keptWhenAWordMatchesExactlyAndThePartOfSpeechIsTheBoxs)
{
    const QString rec = "<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"e1\"><form><orth>bēt</orth></form>"
                        "<gramGrp><gram type=\"pos\">noun</gram><gram type=\"pos\">verb</gram></gramGrp>"
                        "<sense><cit><quote>house, home; (room)</quote></cit></sense></entry>";
    // Every text node is split at spaces, commas and semicolons, parentheses are kept, and the
    // part-of-speech values count as words too.
    EXPECT_EQ(recordWords(rec), QStringList({"bēt", "noun", "verb", "house", "home", "(room)"}));
    struct Case { QString word; QString pos; bool kept; } cases[] = {
        {"house", "noun", true}, {"House", "noun", false}, {"hous", "noun", false},
        {"house", "verb", false},   // only the first part of speech counts
        {"house", "any", false},    // "any" is a value like the others
        {"(room)", "noun", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keptRecord(rec, c.word, c.pos), c.kept) << qPrintable(c.word + "/" + c.pos);
    // A headword starting with "*" makes the record rejected even though its sense still matches.
    QString starred = rec;
    starred.replace("bēt", "*bēt");
    EXPECT_FALSE(keptRecord(starred, "house", "noun"));
}

TEST(ViewerRecords, everyEntryTagGetsItsDictionaryAndId)
{
    // Every element named exactly "entry" gets the two attributes, nested ones included, placed
    // before any existing attribute. entryFree is left alone.
    const QString marked = markedRecord("<entry xml:id=\"a\"><entryFree/><entry/></entry>", "d1", "a");
    EXPECT_EQ(marked, "<entry tablename=\"d1\" entryid=\"a\" xml:id=\"a\"><entryFree/><entry tablename=\"d1\" entryid=\"a\"/></entry>");
    // The marked text must still be well-formed.
    EXPECT_TRUE(wf__(marked));
}

TEST(DictLinks, itemsOfAnAddress)
{
    // The scheme is matched case-insensitively, but only at the start of the address.
    EXPECT_TRUE(isDictLink("DICT:x/sid=1"));
    EXPECT_FALSE(isDictLink("http://x/dict:y"));
    // Items may be separated by "%20" or by runs of spaces. The third item has no "sid=" and no
    // "#", so its selector is just "q" and its anchor is empty.
    const QList<DictLinkItem> items = dictLinkItems("dict:arz_eng_006/sid=abc#f1%20dict:apc_eng_002/sid=xyz#f2  dict:d/q");
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].dict, "arz_eng_006");
    EXPECT_EQ(items[0].selector, "abc");
    EXPECT_EQ(items[0].anchor, "f1");
    EXPECT_EQ(items[1].dict, "apc_eng_002");
    EXPECT_EQ(items[1].selector, "xyz");
    EXPECT_EQ(items[1].anchor, "f2");
    EXPECT_EQ(items[2].selector, "q");
    EXPECT_TRUE(items[2].anchor.isEmpty());
}
