/*
 * Provides the App Builder page of the control window. A form of site settings and a field editor
 * sit on the left; on the right, a tab holds each site file (HTML, JS, CSS, XSLT) and the index
 * query, all edited as text. settings() and paths() read the form on every call and pass it to the
 * appBuilder functions, which fill, save and build the site, while the page moves text between
 * editors, files and those functions. pages_ groups the editors for saving: actions that overwrite
 * editors first ask mayReplace and afterwards mark them clean. One event filter on the editors
 * handles the page's keys.
 */
#include "appBuilderPage.h"

#include "adminSecret.h"
#include "apputil.h"
#include "fileutil.h"
#include "localServer.h"
#include "namedwidget.h"
#include "protocol.h"
#include "cssColourPanel.h"
#include "siteStyleTools.h"
#include "uiseam.h"

#include <Qsci/qsciscintilla.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerxml.h>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Each code editor gets a lexer parented to it, UTF-8 text and a line-number margin wide enough
// for five digits.
template <class Lexer>
QsciScintilla* codeEditor(const char* name)
{
    auto* e = named<QsciScintilla>(QString::fromLatin1(name));
    e->setLexer(new Lexer(e));
    e->setUtf8(true);
    e->setMarginWidth(0, QStringLiteral("00000"));
    e->setMarginLineNumbers(0, true);
    return e;
}

QLineEdit* edit(const char* name) { return named<QLineEdit>(QString::fromLatin1(name)); }
QCheckBox* check(const char* name, const char* caption) { return named<QCheckBox>(QString::fromLatin1(name), QString::fromLatin1(caption)); }

// An unreadable file reads as empty text, so reloads and template loads simply leave the editor
// empty.
QString read(const QString& fn)
{
    bool ok = false;
    const QString t = readTextFile(fn, &ok);
    return ok ? t : QString();
}

} // namespace

// This is the default folder for new sites. It is shown as the placeholder of the webapp folder
// edit, and paths() uses it when that edit is blank.
QString localServerWebappDir() { return localServerDataDir() + QStringLiteral("/webapp"); }

