#include "profilesPage.h"

#include <QTimer>
#include <QUrl>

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
