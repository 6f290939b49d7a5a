#include "profilesPage.h"

#include <QTimer>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

namespace {

// "goto:" addresses are never loaded: the page turns them into actions before that.
class RefusingHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

} // namespace

ProfilesPage* ProfilesPage::create(QObject* parent)
{
    auto* profile = new QWebEngineProfile(parent);
    profile->installUrlSchemeHandler("goto", new RefusingHandler(profile));
    return new ProfilesPage(profile, parent);
}

bool ProfilesPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    const QString address = QString::fromUtf8(url.toEncoded());
    if (!navigationHandler || !address.startsWith(QLatin1String("goto:"), Qt::CaseInsensitive))
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    // Opening a profile shows message boxes and windows: do it after the browser's callback.
    auto handler = navigationHandler;
    QTimer::singleShot(0, this, [handler, address] { handler(address); });
    return false;
}