AppBuilderPage::AppBuilderPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AppBuilderPage"));
    edInterfaceName = edit("edInterfaceName");
    edBasexTable = edit("edBasexTable");
    edWebsiteTitle = edit("edWebsiteTitle");
    edSourceLangName = edit("edSourceLangName");
    edIsoLabelSource = edit("edIsoLabelSource");
    edTargetLangName = edit("edTargetLangName");
    edISOLabelTarget = edit("edISOLabelTarget");
    edAppCreatorUser = edit("edAppCreatorUser");
    edWebappFolder = edit("edWebappFolder");
    edWebappFolder->setPlaceholderText(localServerWebappDir());
    cbReleasedOnly = check("cbReleasedOnly", "Only Released Items");
    cbProjectInfo = check("cbProjectInfo", "Project Info Tab");
    cbLanguageInfo = check("cbLanguageInfo", "Language Info Tab");
    cbWithCharTable = check("cbWithCharTable", "Char. Table");
    cbHelpTab = check("cbHelpTab", "Help Tab");
    cbWithImprintTab = check("cbWithImprintTab", "Imprint Tab");
    cbAppCreatorLoginTab = check("cbAppCreatorLoginTab", "Login Tab");
    rbQuery = named<QRadioButton>(QStringLiteral("rbQuery"), QStringLiteral("Query Tab"));
    rbStart = named<QRadioButton>(QStringLiteral("rbStart"), QStringLiteral("Start page"));
    rbLogin = named<QRadioButton>(QStringLiteral("rbLogin"), QStringLiteral("Login Tab"));
    // The start page is preselected, matching the default of SiteSettings.
    rbStart->setChecked(true);
    smFieldSelector = named<QPlainTextEdit>(QStringLiteral("smFieldSelector"));
    smFieldSelector->setPlaceholderText(QStringLiteral("F2: the standard fields; F5: text <-> XML"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Interface Name"), edInterfaceName);
    form->addRow(QStringLiteral("BaseX Table "), edBasexTable);
    form->addRow(QStringLiteral("Website Title "), edWebsiteTitle);
    form->addRow(QStringLiteral("Source Lang. Name "), edSourceLangName);
    form->addRow(QStringLiteral("ISO "), edIsoLabelSource);
    form->addRow(QStringLiteral("Target Lang. Name "), edTargetLangName);
    form->addRow(QStringLiteral("ISO "), edISOLabelTarget);
    form->addRow(QStringLiteral("User "), edAppCreatorUser);
    form->addRow(QStringLiteral("Webapp folder "), edWebappFolder);
    form->addRow(QString(), cbReleasedOnly);
    auto* comps = new QGroupBox(QStringLiteral("Components"));
    auto* cl = new QVBoxLayout(comps);
    for (QCheckBox* c : {cbProjectInfo, cbLanguageInfo, cbWithCharTable, cbHelpTab, cbWithImprintTab, cbAppCreatorLoginTab})
        cl->addWidget(c);
    auto* start = new QGroupBox(QStringLiteral("Start with"));
    auto* sl = new QVBoxLayout(start);
    for (QRadioButton* r : {rbQuery, rbStart, rbLogin})
        sl->addWidget(r);
    auto* groups = new QHBoxLayout;
    groups->addWidget(comps);
    groups->addWidget(start);
    auto* fields = new QGroupBox(QStringLiteral("Fields"));
    (new QVBoxLayout(fields))->addWidget(smFieldSelector);
    auto* btCreateFiles = named<QPushButton>(QStringLiteral("Button28"), QStringLiteral("Create Files"));
    auto* btCreateWebsite = named<QPushButton>(QStringLiteral("Button43"), QStringLiteral("Create Website"));
    auto* btReload = named<QPushButton>(QStringLiteral("Button51"), QStringLiteral("Reload Website"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btCreateFiles, btCreateWebsite, btReload})
        buttons->addWidget(b);
    auto* left = new QWidget;
    auto* ll = new QVBoxLayout(left);
    ll->addLayout(form);
    ll->addLayout(groups);
    ll->addWidget(fields, 1);
    ll->addLayout(buttons);

    pcSite = named<QTabWidget>(QStringLiteral("pcSite"));
    smHTML = codeEditor<QsciLexerHTML>("smHTML");
    smJS = codeEditor<QsciLexerJavaScript>("smJS");
    smCSS = codeEditor<QsciLexerCSS>("smCSS");
    smXSLT = codeEditor<QsciLexerXML>("smXSLT");
    edHTMLTemplateFN = edit("edHTMLTemplateFN");
    auto* html = new QWidget;
    auto* hl = new QVBoxLayout(html);
    auto* hf = new QFormLayout;
    hf->addRow(QStringLiteral("Path "), edHTMLTemplateFN);
    hl->addLayout(hf);
    hl->addWidget(smHTML, 1);
    pcSite->addTab(html, QStringLiteral("HTML"));
    pcSite->addTab(smJS, QStringLiteral("JS"));
    auto* css = new QWidget;
    auto* cssl = new QHBoxLayout(css);
    lbClasses = named<QListWidget>(QStringLiteral("lbClasses"));
    lbUnusedClasses = named<QListWidget>(QStringLiteral("lbUnusedClasses"));
    auto* lists = new QVBoxLayout;
    lists->addWidget(new QLabel(QStringLiteral("Used")));
    lists->addWidget(lbClasses, 2);
    lists->addWidget(new QLabel(QStringLiteral("Unused")));
    lists->addWidget(lbUnusedClasses, 1);
    cssColours = new CssColourPanel(smCSS);
    lists->addWidget(cssColours);
    cssl->addWidget(smCSS, 3);
    cssl->addLayout(lists, 1);
    // The used list's context menu runs findUnusedClasses, which checks the used selectors against
    // HTML, JS and XSLT.
    lbClasses->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* findUnused = new QAction(QStringLiteral("Find unused classes"), lbClasses);
    lbClasses->addAction(findUnused);
    connect(findUnused, &QAction::triggered, this, &AppBuilderPage::findUnusedClasses);
    pcSite->addTab(css, QStringLiteral("CSS"));
    pcSite->addTab(smXSLT, QStringLiteral("XSLT"));
    auto* idx = new QWidget;
    smIndexDefs = codeEditor<QsciLexerXML>("smIndexDefs");
    smIndexQuery = codeEditor<QsciLexerXML>("smIndexQuery");
    edIndexQueryPath = edit("edIndexQueryPath");
    auto* btLoad = named<QPushButton>(QStringLiteral("Button13"), QStringLiteral("Load Template"));
    auto* btIndex = named<QPushButton>(QStringLiteral("Button54"), QStringLiteral("Create"));
    auto* il = new QVBoxLayout(idx);
    auto* ib = new QHBoxLayout;
    ib->addWidget(btLoad);
    ib->addWidget(btIndex);
    ib->addStretch(1);
    il->addLayout(ib);
    il->addWidget(smIndexDefs, 1);
    auto* pf = new QFormLayout;
    pf->addRow(QStringLiteral("Path "), edIndexQueryPath);
    il->addLayout(pf);
    il->addWidget(smIndexQuery, 1);
    pcSite->addTab(idx, QStringLiteral("Create Index Query"));

    auto* split = new QSplitter;
    split->addWidget(left);
    split->addWidget(pcSite);
    split->setStretchFactor(1, 2);
    (new QVBoxLayout(this))->addWidget(split);

    connect(btCreateFiles, &QPushButton::clicked, this, &AppBuilderPage::createFiles);
    connect(btCreateWebsite, &QPushButton::clicked, this, &AppBuilderPage::createWebsite);
    connect(btReload, &QPushButton::clicked, this, &AppBuilderPage::reloadWebsite);
    connect(btLoad, &QPushButton::clicked, this, &AppBuilderPage::loadIndexDefs);
    connect(btIndex, &QPushButton::clicked, this, &AppBuilderPage::createIndexQuery);
    // textEdited fires only for typing, not for setText, so rewriting the text here does not
    // trigger itself again. The cursor is put back at the same position, so typing continues in
    // place.
    connect(edInterfaceName, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = edInterfaceName->cursorPosition();
        edInterfaceName->setText(normalizedInterfaceName(t));
        edInterfaceName->setCursorPosition(pos);
    });
    // A click moves the CSS editor to the first line containing the selector's text. A short
    // selector can therefore land on a longer one that begins with it.
    auto jump = [this](QListWidgetItem* it) {
        const QStringList ls = smCSS->text().split(QLatin1Char('\n'));
        for (int i = 0; i < ls.size(); ++i)
            if (ls[i].contains(it->text())) {
                smCSS->setCursorPosition(i, 0);
                smCSS->ensureLineVisible(i);
                return;
            }
    };
    connect(lbClasses, &QListWidget::itemClicked, this, jump);
    connect(lbUnusedClasses, &QListWidget::itemClicked, this, jump);
    // Every key shortcut of the page passes through this filter: F2 and F5 in the field editor,
    // and F5 and Ctrl+S in the code editors.
    for (QWidget* w : std::initializer_list<QWidget*>{smFieldSelector, smHTML, smJS, smCSS, smXSLT, smIndexDefs, smIndexQuery})
        w->installEventFilter(this);
    // The four site editors share the "site" group, which saveApplication saves, and the index
    // query editor has its own group. The index definitions editor is not registered.
    pages_.addSaveGroup(QStringLiteral("site"), [this] { return saveApplication(); });
    pages_.addSaveGroup(QStringLiteral("indexQuery"), [this] { return saveIndexQuery(); });
    pages_.addPage(QStringLiteral("HTML"), smHTML, QStringLiteral("site"));
    pages_.addPage(QStringLiteral("JS"), smJS, QStringLiteral("site"));
    pages_.addPage(QStringLiteral("CSS"), smCSS, QStringLiteral("site"));
    pages_.addPage(QStringLiteral("XSLT"), smXSLT, QStringLiteral("site"));
    pages_.addPage(QStringLiteral("Create Index Query"), smIndexQuery, QStringLiteral("indexQuery"));
}

