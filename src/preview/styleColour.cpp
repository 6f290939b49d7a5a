/*
 * Finds and writes the rgb() colour notation in style text: rgbValueIn locates the first one and
 * reads its components, and rgbText writes a colour back in the same form.
 */
#include "styleColour.h"

#include <QStringList>

RgbValue rgbValueIn(const QString& line)
{
    RgbValue v;
    const int start = line.indexOf(QStringLiteral("rgb("), 0, Qt::CaseInsensitive);
    if (start < 0)
        return v;
    const int end = line.indexOf(QLatin1Char(')'), start);
    if (end < 0)
        return v;
    v.start = start;
    v.length = end - start + 1;
    const QStringList parts = line.mid(start + 4, end - start - 4).split(QLatin1Char(','));
    if (parts.size() != 3)
        return v;
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        rgb[i] = parts[i].trimmed().toInt(&ok);
        // For "color: rgb(10, 20,300);" start is 7 and length 15, but 300 fails, so found() holds
        // while the colour stays invalid.
        if (!ok || rgb[i] < 0 || rgb[i] > 255)
            return v;
    }
    v.colour = QColor(rgb[0], rgb[1], rgb[2]);
    return v;
}

QString rgbText(const QColor& c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}
