/*
 * Builds four tabs (Dictionaries, New Dictionary, Users, DB Admin) on a BaseX tab widget and runs
 * their server actions over HttpClient against host(), the trimmed text of the host combo. Each
 * tab has its own admin ID and password fields, which its handlers read directly. Handlers put
 * results in the database list, the text boxes, message boxes and the protocol log. State shared
 * across tabs is host_.adminAuthenticated: a successful listing sets it, editing the host text
 * clears it, and authenticate skips the server check while it is set. Imports go through one
 * DictionaryImport created on first use. A single event filter handles double-clicks, F2, Enter
 * and Ctrl+S on the filtered fields.
 */
#include "basexAdminPage.h"

#include "adminSecret.h"
#include "localServer.h"
#include "apputil.h"
#include "dbList.h"
#include "dictUsers.h"
#include "dictionaryImport.h"
#include "fileutil.h"
#include "httpClient.h"
#include "namedwidget.h"
#include "protocol.h"
#include "textPageGuard.h"
#include "uiseam.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString localDefaultHost() { return localServerAddress(); }

// Makes a named line edit. With secret set, it also gets password echo and the "secret" property,
// which the event filter reads to toggle echo on double-click and to accept Ctrl+F2.
QLineEdit* edit(const char* name, bool secret = false)
{
    auto* e = named<QLineEdit>(QString::fromLatin1(name));
    if (secret) {
        e->setEchoMode(QLineEdit::Password);
        // Never kept with the settings, whatever its masking shows at the time.
        e->setProperty("secret", true);
    }
    return e;
}

QPushButton* button(const char* name, const char* caption)
{
    return named<QPushButton>(QString::fromLatin1(name), QString::fromLatin1(caption));
}

// The TypeWriter style hint lets font matching fall back to a fixed-width font when no family
// called "Monospace" exists.
QPlainTextEdit* textBox(const char* name)
{
    auto* e = named<QPlainTextEdit>(QString::fromLatin1(name));
    e->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont f(QStringLiteral("Monospace"));
    f.setStyleHint(QFont::TypeWriter);
    e->setFont(f);
    return e;
}

// Sets b when the text equals a, and a otherwise, so any third value goes to a. For example, with
// a empty and b "utf8": "" becomes "utf8", "utf8" becomes "", and "x" becomes "".
void toggle(QLineEdit* e, const QString& a, const QString& b) { e->setText(e->text() == a ? b : a); }

// Adapter with the one-string signature that listDatabases and the other helpers take as their log
// callback.
void logLine(const QString& s) { prot().addLogString(s, false); }

} // namespace

QScrollArea* scrolled(QWidget* page)
{
    // The page scrolls rather than widening the control window beyond what the user chose.
    auto* area = new QScrollArea;
    // A resizable widget follows the area's width, so scroll bars appear only when the viewport is
    // smaller than the page's minimum size.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(page);
    return area;
}

// The build functions must run before the guard and filter setup below, because that setup
// dereferences seBasexConfig and the line edits these functions create.
BasexAdminPage::BasexAdminPage(QTabWidget* pcBasex, const BasexAdminHost& host, QObject* parent)
    : QObject(parent), pc_(pcBasex), host_(host)
{
    pc_->addTab(scrolled(buildDictionaries()), QStringLiteral("Dictionaries"));
    pc_->addTab(scrolled(buildNewDictionary()), QStringLiteral("New Dictionary"));
    pc_->addTab(scrolled(buildUsers()), QStringLiteral("Users"));
    pc_->addTab(scrolled(buildDBAdmin()), QStringLiteral("DB Admin"));
    // hostBox is optional. When present, any edit of the host text clears the shared authenticated
    // flag, so authenticate checks the credentials again against the new server.
    if (host_.hostBox) {
        host_.hostBox->installEventFilter(this);
        connect(host_.hostBox, &QComboBox::currentTextChanged, this, [this] {
            if (host_.adminAuthenticated)
                *host_.adminAuthenticated = false;
        });
    }
    // The "config" save group saves through saveConfig, so the guard's unsaved-changes prompts for
    // seBasexConfig end in the same write as Ctrl+S.
    pages_ = std::make_unique<TextPageGuard>();
    pages_->addSaveGroup(QStringLiteral("config"), [this] { return saveConfig(); });
    pages_->addPage(QStringLiteral("DB Admin"), seBasexConfig, QStringLiteral("config"));
    // Password fields need the filter for double-click reveal and Ctrl+F2.
    for (QLineEdit* pw : {edAdminPW1, edAdminPW2, edAdminPW3})
        pw->installEventFilter(this);
    // Fields with F2 toggles, double-click file choosers, Enter-to-load or Ctrl+S handling in
    // eventFilter.
    for (QWidget* w : std::initializer_list<QWidget*>{edProfileFN, edImportFile, edRequestContentType, edRequestContentType1,
                                                      edRequestTransferEncoding, edRequestTransferEncoding1, edBasexConfigFN,
                                                      seBasexConfig})
        w->installEventFilter(this);
}

