/*
 * Implements the XML editor widget: a non-wrapping QPlainTextEdit whose paragraphs are forced
 * left-to-right, with an XmlHighlighter on its document, a line-number gutter and bracket marking.
 * The gutter is a bare child widget that forwards its size hint and painting to the editor. The
 * editor reserves room for the gutter with a left viewport margin and keeps its geometry in step
 * on resize and font changes. On the editor's updateRequest signal the gutter is scrolled or
 * repainted. setText records the line break style, text() rebuilds the string block by block with
 * it, and every caret move recomputes the bracket marks.
 */
#include "xmlTextEdit.h"

#include "xmlHighlighter.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

// The line-number strip left of the text.
class XmlGutter : public QWidget {
public:
    // The gutter is a Qt child of the editor, so it is deleted with it and m_editor stays valid
    // for the gutter's whole life.
    explicit XmlGutter(XmlTextEdit* editor) : QWidget(editor), m_editor(editor) {}
    // Only the width matters; the editor sets the full geometry itself in resizeEvent and
    // applyFontMetrics.
    QSize sizeHint() const override { return QSize(m_editor->gutterWidth(), 0); }

protected:
    // Painting is done by the editor because it needs QPlainTextEdit's protected block geometry
    // calls, hence the friend declaration.
    void paintEvent(QPaintEvent* e) override { m_editor->paintGutter(e); }

private:
    XmlTextEdit* m_editor;
};

namespace {
constexpr int kGutterPadding = 4;
// How far brace matching looks for a partner, in characters.
constexpr int kBraceReach = 50000;

// Returns the partner bracket and sets forward to true for an opening bracket (search to the
// right) or false for a closing one; for '[' it gives ']' and true, for '>' it gives '<' and
// false. Other characters give a null QChar and leave forward unchanged.
QChar partnerOf(QChar c, bool& forward)
{
    static const QString open = QStringLiteral("([{<");
    static const QString close = QStringLiteral(")]}>");
    if (const qsizetype k = open.indexOf(c); k >= 0) {
        forward = true;
        return close.at(k);
    }
    if (const qsizetype k = close.indexOf(c); k >= 0) {
        forward = false;
        return open.at(k);
    }
    return QChar();
}

// The first break found decides: "a\r\nb\nc" gives "\r\n". A text with no break keeps fallback, so
// setText("x") keeps the previous style.
QString lineBreakOf(const QString& text, const QString& fallback)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\n'))
            return QStringLiteral("\n");
        if (text.at(i) == QLatin1Char('\r'))
            return i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n') ? QStringLiteral("\r\n") : QStringLiteral("\r");
    }
    return fallback;
}
} // namespace

XmlTextEdit::XmlTextEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    QTextOption opt = document()->defaultTextOption();
    // Paragraph direction is fixed regardless of content, so a line that starts with Arabic text
    // is not right-aligned.
    opt.setTextDirection(Qt::LeftToRight);
    opt.setAlignment(Qt::AlignLeft);
    document()->setDefaultTextOption(opt);
    // The highlighter and gutter exist before the font is set, since changeEvent calls
    // m_highlighter without a null check.
    m_highlighter = new XmlHighlighter(document());
    m_gutter = new XmlGutter(this);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &XmlTextEdit::updateGutterWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &XmlTextEdit::updateGutter);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &XmlTextEdit::markBraces);
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    setFont(f);
    setPaper(Qt::white);
    applyFontMetrics();
}

QString XmlTextEdit::text() const
{
    // Built from the blocks: the document's plain text would turn non-breaking spaces into spaces.
    const QTextDocument* doc = document();
    QString out;
    // characterCount counts one separator per block, so adding blockCount * (break length - 1)
    // covers "\r\n"; lines "a", "b" with "\r\n" reserve 4 + 2 = 6 for the 4 characters.
    out.reserve(doc->characterCount() + doc->blockCount() * (m_lineBreak.size() - 1));
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // A break goes before every block but the first, so none is added at the end; a text that
        // ended with a break has an empty last block and gets its break back.
        if (b != doc->begin())
            out += m_lineBreak;
        out += b.text();
    }
    return out;
}

