#pragma once
// CaretEdit over a QScintilla editor (the syntax-highlighting XML editor of the entry windows).
// Scintilla counts positions in bytes of its document encoding; this adapter converts them to
// the character columns of CaretEdit. The editor is not owned.
#include "caretedit.h"

class QsciScintilla;

class SciCaretEdit : public CaretEdit {
public:
    explicit SciCaretEdit(QsciScintilla* editor) : m_sci(editor) {}

    QString text() const override;
    void setText(const QString& s) override;
    int lineCount() const override;
    QString lineText(int line) const override;
    void caret(int& line, int& column) const override;
    void setCaret(int line, int column) override;
    void setSelection(int anchorLine, int anchorColumn, int caretLine, int caretColumn) override;
    QString selectedText() const override;
    void insertAtCaret(const QString& s) override;
    void replaceSelection(const QString& s) override;

private:
    long bytePos(int line, int column) const;
    QByteArray encode(const QString& s) const;
    QString decode(const QByteArray& b) const;
    QsciScintilla* m_sci;
};
