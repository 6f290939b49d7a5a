/*
 * Maps the form's DictDescription to a record filled from a template, reads it back from a
 * record's XML, and strips text listed in a delete list. dictFields and dictFeatures are the
 * shared tables behind all of it: the control names, labels, template placeholders and preset
 * values, and the note types of the feature flags. makeDictRecord replaces placeholders and then
 * removes empty elements and blank lines. readDictRecord takes field values by the XPaths of an
 * assign list and the languages, titles, links and features from fixed paths. applyDeleteList is
 * also used by the page on converted BibTeX records.
 */
#include "dictRecord.h"

#include "strutil.h"
#include "xmltext.h"

namespace {
const QString CRLF = QStringLiteral("\r\n");

// Both work on the trimmed text. "deu German" gives "deu" here and "German" in afterFirstWord; a
// text with no blank gives an empty afterFirstWord.
QString firstWord(const QString& s) { return s.trimmed().section(QLatin1Char(' '), 0, 0); }
QString afterFirstWord(const QString& s) { return s.trimmed().section(QLatin1Char(' '), 1).trimmed(); }

// Whitespace-only lines become empty, so the later CRLF+CRLF collapsing can remove them.
QString emptyBlankLines(QString s)
{
    QStringList lines = s.split(CRLF);
    for (QString& l : lines)
        if (l.trimmed().isEmpty())
            l.clear();
    return lines.join(CRLF);
}
} // namespace

const QList<DictField>& dictFields()
{
    // Each entry holds the control name, form label, template placeholders and preset values;
    // non-empty preset values make the form show a combo box. edLicense fills two placeholders.
    static const QList<DictField> fields = {
        {"edDictID", "Dict. ID", {"{id_01}"}, {}},
        {"edAbbr", "Abbreviation", {"{abbr}"}, {}},
        {"edAccessed", "Accessed", {"{accessed}"}, {}},
        {"cbAccessMode", "Access Mode", {"{accessMode}"}, {"byDocument", "byEntry", "byEntry,byQuery", "byMap", "byPage", "byQuery"}},
        {"edAvailability", "Availability", {"{availability}"}, {}},
        {"edCreator1", "Creator", {"{author1}"}, {}},
        {"edCreator2", "Creator", {"{author2}"}, {}},
        {"edCreator3", "Creator", {"{author3}"}, {}},
        {"cbDataType", "Data Type", {"{dataType}"}, {"txt", "pdf", "jpg", "tiff", "png"}},
        {"edDescription", "Description", {"{description}"}, {}},
        {"edMainTitle", "Main. Title", {"{title1}"}, {}},
        {"edTitle2", "Dict. Title 2", {"{title2}"}, {}},
        {"edEnglishTitle", "Dict. Title (English)", {"{etitle}"}, {}},
        {"edPublDate", "Publ. Date", {"{digitalPublDate}"}, {}},
        {"edPublisher", "Publisher", {"{digitalPublisher}"}, {}},
        {"cbDirection", "Direction", {"{direction}"}, {"1-2", "2-1", "1-2,2-1"}},
        {"edEdition", "Edition", {"{edition}"}, {}},
        {"edEvaluation", "Evaluation", {"{evaluation}"}, {}},
        {"edContact", "Institutional Contact (eMail)", {"{contact}"}, {}},
        {"edCountries", "Countries (where langs. are spoken)", {"{involvedCountries}"}, {}},
        {"edISBN", "ISBN", {"{isbn}"}, {}},
        {"edKeywords", "Keywords", {"{keywords}"}, {}},
        {"edLastUpdate", "Last Update", {"{lastUpdate}"}, {}},
        {"edLicense", "License", {"{license}", "{licence}"}, {}},
        {"edLicenseURI", "License URI", {"{licence_url}"}, {}},
        {"edInstitution", "Institution", {"{org}"}, {}},
        {"edCity", "City", {"{prodCityDigital}"}, {}},
        {"edRefID", "ref ID", {"{refID}"}, {}},
        {"edCountry", "Country (Dig. Publication)", {"{prodCountryDigital}"}, {}},
        {"edProjectID", "ProjectID", {"{projectID}"}, {}},
        {"cbProjectStatus", "Project Status", {"{projectStatus}"}, {"ongoing", "project"}},
        {"edSeries", "Series", {"{series}"}, {}},
        {"edSizeEntries", "Size (Entries)", {"{sizeEntries}"}, {}},
        {"edSizePages", "Size (Pages)", {"{sizePages}"}, {}},
        {"edURIData", "URI (Data)", {"{urlData}"}, {}},
        {"edURIInterface", "URI (Interface)", {"{urlInterface}"}, {}},
        {"edURIPartOf", "URI (Part of)", {"{urlPartOf}"}, {}},
        {"edURIQuery", "URI (Query)", {"{urlQuery}"}, {}},
        {"edURITest", "URI (Test)", {"{urlTest}"}, {}},
        {"edVolume", "Volume", {"{volume}"}, {}},
    };
    return fields;
}

