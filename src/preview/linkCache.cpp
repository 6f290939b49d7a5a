#include "linkCache.h"

#include "httpClient.h"
#include "recordRequests.h"
#include "xmltext.h"

#include <QUrl>

QString linkTarget(const QString& targetAttribute)
{
    QString t = targetAttribute;
    t.remove(QStringLiteral(".xml"));
    if (t.startsWith(QLatin1Char('#')))
        t = t.mid(t.indexOf(QLatin1Char('#')) + 1);
    return t;
}

namespace {

// A record as the server sent it, ready to stand in an entry: no XML declaration, and entries
// shown as examples of the entry that points to them.
QString asInlineRecord(QString text)
{
    text = text.trimmed();
    if (text.startsWith(QStringLiteral("<?xml"))) {
        const int end = text.indexOf(QStringLiteral("?>"));
        text = end < 0 ? QString() : text.mid(end + 2).trimmed();
    }
    if (text.startsWith(QStringLiteral("<entry")))
        text.replace(QStringLiteral("<entry"), QStringLiteral("<entry type=\"example\""));
    return text;
}

} // namespace

UnresolvedLinks cacheLinks(LinkCache& cache, const QString& entry, const QString& rest, const QString& table,
                           bool isBasexConnection, HttpClient& http)
{
    cache.clear();
    UnresolvedLinks unresolved;
    const XmlDocument doc = cxd(entry);
    if (doc.hasParseError())
        return unresolved;
    registerNS(doc, QStringLiteral("tei"), teiNamespaceUri());
    XmlNodeList pointers = sns(doc, QStringLiteral("//tei:ptr"));
    if (pointers.isEmpty())
        pointers = sns(doc, QStringLiteral("//ptr"));
    for (const XmlNode& ptr : pointers) {
        const QString type = ptr.attribute(QStringLiteral("type"));
        const QString target = linkTarget(ptr.attribute(QStringLiteral("target")));
        QString res;
        const QString recordType = type == QLatin1String("multiWordUnit") ? QStringLiteral("entry")
                                   : type == QLatin1String("example")     ? QStringLiteral("example")
                                                                          : QString();
        const bool fetch = isBasexConnection && !recordType.isEmpty() && !target.trimmed().isEmpty();
        if (fetch) {
            try {
                // The target comes from the entry text: as one path segment it cannot change
                // which route of the server is asked.
                const QString id = QString::fromLatin1(QUrl::toPercentEncoding(target));
                res = asInlineRecord(getVRNRecord(http, rest, QStringLiteral("vrn"), table, recordType, id));
            } catch (const HttpError&) {
                res.clear();
            }
        }
        if (!res.trimmed().isEmpty())
            cache.insert(target, res);
        else
            (fetch ? unresolved.missing : unresolved.other) << target;
    }
    return unresolved;
}
