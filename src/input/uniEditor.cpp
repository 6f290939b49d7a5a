#include "uniEditor.h"

#include "apputil.h"
#include "scriptFonts.h"
#include "strlist.h"
#include "uiseam.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLine>
#include <algorithm>

using namespace unitext;

namespace {

// Width in pixels of the line-number gutter; textLeft adds it whenever FWithNumbers is set, so
// text, caret, hit tests and the gutter fill in paintEvent all shift by the same amount.
constexpr int kNumberMargin = 100;
// Gap between the gutter or widget edge and the text; lineOriginX also subtracts it on the right,
// so right-to-left lines keep the same gap at the right edge.
constexpr int kLeftPad = 4;

// Refusal text used by editable and newLine when FProtectText is set.
QString messageProtected() { return QStringLiteral("Protected ..."); }

bool isSpaceOrTab(QChar c) { return c == u' ' || c == u'\t'; }

// The physical key right of the "ß" key of a German keyboard (where US layouts have "=").
bool isDeadKeyPosition(const QKeyEvent* e)
{
    // Each windowing platform reports the key through a different native field, so the test picks
    // one by Qt platform name; on any other platform it never matches and the key is handled as
    // ordinary text.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")))
        return e->nativeScanCode() == 21;
    if (platform == QLatin1String("windows"))
        return e->nativeScanCode() == 0x0D;
    if (platform == QLatin1String("cocoa"))
        return e->nativeVirtualKey() == 0x18;
    return false;
}

// The name of the tag that starts at text[i] == '<' ("/name" for an end tag).
QString tagNameAt(const QString& text, int i)
{
    // The scan stops at whitespace, '>' or a '/' that is not the first character, so a '/' right
    // after '<' stays in the name. Examples: "<a href=x>" gives "a", "</a>" gives "/a", "<br/>"
    // gives "br"; without a '>' the name runs to the end of the line.
    int j = i + 1;
    while (j < text.size() && !text[j].isSpace() && text[j] != u'>' && !(text[j] == u'/' && j > i + 1))
        ++j;
    return text.mid(i + 1, j - i - 1);
}

} // namespace

// The editor starts with one empty line, and every later path keeps at least one, because much of
// the code indexes FLines.at(FActPos.y()) without checking for an empty list.
TUniEditor::TUniEditor(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("TUniEditor"));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(11);
    setFont(f);
    // Every row is drawn at this fixed height; posAt, paintEvent, updateScrollBars and the page
    // keys all divide pixel heights by it. changeEvent recomputes it the same way when the font
    // changes.
    FLineHeight = mixedLineSpacing(f) + 3;
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    setFrameShape(QFrame::Box); // BorderStyle single
    resize(200, 200);
    FLines << QString();

    FPopup = new QMenu(this);
    // The popup actions call the same methods as the keyboard shortcuts, so menu and keys apply
    // the same protection checks.
    FPopup->addAction(tr("Cut"), this, [this] { cut(); });
    FPopup->addAction(tr("Copy"), this, [this] { copy(); });
    FPopup->addAction(tr("Paste"), this, [this] { paste(); });
    FPopup->addSeparator();
    FPopup->addAction(tr("Select all"), this, [this] { selectAll(); });
    FPopup->addAction(tr("Undo"), this, [this] { undo(); });
    updateScrollBars();
}

TUniEditor::~TUniEditor() = default;

QSize TUniEditor::sizeHint() const
{
    // A single-line editor is one line high; others start at 200 by 200 pixels.
    return FSingleLine ? QSize(200, FLineHeight + 2 * frameWidth() + 2) : QSize(200, 200);
}

// ---- settings -------------------------------------------------------------------------------

