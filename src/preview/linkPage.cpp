#include "linkPage.h"

#include "fileutil.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QCoreApplication>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

namespace {
// Qt hands small documents to the browser as a data: address, which has a length limit.
constexpr qsizetype largeDocument = 1500 * 1024;
// The program's link addresses are never loaded: the pages turn them into actions before that.
class RefusingHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

QWebEngineProfile* previewProfile()
{
    static QWebEngineProfile* profile = [] {
        auto* p = new QWebEngineProfile(QCoreApplication::instance());  // off the record
        for (const char* scheme : {"gotoid", "navtoid", "dict"})
            p->installUrlSchemeHandler(scheme, new RefusingHandler(p));
        return p;
    }();
    return profile;
}

} // namespace

LinkPage::LinkPage(QObject* parent) : QWebEnginePage(previewProfile(), parent) {}

LinkPage::~LinkPage()
{
    if (!tempFile_.isEmpty())
        QFile::remove(tempFile_);
}

void LinkPage::showHtml(const QString& html)
{
    const QByteArray utf8 = html.toUtf8();
    // Relative addresses of a style (pictures, CSS) are found beside the styles.
    const QUrl base = QUrl::fromLocalFile(mkps({QStringLiteral("styles"), QString()}));
    if (utf8.size() < largeDocument) {
        ownLoad_ = QUrl(QStringLiteral("data:"));
        setContent(utf8, QStringLiteral("text/html;charset=UTF-8"), base);
        return;
    }
    if (tempFile_.isEmpty()) {
        const QString dir = QDir::tempPath() + QStringLiteral("/dicttemp");
        QDir().mkpath(dir);
        tempFile_ = dir + QStringLiteral("/preview_%1.html").arg(quintptr(this), 0, 16);
    }
    QFile f(tempFile_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    f.write(utf8);
    f.close();
    ownLoad_ = QUrl::fromLocalFile(tempFile_);
    load(ownLoad_);
}

void LinkPage::replaceBody(const QString& html)
{
    const QString arg = QString::fromUtf8(QJsonDocument(QJsonArray{html}).toJson(QJsonDocument::Compact));
    runJavaScript(QStringLiteral("(function(h){ if (!document.body) return false; document.body.innerHTML = h; return true; })(")
                      + arg + QStringLiteral("[0])"),
                  [this, alive = std::weak_ptr<char>(alive_), html](const QVariant& done) {
                      // The browser also answers (with no value) while the page is being
                      // destroyed, when there is nothing left to show anything in.
                      if (!alive.expired() && !done.toBool())
                          showHtml(html);
                  });
}

bool LinkPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (!ownLoad_.isEmpty() && isMainFrame
        && (url == ownLoad_ || (ownLoad_.scheme() == QLatin1String("data") && url.scheme() == QLatin1String("data")))) {
        ownLoad_.clear();
        return true;
    }
    if (!inspect)
        return true;
    return inspect(url, type == NavigationTypeLinkClicked);
}
