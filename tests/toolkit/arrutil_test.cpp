/*
 * Tests the string-list and number-list helpers, the open-tag list kept by handleTagList, and the
 * date and time stamp formatters. Fixed dates are compared exactly. Stamps of the current time are
 * only matched against a pattern, because their value changes between runs.
 */
#include "arrutil.h"
#include "timeutil.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(ArrUtil, SplittingJoiningAndConverting)
{
    // Empty pieces, such as those left by the trailing commas, are expected to be dropped from the
    // result.
    EXPECT_EQ(s2sa(QStringLiteral("a,b;c,,"), {QStringLiteral(","), QStringLiteral(";+")}),
              (QStringList{QStringLiteral("a"), QStringLiteral("b;"), QStringLiteral("c")}));
    EXPECT_EQ(sa2s({QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral(", ")), QStringLiteral("a, b"));
    // A piece that does not read as a number becomes -1, and the space in front of "2" is
    // accepted.
    EXPECT_EQ(str2IntArr(QStringLiteral("1, 2,x"), {QStringLiteral(",")}), (QList<int>{1, 2, -1}));
    EXPECT_EQ(strArr2IntArr({QStringLiteral("7")}), QList<int>{7});
    EXPECT_EQ(addStr2StrArr(QStringLiteral("b"), {QStringLiteral("a")}), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(addInt2IntArr(2, {1}), (QList<int>{1, 2}));
    // SISA is case-sensitive: "B" is not found among "a" and "b".
    EXPECT_TRUE(SISA(QStringLiteral("b"), {QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_FALSE(SISA(QStringLiteral("B"), {QStringLiteral("a"), QStringLiteral("b")}));
    QList<int> ia{5};
    // The list takes the given count and its earlier content is dropped. Fill text "0" is expected
    // to give -1, and "1" to give 0.
    initIntArr(ia, 3, QStringLiteral("0"));
    EXPECT_EQ(ia, (QList<int>{-1, -1, -1}));
    initIntArr(ia, 2, QStringLiteral("1"));
    EXPECT_EQ(ia, (QList<int>{0, 0}));
    QStringList sa{QStringLiteral("a"), QStringLiteral("b")};
    // The list keeps its size, but every entry becomes an empty string.
    initStringArray(sa);
    EXPECT_EQ(sa, (QStringList{QString(), QString()}));
}

TEST(ArrUtil, OpenTagStack)
{
    QStringList open;
    // With mode 4 the tag is appended and with mode 2 the list is left alone. With mode 1 the tag
    // is removed only when it is the last entry.
    handleTagList(QStringLiteral("entry"), 4, open);
    handleTagList(QStringLiteral("form"), 4, open);
    handleTagList(QStringLiteral("br"), 2, open);
    handleTagList(QStringLiteral("entry"), 1, open);   // not the top: stays
    EXPECT_EQ(open, (QStringList{QStringLiteral("entry"), QStringLiteral("form")}));
    handleTagList(QStringLiteral("form"), 1, open);
    EXPECT_EQ(open, QStringList{QStringLiteral("entry")});
    QStringList empty;
    // Closing a tag on an empty list must leave the list empty.
    handleTagList(QStringLiteral("x"), 1, empty);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(TimeUtil, Stamps)
{
    const QDateTime dt(QDate(2019, 1, 28), QTime(9, 5, 0));
    EXPECT_EQ(NormalizedDTISO(dt), QStringLiteral("2019-01-28T09:05:00"));
    EXPECT_EQ(NormalizedDate(dt), QStringLiteral("2019_01_28"));
    EXPECT_EQ(normalizedDate_(dt), QStringLiteral("2019-01-28"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d$")).match(NormalizedNow()).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$")).match(NormalizedNow_iso()).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")).match(normalizedNow1()).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d_\\d\\d_\\d\\d$")).match(normalizedNow_()).hasMatch());
    EXPECT_EQ(NormalizedToday(), QDate::currentDate().toString(QStringLiteral("yyyy_MM_dd")));
}
