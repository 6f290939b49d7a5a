/*
 * Implements the caret-editor interface over a string held in memory. The caret and anchor are
 * 0-based character indexes into that string, and every line/column call converts through indexOf
 * and placeOf. The selection is the span between anchor and caret in either order; setText and
 * setCaret collapse it.
 */
#include "caretedit.h"

QStringList CaretEdit::lines() const
{
    QStringList res;
    const int n = lineCount();
    res.reserve(n);
    for (int i = 0; i < n; ++i)
        res.append(lineText(i));
    return res;
}

StringCaretEdit::StringCaretEdit(const QString& text) : m_text(text) {}

void StringCaretEdit::setText(const QString& s)
{
    m_text = s;
    m_caret = m_anchor = 0;
}

// Counts breaks plus one, so an empty text has one empty line and a trailing break adds an empty
// last line.
int StringCaretEdit::lineCount() const { return int(m_text.count(QLatin1Char('\n'))) + 1; }

QString StringCaretEdit::lineText(int line) const
{
    const int start = indexOf(line, 1);
    if (line < 0 || line >= lineCount())
        return QString();
    qsizetype end = m_text.indexOf(QLatin1Char('\n'), start);
    if (end < 0)
        end = m_text.size();
    // Drops a '\r' before the break so CRLF text gives the same line texts as LF text.
    if (end > start && m_text.at(end - 1) == QLatin1Char('\r'))
        --end;
    return m_text.mid(start, end - start);
}

int StringCaretEdit::indexOf(int line, int column) const
{
    if (line < 0)
        return 0;
    qsizetype start = 0;
    for (int k = 0; k < line; ++k) {
        const qsizetype lf = m_text.indexOf(QLatin1Char('\n'), start);
        // A line past the last one maps to the end of the text.
        if (lf < 0)
            return int(m_text.size());
        start = lf + 1;
    }
    qsizetype end = m_text.indexOf(QLatin1Char('\n'), start);
    if (end < 0)
        end = m_text.size();
    if (end > start && m_text.at(end - 1) == QLatin1Char('\r'))
        --end;
    // The column is clamped into the line: on "ab\ncd", (1, 9) gives index 5, the end of "cd", and
    // column 0 gives 3, the line start.
    return int(qBound<qsizetype>(start, start + column - 1, end));
}

void StringCaretEdit::placeOf(int index, int& line, int& column) const
{
    index = qBound(0, index, int(m_text.size()));
    line = 0;
    qsizetype start = 0;
    for (;;) {
        const qsizetype lf = m_text.indexOf(QLatin1Char('\n'), start);
        // Stops at the first break at or after index, so an index on a break belongs to the line
        // that break ends.
        if (lf < 0 || lf >= index)
            break;
        start = lf + 1;
        ++line;
    }
    column = int(index - start) + 1;
}

void StringCaretEdit::caret(int& line, int& column) const { placeOf(m_caret, line, column); }

void StringCaretEdit::setCaret(int line, int column) { m_caret = m_anchor = indexOf(line, column); }

void StringCaretEdit::setSelection(int anchorLine, int anchorColumn, int caretLine, int caretColumn)
{
    m_anchor = indexOf(anchorLine, anchorColumn);
    m_caret = indexOf(caretLine, caretColumn);
}

QString StringCaretEdit::selectedText() const
{
    return m_text.mid(qMin(m_anchor, m_caret), qAbs(m_caret - m_anchor));
}

void StringCaretEdit::insertAtCaret(const QString& s)
{
    m_text.insert(m_caret, s);
    m_anchor = m_caret;
}

void StringCaretEdit::replaceSelection(const QString& s)
{
    const int from = qMin(m_anchor, m_caret);
    m_text.replace(from, qAbs(m_caret - m_anchor), s);
    m_caret = m_anchor = from + int(s.size());
}
