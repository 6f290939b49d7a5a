/*
 * The program's main window. The constructor builds every tab page (buildUi), then restores stored
 * control values and data files (formCreate). The first show loads the profile registry and
 * renders it as HTML (formActivate). Editors live in a fixed array of kEditorSlots slots; they are
 * opened from profile files or workspace texts and taken down later through a kill list served by
 * a one-second timer. Closing asks every editor and text page first (formCloseQuery), then
 * destroys the editors and quits. The destructor writes the controls and data files back
 * (formDestroy). The global frControl points at the one live instance.
 */
#include "TfrControl.h"
#include "buildInfo.h"

#include "namedwidget.h"
#include "TfrEditor.h"
#include "TfrForms.h"
#include "TfrDisplay.h"
#include "TfrHelp.h"
#include "TfrImage.h"
#include "TfrQuickQuery.h"
#include "toolWindows.h"
#include "TfrExternalBrowser.h"
#include "TfrText.h"
#include "TfrTokenEditor.h"
#include "apputil.h"
#include "appBuilderPage.h"
#include "editorTextPages.h"
#include "textPageGuard.h"
#include "basexAdminPage.h"
#include "exportPage.h"
#include "analysisPage.h"
#include "dictViewerPage.h"
#include "directQueryPage.h"
#include "fileutil.h"
#include "localServer.h"
#include "newProfile.h"
#include "profileRegistry.h"
#include "profilesPage.h"
#include "protocol.h"
#include "sha256.h"
#include "styleComposerPage.h"
#include "windowPlacement.h"
#include "winutil.h"
#include "uiseam.h"
#include "unreachableServer.h"
#include "workspace.h"
#include "xmltext.h"
#include "xmlDoc.h"
#include "httpClient.h"
#include "locksAndUsers.h"
#include "profileRecord.h"
#include "recordRequests.h"

#include <Qsci/qsciscintilla.h>
#include <Qsci/qscilexerxml.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSslSocket>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

// Set by the constructor and reset by the destructor only while it still points at that instance.
TfrControl* frControl = nullptr;

namespace {

// A blank or all-space name is rejected before the file system is asked, and a folder does not
// count as a file.
bool fileExists(const QString& fn) { return !fn.trimmed().isEmpty() && QFileInfo(fn).isFile(); }

// Writes well-formed XML text to fn; a text that does not parse is reported and not written.
bool saveXmlText(const QString& text, const QString& fn)
{
    // The name is checked before the text, so a missing name is reported even when the text is
    // malformed too; on either failure nothing is written and false is returned.
    if (fn.trimmed().isEmpty()) {
        emb_(QStringLiteral("I need a file name!"));
        return false;
    }
    if (!XmlDoc::wellFormed(text)) {
        emb_(QStringLiteral("Not wellformed (") + fn + QStringLiteral(")"));
        return false;
    }
    // The write's own success decides the result, so callers such as the Ctrl+S handlers report
    // "Saved" only when the file was really written.
    return writeTextFile(fn, text);
}

// XML text of a file, or empty when it does not exist or does not parse.
QString loadXmlText(const QString& fn)
{
    // Callers test the result for emptiness, so an unreadable file and a malformed one look the
    // same to them and both leave the target editor unchanged.
    bool ok = false;
    const QString text = readTextFile(fn, &ok);
    return ok && XmlDoc::wellFormed(text) ? text : QString();
}

// The last path component, for example "C:/app/profiles/profile1.xml" gives "profile1.xml".
QString fileNamePart(const QString& path) { return QFileInfo(path).fileName(); }

// Qt filter string: the chooser offers XML files first and all files as the second choice.
const QString kXmlFilter = QStringLiteral("XML (*.xml);;All files (*)");

// The folder a file chooser for path starts in: the folder of path, or empty (the dialog's own
// choice) when that folder does not exist.
QString folderOf(const QString& path)
{
    if (path.trimmed().isEmpty())
        return QString();
    // Example: " C:\data\ws.xml " is trimmed, its separators are made '/', and "C:/data" is
    // returned only if that folder exists.
    const QString dir = QFileInfo(QDir::fromNativeSeparators(path.trimmed())).absolutePath();
    return QFileInfo(dir).isDir() ? dir : QString();
}

// The file chosen in a file chooser starting in dir; empty when cancelled or not an existing file.
QString chooseExisting(const QString& dir)
{
    // The chooser's answer counts only if fileExists holds for it, so a blank answer or a name
    // that is not an existing file gives an empty string.
    const QString fn = ui::seam().openFileName(dir, kXmlFilter);
    return fileExists(fn) ? fn : QString();
}

// The echo mode matters beyond display: persistedControls skips every box in Password mode, so
// such a box is never stored.
QLineEdit* lineEdit(const char* name, QLineEdit::EchoMode mode = QLineEdit::Normal)
{
    auto* e = named<QLineEdit>(QString::fromLatin1(name));
    e->setEchoMode(mode);
    return e;
}

// The lexer gets the editor as its QObject parent, so it is deleted with the editor. The margin is
// sized to the text "00000", which leaves room for five-digit line numbers.
QsciScintilla* xmlEditor(const char* name)
{
    auto* e = named<QsciScintilla>(QString::fromLatin1(name));
    e->setLexer(new QsciLexerXML(e));
    e->setUtf8(true);
    e->setMarginWidth(0, QStringLiteral("00000"));
    e->setMarginLineNumbers(0, true);
    return e;
}

QCheckBox* checkBox(const char* name, const char* caption)
{
    return named<QCheckBox>(QString::fromLatin1(name), QString::fromLatin1(caption));
}

QPushButton* button(const char* name, const char* caption)
{
    return named<QPushButton>(QString::fromLatin1(name), QString::fromLatin1(caption));
}

// Editable, but Enter inserts nothing. Items come only from code (setLastProfile, loadWorkspace,
// stored values), while typed text still counts as currentText.
QComboBox* comboBox(const char* name)
{
    auto* c = named<QComboBox>(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// One source for the local server's address: formActivate uses it as the BaseX host default and
// createProfile fills it into new profiles.
QString defaultLocalRest() { return localServerAddress(); }

} // namespace

// ---------------------------------------------------------------------------------------------
// creation

TfrControl::TfrControl(QWidget* parent) : QMainWindow(parent)
{
    // The global is set first, before the widgets and pages that are built next are created.
    frControl = this;
    setObjectName(QStringLiteral("frControl"));
    setWindowTitle(QString::fromLatin1(kAppName));
    killWindowTimer.setObjectName(QStringLiteral("killWindowTimer"));
    // A repeating tick. killWindowTimerTimer serves one kill-list entry per tick and stops the
    // timer once the list is empty.
    killWindowTimer.setInterval(1000);
    killWindowTimer.setSingleShot(false);
    connect(&killWindowTimer, &QTimer::timeout, this, &TfrControl::killWindowTimerTimer);
    // Must come before formCreate, which restores stored values into the widgets that buildUi
    // creates.
    buildUi();
    formCreate();
    setEditorHost(this);
}

TfrControl::~TfrControl()
{
    // The timer is stopped before the editors are destroyed, so no later tick serves the kill
    // list. Then the editors go, and then the controls and data files are written.
    killWindowTimer.stop();
    destroyForms();
    formDestroy();
    // Both pointers are cleared only if they still refer to this window, so a host or instance set
    // by other code is kept.
    if (editorHost() == this)
        setEditorHost(nullptr);
    if (frControl == this)
        frControl = nullptr;
}

void TfrControl::buildUi()
{
    PageControl1 = named<QTabWidget>(QStringLiteral("PageControl1"));
    // Assigns the member, names it and appends its tab, so the tab order is the order of the calls
    // below. A null widget gives an empty placeholder page, as for Import.
    auto page = [this](QWidget*& member, const char* name, const char* caption, QWidget* w) {
        member = w ? w : new QWidget;
        member->setObjectName(QString::fromLatin1(name));
        PageControl1->addTab(member, QString::fromLatin1(caption));
    };
    page(tsLogin, "tsLogin", "Login", buildLoginPage());
    page(tsLocalProfiles, "tsLocalProfiles", "Local Profiles", buildLocalProfilesPage());
    auto* style = new StyleComposerPage(this);
    // Pointers into the page objects are kept as members, so loadDataFiles, formDestroy and
    // persistedControls can reach those widgets directly.
    meInflectedAnas = style->meInflectedAnas;
    cbStyleTemplate = style->cbStyleTemplate;
    page(tsStyleComposer, "tsStyleComposer", "Style composer", style->widget());
    page(tsWorkspace, "tsWorkspace", "Workspace", buildWorkspacePage());
    page(tsAnalysis, "tsAnalysis", "Analysis", (new AnalysisPage(this))->widget());
    // cbBasexHost is created only later, by buildBasexPage. The lambda reads it, the user and the
    // password hash only when it is called, so it sees their values at that moment.
    auto* viewer = new DictViewerPage([this] { return ViewerLogin{cbBasexHost->currentText(), edUser->text(), encryptedPW()}; }, this);
    cbMultiDictsStyle = viewer->cbMultiDictsStyle;
    page(tsDictViewer, "tsDictViewer", "Dictionary Viewer", viewer->widget());
    page(tsConfig, "tsConfig", "Config", buildConfigPage());
    page(tsImport, "tsImport", "Import", nullptr);
    page(tsBasex, "tsBasex", "BaseX", buildBasexPage());
    appBuilder = new AppBuilderPage;
    // Read at call time as well, so the App. Builder follows later edits of the BaseX host box.
    appBuilder->serverAddress = [this] { return cbBasexHost->currentText(); };
    // A new site, or F5 in one of its editors, shows the site in the entry viewer.
    for (auto signal : {&AppBuilderPage::websiteCreated, &AppBuilderPage::sitePreviewRequested})
        connect(appBuilder, signal, this, [](const QString& address) {
            // Without a display window the address is dropped.
            if (frDisplay)
                frDisplay->nav(address);
        });
    page(tsAppBuilder, "tsAppBuilder", "App. Builder", scrolled(appBuilder));
    // The page reaches editors by slot number; getEditor gives null for an empty slot or one out
    // of range.
    auto* dq = new DirectQueryPage([this](int i) { return getEditor(i); }, this);
    smDirectQuery = dq->smDirectQuery;
    page(tsDirectQuery, "tsDirectQuery", "Direct Query", dq->widget());
    page(tsInfo, "tsInfo", "INFO", buildInfoPage());
    setCentralWidget(PageControl1);
}

QWidget* TfrControl::buildLoginPage()
{
    auto* w = new QWidget;
    edUser = lineEdit("edUser");
    edPassword = lineEdit("edPassword", QLineEdit::Password);
    cbRecentProfiles = comboBox("cbRecentProfiles");
    cbRecentProfiles->setMinimumWidth(380);
    btOpenLastProfile = button("btOpenLastProfile", "OPEN LAST PROFILE");
    btOpenLastWorkspace = button("btOpenLastWorkspace", "OPEN LAST WORKSPACE");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("User ID "), edUser);
    form->addRow(QStringLiteral("Password "), edPassword);
    form->addRow(QStringLiteral("Recent profiles "), cbRecentProfiles);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btOpenLastProfile);
    buttons->addWidget(btOpenLastWorkspace);
    buttons->addStretch(1);
    form->addRow(QString(), buttons);

