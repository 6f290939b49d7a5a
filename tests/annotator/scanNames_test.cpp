/*
 * Tests how page file names are built from templates with a {rn} number placeholder: padding,
 * numbered series counting up or down, names that keep the digits of the old name, sorter names
 * and paths, and merging underscore-separated name parts.
 */
#include "scanNames.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(ScanNames, PlaceholderAndPadding)
{
    struct Case { const char* tmpl; qint64 n; const char* expected; };
    // Without a width, {rn} pads to 4 digits; a negative number puts its minus sign before the
    // padded digits.
    const Case cases[] = {
        {"p{rn,3}.jpg", 7, "p007.jpg"},
        {"p{rn}.jpg", 7, "p0007.jpg"},
        {"{rn,2}_a_{rn,2}.jpg", 5, "05_a_05.jpg"},  // every occurrence
        {"p{rn,3}.jpg", 12345, "p12345.jpg"},       // wider numbers are not cut
        {"p{rn,3}.jpg", -1, "p-001.jpg"},
        {"page.jpg", 3, "page.jpg"},                // no placeholder: the same name for all
        {"p{rn.jpg", 3, "p{rn.jpg"},                // unclosed: no placeholder
    };
    for (const Case& c : cases)
        EXPECT_EQ(fillTemplate(QString::fromUtf8(c.tmpl), c.n), QString::fromUtf8(c.expected)) << c.tmpl;
    EXPECT_EQ(numberPlaceholder(QStringLiteral("x{rn,3}y")).text, QStringLiteral("{rn,3}"));
    EXPECT_EQ(numberPlaceholder(QStringLiteral("x{rn,3}y")).width, 3);
    EXPECT_EQ(numberPlaceholder(QStringLiteral("x{rn}y")).width, 4);
}

TEST(ScanNames, NumberedNamesCountUpOrDownFromTheFileCount)
{
    // Counting up starts at the given 7; counting down starts at the file count 3 and ignores the
    // start.
    EXPECT_EQ(numberedNames(QStringLiteral("p{rn,3}.jpg"), 3, 7, false),
              QStringList({"p007.jpg", "p008.jpg", "p009.jpg"}));
    EXPECT_EQ(numberedNames(QStringLiteral("p{rn,3}.jpg"), 3, 7, true),
              QStringList({"p003.jpg", "p002.jpg", "p001.jpg"}));
    // Zero files give an empty list.
    EXPECT_TRUE(numberedNames(QStringLiteral("p{rn}.jpg"), 0, 1, false).isEmpty());
}

TEST(ScanNames, KeepNumberUsesTheDigitsOfTheName)
{
    // The digits of the old name are joined in order ("IMG_2020_03" gives "202003") and padded
    // only when shorter than 4 ("12" gives "0012"); a name without digits gives an empty string.
    EXPECT_EQ(keepNumberName(QStringLiteral("book_{rn}.jpg"), QStringLiteral("scan 12.jpg")), QStringLiteral("book_0012.jpg"));
    EXPECT_EQ(keepNumberName(QStringLiteral("book_{rn}.jpg"), QStringLiteral("IMG_2020_03.jpg")), QStringLiteral("book_202003.jpg"));
    EXPECT_EQ(keepNumberName(QStringLiteral("book_{rn}.jpg"), QStringLiteral("cover.jpg")), QString());
}

TEST(ScanNames, SorterNamesAndNameParts)
{
    const QString sep = QDir::separator();
    // Parts are joined into one name, and {rn} counts from 1 unless a start (here 5) is given.
    EXPECT_EQ(sorterNames(QStringLiteral("/out"), {"b", "_", "{rn}", "_x", ".jpg"}, 2),
              QStringList({"/out" + sep + "b_0001_x.jpg", "/out" + sep + "b_0002_x.jpg"}));
    EXPECT_EQ(sorterNames(QStringLiteral("/out"), {"{rn}", ".jpg"}, 1, 5), QStringList({"/out" + sep + "0005.jpg"}));
    // true turns spaces in the path into underscores.
    EXPECT_EQ(sorterPath(QStringLiteral("/scans/my book"), true), QDir::toNativeSeparators(QStringLiteral("/scans/my_book")));
    EXPECT_EQ(sorterPath(QStringLiteral("/scans/my book"), false), QDir::toNativeSeparators(QStringLiteral("/scans/my book")));

    struct Case { const char* part; const char* text; const char* expected; };
    // The text is added as one more underscore part, parts are kept sorted and unique, and an
    // empty text leaves the part unchanged.
    const Case cases[] = {
        {"_a_c", "b", "_a_b_c"},
        {"_b_a", "a", "_a_b"},   // sorted, no duplicates
        {"", "x", "_x"},
        {"_a", "", "_a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mergeNamePart(QString::fromUtf8(c.part), QString::fromUtf8(c.text)), QString::fromUtf8(c.expected));
}
