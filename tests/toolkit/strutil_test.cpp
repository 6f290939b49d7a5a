/*
 * Checks the helpers of strutil.h case by case: blank and substring tests, prefix and suffix
 * matching with and without case, counting and positions, insertion and splitting at a position,
 * cutting between markers, trimming and deleting, single-pass against repeated replacement,
 * replacement with a progress QLabel, escape decoding and building identifier strings. Many
 * expectations pin down edge cases such as empty input, positions out of range, overlapping
 * matches and sharp s against SS. scriptedUi collects the messages and clipboard text an
 * identifier conversion reports, which the last two tests read.
 */
#include "scriptedUi.h"
#include "strutil.h"

#include <QLabel>
#include <gtest/gtest.h>

TEST(StrUtil, BlankAndContains)
{
    EXPECT_TRUE(sc_(QStringLiteral(" a ")));
    EXPECT_FALSE(sc_(QStringLiteral(" \t\r\n")));
    EXPECT_TRUE(nsc_(QString()));
    EXPECT_TRUE(scs_(QStringLiteral("abc"), QStringLiteral("bc")));
    // An empty substring counts as not contained.
    EXPECT_FALSE(scs_(QStringLiteral("abc"), QString()));
    // With the third argument true, "BC" does not match "abc"; with false it does.
    EXPECT_FALSE(scs_(QStringLiteral("abc"), QStringLiteral("BC"), true));
    EXPECT_TRUE(scs_(QStringLiteral("abc"), QStringLiteral("BC"), false));
    // Only ASCII letters are folded in the case-insensitive test.
    EXPECT_FALSE(scs_(QStringLiteral("äbc"), QStringLiteral("Ä"), false));
    EXPECT_TRUE(nscs_(QStringLiteral("abc"), QStringLiteral("x")));
    const QStringList subs{QStringLiteral("zz"), QStringLiteral("B")};
    EXPECT_TRUE(scs_(QStringLiteral("abc"), subs, false, false));
    EXPECT_FALSE(scs_(QStringLiteral("abc"), subs, true, false));
    // With the fourth argument true, "abc" no longer matches although it contains "b", while "b"
    // itself does: the text is then compared whole with each entry, still ignoring case.
    EXPECT_FALSE(scs_(QStringLiteral("abc"), subs, false, true));
    EXPECT_TRUE(scs_(QStringLiteral("b"), subs, false, true));
}

TEST(StrUtil, StartsAndEnds)
{
    struct Case { const char* shortS; const char* longS; bool cs; bool starts; bool ends; };
    // An empty string on either side never matches, and a short string longer than the long one
    // fails.
    const Case cases[] = {
        {"ab", "abc", true, true, false},
        {"", "abc", true, false, false},
        {"abc", "", true, false, false},
        {"abcd", "abc", true, false, false},
        {"AB", "abc", true, false, false},
        {"AB", "abc", false, true, false},
        {"BC", "abc", false, false, true},
        {"bc", "abc", true, false, true},
    };
    for (const Case& c : cases) {
        const QString s = QString::fromUtf8(c.shortS), l = QString::fromUtf8(c.longS);
        EXPECT_EQ(ssos(s, l, c.cs), c.starts) << c.shortS << " / " << c.longS;
        EXPECT_EQ(seos(s, l, c.cs), c.ends) << c.shortS << " / " << c.longS;
    }
    EXPECT_TRUE(sss(QStringLiteral("ab"), QStringLiteral("abc")));
    EXPECT_FALSE(sss(QStringLiteral("AB"), QStringLiteral("abc")));
    // sss compares with case and rejects an empty prefix.
    EXPECT_FALSE(sss(QString(), QStringLiteral("abc")));
    // Upper-casing turns ß into SS, so "straße" matches the first seven characters "STRASSE".
    EXPECT_TRUE(ssos(QStringLiteral("straße"), QStringLiteral("STRASSE und"), false));
}

