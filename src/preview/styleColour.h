#pragma once
// The "rgb(r,g,b)" colour values of a style line, as the style editors change them through a
// colour chooser.
#include <QColor>
#include <QString>

struct RgbValue {
    int start = -1;  // where "rgb(" begins in the line
    int length = 0;  // up to and with the ")"
    QColor colour;   // invalid when the three components are not numbers from 0 to 255
    bool found() const { return start >= 0; }
};

// The first "rgb(" … ")" of line.
RgbValue rgbValueIn(const QString& line);
// "rgb(r,g,b)", decimal, no blanks.
QString rgbText(const QColor& c);
