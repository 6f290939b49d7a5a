#include "profile.h"

#include "xmlDoc.h"
#include "xmlentities.h"

#include <QRegularExpression>

namespace {

const QStringList& knownElementNames();

const QString CRLF = QStringLiteral("\r\n");

QString toCrlf(QString s)
{
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QLatin1Char('\n'), CRLF);
    return s;
}

QString ele(const QString& name, const QString& content)
{
    return QLatin1Char('<') + name + QLatin1Char('>') + content + QStringLiteral("</") + name + QLatin1Char('>');
}

QString flagEle(const QString& name, bool on)
{
    return ele(name, on ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace

QString stripSlashes(QString s)
{
    s = s.trimmed();
    while (s.startsWith(QLatin1Char('/')))
        s.remove(0, 1);
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

QString defaultDisplayString()
{
    return QStringLiteral(
        "{//tei:form/tei:orth[@xml:lang=\"{langid}\"]}{//form/orth[@xml:lang=\"{langid}\"]}"
        "{//tei:cit[@type=\"example\"]/tei:quote[@xml:lang=\"{langid}\"]}{//cit[@type=\"example\"]/quote[@xml:lang=\"{langid}\"]}"
        "  [{//tei:gramGrp/tei:gram[@type=\"pos\"]}{//gramGrp/gram[@type=\"pos\"]}]");
}

QString defaultKeys()
{
    static const char* lines[] = {
        "F1=prevEntry", "F2=nextEntry", "F3=formatEntry", "F4=saveEntry,nextEntry", "F6=showTextTemplates",
        "F8=insertTemplateString", "F9=selectElement", "F10=goToNextEditor", "F11=createExamplePointer",
        "CTRL+1=goToEditor1", "CTRL+2=goToEditor2", "CTRL+3=goToEditor3", "CTRL+F3=browseEntry",
        "CTRL+F5=insertEndTag", "CTRL+F=goToQuery", "CTRL+I=createID", "CTRL+N=newEntry", "CTRL+P=prevEntry",
        "CTRL+S=saveEntry"};
    QStringList l;
    for (const char* s : lines)
        l << QString::fromLatin1(s);
    return l.join(CRLF);
}

QString defaultRespString()
{
    return QStringLiteral("<fs type=\"change\"><f name=\"who\"><symbol value=\"{who}\"/></f>"
                          "<f name=\"when\"><symbol value=\"{date}\"/></f></fs>");
}

QStringList defaultPointerTemplates()
{
    return {QStringLiteral("<ptr target=\"dict:{table}/sid={sid}\">???</ptr>"),
            QStringLiteral("<ptr type=\"multiWordUnit\" target=\"{target}\"/>"),
            QStringLiteral("<ptr type=\"example\" target=\"{target}\"/>")};
}

void applyProfileDefaults(Profile& p)
{
    if (p.displayString.trimmed().isEmpty())
        p.displayString = defaultDisplayString();
    if (p.keys.trimmed().isEmpty())
        p.keys = defaultKeys();
    if (p.respString.trimmed().isEmpty())
        p.respString = defaultRespString();
    if (p.statusProt.trimmed().isEmpty())
        p.statusProt = QStringLiteral("(status)");
    if (p.editorFontsSize.trimmed().isEmpty())
        p.editorFontsSize = QStringLiteral("10");
    if (p.maxUnderscoresInID.trimmed().isEmpty())
        p.maxUnderscoresInID = QStringLiteral("0");
    if (p.IDCount.trimmed().isEmpty())
        p.IDCount = QStringLiteral("0");
    if (p.kafReference.trimmed().isEmpty())
        p.kafReference = QStringLiteral("&#x6A9;");
    if (p.yaReference.trimmed().isEmpty())
        p.yaReference = QStringLiteral("&#x6CC;");
    if (p.upDownloadDelay.trimmed().isEmpty())
        p.upDownloadDelay = QStringLiteral("20");
    if (p.pointerTemplateList.isEmpty())
        p.pointerTemplateList = defaultPointerTemplates();
}

bool readProfile(const QString& text, Profile& out)
{
    XmlDoc doc;
    if (!doc.parse(text))
        return false;
    auto node = [&](const char* name) { return doc.first(QStringLiteral("//") + QLatin1String(name)); };
    auto txt = [&](const char* name) { return XmlDoc::textOf(node(name)); };
    auto markup = [&](const char* name) { return XmlDoc::innerMarkup(node(name)); };
    auto flag = [&](const char* name) { return txt(name) == QLatin1String("true"); };

    Profile p;
    p.basexRest = stripSlashes(txt("basexRest"));
    p.concordLangLabels = txt("concordLangLabels");
    p.concordPath = txt("concordPath");

    auto* table = node("tableName");
    p.tableName = XmlDoc::textOf(table);
    p.sProfTableNameLabel = XmlDoc::attribute(table, QStringLiteral("label"));
    p.sProfFind_dbs = XmlDoc::attribute(table, QStringLiteral("find-dbs"));
    p.sProfGenerate_db_prefix = XmlDoc::attribute(table, QStringLiteral("generate-db-prefix"));
    p.sProfSplit_every = XmlDoc::attribute(table, QStringLiteral("split-every"));

    p.editorFonts = txt("editorFonts");
    p.editorFontsSize = txt("editorFontsSize");
    p.listBoxFonts = txt("listBoxFonts");
    p.listBoxFontsSize = txt("listBoxFontsSize");
    p.lemmaXPath = txt("lemmaXPath");
    p.localNavReplace = txt("localNavReplace");
    p.localNavBy = txt("localNavBy");
    p.IDXPath = txt("IDXPath");
    p.IDCount = txt("IDCount");
    p.tieTo = txt("tieTo");
    p.maxUnderscoresInID = txt("maxUnderscoresInID");
    p.requestContentType = txt("requestContentType");
    p.requestTransferEncoding = txt("requestTransferEncoding");
    p.tempPath = txt("tempPath");
    p.entryTemplatesNamesXPath = txt("entryTemplatesNamesXPath");
    p.mainLangLabel = txt("mainLangLabel");
    p.displayString = toCrlf(txt("displayString"));
    p.URLtemplate = xmlEntity2Ansi(txt("URLtemplate"));
    p.resultSelector = xmlEntity2Ansi(txt("resultSelector"));
    p.doubleNLElements = toCrlf(txt("doubleNLElements"));
    p.indexSplitCharacters = txt("indexSplitCharacters");
    p.statusProt = txt("statusProt");

    p.pointerTemplates = markup("pointerTemplates");
    readDisplayXPaths(markup("displayXPaths"), p.displayXPathsList, p.displayFormats);

    p.autoSave = flag("autoSave");
    p.browseInMainEditor = flag("browseInMainEditor");
    p.browseInBrowserForm = flag("browseInBrowserForm");
    p.bowseMultipleEntriesInBrowserForm = flag("bowseMultipleEntriesInBrowserForm");
    p.formatXMLData = flag("formatXMLData");
    p.noDashesIndex = flag("noDashesIndex");
    p.addWeight = flag("addWeight");
    p.showEditorNoTagsTabsheet = flag("showEditorNoTagsTabsheet");
    p.autoKeyTranslation = flag("autoKeyTranslation");
    p.showProfileTabsheet = flag("showProfileTabsheet");
    p.sortedDisplay = flag("sortedDisplay");
    p.focusToEditor = flag("focusToEditor");

    p.autoSwitchString = txt("autoSwitchString");
    // Switching automatic translation on needs a marker; the window does the same on a click.
    if (p.autoKeyTranslation && p.autoSwitchString.isEmpty())
        p.autoSwitchString = QStringLiteral("reborTrans");
    p.respString = markup("respString").trimmed();
    p.entryStyle = markup("entryStyle").trimmed();
    p.multipleEntriesStyle = markup("multipleEntriesStyle").trimmed();
    p.keyTranslations = markup("keyTranslations");
    p.entryTemplates = markup("entryTemplates");
    p.singleNLElements = toCrlf(txt("singleNLElements"));
    p.urlTemplates = xmlEntity2Ansi(toCrlf(txt("urlTemplates")));
    p.insertTemplates = markup("insertTemplates").trimmed();

    if (auto* qt = node("queryTemplates")) {
        QString q = XmlDoc::serialise(qt);
        q.replace(QLatin1String("&amp;"), QLatin1String("&"));
        q.replace(QLatin1String("&amp;"), QLatin1String("&"));
        // Converted text gets the parser's line ends, like the rest of the read markup.
        if (!q.contains(QLatin1String("</queryTemplate>")))
            q = convertOldQueryTemplates(q).replace(CRLF, QLatin1String("\n"));
        p.queryTemplates = q;
    }

    // What the program has no setting for goes back into the file as it came.
    QStringList others;
    if (auto* root = doc.root())
        for (auto* n : doc.select(QStringLiteral("*"), root))
            if (!knownElementNames().contains(XmlDoc::nameOf(n)))
                others << XmlDoc::serialise(n);
    p.otherElements = others.join(CRLF);

    QString keys = txt("keys");
    keys.replace(QLatin1String("&lt;"), QLatin1String("<"));
    keys.replace(QLatin1String("&gt;"), QLatin1String(">"));
    p.keys = toCrlf(keys);

    applyProfileDefaults(p);
    out = p;
    return true;
}

QString profileTimeStamp(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss"));
}

namespace {

// The elements of the profile document, one string each, always the same number in the same order.
QStringList profileElements(const Profile& p)
{
    QStringList b;
    auto text = [&](const char* name, const QString& v) { b << ele(QLatin1String(name), escapeXmlText(v)); };
    auto lines = [&](const char* name, const QString& v) { b << ele(QLatin1String(name), escapeXmlText(toCrlf(v))); };
    auto markup = [&](const char* name, const QString& v) { b << ele(QLatin1String(name), v); };
    auto flag = [&](const char* name, bool v) { b << flagEle(QLatin1String(name), v); };

    flag("addWeight", p.addWeight);
    flag("autoKeyTranslation", p.autoKeyTranslation);
    flag("autoSave", p.autoSave);
    text("autoSwitchString", p.autoSwitchString);
    text("basexRest", p.basexRest);
    flag("browseInBrowserForm", p.browseInBrowserForm);
    flag("browseInMainEditor", p.browseInMainEditor);
    flag("bowseMultipleEntriesInBrowserForm", p.bowseMultipleEntriesInBrowserForm);
    text("concordPath", p.concordPath);
    text("concordLangLabels", p.concordLangLabels);
    lines("displayString", p.displayString);
    markup("displayXPaths", writeDisplayXPaths(p.displayXPathsList, p.displayFormats));
    lines("doubleNLElements", p.doubleNLElements);
    text("editorFonts", p.editorFonts);
    text("editorFontsSize", p.editorFontsSize);
    markup("entryStyle", p.entryStyle);
    markup("entryTemplates", p.entryTemplates);
    text("entryTemplatesNamesXPath", p.entryTemplatesNamesXPath);
    flag("focusToEditor", p.focusToEditor);
    flag("formatXMLData", p.formatXMLData);
    text("IDXPath", p.IDXPath);
    text("IDCount", p.IDCount);
    text("indexSplitCharacters", p.indexSplitCharacters);
    markup("insertTemplates", p.insertTemplates);
    lines("keys", p.keys);
    markup("keyTranslations", p.keyTranslations);
    text("lemmaXPath", p.lemmaXPath);
    text("listBoxFonts", p.listBoxFonts);
    text("listBoxFontsSize", p.listBoxFontsSize);
    // Written only when set, so profiles without them keep their text.
    if (!p.localNavReplace.isEmpty() || !p.localNavBy.isEmpty()) {
        text("localNavReplace", p.localNavReplace);
        text("localNavBy", p.localNavBy);
    }
    text("mainLangLabel", p.mainLangLabel);
    text("maxUnderscoresInID", p.maxUnderscoresInID);
    markup("multipleEntriesStyle", p.multipleEntriesStyle);
    flag("noDashesIndex", p.noDashesIndex);
    markup("pointerTemplates", p.pointerTemplates);
    b << QStringLiteral("<queryTemplate></queryTemplate>");
    b << escapeBareAmpersands(p.queryTemplates);
    text("requestContentType", p.requestContentType);
    text("requestTransferEncoding", p.requestTransferEncoding);
    markup("respString", p.respString);
    text("resultSelector", p.resultSelector);
    flag("showEditorNoTagsTabsheet", p.showEditorNoTagsTabsheet);
    flag("showProfileTabsheet", p.showProfileTabsheet);
    lines("singleNLElements", p.singleNLElements);
    flag("sortedDisplay", p.sortedDisplay);
    text("statusProt", p.statusProt);
    if (!p.sProfTableNameLabel.trimmed().isEmpty()) {
        b << QStringLiteral("<tableName label=\"%1\" find-dbs=\"%2\" generate-db-prefix=\"%3\" split-every=\"%4\">")
                     .arg(escapeXmlAttribute(p.sProfTableNameLabel), escapeXmlAttribute(p.sProfFind_dbs),
                          escapeXmlAttribute(p.sProfGenerate_db_prefix), escapeXmlAttribute(p.sProfSplit_every))
                + escapeXmlText(p.tableName) + QStringLiteral("</tableName>");
    } else {
        text("tableName", p.tableName);
    }
    text("tempPath", p.tempPath);
    text("tieTo", p.tieTo);
    b << ele(QStringLiteral("URLtemplate"), char2xmlEntity(p.URLtemplate));
    b << ele(QStringLiteral("urlTemplates"), char2xmlEntity(toCrlf(p.urlTemplates)));
    // Always one entry (empty when there are none), so that every profile has as many.
    b << p.otherElements;
    return b;
}

// The names of the elements the writer writes.
const QStringList& knownElementNames()
{
    static const QStringList names = [] {
        QStringList n{QStringLiteral("queryTemplates")};   // an empty setting writes no element
        for (const QString& e : profileElements(Profile{}))
            if (e.startsWith(QLatin1Char('<')))
                n << e.mid(1, e.indexOf(QRegularExpression(QStringLiteral("[\\s>/]")), 1) - 1);
        return n;
    }();
    return names;
}

QString profileDocument(const QStringList& elements, const QDateTime& when)
{
    QStringList present = elements;
    present.removeAll(QString());
    return QStringLiteral("<profile when=\"%1\" xml:id=\"dictProfile\" xml:space=\"preserve\">").arg(profileTimeStamp(when))
           + CRLF + present.join(CRLF) + QStringLiteral("</profile>");
}

} // namespace

QString createProfileString(const Profile& p, const QDateTime& when, bool* wellFormed)
{
    const QString s = profileDocument(profileElements(p), when);
    if (wellFormed)
        *wellFormed = XmlDoc::wellFormed(s);
    return s;
}

bool mergeProfileTextEdits(const Profile& pages, const QString& shown, const QString& edited, Profile& out)
{
    Profile fromShown, fromEdited;
    if (!readProfile(edited, fromEdited))
        return false;
    if (!readProfile(shown, fromShown))
        fromShown = pages;
    // Both texts go through the same reader and writer, so only what the user changed differs.
    const QStringList before = profileElements(fromShown);
    const QStringList after = profileElements(fromEdited);
    if (before == after) {
        out = pages;
        return true;
    }
    QStringList merged = profileElements(pages);
    for (qsizetype i = 0; i < merged.size(); ++i)
        if (before.at(i) != after.at(i))
            merged[i] = after.at(i);
    Profile p;
    if (!readProfile(profileDocument(merged, QDateTime::currentDateTime()), p))
        return false;
    // Settings that are not in the document stay as the pages have them.
    p.kafReference = pages.kafReference;
    p.yaReference = pages.yaReference;
    p.upDownloadDelay = pages.upDownloadDelay;
    p.pointerTemplateList = pages.pointerTemplateList;
    out = p;
    return true;
}

void readDisplayXPaths(const QString& markup, QString& displayXPathsList, QString& displayFormats)
{
    QStringList xpaths;
    QStringList formats;
    int counter = 1;
    if (!markup.isEmpty()) {
        const QStringList lines = QString(markup).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
        for (const QString& raw : lines) {
            const QString line = raw.trimmed();
            const qsizetype brace = line.indexOf(QLatin1Char('{'));
            const QString proper = brace < 0 ? line : line.left(brace);
            QString format = brace < 0 ? QString() : line.mid(brace + 1);
            format.remove(QLatin1Char('}'));
            QString name;
            if (!format.isEmpty()) {
                for (const QString& f : formats) {
                    const qsizetype colon = f.indexOf(QLatin1Char(':'));
                    if (colon >= 0 && f.mid(colon + 1).trimmed() == format) {
                        name = f.left(colon);
                        break;
                    }
                }
                if (name.isEmpty()) {
                    const qsizetype close = format.indexOf(QLatin1Char(']'));
                    if (format.contains(QLatin1Char('[')) && close >= 0) {
                        name = format.left(close + 1);
                        format = format.mid(close + 1);
                    } else {
                        name = QStringLiteral("F%1").arg(counter, 2, 10, QLatin1Char('0'));
                        ++counter;
                    }
                }
            }
            if (proper.trimmed().isEmpty())
                xpaths << QString();
            else if (name.isEmpty())
                xpaths << proper.trimmed();
            else
                xpaths << proper.trimmed() + QStringLiteral(" {") + name + QLatin1Char('}');
            if (!name.isEmpty()) {
                const QString fl = name + QStringLiteral(": ") + format;
                if (!formats.contains(fl))
                    formats << fl;
            }
        }
    }
    displayXPathsList = xpaths.join(CRLF);
    displayFormats = formats.join(CRLF);
}

QString writeDisplayXPaths(const QString& displayXPathsList, const QString& displayFormats)
{
    QString text = toCrlf(displayXPathsList);
    const QStringList formats = QString(displayFormats).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    for (qsizetype i = formats.size() - 1; i >= 0; --i) {
        const QString& f = formats[i];
        // Generated names (F01 …) and names in square brackets are expanded back to their
        // formats, so that a named format's definition survives a save.
        const bool generated = f.startsWith(QLatin1Char('F')) || f.startsWith(QLatin1Char('f'));
        const bool bracketed = f.startsWith(QLatin1Char('['));
        if (!generated && !bracketed)
            continue;
        QString name, format;
        if (bracketed) {
            const qsizetype colon = f.indexOf(QStringLiteral("]:"));
            if (colon < 0)
                continue;
            name = f.left(colon + 1).trimmed();
            format = f.mid(colon + 2).trimmed();
            if (!name.isEmpty())
                text.replace(QLatin1Char('{') + name + QLatin1Char('}'), QLatin1Char('{') + name + format + QLatin1Char('}'));
            continue;
        }
        const qsizetype colon = f.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        name = f.left(colon).trimmed();
        format = f.mid(colon + 1).trimmed();
        if (!name.isEmpty())
            text.replace(QLatin1Char('{') + name + QLatin1Char('}'), QLatin1Char('{') + format + QLatin1Char('}'));
    }
    return text;
}

QString convertOldQueryTemplates(const QString& text)
{
    if (text.trimmed().isEmpty())
        return text;
    // The lines may come wrapped in their queryTemplates element; convert what is inside.
    QString inner = text;
    static const QRegularExpression wrapped(QStringLiteral("^\\s*<queryTemplates(\\s[^>]*)?>(.*)</queryTemplates>\\s*$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression emptyWrap(QStringLiteral("^\\s*<queryTemplates\\s*/>\\s*$"));
    if (const auto m = wrapped.match(text); m.hasMatch())
        inner = m.captured(2);
    else if (emptyWrap.match(text).hasMatch())
        inner.clear();

    QStringList out;
    const QStringList lines = QString(inner).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty()) {
            continue;
        }
        if (line.trimmed().startsWith(QLatin1Char('<')) || !line.contains(QLatin1Char(':'))) {
            out << line;
            continue;
        }
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        out << QStringLiteral("<queryTemplate label=\"%1\">").arg(escapeXmlAttribute(line.left(colon))) + line.mid(colon + 1)
                + QStringLiteral("</queryTemplate>");
    }
    QString result = out.join(CRLF);
    if (!result.contains(QLatin1String("</queryTemplates>")))
        result = QStringLiteral("<queryTemplates>") + CRLF + result + CRLF + QStringLiteral("</queryTemplates>");
    return result;
}

QStringList queryPrefixes(const QString& queryTemplates)
{
    QStringList labels;
    if (queryTemplates.contains(QLatin1String("<queryTemplate"))) {
        XmlDoc doc;
        if (!doc.parse(QStringLiteral("<r>") + escapeBareAmpersands(queryTemplates)
                       + QStringLiteral("</r>")))
            return labels;
        for (auto* n : doc.select(QStringLiteral("//queryTemplate"))) {
            const QString label = XmlDoc::attribute(n, QStringLiteral("label"));
            if (!label.trimmed().isEmpty())
                labels << label;
        }
        return labels;
    }
    const QStringList lines = QString(queryTemplates).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon >= 0)
            labels << line.left(colon);
    }
    return labels;
}