    wbProfiles = named<QWebEngineView>(QStringLiteral("wbProfiles"));
    auto* pg = ProfilesPage::create(wbProfiles);
    // The handler's result decides the navigation: true lets the view follow the link, false means
    // wbProfilesBeforeNavigate2 handled it (a "goto:" link).
    pg->navigationHandler = [this](const QString& url) { return wbProfilesBeforeNavigate2(url); };
    wbProfiles->setPage(pg);
    wbProfiles->setMinimumHeight(200);

    auto* l = new QVBoxLayout(w);
    l->addLayout(form);
    l->addWidget(wbProfiles, 1);

    // The same loadProfile1 runs on Enter in the user, password and recent-profiles boxes, through
    // eventFilter.
    connect(btOpenLastProfile, &QPushButton::clicked, this, &TfrControl::loadProfile1);
    connect(btOpenLastWorkspace, &QPushButton::clicked, this, &TfrControl::loadWorkspaceText);
    // Their keys (Enter, Delete) are handled in eventFilter.
    for (QWidget* c : {static_cast<QWidget*>(edUser), static_cast<QWidget*>(edPassword),
                       static_cast<QWidget*>(cbRecentProfiles)})
        c->installEventFilter(this);
    return w;
}

QWidget* TfrControl::buildLocalProfilesPage()
{
    pcLocalProfiles = named<QTabWidget>(QStringLiteral("pcLocalProfiles"));

    tsProfiles = named<QWidget>(QStringLiteral("tsProfiles"));
    edMainProfile = lineEdit("edMainProfile");
    smProfiles = xmlEditor("smProfiles");
    auto* pf = new QFormLayout;
    pf->addRow(QStringLiteral("Profiles "), edMainProfile);
    auto* pl = new QVBoxLayout(tsProfiles);
    pl->addLayout(pf);
    pl->addWidget(smProfiles, 1);
    pcLocalProfiles->addTab(tsProfiles, QStringLiteral("Profiles"));

    tsSingleProfile = named<QWidget>(QStringLiteral("tsSingleProfile"));
    dlb1 = lineEdit("dlb1");
    flb1 = named<QListWidget>(QStringLiteral("flb1"));
    // Right-clicking the file list shows the list's own actions, here only "Add to profiles".
    flb1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* addAct = named<QAction>(QStringLiteral("Addtoprofiles1"), QStringLiteral("Add to profiles"), flb1);
    flb1->addAction(addAct);
    edCurrProfileFN = lineEdit("edCurrProfileFN");
    smProfile = xmlEditor("smProfile");
    auto* left = new QVBoxLayout;
    left->addWidget(dlb1);
    left->addWidget(flb1, 1);
    auto* right = new QVBoxLayout;
    auto* rf = new QFormLayout;
    rf->addRow(QStringLiteral("Curr. profile "), edCurrProfileFN);
    right->addLayout(rf);
    right->addWidget(smProfile, 1);
    auto* sp = new QHBoxLayout(tsSingleProfile);
    sp->addLayout(left, 1);
    sp->addLayout(right, 3);
    pcLocalProfiles->addTab(tsSingleProfile, QStringLiteral("Single Profile"));

    tsNewProfile = named<QWidget>(QStringLiteral("tsNewProfile"));
    edNewProfileFN = lineEdit("edNewProfileFN");
    edNewProfileCollName = lineEdit("edNewProfileCollName");
    edNewProfileLang = lineEdit("edNewProfileLang");
    edNewProfileISOLang = lineEdit("edNewProfileISOLang");
    edNewProfileIsoLangTarget = lineEdit("edNewProfileIsoLangTarget");
    edNewProfileDisplayLabel = lineEdit("edNewProfileDisplayLabel");
    edNewProfileTemplate = lineEdit("edNewProfileTemplate");
    edNewProfileTemplate->installEventFilter(this);
    cbIsBasexApplication = checkBox("cbIsBasexApplication", "BaseX application");
    cbIsBasexApplication->setChecked(true);
    auto* create = button("Button36", "Create");
    auto* nf = new QFormLayout(tsNewProfile);
    nf->addRow(QStringLiteral("New Profile File Name "), edNewProfileFN);
    nf->addRow(QStringLiteral("Tablename "), edNewProfileCollName);
    nf->addRow(QStringLiteral("Language label "), edNewProfileLang);
    nf->addRow(QStringLiteral("ISO lang. tag "), edNewProfileISOLang);
    nf->addRow(QStringLiteral("ISO lang. tag (target) "), edNewProfileIsoLangTarget);
    nf->addRow(QStringLiteral("New Profile Display "), edNewProfileDisplayLabel);
    nf->addRow(QStringLiteral("Template "), edNewProfileTemplate);
    nf->addRow(QString(), cbIsBasexApplication);
    nf->addRow(QString(), create);
    pcLocalProfiles->addTab(tsNewProfile, QStringLiteral("New Profile"));

    connect(create, &QPushButton::clicked, this, &TfrControl::createProfile);
    connect(addAct, &QAction::triggered, this, [this] {
        // Without a selected item the action does nothing.
        if (flb1->currentItem())
            addToProfiles(flb1->currentItem()->text());
    });
    connect(flb1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) {
        // The path joins the folder typed in dlb1 with the clicked name. Only a readable,
        // well-formed file replaces the profile editor and its file-name box; otherwise both keep
        // their contents.
        const QString path = QDir(dlb1->text()).filePath(it->text());
        const QString text = loadXmlText(path);
        if (!text.isEmpty()) {
            smProfile->setText(text);
            edCurrProfileFN->setText(QDir::toNativeSeparators(path));
        }
    });
    // Enter in the folder box lists that folder's XML files again.
    connect(dlb1, &QLineEdit::returnPressed, this, &TfrControl::readFileList);
    connect(edMainProfile, &QLineEdit::returnPressed, this, [this] {
        // The box keeps whatever was typed, and the registry editor changes only if
        // loadRegistryFile accepts the file.
        if (fileExists(edMainProfile->text()))
            loadRegistryFile(edMainProfile->text());
    });
    // The registry editor's pop-up menu.
    smProfiles->setContextMenuPolicy(Qt::ActionsContextMenu);
    // "Repair Paths" rewrites the profile paths in the registry editor's text through
    // repairProfilePaths.
    auto* repairAct = named<QAction>(QStringLiteral("Repairpaths1"), QStringLiteral("Repair Paths"), smProfiles);
    smProfiles->addAction(repairAct);
    connect(repairAct, &QAction::triggered, this, &TfrControl::repairProfilePaths);
    // Ctrl+S, F5, Ctrl+Enter and double-clicks on these widgets are dispatched in eventFilter.
    for (QWidget* c : {static_cast<QWidget*>(smProfiles), static_cast<QWidget*>(smProfile),
                       static_cast<QWidget*>(edCurrProfileFN), static_cast<QWidget*>(flb1),
                       static_cast<QWidget*>(edMainProfile)})
        c->installEventFilter(this);

    auto* w = new QWidget;
    (new QVBoxLayout(w))->addWidget(pcLocalProfiles);
    return w;
}

