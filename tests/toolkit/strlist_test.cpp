/*
 * Checks StrList, a string list whose entries can each carry a tso object it frees or a foreign
 * QObject it leaves alone, along with its free helpers and StrListModel. The tests cover which
 * objects removal, taking, replacing and dsl free; sorted modes and duplicates; moves; line breaks
 * and file reading and writing; splitting with s2sl and s2sl_; tokenizing; and the model's signals
 * and its state once its list is destroyed. Counted makes each ownership rule checkable as a
 * number of live objects.
 */
#include "strlist.h"
#include "testEnv.h"

#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
// A null list shows up as the one entry "<null>", so an expectation on a missing s2sl result fails
// with a readable value instead of dereferencing null.
QStringList items(const StrList* l) { return l ? l->strings() : QStringList{QStringLiteral("<null>")}; }
QStringList items(const StrList& l) { return l.strings(); }

// Counts how many tso objects are alive, to see what a list frees.
struct Counted : tso {
    // static inline gives every Counted one shared counter without a separate definition; it
    // outlives each test, so each test sets it back to 0 before counting.
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() { --alive; }
};
} // namespace

TEST(StrList, OwnsItemObjectsButNotForeignOnes)
{
    Counted::alive = 0;
    auto sl = csl_();
    sl->add(QStringLiteral("a"), new Counted);
    sl->add(QStringLiteral("b"), new Counted);
    sl->add(QStringLiteral("c"), new Counted);
    QObject foreign;
    sl->add(QStringLiteral("d"));
    // foreign lives on the stack; the list only points to it from slot 3, and after dsl the object
    // must still be usable, so the list may never delete it.
    sl->setForeign(3, &foreign);
    EXPECT_EQ(Counted::alive, 3);
    // removeAt frees the object of the removed entry, so the count goes from 3 to 2.
    sl->removeAt(0);
    EXPECT_EQ(Counted::alive, 2);
    // takeAt hands the object to the caller, so the count stays at 2 until the test deletes it;
    // the entry goes too, leaving c and d.
    tso* taken = sl->takeAt(0);
    EXPECT_EQ(Counted::alive, 2);
    delete taken;
    sl->setObject(0, new Counted);   // replaces and frees the previous one
    // Traced: after the delete only c's object is alive (1), the new one makes 2, and freeing c's
    // old object brings it back to 1.
    EXPECT_EQ(Counted::alive, 1);
    // d moved from slot 3 to 1 after the removal and the take, and its foreign pointer moved with
    // it.
    EXPECT_EQ(sl->foreign(1), &foreign);
    // dsl frees the list and every object it owns and sets the caller's variable to null, as the
    // next lines check.
    dsl(sl);
    EXPECT_EQ(sl, nullptr);
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(foreign.objectName(), QString());  // still alive and usable

    // The same holds for a list made with plain new rather than csl_.
    StrList* raw = new StrList;
    raw->add(QStringLiteral("x"), new Counted);
    dsl(raw);
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(Counted::alive, 0);
    StrList* none = nullptr;
    dsl(none);  // a null list is fine
}

