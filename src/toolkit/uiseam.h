#pragma once
// Every message box, yes/no question, file dialog, text prompt and clipboard access of both
// programs goes through this seam. The program installs the Qt implementation; tests install a
// scripted one so that no modal dialog ever blocks a test run.
#include <QColor>
#include <QString>

namespace ui {

enum class Answer { Yes, No, Cancel };

class Seam {
public:
    virtual ~Seam() = default;
    // A modal box captioned "Message" with one OK button.
    virtual void message(const QString& text) = 0;
    // A confirmation question with Yes and No; true for Yes.
    virtual bool question(const QString& text) = 0;
    // A question with Yes, No and Cancel (closing the box is Cancel).
    virtual Answer yesNoCancel(const QString& text) = 0;
    // A question about unsaved text with Save (Yes), Discard (No) and Cancel; closing the box is
    // Cancel. Without a box of its own it is the Yes/No/Cancel question.
    virtual Answer saveDiscardCancel(const QString& text) { return yesNoCancel(text); }
    // File dialogs; an empty result means the user cancelled.
    virtual QString openFileName(const QString& dir, const QString& filter) = 0;
    virtual QString saveFileName(const QString& dir, const QString& filter) = 0;
    virtual QString directoryName(const QString& dir) = 0;
    // A one-line text prompt; ok is false when the user cancelled.
    virtual QString inputText(const QString& caption, const QString& prompt, const QString& value, bool* ok) = 0;
    // A colour chooser starting at initial; invalid when the user cancelled.
    virtual QColor chooseColour(const QColor& initial) = 0;
    virtual QString clipboardText() = 0;
    virtual void setClipboardText(const QString& text) = 0;
};

// The installed seam (the Qt implementation unless another one was installed).
Seam& seam();
// Installs s (not owned); nullptr restores the Qt implementation.
void setSeam(Seam* s);

} // namespace ui