// These are the editors that createFiles and reloadWebsite overwrite, so they are passed to
// mayReplace first.
QList<const QObject*> AppBuilderPage::siteEditors() const { return {smHTML, smJS, smCSS, smXSLT}; }

QString AppBuilderPage::templatesDir() const { return startDir() + QStringLiteral("templates/basex"); }

// Everything is read fresh on each call. The interface name is normalized again because text set
// by reloadWebsite bypasses the typing handler. Target names and ISOs stay untrimmed and are split
// later by commaList.
SiteSettings AppBuilderPage::settings() const
{
    SiteSettings s;
    s.interfaceName = normalizedInterfaceName(edInterfaceName->text().trimmed());
    s.table = edBasexTable->text().trimmed();
    s.title = edWebsiteTitle->text();
    s.sourceLangName = edSourceLangName->text();
    s.sourceIso = edIsoLabelSource->text().trimmed();
    s.targetLangNames = edTargetLangName->text();
    s.targetIsos = edISOLabelTarget->text();
    s.user = edAppCreatorUser->text();
    s.releasedOnly = cbReleasedOnly->isChecked();
    s.projectInfo = cbProjectInfo->isChecked();
    s.languageInfo = cbLanguageInfo->isChecked();
    s.charTable = cbWithCharTable->isChecked();
    s.helpTab = cbHelpTab->isChecked();
    s.imprintTab = cbWithImprintTab->isChecked();
    s.loginTab = cbAppCreatorLoginTab->isChecked();
    // Query takes precedence over Login, and with neither checked the start page is used.
    s.start = rbQuery->isChecked() ? SiteSettings::Start::Query : rbLogin->isChecked() ? SiteSettings::Start::Login : SiteSettings::Start::Start;
    s.fields = smFieldSelector->toPlainText();
    return s;
}