BasexAdminPage::~BasexAdminPage() = default;

// Returns an empty string when no host box was given.
QString BasexAdminPage::host() const { return host_.hostBox ? host_.hostBox->currentText().trimmed() : QString(); }

QWidget* BasexAdminPage::buildDictionaries()
{
    tsDictionaries = named<QWidget>(QStringLiteral("tsDictionaries"));
    edAdminID3 = edit("edAdminID3");
    edAdminPW3 = edit("edAdminPW3", true);
    cbNoSuffixes = named<QCheckBox>(QStringLiteral("cbNoSuffixes"), QStringLiteral("No Suffixes"));
    // Checked by default; its state is passed as a flag to every listDatabases call on this page.
    cbNoSuffixes->setChecked(true);
    btListCollections = button("Button34", "List Collections");
    lbDBs = named<QListWidget>(QStringLiteral("lbDBs"));
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    lbDBs->setFont(mono);
    smStats = textBox("smStats");
    // Stays hidden until showStatistics or a finished import fills it, so until then the list
    // takes the whole width.
    smStats->setVisible(false);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Basex Admin ID "), edAdminID3);
    form->addRow(QStringLiteral("Basex Password "), edAdminPW3);
    auto* row = new QHBoxLayout;
    row->addWidget(btListCollections);
    row->addWidget(cbNoSuffixes);
    row->addStretch(1);
    form->addRow(QString(), row);
    auto* lists = new QHBoxLayout;
    lists->addWidget(lbDBs, 1);
    lists->addWidget(smStats, 1);
    auto* l = new QVBoxLayout(tsDictionaries);
    l->addLayout(form);
    l->addLayout(lists, 1);

    connect(btListCollections, &QPushButton::clicked, this, &BasexAdminPage::listCollections);
    // Copies only the database name that dbNameOfLine extracts, not the whole displayed line.
    connect(lbDBs, &QListWidget::itemClicked, this,
            [](QListWidgetItem* it) { ui::seam().setClipboardText(dbNameOfLine(it->text())); });
    // With this policy, the QActions added to lbDBs below form its right-click menu.
    lbDBs->setContextMenuPolicy(Qt::ActionsContextMenu);
    // fn is generic so each lambda type can be connected. The actions are parented to lbDBs, so
    // they live as long as the list.
    auto action = [this](const char* name, const char* caption, auto fn) {
        auto* a = new QAction(QString::fromLatin1(caption), lbDBs);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, fn);
        lbDBs->addAction(a);
    };
    action("acDropCollection", "Drop Collection", [this] { dropCollection(); });
    action("acGetStatistics", "Get Statistics", [this] { showStatistics(QStringLiteral("vrn_stats")); });
    action("acGetStatisticsOld", "Get Statistics (old)", [this] { showStatistics(QStringLiteral("vrn_stats_old")); });
    action("acCollectionsToClipboard", "Collections to Clipboard", [this] {
        // Each name is followed by CRLF, including the last one.
        QString all;
        for (int i = 0; i < lbDBs->count(); ++i)
            all += dbNameOfLine(lbDBs->item(i)->text()) + QStringLiteral("\r\n");
        ui::seam().setClipboardText(all);
    });
    return tsDictionaries;
}