const QList<DictFeature>& dictFeatures()
{
    static const QList<DictFeature> features = {
        {"hasAudioData", "Audio data"},         {"hasVisualisations", "Visualisations"},
        {"hasOnomasiologicalAccess", "Onomas. access"}, {"hasCommercials", "Has commercials"},
        {"hasLangSelector", "Has lang. selector"}, {"hasIllustrations", "Illustrations"},
        {"hasGraphicalAccess", "Graph. access"}, {"hasGraphKeyboard", "Input aid (keyb.)"},
        {"isFreelyAvailable", "Freely available"}, {"hasLangSwitch", "Has lang. switch"},
        {"hasMobileVersion", "Has mobile version"},
    };
    return features;
}

QString applyDeleteList(const QString& text, const QString& deleteList)
{
    QString s = text;
    // CRs are removed from the list so each entry ends at its line feed. Blank entries are skipped
    // so they remove nothing.
    for (const QString& entry : QString(deleteList).remove(QLatin1Char('\r')).split(QLatin1Char('\n'))) {
        if (entry.trimmed().isEmpty())
            continue;
        // A "line:" entry drops every line containing the rest of the entry, untrimmed. For
        // example, "line:<idno" drops each line holding "<idno". Any other entry removes each
        // occurrence of its text.
        if (entry.startsWith(QStringLiteral("line:"))) {
            const QString part = entry.mid(5);
            QStringList kept;
            for (const QString& line : s.split(QLatin1Char('\n')))
                if (!line.contains(part))
                    kept << line;
            s = kept.join(QLatin1Char('\n'));
        } else {
            s.remove(entry);
        }
    }
    return s;
}

