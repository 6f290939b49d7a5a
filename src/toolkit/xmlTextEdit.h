#pragma once
// The XML text editor of the entry windows: a plain-text editor with XML colouring, a
// line-number gutter and a background colour of its own. Qt's text engine lays out every line
// with the Unicode bidirectional algorithm, so Persian and Arabic runs sit right-to-left between
// their tags. Lines are always laid out as left-to-right paragraphs, as markup reads.
//
// Positions: lines are 0-based; indexes (columns) are 0-based and count QChar units (UTF-16
// code units), so a character above U+FFFF takes two. A caret index never falls between the two
// halves of such a character.
//
// Line breaks: text() joins the lines with the first line break ("\r\n", "\n" or "\r") of the
// last text given to setText that had one ("\n" before any). Non-breaking spaces and other
// characters come back exactly as given.
#include <QColor>
#include <QPlainTextEdit>

class XmlHighlighter;

class XmlTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit XmlTextEdit(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

    int lineCount() const { return blockCount(); }
    QString lineText(int line) const;
    // The line break text() uses.
    QString lineBreak() const { return m_lineBreak; }

    void getCursorPosition(int* line, int* index) const;
    // Moves the caret (dropping any selection), clamped to the text, and scrolls it into view.
    void setCursorPosition(int line, int index);

    QColor paper() const { return m_paper; }
    void setPaper(const QColor& c);

    // Read-only keeps the caret and keyboard selection, so a locked entry can still be read and
    // copied with the keyboard.
    void setReadOnly(bool ro);

    bool lineNumbersVisible() const { return m_lineNumbers; }
    void setLineNumbersVisible(bool on);
    int gutterWidth() const;

    XmlHighlighter* highlighter() const { return m_highlighter; }

    // With brace matching on (the default), a bracket next to the caret ( ) [ ] { } < > and its
    // partner are marked; a bracket without a partner is marked red.
    bool braceMatching() const { return m_braceMatching; }
    void setBraceMatching(bool on);
    // Document position of the bracket that pairs with the one at pos, or -1.
    int matchingBrace(int pos) const;

protected:
    // Insert toggles overwrite mode.
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    friend class XmlGutter;
    void paintGutter(QPaintEvent* e);
    void updateGutterWidth();
    void updateGutter(const QRect& rect, int dy);
    void applyFontMetrics();
    void markBraces();

    QWidget* m_gutter = nullptr;
    XmlHighlighter* m_highlighter = nullptr;
    QColor m_paper = Qt::white;
    QString m_lineBreak = QStringLiteral("\n");
    bool m_lineNumbers = true;
    bool m_braceMatching = true;
};