void TUniEditor::setSingleLine(bool b)
{
    FSingleLine = b;
    // Turning single-line mode on joins the existing lines with spaces so no text is lost; turning
    // it off again does not split them.
    if (b && FLines.size() > 1)
        FLines = QStringList{FLines.join(u' ')};
    // The vertical bar appears only for a multi-line editor with scroll bars enabled;
    // setScrollbars applies the same rule, so the two setters may be called in either order.
    setVerticalScrollBarPolicy(b || !FScrollbars ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    updateScrollBars();
    viewport()->update();
}

void TUniEditor::setScrollbars(bool b)
{
    FScrollbars = b;
    setHorizontalScrollBarPolicy(b ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(b && !FSingleLine ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TUniEditor::setOverwrite(bool b)
{
    FOverwrite = b;
    // The mode switch is logged through addMessage, which does nothing while no message list is
    // attached.
    addMessage(b ? QStringLiteral("overwrite") : QStringLiteral("insert"));
    viewport()->update();
}

void TUniEditor::setWithNumbers(bool b)
{
    FWithNumbers = b;
    updateScrollBars();
    viewport()->update();
}

void TUniEditor::setDisplayType(int t)
{
    // Values outside the range snap to dtFull or dtHideTags. Nothing is rebuilt here: the mode is
    // part of each cached line's key, so lineObject rebuilds lines lazily as they are painted.
    FDisplayType = std::clamp(t, int(dtFull), int(dtHideTags));
    viewport()->update();
}

// ---- line cache -----------------------------------------------------------------------------

QFont TUniEditor::fontFor(bool greek) const
{
    // Characters flagged Greek in the interpreted view are drawn in DejaVu Serif at the widget
    // font's point size; every other caller gets the widget font.
    if (!greek)
        return font();
    QFont g(QStringLiteral("DejaVu Serif"));
    g.setPointSizeF(font().pointSizeF());
    return g;
}

// A const method that fills the mutable cache FLineObjects. A slot is reused only when both its
// display mode and its text match the current line; otherwise the layout is rebuilt. The returned
// reference stays valid until that slot is rebuilt or the cache is cleared or shrunk.
const toLineObject& TUniEditor::lineObject(int y) const
{
    // Slots are indexed by line number, so after lines are inserted or removed a slot may hold
    // another line's layout; the text comparison below detects that. The cache shrinks only once
    // it has more than 64 surplus slots, so small deletions keep the remaining layouts.
    if (FLineObjects.size() < size_t(FLines.size()))
        FLineObjects.resize(size_t(FLines.size()));
    if (FLineObjects.size() > size_t(FLines.size()) + 64)
        FLineObjects.resize(size_t(FLines.size()));
    auto& slot = FLineObjects[size_t(y)];
    const QString& line = FLines.at(y);
    int mode = FDisplayType;
    if (mode == dtUnicode)
        mode = y == FActPos.y() ? dtFull : dtFullUnicode;
    if (slot && slot->displayType == mode && slot->text == line)
        return *slot;

    auto lo = std::make_unique<toLineObject>();
    lo->text = line;
    lo->displayType = mode;
    // FLineCharNum counts source characters, not display characters; caret columns, selections and
    // XStarts are all in source columns.
    lo->FLineCharNum = int(line.size());
    const bool interpreted = mode == dtFullUnicode;
    // The display carries the shown text, the srcToDisp and dispToSrc maps and the blue and greek
    // flags. srcToDisp is read at i + 1 below, so it must have one entry more than the line has
    // characters.
    lo->display = mode == dtHideTags ? hiddenTagsLine(line) : interpreted ? interpretedLine(line) : identityLine(line);
    const QString& shown = lo->display.text;

    lo->layout = std::make_unique<QTextLayout>(shown, font());
    QTextOption opt;
    opt.setWrapMode(QTextOption::NoWrap);
    opt.setFlags(QTextOption::ShowTabsAndSpaces);
    opt.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    // Tab stops every 3 characters.
    opt.setTabStopDistance(3 * QFontMetricsF(font()).horizontalAdvance(u'0'));
    // QString::isRightToLeft decides by the first strong directional character. Right-to-left
    // lines are laid out right to left and placed against the right edge by lineOriginX.
    lo->rtl = shown.isRightToLeft();
    opt.setTextDirection(lo->rtl ? Qt::RightToLeft : Qt::LeftToRight);
    lo->layout->setTextOption(opt);
    lo->layout->setCacheEnabled(true);

    // Persian and Arabic in a font made for the script; the colours below merge into it.
    QList<QTextLayout::FormatRange> ranges = arabicScriptRanges(shown, font());
    // addRange drops empty runs, so the colouring loops below need no length checks.
    auto addRange = [&](int start, int length, const QTextCharFormat& f) {
        if (length > 0)
            ranges.append({start, length, f});
    };
    if (mode == dtWide) {
        const QVector<Role> roles = syntaxRoles(line);
        int start = 0;
        // Run-length colouring: i goes one past the end so the last run is closed, and a run ends
        // where the role changes. For roles Text, Text, ElementName, ElementName this yields an
        // unformatted run 0..1 and an element-coloured run 2..3. Text runs get no range, so they
        // keep the default colour.
        for (int i = 1; i <= roles.size(); ++i) {
            if (i < roles.size() && roles[i] == roles[start])
                continue;
            QColor c = colText;
            switch (roles[start]) {
            case Role::ElementName: c = colElement; break;
            case Role::AttributeName: c = colAttribute; break;
            case Role::TagQuote: c = colTagQuote; break;
            case Role::AttributeValue: c = colAttributeValue; break;
            case Role::Equals: c = colEquals; break;
            case Role::Slash: c = colSlash; break;
            case Role::Question: c = colQuestion; break;
            case Role::Bracket: c = colBracket; break;
            case Role::Text: break;
            }
            if (c != colText) {
                QTextCharFormat f;
                f.setForeground(c);
                addRange(start, i - start, f);
            }
            start = i;
        }
    } else if (interpreted) {
        // In the interpreted view each display character gets its own range: blue where flagged,
        // InterpretedColor otherwise, plus the serif font where flagged Greek. Missing flags read
        // as false through value().
        for (int i = 0; i < shown.size(); ++i) {
            QTextCharFormat f;
            f.setForeground(lo->display.blue.value(i) ? QColor(Qt::blue) : InterpretedColor);
            if (lo->display.greek.value(i))
                f.setFont(fontFor(true));
            addRange(i, 1, f);
        }
    }

    // Marks the text font has no glyph for are placed by hand (drawFallbackMarks): a fallback
    // font would draw them without anchoring them to their base.
    if (!FRawFontValid) {
        FRawFont = QRawFont::fromFont(font());
        FRawFontValid = true;
    }
    for (int i = 0; i < shown.size(); ++i) {
        const MarkClass cls = markClass(shown[i].unicode());
        // Only marks the text font cannot draw are collected. They are painted transparent in the
        // layout, so the layout still reserves their position while drawFallbackMarks draws the
        // visible glyph.
        if (cls == MarkClass::None || !FRawFont.isValid() || FRawFont.supportsCharacter(shown[i]))
            continue;
        lo->fallbackMarks.push_back({i, cls});
        QTextCharFormat f;
        f.setForeground(Qt::transparent);
        addRange(i, 1, f);
    }
    lo->layout->setFormats(ranges);

    lo->layout->beginLayout();
    QTextLine tl = lo->layout->createLine();
    if (tl.isValid()) {
        // A width of 1e6 pixels keeps the unwrapped text on one line. The line sits at the layout
        // origin; the screen origin is applied later when drawing.
        tl.setLineWidth(1.0e6);
        tl.setPosition(QPointF(0, 0));
    }
    lo->layout->endLayout();
    // The natural width is used for right-to-left alignment, for carets past the line end and for
    // the horizontal scroll range.
    lo->FLinePixWidth = tl.isValid() ? tl.naturalTextWidth() : 0;

    // Each source character gets its left edge and width from the cursor x of its display position
    // and of the next one. min and abs keep widths positive in right-to-left runs: cursor x values
    // 40 and 32 give start 32, width 8. A source character hidden in the display maps both ends to
    // one position and gets width 0.
    lo->XStarts.resize(line.size());
    lo->XWidths.resize(line.size());
    if (tl.isValid()) {
        for (int i = 0; i < line.size(); ++i) {
            const qreal a = tl.cursorToX(lo->display.srcToDisp[i]);
            const qreal b = tl.cursorToX(lo->display.srcToDisp[i + 1]);
            lo->XStarts[i] = std::min(a, b);
            lo->XWidths[i] = std::abs(b - a);
        }
    }
    // The widest width only grows here; it is reset to 0 only by changeEvent and loadFromString,
    // so deleting a long line leaves the horizontal range as it was.
    FMaxLinePixWidth = std::max(FMaxLinePixWidth, lo->FLinePixWidth);
    slot = std::move(lo);
    return *slot;
}

// ---- geometry -------------------------------------------------------------------------------

int TUniEditor::textLeft() const { return (FWithNumbers ? kNumberMargin : 0) + kLeftPad; }

// Left-to-right lines start at 0. Right-to-left lines are shifted so they end at the right edge of
// the text area. Example: viewport 500 pixels wide without numbers gives area 500 - 4 - 4 = 492,
// and a 200-pixel line starts at 292. The clamp at 0 makes an over-wide line start at the left and
// scroll like any other.
qreal TUniEditor::lineOriginX(const toLineObject& lo) const
{
    if (!lo.rtl)
        return 0;
    // Right-to-left lines end at the right edge of the text area.
    const qreal area = viewport()->width() - textLeft() - kLeftPad;
    return std::max<qreal>(0, area - lo.FLinePixWidth);
}

// The caret may sit past the line end, because SetActPos and moveCaret do not clamp x. Such
// columns are extrapolated in space widths: to the right for left-to-right lines, to the left for
// right-to-left ones. Example: a 120-pixel line of 10 characters with 5-pixel spaces puts column
// 12 at 130. A line index out of range gives the text's left edge.
qreal TUniEditor::caretPixelX(int y, int x) const
{
    if (y < 0 || y >= FLines.size())
        return textLeft();
    const toLineObject& lo = lineObject(y);
    const QTextLine tl = lo.layout->lineAt(0);
    const qreal space = QFontMetricsF(font()).horizontalAdvance(u' ');
    qreal lx = 0;
    if (x <= lo.FLineCharNum)
        lx = tl.isValid() ? tl.cursorToX(lo.display.srcToDisp[x]) : 0;
    else
        lx = lo.rtl ? -(x - lo.FLineCharNum) * space : lo.FLinePixWidth + (x - lo.FLineCharNum) * space;
    // The result is in viewport coordinates, including the gutter, the right-to-left origin and
    // the horizontal scroll, so it can be compared directly with viewport widths and used for
    // painting.
    return textLeft() + lineOriginX(lo) + lx - horizontalScrollBar()->value();
}

QPoint TUniEditor::posAt(const QPoint& pt) const
{
    const int first = verticalScrollBar()->value();
    // The row is the first visible line plus the pixel row, clamped to existing lines, so a click
    // below the text lands on the last line.
    const int y = std::clamp(first + pt.y() / FLineHeight, 0, int(FLines.size()) - 1);
    const toLineObject& lo = lineObject(y);
    const QTextLine tl = lo.layout->lineAt(0);
    if (!tl.isValid())
        return {0, y};
    const qreal lx = pt.x() - textLeft() - lineOriginX(lo) + horizontalScrollBar()->value();
    const int d = tl.xToCursor(lx, QTextLine::CursorBetweenCharacters);
    // A display position missing from dispToSrc falls back to the line end, so a caret placed by
    // the mouse never lies past the line end.
    return {lo.display.dispToSrc.value(d, lo.FLineCharNum), y};
}

// Returns the source column of the next cursor stop, or -1 when the layout cannot move, which lets
// handleKeyDown wrap to the neighbouring line. Single steps use QTextLayout's visual left and
// right; word steps use logical next and previous with SkipWords. A caret past the line end is
// first clamped to the end.
int TUniEditor::nextCursor(int y, int x, bool right, bool word) const
{
    const toLineObject& lo = lineObject(y);
    const int d = lo.display.srcToDisp.value(std::min(x, lo.FLineCharNum));
    int n;
    if (word)
        n = right ? lo.layout->nextCursorPosition(d, QTextLayout::SkipWords)
                  : lo.layout->previousCursorPosition(d, QTextLayout::SkipWords);
    else
        n = right ? lo.layout->rightCursorPosition(d) : lo.layout->leftCursorPosition(d);
    if (n == d)
        return -1;
    // Hidden tags: land on the first source position of the display character.
    return lo.display.dispToSrc.value(n, lo.FLineCharNum);
}

// Keeps the caret's pixel x when moving between lines: the pixel x on the source line is
// hit-tested on the target line. The result never lies past the target line's end, and is 0 when
// the target layout has no line.
int TUniEditor::verticalTarget(int fromY, int x, int toY) const
{
    const qreal px = caretPixelX(fromY, x);
    const toLineObject& lo = lineObject(toY);
    const QTextLine tl = lo.layout->lineAt(0);
    if (!tl.isValid())
        return 0;
    const qreal lx = px - textLeft() - lineOriginX(lo) + horizontalScrollBar()->value();
    return lo.display.dispToSrc.value(tl.xToCursor(lx, QTextLine::CursorBetweenCharacters), lo.FLineCharNum);
}

void TUniEditor::updateScrollBars()
{
    // The vertical range counts lines, not pixels: the scroll value is the first visible line.
    // Example: 100 lines in a 300-pixel viewport with 20-pixel rows gives 15 visible lines and
    // range 0..85, so the last line can reach the bottom.
    const int visible = std::max(1, viewport()->height() / FLineHeight);
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setRange(0, std::max(0, int(FLines.size()) - visible));
    // The horizontal range is in pixels: widest measured line, plus the text offset, plus 40
    // pixels of slack. Only lines laid out so far count, which is why paintEvent may widen it
    // later.
    const int width = int(FMaxLinePixWidth) + textLeft() + 40;
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
}

void TUniEditor::ensureCaretVisible()
{
    const int visible = std::max(1, viewport()->height() / FLineHeight);
    const int first = verticalScrollBar()->value();
    // Scrolls vertically by the least amount that brings the caret line into view.
    if (FActPos.y() < first)
        verticalScrollBar()->setValue(FActPos.y());
    else if (FActPos.y() >= first + visible)
        verticalScrollBar()->setValue(FActPos.y() - visible + 1);
    // Updates the ranges before the horizontal setValue, which clamps to the current range.
    updateScrollBars();
    const qreal px = caretPixelX(FActPos.y(), FActPos.x());
    // Scrolls horizontally with 20 pixels of margin on the left and 40 beyond the right edge, so
    // the caret does not sit right on the border after the jump.
    if (px < textLeft())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - int(textLeft() - px) - 20);
    else if (px > viewport()->width() - 8)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + int(px - viewport()->width()) + 40);
}

// ---- painting -------------------------------------------------------------------------------

void TUniEditor::paintEvent(QPaintEvent*)
{
    // Painting indexes FLines and the selection points, so the invariants ensureLines keeps must
    // hold first.
    ensureLines();
    // Qt paints widgets through a back buffer, so the whole view is drawn at once without flicker.
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Qt::white);
    const qreal widestBefore = FMaxLinePixWidth;
    const int first = verticalScrollBar()->value();
    // One extra row draws the partly visible line at the bottom; last is clamped to the final
    // line.
    const int visible = viewport()->height() / FLineHeight + 1;
    const int last = std::min(int(FLines.size()) - 1, first + visible);
    const QPoint s = normStart(), e = normEnd();
    const bool sel = hasSelection();
    const QFontMetrics fm(font());
    // Centres the font's height inside the taller row; FLineHeight carries 3 pixels of extra
    // spacing.
    const int ascentPad = (FLineHeight - fm.height()) / 2;

    p.save();
    // The clip starts at the text area, so text scrolled left is never painted into the number
    // gutter.
    p.setClipRect(QRect(textLeft() - kLeftPad, 0, viewport()->width(), viewport()->height()));
    for (int y = first; y <= last; ++y) {
        const toLineObject& lo = lineObject(y);
        const int top = (y - first) * FLineHeight;
        // One baseline for every line, whether or not it holds the taller Arabic-script font.
        const qreal lift = lo.layout->lineCount() > 0 ? lo.layout->lineAt(0).ascent() - fm.ascent() : 0;
        // origin.y subtracts lift: a layout ascent of 18 against a font ascent of 14 moves that
        // line up 4 pixels, so its baseline sits where a plain line's would.
        const QPointF origin(textLeft() + lineOriginX(lo) - horizontalScrollBar()->value(), top + ascentPad - lift);
        QList<QTextLayout::FormatRange> selections;
        if (sel && y >= s.y() && y <= e.y()) {
            // Source columns are clamped to the line length and mapped to display positions; lines
            // strictly inside the selection are selected whole.
            const int from = y == s.y() ? std::min(s.x(), lo.FLineCharNum) : 0;
            const int till = y == e.y() ? std::min(e.x(), lo.FLineCharNum) : lo.FLineCharNum;
            const int df = lo.display.srcToDisp.value(from), dt = lo.display.srcToDisp.value(till);
            QTextCharFormat f;
            f.setForeground(colSelText);
            f.setBackground(colSelBack);
            if (dt > df)
                selections.append({df, dt - df, f});
            if (y != e.y()) { // the line break is part of the selection
                // The 6-pixel block marking the selected line break sits after the last glyph on
                // left-to-right lines and just left of the origin on right-to-left ones.
                const qreal endX = lo.rtl ? -6 : lo.FLinePixWidth;
                p.fillRect(QRectF(origin.x() + endX, top, 6, FLineHeight), colSelBack);
            }
        }
        lo.layout->draw(&p, origin, selections);
        // Hand-placed marks are drawn after the layout so they appear on top of their transparent
        // placeholders.
        if (!lo.fallbackMarks.empty())
            drawFallbackMarks(p, lo, origin, top);
    }
    p.restore();

    // The gutter is painted after the text with 1-based numbers; the caret line gets ActNumberBG
    // and white digits.
    if (FWithNumbers) {
        QFont small(QStringLiteral("DejaVu Sans"));
        // Three points smaller than the text font, but never below 6 points.
        small.setPointSize(std::max(6, font().pointSize() - 3));
        p.setFont(small);
        p.fillRect(QRect(0, 0, kNumberMargin, viewport()->height()), QColor(240, 240, 240));
        for (int y = first; y <= last; ++y) {
            const QRect r(0, (y - first) * FLineHeight, kNumberMargin - 6, FLineHeight);
            if (y == FActPos.y()) {
                p.fillRect(QRect(0, r.top(), kNumberMargin, FLineHeight), ActNumberBG);
                p.setPen(Qt::white);
            } else {
                p.setPen(Qt::darkGray);
            }
            p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, QString::number(y + 1));
        }
    }

    // The caret is drawn only with focus, with FCaretOn set and when its line is visible.
    // Overwrite mode adds an 8-pixel bar at the foot of the normal 2-pixel caret.
    if (hasFocus() && FCaretOn && FActPos.y() >= first && FActPos.y() <= last) {
        const qreal x = caretPixelX(FActPos.y(), FActPos.x());
        const int top = (FActPos.y() - first) * FLineHeight;
        if (FOverwrite)
            p.fillRect(QRectF(x, top + FLineHeight - 3, 8, 2), Qt::black);
        p.fillRect(QRectF(x, top + 1, 2, FLineHeight - 2), Qt::black);
    }
    // Lines measured for the first time may widen the horizontal scroll range.
    if (FMaxLinePixWidth > widestBefore)
        QMetaObject::invokeMethod(this, [this] { updateScrollBars(); }, Qt::QueuedConnection);
}

