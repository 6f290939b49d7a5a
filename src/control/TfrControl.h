#pragma once
// The control window: login, program settings, the profile registry and workspaces, and the
// six editor slots. It is the main window; closing it ends the program.
#include "editorHost.h"

#include <QMainWindow>
#include <QStringList>
#include <QTimer>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWebEngineView;
class QsciScintilla;
class TfrEditor;
class AppBuilderPage;
class BasexAdminPage;
class ExportPage;

// Program identity.
inline constexpr const char* kAppName = "varnel";
inline constexpr int iActVersion = 3002007;

class TfrControl : public QMainWindow, public EditorHost {
    Q_OBJECT
public:
    static constexpr int kEditorSlots = 6;

    explicit TfrControl(QWidget* parent = nullptr);
    // Persists the settings, the last profile, the data files and the registry.
    ~TfrControl() override;

    // ---- editor slots ----
    int newEditor();
    int addNewEditor(const QString& profileFN);
    void loadProfile1();
    void loadXMLProfile_(const QString& profileFN, int edNum);
    int loadFromXMLProfile(const QString& profileFN, int edNum);
    void loadProfile(int edNum);
    void loadProfile_(const QString& fn, int edNum);
    void setLastProfile(const QString& fn);
    TfrEditor* getEditor(int i) const override;
    int findEditorFromCaption(const QString& caption) const;
    int findFirstEditor() const;
    void editorSwitch(int num, QWidget* sender = nullptr);
    void positionEditor(int edNum, const QString& positions);
    void destroyForm(int n);
    void destroyForms();
    bool editorsSaved(int edNum);
    void actualizeFormsControl();
    bool checkIdentityStrings();
    QString encryptedPW() const;
    // A link of the registry view; true when the view may navigate (not a "goto:" link).
    bool wbProfilesBeforeNavigate2(const QString& url);

    // ---- kill list ----
    void killEditor(const QString& caption) override;
    void killWindowTimerTimer();
    QStringList slKillWindows;
    QTimer killWindowTimer;

    // ---- EditorHost ----
    QString userId() const override;
    QString password() const override;

    // ---- registry and profiles ----
    void registryBootstrap();
    void browseXMLProfiles();
    void repairProfilePaths();
    void addToProfiles(const QString& fileName);
    void insertRegistryEntry(const QString& label, const QString& profilePath);
    QString saveProfile();
    void createProfile();    // "Create" on "New Profile"
    void getProfile();       // "Get Profile"
    void suggestProfileFileName();
    QString profilesDir() const;
    // Loads the registry file fn into the registry editor; a file that does not parse is
    // reported and leaves the editor as it is (false).
    bool loadRegistryFile(const QString& fn);
    // The file choosers behind a double-click on edMainProfile, edCurrProfileFN and cbWorkspaces.
    void chooseRegistryFile();
    void chooseCurrentProfileFile();
    void chooseWorkspaceFile();

    // ---- workspaces ----
    void loadWorkspace();
    void loadWorkspaceText(); // "Load" / "OPEN LAST WORKSPACE"
    void createWorkspaceText();

    // ---- local server ----
    void startLocalBasex();
    // The local server's start script: the "BaseX" page's path, or varnel-server beside the program.
    QString serverStartScript() const;

    // ---- close ----
    bool formCloseQuery();

    // First activation (runs once).
    void formActivate();
    bool activated() const { return m_activated; }

    // Controls.
    QTabWidget* PageControl1 = nullptr;
    QWidget* tsLogin = nullptr;
    QWidget* tsLocalProfiles = nullptr;
    QWidget* tsStyleComposer = nullptr;
    QWidget* tsWorkspace = nullptr;
    QWidget* tsAnalysis = nullptr;
    QWidget* tsDictViewer = nullptr;
    QWidget* tsConfig = nullptr;
    QWidget* tsImport = nullptr;
    QWidget* tsBasex = nullptr;
    QWidget* tsAppBuilder = nullptr;
    QWidget* tsDirectQuery = nullptr;
    QWidget* tsInfo = nullptr;

    QLineEdit* edUser = nullptr;
    QLineEdit* edPassword = nullptr;
    QComboBox* cbRecentProfiles = nullptr;
    QPushButton* btOpenLastProfile = nullptr;
    QPushButton* btOpenLastWorkspace = nullptr;
    QWebEngineView* wbProfiles = nullptr;
    QString lastRegistryHtml;

