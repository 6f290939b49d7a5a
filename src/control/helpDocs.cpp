#include "helpDocs.h"

#include "httpClient.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

QString localPage(const QString& fn, const HelpSource& s)
{
    return QUrl::fromLocalFile(QDir(s.docuDir).filePath(fn)).toString();
}

// The address with its last path part replaced by fn.
QString sibling(QString address, const QString& fn)
{
    address.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int cut = address.lastIndexOf(QLatin1Char('/'));
    return (cut < 0 ? QString() : address.left(cut + 1)) + fn;
}

} // namespace

DocuAddress docuAddress(const QString& fn, const HelpSource& source,
                        const std::function<QString(const QString& url)>& fetch)
{
    const QString help = source.helpUrl.trimmed();
    const QUrl helpUrl(help);
    const bool web = helpUrl.scheme() == QLatin1String("http") || helpUrl.scheme() == QLatin1String("https");
    if (source.loadLocal || help.isEmpty())
        return {localPage(fn, source), {}};
    if (!web) {
        // A local help address: the page beside it, when it is there.
        const QString file = helpUrl.isLocalFile() ? helpUrl.toLocalFile() : help;
        const QString candidate = sibling(file, fn);
        if (QFileInfo::exists(candidate))
            return {QUrl::fromLocalFile(candidate).toString(), {}};
        return {localPage(fn, source), {}};
    }
    const QString address = sibling(help, fn);
    try {
        const QString answer = fetch(address);
        if (answer.contains(QLatin1String("404 Document")))
            return {localPage(fn, source), {}};
        return {address, {}};
    } catch (const HttpError& e) {
        if (e.status() == 404)
            return {localPage(fn, source), {}};
        return {localPage(fn, source), address + QStringLiteral(": ") + e.reason().left(200)};
    }
}
