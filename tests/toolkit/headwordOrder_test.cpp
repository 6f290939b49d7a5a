#include "headwordOrder.h"
#include "strlist.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <random>

namespace {

QStringList words(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* s : list)
        out << QString::fromUtf8(s);
    return out;
}

// The list shuffled, sorted again, must come back in the order given.
void expectPrintedOrder(const char* label, const QStringList& printed)
{
    QStringList shuffled = printed;
    std::mt19937 rng(7);
    for (int round = 0; round < 3; ++round) {
        std::shuffle(shuffled.begin(), shuffled.end(), rng);
        EXPECT_EQ(sortedHeadwords(shuffled, QString::fromLatin1(label)), printed) << label;
    }
}

} // namespace

TEST(HeadwordOrder, PersianArabicAndRomanisedHeadwordsComeInTheOrderOfAPrintedDictionary)
{
    // پ چ ژ گ among the Arabic letters, آ before ا, a tatweel that does not count.
    expectPrintedOrder("fa", words({"آب", "آتش", "اسب", "بابا", "باران", "پدر", "پنج", "تاریخ", "ثروت", "جان", "چای",
                                    "حرف", "خانه", "دریا", "ذهن", "روز", "زن", "ژاله", "سال", "شب", "صبح", "ضرب", "طلا",
                                    "ظهر", "عشق", "غذا", "فارسی", "قلم", "کتاب", "کتـابخانه", "گل", "لب", "ماه", "مسافر",
                                    "مسجد", "نان", "وطن", "هفت", "یک"}));
    // Hamza seats on alef count as alef, ة goes with ت, ى with ي, tatweel does not count.
    expectPrintedOrder("ar", words({"آخر", "ابن", "أخ", "إسلام", "اسم", "أمر", "باب", "بـيت", "تمر", "ثوب", "جمل",
                                    "حكومة", "خبز", "دار", "ذهب", "رأس", "زمن", "سبب", "شمس", "صبر", "ضوء", "طالب",
                                    "ظهر", "على", "علي", "عين", "غرب", "فتى", "قلم", "كتاب", "لغة", "مدرسة", "مدرسي",
                                    "نور", "هواء", "وطن", "يد"}));
    // Romanised: diacritics under the base letter, ʿain and hamza passed over, capitals with
    // their small letters, numbers by value.
    const QStringList dmg = words({"ab", "ābād", "ʿAbbās", "ʿArabī", "Baġdād", "bāzār", "čāy", "dūst", "ġarb",
                                   "ǧiddan", "hukm", "ḥukūma", "ʿilm", "ketāb 2", "ketāb 10", "madrasa", "masʾala",
                                   "Moḥammad", "muʿallim", "nāma", "qurʾān", "sabab", "šams", "suʾāl", "sūq",
                                   "tamaddon", "ṭūl", "zamān"});
    expectPrintedOrder("fa-Latn-x-dmg", dmg);
    expectPrintedOrder("ar-Latn", dmg);
    // A label no collation knows sorts like the root collation, not by code points.
    expectPrintedOrder("{isoVal}", dmg);
    expectPrintedOrder("", dmg);
}

TEST(HeadwordOrder, EqualOnlyForEqualTextsAndTheLanguageUsed)
{
    const HeadwordOrder order(QStringLiteral("fa-Latn-x-dmg"));
    EXPECT_EQ(order.language(), QStringLiteral("fa"));
    EXPECT_EQ(HeadwordOrder(QStringLiteral("{iso_label}")).language(), QStringLiteral("und"));
    EXPECT_EQ(HeadwordOrder(QStringLiteral("ara")).language(), QStringLiteral("ar"));
    // Alike in the alphabet, still a fixed order: small before capital, without sign before with.
    EXPECT_LT(order.compare(QStringLiteral("ab"), QStringLiteral("Ab")), 0);
    EXPECT_LT(order.compare(QString::fromUtf8("ilm"), QString::fromUtf8("ʿilm")), 0);
    EXPECT_GT(order.compare(QString::fromUtf8("ʿilm"), QString::fromUtf8("ilm")), 0);
    EXPECT_EQ(order.compare(QString::fromUtf8("ʿilm"), QString::fromUtf8("ʿilm")), 0);
}

TEST(HeadwordOrder, ASortedListKeepsItsOrderForLaterItems)
{
    StrList lb(true, true);
    const HeadwordOrder order(QStringLiteral("fa"));
    lb.setOrder([order](const QString& a, const QString& b) { return order.compare(a, b); });
    for (const char* w : {"ماه", "یک", "آب"})
        lb.add(QString::fromUtf8(w));
    lb.add(QString::fromUtf8("کتاب"));
    EXPECT_EQ(lb.strings(), words({"آب", "کتاب", "ماه", "یک"}));
    int at = -1;
    EXPECT_TRUE(lb.find(QString::fromUtf8("ماه"), &at));
    EXPECT_EQ(at, 2);
    // Back to the default order: ignoring case, by code points.
    lb.setOrder({});
    EXPECT_EQ(lb.strings(), words({"آب", "ماه", "کتاب", "یک"}));
}
