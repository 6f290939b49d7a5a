/*
 * Supplies the Qt implementation of the Seam interface and the switch between it and a replacement
 * that has been installed. Each QtSeam method either opens a modal Qt dialog parented to the
 * currently active window or touches the application clipboard, and it maps the result onto Seam's
 * return types. seam() returns the installed seam when one is set and the built-in QtSeam
 * otherwise. setSeam only stores the pointer.
 */
#include "uiseam.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace ui {
namespace {

class QtSeam final : public Seam {
public:
    void message(const QString& text) override
    {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Message"), text, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.exec();
    }
    bool question(const QString& text) override
    {
        // Any result other than Yes, including closing the box, counts as No and returns false.
        return QMessageBox::question(QApplication::activeWindow(), QStringLiteral("Confirm"), text,
                                     QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    }
    Answer yesNoCancel(const QString& text) override
    {
        const auto b = QMessageBox::question(QApplication::activeWindow(), QStringLiteral("Confirm"), text,
                                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                             QMessageBox::Cancel);
        // Any result other than Yes or No, such as closing the box, maps to Cancel.
        return b == QMessageBox::Yes ? Answer::Yes : b == QMessageBox::No ? Answer::No : Answer::Cancel;
    }
    Answer saveDiscardCancel(const QString& text) override
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text,
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QApplication::activeWindow());
        // Enter saves, while Escape and closing the box both come back as Cancel.
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        const int b = box.exec();
        // Save maps to Yes and Discard to No, so callers can treat this box the same way as
        // yesNoCancel.
        return b == QMessageBox::Save ? Answer::Yes : b == QMessageBox::Discard ? Answer::No : Answer::Cancel;
    }
    QString openFileName(const QString& dir, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), dir, filter);
    }
    QString saveFileName(const QString& dir, const QString& filter) override
    {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), dir, filter);
    }
    QString directoryName(const QString& dir) override
    {
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), QString(), dir);
    }
    QString inputText(const QString& caption, const QString& prompt, const QString& value, bool* ok) override
    {
        return QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal, value, ok);
    }
    QColor chooseColour(const QColor& initial) override
    {
        return QColorDialog::getColor(initial, QApplication::activeWindow());
    }
    QString clipboardText() override
    {
        // Without a clipboard object the text is empty, and setClipboardText below skips the
        // write.
        return QGuiApplication::clipboard() ? QGuiApplication::clipboard()->text() : QString();
    }
    void setClipboardText(const QString& text) override
    {
        if (QGuiApplication::clipboard())
            QGuiApplication::clipboard()->setText(text);
    }
};

QtSeam qtSeam;
// While this is null, seam() falls back to qtSeam.
Seam* installed = nullptr;

} // namespace

Seam& seam() { return installed ? *installed : qtSeam; }
void setSeam(Seam* s) { installed = s; }

} // namespace ui