QWidget* TfrControl::buildWorkspacePage()
{
    auto* w = new QWidget;
    cbWorkspaces = comboBox("cbWorkspaces");
    smWorkSpace = xmlEditor("smWorkSpace");
    auto* load = button("Button2", "Load");
    auto* create = button("Button3", "Create New Workspace");
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Workspace ")));
    top->addWidget(cbWorkspaces, 1);
    top->addWidget(load);
    top->addWidget(create);
    auto* l = new QVBoxLayout(w);
    l->addLayout(top);
    l->addWidget(smWorkSpace, 1);
    connect(load, &QPushButton::clicked, this, &TfrControl::loadWorkspaceText);
    connect(create, &QPushButton::clicked, this, &TfrControl::createWorkspaceText);
    // Fires on every keystroke in the editable box. loadWorkspace returns at once until the text
    // names an existing file, so typing a path loads the workspace once the path is complete.
    connect(cbWorkspaces, &QComboBox::currentTextChanged, this, [this] { loadWorkspace(); });
    cbWorkspaces->installEventFilter(this);
    // A combo box's double-clicks reach its line edit only.
    cbWorkspaces->lineEdit()->installEventFilter(this);
    smWorkSpace->installEventFilter(this);
    return w;
}

QWidget* TfrControl::buildConfigPage()
{
    auto* w = new QWidget;
    cbShowStyleTabsheet = checkBox("cbShowStyleTabsheet", "Show Style Tabsheet");
    cbShowImportTabsheet = checkBox("cbShowImportTabsheet", "Show Import Tabsheet");
    cbShowRemoteTabsheet = checkBox("cbShowRemoteTabsheet", "Show Remote Tabsheet");
    cbShowDirectQuery = checkBox("cbShowDirectQuery", "Show Direct Query");
    cbShowAppBuilder = checkBox("cbShowAppBuilder", "Show Application Builder");
    cbDictCollector = checkBox("cbDictCollector", "Dictionary Collector");
    cbDictCollector->setToolTip(QStringLiteral("The \"Dict. Collector\" page of the browser window"));
    cbDictCollector->setChecked(true);
    // Only an open browser window is told; it reads the box itself when it applies the collector
    // page.
    connect(cbDictCollector, &QCheckBox::toggled, this, [] {
        if (frExternalBrowser)
            frExternalBrowser->applyCollectorPage();
    });
    cbAutoStartBasex = checkBox("cbAutoStartBasex", "Auto Start of Local BaseX");
    edBasexServerStartPath = lineEdit("edBasexServerStartPath");
    rbSynMemo = named<QRadioButton>(QStringLiteral("rbSynMemo"), QStringLiteral("SynMemo"));
    rbSpecialEditor = named<QRadioButton>(QStringLiteral("rbSpecialEditor"), QStringLiteral("Special Editor"));
    rbBoth = named<QRadioButton>(QStringLiteral("rbBoth"), QStringLiteral("Both"));
    edHelpAddress = lineEdit("edHelpAddress");
    // A local pointer only; persistedControls finds this box again by its object name.
    auto* cbLoadLocalHelpVersion = checkBox("cbLoadLocalHelpVersion", "Load Local Version");
    edTranscriptorHeight = lineEdit("edTranscriptorHeight");

    auto* pages = new QGroupBox(QStringLiteral("Pages"));
    auto* pl = new QVBoxLayout(pages);
    for (QCheckBox* c : {cbShowStyleTabsheet, cbShowImportTabsheet, cbShowRemoteTabsheet, cbShowDirectQuery,
                         cbShowAppBuilder, cbDictCollector})
        pl->addWidget(c);
    auto* type = new QGroupBox(QStringLiteral("Editor type"));
    auto* tl = new QHBoxLayout(type);
    tl->addWidget(rbSynMemo);
    tl->addWidget(rbSpecialEditor);
    tl->addWidget(rbBoth);
    auto* server = new QGroupBox(QStringLiteral("Local BaseX"));
    auto* sf = new QFormLayout(server);
    sf->addRow(QStringLiteral("Start file "), edBasexServerStartPath);
    sf->addRow(QString(), cbAutoStartBasex);
    auto* other = new QFormLayout;
    other->addRow(QStringLiteral("Help address "), edHelpAddress);
    other->addRow(QString(), cbLoadLocalHelpVersion);
    other->addRow(QStringLiteral("Transcriptor height"), edTranscriptorHeight);
    auto* l = new QVBoxLayout(w);
    l->addWidget(pages);
    l->addWidget(type);
    l->addWidget(server);
    l->addLayout(other);
    l->addStretch(1);
    // Every page shows until the user hides it (a stored choice overrides this at start).
    for (QCheckBox* c : {cbShowStyleTabsheet, cbShowImportTabsheet, cbShowRemoteTabsheet, cbShowDirectQuery, cbShowAppBuilder}) {
        // The box is checked before the connection is made, so no toggled signal reaches
        // applyPageVisibility here. The Import, BaseX, App. Builder and Direct Query tabs it would
        // touch are built only later in buildUi.
        c->setChecked(true);
        connect(c, &QCheckBox::toggled, this, [this] { applyPageVisibility(); });
    }
    cbShowRemoteTabsheet->setToolTip(QStringLiteral("The \"BaseX\" page: the dictionary server's administration"));
    edBasexServerStartPath->installEventFilter(this);
    return w;
}

QWidget* TfrControl::buildBasexPage()
{
    auto* w = new QWidget;
    cbBasexHost = comboBox("cbBasexHost");
    pcBasex = named<QTabWidget>(QStringLiteral("pcBasex"));
    // The callback runs when the admin page produces a profile. It fills the new-profile name,
    // adds a registry entry, writes the registry file (only if the registry has a path and the
    // text is well-formed) and renders the list again. Then it shows the Profiles tab.
    BasexAdminHost adminHost{cbBasexHost, &serverAdminAuthenticated, [this](const QString& label, const QString& path) {
        edNewProfileFN->setText(path);
        insertRegistryEntry(label, path);
        // in the login list at once: the registry is written and shown again
        if (!edMainProfile->text().trimmed().isEmpty())
            saveXmlText(smProfiles->text(), edMainProfile->text());
        browseXMLProfiles();
        PageControl1->setCurrentWidget(tsLocalProfiles);
        pcLocalProfiles->setCurrentWidget(tsProfiles);
    }};
    basexAdmin = new BasexAdminPage(pcBasex, adminHost, this);
    // The admin page's widgets are mirrored as members so formCreate and persistedControls can
    // reach them; formCreate clears the three password boxes after the restore.
    edAdminID1 = basexAdmin->edAdminID1;
    edAdminPW1 = basexAdmin->edAdminPW1;
    edAdminID2 = basexAdmin->edAdminID2;
    edAdminPW2 = basexAdmin->edAdminPW2;
    edAdminID3 = basexAdmin->edAdminID3;
    edAdminPW3 = basexAdmin->edAdminPW3;
    edSplitEvery = basexAdmin->edSplitEvery;
    edBulkUploadSize = basexAdmin->edBulkUploadSize;
    // The export page reaches editors by slot through getEditor, like the Direct Query page.
    exportPage = new ExportPage(pcBasex, [this](int i) { return getEditor(i); }, this);
    tsGetProfile = named<QWidget>(QStringLiteral("tsGetProfile"));
    edDictName2 = lineEdit("edDictName2");
    edProfileName = lineEdit("edProfileName");
    edProfileLabel1 = lineEdit("edProfileLabel1");
    auto* get = button("Button5", "Get Profile");
    auto* gf = new QFormLayout(tsGetProfile);
    gf->addRow(QStringLiteral("Dict. Name "), edDictName2);
    gf->addRow(QStringLiteral("Profile File "), edProfileName);
    gf->addRow(QStringLiteral("Profile Label "), edProfileLabel1);
    gf->addRow(QString(), get);
    pcBasex->addTab(tsGetProfile, QStringLiteral("Get Profile"));
    tsSaveProfile = named<QWidget>(QStringLiteral("tsSaveProfile"));
    // Added empty and hidden again by formCreate.
    pcBasex->addTab(tsSaveProfile, QStringLiteral("Save Profile"));
    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("BaseX Host"), cbBasexHost);
    auto* l = new QVBoxLayout(w);
    l->addLayout(top);
    l->addWidget(pcBasex, 1);
    connect(get, &QPushButton::clicked, this, &TfrControl::getProfile);
    // F2 in this box fills in a suggested file name (see eventFilter).
    edProfileName->installEventFilter(this);
    return w;
}

