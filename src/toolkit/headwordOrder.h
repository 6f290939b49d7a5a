#pragma once
// The order of headwords in a dictionary's alphabet: the collation of the dictionary's language
// (the root collation when the label names no known language), numbers by their value, and the
// ʿain and hamza signs of romanised text passed over as printed dictionaries do.
#include <QCollator>
#include <QString>
#include <QStringList>

class HeadwordOrder {
public:
    // languageLabel: a language tag such as "fa", "ar" or "fa-Latn-x-dmg" (the profile's main
    // language label); blank or unknown gives the root collation.
    explicit HeadwordOrder(const QString& languageLabel = QString());

    // Negative, 0 or positive as a comes before, with or after b; 0 only for equal texts.
    int compare(const QString& a, const QString& b) const;
    bool operator()(const QString& a, const QString& b) const { return compare(a, b) < 0; }

    // The language whose collation is used ("und" for the root collation).
    QString language() const { return language_; }

private:
    QString language_; // set while the collator is made: declared first
    QCollator collator_;
};

// words sorted in the order of languageLabel.
QStringList sortedHeadwords(QStringList words, const QString& languageLabel);
