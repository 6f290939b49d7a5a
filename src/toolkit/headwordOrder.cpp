#include "headwordOrder.h"

#include <QLocale>
#include <algorithm>

namespace {

// The collator of a language label. QLocale falls back to the C locale for a tag it does not
// know, and a C-locale collator compares code points; English has no tailoring of its own, so
// its collator is the root collation.
QLocale collationLocale(const QString& languageLabel, QString* language)
{
    const QLocale l(languageLabel.trimmed());
    if (languageLabel.trimmed().isEmpty() || l.language() == QLocale::C) {
        *language = QStringLiteral("und");
        return QLocale(QLocale::English);
    }
    *language = QLocale::languageToCode(l.language());
    return l;
}

// ʿain and hamza written as modifier letters (and their look-alikes) are not letters of the
// alphabet in romanised headwords: ʿAlī goes with the a's, suʾāl before sūq.
bool isAinOrHamzaSign(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x02BE || u == 0x02BF || u == 0x02BB || u == 0x02BC; // ʾ ʿ ʻ ʼ
}

QString withoutAinAndHamza(const QString& s)
{
    if (std::none_of(s.begin(), s.end(), isAinOrHamzaSign))
        return s;
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (!isAinOrHamzaSign(c))
            out += c;
    return out;
}

} // namespace

HeadwordOrder::HeadwordOrder(const QString& languageLabel)
    : collator_(collationLocale(languageLabel, &language_))
{
    collator_.setNumericMode(true);
}

int HeadwordOrder::compare(const QString& a, const QString& b) const
{
    if (const int r = collator_.compare(withoutAinAndHamza(a), withoutAinAndHamza(b)))
        return r;
    // Equal in the alphabet: the signs, then the code points decide, so the order is total.
    if (const int r = collator_.compare(a, b))
        return r;
    return QString::compare(a, b);
}

QStringList sortedHeadwords(QStringList words, const QString& languageLabel)
{
    const HeadwordOrder order(languageLabel);
    std::stable_sort(words.begin(), words.end(), order);
    return words;
}
