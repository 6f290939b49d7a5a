#pragma once
// The entry editor window of one dictionary. The control window creates it in one of its six
// slots, hands it a profile (dealWithProfileText) and asks for the user's status on the
// dictionary. Left: the query field, the result list, recent queries and versions; right: the
// entry's XML text with its mark panel and the configuration pages of the profile. The server
// operations themselves live in EditorSession; this class reads and writes the controls.
#include "editorSession.h"
#include "httpClient.h"
#include "profile.h"
#include "savedEntry.h"
#include "strlist.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QWidget;
class ResultListBox;
class StrListModel;
class TextPageGuard;
class XmlTextEdit;

class TfrEditor : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrEditor(QWidget* parent = nullptr);
    // Writes the recent queries and releases the last lock.
    ~TfrEditor() override;

    // ---- used by the control window ----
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
    // Program exit: the entry may go (saved, or its changes dropped by the user), then its lock is
    // released. False when the save failed or the user cancelled: nothing changed, lock kept.
    bool saveLastRecord();
    // Before the entry text is replaced or the window closed: saves (automatic saving) or asks;
    // false leaves everything as it is (see entryGuard.h).
    bool mayReplaceEntry();
    // Offers, one by one, the unsaved texts that an ended program left behind: the pages of this
    // profile, then the entries of this dictionary (the first one accepted comes into the editor
    // marked unsaved, its record locked when free).
    void offerRecoveredTexts();
    // Releases the lock of the record loaded last.
    void unLockLastRecord();
    // "XML" page (0) or the other editor pages.
    void setEditorType(int type);
    void toggleQueryControlType();
    int controlPanelWidth() const;
    void setControlPanelWidth(int w);
    bool isBasexConnection() const { return profile.isBasexConnection(); }
    // Read-only: the entry editor shows a record that may not be changed (locked by another user
    // or a historical version).
    bool isReadOnly() const;
    // An older version is shown ("Historical"); saving it restores it.
    bool showsVersion() const { return !historicalDt_.isEmpty(); }
    // Another text replaces the version shown (a new entry): saving it is no restore.
    void leaveVersion() { historicalDt_.clear(); }
    // The unsaved mark is set and the text differs from the one last loaded or saved.
    bool hasUnsavedChanges() const;
    QString profilePath() const;
    void setProfilePath(const QString& path);
    QString mainLangLabel() const { return profile.mainLangLabel; }

    // ---- querying and loading ----
    // False when nothing ran: the ".*" question was answered No, the login is missing, or the
    // entry shown may not be replaced.
    // Says why the list is empty where the list is; an empty why hides it.
    void showNoResults(const QString& why);
    bool queryFromEdit(const QString& q, Qt::KeyboardModifiers shift = Qt::NoModifier);
    void selectRecord();
    void loadActEntry();
    // Both return false when nothing was loaded (also when the current entry may not go).
    bool loadBasexEntry_syn(const QString& sid, const QString& type, const QString& tablename);
    bool loadBasexEntry(const QString& sid, const QString& type, const QString& tablename);
    void prevEntry(bool shift = false);
    void nextEntry(bool shift = false);
    void doTiedQueries(const QString& q);
    void addToLBRepeat(const QString& s);
    void display_lbEntries_pos();
    QString getActText() const;
    void setActText(const QString& s);
    void setEditorToLocked();
    void setEditorToReadOnly(const QString& s);
    int editorType() const;
    // Brings the window up with q in the line query field, focused.
    void putIntoQueryField(const QString& q);
    // Shows a button with caption beside the query field that brings back up and then hides.
    void offerReturnTo(const QString& caption, QWidget* back);

    // ---- saving, deleting, versions, validation, header ----
    // True when the server took the entry.
    bool saveActRecord();
    void btSaveClick();
    void deleteActRecord1();
    void deleteBasexRecord(const QString& type, const QString& sid);
    void DeleteallListboxrecords();
    void tsVersionHistoryShow();
    void getVersions_basex(const QString& id);
    void lbHistoryDblClick();
    void btValidateClick();
    // True when the entry is well-formed; else says why with line and column, logs it and puts
    // the caret where the parser stopped.
    bool entryParses(const QString& refusal);
    void validationClick();
    void loadHeader();
    // True when the server took the header.
    bool saveHeader();
    void getStatisticsForHeader();
    void insertChangeElement();
    void insertEmptyTeiHeader();
    void getStatisticsToClipboard();

    // ---- profile pages ----
    // Regenerates the profile page from the settings (when the page is not empty and a profile
    // file name is known); with save, then saves the page. Returns the file written, or empty.
    QString reDoProfile(bool save);
    void storeInProfile() { reDoProfile(false); }
    QString saveProfile();
    void copyProfileToServer();
    void getProfileFromServer();
    // The profile with the values of the configuration pages.
    Profile profileFromControls() const;

    // The text pages of the window (profile pages, header, macro, transform style): whether each is
    // modified, the question at closing and before a load replaces one.
    TextPageGuard& textPages() const { return *pages_; }

    // The unsaved mark.
    void panelRed(const QString& caption = QString());
    void panelUnred();
    bool prevEntrySaved() const;

    // The keys, actions, macros and templates of this window.
    class EditorCommands* commands() const { return commands_; }
    // The element form ("Lines" page) and its configuration page.
    class FormEditor* formEditor() const { return formEditor_; }
    // The entry preview (pane, entry viewer, link cache) of this window.
    class EntryPreview* entryPreview() const { return preview_; }
    // The profile's single-entry and result-list styles ("Styles" page).
    class ProfileStylesPage* stylesPage() const { return stylesPage_; }

    // Every key press of the XML editor, the query field and the result list comes through here
    // first; true when it was handled.
    bool editorKeyDown(QWidget* source, class QKeyEvent* e);

    // Where other windows plug in:
    // - onEntryShown: every entry loaded into the XML editor (the entry preview), with its text;
    // - onEntrySaved: every entry saved on the server, with what the concordance update needs
    //   (the text, the profile's concordPath, the first code of concordLangLabels and the rest);
    // - onConcordancePath: every profile load, with the profile's concordPath (possibly empty),
    //   for the quick query window to load that concordance at once;
    // - onResultsShown: after a query that filled the list (not a "complete" one) when the profile
    //   has a multipleEntriesStyle, with the request address, for the entry viewer to show the
    //   whole result through that style.
    std::function<void(TfrEditor*, const QString& text)> onEntryShown;
    std::function<void(TfrEditor*, const QString& requestAddress)> onResultsShown;
    std::function<void(TfrEditor*, const SavedEntry& saved)> onEntrySaved;
    std::function<void(TfrEditor*, const QString& concordPath)> onConcordancePath;

    // The translation key list of the "Keys" page (rebuilt at every profile load and every
    // change of that page's table).
    StrList slTranslationKeys;
    // Alt+T in the query field: typed keys are translated while this is on.
    bool isQueryTranslationOn() const { return queryTranslation_; }

    Profile profile;
    HttpClient http;
    EditorSession session{http};
    QString FRestInterface;   // REST base address of the dictionary
    QString& lastLoadedID = session.lastLoadedID;   // the record locked last
    QString textmem;          // the entry text as last loaded or saved
    bool isLocked = false;    // a list selection is being loaded
    int lastLBPos = -1;
    QStringList slSavedIDs;
    bool allowKeyUpcheck = true;
    bool freezeEles = false;
    QString lastEntryXmlId;   // xml:id of the entry loaded by id (for the key commands)

    // Left side.
    QComboBox* cbPrefix = nullptr;
    QLineEdit* edQuery = nullptr;
    QPlainTextEdit* smQuery = nullptr;
    QCheckBox* cbKeepData = nullptr;
    QCheckBox* cbSorted = nullptr;
    QCheckBox* cbFocus2Editor = nullptr;
    QTabWidget* pcControl = nullptr;
    QListView* lbEntries = nullptr;
    ResultListBox* resultList = nullptr;
    QLabel* lbNum = nullptr;
    QLabel* lbQueryHint = nullptr;  // how the chosen template reads the query
    QLabel* lbNoResults = nullptr;  // said where the list is when a query finds nothing
    QPushButton* btPrev = nullptr;
    QPushButton* btNext = nullptr;
    QPushButton* btReturn = nullptr;
    QListView* lbRecentQueries = nullptr;
    StrList recentQueries;
    QLineEdit* edFilter = nullptr;
    QListView* lbHistory = nullptr;
    StrList versions;

    // Right side.
    QTabWidget* pcEditor = nullptr;
    XmlTextEdit* smXML = nullptr;
    QLabel* Panel8 = nullptr;         // the unsaved / read-only mark
    QPushButton* btSave = nullptr;
    QPushButton* btEditSenses = nullptr;
    QPushButton* btValidate = nullptr;
    QComboBox* cbStatus = nullptr;
    QCheckBox* cbAutoStatus = nullptr;
    QCheckBox* cbAutoSave = nullptr;
    QLabel* sbID = nullptr;           // "ID: " panel of the XML page
    QLabel* sbType = nullptr;         // "Type " panel
    QLabel* sbServer = nullptr;       // the REST address

    // Configuration pages.
    QPlainTextEdit* smProfile = nullptr;
    QLabel* sbProfilePanel0 = nullptr;   // profile path
    QPlainTextEdit* smQueryTemplates = nullptr;
    QPlainTextEdit* meSingleNL = nullptr;
    QPlainTextEdit* meDoubleNL = nullptr;
    QLineEdit* edRespString = nullptr;
    QLineEdit* edBasexRest = nullptr;
    QLineEdit* edTableName = nullptr;
    QLineEdit* edLemmaXPath = nullptr;
    QLineEdit* edTieTo = nullptr;
    QLineEdit* edMainLang = nullptr;
    QLineEdit* edContentType = nullptr;        // requestContentType, F2: "application/xml" or empty
    QLineEdit* edTransferEncoding = nullptr;   // requestTransferEncoding, F2: "UTF8" or empty
    QCheckBox* cbBrowseInMainEditor = nullptr;   // the entry preview in the pane under the XML editor
    QCheckBox* cbBrowseInBrowserForm = nullptr;  // the entry preview in the entry viewer
    QCheckBox* cbShowProfileTabsheet = nullptr;  // "Show Profile Tab": the "General" page
    QPlainTextEdit* smHeader = nullptr;
    QPlainTextEdit* smKeyTranslations = nullptr;

