#pragma once
// Helpers of the site builder's style sheet editor: the stricter check for selectors nobody uses
// and the "rgb(…)" colour under the caret.
#include "styleColour.h"

#include <QColor>
#include <QString>
#include <QStringList>

// The used selectors that the stricter check finds unused: a class (".name") must appear as
// "name" in double quotes in the HTML, JS or XSLT; any other selector must open a tag ("<" +
// selector) in the HTML. Case-sensitive.
QStringList findUnusedClasses(const QStringList& used, const QString& html, const QString& js, const QString& xslt);

// The "rgb(…)" expression around column col of a line: start is -1 when the caret is not inside
// one. text is the expression with its closing parenthesis.
struct RgbSpan {
    int start = -1;
    QString text;
    bool valid() const { return start >= 0; }
};
RgbSpan rgbAtCaret(const QString& line, int col);
