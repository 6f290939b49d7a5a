#pragma once
// The page of the registry view: every navigation is offered to a handler first, which decides
// whether the page may follow it ("goto:" links open profiles instead). The page runs in a
// profile of its own in which "goto:" has a handler, so the browser treats such links as
// ordinary navigations and asks the page before following them.
#include <QWebEnginePage>
#include <functional>

class QWebEngineProfile;

class ProfilesPage : public QWebEnginePage {
    Q_OBJECT
public:
    // The page's profile is created for it and owned by parent.
    static ProfilesPage* create(QObject* parent);
    std::function<bool(const QString& url)> navigationHandler;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    ProfilesPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}
};
