/*
 * Turns name templates into file names for scanned pages. Every number goes through padNumber, so
 * names agree in sign and padding. Only fillTemplate and numberedNames honour a width read from
 * the template; keepNumberName and sorterNames fix it at 4 and replace only the literal "{rn}".
 */
#include "scanNames.h"

#include "apputil.h"

#include <QDir>
#include <algorithm>

NumberPlaceholder numberPlaceholder(const QString& tmpl)
{
    NumberPlaceholder p;
    const int start = int(tmpl.indexOf(QLatin1String("{rn")));
    if (start < 0)
        return p;
    const int end = int(tmpl.indexOf(QLatin1Char('}'), start));
    if (end < 0)
        return p;
    p.text = tmpl.mid(start, end - start + 1);
    const int comma = int(p.text.indexOf(QLatin1Char(',')));
    if (comma >= 0) {
        // The width is the text between the comma and the closing brace: "{rn,3}" gives 3. A value
        // not above 0 gives 0, which pads nothing, and widths above 20 are cut to 20.
        const qint64 w = sti(p.text.mid(comma + 1, p.text.size() - comma - 2));
        p.width = w > 0 ? int(qMin<qint64>(w, 20)) : 0;
    }
    return p;
}

QString padNumber(qint64 n, int width)
{
    // The sign is taken off before padding so the zeros go between it and the digits:
    // padNumber(-7, 3) is "-007".
    const QString digits = QString::number(n < 0 ? -n : n).rightJustified(width, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

QString fillTemplate(const QString& tmpl, qint64 n)
{
    const NumberPlaceholder p = numberPlaceholder(tmpl);
    if (p.text.isEmpty())
        return tmpl;
    QString out = tmpl;
    // Every occurrence of that exact placeholder text is replaced: "p{rn,3}_{rn,3}" with 5 gives
    // "p005_005", while a placeholder of another width stays.
    return out.replace(p.text, padNumber(n, p.width));
}

QStringList numberedNames(const QString& tmpl, int count, qint64 countFrom, bool invert)
{
    QStringList out;
    // Inverted, the numbers run count, count - 1, …, 1 and countFrom is not used: count 3 gives 3,
    // 2, 1.
    qint64 n = invert ? count : countFrom;
    for (int i = 0; i < count; ++i) {
        out << fillTemplate(tmpl, n);
        n += invert ? -1 : 1;
    }
    return out;
}

QString keepNumberName(const QString& tmpl, const QString& fileName)
{
    const qint64 n = stripToDigits(fileName);
    if (n < 0)
        return QString();
    QString out = tmpl;
    return out.replace(QLatin1String("{rn}"), padNumber(n, 4));
}

QStringList sorterNames(const QString& path, const QStringList& parts, int count, int firstNumber)
{
    const QString joined = parts.join(QString());
    QStringList out;
    for (int i = 0; i < count; ++i) {
        QString name = joined;
        name.replace(QLatin1String("{rn}"), padNumber(firstNumber + i, 4));
        // QDir::separator is the native one, matching the native separators sorterPath gives.
        out << path + QDir::separator() + name;
    }
    return out;
}

QString sorterPath(const QString& folder, bool replaceBlanks)
{
    QString p = QDir::toNativeSeparators(folder);
    if (replaceBlanks)
        p.replace(QLatin1Char(' '), QLatin1Char('_'));
    return p;
}

QString mergeNamePart(const QString& part, const QString& text)
{
    // Empty pieces from "__" or a leading "_" are dropped, and sorting then unique removes
    // duplicates: "_b_a_b" with "c" gives "_a_b_c".
    QStringList pieces = part.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    if (!text.trimmed().isEmpty())
        pieces << text.trimmed();
    std::sort(pieces.begin(), pieces.end());
    pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());
    QString out;
    for (const QString& p : pieces)
        out += QLatin1Char('_') + p;
    return out;
}
