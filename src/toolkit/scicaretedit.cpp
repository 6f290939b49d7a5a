/*
 * Maps the CaretEdit view of lines and 1-based character columns onto a QScintilla editor, whose
 * positions are byte offsets in its document encoding. bytePos and caret convert between the two
 * by encoding a line's leading characters with encode: UTF-8 when the editor says it is in UTF-8,
 * Latin-1 otherwise. Every public method returns an empty or neutral value, or does nothing, when
 * there is no editor.
 */
#include "scicaretedit.h"

#include <Qsci/qsciscintilla.h>

namespace {
// Scintilla returns a line together with its line ending; both '\n' and '\r' are cut off, so
// "abc\r\n" gives "abc".
QString stripLineBreak(QString s)
{
    while (s.endsWith(QLatin1Char('\n')) || s.endsWith(QLatin1Char('\r')))
        s.chop(1);
    return s;
}
} // namespace

QByteArray SciCaretEdit::encode(const QString& s) const { return m_sci->isUtf8() ? s.toUtf8() : s.toLatin1(); }

QString SciCaretEdit::decode(const QByteArray& b) const
{
    return m_sci->isUtf8() ? QString::fromUtf8(b) : QString::fromLatin1(b);
}

QString SciCaretEdit::text() const { return m_sci ? m_sci->text() : QString(); }

void SciCaretEdit::setText(const QString& s)
{
    if (m_sci)
        m_sci->setText(s);
}

int SciCaretEdit::lineCount() const { return m_sci ? m_sci->lines() : 0; }

QString SciCaretEdit::lineText(int line) const
{
    if (!m_sci || line < 0 || line >= m_sci->lines())
        return QString();
    return stripLineBreak(m_sci->text(line));
}

// The line is clamped to existing lines, and the column to the range from 1 to the length plus 1.
// In the UTF-8 line "éa", column 3 covers the two characters "éa", which are 3 bytes, so the
// result is the line start + 3.
long SciCaretEdit::bytePos(int line, int column) const
{
    const int lines = m_sci->lines();
    line = qBound(0, line, qMax(0, lines - 1));
    const long start = m_sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const QString t = lineText(line);
    const int chars = qBound(0, column - 1, int(t.size()));
    return start + long(encode(t.left(chars)).size());
}

void SciCaretEdit::caret(int& line, int& column) const
{
    line = 0;
    column = 1;
    if (!m_sci)
        return;
    const long pos = m_sci->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    line = int(m_sci->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)));
    const long start = m_sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const QByteArray bytes = encode(lineText(line));
    // The bytes before the caret are decoded back into characters: 2 bytes into "éa" decode to
    // "é", which gives column 2.
    column = int(decode(bytes.left(qMax(0L, pos - start))).size()) + 1;
}

void SciCaretEdit::setCaret(int line, int column)
{
    if (m_sci)
        m_sci->SendScintilla(QsciScintilla::SCI_GOTOPOS, static_cast<unsigned long>(bytePos(line, column)));
}

void SciCaretEdit::setSelection(int anchorLine, int anchorColumn, int caretLine, int caretColumn)
{
    if (!m_sci)
        return;
    m_sci->SendScintilla(QsciScintilla::SCI_SETSEL, static_cast<unsigned long>(bytePos(anchorLine, anchorColumn)),
                         bytePos(caretLine, caretColumn));
}

QString SciCaretEdit::selectedText() const { return m_sci ? m_sci->selectedText() : QString(); }

void SciCaretEdit::insertAtCaret(const QString& s)
{
    if (!m_sci)
        return;
    const long pos = m_sci->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    const QByteArray bytes = encode(s);
    m_sci->SendScintilla(QsciScintilla::SCI_INSERTTEXT, static_cast<unsigned long>(pos), bytes.constData());
    // SCI_GOTOPOS puts the caret back at pos, before the inserted text, and clears any selection.
    m_sci->SendScintilla(QsciScintilla::SCI_GOTOPOS, static_cast<unsigned long>(pos));
}

void SciCaretEdit::replaceSelection(const QString& s)
{
    if (m_sci)
        m_sci->replaceSelectedText(s);
}