QWidget* TfrControl::buildInfoPage()
{
    auto* w = new QWidget;
    Label1 = named<QLabel>(QStringLiteral("Label1"));
    QFont f = Label1->font();
    // Six points larger than the default label font, and bold.
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    Label1->setFont(f);
    Label2 = named<QLabel>(QStringLiteral("Label2"));
    Label3 = named<QLabel>(QStringLiteral("Label3"));
    // Selectable with the mouse; a double-click is also caught by eventFilter.
    Label3->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* l = new QVBoxLayout(w);
    l->addWidget(Label1);
    l->addWidget(Label2);
    l->addWidget(Label3);
    l->addStretch(1);
    Label1->installEventFilter(this);
    Label3->installEventFilter(this);
    return w;
}

// Gives the order in which formCreate restores values and formDestroy stores them. Line edits are
// skipped when they are unnamed, in Password mode, marked with a "secret" or "transient" property,
// or inside a combo box, whose text is stored with the combo itself.
QList<QWidget*> TfrControl::persistedControls() const
{
    QList<QWidget*> list;
    // Every edit box but the passwords.
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        if (e->objectName().isEmpty() || e->echoMode() == QLineEdit::Password || e->property("secret").toBool()
            || e->property("transient").toBool()
            || e->parent() == cbRecentProfiles
            || qobject_cast<QComboBox*>(e->parentWidget()))
            continue;
        list << e;
    }
    // The combos are added explicitly because their inner line edits were skipped above.
    list << cbRecentProfiles << cbWorkspaces << cbBasexHost << cbStyleTemplate << cbMultiDictsStyle;
    list << cbShowStyleTabsheet << cbShowImportTabsheet << cbShowRemoteTabsheet << cbShowDirectQuery
         << cbShowAppBuilder << cbDictCollector << cbAutoStartBasex << cbIsBasexApplication
         << findChild<QCheckBox*>(QStringLiteral("cbLoadLocalHelpVersion"));
    list << rbSynMemo << rbSpecialEditor << rbBoth;
    return list;
}

void TfrControl::formCreate()
{
    // The HTTP client's TLS library.
    if (!QSslSocket::supportsSsl() && !qEnvironmentVariableIsSet("VARNEL_NO_TLS_CHECK"))
        emb_(QStringLiteral("Could not load OpenSSL library. This application may not work at all!"));

    startGlobProt(QStringLiteral("1"));

    // The store's name and root are set before the loop below reads any stored value.
    RegistryProgID = QString::fromLatin1(kAppName);
    RootKey = RegRoot::CurrentUser;
    for (QWidget* c : persistedControls())
        getRegKey(c);
    // "{profiles}" is a placeholder: chooseCurrentProfileFile, saveProfile and Ctrl+Enter replace
    // it with profilesDir().
    if (edCurrProfileFN->text().isEmpty())
        edCurrProfileFN->setText(QStringLiteral("{profiles}/profile1.xml"));
    // Defaults for missing or invalid stored values. For example, a stored transcriptor height of
    // "5" is below 10 and becomes "55", and a negative bulk upload size becomes "100".
    if (edSplitEvery->text().trimmed().isEmpty())
        edSplitEvery->setText(QStringLiteral("10000"));
    if (sti(edBulkUploadSize->text()) < 0)
        edBulkUploadSize->setText(QStringLiteral("100"));
    if (sti(edTranscriptorHeight->text()) < 10)
        edTranscriptorHeight->setText(QStringLiteral("55"));
    // When no editor type was restored, "Both" is chosen, so one of the three is checked.
    if (!rbSynMemo->isChecked() && !rbSpecialEditor->isChecked() && !rbBoth->isChecked())
        rbBoth->setChecked(true);
    // A blank help address defaults to the local documentation file as a file: URL.
    if (edHelpAddress->text().trimmed().isEmpty())
        edHelpAddress->setText(QUrl::fromLocalFile(startDir() + QStringLiteral("docu/qel_docu__v001.html")).toString());
    const QString dq = startDir() + QStringLiteral("data/directQueries.xml");
    if (fileExists(dq))
        smDirectQuery->setPlainText(readTextFile(dq));
    // Admin passwords are not kept past start, even if a stored value was restored into them.
    for (QLineEdit* pw : {edAdminPW1, edAdminPW2, edAdminPW3})
        pw->clear();
    writeGlobProt();

    // The last profile.
    bool ok = false;
    // A non-blank "lastProfile" file overrides the restored profile box.
    const QString last = readTextFile(startDir() + QStringLiteral("lastProfile"), &ok).trimmed();
    if (ok && !last.isEmpty())
        edCurrProfileFN->setText(last);

    loadDataFiles();
    // The workspace editor shows the file named in the restored combo, if that file exists and
    // parses.
    if (fileExists(cbWorkspaces->currentText()))
        smWorkSpace->setText(loadXmlText(cbWorkspaces->currentText()));

    // Without stored dimensions the window gets a fixed size and position.
    if (!loadFormDim(this)) {
        resize(850, 550);
        move(50, 20);
    }
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect();
    // A window left beyond the screen width is pulled back. For example, a stored x of 2000 on a
    // screen 1920 wide moves it to x 50 at the same height.
    if (screen.isValid() && x() > screen.width())
        move(50, y());
    // Every slot starts empty; newEditor fills the first null slot.
    editors.fill(nullptr);
    writeGlobProt();

    edPassword->clear();

    Label1->setText(QString::fromLatin1(kAppName) + QStringLiteral(" ") + versionText());
    Label2->setText(QStringLiteral("Built: ") + buildTimeText(QCoreApplication::applicationFilePath()));
    PageControl1->setCurrentWidget(tsLogin);
    edPassword->setFocus();

    // Only the file name is kept in lastprofile. The box is then cleared, so unless a profile is
    // loaded this session, formDestroy writes the recent-profiles text to "lastProfile".
    lastprofile = fileNamePart(edCurrProfileFN->text());
    edCurrProfileFN->clear();

    PageControl1->setTabVisible(PageControl1->indexOf(tsDictViewer), true);
    PageControl1->setTabVisible(PageControl1->indexOf(tsAnalysis), true);
    PageControl1->setTabVisible(PageControl1->indexOf(tsDirectQuery), true);
    // The Save Profile tab stays hidden.
    pcBasex->setTabVisible(pcBasex->indexOf(tsSaveProfile), false);

    slKillWindows.clear();
    // With no folder restored, the file list shows the profiles folder.
    if (dlb1->text().trimmed().isEmpty())
        dlb1->setText(QDir::toNativeSeparators(profilesDir()));
    readFileList();
    writeGlobProt();

    // The admin page was given this flag's address in buildBasexPage and reads and sets it there.
    serverAdminAuthenticated = false;
    if (cbAutoStartBasex->isChecked())
        startLocalBasex();
}

void TfrControl::loadDataFiles()
{
    // Runs at creation and again in formActivate. The first file that cannot be read stops the
    // method, so a missing xPaths file also leaves the style template list alone.
    bool ok = false;
    const QString xp = readTextFile(startDir() + QStringLiteral("data/xPathsAnas1.txt"), &ok);
    if (!ok)
        return;
    meInflectedAnas->setPlainText(xp);
    const QString st = readTextFile(startDir() + QStringLiteral("data/StyleTemplateFNs.txt"), &ok);
    if (!ok)
        return;
    const QString current = cbStyleTemplate->currentText();
    cbStyleTemplate->clear();
    // Lines split on "\r\n" or "\n" with blanks dropped: "a.xsl\r\n\r\nb.xsl" gives two items. The
    // typed current text is put back after the list is rebuilt.
    cbStyleTemplate->addItems(st.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts));
    cbStyleTemplate->setCurrentText(current);
}

void TfrControl::readFileList()
{
    // Cleared first, so a folder that does not exist leaves an empty list.
    flb1->clear();
    QDir dir(dlb1->text());
    if (dir.exists())
        flb1->addItems(dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name));
}

// startDir() is joined without a separator, so it is expected to end in one; cleanPath removes
// doubled separators and any trailing one.
QString TfrControl::profilesDir() const { return QDir::cleanPath(startDir() + QStringLiteral("profiles")); }

void TfrControl::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // formActivate runs on the first show only; its own m_activated check makes a second call
    // return at once.
    if (!m_activated)
        formActivate();
}

