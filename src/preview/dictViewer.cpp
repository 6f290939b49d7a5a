/*
 * Runs the dictionary viewer's look-up. multiDictQuery maps the places to dictionaries through the
 * kPlaces table and builds one field query per dictionary with fieldQuery. It fetches the records
 * through the reader and filters them with keptRecord. Each kept record is tagged with
 * markedRecord and placed in a dict element named after its place. renderViewerResult resolves a
 * style name to a file and renders the gathered XML through it.
 */
#include "dictViewer.h"

#include "apputil.h"
#include "dictionaryReader.h"
#include "fileutil.h"
#include "previewRender.h"
#include "xmltext.h"
#include "xqueryLiteral.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

struct Place {
    const char* place;
    const char* dict;
};

// Place names are written as the lexicographers write them ("Salé" in UTF-8).
const Place kPlaces[] = {
    {"Cairo", "arz_eng_006"},          {"MSA", "ar_de__v001"},       {"Tunis", "aeb_eng_001__v001"},
    {"Salé", "ary_s_rabat_eng_002"}, {"Malta", "mlt_eng_002"},     {"Damascus", "apc_eng_002"},
    {"Baghdad", "acm_baghdad"},
};

// The path, from an entry, of the elements a field is looked for in.
QString fieldPath(const QString& field)
{
    // "*:" matches any namespace. The root path is a union, so both gram and form elements whose
    // type is "root" count.
    if (field == QLatin1String("lemma"))
        return QStringLiteral(".//*:form/*:orth");
    if (field == QLatin1String("root"))
        return QStringLiteral(".//*:gram[@type = \"root\"] | .//*:form[@type = \"root\"]");
    if (field == QLatin1String("sense"))
        return QStringLiteral(".//*:sense");
    return {};
}

} // namespace

QList<ViewerDictionary> chosenDictionaries(const QString& places)
{
    QList<ViewerDictionary> out;
    for (const QString& piece : places.split(QLatin1Char(','))) {
        const QString name = piece.trimmed();
        // The inner loop does not stop at a match, so each table row with this name adds one item.
        for (const Place& p : kPlaces)
            if (name == QString::fromUtf8(p.place))
                out.append({name, QString::fromLatin1(p.dict)});
    }
    return out;
}

QString defaultViewerPlaces() { return QStringLiteral("Salé, Tunis, Cairo, Damascus, Baghdad"); }

QStringList viewerFields() { return {QStringLiteral("lemma"), QStringLiteral("root"), QStringLiteral("sense")}; }

QStringList viewerPartsOfSpeech()
{
    return {QStringLiteral("adjective"), QStringLiteral("any"), QStringLiteral("noun"), QStringLiteral("verb")};
}

QString fieldQuery(const QString& dict, const QString& field, const QString& word)
{
    const QString path = fieldPath(field);
    if (path.isEmpty())
        return {};
    return QStringLiteral("collection(") + xqueryStringLiteral(dict) + QStringLiteral(")//*:entry[(") + path
           + QStringLiteral(")[contains(., ") + xqueryStringLiteral(word) + QStringLiteral(")]]");
}

QStringList recordWords(const QString& record)
{
    static const QRegularExpression separators(QStringLiteral("[, ;.!?]"));
    QStringList words;
    for (const XmlNode& t : sns(record, QStringLiteral("//text()"))) {
        const QString text = t.text().trimmed();
        if (text.isEmpty())
            continue;
        // Each separator is a single character, so "a, b" yields "a", an empty piece and "b"; the
        // empty piece is dropped below.
        for (const QString& piece : text.split(separators)) {
            const QString w = piece.trimmed();
            if (!w.isEmpty())
                words << w;
        }
    }
    return words;
}

bool keptRecord(const QString& record, const QString& word, const QString& pos)
{
    const XmlDocument doc = cxd(record);
    // A record that does not parse is dropped.
    if (doc.hasParseError())
        return false;
    const QString headword = nt_(doc, QStringLiteral("//*[local-name()='form']/*[local-name()='orth']"));
    if (headword.startsWith(QLatin1Char('*')) || headword.startsWith(QLatin1Char('!')))
        return false;
    if (nt_(doc, QStringLiteral("//*[local-name()='gram'][@type='pos']")) != pos)
        return false;
    return recordWords(record).contains(word);
}

QString markedRecord(const QString& record, const QString& dict, const QString& id)
{
    // Only "entry" start tags: "<entryFree" is another element.
    static const QRegularExpression entryTag(QStringLiteral("<entry(?=[\\s/>])"));
    QString out = record;
    return out.replace(entryTag, QStringLiteral("<entry tablename=\"") + dict + QStringLiteral("\" entryid=\"") + id
                                     + QStringLiteral("\""));
}

ViewerResult multiDictQuery(DictionaryReader& reader, const QString& places, const QString& word,
                            const QString& field, const QString& pos)
{
    ViewerResult r;
    const QString q = word.trimmed();
    QString xml = QStringLiteral("<doc>");
    for (const ViewerDictionary& d : chosenDictionaries(places)) {
        xml += QStringLiteral("<dict name=\"") + d.place + QStringLiteral("\">");
        QStringList records;
        const QString query = fieldQuery(d.dict, field, q);
        // An empty word or an unknown field sends no query. The dict element is still written,
        // just empty. A problem line is added only when findRecords itself fails.
        if (!q.isEmpty() && !query.isEmpty() && !reader.findRecords(d.dict, query, records))
            r.problems << d.place + QStringLiteral(" (") + d.dict + QStringLiteral("): ") + reader.error();
        for (const QString& rec : records) {
            if (!keptRecord(rec, q, pos))
                continue;
            // The id comes from the xml:id attribute of the record's root element.
            const QString id = nt_(rec, QStringLiteral("/*/@xml:id"), 0);
            xml += QStringLiteral("\r\n") + markedRecord(rec, d.dict, id);
        }
        xml += QStringLiteral("</dict>");
    }
    r.xml = xml + QStringLiteral("</doc>");
    return r;
}

QString viewerStyleFile(const QString& name)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return {};
    if (QFileInfo(n).isFile())
        return n;
    // The name is appended to startDir() as it stands, with no separator added.
    const QString below = startDir() + n;
    return QFileInfo(below).isFile() ? below : QString();
}

ViewerHtml renderViewerResult(const QString& xml, const QString& styleName)
{
    ViewerHtml h;
    const QString file = viewerStyleFile(styleName);
    // A missing style file returns rendered false with an empty error, which callers treat as
    // nothing to do.
    if (file.isEmpty())
        return h;
    const RenderedPreview p = renderPreview(xml, lxd(file));
    if (!p.error.isEmpty()) {
        h.error = p.error;
        return h;
    }
    h.rendered = true;
    // Only a successful render sets rendered and the HTML. ws2crs rewrites the HTML before it is
    // returned.
    h.html = ws2crs(p.html);
    return h;
}