QWidget* BasexAdminPage::buildNewDictionary()
{
    tsNewDictionary = named<QWidget>(QStringLiteral("tsNewDictionary"));
    edAdminID1 = edit("edAdminID1");
    edAdminPW1 = edit("edAdminPW1", true);
    edNewDatabase = edit("edNewDatabase");
    edImportFile = edit("edImportFile");
    edProfileFN = edit("edProfileFN");
    edBulkUploadSize = edit("edBulkUploadSize");
    edSplitEvery = edit("edSplitEvery");
    edIsoLabel = edit("edIsoLabel");
    edProfileLabel = edit("edProfileLabel");
    edRequestContentType1 = edit("edRequestContentType1");
    edRequestTransferEncoding1 = edit("edRequestTransferEncoding1");
    cbSmallFileIngest = named<QCheckBox>(QStringLiteral("cbSmallFileIngest"), QStringLiteral("Small File Ingest"));
    btCreate = button("Button30", "Create");
    btCancelImport = button("btCancelImport", "Cancel");
    // Enabled only while an import runs: createDictionary enables it and importFinished disables
    // it again.
    btCancelImport->setEnabled(false);
    edImportFile->setPlaceholderText(QStringLiteral("double-click to choose a TEI file"));
    edProfileFN->setPlaceholderText(QStringLiteral("empty: the program's BaseX profile template (F2)"));
    auto* f = new QFormLayout(tsNewDictionary);
    f->addRow(QStringLiteral("Basex Admin ID "), edAdminID1);
    f->addRow(QStringLiteral("Basex Password "), edAdminPW1);
    f->addRow(QStringLiteral("Create DB "), edNewDatabase);
    f->addRow(QStringLiteral("Import File "), edImportFile);
    f->addRow(QStringLiteral("Profile File "), edProfileFN);
    f->addRow(QStringLiteral("Bulk Upload Size "), edBulkUploadSize);
    f->addRow(QStringLiteral("Split every "), edSplitEvery);
    f->addRow(QStringLiteral("ISO Label"), edIsoLabel);
    f->addRow(QStringLiteral("Profile Label"), edProfileLabel);
    f->addRow(QStringLiteral("Request Cont. Type "), edRequestContentType1);
    f->addRow(QStringLiteral("Request Trans. Enc. "), edRequestTransferEncoding1);
    auto* row = new QHBoxLayout;
    row->addWidget(btCreate);
    row->addWidget(btCancelImport);
    row->addWidget(cbSmallFileIngest);
    row->addStretch(1);
    f->addRow(QString(), row);
    connect(btCreate, &QPushButton::clicked, this, &BasexAdminPage::createDictionary);
    // Before the first import, import_ is null and the button does nothing.
    connect(btCancelImport, &QPushButton::clicked, this, [this] {
        if (import_)
            import_->cancel();
    });
    return tsNewDictionary;
}

QWidget* BasexAdminPage::buildUsers()
{
    tsUsers = named<QWidget>(QStringLiteral("tsUsers"));
    edAdminID2 = edit("edAdminID2");
    edAdminPW2 = edit("edAdminPW2", true);
    edBasexuser = edit("edBasexuser");
    edDictUserPW = edit("edDictUserPW", true);
    edDictForUser = edit("edDictForUser");
    cbUserType = named<QComboBox>(QStringLiteral("cbUserType"));
    // Editable: offers an empty entry and "su", but any other text can be typed. createUser passes
    // the trimmed current text.
    cbUserType->setEditable(true);
    cbUserType->addItems({QString(), QStringLiteral("su")});
    edRequestContentType = edit("edRequestContentType");
    edRequestTransferEncoding = edit("edRequestTransferEncoding");
    smRes = textBox("smRes");
    smTablesToCombine = textBox("smTablesToCombine");
    smRes->setPlaceholderText(QStringLiteral("results; for \"User Records to Clipboard\": name TAB password, one per line"));
    smTablesToCombine->setPlaceholderText(QStringLiteral("Tables to combine: one dictionary per line"));
    auto* create = button("Button49", "Create User");
    auto* show = button("Button50", "Show Users");
    // Builds user records for several dictionaries as text; nothing is sent to the server.
    auto* combine = button("Button6", "User Records to Clipboard");
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Basex Admin ID "), edAdminID2);
    f->addRow(QStringLiteral("Basex Password "), edAdminPW2);
    f->addRow(QStringLiteral("User "), edBasexuser);
    f->addRow(QStringLiteral("Password "), edDictUserPW);
    f->addRow(QStringLiteral("Dict. name "), edDictForUser);
    f->addRow(QStringLiteral("Type"), cbUserType);
    f->addRow(QStringLiteral("Request Cont. Type "), edRequestContentType);
    f->addRow(QStringLiteral("Request Trans. Enc. "), edRequestTransferEncoding);
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {create, show, combine})
        row->addWidget(b);
    row->addStretch(1);
    f->addRow(QString(), row);
    auto* texts = new QHBoxLayout;
    texts->addWidget(smRes, 2);
    texts->addWidget(smTablesToCombine, 1);
    auto* l = new QVBoxLayout(tsUsers);
    l->addLayout(f);
    l->addLayout(texts, 1);
    connect(create, &QPushButton::clicked, this, &BasexAdminPage::createUser);
    connect(show, &QPushButton::clicked, this, &BasexAdminPage::showUsers);
    connect(combine, &QPushButton::clicked, this, &BasexAdminPage::combineUsers);
    return tsUsers;
}

