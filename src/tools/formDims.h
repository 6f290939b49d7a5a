#pragma once
// The "Form Dim.s" lists of the tool windows: a window's geometry as "left,top,width,height"
// and back.
#include <QString>

class QWidget;

QString geometryLine(const QWidget* w);
// Applies a line of four comma-separated integers; false (window untouched) for anything else.
bool applyGeometryLine(QWidget* w, const QString& line);