SitePaths AppBuilderPage::paths() const
{
    // A blank webapp folder falls back to the local server's. The interface name serves as both
    // the site's folder and its file prefix.
    const QString webapp = edWebappFolder->text().trimmed().isEmpty() ? localServerWebappDir() : edWebappFolder->text().trimmed();
    return sitePaths(webapp + QLatin1Char('/') + settings().interfaceName, settings().interfaceName);
}

QString AppBuilderPage::siteAddress() const
{
    QString host = serverAddress ? serverAddress().trimmed() : QString();
    if (host.isEmpty())
        host = QStringLiteral("http://127.0.0.1:8984");
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host + QLatin1Char('/') + settings().interfaceName + QStringLiteral("/index.html");
}

void AppBuilderPage::findUnusedClasses()
{
    QStringList used;
    for (int i = 0; i < lbClasses->count(); ++i)
        used << lbClasses->item(i)->text();
    lbUnusedClasses->clear();
    // The global function of the same name does the search. This method only collects the used
    // list and replaces the unused list with the result.
    lbUnusedClasses->addItems(::findUnusedClasses(used, smHTML->text(), smJS->text(), smXSLT->text()));
}

void AppBuilderPage::refreshSelectors()
{
    QStringList used, unused;
    // Unlike findUnusedClasses, this does not search the JS.
    sortSelectors(smCSS->text(), smHTML->text(), smXSLT->text(), &used, &unused);
    lbClasses->clear();
    lbClasses->addItems(used);
    lbUnusedClasses->clear();
    lbUnusedClasses->addItems(unused);
}

void AppBuilderPage::createFiles()
{
    // Stops when the user declines to discard unsaved edits in the site editors.
    if (!pages_.mayReplace(siteEditors()))
        return;
    const SiteTexts t = createSiteTexts(templatesDir(), settings(), QDate::currentDate());
    smHTML->setText(t.html);
    // The HTML path edit receives the default path, which saveApplication then uses.
    edHTMLTemplateFN->setText(paths().html);
    smJS->setText(t.js);
    smXSLT->setText(t.xslt);
    smCSS->setText(t.css);
    // Generated again at will: not the user's text until it is edited.
    pages_.markGroupClean(QStringLiteral("site"));
    refreshSelectors();
}

