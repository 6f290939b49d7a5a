/*
 * Writes a widget's position and size as "x,y,width,height" and sets them back from such a line.
 */
#include "formDims.h"

#include <QStringList>
#include <QWidget>

QString geometryLine(const QWidget* w)
{
    return QStringLiteral("%1,%2,%3,%4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height());
}

bool applyGeometryLine(QWidget* w, const QString& line)
{
    // Anything but four integer parts, blanks around them allowed, leaves the widget unchanged and
    // gives false.
    const QStringList v = line.split(QLatin1Char(','));
    if (v.size() != 4)
        return false;
    int n[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        n[i] = v[i].trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    w->setGeometry(n[0], n[1], n[2], n[3]);
    return true;
}
