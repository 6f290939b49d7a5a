#pragma once
// The dictionary collector browser: other dictionaries' web pages beside the own entries.
// The window exists from start-up to the end of the program and is shown on demand.
#include <QUrl>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QWebEngineView;
class TfrExternalBrowser;
extern TfrExternalBrowser* frExternalBrowser;

class TfrExternalBrowser : public QWidget {
    Q_OBJECT
public:
    explicit TfrExternalBrowser(QWidget* parent = nullptr);
    ~TfrExternalBrowser() override;
    // Shows the "Browser" page and navigates there (links of the entry preview that lead outside).
    void openUrl(const QUrl& url);

    QTabWidget* pcMain = nullptr;
    QLineEdit* edURL = nullptr;
    QPlainTextEdit* meRecentURLs = nullptr;
    QStatusBar* sbBrowser = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWebEngineView* view();
    void navigateFromAddressField();
    void pageLoaded(bool ok);
    QWidget* browserPage_ = nullptr;
    QWebEngineView* wb_ = nullptr;
};