QString makeDictRecord(const QString& recordTemplate, DictDescription& d, const QString& deleteList, QStringList& messages)
{
    QString s = recordTemplate;
    // When nsc_ holds for the ID, one is derived from the main title and stored back in d, which
    // is why d is not const.
    if (nsc_(d.fields.value(QStringLiteral("edDictID"))))
        d.fields[QStringLiteral("edDictID")] = createIDString_(d.fields.value(QStringLiteral("edMainTitle")), 3, true, true);
    for (const DictField& f : dictFields()) {
        const QString v = d.fields.value(f.name);
        if (nsc_(v))
            continue;
        // Every placeholder of a field with a value is tried. One missing from the template
        // produces a message, so a template with only "{licence}" still reports "{license}" for a
        // license value.
        for (const QString& p : f.placeholders) {
            if (s.contains(p))
                s.replace(p, v.trimmed());
            else
                messages << QStringLiteral("Could not insert \"") + v + QStringLiteral("\" with ") + p + QLatin1Char('.');
        }
    }
    QString links;
    for (const QString& l : d.extLinks)
        if (sc_(l))
            links += CRLF + QStringLiteral("<ref type=\"extLink\" target=\"") + l.trimmed() + QStringLiteral("\"/>");
    s.replace(QStringLiteral("{extLinks}"), links);
    s.remove(QStringLiteral("<title xml:lang=\"eng\"></title>"));

    // The first language gives the main code and the first name, even an empty one. Languages 2–6
    // add only non-empty codes and names. For example, "deu German" and "eng English" give
    // mainLang "deu", otherIsos "eng" and langs "German; English".
    const QString mainLang = firstWord(d.languages.value(0));
    QStringList others, names{afterFirstWord(d.languages.value(0))};
    for (int i = 1; i < 6; ++i) {
        if (sc_(firstWord(d.languages.value(i))))
            others << firstWord(d.languages.value(i));
        if (sc_(afterFirstWord(d.languages.value(i))))
            names << afterFirstWord(d.languages.value(i));
    }
    s.replace(QStringLiteral("{mainLang}"), mainLang);
    s.replace(QStringLiteral("{otherIsos}"), others.join(QLatin1Char(' ')));
    s.replace(QStringLiteral("{langs}"), names.join(QStringLiteral("; ")));
    s.replace(QStringLiteral("{titleLang}"), firstWord(d.titleLang));
    s.replace(QStringLiteral("{title2Lang}"), firstWord(d.title2Lang));

    for (const DictFeature& f : dictFeatures()) {
        const QString ph = QLatin1Char('{') + f.note + QLatin1Char('}');
        // A feature with Add checked is written as "true" or "false". Otherwise its note element
        // is removed, in both its placeholder and its empty form.
        if (d.featureAdd.value(f.note)) {
            s.replace(ph, d.featureValue.value(f.note) ? QStringLiteral("true") : QStringLiteral("false"));
        } else {
            s.remove(QStringLiteral("<note type=\"") + f.note + QStringLiteral("\">") + ph + QStringLiteral("</note>"));
            s.remove(QStringLiteral("<note type=\"") + f.note + QStringLiteral("\"></note>"));
        }
    }

    for (const char* gone : {"<licence target=\"\"><p></p></licence>", "<language ident=\"\"></language>", "<email>{email}</email>", " target=\"\""})
        s.remove(QLatin1String(gone));
    // Turning every '\n' into CRLF turns an existing CRLF into "\r\r\n", which is then folded back
    // to CRLF.
    s = emptyBlankLines(QString(s).replace(QLatin1Char('\n'), CRLF).replace(QStringLiteral("\r\r\n"), CRLF));
    // Each pass halves a run of line breaks, rounding up, so a run of up to eight becomes one
    // after the three passes.
    for (int i = 0; i < 3; ++i)
        s.replace(CRLF + CRLF, CRLF);
    QStringList lines = s.split(CRLF);
    for (QString& l : lines)
        if (l.contains(QStringLiteral("<title xml:lang=\"\"></title>")))
            l.clear();
    s = lines.join(CRLF).replace(CRLF + CRLF, CRLF);
    s = applyDeleteList(s, deleteList);
    return s.remove(QStringLiteral(" level=\"\""));
}