// Draws each collected mark itself, centred over its base character. The mark is drawn after a
// carrier character, so the font shapes it as a mark on that carrier instead of on its own.
void TUniEditor::drawFallbackMarks(QPainter& p, const toLineObject& lo, QPointF origin, int lineTop) const
{
    Q_UNUSED(lineTop);
    const QTextLine tl = lo.layout->lineAt(0);
    if (!tl.isValid())
        return;
    const QString& shown = lo.display.text;
    const QFontMetricsF fm(font());
    const QString carrier(QChar(0x00A0));
    const qreal carrierWidth = fm.horizontalAdvance(carrier);
    p.save();
    p.setFont(font());
    p.setPen(colText);
    qreal belowOffset = 0;
    int previousBelow = -1;
    for (const auto& m : lo.fallbackMarks) {
        // The base is the nearest earlier character that is not a mark. A mark at index 0 gets
        // base -1 and is skipped.
        int base = m.index - 1;
        while (base > 0 && markClass(shown[base].unicode()) != MarkClass::None)
            --base;
        if (base < 0)
            continue;
        const qreal x0 = tl.cursorToX(base), x1 = tl.cursorToX(m.index);
        // The centre lies between the cursor x values of the base and of the mark, which is the
        // middle of the base glyph; the carrier is shifted left by half its width so its centre
        // falls there.
        const qreal centre = (x0 + x1) / 2;
        const QChar mark = shown[m.index];
        const qreal baseHeight = fm.boundingRect(shown[base]).height();
        qreal dy = 0;
        // Above marks on letters that isTallLetter accepts are raised by a sixth of the base's
        // bounding height.
        if (m.cls == MarkClass::Above && isTallLetter(shown[base])) {
            dy = -baseHeight / 6;
        } else if (m.cls == MarkClass::Below) {
            // The marks are collected in index order, so previousBelow equal to m.index - 1 means
            // the directly preceding character was a below mark drawn by hand.
            const bool afterBelow = previousBelow == m.index - 1;
            if (afterBelow) {
                const QChar before = shown[m.index - 1];
                belowOffset += before == QChar(0x0323) ? 3 : fm.boundingRect(before).height() / 6;
            } else {
                belowOffset = mark == QChar(0x0323) ? 3 : 0;
            }
            dy = belowOffset;
            previousBelow = m.index;
        }
        const QPointF at(origin.x() + centre - carrierWidth / 2, origin.y() + tl.ascent() + dy);
        p.drawText(at, carrier + mark);
    }
    p.restore();
}

