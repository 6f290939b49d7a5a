/*
 * Shows a panel beside a QScintilla editor that follows the caret and lets the user repick an rgb
 * colour in place. Key and mouse releases in the editor or its viewport call caretMoved. It asks
 * rgbAtCaret for the expression around the caret column and remembers its text in current_. It
 * shows or hides the panel and presets the embedded colour dialog without signals. A colour picked
 * in the dialog reaches pick, which rewrites the caret line with rgbText of the new colour and
 * updates current_, so a later pick finds the new text.
 */
#include "cssColourPanel.h"

#include "apputil.h"
#include "siteStyleTools.h"

#include <Qsci/qsciscintilla.h>
#include <QColorDialog>
#include <QEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

CssColourPanel::CssColourPanel(QsciScintilla* editor, QWidget* parent) : QWidget(parent), editor_(editor)
{
    swatch = new QLabel(this);
    swatch->setFixedSize(48, 20);
    swatch->setAutoFillBackground(true);
    colourText = new QLabel(this);
    palette = new QColorDialog(this);
    // Qt::Widget embeds the colour dialog in the panel instead of opening a window of its own, and
    // NoButtons leaves no OK or Cancel to press.
    palette->setWindowFlags(Qt::Widget);
    palette->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(swatch);
    row->addWidget(colourText, 1);
    l->addLayout(row);
    l->addWidget(palette);
    connect(palette, &QColorDialog::currentColorChanged, this, &CssColourPanel::pick);
    // Both the editor and its viewport are watched, because mouse releases arrive at the viewport
    // and key releases at the editor.
    editor_->installEventFilter(this);
    editor_->viewport()->installEventFilter(this);
    // Hidden until the caret first stands in an rgb expression.
    setVisible(false);
}

bool CssColourPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease || event->type() == QEvent::MouseButtonRelease)
        caretMoved();
    // The filter only observes: the base result is returned, so the editor still handles every
    // event.
    return QWidget::eventFilter(watched, event);
}

namespace {
// A line of the editor without its line break.
QString lineText(QsciScintilla* e, int line)
{
    QString t = e->text(line);
    // Both CR and LF are chopped, so a CRLF line loses both and column offsets match the visible
    // text.
    while (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r')))
        t.chop(1);
    return t;
}
} // namespace

void CssColourPanel::showColour(const QString& text, const QColor& c)
{
    colourText->setText(text);
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, c.isValid() ? c : QColor(Qt::transparent));
    swatch->setPalette(p);
}

void CssColourPanel::caretMoved()
{
    int line = 0, col = 0;
    editor_->getCursorPosition(&line, &col);
    const RgbSpan span = rgbAtCaret(lineText(editor_, line), col);
    // current_ is set even when no span is found, so pick can tell whether the caret is inside a
    // colour.
    current_ = span.text;
    const QColor c = rgb2TColor(span.text);
    setVisible(span.valid());
    if (!span.valid())
        return;
    showColour(span.text, c);
    // Presetting the palette is not a pick: the text stays as it is written.
    const QSignalBlocker block(palette);
    if (c.isValid())
        palette->setCurrentColor(c);
}

void CssColourPanel::pick(const QColor& c)
{
    if (current_.isEmpty() || !c.isValid())
        return;
    int line = 0, col = 0;
    editor_->getCursorPosition(&line, &col);
    const QString newText = rgbText(c);
    const QString old = lineText(editor_, line);
    QString text = old;
    // QString::replace changes every occurrence in the line: in "a: rgb(1,2,3); b: rgb(1,2,3)"
    // both expressions take the new colour, not only the one under the caret.
    text.replace(current_, newText);
    // The whole caret line is selected and replaced, with its end measured in UTF-8 bytes rather
    // than characters.
    editor_->setSelection(line, 0, line, int(old.toUtf8().size()));
    editor_->replaceSelectedText(text);
    // Puts the caret back at the column it had before the replacement.
    editor_->setCursorPosition(line, col);
    current_ = newText;
    showColour(newText, c);
}
