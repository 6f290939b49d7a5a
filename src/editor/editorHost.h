#pragma once
// What an entry editor needs from the window that owns it (the control window): the login, the
// other editors, and a way to be destroyed outside its own event handlers.
#include <QString>

class TfrEditor;

class EditorHost {
public:
    virtual ~EditorHost() = default;
    // The user id and the password as typed on the "Login" page.
    virtual QString userId() const = 0;
    virtual QString password() const = 0;
    // The editor in slot i (0 to 5), or nullptr.
    virtual TfrEditor* getEditor(int i) const = 0;
    // Puts caption on the kill list; the editor is destroyed on a later timer tick.
    virtual void killEditor(const QString& caption) = 0;
};

// The installed host, nullptr while there is none (an editor then works without login).
EditorHost* editorHost();
void setEditorHost(EditorHost* host);

// Whether an editor of the host other than self works on record id of the same dictionary and
// server as the same user, holding the user's lock of it.
bool anotherEditorHolds(const TfrEditor* self, const QString& id);
