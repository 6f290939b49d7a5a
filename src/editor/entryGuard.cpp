/*
 * Implements the editor's user decisions through the UI seam: whether an entry may be left, and
 * the questions for deleting, restoring and showing a changed record. idTypingGoesOn sorts key
 * releases for the id-change prompt.
 */
#include "entryGuard.h"

#include "uiseam.h"

bool mayLeaveEntry(const EntryToLeave& entry, const std::function<bool()>& save, const std::function<void()>& discard)
{
    if (!entry.unsaved)
        return true;
    if (entry.autoSave)
        return save();
    // Yes returns whatever save reports, so a failed save keeps the entry. Only Cancel falls
    // through to false.
    switch (ui::seam().yesNoCancel(QStringLiteral("Save changes to ") + entry.id + QLatin1Char('?'))) {
    case ui::Answer::Yes:
        return save();
    case ui::Answer::No:
        // discard may be empty; dropping the changes still lets the text go.
        if (discard)
            discard();
        return true;
    case ui::Answer::Cancel:
        break;
    }
    return false;
}

bool confirmDelete(const QString& id)
{
    return ui::seam().question(QStringLiteral("Do you really want to delete this record?\r\n   ID: ") + id);
}

bool confirmRestore(const QString& id, const QString& dt)
{
    return ui::seam().question(QStringLiteral("Replace the current record ") + id + QStringLiteral(" with the version of ") +
                               dt + QLatin1Char('?'));
}

bool askToShowCurrent(const QString& id, const QString& by, const QString& at)
{
    return ui::seam().question(id + QStringLiteral(" was changed since you opened it (by ") + by + QStringLiteral(" at ") +
                               at + QStringLiteral("). Open the current version beside yours?"));
}

bool idTypingGoesOn(int key, Qt::KeyboardModifiers modifiers, const QString& text, bool caretOnIdLines)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_unknown:
        return true;
    default:
        break;
    }
    // Ctrl or Alt combinations count as commands and end typing. Off the id lines, every key that
    // is not a modifier ends it.
    if (!caretOnIdLines || (modifiers & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        // Other keys continue typing only when their text starts with a printable character: 'a'
        // goes on, while Tab ("\t") or Enter ("\r") ends it.
        return !text.isEmpty() && text.at(0).isPrint();
    }
}