void TUniEditor::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange) {
        // Every cached measurement belongs to the old font.
        FLineObjects.clear();
        // Forcing the raw font to be rebuilt and measuring the widest line anew both depend on the
        // new font, as does the row height recomputed next.
        FRawFontValid = false;
        FMaxLinePixWidth = 0;
        FLineHeight = mixedLineSpacing(font()) + 3;
        updateScrollBars();
        viewport()->update();
    }
    QAbstractScrollArea::changeEvent(e);
}

void TUniEditor::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
}

// No pixels are moved: painting reads the first line and horizontal offset from the scroll bars,
// so a full repaint is enough.
void TUniEditor::scrollContentsBy(int, int) { viewport()->update(); }

// ---- text operations ------------------------------------------------------------------------

void TUniEditor::loadFromString_(const QString& text)
{
    // Loads unmodified text and scrolls to the top.
    loadFromString(text, true, false);
}

void TUniEditor::loadFromString(const QString& text, bool scrollToZero, bool modified)
{
    // Replaces all text. Every cache is cleared, the caret goes to the origin, the selection is
    // removed, and in single-line mode FMemoryLine restarts as a copy of the text.
    FLines = splitLines(text);
    if (FSingleLine && FLines.size() > 1)
        FLines = QStringList{FLines.join(u' ')};
    FLineObjects.clear();
    FMaxLinePixWidth = 0;
    FActPos = {0, 0};
    FMarkStart = FMarkEnd = FAnchor = {-1, -1};
    FMemoryLine = FSingleLine ? FLines.value(0) : QString();
    FModified = modified;
    // The vertical position is read before updateScrollBars and set again afterwards, so setValue
    // clamps it to the new text's range.
    const int keep = verticalScrollBar()->value();
    updateScrollBars();
    if (scrollToZero) {
        verticalScrollBar()->setValue(0);
        horizontalScrollBar()->setValue(0);
    } else {
        verticalScrollBar()->setValue(keep);
    }
    updateCaretInfo();
    viewport()->update();
}

QString TUniEditor::GetLineString() const { return lineOf(FActPos.y()); }

// Lines are joined with CRLF and no final break; Save appends one.
QString TUniEditor::text() const { return FLines.join(QStringLiteral("\r\n")); }

void TUniEditor::SetActPos(int x, int y)
{
    // A negative y keeps the current line. x is only kept non-negative, so the caret may sit past
    // the line end until typing pads the line with spaces.
    if (y < 0)
        y = FActPos.y();
    FActPos = {std::max(0, x), std::clamp(y, 0, int(FLines.size()) - 1)};
    updateCaretInfo();
    ensureCaretVisible();
    viewport()->update();
}

void TUniEditor::InsertLine(int pos, const QString& line)
{
    pushUndo(kInsertLines);
    // An out-of-range position is clamped, so any position beyond the end appends the line.
    FLines.insert(std::clamp(pos, 0, int(FLines.size())), line);
    changed();
}

namespace {
// (x, y) of an offset over lines joined by two-character line breaks.
QPoint pointOfOffset(const QStringList& lines, int pos)
{
    // Offsets count each line break as two characters, matching text(). With lines "ab" and "cde",
    // offset 4 gives (0,1); offset 3 falls inside the break and also gives (0,1); any offset past
    // the end gives the end of the last line.
    int y = 0;
    while (y < lines.size()) {
        const int len = int(lines.at(y).size());
        if (pos <= len)
            return {std::max(0, pos), y};
        pos -= len + 2;
        ++y;
    }
    return {int(lines.last().size()), int(lines.size()) - 1};
}

int offsetOfPoint(const QStringList& lines, QPoint p)
{
    // The inverse of pointOfOffset. x is not clamped, so a caret past the line end counts its
    // virtual columns.
    int off = 0;
    for (int y = 0; y < p.y() && y < lines.size(); ++y)
        off += int(lines.at(y).size()) + 2;
    return off + p.x();
}
} // namespace

void TUniEditor::InsertAtPos(const QString& t, int pos, bool paint)
{
    ensureLines();
    pushUndo(kInsertLines);
    // The caret moves to the offset and the selection is dropped; after insertText the caret
    // stands behind the inserted text.
    FActPos = pointOfOffset(FLines, pos);
    clearSelection();
    insertText(t);
    FModified = true;
    // With paint false, scrolling and repainting are left to the caller, but the text is still
    // marked modified and textChanged is emitted.
    if (paint) {
        ensureCaretVisible();
        viewport()->update();
    }
    emit textChanged();
}

QString TUniEditor::getText(QPoint from, QPoint till) const
{
    // The endpoints are ordered and their lines clamped; columns are not clamped, mid and left
    // tolerate them. With "abcd" and "xyz", (2,0) to (1,1) gives "cd", CRLF, "x".
    if (till.y() < from.y() || (till.y() == from.y() && till.x() < from.x()))
        std::swap(from, till);
    from.setY(std::clamp(from.y(), 0, int(FLines.size()) - 1));
    till.setY(std::clamp(till.y(), 0, int(FLines.size()) - 1));
    if (from.y() == till.y())
        return lineOf(from.y()).mid(from.x(), std::max(0, till.x() - from.x()));
    QString r = lineOf(from.y()).mid(from.x());
    for (int y = from.y() + 1; y < till.y(); ++y)
        r += QStringLiteral("\r\n") + FLines.at(y);
    r += QStringLiteral("\r\n") + lineOf(till.y()).left(std::max(0, till.x()));
    return r;
}

// Scans backward from the character before the caret for a start tag named name, skipping end
// tags, comments and processing instructions. A tag whose text up to the first '>' on its line
// ends in "/>" is returned as soon as it is met, whatever its name. A caret at (0,0) returns
// (-1,-1) at once.
QPoint TUniEditor::FindElementStart(const QString& name) const
{
    if (FActPos == QPoint(0, 0))
        return {-1, -1};
    for (int y = FActPos.y(); y >= 0; --y) {
        const QString& line = FLines.at(y);
        const int startX = y == FActPos.y() ? std::min(FActPos.x(), int(line.size())) - 1 : int(line.size()) - 1;
        for (int x = startX; x >= 0; --x) {
            if (line[x] != u'<')
                continue;
            const int close = int(line.indexOf(u'>', x));
            const QString tag = close < 0 ? line.mid(x) : line.mid(x, close - x + 1);
            if (tag.endsWith(QLatin1String("/>")))
                return {x, y};
            if (tag.startsWith(QLatin1String("</")) || tag.startsWith(QLatin1String("<!")) || tag.startsWith(QLatin1String("<?")))
                continue;
            if (tagNameAt(line, x) == name)
                return {x, y};
        }
    }
    return {-1, -1};
}

QPoint TUniEditor::FindElementEnd(const QString& name, int /*type: the end tag is searched*/) const
{
    // level counts nested start tags of the same name that are not self-closing; the end tag
    // returned is the one met at level 0. With the caret after "<b>" in "<b>x</b></b>", the inner
    // "<b>" raises level to 1, the first "</b>" lowers it, and the second is returned. The
    // position is that of its '<'.
    int level = 0;
    const QString endName = QLatin1Char('/') + name;
    for (int y = FActPos.y(); y < FLines.size(); ++y) {
        const QString& line = FLines.at(y);
        for (int x = y == FActPos.y() ? FActPos.x() : 0; x < line.size(); ++x) {
            if (line[x] != u'<')
                continue;
            const QString n = tagNameAt(line, x);
            if (n == endName) {
                if (level == 0)
                    return {x, y};
                --level;
            } else if (n == name) {
                const int close = int(line.indexOf(u'>', x));
                // close lies after x, so close - 1 is a valid index; a start tag whose '>' is not
                // on this line counts as opening.
                if (close < 0 || line[close - 1] != u'/')
                    ++level;
            }
        }
    }
    return {-1, -1};
}

QString TUniEditor::TextWithoutFormatting() const
{
    QStringList kept;
    // Every tab is removed and lines left empty are dropped; lines of spaces stay.
    for (QString line : FLines) {
        line.remove(u'\t');
        if (!line.isEmpty())
            kept << line;
    }
    return kept.join(QStringLiteral("\r\n"));
}

void TUniEditor::Clear() { loadFromString_(QString()); }
void TUniEditor::ClearLines() { Clear(); }

bool TUniEditor::Save()
{
    // Save runs only when Ctrl+S saving is enabled. The file gets UTF-8 text with CRLF breaks and
    // a final CRLF, and the modified flag is cleared only after a successful open and write.
    if (!FCtrlSEnabled)
        return false;
    if (FFileName.trimmed().isEmpty()) {
        emb_(QStringLiteral("I need a file name to save ..."));
        return false;
    }
    QFile f(FFileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        emb_(QStringLiteral("Cannot write ") + FFileName);
        return false;
    }
    f.write((text() + QStringLiteral("\r\n")).toUtf8());
    FModified = false;
    return true;
}

