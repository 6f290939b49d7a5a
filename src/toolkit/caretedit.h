#pragma once
// The small editor interface the caret commands work on, so they run on any text control and
// can be tested without a window. Lines are 0-based; columns are 1-based and name the caret
// place before that character (column 1 is the line start, length + 1 the line end). Line
// texts never include their line break.
#include <QString>
#include <QStringList>

class CaretEdit {
public:
    virtual ~CaretEdit() = default;

    virtual QString text() const = 0;
    virtual void setText(const QString& s) = 0;
    virtual int lineCount() const = 0;
    virtual QString lineText(int line) const = 0;
    // All line texts.
    QStringList lines() const;

    virtual void caret(int& line, int& column) const = 0;
    virtual void setCaret(int line, int column) = 0;
    // Selects from the anchor to the caret place; the caret ends at (caretLine, caretColumn).
    virtual void setSelection(int anchorLine, int anchorColumn, int caretLine, int caretColumn) = 0;
    virtual QString selectedText() const = 0;
    bool hasSelection() const { return !selectedText().isEmpty(); }
    // Inserts s at the caret; the caret stays before the inserted text.
    virtual void insertAtCaret(const QString& s) = 0;
    // Replaces the selection (or inserts at the caret when there is none); the caret ends
    // after the new text.
    virtual void replaceSelection(const QString& s) = 0;
};

// A CaretEdit over a text held in memory (for logic that edits text the way an editor does).
class StringCaretEdit : public CaretEdit {
public:
    explicit StringCaretEdit(const QString& text = QString());

    QString text() const override { return m_text; }
    void setText(const QString& s) override;
    int lineCount() const override;
    QString lineText(int line) const override;
    void caret(int& line, int& column) const override;
    void setCaret(int line, int column) override;
    void setSelection(int anchorLine, int anchorColumn, int caretLine, int caretColumn) override;
    QString selectedText() const override;
    void insertAtCaret(const QString& s) override;
    void replaceSelection(const QString& s) override;

    // 0-based index in text() of a line/column place (clamped to the text), and back.
    int indexOf(int line, int column) const;
    void placeOf(int index, int& line, int& column) const;

private:
    QString m_text;
    int m_caret = 0;
    int m_anchor = 0;
};
