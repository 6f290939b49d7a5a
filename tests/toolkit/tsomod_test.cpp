/*
 * Checks the tso record. Each constructor fills only the fields it takes and leaves the rest at
 * their defaults: -1 integers, empty strings, a false flag and null pointers. The copy constructor
 * brings over values but not the three object pointers or the flag, and initAll resets most
 * fields. The integers i1 to i10 can also be read and written by position.
 */
#include "strlist.h"
#include "tsomod.h"

#include <gtest/gtest.h>

namespace {
// These addresses are never dereferenced; they only serve as distinct non-null values to compare
// against after construction and copying.
struct _xmlNode* fakeNode() { return reinterpret_cast<struct _xmlNode*>(0x10); }
struct _xmlDoc* fakeDoc() { return reinterpret_cast<struct _xmlDoc*>(0x20); }
} // namespace

TEST(Tso, ConstructorsFillOnlyTheirFields)
{
    const tso d;
    // Positions 1 to 10 map to i1 to i10, and a default-built record holds -1 in each of them.
    for (int p = 1; p <= 10; ++p)
        EXPECT_EQ(d.getInteger(p), -1);
    EXPECT_TRUE(d.s1.isEmpty() && d.s19.isEmpty() && d.u1.isEmpty());
    EXPECT_FALSE(d.boo);
    EXPECT_EQ(d.no, nullptr);

    const tso a(QStringLiteral("t"), QStringLiteral("id"), QStringLiteral("dict"), 4, 5);
    EXPECT_EQ(a.s3, QStringLiteral("dict"));
    EXPECT_EQ(a.i2, 5);
    // The five-argument form fills i1 and i2 only, so i3 keeps the -1 default.
    EXPECT_EQ(a.i3, -1);

    const tso b(fakeNode(), 7, QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s3"), QStringLiteral("s4"));
    EXPECT_EQ(b.no, fakeNode());
    EXPECT_EQ(b.i1, 7);
    EXPECT_EQ(b.s4, QStringLiteral("s4"));
    EXPECT_EQ(b.s5, QString());

    const tso c(QByteArray("utf8"), true);
    EXPECT_EQ(c.u1, QByteArray("utf8"));
    EXPECT_TRUE(c.boo);

    const tso e(1, 2, 3, 4, 5, 6, 7);
    EXPECT_EQ(e.i7, 7);
    EXPECT_EQ(e.i8, -1);

    const tso f(fakeDoc(), QStringLiteral("x"), QString(), QString());
    EXPECT_EQ(f.doo, fakeDoc());

    const tso g(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                QStringLiteral("9"), 1, 2, 3, 4, 5);
    EXPECT_EQ(g.s9, QStringLiteral("9"));
    EXPECT_EQ(g.i5, 5);
    EXPECT_EQ(g.i6, -1);
}

TEST(Tso, CopyAndInitAll)
{
    StrList other;
    QObject ob;
    tso src(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e"), true);
    src.s19 = QStringLiteral("last");
    src.u1 = "bytes";
    src.i10 = 10;
    src.no = fakeNode();
    src.doo = fakeDoc();
    src.sl = &other;
    src.sl2 = &other;
    src.ob = &ob;

    // The copy takes the strings, bytes, integers and the node and document pointers, but not sl,
    // sl2, ob or boo, even though src set all four.
    const tso copy(src);
    EXPECT_EQ(copy.s19, QStringLiteral("last"));
    EXPECT_EQ(copy.u1, QByteArray("bytes"));
    EXPECT_EQ(copy.i10, 10);
    EXPECT_EQ(copy.no, fakeNode());
    EXPECT_EQ(copy.doo, fakeDoc());
    EXPECT_EQ(copy.sl, nullptr);
    EXPECT_EQ(copy.sl2, nullptr);
    EXPECT_EQ(copy.ob, nullptr);
    EXPECT_FALSE(copy.boo);

    src.initAll();
    EXPECT_TRUE(src.s1.isEmpty() && src.s19.isEmpty());
    EXPECT_EQ(src.i10, -1);
    EXPECT_EQ(src.no, nullptr);
    EXPECT_EQ(src.doo, nullptr);
    EXPECT_EQ(src.sl, nullptr);
    EXPECT_FALSE(src.boo);
    // initAll leaves sl2, ob and u1 alone.
    EXPECT_EQ(src.sl2, &other);
    EXPECT_EQ(src.ob, &ob);
    EXPECT_EQ(src.u1, QByteArray("bytes"));
}

TEST(Tso, IntegerAccessByPosition)
{
    tso t;
    t.setInteger(3, 33);
    t.setInteger(10, 100);
    // Positions outside 1 to 10 are ignored on write and read back as 0, unlike the -1 an unset
    // position in range gives.
    t.setInteger(11, 5);   // ignored
    t.setInteger(0, 5);    // ignored
    EXPECT_EQ(t.i3, 33);
    EXPECT_EQ(t.getInteger(10), 100);
    EXPECT_EQ(t.getInteger(11), 0);
    EXPECT_EQ(t.getInteger(0), 0);
    EXPECT_EQ(t.getInteger(1), -1);
}
