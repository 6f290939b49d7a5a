/*
 * Handles the two template kinds of a profile. Entry templates are XML fragments: they are wrapped
 * in a root that declares tei and mds, then listed by name or fetched by name without their own
 * name attribute. Insert templates are lines of "#label# markup {n}". They are looked up by label,
 * and a "{lemma}" in them becomes the entry's lemma. They can also be checked for duplicate
 * labels, renumbered, or gathered from several profiles into a "<new>" block.
 */
#include "templates.h"

#include "strutil.h"
#include "xmlDoc.h"

#include <QRegularExpression>
#include <set>

namespace {

// The fragments have several top-level elements; the wrapper makes them one document and binds tei
// and mds for the XPaths run on it.
QString wrapped(const QString& templates)
{
    return QStringLiteral("<root xmlns:tei=\"") + QLatin1String(teiNamespace()) + QStringLiteral("\" xmlns:mds=\"") +
           QLatin1String(modsNamespace()) + QStringLiteral("\">") + templates + QStringLiteral("</root>");
}

// Only CRLF is normalised here; a lone CR stays in the line.
QStringList lines(const QString& text)
{
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
}

// When no lemma is found "{lemma}" stays in the text before escaped2ASCII runs.
QString resolve(QString t, const QString& entryText)
{
    if (t.contains(QStringLiteral("{lemma}"))) {
        const QString lemma = templateLemma(entryText);
        if (!lemma.isEmpty())
            t.replace(QStringLiteral("{lemma}"), lemma);
    }
    return escaped2ASCII(t);
}

} // namespace

QStringList extractEntryTemplateNames(const QString& entryTemplates, const QString& namesXPath)
{
    QStringList names;
    XmlDoc doc;
    // A blank XPath or templates that do not parse once wrapped give an empty list.
    if (namesXPath.trimmed().isEmpty() || !doc.parse(wrapped(entryTemplates)))
        return names;
    for (_xmlNode* n : doc.select(namesXPath)) {
        const QString v = XmlDoc::attribute(n, QStringLiteral("name"));
        const QString own = XmlDoc::textOf(n);
        // An attribute node gives its own value; an element its name attribute.
        if (XmlDoc::nameOf(n) == QStringLiteral("name") && v.isEmpty())
            names << own;
        else if (!v.isEmpty())
            names << v;
    }
    return names;
}

QString getTemplateFromName(const QString& entryTemplates, const QString& name)
{
    XmlDoc doc;
    if (name.trimmed().isEmpty() || !doc.parse(wrapped(entryTemplates)))
        return QString();
    // The first element in document order whose name attribute equals name wins.
    for (_xmlNode* n : doc.select(QStringLiteral("//*[@name]"))) {
        if (XmlDoc::attribute(n, QStringLiteral("name")) != name)
            continue;
        QString t = XmlDoc::serialise(n);
        static const QRegularExpression nameAttr(QStringLiteral("\\s+name=\"[^\"]*\""));
        // Only the element's own attribute: the first one in its start tag.
        const int gt = t.indexOf(QLatin1Char('>'));
        QString start = t.left(gt);
        start.replace(start.indexOf(nameAttr), nameAttr.match(start).capturedLength(), QString());
        t = start + t.mid(gt);
        t.replace(QStringLiteral(" numID=\"9\""), QStringLiteral(" "));
        return t;
    }
    return QString();
}

QString defaultTemplateNamesXPath(bool teiPrefixed)
{
    // Selects the name attributes of entry, biblStruct, cit and TEI templates, with or without the
    // tei prefix.
    return teiPrefixed ? QStringLiteral("//tei:entry/@name | //tei:biblStruct/@name | //tei:cit/@name | //tei:TEI/@name")
                       : QStringLiteral("//entry/@name | //biblStruct/@name | //cit/@name | //TEI/@name");
}

QString toggledTemplateNamesXPath(const QString& current)
{
    // Flips the prefix form: an XPath with "tei:" gives the unprefixed default, any other the
    // prefixed one.
    return defaultTemplateNamesXPath(!current.contains(QStringLiteral("tei:")));
}

QString templateLemma(const QString& entryText)
{
    XmlDoc doc;
    if (!doc.parse(entryText))
        return QString();
    // The first orth whose xml:lang is "kmr"; empty when the entry does not parse or has none.
    return doc.text(QStringLiteral("//tei:orth[@xml:lang=\"kmr\"][1]"));
}

QString textTemplateFromLine(const QString& line, const QString& entryText)
{
    QString t = line;
    // The text from "//" on is cut first: "#nm# <note/> // x" gives " <note/>", with the blank
    // after the label kept, and a line with one "#" only gives nothing.
    const int comment = t.indexOf(QStringLiteral("//"));
    if (comment >= 0)
        t = t.left(comment);
    t = t.trimmed();
    if (t.startsWith(QLatin1Char('#'))) {
        const int second = t.indexOf(QLatin1Char('#'), 1);
        t = second < 0 ? QString() : t.mid(second + 1);
    }
    return resolve(t, entryText);
}

