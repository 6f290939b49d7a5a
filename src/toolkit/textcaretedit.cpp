/*
 * Adapts a QPlainTextEdit to the CaretEdit line and column interface, where lines are zero-based
 * block numbers and columns are one-based QChar offsets within a block. position() turns a line
 * and column into a document offset, which setCaret and setSelection hand to the editor's text
 * cursor; caret() maps the cursor back the other way. Over an XmlTextEdit, text, setText and the
 * line break defer to that editor, and over any other editor plain "\n" and setPlainText are used.
 * Every public method returns an empty or neutral value, or does nothing, when no editor is set.
 */
#include "textcaretedit.h"

#include "xmlTextEdit.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

QString TextCaretEdit::lineBreak() const
{
    if (const auto* x = qobject_cast<const XmlTextEdit*>(m_edit))
        return x->lineBreak();
    return QStringLiteral("\n");
}

QString TextCaretEdit::text() const
{
    if (!m_edit)
        return QString();
    if (const auto* x = qobject_cast<const XmlTextEdit*>(m_edit))
        return x->text();
    return lines().join(QLatin1Char('\n'));
}

void TextCaretEdit::setText(const QString& s)
{
    if (auto* x = qobject_cast<XmlTextEdit*>(m_edit))
        x->setText(s);
    else if (m_edit)
        m_edit->setPlainText(s);
}

int TextCaretEdit::lineCount() const { return m_edit ? m_edit->blockCount() : 0; }

QString TextCaretEdit::lineText(int line) const
{
    if (!m_edit)
        return QString();
    const QTextBlock b = m_edit->document()->findBlockByNumber(line);
    return b.isValid() ? b.text() : QString();
}

int TextCaretEdit::position(int line, int column) const
{
    const QTextBlock b = m_edit->document()->findBlockByNumber(qBound(0, line, m_edit->blockCount() - 1));
    const QString t = b.text();
    // Columns are one-based, so column 1 gives index 0, and a column past the end clamps to the
    // line length: "abc" with column 10 gives index 3, the end of the line.
    int index = qBound(0, column - 1, int(t.size()));
    // Steps back one when the index falls between the two halves of a surrogate pair, so the caret
    // never splits a character stored as two QChars.
    if (index > 0 && index < t.size() && t.at(index - 1).isHighSurrogate() && t.at(index).isLowSurrogate())
        --index;
    return b.position() + index;
}

void TextCaretEdit::caret(int& line, int& column) const
{
    line = 0;
    column = 1;
    if (!m_edit)
        return;
    const QTextCursor c = m_edit->textCursor();
    line = c.blockNumber();
    // positionInBlock is zero-based; adding 1 gives the same one-based column that setCaret and
    // position() take.
    column = c.positionInBlock() + 1;
}

void TextCaretEdit::setCaret(int line, int column)
{
    if (!m_edit)
        return;
    QTextCursor c = m_edit->textCursor();
    c.setPosition(position(line, column));
    m_edit->setTextCursor(c);
}

void TextCaretEdit::setSelection(int anchorLine, int anchorColumn, int caretLine, int caretColumn)
{
    if (!m_edit)
        return;
    QTextCursor c = m_edit->textCursor();
    c.setPosition(position(anchorLine, anchorColumn));
    // KeepAnchor leaves the first position as the anchor, so the caret may lie before it for a
    // backward selection.
    c.setPosition(position(caretLine, caretColumn), QTextCursor::KeepAnchor);
    m_edit->setTextCursor(c);
}

QString TextCaretEdit::selectedText() const
{
    if (!m_edit)
        return QString();
    // The cursor separates lines with U+2029 and keeps every other character as it is.
    return m_edit->textCursor().selectedText().replace(QChar::ParagraphSeparator, lineBreak());
}

void TextCaretEdit::insertAtCaret(const QString& s)
{
    if (!m_edit)
        return;
    QTextCursor c = m_edit->textCursor();
    // Without clearing, insertText would replace the selected text instead of inserting.
    c.clearSelection();
    const int pos = c.position();
    c.insertText(s);
    // Moving back to the saved position leaves the caret in front of the inserted text rather than
    // after it.
    c.setPosition(pos);
    m_edit->setTextCursor(c);
}

void TextCaretEdit::replaceSelection(const QString& s)
{
    if (!m_edit)
        return;
    QTextCursor c = m_edit->textCursor();
    // insertText replaces the current selection, or inserts at the caret when there is none, and
    // leaves the caret after the new text.
    c.insertText(s);
    m_edit->setTextCursor(c);
}
