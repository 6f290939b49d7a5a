#include "identifiers.h"

#include "strutil.h"
#include "xmlDoc.h"
#include "xmltext.h"

namespace {

XmlDocument parsed(const QString& text)
{
    XmlDocument doc = cxd(text);
    if (!doc.hasParseError()) {
        registerNS(doc, QStringLiteral("tei"), teiNamespaceUri());
        registerNS(doc, QStringLiteral("mds"), QLatin1String(modsNamespace()));
    }
    return doc;
}

QString serialised(const XmlDocument& doc) { return doc.documentElement().xml(); }

} // namespace

QString setEntryId(const QString& entryText, const QString& id)
{
    XmlDocument doc = parsed(entryText);
    if (doc.hasParseError() || !doc.documentElement())
        return QString();
    setAttVal(doc.documentElement(), QStringLiteral("xml:id"), id);
    return serialised(doc);
}

NewId createNewID(const QString& entryText, const QString& idXPath, const QString& idCount, int maxUnderscores)
{
    NewId r;
    r.idCount = idCount;
    if (entryText.trimmed().isEmpty())
        return r;
    if (idXPath.trimmed().isEmpty()) {
        r.message = QStringLiteral("Could not extract the lemma string.\r\n   Go to config \"ID xPath\"");
        return r;
    }
    const bool automatic = idXPath.trimmed() == QStringLiteral("{auto}");
    if (!automatic) {
        XmlDoc doc;
        if (doc.parse(entryText)) {
            for (const QString& alt : idXPath.split(QLatin1Char('|'))) {
                if (alt.trimmed().isEmpty())
                    continue;
                const QString lemma = doc.text(alt.trimmed());
                if (lemma.trimmed().isEmpty())
                    continue;
                r.id = createIDString_(lemma.trimmed(), maxUnderscores, true, true);
                if (r.id == QStringLiteral("_001"))
                    r.id.clear();
                break;
            }
        }
    }
    if (r.id.isEmpty() && !idCount.trimmed().isEmpty()) {
        const qlonglong n = idCount.trimmed().toLongLong() + 1;
        r.id = QStringLiteral("sid_") + QString::number(n);
        r.idCount = QString::number(n);
        if (!automatic)
            r.message = QStringLiteral("Could not find xPath (") + idXPath +
                        QStringLiteral("). Check ID xPath in the Config / General tabsheet");
    }
    if (!r.id.isEmpty())
        r.text = setEntryId(entryText, r.id);
    return r;
}

QString increaseID(const QString& entryText)
{
    XmlDocument doc = parsed(entryText);
    if (doc.hasParseError())
        return QString();
    const XmlNode attr = selectFirst(doc, QStringLiteral("//@xml:id"));
    if (!attr)
        return QString();
    const QString value = attr.text();
    const int us = value.lastIndexOf(QLatin1Char('_'));
    const QString base = us < 0 ? value : value.left(us);
    const QString num = us < 0 ? value : value.mid(us + 1);
    if (!isDigit(num))
        return QString();
    bool ok = false;
    const qlonglong n = num.toLongLong(&ok);
    if (!ok)
        return QString();
    setAttVal(attr.parent(), QStringLiteral("xml:id"), base + QLatin1Char('_') + QStringLiteral("%1").arg(n + 1, 3, 10, QLatin1Char('0')));
    return serialised(doc);
}

QString createElementIDs(const QString& entryText, const QString& xpath)
{
    XmlDocument doc = parsed(entryText);
    if (doc.hasParseError())
        return QString();
    int i = 0;
    for (const XmlNode& n : sns(doc, xpath))
        if (n.isElement())
            setAttVal(n, QStringLiteral("xml:id"), QStringLiteral("id_%1").arg(i++, 4, 10, QLatin1Char('0')));
    return serialised(doc);
}

QString createDateTime(const QDateTime& when) { return when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }
