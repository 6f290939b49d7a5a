/*
 * Keeps the installed host in a file-local pointer and scans its six editor slots for another
 * editor holding the same record lock.
 */
#include "editorHost.h"

#include "TfrEditor.h"

namespace {
EditorHost* installedHost = nullptr;
}

EditorHost* editorHost() { return installedHost; }
void setEditorHost(EditorHost* host) { installedHost = host; }

bool anotherEditorHolds(const TfrEditor* self, const QString& id)
{
    if (!installedHost || id.trimmed().isEmpty())
        return false;
    for (int i = 0; i < 6; ++i) {
        const TfrEditor* e = installedHost->getEditor(i);
        if (!e || e == self)
            continue;
        const EditorSession& s = e->session;
        // An editor that opened the record under another user's lock holds no lock of ours, so it
        // does not count.
        if (s.lastLoadedID == id && !s.lastLockedByOther && s.dict == self->session.dict && s.rest == self->session.rest &&
            s.user == self->session.user)
            return true;
    }
    return false;
}