// ---- selection ------------------------------------------------------------------------------

bool TUniEditor::hasSelection() const
{
    // A selection exists only when both ends are set and differ; {-1,-1} marks none.
    return FMarkStart.x() >= 0 && FMarkStart.y() >= 0 && FMarkEnd.x() >= 0 && FMarkEnd.y() >= 0 && FMarkStart != FMarkEnd;
}

QPoint TUniEditor::normStart() const
{
    // The ends are ordered by line, then by column, because a backward drag leaves FMarkEnd before
    // FMarkStart.
    const bool ordered = FMarkStart.y() < FMarkEnd.y() || (FMarkStart.y() == FMarkEnd.y() && FMarkStart.x() <= FMarkEnd.x());
    return ordered ? FMarkStart : FMarkEnd;
}

QPoint TUniEditor::normEnd() const
{
    const bool ordered = FMarkStart.y() < FMarkEnd.y() || (FMarkStart.y() == FMarkEnd.y() && FMarkStart.x() <= FMarkEnd.x());
    return ordered ? FMarkEnd : FMarkStart;
}

int TUniEditor::GetSelStart() const
{
    // Offsets use the two-character line breaks of offsetOfPoint; without a selection the start is
    // the caret offset and the length 0.
    return hasSelection() ? offsetOfPoint(FLines, normStart()) : offsetOfPoint(FLines, FActPos);
}

int TUniEditor::GetSelLength() const
{
    return hasSelection() ? offsetOfPoint(FLines, normEnd()) - offsetOfPoint(FLines, normStart()) : 0;
}

QString TUniEditor::selectedText() const { return hasSelection() ? getText(normStart(), normEnd()) : QString(); }

void TUniEditor::setSelection(QPoint from, QPoint till)
{
    ensureLines();
    const int last = int(FLines.size()) - 1;
    // Lines are clamped and negative columns raised to 0; columns past the line end are kept.
    from = {std::max(0, from.x()), std::clamp(from.y(), 0, last)};
    till = {std::max(0, till.x()), std::clamp(till.y(), 0, last)};
    FMarkStart = from;
    FMarkEnd = till;
    // The anchor becomes from and the caret till, so a later Shift move extends from from.
    FAnchor = from;
    FActPos = till;
    viewport()->update();
}

void TUniEditor::clearSelection()
{
    FMarkStart = FMarkEnd = FAnchor = {-1, -1};
    viewport()->update();
}

void TUniEditor::selectAll()
{
    ensureLines();
    setSelection({0, 0}, {int(FLines.last().size()), int(FLines.size()) - 1});
}

// Walks backward from the caret, keeping a stack of end tags met. A start tag matching the newest
// stacked end tag cancels it; the first unmatched start tag encloses the caret. The selection then
// runs from that start tag's '<' through the '>' of its end tag. Comments and processing
// instructions are skipped; an empty element is selected only when the caret is inside it. When no
// enclosing element or end tag is found, the selection is left as it was.
void TUniEditor::selectElementAtCaret()
{
    ensureLines();
    // Scan back for the start tag of the innermost element around the caret.
    QStringList skipped; // end tags met on the way back
    const QPoint caret = FActPos;
    for (int y = caret.y(); y >= 0; --y) {
        const QString& line = FLines.at(y);
        int x = y == caret.y() ? std::min(caret.x(), int(line.size())) : int(line.size());
        // A caret inside a tag belongs to that tag's element.
        if (y == caret.y() && posInsideTag(line, x)) {
            while (x < line.size() && line[x] != u'>')
                ++x;
            // The scan then starts behind the tag's '>' on this line, so the tag holding the caret
            // is examined first.
            x = std::min(x + 1, int(line.size()));
        }
        for (int i = x - 1; i >= 0; --i) {
            if (line[i] != u'<')
                continue;
            const QString n = tagNameAt(line, i);
            if (n.startsWith(u'!') || n.startsWith(u'?'))
                continue;
            const int close = int(line.indexOf(u'>', i));
            // Only a '>' on the same line counts when deciding whether a tag is an empty element.
            const bool empty = close > 0 && line[close - 1] == u'/';
            if (n.startsWith(u'/')) {
                skipped << n.mid(1);
                continue;
            }
            if (empty) {
                if (y == caret.y() && caret.x() > i && caret.x() <= close) {
                    setSelection({i, y}, {close + 1, y});
                    return;
                }
                continue;
            }
            if (!skipped.isEmpty() && skipped.last() == n) {
                skipped.removeLast();
                continue;
            }
            // Found the start tag; its end tag follows the start tag.
            const QPoint keep = FActPos;
            // FindElementEnd searches from FActPos, so the caret is moved behind the start tag for
            // the search and then put back.
            FActPos = {close < 0 ? int(line.size()) : close + 1, y};
            const QPoint end = FindElementEnd(n);
            FActPos = keep;
            if (end.x() < 0)
                return;
            const QString& endLine = FLines.at(end.y());
            const int endClose = int(endLine.indexOf(u'>', end.x()));
            setSelection({i, y}, {endClose < 0 ? int(endLine.size()) : endClose + 1, end.y()});
            return;
        }
    }
}

// ---- undo and change bookkeeping -------------------------------------------------------------

void TUniEditor::pushUndo(TUndoKind kind)
{
    ++FUndoID;
    // Each record holds the whole line list and the caret. Once the stack exceeds kMaxUndos the
    // oldest record is dropped.
    FUndo.push_back({FUndoID, kind, FLines, FActPos});
    if (FUndo.size() > size_t(kMaxUndos))
        FUndo.erase(FUndo.begin());
}

bool TUniEditor::undo()
{
    // Undo restores the newest snapshot and pushes nothing, so there is no redo. Read-only editors
    // refuse it. changed() marks the text modified even when the snapshot equals the loaded text.
    if (FUndo.empty() || FReadOnly)
        return false;
    const UndoRecord r = FUndo.back();
    FUndo.pop_back();
    FLines = r.lines;
    FActPos = r.caret;
    clearSelection();
    changed();
    return true;
}

// The line argument is ignored. The method restores the one-line invariant and clamps the caret
// line; the column is not clamped.
void TUniEditor::changed(int)
{
    FModified = true;
    if (FLines.isEmpty())
        FLines << QString();
    FActPos.setY(std::clamp(FActPos.y(), 0, int(FLines.size()) - 1));
    updateCaretInfo();
    ensureCaretVisible();
    viewport()->update();
    emit textChanged();
}

void TUniEditor::updateCaretInfo()
{
    const QString line = GetLineString();
    const int x = FActPos.x();
    FActCharRef.clear();
    // FActCharRef is set when the caret is inside or directly after a character reference: the
    // nearest "&#" starting before the caret, whose ';' lies at or after x - 1. In "a&#x6A9;b",
    // carets 5 and 8 give "&#x6A9;"; caret 9 gives nothing.
    const int amp = int(line.lastIndexOf(QLatin1String("&#"), std::max(0, x - 1)));
    if (amp >= 0 && amp < x) {
        const int semi = int(line.indexOf(u';', amp));
        if (semi >= x - 1 && semi >= 0)
            FActCharRef = line.mid(amp, semi - amp + 1);
    }
    emit caretMoved(FActPos);
}

void TUniEditor::addMessage(const QString& msg)
{
    if (!FMessages)
        return;
    if (msg == QLatin1String("EMPTY")) {
        FMessages->clear();
        FMessageCounter = 0;
        return;
    }
    // Newest messages come first, prefixed with a six-digit zero-padded counter and a space, e.g.
    // "000012 caret 3,4". mid(7) strips that prefix, so a repeat of the newest message replaces it
    // with the new counter instead of stacking.
    const QString line = QStringLiteral("%1 ").arg(FMessageCounter++, 6, 10, QLatin1Char('0')) + msg;
    if (!FMessages->isEmpty() && FMessages->first().mid(7) == msg)
        (*FMessages)[0] = line;
    else
        FMessages->prepend(line);
}

// refuse shows the message and returns false, so callers can write return refuse(...).
bool TUniEditor::refuse(const QString& message)
{
    emb_(message);
    return false;
}

bool TUniEditor::editable()
{
    // Read-only refuses silently; protected text refuses with a message.
    if (FReadOnly)
        return false;
    if (FProtectText)
        return refuse(messageProtected());
    return true;
}

// Counts only while FProtectElements is set. True when either end lies inside a tag, when the
// selection starts on a '<', or when it ends right after one.
bool TUniEditor::selectionTouchesTag() const
{
    if (!FProtectElements || !hasSelection())
        return false;
    const QPoint s = normStart(), e = normEnd();
    const QString& sl = FLines.at(s.y());
    const QString& el = FLines.at(e.y());
    if (posInsideTag(sl, s.x()) || posInsideTag(el, e.x()))
        return true;
    return (s.x() < sl.size() && sl[s.x()] == u'<') || (e.x() > 0 && e.x() <= el.size() && el[e.x() - 1] == u'<');
}