bool readDictRecord(const QString& record, const QString& assignList, DictDescription& d)
{
    // d is reset only after the record parses, so a failed parse leaves the caller's description
    // unchanged.
    XmlDocument doc = cxd(record);
    if (doc.hasParseError())
        return false;
    registerNS(doc, QStringLiteral("tei"), teiNamespaceUri());
    d = DictDescription();
    // Each assign line is "name (comment) # XPath". Lines without '#', an empty name or an empty
    // XPath are skipped. A name is also skipped when sc_ holds for the value already stored under
    // it, so an earlier line can keep its value.
    for (const QString& line : QString(assignList).remove(QLatin1Char('\r')).split(QLatin1Char('\n'))) {
        const int hash = line.indexOf(QLatin1Char('#'));
        if (hash < 0)
            continue;
        const QString name = firstWord(line.left(hash));
        const QString xpath = line.mid(hash + 1).trimmed();
        if (name.isEmpty() || xpath.isEmpty() || sc_(d.fields.value(name)))
            continue;
        const QString v = nt_(doc, xpath).trimmed();
        if (v.startsWith(QLatin1Char('{')))   // a placeholder nobody filled
            continue;
        // Values of "ed" fields get '&' escaped as "&amp;"; combo box values are kept as read.
        d.fields[name] = name.startsWith(QStringLiteral("ed")) ? QString(v).replace(QLatin1Char('&'), QStringLiteral("&amp;")) : v;
    }
    // Exactly six language entries are appended here, so the indices 0–5 used below are always in
    // range.
    for (int i = 1; i <= 6; ++i) {
        const QString at = QStringLiteral("//tei:language[%1]").arg(i);
        const QString code = nt_(doc, at + QStringLiteral("/@ident"));
        const QString text = nt_(doc, at);
        d.languages << (sc_(code) || sc_(text) ? code + QLatin1Char(' ') + text : QString());
    }
    d.titleLang = nt_(doc, QStringLiteral("tei:biblStruct/tei:monogr/tei:title[1]/@xml:lang"));
    d.title2Lang = nt_(doc, QStringLiteral("tei:biblStruct/tei:monogr/tei:title[2]/@xml:lang"));
    for (const XmlNode& n : sns(doc, QStringLiteral("//tei:ref[@type=\"extLink\"]/@target")))
        d.extLinks << n.text();
    // A textLang element, when present, overrides the languages read above. otherLangs code k
    // pairs with name k of the ';'-separated text, since name 0 belongs to mainLang. A language
    // without both a code and a name is emptied.
    const XmlNode textLang = selectFirst(doc, QStringLiteral("//tei:textLang"));
    if (textLang) {
        const QStringList codes = textLang.attribute(QStringLiteral("otherLangs")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QStringList names = textLang.text().split(QLatin1Char(';'));
        d.languages[0] = textLang.attribute(QStringLiteral("mainLang")) + QLatin1Char(' ') + names.value(0).trimmed();
        for (int k = 1; k <= 5; ++k)
            d.languages[k] = k <= codes.size() && k < names.size() ? codes[k - 1] + QLatin1Char(' ') + names[k].trimmed() : QString();
    }
    if (d.titleLang != QLatin1String("eng"))
        d.fields[QStringLiteral("edEnglishTitle")] = nt_(doc, QStringLiteral("tei:biblStruct/tei:monogr/tei:title[@xml:lang=\"eng\"]"));
    const QString eng = d.fields.value(QStringLiteral("edEnglishTitle"));
    // An English title equal to the second title counts as the same title, so the second title and
    // its language are cleared.
    if (sc_(eng) && eng == d.fields.value(QStringLiteral("edTitle2"))) {
        d.fields[QStringLiteral("edTitle2")].clear();
        d.title2Lang.clear();
    }
    d.fields[QStringLiteral("edLastUpdate")] = nt_(doc, QStringLiteral("//node()[@type=\"lastUpdate\"]"));
    for (const DictFeature& f : dictFeatures()) {
        // Add is set when the record contains the note's opening tag. The value is true only when
        // that note's text is exactly "true".
        const bool add = record.contains(QStringLiteral("<note type=\"") + f.note + QStringLiteral("\">"));
        d.featureAdd[f.note] = add;
        d.featureValue[f.note] = add && nt_(doc, QStringLiteral("//node()[@type=\"") + f.note + QStringLiteral("\"]")) == QLatin1String("true");
    }
    return true;
}

// Plain fields get "name (label) # " and preset-value fields get "name # ", each line ending in
// CRLF and in dictFields order.
QString assignListSkeleton()
{
    QString s;
    for (const DictField& f : dictFields())
        s += f.values.isEmpty() ? f.name + QStringLiteral(" (") + f.label + QStringLiteral(") # ") + CRLF : f.name + QStringLiteral(" # ") + CRLF;
    return s;
}

bool readArchiveItem(const QString& metadataXml, QString& title, QString& identifier)
{
    XmlDocument doc = cxd(metadataXml);
    // Only a document whose root is "metadata" is accepted, and success also needs sc_ to hold for
    // the title. The identifier is read only directly under the root.
    if (doc.hasParseError() || doc.documentElement().name() != QLatin1String("metadata"))
        return false;
    title = nt_(doc, QStringLiteral("//title")).trimmed();
    identifier = nt_(doc, QStringLiteral("/metadata/identifier")).trimmed();
    return sc_(title);
}
