/*
 * Tests the functions that turn server answers into StrList lines, each with a tso object whose
 * s1, s2 and s3 hold record type, id and dictionary for XML answers. Other tests cover building
 * lemma display strings from XPath patterns, pulling ids and the creator out of record text, and
 * looking items up or deleting them. The helpers flatten a list into its lines, and into one
 * "s1|s2|s3" string per object ("-" where an item has none), so one comparison checks a whole
 * list. The last bool of the parse functions keeps the existing items when true; a failed parse
 * empties the list only when it is false.
 */
#include "lemmaString.h"
#include "qstringPrinter.h"
#include "resultList.h"
#include "scriptedUi.h"

#include <gtest/gtest.h>

namespace {
QStringList lines(const StrList& l) { return l.strings(); }
// Joins the three fields of each object with '|', so type, id and table of every item are compared
// at once.
QStringList objects(const StrList& l)
{
    QStringList out;
    for (int i = 0; i < l.count(); ++i)
        out << (l.object(i) ? l.object(i)->s1 + "|" + l.object(i)->s2 + "|" + l.object(i)->s3 : QString("-"));
    return out;
}
} // namespace

TEST(ResultList, ResultElementsBecomeItems)
{
    StrList lb;
    lb.add("old", new tso("entry", "old", "dic"));
    const QString answer = "<results>"
                           "<result type=\"entry\" id=\" e1 \" dict=\"dic\"> kitāb ( ) [ ] </result>"
                           "<result type=\"entry\" id=\"e12\" dict=\"dic\"></result>"
                           "<result type=\"cit\" id=\"c3\" dict=\"dic_2\">: dar-e xAne [n ]:</result>"
                           "<result type=\"entry\" id=\"e4\">()</result>"
                           "</results>";
    // The old item is gone because keep is false.
    ASSERT_TRUE(basexResults2LB(answer, "dic", lb, false));
    // Text is trimmed and empty brackets dropped: ' kitāb ( ) [ ] ' becomes 'kitāb' and '[n ]'
    // becomes '[n]'. An empty text, or one of empty brackets only, falls back to the id in
    // brackets. The id ' e1 ' is trimmed, and e4 without a dict attribute takes the passed 'dic'.
    EXPECT_EQ(lines(lb), QStringList({QString::fromUtf8("kitāb"), "[e12]", "dar-e xAne [n]", "[e4]"}));
    EXPECT_EQ(objects(lb), QStringList({"entry|e1|dic", "entry|e12|dic", "cit|c3|dic_2", "entry|e4|dic"}));

    // With keep true the new item is appended to the four already there.
    ASSERT_TRUE(basexResults2LB("<results><result type=\"entry\" id=\"e5\" dict=\"dic\">x</result></results>", "dic", lb, true));
    EXPECT_EQ(lb.count(), 5);

    // no results, not XML, empty: false, and the list was emptied unless kept
    for (const QString& bad : {QString("<results/>"), QString("Server error <"), QString(), QString("<error type=\"x\"/>")}) {
        lb.add("x", new tso("entry", "x", "dic"));
        EXPECT_FALSE(basexResults2LB(bad, "dic", lb, true)) << bad.toStdString();
        // With keep true the failing answer leaves the item just added.
        EXPECT_GT(lb.count(), 0);
        EXPECT_FALSE(basexResults2LB(bad, "dic", lb, false)) << bad.toStdString();
        EXPECT_EQ(lb.count(), 0);
    }
}