QWidget* BasexAdminPage::buildDBAdmin()
{
    tsDBAdmin = named<QWidget>(QStringLiteral("tsDBAdmin"));
    edBasexConfigFN = edit("edBasexConfigFN");
    edBasexConfigFN->setPlaceholderText(QStringLiteral("Enter loads the file, Ctrl+S in the editor saves it"));
    seBasexConfig = textBox("seBasexConfig");
    edCtrlF2Password = edit("edCtrlF2Password", true);
    // Shows only whether a password is stored, never the password itself.
    edCtrlF2Password->setPlaceholderText(storedAdminPassword().isEmpty() ? QStringLiteral("not set")
                                                                          : QStringLiteral("set (type a new one to change it)"));
    auto* keep = button("btKeepCtrlF2Password", "Keep");
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Config. file "), edBasexConfigFN);
    auto* pw = new QHBoxLayout;
    pw->addWidget(edCtrlF2Password, 1);
    pw->addWidget(keep);
    f->addRow(QStringLiteral("Ctrl+F2 password "), pw);
    auto* l = new QVBoxLayout(tsDBAdmin);
    l->addLayout(f);
    l->addWidget(seBasexConfig, 1);
    // If the write fails, the typed text stays in the field. If it succeeds, the field is cleared
    // and the placeholder is worked out again from what is now stored.
    connect(keep, &QPushButton::clicked, this, [this] {
        if (!storeAdminPassword(edCtrlF2Password->text())) {
            emb_(QStringLiteral("Could not write ") + adminPasswordFile());
            return;
        }
        edCtrlF2Password->clear();
        edCtrlF2Password->setPlaceholderText(storedAdminPassword().isEmpty() ? QStringLiteral("not set")
                                                                              : QStringLiteral("set (type a new one to change it)"));
    });
    return tsDBAdmin;
}

// ---------------------------------------------------------------------------------------------
// Dictionaries

void BasexAdminPage::fillList(const QStringList& lines, const QString& emptyMessage)
{
    // Replaces the list's contents. The message appears only when there are no lines and it is
    // non-empty, so callers pass an empty QString to stay silent.
    lbDBs->clear();
    lbDBs->addItems(lines);
    if (lines.isEmpty() && !emptyMessage.isEmpty())
        emb_(emptyMessage);
}

void BasexAdminPage::listCollections()
{
    // The ID is trimmed but the password is not, so a password made only of spaces passes this
    // check.
    if (edAdminID3->text().trimmed().isEmpty() || edAdminPW3->text().isEmpty()) {
        emb_(QStringLiteral("ID and Password needed"));
        return;
    }
    prot().showLog();
    HttpClient http;
    const DbListing l = listDatabases(http, host(), edAdminID3->text().trimmed(), edAdminPW3->text(), cbNoSuffixes->isChecked(), logLine);
    // Only a listing that was neither denied nor failed marks the session authenticated, which
    // later lets authenticate skip its server check.
    if (!l.denied && !l.failed && host_.adminAuthenticated)
        *host_.adminAuthenticated = true;
    fillList(l.lines, l.emptyMessage());
}

