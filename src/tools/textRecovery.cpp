/*
 * Registers the text editor's two panes with a WindowRecovery under "text", each with a changed
 * flag, a reader of its text, a restorer and its file name, and reports every edit of either pane
 * to it; the caller receives the recovery object, parented to the window.
 */
#include "textRecovery.h"

#include "TfrText.h"
#include "windowRecovery.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

WindowRecovery* keepTextEditorTexts(TfrText* w)
{
    auto* r = new WindowRecovery(w, QStringLiteral("text"), [] { return QMap<QString, QString>(); });
    r->keep({QStringLiteral("primary"), QStringLiteral("the primary text"), [w] { return w->bText1Changed; },
             [w] { return w->smText->toPlainText(); },
             [w](const QString& text, const QString& file) {
                 // Set before the file name is written, so a handler reacting to the name change
                 // sees a changed text and does not load the file over the restored one.
                 w->bText1Changed = true; // before the file name changes: nothing is loaded over it
                 if (!file.isEmpty())
                     w->cbFN->setEditText(file);
                 w->smText->setPlainText(text);
             },
             [w] { return w->cbFN->currentText().trimmed(); }});
    r->keep({QStringLiteral("secondary"), QStringLiteral("the secondary text"), [w] { return w->bText2Changed; },
             [w] { return w->smSecondary->toPlainText(); },
             [w](const QString& text, const QString& file) {
                 w->bText2Changed = true;
                 if (!file.isEmpty())
                     w->edSecondaryFN->setText(file);
                 w->smSecondary->setPlainText(text);
             },
             [w] { return w->edSecondaryFN->text().trimmed(); }});
    // Every edit of either pane tells the recovery that something changed.
    for (QPlainTextEdit* pane : {w->smText, w->smSecondary})
        QObject::connect(pane, &QPlainTextEdit::textChanged, r, [r] { r->changed(); });
    return r;
}