TEST(ResultList, CompleteRecordsBuildTheirOwnLines)
{
    StrList lb;
    const QString answer =
        "<results><entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"e1\"><form><orth>ketāb</orth></form>"
        "<gramGrp><gram type=\"pos\">n</gram></gramGrp></entry>"
        "<entry xmlns=\"http://www.tei-c.org/ns/1.0\" id=\"e2\"><form><orth>ab</orth></form></entry>"
        "<cit xmlns=\"http://www.tei-c.org/ns/1.0\" type=\"example\" xml:id=\"c1\"><quote>in ketāb ast</quote></cit></results>";
    // Each {xpath} part is filled from the record; a record lacking a part still gets a line, as
    // the expectations below show.
    const QString pattern = "{//tei:form/tei:orth}{//tei:cit/tei:quote}  [{//tei:gramGrp/tei:gram[@type=\"pos\"]}]";
    ASSERT_TRUE(basexCompleteResults2LB(answer, "dic", pattern, lb, false));
    // 'ketāb  [n]' comes out with one space, e2 shows only its id in brackets although it has an
    // orth, and the cit shows its quote.
    EXPECT_EQ(lines(lb), QStringList({QString::fromUtf8("ketāb [n]"), "[e2]", QString::fromUtf8("in ketāb ast")}));
    EXPECT_EQ(objects(lb), QStringList({"entry|e1|dic", "entry|e2|dic", "cit|c1|dic"}));
    // No records means false, and with keep false the list is emptied.
    EXPECT_FALSE(basexCompleteResults2LB("<results/>", "dic", pattern, lb, false));
    EXPECT_EQ(lb.count(), 0);
    EXPECT_FALSE(basexCompleteResults2LB("oops", "dic", pattern, lb, false));
}

TEST(ResultList, LemmaStrings)
{
    const QString entry = "<entry xml:id=\"e1\" numID=\"17\"><form><orth>a'b</orth></form></entry>";
    // A comma-separated sequence of quoted literals and paths is concatenated, and the straight
    // apostrophe comes back as a typographic one.
    EXPECT_EQ(createLemString_basex(entry, "\"[\",//orth,\"]\""), QString::fromUtf8("[a’b]"));
    // The braces form works here too; the brackets around the missing gram vanish.
    EXPECT_EQ(createLemString_basex(entry, "{//orth}  [{//gram}]"), QString::fromUtf8("a’b"));
    // an invalid XPath ends the text with what was built so far
    EXPECT_EQ(createLemString_basex(entry, "\"<\",//orth,\" x\",//[,\"y\""), QString::fromUtf8("<a’b x"));
    // Text that does not parse yields an empty string.
    EXPECT_EQ(createLemString_basex("not xml", "//orth"), "");
    const QString tei = "<entry xmlns=\"http://www.tei-c.org/ns/1.0\"><form><orth>x</orth></form><sense><cit><quote>q\nr</quote></cit></sense></entry>";
    // The tei prefix resolves to the TEI namespace, and the newline inside the quote comes out as
    // a space.
    EXPECT_EQ(createLemString_basex(tei, "concat(tei:form/tei:orth,\": \",//tei:quote)"), "x: q r");

    EXPECT_EQ(createLemString_(entry, "{//orth} ({//gram})", ""), QString::fromUtf8("a’b"));
    // When the pattern gives nothing and no id is passed, numID is used in brackets.
    EXPECT_EQ(createLemString_(entry, "{//gram} {//usg}", ""), "[17]");
    // A passed id takes precedence over numID for the fallback.
    EXPECT_EQ(createLemString_(entry, "{//gram}", "e1"), "[e1]");
    // Even a record that does not parse yields the passed id in brackets.
    EXPECT_EQ(createLemString_("<entry", "{//gram}", "tempID"), "[tempID]");
}

TEST(ResultList, IdsAndCreator)
{
    // The first element's xml:id, in single quotes, is returned rather than its id, despite the
    // declaration and the unclosed tag.
    EXPECT_EQ(getSID("<?xml version=\"1.0\"?><entry type=\"x\" xml:id='e7' id=\"n\"><unclosed"), "e7");
    EXPECT_EQ(getSID("<entry id=\"n2\">"), "n2");
    // Only the first element is read, so the nested sense's id is not found.
    EXPECT_EQ(getSID("<entry><sense xml:id=\"s1\"/></entry>"), "");
    scriptedUi().reset();
    // Unlike getSID, id2CB finds the nested xml:id and copies it to the scripted UI's clipboard,
    // which was reset just before so only this copy is seen.
    EXPECT_EQ(id2CB("<entry type=\"x\">\n<sense xml:id=\"s1\"/></entry>"), "s1");
    EXPECT_EQ(scriptedUi().clipboard, "s1");
    // A leading 'true' line before the record is allowed; the creator is the symbol value of the
    // 'who' feature in the create feature structure.
    const QString rec = "true\n<entry><fs type=\"create\"><f name=\"who\"><symbol value=\"anna\"/></f></fs></entry>";
    EXPECT_EQ(getCreator(rec), "anna");
    EXPECT_EQ(getCreator("<entry/>"), "");
    EXPECT_EQ(getCreator("true"), "");
}