void XmlTextEdit::setText(const QString& text)
{
    // The style is read before setPlainText, which splits lines on every kind of break and keeps
    // none of them.
    m_lineBreak = lineBreakOf(text, m_lineBreak);
    setPlainText(text);
}

QString XmlTextEdit::lineText(int line) const
{
    const QTextBlock b = document()->findBlockByNumber(line);
    // An out-of-range line gives an invalid block and so an empty string.
    return b.isValid() ? b.text() : QString();
}

void XmlTextEdit::getCursorPosition(int* line, int* index) const
{
    const QTextCursor c = textCursor();
    if (line)
        *line = c.blockNumber();
    if (index)
        *index = c.positionInBlock();
}

void XmlTextEdit::setCursorPosition(int line, int index)
{
    // blockCount is at least 1, so the line bound is never negative.
    QTextBlock b = document()->findBlockByNumber(qBound(0, line, blockCount() - 1));
    const QString t = b.text();
    index = qBound(0, index, int(t.size()));
    // A column between the halves of a surrogate pair moves back onto the high half: in "a😀b"
    // index 2 becomes 1.
    if (index > 0 && index < t.size() && t.at(index - 1).isHighSurrogate() && t.at(index).isLowSurrogate())
        --index;
    // A fresh cursor has no anchor, so any selection is dropped.
    QTextCursor c(document());
    c.setPosition(b.position() + index);
    setTextCursor(c);
    ensureCursorVisible();
}

void XmlTextEdit::setPaper(const QColor& c)
{
    // m_paper is also the base of the gutter fill in paintGutter.
    m_paper = c;
    QPalette p = palette();
    p.setColor(QPalette::Base, c);
    setPalette(p);
    if (m_gutter)
        m_gutter->update();
}