// The head of the first line joins the tail of the last, and the lines between are removed; the
// caret goes to the start. No undo record is pushed and nothing is notified: callers do both.
void TUniEditor::deleteRange(QPoint from, QPoint till)
{
    if (till.y() < from.y() || (till.y() == from.y() && till.x() < from.x()))
        std::swap(from, till);
    const QString head = FLines.at(from.y()).left(from.x());
    const QString tail = FLines.at(till.y()).mid(till.x());
    FLines[from.y()] = head + tail;
    for (int y = till.y(); y > from.y(); --y)
        FLines.removeAt(from.y() + 1);
    FActPos = from;
}

void TUniEditor::insertText(const QString& t)
{
    QString& line = FLines[FActPos.y()];
    // A caret past the line end first pads the line with spaces up to the caret.
    if (FActPos.x() > line.size())
        line += QString(FActPos.x() - line.size(), u' ');
    const QStringList parts = splitLines(t);
    // In single-line mode, or for text without breaks, the parts are joined with spaces and
    // inserted in place.
    if (FSingleLine || parts.size() == 1) {
        const QString flat = parts.join(u' ');
        line.insert(FActPos.x(), flat);
        FActPos.rx() += int(flat.size());
        return;
    }
    // Otherwise the line is split: the first part ends the current line, the others become new
    // lines, and the old tail is appended to the last one. The caret lands between the inserted
    // text and that tail, e.g. "abXY" with caret 2 and parts "1" and "2" gives "ab1" and "2XY"
    // with the caret at (1,1).
    const QString tail = line.mid(FActPos.x());
    line = line.left(FActPos.x()) + parts.first();
    for (int i = 1; i < parts.size(); ++i)
        FLines.insert(FActPos.y() + i, parts.at(i));
    const int lastY = FActPos.y() + int(parts.size()) - 1;
    FActPos = {int(FLines[lastY].size()), lastY};
    FLines[lastY] += tail;
}

void TUniEditor::writeChars(const QString& s)
{
    QString& line = FLines[FActPos.y()];
    if (FActPos.x() > line.size())
        line += QString(FActPos.x() - line.size(), u' ');
    // Works per QChar, so a surrogate pair takes two steps. In overwrite mode existing characters
    // are replaced and anything past the end is inserted; the caret advances by one each time.
    for (QChar c : s) {
        if (FOverwrite && FActPos.x() < line.size())
            line[FActPos.x()] = c;
        else
            line.insert(FActPos.x(), c);
        FActPos.rx()++;
    }
}

// ---- editing --------------------------------------------------------------------------------

void TUniEditor::ensureLines()
{
    // Forms may write the line list directly; keep at least one line and the caret on a line.
    if (FLines.isEmpty())
        FLines << QString();
    // The column is only kept non-negative, not limited to the line length. A selection end on a
    // missing line drops the whole selection.
    FActPos.setY(std::clamp(FActPos.y(), 0, int(FLines.size()) - 1));
    FActPos.setX(std::max(0, FActPos.x()));
    auto valid = [this](QPoint p) { return p.y() >= 0 && p.y() < FLines.size() && p.x() >= 0; };
    if (!valid(FMarkStart) || !valid(FMarkEnd))
        FMarkStart = FMarkEnd = FAnchor = {-1, -1};
}

// Typing one character follows a fixed order: line invariants, editability, display-mode refusals,
// replacing the selection, tag protection, dead-key composition, an undo record, writing the text
// directly or through the table, updating FMemoryLine, and changed().
bool TUniEditor::typeChar(QChar c)
{
    ensureLines();
    if (!editable())
        return false;
    if (FDisplayType == dtFullUnicode)
        return refuse(FOverwrite ? QStringLiteral("Key input does not work in full-Unicode-mode.")
                                 : QStringLiteral("Key input does not work in this mode."));
    if (FDisplayType == dtHideTags && (c == u'(' || c == u')' || c == u'*'))
        return refuse(QStringLiteral("This key is not allowed in this mode."));

    // The selection is deleted before the tag checks, so typing over a selection replaces it.
    if (!removeSelection())
        return false;

    const QString line = FLines.at(FActPos.y());
    const int x = FActPos.x();
    // In insert mode only a caret inside a tag is refused. Overwrite mode also refuses on tag
    // characters and on '>', which it would replace.
    if (FProtectElements) {
        if (!FOverwrite && posInsideTag(line, x))
            return refuse(QStringLiteral("You're within a tag"));
        if (FOverwrite && (posInsideTag(line, x) || charInTag(line, x) || (x < line.size() && line[x] == u'>')))
            return refuse(QStringLiteral("You're within a protected character element."));
    }

    DeadKey pending = pendingDeadKey();
    QChar k = c;
    // A non-null result means the pending dead key combined with c; the composed character is
    // typed instead and both dead-key flags are cleared.
    const QChar composed = composeDeadKey(pending, c);
    if (!composed.isNull()) {
        k = composed;
        aiguOpen = graveOpen = false;
        pending = DeadKey::None;
    }
    LastNewWideKey = k;
    addMessage(QStringLiteral("Press: ") + k);

    pushUndo(FOverwrite ? kOverwriteKey : kInsertKey);
    const int before = int(FLines.at(FActPos.y()).size());
    // FTableID of -1 means no translation table: the key is written as it is.
    if (FTableID == -1) {
        writeChars(QString(k));
    } else {
        // The table sees the character before the caret; at column 0 or past the line end it gets
        // a null character.
        const QChar previous = x > 0 && x <= line.size() ? line[x - 1] : QChar();
        const KeyOutcome o = FTable.translate(previous, k, pending);
        if (o.consumesDeadKey)
            aiguOpen = graveOpen = false;
        // With replacePrevious the caret steps back over the preceding character. Empty output
        // deletes it; otherwise the first output character overwrites it directly and the rest
        // goes through writeChars in the current mode. Example: previous 'a' with output "á"
        // leaves "á" and the caret where it was.
        if (o.replacePrevious) {
            FActPos.rx()--;
            QString& l = FLines[FActPos.y()];
            if (o.text.isEmpty()) {
                l.remove(FActPos.x(), 1);
            } else {
                l[FActPos.x()] = o.text[0];
                FActPos.rx()++;
                writeChars(o.text.mid(1));
            }
        } else {
            writeChars(o.text);
        }
    }
    if (FSingleLine) {
        // Keep the untranslated keys at the same positions as the text.
        const QString& now = FLines.at(0);
        // grown is how many characters the key added. FMemoryLine is padded to the old length or
        // the caret, whichever is larger. A growth of n inserts the key at x followed by n - 1
        // spaces; no growth overwrites column x. It is then cut to the text's length, so a key
        // that becomes two characters at column 3 sits at 3 with a space at 4.
        const int grown = int(now.size()) - before;
        FMemoryLine = FMemoryLine.leftJustified(std::max<int>(before, x), u' ');
        if (grown > 0)
            FMemoryLine.insert(std::min(x, int(FMemoryLine.size())), QString(k) + QString(grown - 1, u' '));
        else if (x < FMemoryLine.size())
            FMemoryLine[x] = k;
        FMemoryLine.truncate(now.size());
    }
    changed(FActPos.y());
    return true;
}

// The order is protection, then optional confirmation, then deletion; a refusal or a "No" leaves
// the text untouched.
bool TUniEditor::deleteSelectionByKey()
{
    if (selectionTouchesTag())
        return refuse(QStringLiteral("You're in a protected element."));
    if (FConfirmDelete && !yesNoDlg(QStringLiteral("Delete the selection?")))
        return false;
    removeSelection();
    changed();
    return true;
}

// Returns false only when tag protection refuses. An undo record is pushed only when text is
// deleted, and changed() is left to the caller.
bool TUniEditor::removeSelection()
{
    if (hasSelection()) {
        if (selectionTouchesTag())
            return refuse(QStringLiteral("You're in a protected element."));
        pushUndo(kDeleteSelection);
        deleteRange(normStart(), normEnd());
    }
    clearSelection();
    return true;
}

