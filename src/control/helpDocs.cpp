#include "helpDocs.h"

#include "httpClient.h"

#include <QDir>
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
    // A help address that is no web address (the default names the local manual) means this
    // program's own copy: an address stored by another installation must not show its pages.
    if (source.loadLocal || !web)
        return {localPage(fn, source), {}};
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
