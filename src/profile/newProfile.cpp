/*
 * Builds a new profile's file from text. The template path depends on the kind of profile,
 * fillProfileTemplate replaces the placeholders, and newProfilePath names the file under profiles.
 * setProfileTableName sets the first tableName element through libxml2 and serialises the document
 * again.
 */
#include "newProfile.h"

#include "fileutil.h"
#include "xmlEdit.h"

#include <QFileInfo>
#include <libxml/tree.h>
#include <libxml/xpath.h>

QString newProfileTemplatePath(bool basexApplication)
{
    return startDir()
        + (basexApplication ? QStringLiteral("templates/profile_template_basex_v001.xml")
                            : QStringLiteral("templates/profile_template__v001.xml"));
}

QString fillProfileTemplate(const QString& templ, const NewProfileFields& f, const QString& localRest)
{
    QString t = templ;
    // Only the BaseX kind empties "{ip}"; the other template keeps it as written.
    if (f.basexApplication) {
        t.replace(QStringLiteral("{basexRest}"), localRest);
        t.replace(QStringLiteral("{ip}"), QString());
    } else {
        t.replace(QStringLiteral("{basexRest}"), QString());
    }
    QString table = f.tableName;
    // Backslashes become "/" so that QFileInfo takes the last part on any platform:
    // "D:\dicts\vrn.xml" gives "vrn.xml".
    table.replace(QLatin1Char('\\'), QLatin1Char('/'));
    t.replace(QStringLiteral("{table}"), QFileInfo(table).fileName());
    t.replace(QStringLiteral("{language}"), f.language);
    // "{iso_label_target}" first: "{iso_label}" is not a part of it, but keep the order obvious.
    t.replace(QStringLiteral("{iso_label_target}"), f.isoLangTarget);
    t.replace(QStringLiteral("{iso_label}"), f.isoLang);
    // The BaseX template's own names: the main language label, the request settings (the
    // program's defaults when empty) and the place of the part-naming tableName, which a new
    // profile of an existing dictionary does not carry.
    t.replace(QStringLiteral("{isoVal}"), f.isoLang);
    t.replace(QStringLiteral("{requestContentType}"), QString());
    t.replace(QStringLiteral("{requestTransferEncoding}"), QString());
    // The form with "\n" goes first so the placeholder's line break goes with it; the second
    // replace catches any other place.
    t.replace(QStringLiteral("{tableName}\n"), QString());
    t.replace(QStringLiteral("{tableName}"), QString());
    return t;
}

QString newProfilePath(const QString& fileNameField)
{
    QString name = fileNameField.trimmed();
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString path = startDir() + QStringLiteral("profiles/") + QFileInfo(name).fileName() + QStringLiteral(".xml");
    // "new.xml" would give "new.xml.xml", folded back to "new.xml", and "abc" gives "abc.xml".
    path.replace(QStringLiteral(".xml.xml"), QStringLiteral(".xml"));
    return path;
}

bool setProfileTableName(QString& text, const QString& tableName, bool* hasTableName)
{
    if (hasTableName)
        *hasTableName = false;
    xmlDocPtr doc = parseOrReport(text);
    if (!doc)
        return false;
    xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
    // The unprefixed XPath step matches only tableName elements in no namespace, and only the
    // first in document order is set.
    xmlXPathObjectPtr res = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>("//tableName"), ctx);
    if (res && res->nodesetval && res->nodesetval->nodeNr > 0) {
        setNodeText(res->nodesetval->nodeTab[0], tableName);
        if (hasTableName)
            *hasTableName = true;
    }
    xmlXPathFreeObject(res);
    xmlXPathFreeContext(ctx);
    // text becomes the serialised document whether or not a tableName was found.
    text = serialiseDocument(doc);
    xmlFreeDoc(doc);
    return true;
}
