/*
 * Reads and writes per-window values in the application's QSettings under window name + "." +
 * control, and saves and restores window geometry through those values.
 */
#include "formSettings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

QString FormSettings::value(const QString& control) const
{
    return QSettings().value(m_name + QLatin1Char('.') + control).toString();
}

void FormSettings::setValue(const QString& control, const QString& value)
{
    QSettings().setValue(m_name + QLatin1Char('.') + control, value);
}

void FormSettings::restoreGeometry(QWidget* w, const QRect& defaults) const
{
    bool ok[4] = {false, false, false, false};
    const int l = value(QStringLiteral("left")).toInt(&ok[0]);
    const int t = value(QStringLiteral("top")).toInt(&ok[1]);
    const int wd = value(QStringLiteral("width")).toInt(&ok[2]);
    const int h = value(QStringLiteral("height")).toInt(&ok[3]);
    // All four numbers must parse and the size must be positive; otherwise the whole default
    // rectangle is used.
    QRect r = (ok[0] && ok[1] && ok[2] && ok[3] && wd > 0 && h > 0) ? QRect(l, t, wd, h) : defaults;
    int total = 0;
    for (QScreen* s : QGuiApplication::screens())
        total += s->geometry().width();
    // Only the summed screen widths are compared: two 1920-wide screens give 3840, so a stored
    // left of 4000 moves to the default left while the top is kept.
    if (total > 0 && r.left() > total)
        r.moveLeft(defaults.left());
    w->move(r.topLeft());
    w->resize(r.size());
}

void FormSettings::saveGeometry(const QWidget* w)
{
    setValue(QStringLiteral("left"), QString::number(w->x()));
    setValue(QStringLiteral("top"), QString::number(w->y()));
    setValue(QStringLiteral("width"), QString::number(w->width()));
    setValue(QStringLiteral("height"), QString::number(w->height()));
    // MonitorNumber is the index of the window's screen, and 0 when it is not in the list.
    int mon = 0;
    const auto screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i)
        if (screens[i] == w->screen())
            mon = i;
    setValue(QStringLiteral("MonitorNumber"), QString::number(mon));
}