TEST(StrList, SortedModesAndDuplicates)
{
    Counted::alive = 0;
    auto unique = csls_();
    unique->add(QStringLiteral("b"));
    unique->add(QStringLiteral("C"));
    unique->add(QStringLiteral("a"), new Counted);
    // "A" counts as a duplicate of "a" in this list, so it is rejected with a return value of 0
    // and the object passed with it is freed, leaving one Counted alive.
    EXPECT_EQ(unique->add(QStringLiteral("A"), new Counted), 0);  // ignored, object freed
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(items(*unique), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("C")}));
    int at = -1;
    EXPECT_TRUE(unique->find(QStringLiteral("B"), &at));
    EXPECT_EQ(at, 1);
    // When find fails, at is still set: "bb" gets 2, the slot after "b" and before "C" in
    // case-insensitive order.
    EXPECT_FALSE(unique->find(QStringLiteral("bb"), &at));
    EXPECT_EQ(at, 2);

    // With both arguments true the list sorts and keeps duplicates; entries equal apart from case
    // stay in the order they were added: b, B, b.
    auto dups = csl_(true, true);
    for (const char* s : {"b", "a", "B", "b"})
        dups->add(QString::fromLatin1(s));
    EXPECT_EQ(items(*dups), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("b")}));

    auto plain = csl_();
    for (const char* s : {"b", "a", "b"})
        plain->add(QString::fromLatin1(s));
    EXPECT_EQ(items(*plain), (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b")}));
    // Switching an unsorted list to sorted re-sorts the entries it already holds.
    plain->setSorted(true);
    EXPECT_EQ(items(*plain), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b")}));
    // isInSL ignores case, so "A" is found in a list holding "a".
    EXPECT_TRUE(isInSL(QStringLiteral("A"), *plain));
    EXPECT_FALSE(isInSL(QStringLiteral("c"), *plain));
}

TEST(StrList, MoveKeepsTextAndObjectTogether)
{
    StrList sl;
    sl.add(QStringLiteral("a"), new tso(QStringLiteral("1"), QString(), QString()));
    sl.add(QStringLiteral("b"), new tso(QStringLiteral("2"), QString(), QString()));
    sl.add(QStringLiteral("c"));
    // Moving "a" from 0 to 2 shifts "b" and "c" down; its tso goes with it, and slot 1 ("c") still
    // has none.
    EXPECT_TRUE(sl.move(0, 2));
    EXPECT_EQ(items(sl), (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
    EXPECT_EQ(sl.object(2)->s1, QStringLiteral("1"));
    EXPECT_EQ(sl.object(1), nullptr);
    // Index 3 is past the end of a three-entry list, so the move is refused; object and at answer
    // out-of-range indexes with null and an empty string.
    EXPECT_FALSE(sl.move(0, 3));
    EXPECT_EQ(sl.object(7), nullptr);
    EXPECT_EQ(sl.at(-1), QString());
}

TEST(StrList, TextAndFiles)
{
    StrList sl;
    // \r\n, \n and \r each end a line, giving four entries; text() ends every line with \r\n, the
    // last one included.
    sl.setText(QStringLiteral("a\r\nb\nc\rd"));
    EXPECT_EQ(sl.count(), 4);
    EXPECT_EQ(sl.text(), QStringLiteral("a\r\nb\r\nc\r\nd\r\n"));

    const QString dir = makeTempDir();
    const QString fn = dir + QStringLiteral("/t.txt");
    ASSERT_TRUE(ss2f(QStringLiteral("ä\nß"), fn));
    // A file written by ss2f and read back by f2st has \r\n line ends and a final one.
    EXPECT_EQ(f2st(fn), QStringLiteral("ä\r\nß\r\n"));

    // A byte-order mark selects the encoding; without one, bytes that are not UTF-8 are Windows-1252.
    QFile f(dir + QStringLiteral("/u16.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("\xFF\xFE" "a\0\x01\x01\n\0", 8));
    f.close();
    EXPECT_EQ(f2st(f.fileName()), QStringLiteral("a\u0101\r\n"));
    QFile g(dir + QStringLiteral("/cp.txt"));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("\x80 caf\xE9");
    g.close();
    EXPECT_EQ(f2st(g.fileName()), QStringLiteral("€ café\r\n"));
    // A file that does not exist reads as an empty string.
    EXPECT_EQ(f2st(dir + QStringLiteral("/missing.txt")), QString());
}

TEST(StrList, S2slForms)
{
    // A null input gives no list, but a blank one still gives a list.
    EXPECT_EQ(s2sl(QString(), QStringLiteral(",")), nullptr);
    EXPECT_EQ(s2sl(QStringLiteral("  "), QStringLiteral(",")).get() == nullptr, false);
    // An input made only of separators comes back whole as one entry.
    EXPECT_EQ(items(s2sl(QStringLiteral(",,"), QStringLiteral(",")).get()), QStringList{QStringLiteral(",,")});
    // s2sl drops the empty field between two commas, while s2sl_ keeps it as an empty entry.
    EXPECT_EQ(items(s2sl(QStringLiteral("a,,b"), QStringLiteral(",")).get()),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // Each character of the separator string separates, and the blanks around " a " are kept in
    // this form.
    EXPECT_EQ(items(s2sl(QStringLiteral(" a ;b"), QStringLiteral(",;")).get()),
              (QStringList{QStringLiteral(" a "), QStringLiteral("b")}));
    EXPECT_EQ(items(s2sl_(QStringLiteral("a,,b"), QStringLiteral(",")).get()),
              (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
    EXPECT_EQ(s2sl_(QString(), QStringLiteral(",")), nullptr);

    StrList sl;
    sl.add(QStringLiteral("x"));
    // The form taking a list appends to what it holds and trims each entry, dropping the blank
    // one: x, a, b.
    s2sl(sl, QStringLiteral(" a , ,b "), QStringLiteral(","));
    EXPECT_EQ(items(sl), (QStringList{QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("b")}));
    // Here the input holds nothing but a separator and blanks; a single "," is appended.
    s2sl(sl, QStringLiteral(" , "), QStringLiteral(","));
    EXPECT_EQ(sl.last(), QStringLiteral(","));
    s2sl(sl, QStringLiteral("   "), QStringLiteral(","));
    // An input of blanks only appends nothing, so the count stays at 4.
    EXPECT_EQ(sl.count(), 4);
}

TEST(StrList, Tokens)
{
    const QStringList seps{QStringLiteral(" "), QStringLiteral("-"), QStringLiteral("--")};
    // The last matching separator in array order wins: "--" over "-".
    EXPECT_EQ(tokens(QStringLiteral("a--b c"), seps),
              (QStringList{QStringLiteral("a"), QStringLiteral("--"), QStringLiteral("b"), QStringLiteral(" "),
                           QStringLiteral("c")}));
    // Separators are kept as tokens of their own; a leading blank yields an empty first token, but
    // a trailing one gives no empty token after it.
    EXPECT_EQ(tokens(QStringLiteral(" a "), seps),
              (QStringList{QString(), QStringLiteral(" "), QStringLiteral("a"), QStringLiteral(" ")}));
}

TEST(StrList, Tokenize2SL)
{
    const QStringList own{QStringLiteral(" "), QStringLiteral("-"), QStringLiteral("_"), QStringLiteral("~"),
                          QStringLiteral("."), QStringLiteral(":"), QStringLiteral(","), QStringLiteral(";"),
                          QStringLiteral("?"), QStringLiteral("!"), QStringLiteral("\""), QStringLiteral("=")};
    // "<" and ">" bracket a tag that stays one token, while each separator in own becomes its own
    // token.
    auto sl = tokenize2SL(QStringLiteral("<b>dar-e</b> xAne"), QStringLiteral("src"), {QStringLiteral("<")},
                          {QStringLiteral(">")}, own);
    EXPECT_EQ(items(*sl), (QStringList{QStringLiteral("<b>"), QStringLiteral("dar"), QStringLiteral("-"),
                                       QStringLiteral("e"), QStringLiteral("</b>"), QStringLiteral(" "),
                                       QStringLiteral("xAne")}));
    ASSERT_NE(sl->object(6), nullptr);
    // The object of "xAne" holds the source given as the second argument in s1 and the text
    // upper-cased in s2.
    EXPECT_EQ(sl->object(6)->s1, QStringLiteral("src"));
    EXPECT_EQ(sl->object(6)->s2, QStringLiteral("XANE"));
    EXPECT_EQ(sl->object(6)->s3, QString());

    auto two = tokenize2SL(QStringLiteral("ab  cd"), QString(), {}, {}, {QStringLiteral(" ")});
    // Two blanks in a row give two separate blank tokens.
    EXPECT_EQ(items(*two), (QStringList{QStringLiteral("ab"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("cd")}));

    // A blank pending token stays in front of the next characters; appending to an existing list.
    StrList into;
    into.add(QStringLiteral("first"));
    tokenize2SL(QStringLiteral("  <b"), QString(), {QStringLiteral("<")}, {}, {}, into);
    EXPECT_EQ(items(into), (QStringList{QStringLiteral("first"), QStringLiteral("  <b")}));
}

TEST(StrListModel, FollowsTheList)
{
    StrList sl{QStringLiteral("a"), QStringLiteral("b")};
    StrListModel model(&sl);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    EXPECT_EQ(model.rowCount(), 2);
    sl.add(QStringLiteral("c"), new tso(QStringLiteral("obj"), QString(), QString()));
    // Adding to the list directly emits rowsInserted once, so the model follows changes made
    // without it.
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(model.data(model.index(2)).toString(), QStringLiteral("c"));
    EXPECT_EQ(model.object(2)->s1, QStringLiteral("obj"));
    EXPECT_TRUE(model.moveRows(QModelIndex(), 2, 1, QModelIndex(), 0));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(sl.first(), QStringLiteral("c"));
    EXPECT_TRUE(model.removeRows(0, 2));
    // Removing two rows emits rowsRemoved twice, one per row, and leaves only "b".
    EXPECT_EQ(removed.count(), 2);
    EXPECT_EQ(items(sl), QStringList{QStringLiteral("b")});
    EXPECT_TRUE(model.insertRows(1, 1));
    // insertRows adds an empty entry, and setData writes its text into the list itself.
    EXPECT_TRUE(model.setData(model.index(1), QStringLiteral("new")));
    EXPECT_EQ(items(sl), (QStringList{QStringLiteral("b"), QStringLiteral("new")}));
    {
        StrList temp{QStringLiteral("t")};
        // temp dies at the closing brace; the lines below check that the model notices and drops
        // it.
        model.setList(&temp);
        EXPECT_EQ(model.rowCount(), 1);
    }
    EXPECT_EQ(model.rowCount(), 0);  // the list is gone, the model is empty and safe
    EXPECT_EQ(model.list(), nullptr);
}