void TfrControl::formActivate()
{
    if (m_activated)
        return;
    m_activated = true;
    // The registry text must be loaded before browseXMLProfiles renders it.
    registryBootstrap();
    loadDataFiles();
    applyPageVisibility();
    browseXMLProfiles();
    // With the editors bar showing, this window goes just below it.
    if (frForms && frForms->isVisible())
        move(frForms->x(), frForms->y() + frForms->frameGeometry().height());
    // The local server's address follows the port it was started on.
    const QString host = cbBasexHost->currentText().trimmed();
    if (host.isEmpty() || (host.startsWith(QStringLiteral("http://127.0.0.1:")) && QFileInfo::exists(localServerDataDir() + QStringLiteral("/front.port"))))
        cbBasexHost->setCurrentText(defaultLocalRest());
}

void TfrControl::applyPageVisibility()
{
    // Five boxes map to five tabs; "Remote" controls the BaseX tab. The Dictionary Collector box
    // is not among them.
    PageControl1->setTabVisible(PageControl1->indexOf(tsStyleComposer), cbShowStyleTabsheet->isChecked());
    PageControl1->setTabVisible(PageControl1->indexOf(tsImport), cbShowImportTabsheet->isChecked());
    PageControl1->setTabVisible(PageControl1->indexOf(tsAppBuilder), cbShowAppBuilder->isChecked());
    PageControl1->setTabVisible(PageControl1->indexOf(tsDirectQuery), cbShowDirectQuery->isChecked());
    PageControl1->setTabVisible(PageControl1->indexOf(tsBasex), cbShowRemoteTabsheet->isChecked());
}

// ---------------------------------------------------------------------------------------------
// shut-down

void TfrControl::formDestroy()
{
    // Same order and set of controls that formCreate restored from.
    for (QWidget* c : persistedControls())
        setRegKey(c);
    saveFormDim(this);
    // The current profile file name ("lastProfile" is created empty first).
    const QString current = edCurrProfileFN->text().trimmed().isEmpty() ? cbRecentProfiles->currentText()
                                                                         : edCurrProfileFN->text();
    // Read back by formCreate on the next start.
    writeTextFile(startDir() + QStringLiteral("lastProfile"), current);
    writeTextFile(startDir() + QStringLiteral("data/xPathsAnas1.txt"), meInflectedAnas->toPlainText());
    QStringList items;
    for (int i = 0; i < cbStyleTemplate->count(); ++i)
        items << cbStyleTemplate->itemText(i);
    // Joined with "\r\n"; loadDataFiles splits on either line ending.
    writeTextFile(startDir() + QStringLiteral("data/StyleTemplateFNs.txt"), items.join(QStringLiteral("\r\n")));
    // The registry file is written only once formActivate has loaded it, and only if the edited
    // text is well-formed. A malformed registry is left unwritten without a message.
    if (m_activated && !edMainProfile->text().trimmed().isEmpty() && XmlDoc::wellFormed(smProfiles->text()))
        writeTextFile(edMainProfile->text(), smProfiles->text());
    const QString dq = smDirectQuery->toPlainText().trimmed();
    writeTextFile(startDir() + QStringLiteral("data/directQueries.xml"),
              dq.isEmpty() ? QStringLiteral("<queryTemplates>\r\n</queryTemplates>") : dq);
}

bool TfrControl::formCloseQuery()
{
    // Every window is asked before anything is released, so a refusal leaves each editor as it
    // was, its entry and its lock included.
    for (int i = 0; i < kEditorSlots; ++i) {
        TfrEditor* ed = editors[i];
        // Any BaseX editor that refuses to give up its entry stops the close before anything has
        // changed.
        if (ed && ed->isBasexConnection() && !ed->mayReplaceEntry())
            return false;
    }
    if (frText && !frText->mayClose())
        return false;
    if (frTokenEditor && !frTokenEditor->mayClose())
        return false;
    // The text pages of every editor and of this window, in one question.
    QList<TextPageGuard*> pages;
    for (int i = 0; i < kEditorSlots; ++i)
        if (TfrEditor* ed = editors[i])
            pages << &ed->textPages();
    // The admin and App. Builder pages' text pages are asked together with the editors' pages.
    pages << &basexAdmin->textPages() << &appBuilder->textPages();
    if (!TextPageGuard::mayCloseAll(pages))
        return false;
    // Editors without a BaseX address hold no server locks here: nothing to release.
    for (int i = 0; i < kEditorSlots; ++i)
        if (TfrEditor* ed = editors[i]; ed && ed->isBasexConnection())
            ed->unLockLastRecord();
    return true;
}

