#pragma once
// New names for scanned page images: numbered file-name templates, the Sorter page's names,
// and the name parts built from the name list.
#include <QString>
#include <QStringList>

// The number placeholder of a template: the text from "{rn" to the next "}" ("{rn}", "{rn,3}")
// and the width it pads to (the number after the comma, 4 without one).
struct NumberPlaceholder {
    QString text;   // empty when the template has none
    int width = 4;
};
NumberPlaceholder numberPlaceholder(const QString& tmpl);

// n with zeros in front up to width digits ("-" in front of the digits for a negative n).
QString padNumber(qint64 n, int width);

// The template with every occurrence of its placeholder replaced by n, padded to the width.
QString fillTemplate(const QString& tmpl, qint64 n);

// The folder-relative names "Rename (in files)" gives count files: numbers rising from
// countFrom, or falling from count with invert.
QStringList numberedNames(const QString& tmpl, int count, qint64 countFrom, bool invert);

// The name "Keep existing number (in files)" gives a file: "{rn}" replaced by the digits of its
// name padded to 4; empty when the name holds no digit.
QString keepNumberName(const QString& tmpl, const QString& fileName);

// The Sorter page's target names path + "/" + parts joined, "{rn}" replaced by the running
// number firstNumber, firstNumber + 1, … padded to 4.
QStringList sorterNames(const QString& path, const QStringList& parts, int count, int firstNumber = 1);

// The Sorter path made from a folder: blanks become "_" when replaceBlanks.
QString sorterPath(const QString& folder, bool replaceBlanks);

// Name part 4 with text merged in: its "_"-separated pieces plus text, sorted, without
// duplicates, each preceded by "_" ("_a_c" + "b" gives "_a_b_c").
QString mergeNamePart(const QString& part, const QString& text);