protected:
    // Closing never destroys the window here: it releases its lock and asks the control window
    // to destroy it later.
    void closeEvent(class QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildLeft(QWidget* host);
    QWidget* buildXmlPage();
    QWidget* buildProfilePage();
    QWidget* buildTemplatesPage();
    QWidget* buildElementsPage();
    QWidget* buildServerPage();
    QWidget* buildHeaderPage();
    QWidget* buildKeysPage();
    QWidget* buildActionsPage();
    void createKeyList();
    void translateQueryField();
    void toggleQueryTranslation();
    void applyProfileToControls();
    void prefixes2ComboBoxes();
    void redoFormatSLs();
    void connectSession();
    bool checkIdentity();
    QString userId() const;
    void showLoaded(const QString& text, bool readOnly, bool byId);
    void restoreListPosition();
    void setXmlText(const QString& text);   // not a change of the user's
    void emptyEntry();
    void dropChanges();
    bool restoreVersion();
    void showConflict(const EditorSession::Saved& saved, const QString& type);
    void lbEntriesKeyDown(class QKeyEvent* e);
    void lbRecentQueriesClick(const class QModelIndex& i);
    void sortedChanged(bool on);
    void setXmlColour(const QColor& c);
    void applyHttpSettings();

    class EditorCommands* commands_ = nullptr;
    class FormEditor* formEditor_ = nullptr;
    class EntryPreview* preview_ = nullptr;
    class ProfileStylesPage* stylesPage_ = nullptr;
    StrListModel* recentModel_ = nullptr;
    StrListModel* versionsModel_ = nullptr;
    bool readOnly_ = false;
    QString historicalDt_;
    class WindowRecovery* pageRecovery_ = nullptr;   // the profile pages' unsaved text
    std::unique_ptr<TextPageGuard> pages_;
    QString shownProfileText_;   // the profile text as the program last put it on the "Profile" page
    class RecoveryKeeper* recovery_ = nullptr;   // the version shown read-only as "Historical", empty otherwise
    bool settingText_ = false;
    bool queryControlAlt_ = false;
    bool queryTranslation_ = false;
};

// Editor background colours: locked for editing, read-only.
QColor lockedColour();
QColor readOnlyColour();
