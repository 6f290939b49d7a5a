#pragma once
// CaretEdit over a QPlainTextEdit (the XML editor of the entry windows is one). Lines are the
// document's blocks; columns count QChar units. Over an XmlTextEdit, text() and selectedText()
// use the editor's line break; over any other plain-text editor they use "\n". The editor is
// not owned.
#include "caretedit.h"

class QPlainTextEdit;
class QTextCursor;

class TextCaretEdit : public CaretEdit {
public:
    explicit TextCaretEdit(QPlainTextEdit* editor) : m_edit(editor) {}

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
    // Document position of a line/column place, clamped to the text.
    int position(int line, int column) const;
    QString lineBreak() const;
    QPlainTextEdit* m_edit;
};