bool AppBuilderPage::saveApplication()
{
    // The HTML goes to the path in the edit when one is set, while the other files always use the
    // default paths derived from the form.
    SitePaths p = paths();
    if (!edHTMLTemplateFN->text().trimmed().isEmpty())
        p.html = edHTMLTemplateFN->text().trimmed();
    const QStringList errors = saveSite(p, {smHTML->text(), smJS->text(), smCSS->text(), smXSLT->text()});
    if (!errors.isEmpty())
        emb_(errors.join(QStringLiteral("\r\n")));
    else
        pages_.markGroupClean(QStringLiteral("site"));
    return errors.isEmpty();
}

bool AppBuilderPage::createWebsite()
{
    const SiteSettings s = settings();
    // The names are checked here as well as in ::createWebsite, so nothing is generated when they
    // are refused.
    const QString problem = siteNamesProblem(s);
    if (!problem.isEmpty()) {
        emb_(problem);
        return false;
    }
    // An empty HTML editor means the texts were never generated, so they are created from the
    // templates first.
    if (smHTML->text().trimmed().isEmpty())
        createFiles();
    prot().showLog();
    prot().addLogString(QStringLiteral("*"), QStringLiteral("Creating new website"), false);
    const QStringList errors = ::createWebsite(templatesDir(), paths(), s, {smHTML->text(), smJS->text(), smCSS->text(), smXSLT->text()});
    for (const QString& e : errors)
        prot().addLogString(e, false);
    prot().addLogString(QString(), QStringLiteral("Creating new website done"), false);
    if (!errors.isEmpty()) {
        emb_(errors.join(QStringLiteral("\r\n")));
        return false;
    }
    // Only a build without messages logs the address and emits websiteCreated with it.
    prot().addLogString(QStringLiteral("The site: ") + siteAddress(), false);
    emit websiteCreated(siteAddress());
    return true;
}

void AppBuilderPage::reloadWebsite()
{
    if (!pages_.mayReplace(siteEditors()))
        return;
    // When the path edit names an existing page, the form is rebuilt from it. For example,
    // ".../webapp/my_dict/index.html" gives the interface name "my_dict" and the webapp folder
    // ".../webapp". The title comes from the title element and the table from the "Basextable:"
    // line of the config comment.
    const QString fn = edHTMLTemplateFN->text().trimmed();
    if (QFileInfo(fn).isFile()) {
        const QString html = read(fn);
        smHTML->setText(html);
        const QString folder = QFileInfo(fn).absolutePath();
        edInterfaceName->setText(QFileInfo(folder).fileName());
        const auto m = QRegularExpression(QStringLiteral("<title>(.*)</title>")).match(html);
        if (m.hasMatch())
            edWebsiteTitle->setText(m.captured(1));
        const auto table = QRegularExpression(QStringLiteral("Basextable:\\s*(\\S+)")).match(html);
        if (table.hasMatch())
            edBasexTable->setText(table.captured(1));
        edWebappFolder->setText(QFileInfo(folder).absolutePath());
        // paths() is read again after the form has changed, so the JS comes from the reloaded
        // site.
        const SitePaths p = paths();
        if (QFileInfo(p.js).isFile())
            smJS->setText(read(p.js));
    }
    // The XSLT and CSS are read from the form's paths whether or not the page was found.
    const SitePaths p = paths();
    if (QFileInfo(p.xslt).isFile())
        smXSLT->setText(read(p.xslt));
    if (QFileInfo(p.css).isFile()) {
        const QString templ = QFileInfo(p.css).path() + QLatin1Char('/') + QFileInfo(p.css).completeBaseName() + QStringLiteral(".csstempl");
        // The untranslated .csstempl is preferred, so its variables can be edited again; the
        // translated sheet is the fallback.
        smCSS->setText(read(QFileInfo(templ).isFile() ? templ : p.css));
        refreshSelectors();
    }
    // What was read is what the files hold.
    pages_.markGroupClean(QStringLiteral("site"));
}

