#pragma once
// The administration pages of the control window's "BaseX" tab: "Dictionaries", "New Dictionary",
// "Users" and "DB Admin". The page only wires its controls to the logic units (dbList,
// dictionaryImport, dictUsers, adminSecret); it adds its pages to the tab's page control.
#include <QObject>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class DictionaryImport;
class TextPageGuard;
struct ImportOutcome;

class QScrollArea;
// A page in a scroll area of its own, for the control window's page controls.
QScrollArea* scrolled(QWidget* page);

// What the page needs of the control window.
struct BasexAdminHost {
    QComboBox* hostBox = nullptr;            // cbBasexHost
    bool* adminAuthenticated = nullptr;      // serverAdminAuthenticated
    // Registers a new profile file under a label and shows the profile list.
    std::function<void(const QString& label, const QString& path)> registerProfile;
};

class BasexAdminPage : public QObject {
    Q_OBJECT
public:
    BasexAdminPage(QTabWidget* pcBasex, const BasexAdminHost& host, QObject* parent);
    ~BasexAdminPage() override;

    // "Dictionaries"
    QWidget* tsDictionaries = nullptr;
    QLineEdit* edAdminID3 = nullptr;
    QLineEdit* edAdminPW3 = nullptr;
    QCheckBox* cbNoSuffixes = nullptr;
    QListWidget* lbDBs = nullptr;
    QPlainTextEdit* smStats = nullptr;
    QPushButton* btListCollections = nullptr;  // "Button34"
    // "New Dictionary"
    QWidget* tsNewDictionary = nullptr;
    QLineEdit* edAdminID1 = nullptr;
    QLineEdit* edAdminPW1 = nullptr;
    QLineEdit* edNewDatabase = nullptr;
    QLineEdit* edImportFile = nullptr;
    QLineEdit* edProfileFN = nullptr;
    QLineEdit* edBulkUploadSize = nullptr;
    QLineEdit* edSplitEvery = nullptr;
    QLineEdit* edIsoLabel = nullptr;
    QLineEdit* edProfileLabel = nullptr;
    QLineEdit* edRequestContentType1 = nullptr;
    QLineEdit* edRequestTransferEncoding1 = nullptr;
    QCheckBox* cbSmallFileIngest = nullptr;
    QPushButton* btCreate = nullptr;           // "Button30"
    QPushButton* btCancelImport = nullptr;     // "Cancel": stops a running import
    // "Users"
    QWidget* tsUsers = nullptr;
    QLineEdit* edAdminID2 = nullptr;
    QLineEdit* edAdminPW2 = nullptr;
    QLineEdit* edBasexuser = nullptr;
    QLineEdit* edDictUserPW = nullptr;
    QLineEdit* edDictForUser = nullptr;
    QComboBox* cbUserType = nullptr;
    QLineEdit* edRequestContentType = nullptr;
    QLineEdit* edRequestTransferEncoding = nullptr;
    QPlainTextEdit* smRes = nullptr;
    QPlainTextEdit* smTablesToCombine = nullptr;
    // "DB Admin"
    QWidget* tsDBAdmin = nullptr;
    QLineEdit* edBasexConfigFN = nullptr;
    QPlainTextEdit* seBasexConfig = nullptr;
    QLineEdit* edCtrlF2Password = nullptr;

    // Operations behind the controls.
    void listCollections();                  // "List Collections"
    void dropCollection();                   // pop-up "Drop Collection" on the selected line
    void showStatistics(const QString& statsPath);
    void createDictionary();                 // "Create"
    bool importRunning() const;
    void createUser();                       // "Create User"
    void showUsers();                        // "Show Users"
    void combineUsers();                     // "User Records to Clipboard"
    void loadConfig();                       // Enter in "Config. file " (asks first over unsaved changes)
    bool saveConfig();                       // Ctrl+S in the configuration editor; true once written
    // The configuration editor as a text page: modified or not, asked about at the program's end.
    TextPageGuard& textPages() const { return *pages_; }

signals:
    // The dictionary creation has ended (created or not).
    void importEnded(bool created);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* buildDictionaries();
    QWidget* buildNewDictionary();
    QWidget* buildUsers();
    QWidget* buildDBAdmin();
    QString host() const;
    bool authenticate(QLineEdit* id, QLineEdit* pw);
    void importFinished(const ImportOutcome& outcome);
    void fillList(const QStringList& lines, const QString& emptyMessage);

    QTabWidget* pc_;
    BasexAdminHost host_;
    DictionaryImport* import_ = nullptr;
    std::unique_ptr<TextPageGuard> pages_;
};