TEST(ResultList, LookUpsAndDeletion)
{
    StrList lb;
    const char* items[][2] = {{"kitāb [n]", "e1"}, {"kitābxāne", "e2"}, {"Kitab", "e3"}, {"a kitāb", "e1"}, {"zz", "e5"}};
    for (auto& it : items)
        lb.add(QString::fromUtf8(it[0]), new tso("entry", it[1], "dic"));
    // e1 sits at rows 0 and 3: basex_lbItemFromSID finds the first and findItemInLB the last.
    EXPECT_EQ(basex_lbItemFromSID("e1", lb), 0);
    EXPECT_EQ(findItemInLB("e1", lb), 3);
    EXPECT_EQ(basex_lbItemFromSID("nope", lb), -1);

    EXPECT_EQ(findLBEntryFromString(QString::fromUtf8("KITĀB*"), lb), 0);       // text + " [" ignoring case
    EXPECT_EQ(findLBEntryFromString("kitab", lb), 2);                          // prefix ignoring case
    EXPECT_EQ(findLBEntryFromString(QString::fromUtf8(".*kitābx"), lb), 1);
    EXPECT_EQ(findLBEntryFromString(QString::fromUtf8("ā"), lb), 0);          // substring
    EXPECT_EQ(findLBEntryFromString("q", lb), -1);

    // An index past the end or a negative one deletes nothing.
    deleteLBItem(lb, 7);
    deleteLBItem(lb, -1);
    EXPECT_EQ(lb.count(), 5);
    deleteLBItem(lb, 1);
    EXPECT_EQ(lb.count(), 4);
    // Deleting row 1 shifts the later items down, so e3 moves to 1.
    EXPECT_EQ(lb.object(1)->s2, "e3");
}

TEST(ResultList, SelectionMoves)
{
    // Each case gives the current index, the item count and the requested row, with the row to
    // select or -1 for no move; a negative request goes to row 0.
    const struct {
        int index, count, val, target;
    } cases[] = {
        {4, 5, 5, 4},   // past the end: the last item again, counted as a move
        {4, 5, 4, -1},  // same item: no move
        {2, 5, 3, 3},
        {2, 5, -1, 0},
        {-1, 5, 2, 2},  // nothing selected yet
        {5, 5, 1, -1},  // index not below the count
        {-1, 0, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(selectItemTarget(c.index, c.count, c.val), c.target) << c.index << " " << c.val;
}

TEST(ResultList, LegacyLines)
{
    StrList lb;
    QStringList log;
    // Each data line reads as 'number id text': the number becomes s1, doubled spaces in the text
    // collapse, 'abc e3' has no text and shows '-', and the blank line adds nothing.
    const QString answer = "query: lem=ab\r\n12 e1 ab  cd\r\n900 e2 xy\r\n\r\nabc e3\r\n";
    ASSERT_TRUE(resultString2LB(answer, "dic", lb, false, [&](const QString& l) { log << l; }));
    EXPECT_EQ(lines(lb), QStringList({"ab cd", "xy", "-"}));
    EXPECT_EQ(objects(lb), QStringList({"12||dic", "900|e2|dic", "abc|e3|dic"}));
    // The echoed query line goes to the log callback, not into the list.
    EXPECT_EQ(log, QStringList{"slem: query: lem=ab (resultString2LB()"});
    // An answer starting with 'No valid query' fails and leaves the three items, although keep is
    // false.
    EXPECT_FALSE(resultString2LB("No valid query\r\n1 2 3", "dic", lb, false));
    EXPECT_EQ(lb.count(), 3);
}
