#pragma once
// What the editor actions need from an entry editor window: its entry text, caret and
// selection, its commands, and the windows around it. The window implements it; the
// dispatcher and the macros only talk to this interface.
#include <QString>

struct Profile;
class TfrEditor;

// Where a key press came from: some actions act on a one-line field instead of the entry.
enum class KeySource { XmlEditor, QueryField, QueryMemo, ResultList, Transcriber, FormField, Other };

class ActionHost {
public:
    virtual ~ActionHost() = default;

    // ---- the entry text (the XML editor) ----
    virtual QString entryText() const = 0;
    // Replaces the text, keeping the caret; marks the entry unsaved when it changed.
    virtual void setEntryText(const QString& s) = 0;
    virtual QString selectedText() const = 0;
    // Replaces the selection (or inserts at the caret) and puts the caret back in its column.
    virtual void setSelText(const QString& s) = 0;
    virtual int caretLine() const = 0;      // 0-based
    virtual int caretColumn() const = 0;    // 0-based
    virtual int caretOffset() const = 0;    // 0-based position in entryText()
    virtual QString lineText(int line) const = 0;
    virtual void setLineText(int line, const QString& s) = 0;
    virtual void selectRange(int start, int length) = 0;
    virtual bool xmlEditorHasFocus() const = 0;
    // The input gate: the XML page shows a writable entry (or the form page shows).
    virtual bool keyInputIsAllowed() const = 0;
    // An older version is shown read-only: saving it is the deliberate way to restore it.
    virtual bool showsVersion() const = 0;
    // A new entry from a template, not saved yet ("tempID").
    virtual bool isNewEntry() const = 0;

    // ---- the one-line field a key came from ----
    virtual QString lineFieldText(KeySource source) const = 0;
    virtual void setLineFieldText(KeySource source, const QString& s) = 0;

    // ---- settings ----
    virtual const Profile& settings() const = 0;
    virtual QString idCount() const = 0;
    virtual void setIdCount(const QString& n) = 0;
    virtual QString kafReference() const = 0;
    virtual QString yaReference() const = 0;
    virtual QString pointerTemplate() const = 0;
    virtual QString status() const = 0;
    virtual void setStatus(const QString& s) = 0;
    // The text template chosen on the templates page: its selection, else its caret line.
    virtual QString chosenTextTemplate(bool* fromSelection) const = 0;

    // ---- commands of the window ----
    virtual void saveEntry() = 0;
    virtual void nextEntry(bool shift) = 0;
    virtual void prevEntry(bool shift) = 0;
    virtual void newEntry() = 0;
    virtual void deleteCurrRecord() = 0;
    virtual void validateEntry() = 0;
    virtual void formatEntry() = 0;
    virtual void browseEntry() = 0;
    virtual void showTextTemplates() = 0;
    virtual void goToQuery() = 0;
    // Shows editor window n (1-6); focusQuery puts the focus into its query field.
    virtual bool goToEditor(int n, bool focusQuery) = 0;
    // After the entry's id changed: the result list item of oldId (else "tempID") shows the entry.
    virtual void refreshListItem(const QString& oldId, const QString& text) = 0;
    // Runs a query in editor window n (1-6) with a query prefix; false when there is no such window.
    virtual bool queryInEditor(int n, const QString& prefix, const QString& value) = 0;
    // The entry text of editor window n, and replacing it; false when there is no such window.
    virtual bool editorText(int n, QString& text) const = 0;
    virtual bool setEditorText(int n, const QString& text) = 0;
    virtual void openTranscriber() = 0;
    // Sound recording and playback (recordSound, stopRecording, playSound, playSoundFromLine).
    virtual void soundAction(const QString& name) = 0;
    // The form page would be rebuilt here after the text changed.
    virtual void entryRewritten() = 0;
    // switchToNoTagsTabsheet: between the XML page and the form page.
    virtual void switchFormPage(bool fromField) { (void)fromField; notAvailable(QStringLiteral("switchToNoTagsTabsheet")); }
    // insertCBInNextEle from a form field: false when the window has no form.
    virtual bool insertInNextFormField(const QString& names, const QString& clip)
    {
        (void)names;
        (void)clip;
        return false;
    }
    // execLineTransformer: shows the line transformer with this editor as its target.
    virtual void openLineTransformer() { notAvailable(QStringLiteral("execLineTransformer")); }
    // The editor window itself, for the tool windows beside it (none outside a window).
    virtual TfrEditor* editorWindow() { return nullptr; }
    // The "Transform Style" page: the style file named in its field, and showing a style file an
    // action loaded.
    virtual QString transformStyleFile() const { return QString(); }
    virtual void showTransformStyle(const QString& fileName, const QString& style)
    {
        Q_UNUSED(fileName);
        Q_UNUSED(style);
    }
    // This window's editor number (1-6), 0 outside the slots.
    virtual int editorNumber() const { return 0; }
    // The query check box "Don't Empty": a query appends to the result list instead of replacing it.
    virtual void toggleKeepData() {}
    // The recording panel's file: its name as the file field has it, and its full path ("" for both
    // without a name).
    virtual QString soundFileName() const { return QString(); }
    virtual QString soundPath() const { return QString(); }
    // navigateLocFile: the "Local nav. string" pair (replace, by) and showing a local file in the
    // entry viewer; the path also goes into the local panel of the status bar.
    virtual QString localNavReplace() const { return QString(); }
    virtual QString localNavBy() const { return QString(); }
    virtual void showLocalPath(const QString& path) { Q_UNUSED(path); }
    virtual void showLocalFile(const QString& path)
    {
        Q_UNUSED(path);
        notAvailable(QStringLiteral("navigateLocFile"));
    }
    // An action whose window does not exist yet.
    virtual void notAvailable(const QString& actionName) = 0;
    virtual void log(const QString& s) = 0;
};
