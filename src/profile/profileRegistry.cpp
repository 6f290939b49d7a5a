#include "profileRegistry.h"

#include "apputil.h"
#include "xmlEdit.h"
#include "xmlentities.h"
#include "xmltext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

namespace {

QList<xmlNodePtr> selectNodes(xmlDocPtr doc, const char* xpath, xmlNodePtr context = nullptr)
{
    QList<xmlNodePtr> out;
    xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
    if (!ctx)
        return out;
    if (context)
        ctx->node = context;
    xmlXPathObjectPtr res = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath), ctx);
    if (res && res->nodesetval)
        for (int i = 0; i < res->nodesetval->nodeNr; ++i)
            out << res->nodesetval->nodeTab[i];
    xmlXPathFreeObject(res);
    xmlXPathFreeContext(ctx);
    return out;
}

QString nodeText(xmlNodePtr n)
{
    if (!n)
        return QString();
    xmlChar* c = xmlNodeGetContent(n);
    QString s = QString::fromUtf8(reinterpret_cast<const char*>(c));
    xmlFree(c);
    return s;
}

} // namespace

QString profileFullPath(const QString& folder, const QString& fileName)
{
    if (folder.isEmpty())
        return fileName;
    QString f = folder;
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString n = fileName;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (f.endsWith(QLatin1Char('/')) && f.size() > 1)
        f.chop(1);
    while (n.startsWith(QLatin1Char('/')))
        n.remove(0, 1);
    return QDir::toNativeSeparators(f + QLatin1Char('/') + n);
}

QString markInexistantProfiles(const QString& text, bool* ok)
{
    QString clean = text;
    clean.remove(missingProfileMark());
    xmlDocPtr doc = parseOrReport(clean);
    if (ok)
        *ok = doc != nullptr;
    if (!doc)
        return text;
    for (xmlNodePtr item : selectNodes(doc, "//item")) {
        const QList<xmlNodePtr> labels = selectNodes(doc, "label", item);
        // An entry without a label is left alone.
        if (labels.isEmpty())
            continue;
        const QList<xmlNodePtr> fn = selectNodes(doc, "ptr[@type=\"fn\"]/@target", item);
        const QList<xmlNodePtr> dir = selectNodes(doc, "ptr[@type=\"docPath\"]/@target", item);
        const QString path = profileFullPath(dir.isEmpty() ? QString() : nodeText(dir.first()),
                                             fn.isEmpty() ? QString() : nodeText(fn.first()));
        if (path.isEmpty() || !QFileInfo(path).isFile())
            prependNodeText(labels.first(), missingProfileMark());
    }
    const QString out = serialiseDocument(doc);
    xmlFreeDoc(doc);
    return out;
}

QString repairProfilePaths(const QString& text, const QString& profilesDir, bool* ok)
{
    xmlDocPtr doc = parseOrReport(text);
    if (ok)
        *ok = doc != nullptr;
    if (!doc)
        return text;
    const QByteArray dir = QDir::toNativeSeparators(profilesDir).toUtf8();
    for (xmlNodePtr ptr : selectNodes(doc, "//ptr[@type=\"docPath\"]"))
        xmlSetProp(ptr, reinterpret_cast<const xmlChar*>("target"), reinterpret_cast<const xmlChar*>(dir.constData()));
    const QString out = serialiseDocument(doc);
    xmlFreeDoc(doc);
    return out;
}

QString registryEntryText(const QString& label, const QString& fileName, const QString& folder)
{
    return QStringLiteral("<list>\r\n            <item><label>") + escapeXmlText(label)
        + QStringLiteral("</label><ptr type=\"fn\" target=\"") + escapeXmlAttribute(fileName)
        + QStringLiteral("\"/><ptr type=\"docPath\" target=\"") + escapeXmlAttribute(folder) + QStringLiteral("\"/></item>");
}

QString insertRegistryEntry(const QString& text, const QString& label, const QString& fileName, const QString& folder)
{
    QString out = text;
    out.replace(QStringLiteral("<list>"), registryEntryText(label, fileName, folder));
    return out;
}

QString addRegistryLine(const QString& text, const QString& fileName, const QString& folder)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].contains(QLatin1String("<list>")))
            continue;
        const bool crlf = lines[i].endsWith(QLatin1Char('\r'));
        QString line = QStringLiteral("            <item><label>New item</label><ptr type=\"fn\" target=\"") + escapeXmlAttribute(fileName)
            + QStringLiteral("\"/><ptr type=\"docPath\" target=\"") + escapeXmlAttribute(folder) + QStringLiteral("\"/></item>");
        if (crlf)
            line += QLatin1Char('\r');
        lines.insert(i + 1, line);
        return lines.join(QLatin1Char('\n'));
    }
    return text;
}

QString registryHtml(const QString& registryText, const QString& stylePath, QString* error)
{
    if (!QFileInfo(stylePath).isFile()) {
        if (error)
            *error = QStringLiteral("Could not find style: ") + stylePath;
        return QString();
    }
    QString html = transformToText(markInexistantProfiles(registryText), stylePath);
    html.replace(QStringLiteral("???"), QStringLiteral("<span style=\"color:red\">???</span>"));
    return ws2crs(html);
}

QString suggestProfileFileName(const QString& dictName, const QString& hostText)
{
    QString rest;
    const int slashes = hostText.indexOf(QStringLiteral("//"));
    if (slashes >= 0) {
        rest = hostText.mid(slashes + 2);
        const int dot = rest.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            rest = rest.left(dot);
    }
    return dictName + QLatin1Char('_') + rest + QStringLiteral(".xml");
}