QString getTemplateString(const QString& insertTemplates, const QString& label, const QString& entryText)
{
    // Labels shorter than three characters are refused. remove drops every occurrence of the label
    // in the line, not only the leading one: "#nm# <note/>" gives "<note/>".
    if (label.size() < 3)
        return QString();
    for (const QString& l : lines(insertTemplates)) {
        if (!l.startsWith(label, Qt::CaseInsensitive))
            continue;
        QString t = l;
        t.remove(label, Qt::CaseInsensitive);
        return resolve(t.trimmed(), entryText);
    }
    return QString();
}

QString templateLabelBefore(const QString& line, int col)
{
    const int end = qMin(col, int(line.size()));
    // Up to five characters before col are read: in "ab #nm#" with col 7 the tail is " #nm#",
    // giving "#nm#"; "##" gives nothing, as open is then its second-to-last character.
    const QString tail = line.mid(qMax(0, end - 5), end - qMax(0, end - 5));
    if (!tail.endsWith(QLatin1Char('#')))
        return QString();
    const int open = tail.lastIndexOf(QLatin1Char('#'), tail.size() - 2);
    if (open < 0 || open == tail.size() - 2)
        return QString();
    return tail.mid(open);
}

bool labelExists(const QString& insertTemplates, int lineIndex)
{
    const QStringList l = lines(insertTemplates);
    if (lineIndex < 0 || lineIndex >= l.size())
        return false;
    // Only the first "#…#" label of the line is checked, and true means another line contains that
    // same label.
    static const QRegularExpression label(QStringLiteral("#[^#\\s]+#"));
    const auto m = label.match(l.at(lineIndex));
    if (!m.hasMatch())
        return false;
    for (int i = 0; i < l.size(); ++i)
        if (i != lineIndex && l.at(i).contains(m.captured(0)))
            return true;
    return false;
}

QString numberTemplateLine(const QString& insertTemplates, int lineIndex)
{
    // Splitting on LF alone keeps each line's CR, which is cut off and put back so CRLF files stay
    // as they were.
    QStringList l = insertTemplates.split(QLatin1Char('\n'));
    if (lineIndex < 0 || lineIndex >= l.size())
        return insertTemplates;
    QString line = l.at(lineIndex);
    const bool cr = line.endsWith(QLatin1Char('\r'));
    if (cr)
        line.chop(1);
    int indent = 0;
    while (indent < line.size() && line.at(indent).isSpace())
        ++indent;
    QString kept = line.mid(qMax(0, int(line.indexOf(QLatin1Char('<')))));
    const qsizetype brace = kept.indexOf(QLatin1Char('{'));
    if (brace >= 0)
        kept.truncate(brace);
    while (!kept.isEmpty() && kept.back().isSpace())
        kept.chop(1);
    l[lineIndex] = kept + QStringLiteral("   {") + QString::number(lineIndex - indent) + QLatin1Char('}') + (cr ? QStringLiteral("\r") : QString());
    return l.join(QLatin1Char('\n'));
}

QString collectTemplatesInto(const QString& templates, const QStringList& profileTexts)
{
    std::set<QString> found;
    for (const QString& text : profileTexts) {
        XmlDoc doc;
        if (!doc.parse(text))
            continue;
        _xmlNode* d = doc.first(QStringLiteral("//insertTemplates/doc"));
        if (!d)
            continue;
        // Each template line is kept from its first "<" to before its "{"; std::set drops
        // duplicates across profiles and sorts them, and profiles that do not parse or lack
        // insertTemplates/doc are skipped.
        for (QString l : lines(XmlDoc::innerMarkup(d))) {
            const int lt = l.indexOf(QLatin1Char('<'));
            if (lt < 0)
                continue;
            l = l.mid(lt);
            const int brace = l.indexOf(QLatin1Char('{'));
            if (brace >= 0)
                l = l.left(brace);
            l = l.trimmed();
            if (!l.isEmpty())
                found.insert(l);
        }
    }
    const int end = templates.lastIndexOf(QStringLiteral("</doc>"));
    // Without a "</doc>" or with nothing found the templates come back unchanged; otherwise the
    // block goes just before the last "</doc>".
    if (end < 0 || found.empty())
        return templates;
    QStringList l(found.begin(), found.end());
    return templates.left(end) + QStringLiteral("\r\n<new>") + l.join(QStringLiteral("\r\n")) + QStringLiteral("</new>\r\n") +
           templates.mid(end);
}

QString createExamplePtr_(const QString& entryText, const QString& table, const QString& pointerTemplate)
{
    XmlDoc doc;
    if (!doc.parse(entryText))
        return QString();
    // Uses the xml:id the XPath yields anywhere in the entry, falling back to an id attribute;
    // with neither there is no pointer.
    QString id = doc.text(QStringLiteral("//@xml:id"));
    if (id.trimmed().isEmpty())
        id = doc.text(QStringLiteral("//@id"));
    if (id.trimmed().isEmpty())
        return QString();
    // "{ana}" takes the entry's own ana attribute.
    const QString ana = XmlDoc::attribute(doc.root(), QStringLiteral("ana"));
    // "{sid}" and "{target}" both become the same id, and "{ana}" becomes empty when the root has
    // no ana.
    return QString(pointerTemplate)
        .replace(QStringLiteral("{table}"), table)
        .replace(QStringLiteral("{sid}"), id)
        .replace(QStringLiteral("{target}"), id)
        .replace(QStringLiteral("{ana}"), ana);
}
