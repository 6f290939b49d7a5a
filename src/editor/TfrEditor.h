#pragma once
// The entry editor window of one dictionary. The control window creates it in one of its six
// slots, hands it a profile (dealWithProfileText) and asks for the user's status on the
// dictionary; the editor owns its profile settings, its HTTP client and its recent queries.
#include "httpClient.h"
#include "profile.h"

#include <QMainWindow>

class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QsciScintilla;

class TfrEditor : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrEditor(QWidget* parent = nullptr);
    // Writes the recent queries and releases the last lock.
    ~TfrEditor() override;

    // Resets the editor: empty entry text, status panels cleared, result list emptied.
    void initEditor();
    // Parses a profile text and applies it. A non-empty edNum sets the caption
    // "Editor " + edNum + ": " + table name; switchTo activates the window. False when the text
    // is not well-formed (nothing changes then).
    bool dealWithProfileText(const QString& text, const QString& fn, const QString& edNum, bool switchTo);
    // Loads the recent queries of the dictionary from logs/<dictionary>_lastQueries.
    void loadLastQueries();
    // The user's status for this dictionary from the server ("su", "ok", empty, another text, or
    // an "error_basexStatus…" status when the request failed); empty without a BaseX address.
    QString getUserStatusforTable();
    // Saves the current record when it has unsaved changes, then releases its lock.
    void saveLastRecord();
    // Releases the lock of the record loaded last.
    void unLockLastRecord();

    // "XML" page (0) or the other editor pages.
    void setEditorType(int type);
    void toggleQueryControlType();
    int controlPanelWidth() const;
    void setControlPanelWidth(int w);

    bool isBasexConnection() const { return profile.isBasexConnection(); }
    // Read-only: the entry editor shows a record that may not be changed.
    bool isReadOnly() const;
    // The unsaved mark is set.
    bool hasUnsavedChanges() const;
    // The profile path shown in panel 0 of the profile status bar.
    QString profilePath() const;
    void setProfilePath(const QString& path);
    QString mainLangLabel() const { return profile.mainLangLabel; }

    Profile profile;
    HttpClient http;
    QString FRestInterface;   // REST base address of the dictionary
    QString lastLoadedID;     // the record locked last

    // Controls (named as in the rest of the program).
    QLineEdit* edQuery = nullptr;
    QTabWidget* pcControl = nullptr;   // control panel: results and recent queries
    QListWidget* lbEntries = nullptr;
    QListWidget* lbRepeat = nullptr;
    QTabWidget* pcEditor = nullptr;    // "XML" and the other editor pages
    QsciScintilla* smXML = nullptr;
    QLabel* sbProfilePanel0 = nullptr; // profile path
    QLabel* pnMark = nullptr;          // the unsaved / read-only mark

protected:
    // Closing never destroys the window here: it releases its lock and asks the control window
    // to destroy it later.
    void closeEvent(class QCloseEvent* e) override;

private:
    QString lastQueriesFile() const;
    bool m_queryControlAlt = false;
    bool m_readOnly = false;
};
