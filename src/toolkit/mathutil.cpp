/*
 * Percent texts and values for progress displays, and the step between progress reports chosen
 * from a loop's length.
 */
#include "mathutil.h"

#include <cmath>

QString sPercent_(qint64 total, qint64 part)
{
    if (part == 0)
        return QStringLiteral("0%");
    const double v = total <= 0 ? 0.0 : double(part) * 100.0 / double(total);
    return QString::number(v, 'f', 2) + QLatin1Char('%');
}

int iPercent_(qint64 total, qint64 part)
{
    if (part == 0 || total <= 0)
        return -1;
    // llround rounds halves away from zero: 1 of 8 is 12.5, giving 13.
    return int(std::llround(double(part) * 100.0 / double(total)));
}

int getdivFactor(qint64 len, int min)
{
    if (len >= 10000001)
        return 10000;
    if (len >= 100001)
        return 5000;
    if (len >= 10001)
        return 1000;
    if (len >= 1001)
        return 100;
    return min;
}
