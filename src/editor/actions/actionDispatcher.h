#pragma once
// Runs editor actions for one editor window: a key press through the key lines, one action
// call, or a macro file. Logic only; the window is reached through ActionHost.
#include "actionHost.h"
#include "actionTable.h"

#include <QStringList>
#include <Qt>

class ActionDispatcher {
public:
    explicit ActionDispatcher(ActionHost& host) : host_(host) {}

    // The key lines in use (the profile's key list, as edited on the assignment page).
    void setKeyLines(const QString& lines);
    QStringList keyLines() const { return keyLines_; }

    // A key press in one of the editor's controls: every call of the first matching key line in
    // order. Returns the number of actions run. The key itself stays with the control.
    int genericKeydown(KeySource source, int qtKey, Qt::KeyboardModifiers modifiers);
    // One action; nothing while the gate is closed for an action that changes the entry.
    // False when nothing ran.
    bool dealWithActions(KeySource source, Qt::KeyboardModifiers modifiers, const QString& args, Action action);
    // Runs the macro actions of a macro file (a name in the "macros" folder or a path).
    void execMacro(const QString& name);

private:
    bool run(KeySource source, Qt::KeyboardModifiers modifiers, const QString& args, Action action);
    bool runMacroLine(const QString& line);
    void convert(KeySource source, Action action);
    // The actions of the tool windows beside the editor; false when they are not there.
    bool toolAction(Action action);
    // The actions that reach the collector, the other editors and the recording panel.
    bool besideAction(KeySource source, Action action);
    void createID();
    void insertTemplateString();
    void flushMacroText();

    ActionHost& host_;
    QStringList keyLines_;
    QString clipboardTemp_;
    QString* macroText_ = nullptr;   // the entry as the running macro has it
};

// Actions that leave the entry text alone (moving, copying, showing); they run on a read-only
// entry too, so a locked record never traps the keyboard.
bool leavesEntryAlone(Action a);