// The first question comes before any check, so it appears even with no item selected. The second,
// stronger question comes only after the name and credentials pass.
void BasexAdminPage::dropCollection()
{
    QListWidgetItem* it = lbDBs->currentItem();
    const QString name = it ? dbNameOfLine(it->text()) : QString();
    if (!yesNoDlg(QStringLiteral("Do you really want to drop ") + name + QLatin1Char('?')))
        return;
    if (name.isEmpty()) {
        emb_(QStringLiteral("I need a DB name"));
        return;
    }
    // Names that isCompanionName accepts are refused here.
    if (isCompanionName(name)) {
        emb_(QStringLiteral("Select a collection without a suffix."));
        return;
    }
    if (edAdminID3->text().trimmed().isEmpty() || edAdminPW3->text().isEmpty()) {
        // setWidget reparented the page into the scroll area's viewport, so two parent steps reach
        // the scroll area that was added as the tab.
        pc_->setCurrentWidget(tsDBAdmin->parentWidget()->parentWidget());
        emb_(QStringLiteral("ID and Password needed"));
        return;
    }
    if (!yesNoDlg(QStringLiteral("Do you really want to drop ") + name + QStringLiteral("? This cannot be undone!!!")))
        return;
    prot().showLog();
    prot().addLogString(QStringLiteral("*"), QStringLiteral("Dropping dictionary ") + name, false);
    HttpClient http;
    // The drop's answer is logged, then the list is read again with the same credentials so it
    // reflects the drop.
    logLine(dropDatabase(http, host(), name, edAdminID3->text().trimmed(), edAdminPW3->text()));
    const DbListing l = listDatabases(http, host(), edAdminID3->text().trimmed(), edAdminPW3->text(), cbNoSuffixes->isChecked(), logLine);
    fillList(l.lines, l.emptyMessage());
    logLine(QStringLiteral("Dropped dictionary ") + name);
}

// Does nothing without a selected line. A server error is shown in the statistics box rather than
// in a dialog.
void BasexAdminPage::showStatistics(const QString& statsPath)
{
    QListWidgetItem* it = lbDBs->currentItem();
    const QString db = it ? dbNameOfLine(it->text()) : QString();
    if (db.isEmpty())
        return;
    HttpClient http;
    try {
        smStats->setPlainText(dictionaryStatistics(http, host(), statsPath, db, QDate::currentDate()));
    } catch (const HttpError& e) {
        smStats->setPlainText(e.reason());
    }
    smStats->setVisible(true);
}

// ---------------------------------------------------------------------------------------------
// New Dictionary

bool BasexAdminPage::importRunning() const { return import_ && import_->running(); }

void BasexAdminPage::createDictionary()
{
    // While Small File Ingest is checked, creating a dictionary is refused altogether.
    if (cbSmallFileIngest->isChecked()) {
        emb_(QStringLiteral("Deactivated"));
        return;
    }
    // An empty name or an import already running returns without any message.
    if (edNewDatabase->text().trimmed().isEmpty() || importRunning())
        return;
    NewDictionary d;
    d.host = host();
    d.name = edNewDatabase->text();
    d.importFile = edImportFile->text();
    d.profileFile = edProfileFN->text();
    d.isoLabel = edIsoLabel->text();
    d.contentType = edRequestContentType1->text();
    d.transferEncoding = edRequestTransferEncoding1->text();
    d.splitEvery = edSplitEvery->text();
    d.adminUser = edAdminID1->text().trimmed();
    d.adminPassword = edAdminPW1->text();
    d.bulkSize = sti(edBulkUploadSize->text());
    d.programDir = startDir();
    // Validation happens before any server contact. A non-empty refusal text is shown and stops
    // the import.
    const QString refusal = newDictionaryRefusal(d);
    if (!refusal.isEmpty()) {
        emb_(refusal);
        return;
    }
    // Created and connected once, parented to this page, so later imports reuse the same object
    // without duplicate connections.
    if (!import_) {
        import_ = new DictionaryImport(this);
        connect(import_, &DictionaryImport::logLine, this, [](const QString& l, bool isEnd) { prot().addLogString(l, false, isEnd); });
        connect(import_, &DictionaryImport::progress, this, [](int i, int n) { prot().spb(i, n); });
        // Each batch answer replaces the whole list with that single trimmed line.
        connect(import_, &DictionaryImport::batchAnswer, this, [this](const QString& a) {
            lbDBs->clear();
            lbDBs->addItem(a.trimmed());
        });
        connect(import_, &DictionaryImport::finished, this, &BasexAdminPage::importFinished);
    }
    prot().showLog();
    prot().addLogString(QStringLiteral("*"), QStringLiteral("Creating dictionary: ") + d.name, false);
    // Locks Create while the import runs. importFinished reverses both buttons.
    btCreate->setEnabled(false);
    btCancelImport->setEnabled(true);
    import_->start(d);
}

