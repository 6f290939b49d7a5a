#pragma once
// scanlet's main window: walks a folder of scanned page images, renames them to a numbered
// scheme (page "DocHandler"), prepares copies under new names (page "Sorter") and makes the TEI
// page document that the document window edits.
#include <QMainWindow>

class FilterComboBox;
class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTreeView;
class TfrImage;
class TfrMetafile;

class TfrMain : public QMainWindow {
    Q_OBJECT
public:
    // The viewer and the document window live as long as the main window.
    TfrMain(TfrImage* viewer, TfrMetafile* metafile, QWidget* parent = nullptr);

    // The folder whose files the list shows.
    QString folder() const;
    // Shows folder in the tree and its files in the list.
    void setFolder(const QString& folder);
    // Re-reads the folder, keeping the selected row. A folder where a rename was stopped midway
    // is first offered to be put in order (once per visit of the folder).
    void readFolder();
    // Asks whether to finish or undo the stopped rename of folder and does it.
    void offerToResumeRename(const QString& folder);
    // The full names of the listed files, in list order.
    QStringList listedFiles() const;

    // The actions of the window.
    void showSelectedImage();               // double click in the file list
    bool goNext();                          // "Next -->"
    bool goPrev();                          // "<-- Prev"
    void createDocument();                  // "Create Document"
    void renameInFiles();                   // "Rename (in files)"
    void keepExistingNumber();              // "Keep existing number (in files)"
    void fillSorter();                      // F6 in the file list
    void newFileNames();                    // "New FNs"
    void newFileNamesFromPos();             // "New file from act pos"
    void copySorterFiles();                 // "Copy files"
    void addName();                         // Enter in the name list
    void removeName();                      // Delete in the name list
    void mergeName();                       // double click in the name list
    void selectFile(const QString& fileName); // a facs value of the document window
    // Places the document window beside this one and opens its start document (once).
    void firstActivation();
    // Stores every remembered text and window place.
    void storeSettings();

    QTabWidget* pcMain = nullptr;
    QWidget* tsFiles = nullptr;
    QWidget* tsDocHandler = nullptr;
    QWidget* tsSorter = nullptr;
    QComboBox* dcbDrive = nullptr;
    QTreeView* stvFolders = nullptr;
    FilterComboBox* fcbFilter = nullptr;
    QListWidget* flb1 = nullptr;
    QPushButton* btPrev = nullptr;
    QPushButton* btNext = nullptr;
    QPushButton* btCreateDoc = nullptr;
    QPushButton* btShowViewer = nullptr;
    QLineEdit* edTemplate = nullptr;
    QLineEdit* edCountFrom = nullptr;
    QCheckBox* cbInvert = nullptr;
    QPushButton* btRename = nullptr;
    QPushButton* btKeepNumber = nullptr;
    QLineEdit* edPath = nullptr;
    QCheckBox* cbReplaceBlanks = nullptr;
    QLineEdit* edComp[5] = {};
    QComboBox* cbNames = nullptr;
    QListWidget* lbSorter = nullptr;
    QListWidget* lbTargets = nullptr;
    QLineEdit* edFN = nullptr;
    QPushButton* btNewFNs = nullptr;
    QPushButton* btNewFromPos = nullptr;
    QPushButton* btCopy = nullptr;
    QStatusBar* sbMain = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // Renames files to names in the folder as a whole, refreshes the list, lets the document
    // follow the new names and reports what was left out or undone.
    void moveAndReport(const QStringList& files, const QStringList& names);
    void buildFilesPage();
    void buildDocHandlerPage();
    void buildSorterPage();
    void showPage(QWidget* page);
    void showSorterImage(int row);
    void fillList(QListWidget* list, const QStringList& fullNames);
    bool fileListKey(QKeyEvent* e);
    bool sorterListKey(QListWidget* list, QKeyEvent* e);

    TfrImage* viewer_;
    TfrMetafile* metafile_;
    QFileSystemModel* folders_ = nullptr;
    bool activated_ = false;
    QString renameAskedIn_; // the folder whose stopped rename was last offered
};

extern TfrMain* frMain;
