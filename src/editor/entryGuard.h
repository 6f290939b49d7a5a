#pragma once
// The one decision taken before an editor's entry text is replaced or the editor closed: may the
// text go? Unchanged text may. With automatic saving the text is saved first and may go only
// when the save succeeded; otherwise the user is asked "Save changes to ID?" with Yes (save, go
// on when it succeeded), No (drop the changes) and Cancel (leave everything as it is).
#include <QString>
#include <Qt>
#include <functional>

struct EntryToLeave {
    bool unsaved = false;   // the unsaved mark is set
    bool autoSave = false;  // "Automatic (only BaseX)" is on
    QString id;             // the record id the question names
};

// save returns true when the server took the text (it shows its own reasons otherwise);
// discard is called when the user drops the changes. True: the text may be replaced.
bool mayLeaveEntry(const EntryToLeave& entry, const std::function<bool()>& save, const std::function<void()>& discard);

// Deleting a record on the server: "Do you really want to delete this record?\r\n   ID: ID".
bool confirmDelete(const QString& id);
// Saving a version shown as "Historical" replaces the current record: "Replace the current record
// ID with the version of DT?"
bool confirmRestore(const QString& id, const QString& dt);
// A save refused because the record changed since it was loaded: "ID was changed since you
// opened it (by USER at DT). Open the current version beside yours?"
bool askToShowCurrent(const QString& id, const QString& by, const QString& at);

// Whether a key release leaves the user typing in the entry's id, so that "ID has changed. Do
// you want to save?" must wait: a modifier alone (Shift, Ctrl, Alt, ...) never ends typing; on the
// id's lines neither do characters, Backspace, Delete and moves along the line. Other keys, a
// command key (with Ctrl or Alt) and any key once the caret has left the id's lines end it.
bool idTypingGoesOn(int key, Qt::KeyboardModifiers modifiers, const QString& text, bool caretOnIdLines);
