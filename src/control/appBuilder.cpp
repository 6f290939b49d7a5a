/*
 * Turns a dictionary's site settings into the files of a web application for the local BaseX
 * server. The fillers replace {placeholders} in template texts read from the templates folder and
 * return the filled text. createSiteTexts runs the four editable fillers and saveSite writes their
 * results. createWebsite first checks the names with siteNamesProblem, then copies static files,
 * fills the server modules and calls saveSite. Field lines "label (=code)" are the shared format:
 * standardFields makes them, strings2SelOption and selOption2Strings convert them to and from an
 * HTML select, and the JS filler and createIndexQuery read their codes. Failures are gathered as
 * message strings instead of stopping the run.
 */
#include "appBuilder.h"

#include "fileutil.h"
#include "xmlDoc.h"

#include <libxml/tree.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

namespace {

// Generated text uses CRLF line ends throughout, and createIndexQuery depends on this when it
// collapses doubled CRLFs into single ones.
const QString kCrlf = QStringLiteral("\r\n");

// configComment writes the site's booleans as the words true and false.
QString tf(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

// A template that cannot be read yields an empty string, so a missing template gives empty output
// rather than an error. createWebsite tests for that emptiness when it fills the server modules.
QString readTemplate(const QString& dir, const QString& name)
{
    bool ok = false;
    const QString t = readTextFile(dir + QLatin1Char('/') + name, &ok);
    return ok ? t : QString();
}

// Splits at both LF and CRLF, so field text from either kind of file splits the same way. A
// trailing line end gives a last empty piece, which every caller skips.
QStringList lines(const QString& text) { return text.split(QRegularExpression(QStringLiteral("\r?\n"))); }

// label and code of a field line "label (=code)".
void fieldParts(const QString& line, QString* label, QString* code)
{
    // Example: "Trans. French (=fr)" gives the label "Trans. French" and the code "fr", and every
    // ')' after "(=" is dropped. A line with no "(=" becomes the whole label with an empty code.
    const QString t = line.trimmed();
    const int at = t.indexOf(QStringLiteral("(="));
    *label = (at < 0 ? t : t.left(at)).trimmed();
    *code = at < 0 ? QString() : t.mid(at + 2).remove(QLatin1Char(')')).trimmed();
}

bool writeUtf8(const QString& fn, const QString& text)
{
    // The parent folder is created first, so a new site folder can be written in one call. The
    // file is truncated, and the result is false when opening, writing or flushing fails.
    QDir().mkpath(QFileInfo(fn).absolutePath());
    QFile f(fn);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0 && f.flush();
}

} // namespace

// Example: "My Dict" becomes "my_dict". Only blanks are replaced, so any other character stays and
// siteNamesProblem rejects it later.
QString normalizedInterfaceName(const QString& typed) { return typed.toLower().replace(QLatin1Char(' '), QLatin1Char('_')); }

// Pieces are not trimmed: "fr, de,," gives "fr" and " de". Callers that need bare values trim them
// themselves.
QStringList commaList(const QString& s)
{
    QStringList out;
    for (const QString& p : s.split(QLatin1Char(',')))
        if (!p.isEmpty())
            out << p;
    return out;
}

QString standardFields(const SiteSettings& s, QString* message)
{
    // Both names are required. fillStandardFields chooses which edit to focus by whether the
    // message begins with "Language".
    if (s.sourceLangName.trimmed().isEmpty()) {
        *message = QStringLiteral("Language Name Needed");
        return QString();
    }
    if (s.targetLangNames.trimmed().isEmpty()) {
        *message = QStringLiteral("Short Language Name Needed");
        return QString();
    }
    QStringList f{QStringLiteral("Any field (=any)"), s.sourceLangName + QStringLiteral(" (=lem)"),
                  s.sourceLangName + QStringLiteral(" (infl.) (=infl)")};
    const QStringList names = commaList(s.targetLangNames);
    const QStringList isos = commaList(s.targetIsos);
    // When the counts differ, the message is set but the other fields are still returned without
    // any translation line, so a non-empty result does not mean the message is empty. Example:
    // names "French, German" with ISOs "fr,de" give "Trans. French (=fr)" and "Trans. German
    // (=de)".
    if (names.size() != isos.size())
        *message = QStringLiteral("Number of languages and ISO codes is not the same ...");
    else
        for (int i = 0; i < names.size(); ++i)
            f << QStringLiteral("Trans. ") + names[i].trimmed() + QStringLiteral(" (=") + isos[i].trimmed() + QLatin1Char(')');
    f << QStringLiteral("POS (=pos)") << QStringLiteral("Roots (=root)") << QStringLiteral("Domain (=dom)") << QStringLiteral("subc (=subc)")
      << QStringLiteral("Lang. in etymologies (=etymLang)") << QStringLiteral("Words in etymologies (=etymSrc)");
    return f.join(kCrlf);
}

// Each non-blank line becomes one option whose value is the code and whose text is the label, both
// HTML-escaped. For example, "POS (=pos)" gives an option with value "pos" and text "POS". The
// select's id and class are fixed.
QString strings2SelOption(const QString& text)
{
    QString options;
    for (const QString& l : lines(text)) {
        if (l.trimmed().isEmpty())
            continue;
        QString label, code;
        fieldParts(l, &label, &code);
        options += kCrlf + QStringLiteral("   <option value=\"") + code.toHtmlEscaped() + QStringLiteral("\">") + label.toHtmlEscaped()
            + QStringLiteral("</option>");
    }
    return QStringLiteral("<select id=\"slFieldSelect\" class=\"slFieldSelect\">") + options + kCrlf + QStringLiteral("</select>");
}

QString selOption2Strings(const QString& selectXml)
{
    // The text is parsed as XML, so only a well-formed select yields options. Each option's text
    // and value attribute rebuild a "label (=code)" line, and the final trim drops the CRLF that
    // the loop puts before the first line.
    XmlDoc doc(selectXml);
    QString out;
    for (xmlNode* o : doc.select(QStringLiteral("//option")))
        out += kCrlf + XmlDoc::textOf(o) + QStringLiteral(" (=") + XmlDoc::attribute(o, QStringLiteral("value")) + QLatin1Char(')');
    return out.trimmed();
}

QString configComment(const SiteSettings& s)
{
    // The block is an HTML comment that fills {config}. reloadWebsite finds the table again
    // through the "Basextable:" label, so that label must stay followed by the table name.
    return QStringLiteral("<!-- \r\n      Interfacename:      ") + s.interfaceName + kCrlf + QStringLiteral("      Basextable:         ") + s.table
        + kCrlf + QStringLiteral("      Websitetitle:       ") + s.title + kCrlf + QStringLiteral("      Sourcelangname:     ") + s.sourceLangName
        + kCrlf + QStringLiteral("      Isolabel (Source):  ") + s.sourceIso + kCrlf + QStringLiteral("      Targetlangname:     ")
        + s.targetLangNames + kCrlf + QStringLiteral("      Isolabel (Target):  ") + s.targetIsos + kCrlf
        + QStringLiteral("      Creator:            ") + s.user + kCrlf + QStringLiteral("      ReleasedOnly:       ") + tf(s.releasedOnly)
        + kCrlf + QStringLiteral("      ProjectInfoTab:     ") + tf(s.projectInfo) + kCrlf + QStringLiteral("      LanguageInfoTab:    ")
        + tf(s.languageInfo) + kCrlf + QStringLiteral("      HelpTab:            ") + tf(s.helpTab) + kCrlf
        + QStringLiteral("      ImprintTab:         ") + tf(s.imprintTab) + kCrlf + QStringLiteral("      CharTable:          ")
        + tf(s.charTable) + kCrlf + QStringLiteral("      LoginTab:           ") + tf(s.loginTab) + kCrlf + QStringLiteral("      -->");
}

QString fillHtmlTemplate(const QString& templ, const SiteSettings& s, const QString& dir, const QDate& today)
{
    QString t = templ;
    // Each key is replaced everywhere in the page. Plain text values are HTML-escaped because they
    // land in markup, while {config} and the sub-templates that are read go in as they are.
    auto rep = [&t](const char* key, const QString& value) { t.replace(QString::fromLatin1(key), value); };
    // Example: the user "admin" gives {user1} the value "Admin", and an empty user gives an empty
    // value.
    const QString user1 = s.user.isEmpty() ? QString() : s.user.left(1).toUpper() + s.user.mid(1);
    rep("{title}", s.title.toHtmlEscaped());
    rep("{prefix}", s.interfaceName.toHtmlEscaped());
    rep("{user1}", user1.toHtmlEscaped());
    rep("{user}", s.user.toHtmlEscaped());
    // The site's login password is never written into a page anybody can read.
    rep("{password}", QString());
    rep("{year}", QString::number(today.year()));
    rep("{config}", configComment(s));
    // An empty field editor leaves {fieldSelection} as it is. Text that starts with '<' is taken
    // as a finished select, and anything else is converted from field lines.
    if (!s.fields.trimmed().isEmpty())
        rep("{fieldSelection}", s.fields.trimmed().startsWith(QLatin1Char('<')) ? s.fields.trimmed() : strings2SelOption(s.fields));
    rep("{chartable}", s.charTable ? readTemplate(dir, QStringLiteral("subtemplate_chartable.xml")) : QString());
    rep("{button:login}", s.loginTab ? QStringLiteral("<button type=\"button\" id=\"btnUser\" class=\"btnActive\">Login</button>") : QString());
    rep("{language}", s.languageInfo ? readTemplate(dir, QStringLiteral("subtemplate_languageinfo.xml")) : QString());
    rep("{button:language}", s.languageInfo ? QStringLiteral("<button type=\"button\" id=\"btnLang\" class=\"btnInActive\">Language</button>") : QString());
    rep("{button:language1}", s.languageInfo ? QStringLiteral("<button type=\"button\" id=\"btnLang1\" class=\"btnInActive\">Language</button><br/>") : QString());
    rep("{projects}", s.projectInfo ? readTemplate(dir, QStringLiteral("subtemplate_projects.xml")) : QString());
    rep("{button:project}", s.projectInfo ? QStringLiteral("<button type=\"button\" id=\"btnProject\" class=\"btnInActive\" >Project</button>") : QString());
    rep("{button:project1}", s.projectInfo ? QStringLiteral("<button type=\"button\" id=\"btnProject1\" class=\"btnInActive\">Project</button><br/>") : QString());
    rep("{help}", s.helpTab ? readTemplate(dir, QStringLiteral("subtemplate_help.xml")) : QString());
    rep("{button:help}", s.helpTab ? QStringLiteral("<button type=\"button\" id=\"btnHelp\" class=\"btnInActive\">Help</button>") : QString());
    rep("{button:help1}", s.helpTab ? QStringLiteral("<button type=\"button\" id=\"btnHelp1\" class=\"btnInActive\" >Help</button><br/>") : QString());
    // The academy imprint is used whenever its file exists in the templates folder; otherwise the
    // general imprint is used.
    const QString imprint = QFileInfo::exists(dir + QStringLiteral("/subtemplate_imprint_academy.xml")) ? QStringLiteral("subtemplate_imprint_academy.xml")
                                                                                                      : QStringLiteral("subtemplate_imprint.xml");
    rep("{imprint}", s.imprintTab ? readTemplate(dir, imprint) : QString());
    rep("{button:imprint}", s.imprintTab ? QStringLiteral("<button type=\"button\" id=\"btnImprint\" class=\"btnInActive\">Imprint</button>") : QString());
    rep("{button:imprint1}", s.imprintTab ? QStringLiteral("<button type=\"button\" id=\"btnImprint1\" class=\"btnInActive\">Imprint</button>") : QString());
    // Sub-templates are files of their own: their XML declarations do not belong inside the page.
    t.remove(QRegularExpression(QStringLiteral("(?<!^)<\\?xml[^>]*\\?>")));
    return t;
}

QString fillJsTemplate(const QString& templ, const SiteSettings& s)
{
    QStringList allowed;
    // Collects the codes of the field lines as a JavaScript array literal: "POS (=pos)" and
    // "Trans. French (=fr)" give ["pos", "fr"]. The code is everything after the first '=' with
    // ')' removed. Lines without a code are left out, and with no codes at all {allowedFields}
    // becomes empty.
    for (const QString& l : lines(s.fields)) {
        if (l.trimmed().isEmpty())
            continue;
        const int eq = l.indexOf(QLatin1Char('='));
        const QString code = eq < 0 ? QString() : l.mid(eq + 1).remove(QLatin1Char(')'));
        if (!code.isEmpty())
            allowed << QLatin1Char('"') + code + QLatin1Char('"');
    }
    QString targets;
    // Adds one switch case per target ISO, each pointing the query at translations in that
    // language. The commaList pieces go in untrimmed.
    for (const QString& iso : commaList(s.targetIsos))
        targets += QStringLiteral("case '{targetLangISO}': res = res  + '[tei:sense/tei:cit[@type=\"translation\"][@xml:lang=\"{targetLangISO}\"]/tei:quote[' + tail + ']]';\r\nok = 0; break;\r\n")
                       .replace(QStringLiteral("{targetLangISO}"), iso);
    QString t = templ;
    t.replace(QStringLiteral("{title}"), s.title);
    t.replace(QStringLiteral("{tablename}"), s.table);
    t.replace(QStringLiteral("{xslt}"), s.interfaceName + QStringLiteral(".xslt"));
    t.replace(QStringLiteral("{subdir}"), s.interfaceName);
    t.replace(QStringLiteral("{shortlangname}"), s.targetLangNames);
    t.replace(QStringLiteral("{sourceLangISO}"), s.sourceIso);
    t.replace(QStringLiteral("{allowedFields}"), allowed.isEmpty() ? QString() : QLatin1Char('[') + allowed.join(QStringLiteral(", ")) + QLatin1Char(']'));
    t.replace(QStringLiteral("{targetLangs}"), targets);
    // Exactly one of the three panels is shown: the query panel for Query, the login panel for
    // Login, and the start panel otherwise.
    t.replace(QStringLiteral("{startingTab}"), s.start == SiteSettings::Start::Query ? QStringLiteral("$(\"#dvInpText\").show();")
                                               : s.start == SiteSettings::Start::Login ? QStringLiteral("$(\"#dvUser\").show();")
                                                                                        : QStringLiteral("$(\"#dvStart\").show();"));
    t.replace(QStringLiteral("{loginTab}"), s.loginTab ? QStringLiteral("$(\"#btnUser\").show();") : QStringLiteral("$(\"#btnUser\").hide();"));
    // Without the released-only option, the status predicate is cut out of every query path in the
    // script, so all entries are searched.
    if (!s.releasedOnly)
        t.remove(QStringLiteral("[tei:fs/tei:f/tei:symbol/@value=\"released\"]"));
    return t;
}

// Only the source ISO is filled into the XSLT.
QString fillXsltTemplate(const QString& templ, const SiteSettings& s) { return QString(templ).replace(QStringLiteral("{isolang1}"), s.sourceIso); }

QString fillCssTemplate(const QString& templ, const SiteSettings& s)
{
    QString t = templ;
    // The word list classes are renamed after the languages, and the target side gets the whole
    // comma-separated ISO text.
    t.replace(QStringLiteral(".opWordList_sourceLang"), QStringLiteral(".opWordList_") + s.sourceIso);
    t.replace(QStringLiteral(".opWordList_targetLang"), QStringLiteral(".opWordList_") + s.targetIsos);
    return t;
}

QString translateCss(const QString& css)
{
    // A variable line must start with '#' in the first column and contain '='; id selector lines
    // without '=' pass through unchanged. Example: "#accent = red;" turns a later
    // "color:{accent};" into "color: red;", keeping the blank after '='. The definition line then
    // becomes empty except for its '\r', so CRLF text stays CRLF. Replacement starts at the
    // defining line, so a use above its definition is left unchanged.
    QStringList ls = css.split(QLatin1Char('\n'));
    for (int i = 0; i < ls.size(); ++i) {
        if (!ls[i].startsWith(QLatin1Char('#')))
            continue;
        const int eq = ls[i].indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString name = ls[i].left(eq).remove(QLatin1Char('#')).trimmed();
        QString value = ls[i].mid(eq + 1).remove(QLatin1Char(';'));
        if (value.endsWith(QLatin1Char('\r')))
            value.chop(1);
        for (int j = i; j < ls.size(); ++j)
            ls[j].replace(QLatin1Char('{') + name + QLatin1Char('}'), value);
        ls[i] = ls[i].endsWith(QLatin1Char('\r')) ? QStringLiteral("\r") : QString();
    }
    // The final trim removes blank lines that definitions leave at either end.
    return ls.join(QLatin1Char('\n')).trimmed();
}

void sortSelectors(const QString& css, const QString& html, const QString& xslt, QStringList* used, QStringList* unused)
{
    used->clear();
    unused->clear();
    for (const QString& l : lines(css)) {
        // Only lines that open a rule and contain no ':' are read. This skips pseudo-class
        // selectors and rules written on one line together with their declarations. The selectors
        // are the text before '{', split at commas.
        if (!l.contains(QLatin1Char('{')) || l.contains(QLatin1Char(':')))
            continue;
        for (const QString& raw : l.left(l.indexOf(QLatin1Char('{'))).split(QLatin1Char(','))) {
            const QString sel = raw.trimmed();
            if (sel.isEmpty())
                continue;
            bool found = false;
            // A class counts as used when class="name" appears in the XSLT or HTML, compared
            // without case and as the whole attribute value. An element selector needs "<name " or
            // "<name>". Example: ".btnActive" is found through the login button's
            // class="btnActive".
            if (sel.startsWith(QLatin1Char('.'))) {
                const QString attr = QStringLiteral("class=\"") + sel.mid(1) + QLatin1Char('"');
                found = xslt.contains(attr, Qt::CaseInsensitive) || html.contains(attr, Qt::CaseInsensitive);
            } else {
                for (const QString& tag : {QLatin1Char('<') + sel + QLatin1Char(' '), QLatin1Char('<') + sel + QLatin1Char('>')})
                    found = found || xslt.contains(tag, Qt::CaseInsensitive) || html.contains(tag, Qt::CaseInsensitive);
            }
            (found ? used : unused)->append(sel);
        }
    }
    // Only the used list is sorted; unused selectors keep the order of the style sheet.
    used->sort();
}

QString createIndexQuery(const QString& defsText, const SiteSettings& s)
{
    // Each definition is the text of a def element, with or without the tei prefix, split at its
    // first '='. Keys compare without case, and the first definition of a key wins while later
    // duplicates are ignored.
    QMap<QString, QPair<QString, QString>> defs;   // lower-case key -> key, XPath
    XmlDoc doc(defsText);
    for (xmlNode* d : doc.select(QStringLiteral("//def | //tei:def"))) {
        const QString t = XmlDoc::textOf(d);
        const int eq = t.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = t.left(eq).trimmed();
        if (!defs.contains(key.toLower()))
            defs.insert(key.toLower(), {key, t.mid(eq + 1).trimmed()});
    }
    QString body;
    QStringList vars;
    for (const QString& l : lines(s.fields)) {
        if (l.trimmed().isEmpty())
            continue;
        QString label, code;
        fieldParts(l, &label, &code);
        // All translation fields share the definition under the key {targetLang}. Its XPath then
        // receives the field's own code, so "Trans. French (=fr)" indexes the fr translations.
        // Fields without a definition produce no index.
        const QString key = label.startsWith(QLatin1String("Trans."), Qt::CaseInsensitive) ? QStringLiteral("{targetLang}") : code;
        if (!defs.contains(key.toLower()))
            continue;
        const QString x = QString(defs.value(key.toLower()).second).replace(QStringLiteral("{targetLang}"), code);
        // Each field becomes a variable $codes holding an index element with that id and one w
        // element per distinct token of the matched nodes, in sorted order. The table name stands
        // between apostrophes here, so xqueryLiteralText doubles any apostrophes in it.
        body += kCrlf + QStringLiteral("let $") + code + QStringLiteral("s := <index id=\"") + code + QStringLiteral("\">{") + kCrlf
            + QStringLiteral("  for $v in distinct-values(collection('") + xqueryLiteralText(s.table) + QStringLiteral("')//") + x
            + QStringLiteral("/tokenize(.,'[\"(),;:/!\\s&#39;&#34;.]'))") + kCrlf + QStringLiteral("  order by $v") + kCrlf
            + QStringLiteral("  return <w>{$v}</w>") + kCrlf + QStringLiteral("}</index>") + kCrlf + kCrlf;
        vars << QLatin1Char('$') + code + QLatin1Char('s');
    }
    // The indices go into a new database named after the table plus "__ind". That name stands
    // between quotation marks, so those are doubled instead. With no defined fields, the indices
    // element is empty.
    QString q = QStringLiteral("declare namespace tei = \"http://www.tei-c.org/ns/1.0\";") + kCrlf + kCrlf + body + kCrlf + kCrlf
        + QStringLiteral("let $indxs := ") + kCrlf + QStringLiteral("   <indices>{") + vars.join(QLatin1Char(',')) + QStringLiteral("}</indices>")
        + kCrlf + kCrlf + QStringLiteral("return db:create(\"") + xqueryLiteralText(s.table, QLatin1Char('"'))
        + QStringLiteral("__ind\", $indxs, \"ind.xml\")");
    // The language placeholders are filled after the query is assembled, so they are also replaced
    // where they come from the definitions' XPaths.
    q.replace(QStringLiteral("{sourceLang}"), s.sourceLangName);
    q.replace(QStringLiteral("{targetLang}"), s.targetLangNames);
    q.replace(QStringLiteral("{sourceISO}"), s.sourceIso);
    q.replace(QStringLiteral("{targetISO}"), s.targetIsos);
    // This is a single left-to-right pass: each pair of CRLFs becomes one, so four in a row become
    // two rather than one.
    q.replace(QStringLiteral("\r\n\r\n"), kCrlf);
    return q;
}

SitePaths sitePaths(const QString& siteFolder, const QString& name)
{
    // cleanPath drops a trailing '/' and doubled separators, so each file joins with exactly one.
    // Example: the folder ".../webapp/my_dict/" with the name "my_dict" gives
    // ".../webapp/my_dict/my_dict_dict.css".
    const QString f = QDir::cleanPath(siteFolder);
    return {f, f + QStringLiteral("/index.html"), f + QLatin1Char('/') + name + QStringLiteral("_dict_funcs.js"),
            f + QLatin1Char('/') + name + QStringLiteral("_dict.css"), f + QLatin1Char('/') + name + QStringLiteral(".xslt")};
}

SiteTexts createSiteTexts(const QString& dir, const SiteSettings& s, const QDate& today)
{
    // A missing template yields an empty text, because readTemplate returns an empty string on
    // failure.
    return {fillHtmlTemplate(readTemplate(dir, QStringLiteral("dict_template__v001.html")), s, dir, today),
            fillJsTemplate(readTemplate(dir, QStringLiteral("dict_funcs.js")), s),
            fillCssTemplate(readTemplate(dir, QStringLiteral("dict.css")), s),
            fillXsltTemplate(readTemplate(dir, QStringLiteral("_001.xslt")), s)};
}

QStringList saveSite(const SitePaths& p, const SiteTexts& t)
{
    QStringList errors;
    // HTML and XSLT are parsed first and are not written unless well-formed. The other files are
    // still written, and each failure adds a message.
    for (const auto& [text, path] : {std::pair{t.html, p.html}, std::pair{t.xslt, p.xslt}}) {
        if (!XmlDoc::wellFormed(text))
            errors << QStringLiteral("Not wellformed (") + path + QLatin1Char(')');
        else if (!writeUtf8(path, text))
            errors << QStringLiteral("Could not save ") + path;
    }
    // The CSS is saved twice. It is saved as typed to a ".csstempl" file next to the sheet (for
    // example my_dict_dict.csstempl), which reloadWebsite prefers, and with its variables
    // translated to the sheet the site loads.
    const QString templ = QFileInfo(p.css).path() + QLatin1Char('/') + QFileInfo(p.css).completeBaseName() + QStringLiteral(".csstempl");
    for (const auto& [text, path] : {std::pair{t.js, p.js}, std::pair{t.css, templ}, std::pair{translateCss(t.css), p.css}})
        if (!writeUtf8(path, text))
            errors << QStringLiteral("Could not save ") + path;
    return errors;
}

QString siteNamesProblem(const SiteSettings& s)
{
    // The interface name allows only lower-case ASCII letters, digits and '_'.
    static const QRegularExpression interfaceName(QStringLiteral("^[a-z0-9_]+$"));
    // as the server module takes dictionary names
    static const QRegularExpression dictName(QStringLiteral("^[\\p{L}\\p{N}_.\\-]+$"));
    if (!interfaceName.match(s.interfaceName).hasMatch())
        return QStringLiteral("The interface name may hold only lower-case letters, digits and \"_\": \"%1\"").arg(s.interfaceName);
    // Besides the character rule, a table name may not start with '.' or with "vrn__".
    if (!dictName.match(s.table).hasMatch() || s.table.startsWith(QLatin1Char('.')) || s.table.startsWith(QLatin1String("vrn__")))
        return QStringLiteral("The BaseX table must be a dictionary name (letters, digits, \"_\", \".\" and \"-\"): \"%1\"").arg(s.table);
    return QString();
}

QString xqueryLiteralText(const QString& s, QChar quote)
{
    // An XQuery string literal expands entity references and ends at an undoubled quote, so '&'
    // becomes &amp; and the chosen quote is doubled. With apostrophes, "O'Neil" becomes "O''Neil".
    return QString(s).replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(quote, QString(2, quote));
}

QStringList createWebsite(const QString& dir, const SitePaths& p, const SiteSettings& s, const SiteTexts& t)
{
    // The names are checked before anything touches the disk, so a refused name writes nothing.
    const QString problem = siteNamesProblem(s);
    if (!problem.isEmpty())
        return {problem};
    QStringList errors;
    QDir().mkpath(p.folder);
    // Static files are copied only when they exist in the templates folder. Any existing copy is
    // removed first, because QFile::copy does not overwrite.
    QStringList copies{QStringLiteral("balls_in_circle.gif"), QStringLiteral("looking_glass_16.png"), QStringLiteral("index_2_html.xslt")};
    for (const QString& c : copies) {
        const QString src = dir + QLatin1Char('/') + c;
        if (!QFileInfo::exists(src))
            continue;
        QFile::remove(p.folder + QLatin1Char('/') + c);
        if (!QFile::copy(src, p.folder + QLatin1Char('/') + c))
            errors << QStringLiteral("Could not copy ") + c;
    }
    // The server modules name the site's path and its one dictionary as literals: the site's
    // routes read that dictionary and no other.
    auto module = [&](const QString& from, const QString& to) {
        QString m = readTemplate(dir, from);
        m.replace(QStringLiteral("{localPath}"), xqueryLiteralText(s.interfaceName));
        m.replace(QStringLiteral("{tablename}"), xqueryLiteralText(s.table));
        m.replace(QStringLiteral("{releasedOnly}"), s.releasedOnly ? QStringLiteral("true()") : QStringLiteral("false()"));
        // An empty module, from a missing or unreadable template, is reported and not written.
        if (m.isEmpty() || !writeUtf8(p.folder + QLatin1Char('/') + to, m))
            errors << QStringLiteral("Could not write ") + to;
    };
    // The templates end in ".in": the server loads every module of its webapp folder, where the
    // template folder is copied, and a module with placeholders does not compile.
    module(QStringLiteral("http.xqm.in"), QStringLiteral("http.xqm"));
    module(QStringLiteral("rest_template.xqm.in"), QStringLiteral("dict_rest.xqm"));
    // The editable site files are saved after the modules, and their messages join the same list.
    errors << saveSite(p, t);
    // The token list query is written next to the site files, prefixed with the interface name.
    // Its {isoLang} receives the fixed value "fa".
    QString tokens = readTemplate(dir, QStringLiteral("create_token_lists.xq"));
    tokens.replace(QStringLiteral("{tablename}"), xqueryLiteralText(s.table));
    tokens.replace(QStringLiteral("{isoLang}"), QStringLiteral("fa"));
    if (!writeUtf8(p.folder + QLatin1Char('/') + s.interfaceName + QStringLiteral("_create_token_lists.xq"), tokens))
        errors << QStringLiteral("Could not write the token list query");
    return errors;
}