// Backspace. A selection goes to deleteSelectionByKey. Past the line end only the caret moves. At
// column 0 the line joins the previous one with the caret at the seam. Before a '>' the whole tag
// back to its '<' on the line goes. A surrogate pair is removed as one character.
bool TUniEditor::deleteLeft()
{
    ensureLines();
    if (!editable())
        return false;
    if (hasSelection())
        return deleteSelectionByKey();
    const QString line = FLines.at(FActPos.y());
    const int x = FActPos.x();
    if (x > line.size()) { // beyond the end: only the caret moves
        FActPos.rx()--;
        viewport()->update();
        return true;
    }
    if (x == 0) {
        if (FActPos.y() == 0)
            return false;
        if (FConfirmDelete && !yesNoDlg(QStringLiteral("Join the lines?")))
            return false;
        pushUndo(kLeftDelete);
        const int y = FActPos.y();
        const int joinX = int(FLines.at(y - 1).size());
        FLines[y - 1] += FLines.at(y);
        FLines.removeAt(y);
        FActPos = {joinX, y - 1};
        changed();
        return true;
    }
    const QChar c = line[x - 1];
    if (FProtectElements && charInTag(line, x - 1))
        return refuse(QStringLiteral("This is a protected element"));
    if (FConfirmDelete && !yesNoDlg(QStringLiteral("Delete?")))
        return false;
    int from = x - 1;
    TUndoKind kind = kLeftDelete;
    if (c == u'>') {
        // Example: "a<b>c" with the caret at 4 finds the '<' at 1 and removes "<b>", leaving the
        // caret at 1.
        const int open = int(line.lastIndexOf(u'<', x - 2));
        if (open >= 0) {
            from = open;
            kind = kDeleteTagTail;
        }
    } else if (c.isLowSurrogate() && from > 0 && line[from - 1].isHighSurrogate()) {
        --from;
    }
    pushUndo(kind);
    FLines[FActPos.y()].remove(from, x - from);
    FActPos.setX(from);
    changed(FActPos.y());
    return true;
}

// Delete key. At or past the line end the next line is joined on. On '<' the whole tag up to its
// '>' on the line is removed unless tags are protected. Characters inside a protected tag are
// refused, and a surrogate pair is removed together.
bool TUniEditor::deleteRight()
{
    ensureLines();
    if (!editable())
        return false;
    if (hasSelection())
        return deleteSelectionByKey();
    const int y = FActPos.y();
    const int x = FActPos.x();
    const QString line = FLines.at(y);
    if (x >= line.size()) {
        if (y + 1 >= FLines.size())
            return false;
        if (FConfirmDelete && !yesNoDlg(QStringLiteral("Join the lines?")))
            return false;
        pushUndo(kRightDelete);
        // The current line is padded with spaces up to the caret first, so the joined text starts
        // at the caret column: "ab" with the caret at 4 becomes "ab  " followed by the next line.
        FLines[y] = line.leftJustified(x, u' ') + FLines.at(y + 1);
        FLines.removeAt(y + 1);
        changed();
        return true;
    }
    const QChar c = line[x];
    int till = x + 1;
    TUndoKind kind = kRightDelete;
    if (c == u'<') {
        if (FProtectElements)
            return refuse(QStringLiteral("This is a protected element"));
        const int close = int(line.indexOf(u'>', x));
        if (close >= 0) {
            till = close + 1;
            kind = kDeleteTagHead;
        }
    } else if (FProtectElements && (charInTag(line, x) || (c == u'>' && posInsideTag(line, x)))) {
        // Delete inside a tag would break it just as Backspace would.
        return refuse(QStringLiteral("This is a protected element"));
    } else if (c.isHighSurrogate() && till < line.size() && line[till].isLowSurrogate()) {
        ++till;
    }
    if (FConfirmDelete && !yesNoDlg(QStringLiteral("Delete?")))
        return false;
    pushUndo(kind);
    FLines[y].remove(x, till - x);
    changed(y);
    return true;
}

// Splits the line at the caret, clamped to the line end so virtual columns are dropped. With
// FNewLineIndent, the leading spaces and tabs of the current line are copied, unless the moved
// text already starts with one. "    foo bar" split before "bar" gives "    foo " and "    bar",
// with the caret at (4,1).
bool TUniEditor::newLine()
{
    ensureLines();
    if (FReadOnly || FSingleLine)
        return false;
    if (FProtectText)
        return refuse(messageProtected());
    clearSelection();
    pushUndo(kInsertLines);
    const int y = FActPos.y();
    const QString line = FLines.at(y);
    const int x = std::min(FActPos.x(), int(line.size()));
    const QString rest = line.mid(x);
    QString indent;
    if (FNewLineIndent && !(rest.size() > 0 && isSpaceOrTab(rest[0]))) {
        int i = 0;
        while (i < line.size() && isSpaceOrTab(line[i]))
            ++i;
        indent = line.left(i);
    }
    FLines[y] = line.left(x);
    FLines.insert(y + 1, indent + rest);
    FActPos = {int(indent.size()), y + 1};
    changed();
    return true;
}

// Inserts spaces, never a tab character. Insert mode writes tabSpaces(x) spaces. Overwrite mode
// overwrites one character with a space and then inserts FIndentTabNumber - 1 more with overwrite
// switched off for that step.
bool TUniEditor::insertTab()
{
    ensureLines();
    if (FSingleLine || !editable())
        return false;
    const QString& line = FLines.at(FActPos.y());
    if (FProtectElements && posInsideTag(line, FActPos.x()))
        return refuse(QStringLiteral("You're within a tag"));
    clearSelection();
    pushUndo(FOverwrite ? kOverwriteKey : kInsertKey);
    if (FOverwrite) {
        writeChars(QStringLiteral(" "));
        const bool keep = FOverwrite;
        FOverwrite = false;
        writeChars(QString(FIndentTabNumber - 1, u' '));
        FOverwrite = keep;
    } else {
        writeChars(QString(tabSpaces(FActPos.x()), u' '));
    }
    changed(FActPos.y());
    return true;
}

void TUniEditor::copy()
{
    // Copies only when there is a selection; without one the clipboard stays as it was.
    if (hasSelection())
        ui::seam().setClipboardText(selectedText());
}

bool TUniEditor::cut()
{
    ensureLines();
    if (!hasSelection() || !editable())
        return false;
    // The protection check comes before the copy, so a refused cut leaves the clipboard unchanged.
    if (selectionTouchesTag())
        return refuse(QStringLiteral("You're in a protected element."));
    copy();
    removeSelection();
    changed();
    return true;
}

bool TUniEditor::paste()
{
    ensureLines();
    if (!editable())
        return false;
    const QString t = ui::seam().clipboardText();
    // An empty clipboard changes nothing, not even the selection.
    if (t.isEmpty())
        return false;
    if (!removeSelection())
        return false;
    // Protection is checked at the caret as it stands after the selection was deleted.
    if (FProtectElements && posInsideTag(FLines.at(FActPos.y()), FActPos.x()))
        return refuse(QStringLiteral("You're within a tag"));
    // Replacing a selection pushes two undo records, one for the deletion and one for the
    // insertion, so undoing the paste takes two steps.
    pushUndo(kInsertLines);
    insertText(t);
    changed();
    return true;
}

// ---- key translation ------------------------------------------------------------------------

int TUniEditor::setTranslateTable_(const QString& t, int id)
{
    // Loading a table switches translation on under id and clears any pending dead key; the return
    // value is always 0.
    FTable.read(t);
    FTableID = id;
    aiguOpen = graveOpen = false;
    return 0;
}

int TUniEditor::loadTranslateTable(const QString& fileName, int id)
{
    // Returns 1 for a blank name and 2 for a missing file, in both cases switching translation
    // off; 0 after loading. The file name is remembered only on success.
    if (fileName.trimmed().isEmpty()) {
        FTableID = -1;
        return 1;
    }
    if (!QFileInfo::exists(fileName)) {
        FTableID = -1;
        return 2;
    }
    StrList l;
    l.loadFromFile(fileName);
    setTranslateTable_(l.text(), id);
    FTranslateTableFN = fileName;
    return 0;
}

int TUniEditor::toggleTranslateTable_(const QString& t, int id)
{
    // With translation on, the call switches it off and returns -1; otherwise it loads t as
    // setTranslateTable_ does.
    if (FTableID != -1) {
        FTableID = -1;
        return -1;
    }
    return setTranslateTable_(t, id);
}

int setTranslateTable(TUniEditor* editor, const QString& text)
{
    // Uses table id 1; a null editor gives -1.
    return editor ? editor->setTranslateTable_(text, 1) : -1;
}

// ---- events ---------------------------------------------------------------------------------

void TUniEditor::moveCaret(QPoint p, bool extend)
{
    // Only the line is clamped to the text; the column may stay past the line end.
    p.setY(std::clamp(p.y(), 0, int(FLines.size()) - 1));
    p.setX(std::max(0, p.x()));
    if (extend) {
        // The first extending move anchors at the current caret; later ones keep that anchor and
        // move only the selection end, which is why normStart and normEnd sort the two.
        if (!hasSelection())
            FAnchor = FActPos;
        FMarkStart = FAnchor;
        FMarkEnd = p;
    } else {
        FMarkStart = FMarkEnd = FAnchor = {-1, -1};
    }
    FActPos = p;
    addMessage(QStringLiteral("caret %1,%2").arg(p.x()).arg(p.y()));
    updateCaretInfo();
    ensureCaretVisible();
    viewport()->update();
}