void AppBuilderPage::fillStandardFields()
{
    QString message;
    const QString f = standardFields(settings(), &message);
    // An empty result means a language name is missing. A message starting with "Language" points
    // to the source name edit, and any other to the target names. A non-empty result may still
    // carry the ISO count message.
    if (f.isEmpty()) {
        emb_(message);
        (message.startsWith(QLatin1String("Language")) ? edSourceLangName : edTargetLangName)->setFocus();
        return;
    }
    if (!message.isEmpty())
        emb_(message);
    smFieldSelector->setPlainText(f);
}

void AppBuilderPage::loadIndexDefs()
{
    // The released-only option decides which definition set is loaded.
    smIndexDefs->setText(read(startDir() + (cbReleasedOnly->isChecked() ? QStringLiteral("templates/indexDefs_only_released.xml")
                                                                         : QStringLiteral("templates/indexDefs_all.xml"))));
}

void AppBuilderPage::createIndexQuery()
{
    // The editor is marked clean after generation, so only later edits count as unsaved.
    if (!pages_.mayReplace(smIndexQuery))
        return;
    smIndexQuery->setText(::createIndexQuery(smIndexDefs->text(), settings()));
    pages_.markClean(smIndexQuery);
}

bool AppBuilderPage::saveIndexQuery()
{
    const QString fn = edIndexQueryPath->text().trimmed();
    if (!fn.isEmpty())
        QDir().mkpath(QFileInfo(fn).absolutePath());
    // An empty path, a failed write or a file missing afterwards all report "Could not save" and
    // leave the editor unsaved.
    if (fn.isEmpty() || !writeTextFile(fn, smIndexQuery->text()) || !QFileInfo(fn).isFile()) {
        emb_(QStringLiteral("Could not save"));
        return false;
    }
    pages_.markClean(smIndexQuery);
    emb_(QStringLiteral("Saved to ") + fn);
    return true;
}

bool AppBuilderPage::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool ctrlS = k->key() == Qt::Key_S && (k->modifiers() & Qt::ControlModifier);
    // The field editor's keys are checked first. F2 fills the standard fields, and F5 converts
    // between field lines and a select depending on whether the text starts with '<'.
    if (o == smFieldSelector && k->key() == Qt::Key_F2) {
        fillStandardFields();
        return true;
    }
    if (o == smFieldSelector && k->key() == Qt::Key_F5) {
        const QString t = smFieldSelector->toPlainText().trimmed();
        smFieldSelector->setPlainText(t.startsWith(QLatin1Char('<')) ? selOption2Strings(t) : strings2SelOption(t));
        return true;
    }
    // F5 in a site editor or the definitions editor previews the site at its server address. From
    // the CSS editor, the address goes to the clipboard instead of the log.
    if (k->key() == Qt::Key_F5 && (o == smHTML || o == smJS || o == smXSLT || o == smCSS || o == smIndexDefs)) {
        // The site as the server shows it now.
        const QString address = siteAddress();
        if (o == smCSS)
            ui::seam().setClipboardText(address);
        else
            prot().addLogString(address, false);
        emit sitePreviewRequested(address);
        return true;
    }
    if (o == smIndexQuery && ctrlS) {
        saveIndexQuery();
        return true;
    }
    // Ctrl+S in any site editor, or in the index definitions editor, saves the whole site group.
    // From the CSS editor, the selector lists are rebuilt afterwards.
    if (ctrlS && (o == smHTML || o == smJS || o == smCSS || o == smXSLT || o == smIndexDefs)) {
        if (saveApplication())
            emb_(QStringLiteral("Saved"));
        if (o == smCSS)
            refreshSelectors();
        return true;
    }
    return QWidget::eventFilter(o, e);
}
