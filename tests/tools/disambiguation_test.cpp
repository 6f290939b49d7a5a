// The disambiguation string and its grid, and the pick list search.
#include "disambiguation.h"
#include "qstringPrinter.h"

#include <gtest/gtest.h>

TEST(Disambiguation, splitKeepAndRebuild)
{
    DisambiguationGrid g;
    g.split("a|b c|d|e");
    ASSERT_EQ(g.columnCount(), 2);
    EXPECT_EQ(g.cell(1, 2), "e");
    EXPECT_EQ(g.text(), "a|b c|d|e");
    // F2 with the caret after the blank keeps d.
    g.keep(tokenIndexAt("a|b c|d|e", 4), 1);
    EXPECT_EQ(g.text(), "a|b d");
    // An empty cell kept empties its token: two blanks inside, the ends trimmed.
    g.split("x a|b y");
    g.keep(1, 7);
    EXPECT_EQ(g.text(), "x  y");
    g.keep(0, 5);
    EXPECT_EQ(g.text(), "y");
    // An empty first alternative shows as a leading "|".
    g.split("p|q");
    g.setCell(0, 0, "");
    EXPECT_EQ(g.text(), "|q");
    g.link(0, "id_1");
    EXPECT_EQ(g.text(), "<w corresp=\"id_1\"></w>|q");

    QStringList many;
    for (int i = 0; i < 25; ++i)
        many << QString("t%1|u").arg(i);
    g.split(many.join(' '));
    EXPECT_EQ(g.columnCount(), 25);
    EXPECT_EQ(g.text(), many.join(' '));
    g.keep(99, 0);   // no such column: nothing
    g.split("");
    EXPECT_EQ(g.columnCount(), 0);
    EXPECT_EQ(g.text(), "");
}

TEST(Disambiguation, helpers)
{
    EXPECT_EQ(tokenIndexAt("a b c", 0), 0);
    EXPECT_EQ(tokenIndexAt("a b c", 3), 1);
    EXPECT_EQ(tokenIndexAt("a b c", 5), 2);
    EXPECT_EQ(xmlIdOf("<entry xmlns=\"x\" xml:id=\"ab_001\" n=\"1\">"), "ab_001");
    EXPECT_EQ(xmlIdOf("<entry>"), "");

    const QStringList items{"de German", "en English", "fa Persian", "EN-GB British", "ar Arabic"};
    struct Case {
        const char* what;
        int after;
        int want;
    } cases[] = {
        {"en", -1, 1},  {"EN", 1, 3},   {"en", 3, -1}, {"*ERSI*", -1, 2},
        {"*ish", -1, 1}, {"*ish", 1, 3}, {"zz", -1, -1}, {"", -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findPick(items, c.what, c.after), c.want) << c.what << " " << c.after;
}