// Returns true when the key was handled as a command. On false, keyPressEvent types the event's
// text. page is one line less than the visible rows, so one line stays in view after paging.
bool TUniEditor::handleKeyDown(QKeyEvent* e)
{
    ensureLines();
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool alt = e->modifiers() & Qt::AltModifier;
    const int y = FActPos.y();
    const int x = FActPos.x();
    const int len = int(FLines.at(y).size());
    const int page = std::max(1, viewport()->height() / FLineHeight - 1);

    switch (e->key()) {
    case Qt::Key_Backspace:
        deleteLeft();
        return true;
    case Qt::Key_Delete:
        if (shift)
            cut();
        else
            deleteRight();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        newLine();
        return true;
    case Qt::Key_Tab:
        // Without FWantTabs, or with Ctrl or Alt held, Tab is left unhandled and keyPressEvent
        // passes it to the base class for focus movement.
        if (!FWantTabs || ctrl || alt)
            return false;
        insertTab();
        return true;
    case Qt::Key_Insert:
        if (shift) {
            paste();
        } else if (ctrl) {
            copy();
        } else {
            setOverwrite(!FOverwrite);
        }
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool right = e->key() == Qt::Key_Right;
        // Past the line end the arrows move one virtual column without consulting the layout.
        // Otherwise nextCursor returns -1 at the end of the layout, and the caret wraps to the
        // start of the next line or the end of the previous one.
        int n = x > len ? (right ? x + 1 : x - 1) : nextCursor(y, x, right, ctrl);
        if (n >= 0) {
            moveCaret({n, y}, shift);
        } else if (right && y + 1 < FLines.size()) {
            moveCaret({0, y + 1}, shift);
        } else if (!right && y > 0) {
            moveCaret({int(FLines.at(y - 1).size()), y - 1}, shift);
        }
        return true;
    }
    case Qt::Key_Up:
        if (y > 0)
            moveCaret({verticalTarget(y, x, y - 1), y - 1}, shift);
        return true;
    case Qt::Key_Down:
        if (y + 1 < FLines.size())
            moveCaret({verticalTarget(y, x, y + 1), y + 1}, shift);
        return true;
    case Qt::Key_PageUp: {
        const int ny = std::max(0, y - page);
        // The view scrolls by a page and the caret moves by a page at the same pixel x; the scroll
        // bar clamps its value at either end.
        verticalScrollBar()->setValue(verticalScrollBar()->value() - page);
        moveCaret({verticalTarget(y, x, ny), ny}, shift);
        return true;
    }
    case Qt::Key_PageDown: {
        const int ny = std::min(int(FLines.size()) - 1, y + page);
        verticalScrollBar()->setValue(verticalScrollBar()->value() + page);
        moveCaret({verticalTarget(y, x, ny), ny}, shift);
        return true;
    }
    case Qt::Key_Home:
        moveCaret(ctrl ? QPoint(0, 0) : QPoint(0, y), shift);
        return true;
    case Qt::Key_End:
        moveCaret(ctrl ? QPoint(int(FLines.last().size()), int(FLines.size()) - 1) : QPoint(len, y), shift);
        return true;
    case Qt::Key_Menu:
        // The popup opens below the caret line at the caret's x position.
        FPopup->popup(viewport()->mapToGlobal(QPoint(int(caretPixelX(y, x)), (y - verticalScrollBar()->value() + 1) * FLineHeight)));
        return true;
    case Qt::Key_Dead_Acute:
        // A dead key only sets its own flag and clears the other; typeChar consumes it with the
        // next character.
        aiguOpen = true;
        graveOpen = false;
        return true;
    case Qt::Key_Dead_Grave:
        graveOpen = true;
        aiguOpen = false;
        return true;
    default:
        break;
    }
    // Ctrl without Alt: the shortcuts below, and any other such key returns false. keyPressEvent
    // skips typing for Ctrl without Alt, so those keys type nothing, while Ctrl+Alt combinations
    // still type their text.
    if (ctrl && !alt) {
        switch (e->key()) {
        case Qt::Key_A:
            selectAll();
            return true;
        case Qt::Key_C:
            copy();
            return true;
        case Qt::Key_X:
            cut();
            return true;
        case Qt::Key_V:
            paste();
            return true;
        case Qt::Key_Z:
            undo();
            return true;
        case Qt::Key_S:
            if (FCtrlSEnabled)
                Save();
            return true;
        default:
            return false;
        }
    }
    // With a translation table active, that physical key acts as a dead key: acute without Shift,
    // grave with Shift.
    if (FTableID != -1 && !ctrl && !alt && isDeadKeyPosition(e)) {
        aiguOpen = !shift;
        graveOpen = shift;
        return true;
    }
    return false;
}

void TUniEditor::keyPressEvent(QKeyEvent* e)
{
    FCaretOn = true;
    bool handled = handleKeyDown(e);
    if (!handled) {
        const QString t = e->text();
        const bool ctrl = e->modifiers() & Qt::ControlModifier;
        const bool alt = e->modifiers() & Qt::AltModifier;
        // Characters up to 31 are dropped. OnKeyPress is emitted for each typed character even
        // when typeChar refused it.
        if (!t.isEmpty() && !(ctrl && !alt)) {
            for (QChar c : t) {
                if (c.unicode() <= 31)
                    continue;
                typeChar(c);
                handled = true;
                emit OnKeyPress(c);
            }
        }
    }
    // OnKeyDown is emitted for every key after handling. Only an unhandled Tab reaches the base
    // class, for focus movement; every other key is accepted so it does not reach the parent.
    emit OnKeyDown(e);
    if (!handled && e->key() == Qt::Key_Tab)
        QAbstractScrollArea::keyPressEvent(e);
    else
        e->accept();
}

void TUniEditor::keyReleaseEvent(QKeyEvent* e)
{
    const QString& line = GetLineString();
    const int x = FActPos.x();
    FToken.clear();
    // FToken holds the whole tag the caret is in or in front of: from the last '<' at or before
    // the caret to the next '>'. In "a<b c>d" a caret at 3 gives "<b c>"; otherwise it stays
    // empty.
    if (posInsideTag(line, x) || (x < line.size() && line[x] == u'<')) {
        const int open = int(line.lastIndexOf(u'<', std::min(x, int(line.size()) - 1)));
        const int close = int(line.indexOf(u'>', std::max(open, 0)));
        if (open >= 0 && close > open)
            FToken = line.mid(open, close - open + 1);
    }
    emit OnKeyUp(e);
    e->accept();
}

void TUniEditor::inputMethodEvent(QInputMethodEvent* e)
{
    // Committed input-method text goes through typeChar like keys; control characters are dropped
    // and preedit text is ignored.
    for (QChar c : e->commitString()) {
        if (c.unicode() > 31) {
            typeChar(c);
            emit OnKeyPress(c);
        }
    }
    e->accept();
}

bool TUniEditor::focusNextPrevChild(bool next)
{
    // Returning false keeps Tab inside a multi-line editor that wants tabs; single-line editors
    // let Tab move the focus.
    if (FWantTabs && !FSingleLine)
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void TUniEditor::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(e);
        return;
    }
    setFocus();
    // Shift extends the selection from the anchor; the press also starts a drag that
    // mouseMoveEvent follows.
    moveCaret(posAt(e->position().toPoint()), e->modifiers() & Qt::ShiftModifier);
    FDragging = true;
}

void TUniEditor::mouseMoveEvent(QMouseEvent* e)
{
    // Dragging always extends, from the anchor set when the button was pressed.
    if (FDragging && (e->buttons() & Qt::LeftButton))
        moveCaret(posAt(e->position().toPoint()), true);
}

void TUniEditor::mouseDoubleClickEvent(QMouseEvent* e)
{
    FDragging = false;
    // selectElementAtCaret reads FActPos, so the caret is set to the clicked position first.
    FActPos = posAt(e->position().toPoint());
    selectElementAtCaret();
}

void TUniEditor::focusInEvent(QFocusEvent* e)
{
    addMessage(QStringLiteral("focus in"));
    QAbstractScrollArea::focusInEvent(e);
    viewport()->update();
}

void TUniEditor::focusOutEvent(QFocusEvent* e)
{
    addMessage(QStringLiteral("focus out"));
    FDragging = false;
    QAbstractScrollArea::focusOutEvent(e);
    viewport()->update();
}

void TUniEditor::contextMenuEvent(QContextMenuEvent* e)
{
    // The menu opens where the event happened and offers the same actions as the constructor set
    // up.
    FPopup->popup(e->globalPos());
}
