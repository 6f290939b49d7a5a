#pragma once
// The web application builder: fills the site templates of templates/basex with a dictionary's
// names, languages and options, converts the search field list, translates style sheet
// variables, sorts the style sheet's selectors into used and unused, writes the index query and
// writes the site into a folder of the local server's webapp folder, where its front serves it.
#include <QDate>
#include <QString>
#include <QStringList>

struct SiteSettings {
    QString interfaceName;     // folder and file prefix of the site
    QString table;             // the dictionary
    QString title;
    QString sourceLangName;
    QString sourceIso;
    QString targetLangNames;   // separated by ","
    QString targetIsos;        // separated by ",", in the same order
    QString user;
    bool releasedOnly = false;
    bool projectInfo = false;
    bool languageInfo = false;
    bool charTable = false;
    bool helpTab = false;
    bool imprintTab = false;
    bool loginTab = false;
    enum class Start { Start, Query, Login } start = Start::Start;
    QString fields;            // the field editor: "label (=code)" lines or a <select>
};

// "My Dict" -> "my_dict".
QString normalizedInterfaceName(const QString& typed);
// Pieces of a list separated by ",", blanks kept, empty pieces skipped.
QStringList commaList(const QString& s);
// The standard search fields as text lines; empty with a message when a language name is missing.
QString standardFields(const SiteSettings& s, QString* message);
// Field lines <-> the site's <select>.
QString strings2SelOption(const QString& lines);
QString selOption2Strings(const QString& selectXml);

QString configComment(const SiteSettings& s);
// templatesDir holds the sub-templates; today gives {year}.
QString fillHtmlTemplate(const QString& templ, const SiteSettings& s, const QString& templatesDir, const QDate& today);
QString fillJsTemplate(const QString& templ, const SiteSettings& s);
QString fillXsltTemplate(const QString& templ, const SiteSettings& s);
QString fillCssTemplate(const QString& templ, const SiteSettings& s);
// Style sheet variables: a line "#name = value;" makes every later "{name}" read value.
QString translateCss(const QString& css);
// The selectors of the style sheet found (used) or not found (unused) in the HTML or XSLT.
void sortSelectors(const QString& css, const QString& html, const QString& xslt, QStringList* used, QStringList* unused);
// The index query over the fields with definitions (key=XPath lines of <def> elements).
QString createIndexQuery(const QString& defs, const SiteSettings& s);

// The site's files in siteFolder.
struct SitePaths {
    QString folder, html, js, css, xslt;
};
SitePaths sitePaths(const QString& siteFolder, const QString& interfaceName);
// The texts of a site under construction.
struct SiteTexts {
    QString html, js, css, xslt;
};
// Fills the four editable templates.
SiteTexts createSiteTexts(const QString& templatesDir, const SiteSettings& s, const QDate& today);
// Writes HTML and XSLT (both must be well-formed), JS and the translated CSS (with its
// untranslated "csstempl" twin); the messages name what could not be written.
QStringList saveSite(const SitePaths& p, const SiteTexts& t);
// Why a site cannot be built under these names, empty when it can. Both end up in server code
// that runs with administrator rights: the interface name as the site's folder, address and
// module namespace, the table as the literal name of the one dictionary the site reads.
QString siteNamesProblem(const SiteSettings& s);
// A text as it stands between the quotes (apostrophes or quotation marks) of an XQuery string literal.
QString xqueryLiteralText(const QString& s, QChar quote = QLatin1Char('\''));
// Checks the names (nothing is written when they are refused), copies the static files, fills
// the server modules and saves the site; the messages name what could not be written.
QStringList createWebsite(const QString& templatesDir, const SitePaths& p, const SiteSettings& s, const SiteTexts& t);