TEST(StrUtil, CountingAndPositions)
{
    EXPECT_EQ(countCharInString(QLatin1Char('a'), QStringLiteral("banana")), 3);
    // Matches may overlap: "aa" is found at three places in "aaaa"; an empty pattern counts 0.
    EXPECT_EQ(countStrInStr(QStringLiteral("aa"), QStringLiteral("aaaa")), 3);
    EXPECT_EQ(countStrInStr(QString(), QStringLiteral("aaaa")), 0);
    // The position is 1-based: the last "an" in "banana" starts at the fourth character, and no
    // match gives 0.
    EXPECT_EQ(lastPos(QStringLiteral("an"), QStringLiteral("banana")), 4);
    EXPECT_EQ(lastPos(QStringLiteral("x"), QStringLiteral("banana")), 0);
    // Non-overlapping from start: "aaaaa" finds 1 and 3 (not 4).
    EXPECT_EQ(rPos(QStringLiteral("aa"), QStringLiteral("aaaaa"), 1), 3);
    EXPECT_EQ(rPos(QStringLiteral("aa"), QStringLiteral("aaaaa"), 2), 4);
    EXPECT_EQ(rPos(QStringLiteral("b"), QStringLiteral("aaaaa"), 1), 0);
    EXPECT_TRUE(isDigit(QStringLiteral("0123")));
    EXPECT_FALSE(isDigit(QStringLiteral("12a")));
    // Only digits pass; a sign or blanks make the test fail.
    EXPECT_FALSE(isDigit(QStringLiteral("-1")));
    EXPECT_FALSE(isDigit(QStringLiteral("  ")));
    EXPECT_TRUE(ucTrimComp(QStringLiteral(" straße "), QStringLiteral("STRASSE")));
    // Positions are 1-based: 3 is "c", while 4 (past the end) and 0 are rejected.
    EXPECT_TRUE(checkChar(QStringLiteral("abc"), QLatin1Char('c'), 3));
    EXPECT_FALSE(checkChar(QStringLiteral("abc"), QLatin1Char('c'), 4));
    EXPECT_FALSE(checkChar(QStringLiteral("abc"), QLatin1Char('a'), 0));
    EXPECT_TRUE(cis_(QLatin1Char('b'), QStringLiteral("abc")));
    EXPECT_FALSE(cis_(QLatin1Char('x'), QList<QChar>{QLatin1Char('a'), QLatin1Char('b')}));
}

TEST(StrUtil, InsertAndSplitAtPosition)
{
    // The text goes in before the 1-based position 2, giving "aXbc".
    EXPECT_EQ(isisW(QStringLiteral("abc"), 2, QStringLiteral("X"), false), QStringLiteral("aXbc"));
    // Past the end, true pads with blanks so X lands at position 6; false just appends.
    EXPECT_EQ(isisW(QStringLiteral("abc"), 6, QStringLiteral("X"), true), QStringLiteral("abc  X"));
    EXPECT_EQ(isisW(QStringLiteral("abc"), 6, QStringLiteral("X"), false), QStringLiteral("abcX"));
    EXPECT_EQ(splitStrAtPosW(QStringLiteral("abcdef"), 2, QStringLiteral("head")), QStringLiteral("ab"));
    EXPECT_EQ(splitStrAtPosW(QStringLiteral("abcdef"), 2, QStringLiteral("tail")), QStringLiteral("cdef"));
    // Only "head" and "tail" select a part; any other word gives an empty string.
    EXPECT_EQ(splitStrAtPosW(QStringLiteral("abcdef"), 2, QStringLiteral("x")), QString());
}

TEST(StrUtil, CutAndExtract)
{
    QString in = QStringLiteral("key=value=x");
    EXPECT_EQ(f_(in, QStringLiteral("="), true), QStringLiteral("key"));
    EXPECT_EQ(in, QStringLiteral("value=x"));
    EXPECT_EQ(f_(in, QStringLiteral("="), false), QStringLiteral("value"));
    EXPECT_EQ(in, QStringLiteral("value=x"));
    in = QStringLiteral("abc");
    EXPECT_EQ(f_(in, QStringLiteral("="), true), QStringLiteral("abc"));
    EXPECT_TRUE(in.isEmpty());

    const QString s = QStringLiteral("x <a>b</a> y </a>");
    // The first "<a>" and the next "</a>" after it bound the text; true keeps the markers.
    EXPECT_EQ(ebts(s, QStringLiteral("<a>"), QStringLiteral("</a>"), false), QStringLiteral("b"));
    EXPECT_EQ(ebts(s, QStringLiteral("<a>"), QStringLiteral("</a>"), true), QStringLiteral("<a>b</a>"));
    EXPECT_EQ(ebts(s, QStringLiteral("<q>"), QStringLiteral("</a>"), false), QString());
    // A closing marker ahead of the opening one gives nothing.
    EXPECT_EQ(ebts(QStringLiteral("</a><a>"), QStringLiteral("<a>"), QStringLiteral("</a>"), false), QString());

    const QString line = QStringLiteral("one two,three<b>");
    // Positions are 1-based: 6 is the "w" of "two", and 10 is inside "three"; blank, comma and "<"
    // end a token.
    EXPECT_EQ(tokenFromX(line, 6), QStringLiteral("two"));
    EXPECT_EQ(tokenFromX(line, 1), QStringLiteral("one"));
    EXPECT_EQ(tokenFromX(line, 10), QStringLiteral("three"));
    EXPECT_EQ(tokenFromX(line, 4), QStringLiteral("one"));  // on the blank: the word before
    EXPECT_EQ(tokenFromX(line, 0), QString());
    // Positions 0 and past the end both give an empty string.
    EXPECT_EQ(tokenFromX(line, 99), QString());
}

