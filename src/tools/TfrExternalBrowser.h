#pragma once
// The dictionary collector browser: other dictionaries' web pages beside the own entries (a
// word selected in a page is looked up in an editor), the description of dictionary resources
// as bibliographic records, and word forms collected from the clipboard.
// The window exists from start-up to the end of the program and is shown on demand.
#include <QTimer>
#include <functional>
#include <QUrl>
#include <QWidget>

class CollectorPage;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QStatusBar;
class QTabWidget;
class QWebEngineView;
class TfrEditor;
class WordFormPage;
class TfrExternalBrowser;
extern TfrExternalBrowser* frExternalBrowser;

class TfrExternalBrowser : public QWidget {
    Q_OBJECT
public:
    explicit TfrExternalBrowser(QWidget* parent = nullptr);
    ~TfrExternalBrowser() override;
    // Shows the "Browser" page and navigates there (links of the entry preview that lead outside).
    void openUrl(const QUrl& url);
    // Sends the "Dict. Query  " text to the target editor when it is new and short enough.
    void doQuery(Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Takes the page's selected text over as the query (the timer's step).
    void takeOverSelection(const QString& selection);
    // "Word list from selection".
    void wordListFromSelection(const QString& selection);
    // The text selected in the browser page ("" before a page was shown).
    QString selectedText() const;
    // Whether the "Dict. Collector" page is wanted (the control window's "Dictionary Collector"
    // box); applied whenever this window is activated. Unset: the page shows.
    std::function<bool()> collectorWanted;
    void applyCollectorPage();

    QTabWidget* pcMain = nullptr;
    QLineEdit* edURL = nullptr;
    QLineEdit* edDefaultEditorNum = nullptr;
    QLineEdit* edDictQuery = nullptr;
    QLineEdit* edWildcardSuffix = nullptr;
    QLineEdit* edDeleteStrings = nullptr;
    QCheckBox* cbAutoDelete = nullptr;
    QCheckBox* cbAutoQuery = nullptr;
    QLineEdit* edWebQuery = nullptr;
    QPlainTextEdit* smHTML = nullptr;
    QPlainTextEdit* meRecentURLs = nullptr;
    QStatusBar* sbBrowser = nullptr;
    CollectorPage* collector = nullptr;
    WordFormPage* wordForms = nullptr;
    QTimer timer;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QWidget* buildBrowserPage();
    QWebEngineView* view();
    TfrEditor* queryEditor() const;
    void navigateFromAddressField();
    void pageLoaded(bool ok);
    void tick();
    QWidget* browserPage_ = nullptr;
    QTabWidget* pcBrowser_ = nullptr;
    QWebEngineView* wb_ = nullptr;
    QString lastQuery_;
    int secCnt_ = 0;
};
