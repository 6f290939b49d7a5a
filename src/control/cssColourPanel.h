#pragma once
// Beside the site's style sheet editor: when the caret stands in an "rgb(…)" expression, a swatch,
// the colour's text and a palette preset to it; a colour picked there replaces the expression in
// the caret line.
#include <QWidget>

class QColorDialog;
class QLabel;
class QsciScintilla;

class CssColourPanel : public QWidget {
    Q_OBJECT
public:
    CssColourPanel(QsciScintilla* editor, QWidget* parent = nullptr);

    // Reads the caret position; shows or hides swatch, text and palette.
    void caretMoved();
    // As if the colour had been picked in the palette.
    void pick(const QColor& c);

    QLabel* swatch = nullptr;
    QLabel* colourText = nullptr;
    QColorDialog* palette = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Swatch and text show the colour (a colour text that does not parse leaves the swatch empty).
    void showColour(const QString& text, const QColor& c);

    QsciScintilla* editor_;
    QString current_; // the colour text the caret stands in; empty outside one
};