// Buttons are restored first, because every path below ends the import.
void BasexAdminPage::importFinished(const ImportOutcome& out)
{
    btCreate->setEnabled(true);
    btCancelImport->setEnabled(false);
    // Joins the problems after a blank line. For example, ["a","b"] becomes "\r\n\r\na\r\nb", and
    // an empty list becomes an empty string, so nothing is appended.
    const QString problems = out.problems.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + out.problems.join(QStringLiteral("\r\n"));
    if (!out.created) {
        // Relists with the New Dictionary tab's credentials. The list is filled only when that
        // listing worked.
        if (out.unfinished) {
            // the list shows the dictionary as unfinished (when the server answers)
            HttpClient http;
            const DbListing l = listDatabases(http, host(), edAdminID1->text().trimmed(), edAdminPW1->text(),
                                              cbNoSuffixes->isChecked(), logLine);
            if (!l.failed && !l.denied)
                fillList(l.lines, QString());
        }
        // The error is logged as an end line, then shown with the problems, and importEnded(false)
        // reports the failure.
        prot().addLogString(out.error, false, true);
        emb_(out.error + problems);
        emit importEnded(false);
        return;
    }
    // The name is read from the field again here.
    const QString name = edNewDatabase->text().trimmed();
    HttpClient http;
    const DbListing l = listDatabases(http, host(), edAdminID1->text().trimmed(), edAdminPW1->text(), cbNoSuffixes->isChecked(), logLine);
    lbDBs->clear();
    // Filled directly, without fillList's empty-list message.
    lbDBs->addItems(l.lines);
    try {
        smStats->setPlainText(dictionaryStatistics(http, host(), QStringLiteral("vrn_stats"), name, QDate::currentDate()));
        smStats->setVisible(true);
    } catch (const HttpError& e) {
        logLine(e.reason());
    }
    // Seconds get one decimal, so 12.34 is shown as "Database created (12.3 s)".
    prot().addLogString(QStringLiteral("Database created (%1 s)").arg(out.seconds, 0, 'f', 1), false, true);
    if (!problems.isEmpty())
        emb_(QStringLiteral("Dictionary ") + name + QStringLiteral(" created. Not imported or to be checked:") + problems);
    if (yesNoDlg(QStringLiteral("Do you want to add the profile?"))) {
        logLine(QStringLiteral("Preparing profile data. This may take a few seconds ..."));
        bool ok = false;
        // The profile text comes from tmp_profile_del.xml in the program folder and is written to
        // newProfilePath. mkpath makes sure the target folder exists first.
        const QString text = readTextFile(startDir() + QStringLiteral("tmp_profile_del.xml"), &ok);
        const QString path = newProfilePath(startDir(), name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // A failed read also ends in the "Could not save" message, since ok is false. Registration
        // happens only if the host supplied registerProfile.
        if (ok && writeTextFile(path, text)) {
            if (host_.registerProfile)
                host_.registerProfile(edProfileLabel->text(), path);
            prot().addLogString(QStringLiteral("Preparing profile data done"), false, true);
        } else {
            emb_(QStringLiteral("Could not save ") + path);
        }
    }
    // Emitted whether or not a profile was added.
    emit importEnded(true);
}

// ---------------------------------------------------------------------------------------------
// Users

bool BasexAdminPage::authenticate(QLineEdit* id, QLineEdit* pw)
{
    // Once the shared flag is set, the given fields are not checked at all. Without a flag
    // pointer, every call contacts the server.
    if (host_.adminAuthenticated && *host_.adminAuthenticated)
        return true;
    HttpClient http;
    // Uses a database listing as the credential check. As a side effect, the Dictionaries list
    // shows the result.
    const DbListing l = listDatabases(http, host(), id->text().trimmed(), pw->text(), cbNoSuffixes->isChecked(), logLine);
    fillList(l.lines, QString());
    const bool ok = !l.denied && !l.failed;
    if (ok && host_.adminAuthenticated)
        *host_.adminAuthenticated = true;
    return ok;
}

void BasexAdminPage::createUser()
{
    // Validation runs first. After it, an empty dictionary name still returns without a message.
    const QString refusal = newUserRefusal(edBasexuser->text(), edDictUserPW->text(), edDictForUser->text());
    if (!refusal.isEmpty()) {
        emb_(refusal);
        return;
    }
    if (edDictForUser->text().trimmed().isEmpty())
        return;
    if (!authenticate(edAdminID2, edAdminPW2)) {
        emb_(QStringLiteral("Access denied"));
        return;
    }
    HttpClient http;
    // The Users tab's content type and transfer encoding apply to this request only.
    http.setContentType(edRequestContentType->text());
    http.setTransferEncoding(edRequestTransferEncoding->text());
    prot().showLog();
    try {
        smRes->setPlainText(createDictUser(http, host(), edDictForUser->text(), cbUserType->currentText().trimmed(),
                                           edBasexuser->text(), edDictUserPW->text(), edAdminID2->text().trimmed(),
                                           edAdminPW2->text(), logLine));
    } catch (const HttpError& e) {
        emb_(e.reason());
    }
}

void BasexAdminPage::showUsers()
{
    // Returns silently on an invalid name or failed authentication, unlike createUser, which
    // reports "Access denied".
    if (!isDatabaseName(edDictForUser->text().trimmed()) || !authenticate(edAdminID2, edAdminPW2))
        return;
    HttpClient http;
    try {
        smRes->setPlainText(listDictUsers(http, host(), edDictForUser->text(), edAdminID2->text().trimmed(), edAdminPW2->text()));
    } catch (const HttpError& e) {
        smRes->setPlainText(e.reason());
    }
}

void BasexAdminPage::combineUsers()
{
    // Combines the results text and the table list locally, stamped with the current time. The
    // confirmation is shown whatever the result.
    ui::seam().setClipboardText(::combineUsers(smRes->toPlainText(), smTablesToCombine->toPlainText(), QDateTime::currentDateTime()));
    emb_(QStringLiteral("Result is in Clipboard"));
}

// ---------------------------------------------------------------------------------------------
// DB Admin

void BasexAdminPage::loadConfig()
{
    // The local server's BaseX options file when nothing is named.
    if (edBasexConfigFN->text().trimmed().isEmpty())
        edBasexConfigFN->setText(localServerDataDir() + QStringLiteral("/basex/.basex"));
    // Checked before the guard is asked, so a missing file triggers no save prompt.
    if (!QFileInfo::exists(edBasexConfigFN->text().trimmed())) {
        emb_(QStringLiteral("Could not find ") + edBasexConfigFN->text().trimmed());
        return;
    }
    // Asked before the file is read: saving first writes the same file.
    if (!pages_->mayReplace(seBasexConfig))
        return;
    bool ok = false;
    const QString text = readTextFile(edBasexConfigFN->text().trimmed(), &ok);
    if (!ok) {
        emb_(QStringLiteral("Could not read ") + edBasexConfigFN->text().trimmed());
        return;
    }
    seBasexConfig->setPlainText(text);
}

// Returns false on an empty name or a failed write, so the guard's save group can tell whether
// replacing or quitting may go on.
bool BasexAdminPage::saveConfig()
{
    const QString fn = edBasexConfigFN->text().trimmed();
    if (fn.isEmpty()) {
        emb_(QStringLiteral("I need a file name!"));
        return false;
    }
    // Creates the folder first, so a new path can be written.
    QDir().mkpath(QFileInfo(fn).absolutePath());
    if (!writeTextFile(fn, seBasexConfig->toPlainText())) {
        emb_(QStringLiteral("Could not save"));
        return false;
    }
    // Marked clean only after a successful write, so the guard stops treating the editor as
    // unsaved.
    pages_->markClean(seBasexConfig);
    emb_(QStringLiteral("Saved to \r\n     ") + fn);
    return true;
}

// ---------------------------------------------------------------------------------------------

bool BasexAdminPage::eventFilter(QObject* o, QEvent* e)
{
    // Null for the plain-text editor and the host combo, so the line-edit branches below skip
    // them.
    auto* line = qobject_cast<QLineEdit*>(o);
    if (e->type() == QEvent::MouseButtonDblClick && line) {
        // Double-click on a secret field toggles between hidden and visible text and consumes the
        // event.
        if (line->property("secret").toBool()) {
            line->setEchoMode(line->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
            return true;
        }
        // The chooser opens in the folder of the current text. For the profile field, "{app}"
        // means the program folder.
        if (line == edImportFile || line == edBasexConfigFN || line == edProfileFN) {
            QString dir = QFileInfo(line->text().trimmed()).absolutePath();
            if (line == edProfileFN && line->text().trimmed() == QLatin1String("{app}"))
                dir = startDir();
            else if (line == edProfileFN && !QFileInfo(line->text().trimmed()).isFile()) {
                line->setText(startDir() + QStringLiteral("templates/profile_template__v001.xml"));
                return true;
            }
            const QString fn = ui::seam().openFileName(dir, QStringLiteral("XML (*.xml *.tei);;All files (*)"));
            // A cancelled dialog leaves the text unchanged. A chosen path is stored with native
            // separators.
            if (!fn.isEmpty())
                line->setText(QDir::toNativeSeparators(fn));
            return true;
        }
    }
    // Everything other than key presses, and double-clicks not handled above, goes to the base
    // filter.
    if (e->type() != QEvent::KeyPress)
        return QObject::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    const bool f2 = k->key() == Qt::Key_F2;
    // Ctrl+F2 in any filtered secret field fills in builtInAdminPassword. It is tested before the
    // plain F2 toggles below.
    if (line && line->property("secret").toBool() && f2 && (k->modifiers() & Qt::ControlModifier)) {
        line->setText(builtInAdminPassword());
        return true;
    }
    if (f2 && line == edProfileFN) {
        // Any text other than "{app}", including empty, becomes "{app}". "{app}" becomes the BaseX
        // template path.
        toggle(edProfileFN, QStringLiteral("{app}"), startDir() + QStringLiteral("templates/profile_template_basex_v001.xml"));
        return true;
    }
    if (f2 && (line == edRequestContentType || line == edRequestContentType1)) {
        // Empty text becomes "application/xml"; any other text becomes empty.
        toggle(line, QString(), QStringLiteral("application/xml"));
        return true;
    }
    if (f2 && (line == edRequestTransferEncoding || line == edRequestTransferEncoding1)) {
        // Empty text becomes "utf8"; any other text becomes empty.
        toggle(line, QString(), QStringLiteral("utf8"));
        return true;
    }
    // Enter in the file-name field loads the configuration, which also fills in the default path
    // when the field is empty.
    if (enter && line == edBasexConfigFN) {
        loadConfig();
        return true;
    }
    if (o == seBasexConfig && k->key() == Qt::Key_S && (k->modifiers() & Qt::ControlModifier)) {
        saveConfig();
        return true;
    }
    // Enter adds typed host text to the list only when it is not already there, and the key is
    // consumed either way.
    if (host_.hostBox && o == host_.hostBox) {
        if (enter) {
            const QString t = host_.hostBox->currentText();
            if (host_.hostBox->findText(t) < 0)
                host_.hostBox->addItem(t);
            return true;
        }
        // F2 switches to the local default host. When that host is already selected, the key
        // passes on to the base filter.
        if (f2 && host_.hostBox->currentText().trimmed() != localDefaultHost()) {
            host_.hostBox->setCurrentText(localDefaultHost());
            return true;
        }
    }
    return QObject::eventFilter(o, e);
}
