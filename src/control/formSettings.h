#pragma once
// Per-window access to the settings store: values are named window + "." + control, geometry
// window + ".left"/".top"/".width"/".height".
#include <QRect>
#include <QString>

class QWidget;

class FormSettings {
public:
    explicit FormSettings(const QString& windowName) : m_name(windowName) {}
    QString value(const QString& control) const;
    void setValue(const QString& control, const QString& value);
    // Restores the stored geometry, or the defaults when none is stored; a left edge beyond
    // the screens goes back to the default left.
    void restoreGeometry(QWidget* w, const QRect& defaults) const;
    void saveGeometry(const QWidget* w);

private:
    QString m_name;
};
