#pragma once
// A browser page that shows the program's rendered HTML and lets the program read every address
// before the browser goes there (the links of a style call back into the editor that way). The
// pages run in a browser profile of their own in which the program's link schemes ("gotoid:",
// "navtoid:", "dict:") have a handler, so the browser treats such links as navigations and asks first.
#include <QUrl>
#include <QWebEnginePage>
#include <functional>
#include <memory>

class LinkPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit LinkPage(QObject* parent = nullptr);
    ~LinkPage() override;
    // Asked for every address the page is about to open, except the program's own loads; false
    // keeps the page where it is. Called from inside the browser: act later (a queued call), not
    // here.
    std::function<bool(const QUrl& url, bool userClicked)> inspect;
    // Loads html as a new document (large documents through a temporary file, which the
    // browser's address length allows no other way).
    void showHtml(const QString& html);
    // Puts html into the body of the current document, keeping the document (its scripts and
    // scroll position); a page without a body gets html as a new document.
    void replaceBody(const QString& html);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    QUrl ownLoad_;   // the address of a load the program started, until the browser takes it
    QString tempFile_;
    // Gone with this page's own members, before the browser page is torn down and answers its
    // outstanding scripts.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};
