// The editor actions that reach beyond the entry: the dictionary collector, the quick query's
// translation dictionary, the other editor windows and the recording panel.
#include "actionDispatcher.h"

#include "editorTools.h"
#include "entryTextActions.h"
#include "soundActions.h"
#include "uiseam.h"

#include <QFileInfo>

namespace {

// The recording's length as a dur value; empty (and said why) when the file is not there.
QString recordedDuration(ActionHost& h)
{
    // Each failure shows its own message and returns an empty string, so the caller only tests
    // isEmpty. The order of the checks decides which message the user sees.
    const QString path = h.soundPath();
    if (path.isEmpty()) {
        ui::seam().message(QStringLiteral("Enter a file name first"));
        return QString();
    }
    if (!QFileInfo(path).isFile()) {
        ui::seam().message(QStringLiteral("Could not find ") + path + QStringLiteral("."));
        return QString();
    }
    // A negative length is treated as a file that is not WAV.
    const qint64 ms = wavDurationMs(path);
    if (ms < 0) {
        ui::seam().message(path + QStringLiteral(" is not a WAV file."));
        return QString();
    }
    return w3cDuration(ms);
}

} // namespace

// Returns true only when the action was carried out. False covers an action this switch does not
// handle (the default case), a missing tool or window, and every case that reported a problem.
bool ActionDispatcher::besideAction(KeySource source, Action action)
{
    ActionHost& h = host_;
    EditorTools* tools = editorTools();
    switch (action) {
    case Action::insertURL:
    case Action::copyFromBrowser:
    case Action::insertWordForms: {
        // With no tools object the result is nullopt, the same as a tool that has nothing to give,
        // and both end in notAvailable.
        const std::optional<QString> text = !tools ? std::nullopt
            : action == Action::insertURL       ? tools->collectorAddress()
            : action == Action::copyFromBrowser ? tools->browserSelection()
                                                : tools->collectedWordForms();
        if (!text) {
            h.notAvailable(actionName(action));
            return false;
        }
        // insertURL fills every "{bibl}" placeholder in the entry when there is one; otherwise it
        // inserts at the selection, even when the address is empty. The other two actions refuse
        // blank text.
        if (action == Action::insertURL && h.entryText().contains(QStringLiteral("{bibl}"))) {
            h.setEntryText(QString(h.entryText()).replace(QStringLiteral("{bibl}"), *text));
        } else if (action != Action::insertURL && text->trimmed().isEmpty()) {
            ui::seam().message(action == Action::copyFromBrowser ? QStringLiteral("You did not select anything.")
                                                                 : QStringLiteral("There are no word forms to insert."));
            return false;
        } else {
            h.setSelText(*text);
        }
        h.entryRewritten();
        return true;
    }
    case Action::goToTransQuery:
        if (!tools || !h.editorWindow()) {
            h.notAvailable(actionName(action));
            return false;
        }
        tools->goToTransQuery(h.editorWindow());
        return true;
    case Action::goToNextEditor: {
        // The editors after this one, round to the first.
        const int self = h.editorNumber();
        // With this editor being 3, the tries run 4, 5, 6, 1, 2 (k = 6 gives 3, which is skipped).
        // The first goToEditor that succeeds ends the search.
        for (int k = 1; k <= 6; ++k) {
            const int n = (self + k - 1) % 6 + 1;
            if (n != self && h.goToEditor(n, source == KeySource::QueryField))
                return true;
        }
        return false;
    }
    case Action::switchGraphicEditor2:
        h.switchFormPage(source == KeySource::FormField);
        return true;
    case Action::toggleKeepData:
        h.toggleKeepData();
        return true;
    case Action::target2cb: {
        // Takes the value of the first target="…" attribute in the caret line; a blank value
        // counts as none.
        const QString target = attributeInLine(h.lineText(h.caretLine()), QStringLiteral("target"));
        if (target.trimmed().isEmpty()) {
            ui::seam().message(QStringLiteral("Could not extract id"));
            return false;
        }
        ui::seam().setClipboardText(target);
        return true;
    }
    case Action::insertSoundDurationInLine: {
        const QString dur = recordedDuration(h);
        if (dur.isEmpty())
            return false;
        const int line = h.caretLine();
        h.setLineText(line, durationInLine(h.lineText(line), h.caretColumn(), dur));
        return true;
    }
    case Action::insertMediaElement: {
        // Without a recording yet the element still names the file the recording will have.
        const QString name = h.soundFileName();
        if (name.isEmpty()) {
            ui::seam().message(QStringLiteral("Enter a file name first"));
            return false;
        }
        // A missing file gives -1, and the element is then written without a duration.
        const qint64 ms = QFileInfo(h.soundPath()).isFile() ? wavDurationMs(h.soundPath()) : -1;
        h.setSelText(mediaElement(name, ms < 0 ? QString() : w3cDuration(ms)));
        return true;
    }
    default:
        return false;
    }
}