    QTabWidget* pcLocalProfiles = nullptr;
    QWidget* tsProfiles = nullptr;
    QWidget* tsSingleProfile = nullptr;
    QWidget* tsNewProfile = nullptr;
    QLineEdit* edMainProfile = nullptr;
    QsciScintilla* smProfiles = nullptr;
    QLineEdit* dlb1 = nullptr;      // folder of the file list
    QListWidget* flb1 = nullptr;    // *.xml files of that folder
    QLineEdit* edCurrProfileFN = nullptr;
    QsciScintilla* smProfile = nullptr;
    QLineEdit* edNewProfileFN = nullptr;
    QLineEdit* edNewProfileCollName = nullptr;
    QLineEdit* edNewProfileLang = nullptr;
    QLineEdit* edNewProfileISOLang = nullptr;
    QLineEdit* edNewProfileIsoLangTarget = nullptr;
    QLineEdit* edNewProfileDisplayLabel = nullptr;
    QLineEdit* edNewProfileTemplate = nullptr;
    QCheckBox* cbIsBasexApplication = nullptr;

    QComboBox* cbWorkspaces = nullptr;
    QsciScintilla* smWorkSpace = nullptr;

    QCheckBox* cbShowStyleTabsheet = nullptr;
    QCheckBox* cbShowImportTabsheet = nullptr;
    QCheckBox* cbShowRemoteTabsheet = nullptr;
    QCheckBox* cbDictCollector = nullptr;       // "Dictionary Collector": the browser window's collector page
    QCheckBox* cbShowDirectQuery = nullptr;
    QCheckBox* cbShowAppBuilder = nullptr;
    QCheckBox* cbAutoStartBasex = nullptr;
    QLineEdit* edBasexServerStartPath = nullptr;
    QRadioButton* rbSynMemo = nullptr;
    QRadioButton* rbSpecialEditor = nullptr;
    QRadioButton* rbBoth = nullptr;
    QLineEdit* edHelpAddress = nullptr;

    QComboBox* cbBasexHost = nullptr;
    QTabWidget* pcBasex = nullptr;
    QWidget* tsGetProfile = nullptr;
    QWidget* tsSaveProfile = nullptr;
    QLineEdit* edDictName2 = nullptr;
    QLineEdit* edProfileName = nullptr;
    QLineEdit* edProfileLabel1 = nullptr;
    BasexAdminPage* basexAdmin = nullptr;  // "Dictionaries", "New Dictionary", "Users", "DB Admin"
    AppBuilderPage* appBuilder = nullptr;  // the page of "App. Builder"
    ExportPage* exportPage = nullptr;      // "Export"
    QLineEdit* edAdminID1 = nullptr;
    QLineEdit* edAdminPW1 = nullptr;
    QLineEdit* edAdminID2 = nullptr;
    QLineEdit* edAdminPW2 = nullptr;
    QLineEdit* edAdminID3 = nullptr;
    QLineEdit* edAdminPW3 = nullptr;
    QLineEdit* edSplitEvery = nullptr;
    QLineEdit* edBulkUploadSize = nullptr;
    QLineEdit* edTranscriptorHeight = nullptr;

    QPlainTextEdit* smDirectQuery = nullptr;
    QPlainTextEdit* meInflectedAnas = nullptr;  // the style composer's analysis list
    QComboBox* cbStyleTemplate = nullptr;
    QComboBox* cbMultiDictsStyle = nullptr;     // the dictionary viewer's style

    QLabel* Label1 = nullptr;  // INFO: name and version
    QLabel* Label2 = nullptr;  // INFO: build date
    QLabel* Label3 = nullptr;  // INFO: free text

    std::array<TfrEditor*, kEditorSlots> editors{};
    QString lastActiveWinTitle;
    QString lastprofile;
    bool serverAdminAuthenticated = false;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildUi();
    QWidget* buildLoginPage();
    QWidget* buildLocalProfilesPage();
    QWidget* buildWorkspacePage();
    QWidget* buildConfigPage();
    QWidget* buildBasexPage();
    QWidget* buildInfoPage();
    QList<QWidget*> persistedControls() const;
    void formCreate();
    void formDestroy();
    void loadDataFiles();
    void readFileList();
    void applyPageVisibility();
    void localBasexDefault();

    bool m_activated = false;
    bool m_closing = false;
};

extern TfrControl* frControl;