TEST(StrUtil, ReturnTokenFromStrPos)
{
    const QString s = QStringLiteral("a [ bc ] d");
    struct Case { int pos; bool include; const char* want; };
    // The enclosed text comes back trimmed, " bc " as "bc"; with the last argument true the
    // brackets are put round it as "[bc]".
    const Case cases[] = {
        {4, false, "bc"}, {4, true, "[bc]"}, {3, false, "bc"}, {1, false, ""}, {9, false, ""}, {10, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(returnTokenFromStrPos_(s, QLatin1Char('['), QLatin1Char(']'), c.pos, c.include),
                  QString::fromUtf8(c.want)) << c.pos;
    // Scanning left meets the closing character first: not enclosed.
    EXPECT_EQ(returnTokenFromStrPos_(QStringLiteral("[a] b [c]"), QLatin1Char('['), QLatin1Char(']'), 4, false),
              QString());
    // The same character may both open and close, as with quotes.
    EXPECT_EQ(returnTokenFromStrPos_(QStringLiteral("x\"ab\"y"), QLatin1Char('"'), QLatin1Char('"'), 3, false),
              QStringLiteral("ab"));
    EXPECT_EQ(returnTokenFromStrPos_(QString(), QLatin1Char('['), QLatin1Char(']'), 0, false), QString());
}

TEST(StrUtil, TrimmingAndDeleting)
{
    // Any of the given characters goes from both ends only; the "_" inside stays.
    EXPECT_EQ(extTrim(QStringLiteral("_:a_b:_"), QStringLiteral("_:")), QStringLiteral("a_b"));
    EXPECT_EQ(extTrim(QStringLiteral(" a "), QStringLiteral("_")), QStringLiteral(" a "));
    EXPECT_EQ(delBlanks(QStringLiteral(" a b ")), QStringLiteral("ab "));
    EXPECT_EQ(delBlanks(QStringLiteral("a  b")), QStringLiteral("ab"));
    EXPECT_EQ(delLBs(QStringLiteral("a\r\nb\n")), QStringLiteral("ab\n"));
    EXPECT_EQ(delLBDoubleBlanks(QStringLiteral("a  b")), QStringLiteral("a  b"));
    // Every character of the first string is removed from the second, wherever it occurs.
    EXPECT_EQ(deleteAllXInY(QStringLiteral("ae"), QStringLiteral("banane")), QStringLiteral("bnn"));
    EXPECT_EQ(uc_(QStringLiteral("straße")), QStringLiteral("STRASSE"));
    // Blanks and tabs are trimmed before upper-casing.
    EXPECT_EQ(ucTrim(QStringLiteral(" ab\t")), QStringLiteral("AB"));
}

TEST(StrUtil, ReplaceOnePassVersusRepeated)
{
    EXPECT_EQ(r_(QStringLiteral("__"), QStringLiteral("_"), QStringLiteral("a____b")), QStringLiteral("a__b"));
    // rxys repeats until no match is left: four underscores become two, then one.
    EXPECT_EQ(rxys(QStringLiteral("__"), QStringLiteral("_"), QStringLiteral("a____b")), QStringLiteral("a_b"));
    // Replacing "a" with "aa" still returns "aab" instead of growing without end.
    EXPECT_EQ(rxys(QStringLiteral("a"), QStringLiteral("aa"), QStringLiteral("ab")), QStringLiteral("aab"));
    EXPECT_EQ(r_(QString(), QStringLiteral("x"), QStringLiteral("ab")), QStringLiteral("ab"));
    EXPECT_EQ(r_(QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("Aa"), false), QStringLiteral("Ax"));
    // In C++ source these are two backslashes to one; the text has four, which become two and then
    // one.
    EXPECT_EQ(rxys(QStringLiteral("\\\\"), QStringLiteral("\\"), QStringLiteral("c:\\\\\\\\x")), QStringLiteral("c:\\x"));
}

TEST(StrUtil, ReCountsIgnoresCaseAndReportsProgress)
{
    int n = -1;
    EXPECT_EQ(re_(QStringLiteral("ab"), QStringLiteral("X"), QStringLiteral("abAbaBab"), true, &n),
              QStringLiteral("XAbaBX"));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(re_(QStringLiteral("ab"), QStringLiteral("X"), QStringLiteral("abAbaBab"), false, &n),
              QStringLiteral("XXXX"));
    EXPECT_EQ(n, 4);
    // Characters are compared upper-cased one by one, so the positions stay those of the text.
    EXPECT_EQ(re_(QStringLiteral("SS"), QStringLiteral("x"), QStringLiteral("aßbss"), false, &n),
              QStringLiteral("aßbx"));
    EXPECT_EQ(re_(QStringLiteral("é"), QStringLiteral("e"), QStringLiteral("ÉtÉ"), false, &n), QStringLiteral("ete"));
    EXPECT_EQ(re_(QString(), QStringLiteral("x"), QStringLiteral("ab"), false, &n), QStringLiteral("ab"));
    EXPECT_EQ(n, 0);

    // 20,000 characters: progress every 1000 positions into the label.
    QString big;
    // 5000 copies of "abcd" make 20,000 characters; each "bc" turns into "-", leaving 3 per copy,
    // so 15,000 characters after 5000 replacements.
    for (int i = 0; i < 5000; ++i)
        big += QStringLiteral("abcd");
    QLabel label;
    const QString out = re_(QStringLiteral("bc"), QStringLiteral("-"), big, true, &n, QStringLiteral("replaced (rn)"), &label);
    EXPECT_EQ(n, 5000);
    EXPECT_EQ(out.size(), 15000);
    EXPECT_EQ(label.text(), QStringLiteral("replaced 5000"));
    re_(QStringLiteral("bc"), QStringLiteral("-"), big, true, &n, QString(), &label);
    EXPECT_EQ(label.text(), QStringLiteral("5000 : 20000 : 20000"));
}

TEST(StrUtil, Escapes)
{
    // An escaped quote becomes "##quote##", \r, \n and \t become control characters, and \b
    // becomes a blank.
    EXPECT_EQ(escaped2ASCII(QStringLiteral("a\\\"b\\r\\n\\t\\bc")), QStringLiteral("a##quote##b\r\n\t c"));
}

TEST(StrUtil, CreateIdString)
{
    struct Case { const char* in; int maxU; bool dbl; bool num; const char* want; };
    // Comparing the first and third cases, true in the third column spells the long vowels
    // doubled; true in the fourth appends "_001"; symbols and brackets become words, and outer
    // blanks, combining marks and line breaks vanish.
    const Case cases[] = {
        {"Bāb al-ḥāra", 0, true, false, "baab_al_dash_haara"},
        {"Bāb al-ḥāra", 3, true, true, "baab_al_dash_haara_001"},
        {"Bāb al-ḥāra", 0, false, false, "bab_al_dash_hara"},
        {"a b c d e", 3, false, false, "a_b_c_d_"},
        {"a b c d e", 3, false, true, "a_b_c_d_001"},
        {"  Über (x) ", 0, false, false, "ueber_brackl_x_brackr"},
        {"Straße 5.", 0, false, false, "strasse_5_46"},
        {"a&b'c\"", 0, false, false, "a_amp_b_squote_c_dquote"},
        {"ĳ€°²µ§", 0, false, false, "ijeurocirc2mypar"},
        {"x\u0306\r\ny", 0, false, false, "xy"},
        {"ʤaʧ", 0, false, false, "dzhatsh"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(createIDString_(QString::fromUtf8(c.in), c.maxU, c.dbl, c.num), QString::fromUtf8(c.want)) << c.in;
    // None of these inputs may report an unusable character; the next test shows one that does.
    EXPECT_TRUE(scriptedUi().messages.isEmpty());
}

TEST(StrUtil, CreateIdStringReportsUnusableCharacter)
{
    // Reset before and after, so messages from other tests neither reach this one nor are left
    // behind for them.
    scriptedUi().reset();
    EXPECT_EQ(createIDString_(QStringLiteral("aשb"), 0, false, false), QStringLiteral("ab"));
    ASSERT_EQ(scriptedUi().messages.size(), 1);
    // The rejected letter is dropped from the result, named in one message and put on the
    // clipboard.
    EXPECT_EQ(scriptedUi().messages.first(), QStringLiteral("ש (ord: 1513) is not allowed in ID"));
    EXPECT_EQ(scriptedUi().clipboard, QStringLiteral("ש"));
    scriptedUi().reset();
}
