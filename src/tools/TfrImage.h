#pragma once
// The image viewer: scanned pages of up to five printed dictionaries ("books") beside the entry
// editors, for reading the source, citing its page and recording which entries begin there.
// The window exists from start-up to the end of the program and is shown on demand.
#include <QImage>
#include <QPoint>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QScrollArea;
class QStatusBar;
class QTabWidget;
class TfrEditor;
class TfrImage;
extern TfrImage* frImage;

class TfrImage : public QWidget {
    Q_OBJECT
public:
    explicit TfrImage(QWidget* parent = nullptr);
    ~TfrImage() override;
    // Loads every book of the book list into its slot and shows "Book 1" (button "Load";
    // workspace action "loadBooks").
    void loadBooks();
    // Whether the viewer may close: changed books are offered for saving first.
    bool mayClose();
    // Shows book tab (1-5) at the first page whose label contains page + ":".
    void showImageInBook(const QString& page, int tab);
    // The citation of the active book's current page; empty when its label has no page number.
    QString getQuote() const;
    void prevPage();
    void nextPage();
    void zoomBy(int delta);
    void execMacro();
    // Saves the active book's description.
    void saveBook(int slot);

    static constexpr int kBooks = 5;
    struct Slot {
        QListWidget* lb = nullptr;
        QLabel* title = nullptr;
        QLabel* image = nullptr;
        QScrollArea* scroll = nullptr;
        QStatusBar* sb = nullptr;
        QPlainTextEdit* header = nullptr;
        QPlainTextEdit* details = nullptr;
        QString file, quoteTitle, xmlBase, lastFN;
        int perc = 100;
        QImage picture;
        bool imageChanged = false, textChanged = false;
        bool mouseDown = false;
        QPoint mouse;
    };
    Slot books[kBooks];
    QTabWidget* pcBooks = nullptr;
    QLineEdit* edTargetEditor = nullptr;
    QCheckBox* cbSynchNav = nullptr;
    QCheckBox* cbSaveAfterBibl = nullptr;
    QCheckBox* cbDraw = nullptr;
    QLineEdit* edXYWH = nullptr;
    QPlainTextEdit* meBooks = nullptr;
    QPlainTextEdit* meSearchPaths = nullptr;
    QPlainTextEdit* meMacro = nullptr;
    QPlainTextEdit* smSizesText = nullptr;
    int activeBook() const;   // 0-4; -1 on the config page

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(class QCloseEvent* e) override;

private:
    QWidget* buildBookPage(int i);
    QWidget* buildConfigPage();
    void loadBook(int i, const QString& file, int zoom);
    void lb2Image(int i);
    void showDetails(int i);
    void resizeImg(int i);
    void page(int step);
    void pageDetailsEdited(int i);
    void insertQuoteTitle();
    void fetchIdFromTargetEditor();
    void copySnippetFromTargetEditor();
    void saveChangedBooks();
    bool mouseOnImage(int i, QEvent* e);
    TfrEditor* targetEditor() const;
    QString booksFile() const;
};