void XmlTextEdit::setReadOnly(bool ro)
{
    QPlainTextEdit::setReadOnly(ro);
    if (ro)
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void XmlTextEdit::setLineNumbersVisible(bool on)
{
    m_lineNumbers = on;
    m_gutter->setVisible(on);
    // When off, gutterWidth returns 0, so the left margin disappears with the gutter.
    updateGutterWidth();
}

int XmlTextEdit::gutterWidth() const
{
    if (!m_lineNumbers)
        return 0;
    int digits = 1;
    // Counts the digits of the highest line number and shows at least four: 12345 lines give 5
    // digits, 80 lines give 4.
    for (int n = qMax(1, blockCount()); n >= 10; n /= 10)
        ++digits;
    digits = qMax(digits, 4);
    // Uses the editor's font metrics, which match the gutter because applyFontMetrics gives the
    // gutter the same font.
    return 2 * kGutterPadding + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

void XmlTextEdit::updateGutterWidth() { setViewportMargins(gutterWidth(), 0, 0, 0); }

void XmlTextEdit::updateGutter(const QRect& rect, int dy)
{
    // A nonzero dy means the text scrolled, so the gutter pixels move with it; otherwise only the
    // damaged strip is repainted.
    if (dy)
        m_gutter->scroll(0, dy);
    else
        m_gutter->update(0, rect.y(), m_gutter->width(), rect.height());
}

void XmlTextEdit::keyPressEvent(QKeyEvent* e)
{
    // Only an unmodified Insert toggles, so Shift+Insert and Ctrl+Insert still reach the base
    // handler.
    if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier) {
        setOverwriteMode(!overwriteMode());
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void XmlTextEdit::resizeEvent(QResizeEvent* e)
{
    QPlainTextEdit::resizeEvent(e);
    const QRect cr = contentsRect();
    // The gutter covers the left viewport margin for the full height of the contents area.
    m_gutter->setGeometry(QRect(cr.left(), cr.top(), gutterWidth(), cr.height()));
}

void XmlTextEdit::changeEvent(QEvent* e)
{
    QPlainTextEdit::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        applyFontMetrics();
        // the size of the Arabic-script font follows the text font
        m_highlighter->rehighlight();
    }
}

void XmlTextEdit::applyFontMetrics()
{
    // A tab stop is eight space widths of the current font.
    setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 8);
    if (m_gutter) {
        m_gutter->setFont(font());
        updateGutterWidth();
        const QRect cr = contentsRect();
        m_gutter->setGeometry(QRect(cr.left(), cr.top(), gutterWidth(), cr.height()));
    }
}

void XmlTextEdit::paintGutter(QPaintEvent* e)
{
    QPainter p(m_gutter);
    // The gutter is filled slightly darker than the paper colour.
    p.fillRect(e->rect(), m_paper.darker(106));
    p.setPen(QColor(128, 128, 128));
    const int w = m_gutter->width() - kGutterPadding;
    const int h = fontMetrics().height();
    QTextBlock block = firstVisibleBlock();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    // Walks down from the first visible block, adding block heights, until it passes the bottom of
    // the area being repainted.
    while (block.isValid() && top <= e->rect().bottom()) {
        const qreal bottom = top + blockBoundingRect(block).height();
        if (block.isVisible() && bottom >= e->rect().top())
            p.drawText(0, int(top), w, h, Qt::AlignRight, QString::number(block.blockNumber() + 1));
        block = block.next();
        top = bottom;
    }
}

void XmlTextEdit::setBraceMatching(bool on)
{
    m_braceMatching = on;
    markBraces();
}

// Counts nesting of the same bracket kind only, starting at pos itself so depth reaches 1 there.
// For "(a(b))" at pos 0 depth goes 1, 2, 1, 0 and index 5 is returned. A non-bracket at pos gives
// -1. Forward search stops before the document's final paragraph separator.
int XmlTextEdit::matchingBrace(int pos) const
{
    const QTextDocument* doc = document();
    const QChar c = doc->characterAt(pos);
    bool forward = true;
    const QChar partner = partnerOf(c, forward);
    if (partner.isNull())
        return -1;
    const int step = forward ? 1 : -1;
    const int last = forward ? qMin(doc->characterCount() - 1, pos + kBraceReach) : qMax(0, pos - kBraceReach);
    int depth = 0;
    for (int i = pos; forward ? i < last : i >= last; i += step) {
        const QChar d = doc->characterAt(i);
        if (d == c)
            ++depth;
        else if (d == partner && --depth == 0)
            return i;
    }
    return -1;
}

void XmlTextEdit::markBraces()
{
    QList<QTextEdit::ExtraSelection> marks;
    if (m_braceMatching) {
        const int caret = textCursor().position();
        bool forward = true;
        // The bracket after the caret first, then the one before it.
        int at = -1;
        // The character after the caret is tried first, then the one before it; forward is only
        // filled in here, not read.
        if (!partnerOf(document()->characterAt(caret), forward).isNull())
            at = caret;
        else if (caret > 0 && !partnerOf(document()->characterAt(caret - 1), forward).isNull())
            at = caret - 1;
        if (at >= 0) {
            const int other = matchingBrace(at);
            // Marks one character: a light blue background when it has a partner, red text when it
            // does not.
            auto mark = [&](int pos, bool matched) {
                QTextEdit::ExtraSelection sel;
                sel.cursor = QTextCursor(document());
                sel.cursor.setPosition(pos);
                sel.cursor.setPosition(pos + 1, QTextCursor::KeepAnchor);
                if (matched)
                    sel.format.setBackground(QColor(190, 215, 255));
                else
                    sel.format.setForeground(QColor(220, 0, 0));
                marks << sel;
            };
            mark(at, other >= 0);
            if (other >= 0)
                mark(other, true);
        }
    }
    // Called with an empty list too, which clears the marks when matching is off or no bracket is
    // near the caret.
    setExtraSelections(marks);
}