void TfrControl::closeEvent(QCloseEvent* e)
{
    // A refusal keeps the window and every editor open.
    if (!formCloseQuery()) {
        e->ignore();
        return;
    }
    destroyForms();
    e->accept();
    // The control window is the main window: closing it ends the program.
    if (!m_closing) {
        m_closing = true;
        // Queued, so the quit runs after this event has returned. m_closing keeps a second close
        // from queuing it again.
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
}

// ---------------------------------------------------------------------------------------------
// keys and mouse

bool TfrControl::eventFilter(QObject* o, QEvent* e)
{
    // Double-clicks are handled first. Each handled case returns true so the widget does not act
    // on the click too.
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (o == Label1) {
            // A fixed size.
            resize(808, 662);
            return true;
        }
        if (o == Label3) {
            s2c(Label3->text());
            return true;
        }
        if (o == edMainProfile) {
            chooseRegistryFile();
            return true;
        }
        if (o == edCurrProfileFN) {
            chooseCurrentProfileFile();
            return true;
        }
        if (o == edNewProfileTemplate) {
            const QString fn = chooseExisting(folderOf(edNewProfileTemplate->text()));
            if (!fn.isEmpty())
                edNewProfileTemplate->setText(QDir::toNativeSeparators(fn));
            return true;
        }
        // The combo's inner line edit is the object that receives double-clicks, so it is compared
        // rather than the combo.
        if (cbWorkspaces && o == cbWorkspaces->lineEdit()) {
            chooseWorkspaceFile();
            return true;
        }
    }
    // Other events, and double-clicks on other widgets, go to the base class unchanged.
    if (e->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // Both the main Return key and the keypad Enter count.
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    const bool ctrlS = k->key() == Qt::Key_S && (k->modifiers() & Qt::ControlModifier);
    if ((o == edUser || o == edPassword) && enter) {
        loadProfile1();
        return true;
    }
    if (o == cbRecentProfiles) {
        if (enter) {
            loadProfile1();
            return true;
        }
        // Delete removes only the entry from the recent list; the file itself stays.
        if (k->key() == Qt::Key_Delete && cbRecentProfiles->currentIndex() >= 0) {
            cbRecentProfiles->removeItem(cbRecentProfiles->currentIndex());
            return true;
        }
    }
    if (o == smProfiles) {
        if (ctrlS) {
            // Ctrl+S in the registry editor saves to the path in edMainProfile, then switches to
            // Login and renders the list again. The rendering runs whether or not the save
            // succeeded.
            saveXmlText(smProfiles->text(), edMainProfile->text());
            PageControl1->setCurrentWidget(tsLogin);
            browseXMLProfiles();
            return true;
        }
        if (k->key() == Qt::Key_F5) {
            browseXMLProfiles();
            return true;
        }
    }
    if (o == smProfile && ctrlS) {
        // saveProfile returns an empty string after it has reported its own failure, so only a
        // real save produces "Saved to".
        const QString path = saveProfile();
        if (!path.isEmpty())
            emb_(QStringLiteral("Saved to ") + fileNamePart(path));
        return true;
    }
    if (o == edCurrProfileFN && enter && (k->modifiers() & Qt::ControlModifier)) {
        // Ctrl+Enter loads the named profile into the profile editor with "{profiles}" expanded,
        // and the box keeps its unexpanded text.
        const QString fn = QString(edCurrProfileFN->text()).replace(QStringLiteral("{profiles}"), profilesDir());
        const QString text = loadXmlText(fn);
        if (!text.isEmpty())
            smProfile->setText(text);
        return true;
    }
    if (o == flb1 && k->key() == Qt::Key_F5) {
        readFileList();
        return true;
    }
    if (o == cbWorkspaces && enter) {
        loadWorkspace();
        return true;
    }
    if (o == smWorkSpace && ctrlS) {
        const QString text = smWorkSpace->text();
        // Checked here first to tell an empty text from a malformed one. saveXmlText repeats the
        // check and also rejects a blank workspace name.
        if (XmlDoc::wellFormed(text)) {
            if (saveXmlText(text, cbWorkspaces->currentText()))
                emb_(QStringLiteral("Saved to ") + cbWorkspaces->currentText());
        } else if (text.trimmed().isEmpty()) {
            emb_(QStringLiteral("Nothing to save"));
        } else {
            emb_(QStringLiteral("Contents is not well-formed"));
        }
        return true;
    }
    if (o == edProfileName && k->key() == Qt::Key_F2) {
        // F2 fills the profile file name from the dictionary name and the host.
        suggestProfileFileName();
        return true;
    }
    if (o == edBasexServerStartPath && k->key() == Qt::Key_F2) {
        // F2 puts in the default start script, and the editors bar's local-server button is
        // updated to match.
        edBasexServerStartPath->setText(defaultServerStartScript());
        if (frForms)
            frForms->updateLocalServerButton();
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}

// ---------------------------------------------------------------------------------------------
// login

QString TfrControl::userId() const { return edUser->text(); }
QString TfrControl::password() const { return edPassword->text(); }

bool TfrControl::checkIdentityStrings()
{
    // Trimmed, so a name or password made only of spaces is rejected.
    if (edUser->text().trimmed().isEmpty()) {
        emb_(QStringLiteral("I need a user name"));
        return false;
    }
    if (edPassword->text().trimmed().isEmpty()) {
        emb_(QStringLiteral("I need a password"));
        return false;
    }
    return true;
}

// The trimmed password goes through sha256Encrypt, so leading or trailing spaces do not change
// what is sent.
QString TfrControl::encryptedPW() const { return sha256Encrypt(edPassword->text().trimmed()); }

// ---------------------------------------------------------------------------------------------
// editor slots

TfrEditor* TfrControl::getEditor(int i) const
{
    // Out-of-range indexes give null, as empty slots do, so callers need only one null check.
    if (i < 0 || i >= kEditorSlots)
        return nullptr;
    return editors[i];
}

int TfrControl::newEditor()
{
    // The first empty slot is used, so a slot freed by closing an editor is reused. When every
    // slot is taken the result is -1.
    for (int i = 0; i < kEditorSlots; ++i) {
        if (editors[i])
            continue;
        auto* ed = new TfrEditor;
        // Titles are 1-based ("Editor 1" for slot 0) and serve as keys: killEditor and
        // findEditorFromCaption find editors by them.
        ed->setWindowTitle(QStringLiteral("Editor ") + QString::number(i + 1));
        connectToolWindows(ed);
        // Beside the control window, not over it or the editors bar (workspaces move it later).
        QList<const QWidget*> taken{frForms};
        // Empty slots add null entries as well.
        for (const TfrEditor* other : editors)
            taken.append(other);
        placeBeside(ed, this, taken);
        // The slot is filled only after placement, so the new editor is not in the list it is
        // placed against.
        editors[i] = ed;
        ed->show();
        ed->setEditorType(0);
        pm_();
        actualizeFormsControl();
        return i;
    }
    return -1;
}

int TfrControl::addNewEditor(const QString& profileFN)
{
    const int slot = newEditor();
    if (slot < 0) {
        emb_(QStringLiteral("Could not open another editor: %1 editors are open, the most there can be. Close one first.")
                 .arg(kEditorSlots));
        return -1;
    }
    // Everything up to the first colon is dropped, so "goto:C:/p/a.xml" becomes "C:/p/a.xml".
    const int colon = profileFN.indexOf(QLatin1Char(':'));
    const QString fn = colon >= 0 ? profileFN.mid(colon + 1) : profileFN;
    if (fileExists(fn)) {
        prot().addLogString(QStringLiteral("Url: ") + fn + QStringLiteral(" (TfrControl.wbProfilesBeforeNavigate2)"), false);
        loadXMLProfile_(fn, slot);
    } else {
        prot().addLogString(QStringLiteral("Profile (") + fn + QStringLiteral(") not found."), false);
        // The slot is freed again when the file is missing. The returned slot number is then
        // empty, which is why loadWorkspaceText checks getEditor after this call.
        destroyForm(slot);
        // The list marks such a profile with "???": say why the click opens nothing.
        emb_(QStringLiteral("The profile file ") + fn + QStringLiteral(" does not exist. Correct its path on the \"Local Profiles\" page "
                                                                        "or remove it from the list there."));
    }
    actualizeFormsControl();
    return slot;
}

void TfrControl::loadProfile1()
{
    if (!checkIdentityStrings())
        return;
    // The profile is the recent-profiles box's text, typed or chosen.
    const QString name = cbRecentProfiles->currentText();
    if (fileExists(name)) {
        const int slot = newEditor();
        if (slot >= 0) {
            prot().addLogString(QStringLiteral("Url: ") + name + QStringLiteral(" (TfrControl.loadProfile1)"), false);
            loadXMLProfile_(name, slot);
        }
        return;
    }
    prot().addLogString(QStringLiteral("Profile (") + name + QStringLiteral(") not found."), false);
    emb_(QStringLiteral("Could not open an editor: the profile file ") + name + QStringLiteral(" does not exist."));
}

bool TfrControl::wbProfilesBeforeNavigate2(const QString& url)
{
    // Links without the "goto:" scheme are left to the view itself.
    if (!url.startsWith(QLatin1String("goto:"), Qt::CaseInsensitive))
        return true;
    if (checkIdentityStrings())
        addNewEditor(QUrl::fromPercentEncoding(url.toUtf8()));
    return false;
}

void TfrControl::loadXMLProfile_(const QString& profileFN, int edNum)
{
    TfrEditor* ed = getEditor(edNum);
    // Codes from loadFromXMLProfile: 1 no file or editor, 2 refused login, 3 local server being
    // started, 6 no answer. Codes 0, 4 and 5 fall to default.
    switch (loadFromXMLProfile(profileFN, edNum)) {
    case 1:
        prot().addLogString(QStringLiteral("Profile not found"), false);
        break;
    case 2:
        emb_(QStringLiteral("Unknown user or wrong password.\r\n   Closing editor"));
        // The editor is only queued for closing; the kill timer destroys it on a later tick.
        if (ed)
            killEditor(ed->windowTitle());
        break;
    case 3:
        if (ed)
            killEditor(ed->windowTitle());
        break;
    case 6: {
        const UnreachableServer down = lastUnreachableServer();
        emb_(unreachableServerMessage(down.address, down.reason, serverStartScript()));
        prot().addLogString(QStringLiteral("No answer from ") + down.address + QStringLiteral(": ") + down.reason, false);
        if (ed)
            killEditor(ed->windowTitle());
        break;
    }
    default:
        // Text an ended program could not save comes back with its profile and dictionary.
        if (ed)
            ed->offerRecoveredTexts();
        break;
    }
}

int TfrControl::loadFromXMLProfile(const QString& profileFN, int edNum)
{
    TfrEditor* ed = getEditor(edNum);
    // Code 1: nothing was loaded.
    if (!fileExists(profileFN) || !ed)
        return 1;
    // Must precede loadProfile, which loads the file named in edCurrProfileFN.
    edCurrProfileFN->setText(profileFN);
    setLastProfile(profileFN);
    ed->setProfilePath(profileFN);
    loadProfile(edNum);
    const QString status = ed->getUserStatusforTable();
    // An editor without a BaseX connection is done once the profile is loaded, whatever the status
    // says.
    if (!ed->isBasexConnection())
        return 0;
    if (status.startsWith(QLatin1String("error_basexStatus"), Qt::CaseInsensitive)) {
        // A local server that did not answer is started here, and the editor is still closed (code
        // 3); the user opens it again once the server is up.
        if (status.contains(QLatin1String("localhost"), Qt::CaseInsensitive)
            || status.contains(QLatin1String("127.0.0.1"))) {
            emb_(QStringLiteral("Is the Basex server running?\r\n    I will try to start it."));
            if (frHelp)
                frHelp->showPage(QUrl::fromLocalFile(startDir() + QStringLiteral("docu/qel_docu__v001.html")).toString()
                                 + QStringLiteral("#starting_basex_server"));
            startLocalBasex();
            return 3;
        }
        // A "noResult" in an error status is reported as an unreachable server (code 6). Any other
        // error status means a refused login (code 2).
        if (status.contains(QLatin1String("noResult")))
            return 6;
        return 2;
    }
    // The status decides the code: "su" gives 4, empty gives 5, "ok" gives 0, and any other text
    // gives 2.
    if (status == QLatin1String("su"))
        return 4;
    if (status.isEmpty())
        return 5;
    if (status != QLatin1String("ok"))
        return 2;
    if (ed->mainLangLabel().trimmed().isEmpty())
        emb_(QStringLiteral("Missing profile item: mainLangLabel"));
    // Recorded only for a successful BaseX login.
    lastActiveWinTitle = ed->windowTitle();
    return 0;
}

void TfrControl::loadProfile(int edNum)
{
    const QString current = edCurrProfileFN->text();
    // The user ID, the profile file and the slot's unsaved data are checked in that order. The
    // first failure gives its message and nothing is loaded.
    if (edUser->text().trimmed().isEmpty())
        emb_(QStringLiteral("I need a userID"));
    else if (!fileExists(current))
        emb_(QStringLiteral("Can't find document ..."));
    else if (!editorsSaved(edNum))
        emb_(QStringLiteral("There are unsaved editors"));
    else
        loadProfile_(current, edNum);
}

void TfrControl::loadProfile_(const QString& fn, int edNum)
{
    TfrEditor* ed = getEditor(edNum);
    if (!ed)
        return;
    bool ok = false;
    const QString text = readTextFile(fn, &ok);
    XmlDoc doc;
    // An unreadable or malformed file, or an editor whose profile text pages may not be replaced,
    // returns without changing anything.
    if (!ok || !doc.parse(text) || !ed->textPages().mayReplaceGroup(QLatin1String(kProfilePages)))
        return;
    edCurrProfileFN->setText(fn);
    ed->initEditor();
    // The slot is passed 1-based as a string, matching the editor's title number.
    ed->dealWithProfileText(text, fn, QString::number(edNum + 1), true);
    ed->loadLastQueries();
    cbRecentProfiles->setCurrentText(fn);
}

void TfrControl::setLastProfile(const QString& fn)
{
    // A new name goes to the top of the list; a known one keeps its place and is only selected.
    if (cbRecentProfiles->findText(fn) < 0)
        cbRecentProfiles->insertItem(0, fn);
    cbRecentProfiles->setCurrentText(fn);
}

int TfrControl::findEditorFromCaption(const QString& caption) const
{
    // Titles are compared exactly, and the lowest slot with that title wins.
    for (int i = 0; i < kEditorSlots; ++i)
        if (editors[i] && editors[i]->windowTitle() == caption)
            return i;
    return -1;
}

int TfrControl::findFirstEditor() const
{
    for (int i = 0; i < kEditorSlots; ++i)
        if (editors[i])
            return i;
    return -1;
}

void TfrControl::editorSwitch(int num, QWidget* sender)
{
    TfrEditor* ed = getEditor(num);
    if (!ed)
        return;
    ed->show();
    ed->raise();
    ed->activateWindow();
    // The query box gets the focus only when the switch came from a line edit.
    if (qobject_cast<QLineEdit*>(sender))
        ed->edQuery->setFocus();
}

void TfrControl::positionEditor(int edNum, const QString& positions)
{
    TfrEditor* ed = getEditor(edNum);
    if (edNum < 0 || !ed)
        return;
    int v[4];
    // parseWorkspacePos fills x, y, width and height; text it cannot parse leaves the editor where
    // it is.
    if (!parseWorkspacePos(positions, v))
        return;
    ed->move(v[0], v[1]);
    ed->resize(v[2], v[3]);
}

void TfrControl::destroyForm(int n)
{
    TfrEditor* ed = getEditor(n);
    if (!ed)
        return;
    // The slot is emptied before the delete, so getEditor no longer returns the editor while it is
    // being destroyed.
    editors[n] = nullptr;
    delete ed;
}

void TfrControl::destroyForms()
{
    // Runs from the last slot to the first; the editors bar is refreshed once at the end.
    for (int i = kEditorSlots - 1; i >= 0; --i)
        destroyForm(i);
    actualizeFormsControl();
}

bool TfrControl::editorsSaved(int edNum)
{
    TfrEditor* ed = getEditor(edNum);
    // An empty slot counts as saved.
    if (!ed || !ed->hasUnsavedChanges())
        return true;
    emb_(QStringLiteral("There are unsaved editor data ..."));
    return false;
}

void TfrControl::actualizeFormsControl()
{
    if (!frForms)
        return;
    // Every slot's button gets the editor's title and is enabled, or gets an empty title and is
    // disabled for an empty slot.
    for (int i = 0; i < kEditorSlots; ++i)
        frForms->setEditorButton(i, editors[i] ? editors[i]->windowTitle() : QString(), editors[i] != nullptr);
}

// ---------------------------------------------------------------------------------------------
// kill list

void TfrControl::killEditor(const QString& caption)
{
    // A title is queued once, and the list is kept sorted, so entries are served alphabetically:
    // "Editor 10" comes before "Editor 2".
    if (!slKillWindows.contains(caption)) {
        slKillWindows.append(caption);
        slKillWindows.sort();
    }
    // Started again on every request; the first tick comes a second later.
    killWindowTimer.start();
}

void TfrControl::killWindowTimerTimer()
{
    if (slKillWindows.isEmpty()) {
        killWindowTimer.stop();
        return;
    }
    // One entry per tick, taken from the head of the sorted list.
    const int slot = findEditorFromCaption(slKillWindows.first());
    // A caption that names no editor (any more) is dropped: left at the head it would keep
    // every later entry from being served.
    slKillWindows.removeFirst();
    if (slot < 0)
        return;
    destroyForm(slot);
    if (frForms)
        frForms->setEditorButton(slot, QString(), false);
}

// ---------------------------------------------------------------------------------------------
// registry and profiles

void TfrControl::registryBootstrap()
{
    const QString reg = profilesDir() + QStringLiteral("/profiles.xml");
    // With no registry file, the folder is created and the shipped template is copied in. If the
    // copy fails, the check below reports it.
    if (!fileExists(reg)) {
        ensureDirectories(profilesDir(), QStringLiteral("isDir"));
        QFile::copy(startDir() + QStringLiteral("templates/profiles_templ.xml"), reg);
    }
    if (!fileExists(reg)) {
        emb_(QStringLiteral("No profiles.xml found"));
        return;
    }
    smProfiles->setText(readTextFile(reg));
    edMainProfile->setText(QDir::toNativeSeparators(reg));
    // The loaded paths are repaired against the current profiles folder.
    repairProfilePaths();
}

void TfrControl::repairProfilePaths()
{
    prot().addLogString(QStringLiteral("New file path (repairProfilePaths): ") + profilesDir(), false);
    bool ok = false;
    const QString repaired = ::repairProfilePaths(smProfiles->text(), profilesDir(), &ok);
    // On failure the registry text is left as it was.
    if (ok)
        smProfiles->setText(repaired);
}

void TfrControl::browseXMLProfiles()
{
    QString error;
    // The registry XML is turned into HTML by the profiles2html stylesheet. On error the message
    // is shown and the view keeps its old page.
    const QString html = registryHtml(smProfiles->text(), startDir() + QStringLiteral("styles/profiles2html.xsl"), &error);
    if (!error.isEmpty()) {
        emb_(error);
        return;
    }
    lastRegistryHtml = html;
    // The base URL is the start folder, so relative links and styles in the HTML resolve there.
    wbProfiles->setHtml(html, QUrl::fromLocalFile(startDir()));
}

bool TfrControl::loadRegistryFile(const QString& fn)
{
    bool ok = false;
    const QString text = readTextFile(fn, &ok);
    // The text replaces the registry editor only if it can be read and cec(cxd(text)) holds.
    if (!ok || !cec(cxd(text)))
        return false;
    smProfiles->setText(text);
    return true;
}

void TfrControl::chooseRegistryFile()
{
    const QString current = edMainProfile->text();
    const QString fn = chooseExisting(folderOf(current));
    // Choosing the file already shown does nothing, so edits in the registry editor are not
    // replaced by the file's older text.
    if (fn.isEmpty() || (fileExists(current) && QFileInfo(fn) == QFileInfo(QDir::fromNativeSeparators(current))))
        return;
    // The path changes only with the text: the registry editor's text is written to that file.
    if (loadRegistryFile(fn))
        edMainProfile->setText(QDir::toNativeSeparators(fn));
}

void TfrControl::chooseCurrentProfileFile()
{
    const QString current = QString(edCurrProfileFN->text()).replace(QStringLiteral("{profiles}"), profilesDir());
    const QString fn = chooseExisting(folderOf(current));
    if (!fn.isEmpty())
        edCurrProfileFN->setText(QDir::toNativeSeparators(fn));
}

void TfrControl::chooseWorkspaceFile()
{
    const QString current = cbWorkspaces->currentText();
    // With no valid workspace named, the chooser starts in the data folder under the start folder.
    const QString dir = fileExists(current) ? folderOf(current) : QDir::cleanPath(startDir() + QStringLiteral("data"));
    const QString fn = chooseExisting(dir);
    if (!fn.isEmpty())
        cbWorkspaces->setCurrentText(QDir::toNativeSeparators(fn)); // loads it
}

void TfrControl::addToProfiles(const QString& fileName)
{
    // The editor text is set only when addRegistryLine changed it.
    const QString text = addRegistryLine(smProfiles->text(), fileName, profilesDir());
    if (text != smProfiles->text())
        smProfiles->setText(text);
    PageControl1->setCurrentWidget(tsLocalProfiles);
    pcLocalProfiles->setCurrentWidget(tsProfiles);
    smProfiles->setFocus();
}

void TfrControl::insertRegistryEntry(const QString& label, const QString& profilePath)
{
    // The entry records only the file name, relative to profilesDir.
    smProfiles->setText(::insertRegistryEntry(smProfiles->text(), label, fileNamePart(profilePath), profilesDir()));
}

QString TfrControl::saveProfile()
{
    QString path = edCurrProfileFN->text();
    if (path.trimmed().isEmpty()) {
        emb_(QStringLiteral("I need a name."));
        return QString();
    }
    // Fewer than 10 characters counts as an empty editor.
    if (smProfile->text().size() < 10) {
        emb_(QStringLiteral("The profiles editor appears to be empty."));
        return QString();
    }
    prot().addLogString(QStringLiteral("Saving profile: ") + path, false);
    // "{profiles}" is expanded only when the path as typed is not an existing file, and missing
    // folders are then created.
    if (!fileExists(path)) {
        path.replace(QStringLiteral("{profiles}"), profilesDir());
        ensureDirectories(path);
    }
    if (!saveXmlText(smProfile->text(), path))
        return QString();
    prot().addLogString(QStringLiteral("Saved profile: ") + path, false);
    return path;
}

void TfrControl::createProfile()
{
    NewProfileFields f;
    f.fileName = edNewProfileFN->text();
    f.tableName = edNewProfileCollName->text();
    f.language = edNewProfileLang->text();
    f.isoLang = edNewProfileISOLang->text();
    f.isoLangTarget = edNewProfileIsoLangTarget->text();
    f.displayLabel = edNewProfileDisplayLabel->text();
    f.basexApplication = cbIsBasexApplication->isChecked();

    bool ok = false;
    // The template depends on the BaseX box. It is read and filled before the name checks, and the
    // read's success flag is not tested here.
    const QString templ = readTextFile(newProfileTemplatePath(f.basexApplication), &ok);
    QString text = fillProfileTemplate(templ, f, defaultLocalRest());
    if (f.fileName.trimmed().isEmpty()) {
        emb_(QStringLiteral("I need a name for the new profile"));
        return;
    }
    const QString path = newProfilePath(f.fileName);
    // An existing file is overwritten only after a Yes.
    if (fileExists(path) && !yesNoDlg(QStringLiteral("Profile exists.\r\n    Do you want to overwrite?")))
        return;
    if (f.tableName.trimmed().isEmpty()) {
        emb_(QStringLiteral("I need a new table name"));
        return;
    }
    bool hasTableName = false;
    // A false result means the filled template is not well-formed; the message names the template
    // file.
    if (!setProfileTableName(text, f.tableName, &hasTableName)) {
        XmlDoc doc;
        doc.parse(text);
        emb_(QStringLiteral("Not wellformed (") + newProfileTemplatePath(f.basexApplication) + QStringLiteral(")"));
        return;
    }
    // A missing tableName node is only reported; the profile is still saved.
    if (!hasTableName)
        emb_(QStringLiteral("Profile has no tableName node"));
    if (!saveXmlText(text, path))
        return;
    edCurrProfileFN->setText(path);
    // Only after a successful save is the profile listed in the registry and loaded into the
    // profile editor.
    insertRegistryEntry(f.displayLabel, path);
    smProfile->setText(readTextFile(path));
    PageControl1->setCurrentWidget(tsLocalProfiles);
    pcLocalProfiles->setCurrentWidget(tsProfiles);
}

void TfrControl::getProfile()
{
    const QString host = cbBasexHost->currentText().trimmed();
    const QString dict = edDictName2->text().trimmed();
    HttpClient http;
    QString answer;
    try {
        // A refused user (an error element, a "denied" text) gets nothing.
        if (!isKnownUser(checkBasexUserForTable(http, host, QStringLiteral("vrn_user"), dict, edUser->text(), encryptedPW()))) {
            emb_(QStringLiteral("User or PW error"));
            return;
        }
        answer = getDictProfile(http, host, dict, [](const QString& s) { prot().addLogString(s, false); });
    } catch (const HttpError& e) {
        prot().addLogString(e.url() + QStringLiteral(": ") + e.statusLine(), false);
        // An error element in the body, or status 401 or 403, is reported as a login error; any
        // other HTTP failure shows its reason.
        emb_(e.body().contains(QLatin1String("<error")) || e.status() == 401 || e.status() == 403
                 ? QStringLiteral("User or PW error")
                 : e.reason());
        return;
    }
    const QString name = edProfileName->text().trimmed();
    // A blank file name ends silently after the fetch: nothing is saved.
    if (name.isEmpty())
        return;
    // Saved into the profiles folder under the typed name; saveXmlText rejects an answer that is
    // not well-formed.
    const QString path = profilesDir() + QLatin1Char('/') + name;
    if (!saveXmlText(answer, path))
        return;
    emb_(QStringLiteral("Saved to ") + path);
    // Offered only when a label was typed.
    if (!edProfileLabel1->text().trimmed().isEmpty() && yesNoDlg(QStringLiteral("Add to profiles list?"))) {
        insertRegistryEntry(edProfileLabel1->text(), path);
        PageControl1->setCurrentWidget(tsLocalProfiles);
        pcLocalProfiles->setCurrentWidget(tsProfiles);
        prot().addLogString(QStringLiteral("Profile done"), false, true);
    }
}

void TfrControl::suggestProfileFileName()
{
    edProfileName->setText(::suggestProfileFileName(edDictName2->text(), cbBasexHost->currentText()));
}

// ---------------------------------------------------------------------------------------------
// workspaces

void TfrControl::loadWorkspace()
{
    const QString path = cbWorkspaces->currentText();
    // Called on every edit of the combo's text; only the name of an existing file goes further.
    if (!fileExists(path))
        return;
    if (cbWorkspaces->findText(path) < 0) {
        // Signals are blocked so setCurrentText does not call loadWorkspace again through
        // currentTextChanged.
        const QSignalBlocker block(cbWorkspaces);
        cbWorkspaces->addItem(path);
        cbWorkspaces->setCurrentText(path);
    }
    const QString text = loadXmlText(path);
    // A malformed file leaves the workspace editor's text as it was.
    if (!text.isEmpty())
        smWorkSpace->setText(text);
}

void TfrControl::loadWorkspaceText()
{
    QList<WorkspaceItem> items;
    // A failed parse is reported as "no profiles", whatever the cause.
    if (!parseWorkspace(smWorkSpace->text(), items)) {
        emb_(QStringLiteral("There are no profiles to be loaded"));
        return;
    }
    for (const WorkspaceItem& it : items) {
        if (it.kind == WorkspaceItem::Profile) {
            // Each profile opens in a new slot through the same "goto:" route as a click in the
            // profile list. A missing file gives no editor, and the item is skipped.
            const int ed = addNewEditor(QStringLiteral("goto:") + profileFullPath(it.profilePath, it.profileName));
            if (ed < 0 || !getEditor(ed))
                continue;
            if (!it.pos.trimmed().isEmpty())
                positionEditor(ed, it.pos);
            if (!it.controlPanelWidth.trimmed().isEmpty())
                getEditor(ed)->setControlPanelWidth(int(sti(it.controlPanelWidth)));
            for (const QString& a : it.actions)
                if (a == QLatin1String("toggleQueryControlType"))
                    getEditor(ed)->toggleQueryControlType();
            continue;
        }
        // Books moves the image window, QuickQuery moves the quick-query window, and any other
        // kind moves the external browser. A window that is not open is skipped.
        QWidget* w = it.kind == WorkspaceItem::Books ? static_cast<QWidget*>(frImage)
            : it.kind == WorkspaceItem::QuickQuery   ? static_cast<QWidget*>(frQuickQuery)
                                                     : static_cast<QWidget*>(frExternalBrowser);
        int v[4];
        if (w && parseWorkspacePos(it.pos, v)) {
            w->move(v[0], v[1]);
            w->resize(v[2], v[3]);
        }
        // "loadBooks" applies only to a Books item with an open image window.
        if (it.kind == WorkspaceItem::Books && frImage)
            for (const QString& a : it.actions)
                if (a == QLatin1String("loadBooks"))
                    frImage->loadBooks();
    }
}

void TfrControl::createWorkspaceText()
{
    QList<WorkspaceEditor> eds;
    // Empty slots are skipped; each editor is stored by the folder and file name of its profile,
    // its frame geometry and its control panel width.
    for (TfrEditor* ed : editors) {
        if (!ed)
            continue;
        QFileInfo fi(ed->profilePath());
        eds << WorkspaceEditor{QDir::toNativeSeparators(fi.path()), fi.fileName(), ed->frameGeometry(),
                               ed->controlPanelWidth()};
    }
    // A tool window that is closed or hidden gives an empty rectangle.
    auto rect = [](QWidget* w) { return w && w->isVisible() ? w->frameGeometry() : QRect(); };
    s2c(workspaceText(eds, rect(frImage), rect(frQuickQuery), rect(frExternalBrowser)));
    emb_(QStringLiteral("Data is clipboard"));
}

// ---------------------------------------------------------------------------------------------
// local server

QString TfrControl::serverStartScript() const
{
    const QString script = edBasexServerStartPath->text().trimmed();
    // A blank start-file box falls back to the default script, the same one F2 fills in.
    return script.isEmpty() ? defaultServerStartScript() : script;
}

void TfrControl::startLocalBasex()
{
    QString error;
    // On failure the reason from startLocalServer is shown to the user.
    if (!::startLocalServer(serverStartScript(), &error))
        emb_(error);
}
