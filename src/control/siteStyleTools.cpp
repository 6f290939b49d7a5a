/*
 * Gives the style sheet editor two plain substring searches: one for selectors in the page sources
 * and one backwards from the caret for an "rgb(" expression.
 */
#include "siteStyleTools.h"

QStringList findUnusedClasses(const QStringList& used, const QString& html, const QString& js, const QString& xslt)
{
    QStringList unused;
    for (const QString& sel : used) {
        bool found;
        if (sel.startsWith(QLatin1Char('.'))) {
            // The selector is copied before every dot is removed. For example, ".note" is looked
            // for as "note" in double quotes.
            const QString quoted = QLatin1Char('"') + QString(sel).remove(QLatin1Char('.')).trimmed() + QLatin1Char('"');
            found = html.contains(quoted) || js.contains(quoted) || xslt.contains(quoted);
        } else {
            found = html.contains(QLatin1Char('<') + sel);
        }
        if (!found)
            unused << sel;
    }
    return unused;
}

RgbSpan rgbAtCaret(const QString& line, int col)
{
    RgbSpan span;
    if (!line.contains(QLatin1String("rgb(")) || col < 0)
        return span;
    // The search runs back from the caret column, clamped to the last index, so the nearest "rgb("
    // at or before the caret is found.
    const qsizetype start = line.lastIndexOf(QLatin1String("rgb("), qMin<qsizetype>(col, line.size() - 1));
    if (start < 0)
        return span;
    qsizetype end = line.indexOf(QLatin1Char(')'), start);
    // With no closing parenthesis, the span runs to the line's last character.
    if (end < 0)
        end = qMax<qsizetype>(start, line.size() - 1);
    // If the closing parenthesis lies before col, the caret is past the expression and no span is
    // returned.
    if (end < col)
        return span;
    span.start = int(start);
    span.text = line.mid(start, end - start) + QLatin1Char(')');
    return span;
}
