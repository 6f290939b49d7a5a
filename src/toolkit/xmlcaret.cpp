/*
 * Caret commands working on a CaretEdit, either on its line list through getFrameStart/getFrameEnd
 * or on its whole text as one string. indexOfPlace and placeOfIndex convert between the editor's
 * place (0-based line, 1-based column) and an index into that string, and selectIndexes turns an
 * index range back into a selection. Each command reads the caret first and then changes the
 * selection or the text.
 */
#include "xmlcaret.h"

#include "xmlnav.h"

namespace {

// 0-based index in text of a caret place (line 0-based, column 1-based), clamped.
qsizetype indexOfPlace(const QString& text, int line, int column)
{
    qsizetype start = 0;
    for (int k = 0; k < line; ++k) {
        const qsizetype lf = text.indexOf(QLatin1Char('\n'), start);
        // A line past the last one maps to the end of the text.
        if (lf < 0)
            return text.size();
        start = lf + 1;
    }
    qsizetype end = text.indexOf(QLatin1Char('\n'), start);
    if (end < 0)
        end = text.size();
    if (end > start && text.at(end - 1) == QLatin1Char('\r'))
        --end;
    return qBound<qsizetype>(start, start + column - 1, end);
}

void placeOfIndex(const QString& text, qsizetype index, int& line, int& column)
{
    line = 0;
    qsizetype start = 0;
    for (;;) {
        const qsizetype lf = text.indexOf(QLatin1Char('\n'), start);
        // A '\n' at index itself stops the loop, so an index on a break belongs to the line that
        // break ends.
        if (lf < 0 || lf >= index)
            break;
        start = lf + 1;
        ++line;
    }
    column = int(index - start) + 1;
}

void selectIndexes(CaretEdit& editor, const QString& text, qsizetype from, qsizetype to)
{
    int l1, c1, l2, c2;
    placeOfIndex(text, from, l1, c1);
    placeOfIndex(text, to, l2, c2);
    editor.setSelection(l1, c1, l2, c2);
}

} // namespace

void selectActElement(CaretEdit& editor)
{
    const QStringList lines = editor.lines();
    int line, column;
    editor.caret(line, column);
    QString name;
    // The lines are passed with a 1-based y (line + 1), and setSelection gets y - 1 back.
    int sx = column, sy = line + 1;
    if (!getFrameStart(lines, name, sx, sy))
        return;
    int ex = column, ey = line + 1;
    if (!getFrameEnd(lines, name, ex, ey))
        return;
    // ex is extended by the end tag's length so the selection covers the whole end tag.
    const int endLength = int(name.size()) + 3; // "</" name ">"
    editor.setSelection(sy - 1, sx, ey - 1, ex + endLength);
}

void syn_insert_end_tag(CaretEdit& editor)
{
    const QString text = editor.text();
    int line, column;
    editor.caret(line, column);
    const qsizetype caret = indexOfPlace(text, line, column);
    QStringList closed;
    // Scans every '<' backwards: end tags push their names, and each start tag cancels one pending
    // end tag. The first start tag with nothing pending is the open element. In "<a><b>x</b>|" the
    // end tag of b is cancelled by its start tag, so "</a>" is inserted. Other tag kinds are
    // ignored.
    for (qsizetype i = caret - 1; i >= 0; --i) {
        if (text.at(i) != QLatin1Char('<'))
            continue;
        const QString tag = getTagFromInitialPos(text, int(i + 1));
        const int kind = tagType(tag);
        if (kind == tkEndTag) {
            closed.append(elementName(tag));
        } else if (kind == tkStartTag) {
            if (!closed.isEmpty()) {
                closed.removeLast();
                continue;
            }
            const QString name = elementName(tag);
            // A start tag with an empty name inserts nothing.
            if (name.isEmpty())
                return;
            editor.insertAtCaret(QLatin1String("</") + name + QLatin1Char('>'));
            return;
        }
    }
}

void syn_selectActTag(CaretEdit& editor)
{
    const QString text = editor.text();
    int line, column;
    editor.caret(line, column);
    const qsizetype caret = indexOfPlace(text, line, column);
    for (qsizetype i = caret - 1; i >= 0; --i) {
        // Each '<' followed by '/' is skipped, so end tags never become the selected tag.
        if (text.at(i) != QLatin1Char('<') || (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('/')))
            continue;
        const QString tag = getTagFromInitialPos(text, int(i + 1));
        if (tagType(tag) == tkEmptyTag) {
            // An empty-element tag is selected up to the first '>' after its '<'.
            const qsizetype close = text.indexOf(QLatin1Char('>'), i);
            if (close >= 0)
                selectIndexes(editor, text, i, close + 1);
            return;
        }
        const QString end = QLatin1String("</") + elementName(tag) + QLatin1Char('>');
        const qsizetype at = text.indexOf(end, i);
        if (at >= 0)
            selectIndexes(editor, text, i, at + end.size());
        // Only the nearest candidate is tried; if its end tag is missing, nothing is selected.
        return;
    }
}

void unfoldEmptyTags_(CaretEdit& editor, const QString& content)
{
    int line, column;
    editor.caret(line, column);
    editor.setText(unfoldEmptyTags(editor.text(), content));
    // The caret goes back to the same line and column in the new text, which may now be a
    // different spot in the markup.
    editor.setCaret(line, column);
}
