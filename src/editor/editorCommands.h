#pragma once
// The keyboard side of an entry editor window: it routes the keys of the XML editor, the query
// field and memo, the result list and the transcriber line to the action dispatcher, translates
// typed characters, and owns the pages of key assignments, macros, entry templates and text
// templates and the "Char. Encoding" box. The editor window creates it once and hands it its
// profile; the logic it calls lives in actions/.
#include "actions/actionDispatcher.h"
#include "profile.h"

#include <QObject>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class SoundPanel;
class TfrEditor;
class TUniEditor;

class EditorCommands : public QObject, public ActionHost {
    Q_OBJECT
public:
    explicit EditorCommands(TfrEditor* editor);

    // Every profile load, and back when the profile is regenerated.
    void applyProfile(const Profile& p);
    void storeInto(Profile& p) const;

    ActionDispatcher& dispatcher() { return dispatcher_; }

    // Entry templates.
    void extractEntryTemplateNames();
    void insertEntryTemplate(const QString& name);
    // Starts a new entry from a template text (the entry shown must be allowed to go first).
    void insertTextTemplateInEditor(const QString& templ);
    // Puts a new entry text into the editor as "tempID" with a "---" list item; false when the
    // entry shown may not be replaced.
    bool loadTemplateFile(const QString& text);
    void execMacroFromEditor();
    // Ctrl+S on the "Macro" page: writes the page to the file named in its field (a bare name in
    // the "macros" folder); true once the file holds it.
    bool saveMacroFile();
    // The first save of a new entry ("tempID") writes its "create" change record into text.
    void addCreateRecord(QString& text) const;
    // "Check ID": whether the entry's id is still free on the server.
    void checkId();

    // Controls (named as their objectName).
    QPlainTextEdit* smKeys = nullptr;          // key assignment lines
    QComboBox* cbFunctions = nullptr;          // the function box
    QLineEdit* edMacroFile = nullptr;
    QPlainTextEdit* smMacro = nullptr;
    QListWidget* lbTemplates = nullptr;        // entry template names
    QLineEdit* edTemplateNamesXPath = nullptr;
    QPlainTextEdit* smEntryTemplates = nullptr;
    QPlainTextEdit* smInsertTemplates = nullptr;
    QLabel* lbLabelExists = nullptr;
    QComboBox* cbPointerTemplates = nullptr;
    QLineEdit* edKaf = nullptr;
    QLineEdit* edYa = nullptr;
    QLineEdit* edIDXPath = nullptr;
    QLineEdit* edIDCount = nullptr;
    QLineEdit* edLocNavReplace = nullptr;      // "Local nav. string": "Replace" ...
    QLineEdit* edLocNavBy = nullptr;           // ... "by"
    TUniEditor* transcriber = nullptr;
    SoundPanel* soundPanel = nullptr;
    QLabel* sbCaret = nullptr;                 // column:line of the caret
    QLabel* sbChar = nullptr;                  // the character at the caret
    QLabel* sbCreate = nullptr;                // the change record a new entry gets
    QLabel* sbLocal = nullptr;                 // the local file the caret line names
    QString lastStartTag;                      // the start tag the caret stood in last

    // ---- ActionHost ----
    QString entryText() const override;
    void setEntryText(const QString& s) override;
    QString selectedText() const override;
    void setSelText(const QString& s) override;
    int caretLine() const override;
    int caretColumn() const override;
    int caretOffset() const override;
    QString lineText(int line) const override;
    void setLineText(int line, const QString& s) override;
    void selectRange(int start, int length) override;
    bool xmlEditorHasFocus() const override;
    bool keyInputIsAllowed() const override;
    bool showsVersion() const override;
    bool isNewEntry() const override;
    QString lineFieldText(KeySource source) const override;
    void setLineFieldText(KeySource source, const QString& s) override;
    const Profile& settings() const override;
    QString idCount() const override;
    void setIdCount(const QString& n) override;
    QString kafReference() const override;
    QString yaReference() const override;
    QString pointerTemplate() const override;
    QString status() const override;
    void setStatus(const QString& s) override;
    QString chosenTextTemplate(bool* fromSelection) const override;
    void saveEntry() override;
    void nextEntry(bool shift) override;
    void prevEntry(bool shift) override;
    void newEntry() override;
    void deleteCurrRecord() override;
    void validateEntry() override;
    void formatEntry() override;
    void browseEntry() override;
    void showTextTemplates() override;
    void goToQuery() override;
    bool goToEditor(int n, bool focusQuery) override;
    void refreshListItem(const QString& oldId, const QString& text) override;
    bool queryInEditor(int n, const QString& prefix, const QString& value) override;
    bool editorText(int n, QString& text) const override;
    bool setEditorText(int n, const QString& text) override;
    void openTranscriber() override;
    void openLineTransformer() override;
    TfrEditor* editorWindow() override { return ed_; }
    QString transformStyleFile() const override;
    void showTransformStyle(const QString& fileName, const QString& style) override;
    void soundAction(const QString& name) override;
    void entryRewritten() override {}
    void switchFormPage(bool fromField) override;
    bool insertInNextFormField(const QString& names, const QString& clip) override;
    int editorNumber() const override;
    void toggleKeepData() override;
    QString soundFileName() const override;
    QString soundPath() const override;
    QString localNavReplace() const override;
    QString localNavBy() const override;
    void showLocalPath(const QString& path) override;
    void showLocalFile(const QString& path) override;
    void notAvailable(const QString& actionName) override;
    void log(const QString& s) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildAssignmentsPage();
    void buildMacroPage();
    void buildEntryTemplatesPage();
    void buildTextTemplatesPage();
    void buildEncodingBox();
    void extendXmlPage();
    void extendGeneralPage();
    bool keyPressed(QWidget* source, QKeyEvent* e);
    void xmlKeyReleased(QKeyEvent* e);
    bool translateTyped(QWidget* source, QKeyEvent* e);
    void functionBoxKey(QKeyEvent* e, bool* consumed);
    void assignKey();
    void templatesKey(QKeyEvent* e, bool* consumed);
    void macroKey(QWidget* source, QKeyEvent* e, bool* consumed);
    void transcriberKey(QKeyEvent* e);
    void insertChosenTemplateFromPage();
    void showPage(const QString& name);
    QString createStatus() const;
    KeySource sourceOf(QObject* o) const;

    TfrEditor* ed_;
    ActionDispatcher dispatcher_{*this};
    class TransformStylePage* transformPage_ = nullptr;
    int transcriberLine_ = -1;
    QString askedId_;   // the changed id the user was last asked to save
};
