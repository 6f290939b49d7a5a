#pragma once
// The page of the registry view: every navigation is offered to a handler first, which decides
// whether the page may follow it ("goto:" links open profiles instead).
#include <QWebEnginePage>
#include <functional>

class ProfilesPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit ProfilesPage(QObject* parent = nullptr) : QWebEnginePage(parent) {}
    std::function<bool(const QString& url)> navigationHandler;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};
