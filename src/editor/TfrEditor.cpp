/*
 * The main editor window for one dictionary: a query field and result list on the left, tabbed XML
 * and profile pages on the right. Server work (queries, loads, saves, locks, versions, header)
 * goes through the session member, while the window keeps the shown entry's state. textmem holds
 * the text as loaded or saved, Panel8's "red" property marks unsaved edits, and readOnly_ blocks
 * editing. Actions that would replace the shown entry first ask mayReplaceEntry, which may offer
 * to save. A profile text is parsed into profile, copied into the page controls, and read back
 * from them by reDoProfile.
 */
#include "TfrEditor.h"
#include "validationReport.h"

#include "namedwidget.h"
#include "editorHost.h"
#include "editorTextPages.h"
#include "editorCommands.h"
#include "besideView.h"
#include "entryGuard.h"
#include "entryPreview.h"
#include "entryStamp.h"
#include "formEditor.h"
#include "formPage.h"
#include "pageRecovery.h"
#include "recovery.h"
#include "windowRecovery.h"
#include "fileutil.h"
#include "headerTools.h"
#include "keyTranslation.h"
#include "listOrder.h"
#include "lemmaString.h"
#include "locksAndUsers.h"
#include "protocol.h"
#include "persianListsPage.h"
#include "profileStylesPage.h"
#include "queryTemplates.h"
#include "recentQueries.h"
#include "resultList.h"
#include "resultListBox.h"
#include "tempFolder.h"
#include "textPageGuard.h"
#include "tiedQueries.h"
#include "tsomod.h"
#include "uiseam.h"
#include "xmlDoc.h"
#include "xmlformat.h"
#include "xmlTextEdit.h"

#include "sha256.h"
#include "timeutil.h"

#include <QPointer>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// These are the XML editor's paper colours: the first while the entry is editable, the second
// while it is read only.
QColor lockedColour() { return QColor(255, 249, 221); }
QColor readOnlyColour() { return QColor(255, 219, 221); }

namespace {

// A configuration page: its vertical layout, and a tool bar whose first control is the page's
// pop-up menu (named menuName, captioned caption).
struct PageWithMenu {
    QWidget* page;
    QVBoxLayout* layout;
    QHBoxLayout* bar;
    QMenu* menu;
};

// A configuration page named pageName and its vertical layout.
struct Page {
    QWidget* page;
    QVBoxLayout* layout;
};

Page configPage(const QString& pageName)
{
    auto* page = named<QWidget>(pageName);
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(2, 2, 2, 2);
    return {page, v};
}

PageWithMenu pageWithMenu(const QString& pageName, const QString& caption, const QString& menuName)
{
    // The bar is not added to the layout here. addButtonBar, or the caller, places it, so the menu
    // button stays the bar's first control.
    auto [page, v] = configPage(pageName);
    auto* bar = new QHBoxLayout;
    auto* menuButton = new QToolButton;
    menuButton->setText(caption);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    // The menu is parented to its button, so it is deleted along with the button.
    auto* menu = new QMenu(menuButton);
    menu->setObjectName(menuName);
    menuButton->setMenu(menu);
    bar->addWidget(menuButton);
    return {page, v, bar, menu};
}

// Describes one button for addButtonBar: its caption, its object name and its click handler.
struct ButtonSpec {
    QString caption;
    QString name;
    std::function<void()> onClick;
};

// Puts the named buttons into the bar, closes it with a stretch and adds it to the page layout.
void addButtonBar(QObject* context, QVBoxLayout* v, QHBoxLayout* bar, std::initializer_list<ButtonSpec> buttons)
{
    for (const ButtonSpec& b : buttons) {
        auto* button = named<QPushButton>(b.name, b.caption);
        // The handler is connected with context as receiver. Qt drops the connection once context
        // is destroyed.
        QObject::connect(button, &QPushButton::clicked, context, b.onClick);
        bar->addWidget(button);
    }
    // The stretch keeps the buttons on the left. Anything added to the bar afterwards, such as the
    // profile page's check box, goes to the right.
    bar->addStretch();
    v->addLayout(bar);
}

const QColor markRed(255, 0, 0);
const QColor historicalColour(179, 89, 0);
// These are the query field's backgrounds with query translation on and off, used by
// toggleQueryTranslation.
const QColor translationOn(255, 251, 240);
const QColor translationOff(255, 211, 98);

// The session is given this digest rather than the password itself.
QString passwordHash(const QString& pw) { return sha256Encrypt(pw); }

void log(const QString& s) { prot().addLogString(s, false); }

// Lines are not wrapped, so a long line scrolls sideways instead of breaking.
QPlainTextEdit* memo(const QString& name)
{
    auto* m = named<QPlainTextEdit>(name);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

bool isRtlStart(const QString& s)
{
    // Only the first character counts. If it lies in U+0590..U+077F (Hebrew, Arabic, Syriac and
    // Arabic Supplement), the field turns right-to-left, so "abc" followed by Arabic stays
    // left-to-right and an empty text does too.
    return !s.isEmpty() && s.at(0).unicode() >= 0x0590 && s.at(0).unicode() <= 0x077F;
}

} // namespace

// ------------------------------------------------------------------------------------------------
// Construction

TfrEditor::TfrEditor(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frEditor"));
    // A close does not delete the window. closeEvent hands the close to the host when there is
    // one.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The session's check for an id held elsewhere is delegated to anotherEditorHolds, with this
    // editor passed along with the id.
    session.heldElsewhere = [this](const QString& id) { return anotherEditorHolds(this, id); };

    auto* central = new QWidget;
    auto* split = named<QSplitter>(QStringLiteral("Splitter1"), Qt::Horizontal, central);
    auto* left = new QWidget;
    // buildLeft has to run before the event filters below are installed, because it creates
    // edQuery, smQuery, lbEntries and edFilter.
    buildLeft(left);

    pcEditor = named<QTabWidget>(QStringLiteral("pcEditor"));
    // Tab order matters. setEditorType and editorType treat index 0 as the XML page, and
    // setEditorType sends any other type to whatever tab was added last.
    pcEditor->addTab(buildXmlPage(), QStringLiteral("XML"));
    pcEditor->addTab(buildProfilePage(), QStringLiteral("Profile"));
    pcEditor->addTab(buildTemplatesPage(), QStringLiteral("Query Templates"));
    pcEditor->addTab(buildElementsPage(), QStringLiteral("Elements"));
    pcEditor->addTab(buildServerPage(), QStringLiteral("General"));
    pcEditor->addTab(buildHeaderPage(), QStringLiteral("Header"));
    pcEditor->addTab(buildKeysPage(), QStringLiteral("Keys"));
    pcEditor->addTab(buildActionsPage(), QStringLiteral("Actions"));

    // Explicit minimums, so the window can be made small (workspaces restore any size).
    left->setMinimumSize(120, 120);
    pcEditor->setMinimumSize(250, 120);
    split->addWidget(left);
    split->addWidget(pcEditor);
    // When the window widens, only the editor side grows and the control side keeps its width.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({300, 700});
    auto* cl = new QHBoxLayout(central);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->addWidget(split);
    setCentralWidget(central);

    sbServer = named<QLabel>(QStringLiteral("sbServer"));
    statusBar()->addPermanentWidget(sbServer);

    // Key presses in these widgets reach eventFilter and then editorKeyDown first. smXML is
    // listed, but editorKeyDown lets all of its keys through.
    for (QWidget* w : {static_cast<QWidget*>(smXML), static_cast<QWidget*>(edQuery), static_cast<QWidget*>(smQuery),
                       static_cast<QWidget*>(lbEntries),
                       static_cast<QWidget*>(smProfile), static_cast<QWidget*>(smQueryTemplates),
                       static_cast<QWidget*>(smHeader), static_cast<QWidget*>(edFilter)})
        w->installEventFilter(this);
    commands_ = new EditorCommands(this);
    formEditor_ = new FormEditor(this);
    stylesPage_ = new ProfileStylesPage;
    pcEditor->addTab(stylesPage_, QStringLiteral("Styles"));
    // Saving from the Styles page regenerates and writes the whole profile, as the Profile page's
    // button does. Style edits go into profile as they are typed, but the Profile page text
    // changes only when reDoProfile runs.
    stylesPage_->onSaveProfile = [this] { reDoProfile(true); };
    stylesPage_->keyLines = [this] { return commands_->dispatcher().keyLines(); };
    stylesPage_->onGoToEditor = [this](int n) { commands_->goToEditor(n, false); };
    // The preview renders with the styles as they are being edited.
    for (QPlainTextEdit* style : {static_cast<QPlainTextEdit*>(stylesPage_->smEntryStyle),
                                  static_cast<QPlainTextEdit*>(stylesPage_->smMultipleEntriesStyle)})
        connect(style, &QPlainTextEdit::textChanged, this, [this] { stylesPage_->storeInto(profile); });
    preview_ = new EntryPreview(this);
    // The guard gets the window title through a callback each time it needs it, so a later
    // retitling is seen.
    pages_ = std::make_unique<TextPageGuard>([this] { return windowTitle(); });
    registerEditorTextPages(*this, *pages_);
    connectSession();
    // The snapshot is empty when nothing would be lost: no unsaved change, or a blank text.
    // Otherwise it records the REST address, table, shown id and type, the session's version and
    // the text, which offerRecoveredTexts uses to reopen the entry.
    recovery_ = new RecoveryKeeper(this, [this]() -> std::optional<RecoveredText> {
        if (!hasUnsavedChanges() || getActText().trimmed().isEmpty())
            return std::nullopt;
        return RecoveredText{{}, FRestInterface, profile.tableName, sbID->text().trimmed(), sbType->text().trimmed(),
                             session.version(), {}, getActText()};
    });
    // The profile pages' keeper reads the path through a callback, so it follows later
    // setProfilePath calls.
    pageRecovery_ = keepProfilePages(this, [this] { return profilePath(); });
    // A new editor starts editable, with the locked paper colour and no unsaved mark.
    setEditorToLocked();
    edQuery->setFocus();  // a new editor starts where the first query is typed
    resize(1100, 720);
}

TfrEditor::~TfrEditor()
{
    // Recent queries are stored under the current table name before the record's lock is released.
    saveLastQueries(recentQueries, profile.tableName);
    unLockLastRecord();
}

void TfrEditor::buildLeft(QWidget* host)
{
    auto* v = new QVBoxLayout(host);
    v->setContentsMargins(4, 4, 2, 2);
    v->setSpacing(3);

    auto* qrow = new QHBoxLayout;
    cbPrefix = named<QComboBox>(QStringLiteral("cbPrefix"));
    cbPrefix->setMinimumWidth(60);
    cbPrefix->setToolTip(QStringLiteral("Query template used when the query has no \"label:\""));
    edQuery = named<QLineEdit>(QStringLiteral("edQuery"));
    edQuery->setPlaceholderText(QStringLiteral("label: word"));
    qrow->addWidget(cbPrefix);
    qrow->addWidget(edQuery, 1);
    btReturn = named<QPushButton>(QStringLiteral("btReturn"));
    btReturn->hide();
    qrow->addWidget(btReturn);
    v->addLayout(qrow);
    lbQueryHint = named<QLabel>(QStringLiteral("lbQueryHint"));
    lbQueryHint->setWordWrap(true);
    lbQueryHint->setStyleSheet(QStringLiteral("QLabel { color: palette(mid); }"));
    v->addWidget(lbQueryHint);
    // smQueryTemplates is created after buildLeft, by buildTemplatesPage, so a prefix change
    // before that page exists sets no hint.
    connect(cbPrefix, &QComboBox::currentTextChanged, this, [this](const QString& prefix) {
        if (smQueryTemplates)
            lbQueryHint->setText(queryTemplateHint(prefix, smQueryTemplates->toPlainText()));
    });
    smQuery = memo(QStringLiteral("smQuery"));
    smQuery->setMaximumHeight(70);
    smQuery->hide();
    v->addWidget(smQuery);
    // Both query fields take their direction from their first character, through isRtlStart.
    connect(edQuery, &QLineEdit::textChanged, this, [this](const QString& t) {
        edQuery->setLayoutDirection(isRtlStart(t) ? Qt::RightToLeft : Qt::LeftToRight);
    });
    connect(smQuery, &QPlainTextEdit::textChanged, this, [this] {
        smQuery->setLayoutDirection(isRtlStart(smQuery->toPlainText()) ? Qt::RightToLeft : Qt::LeftToRight);
    });

    auto* checks = new QHBoxLayout;
    cbKeepData = named<QCheckBox>(QStringLiteral("cbKeepData"), QStringLiteral("Don't Empty"));
    cbSorted = named<QCheckBox>(QStringLiteral("cbSorted"), QStringLiteral("Sorted"));
    cbFocus2Editor = named<QCheckBox>(QStringLiteral("cbFocus2Editor"), QStringLiteral("Focus to Editor"));
    cbFocus2Editor->setChecked(true);
    checks->addWidget(cbKeepData);
    checks->addWidget(cbSorted);
    checks->addWidget(cbFocus2Editor);
    checks->addStretch();
    v->addLayout(checks);
    connect(cbSorted, &QCheckBox::toggled, this, &TfrEditor::sortedChanged);

    pcControl = named<QTabWidget>(QStringLiteral("pcControl"));
    auto* results = named<QWidget>(QStringLiteral("tsEntries"));
    auto* rl = new QVBoxLayout(results);
    rl->setContentsMargins(2, 2, 2, 2);
    lbEntries = named<QListView>(QStringLiteral("lbEntries"));
    lbEntries->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbEntries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lbEntries->setUniformItemSizes(true);
    lbEntries->setContextMenuPolicy(Qt::CustomContextMenu);
    // The result records live in resultList->items(). Row index and count are read through
    // resultList, and lbEntries is the view it drives.
    resultList = new ResultListBox(lbEntries);
    lbNoResults = named<QLabel>(QStringLiteral("lbNoResults"));
    lbNoResults->setWordWrap(true);
    lbNoResults->hide();
    rl->addWidget(lbNoResults);
    rl->addWidget(lbEntries, 1);
    auto* nav = new QHBoxLayout;
    btPrev = named<QPushButton>(QStringLiteral("btPrev"), QStringLiteral("◄    Prev"));
    btNext = named<QPushButton>(QStringLiteral("btNext"), QStringLiteral("Next    ►"));
    // This label shows "current:count", or the count alone when no row is current (see
    // display_lbEntries_pos).
    lbNum = named<QLabel>(QStringLiteral("Num"), QStringLiteral("0"));
    lbNum->setAlignment(Qt::AlignCenter);
    nav->addWidget(btPrev);
    nav->addWidget(lbNum, 1);
    nav->addWidget(btNext);
    rl->addLayout(nav);
    pcControl->addTab(results, QStringLiteral("Results"));
    connect(btPrev, &QPushButton::clicked, this, [this] { prevEntry(); });
    connect(btNext, &QPushButton::clicked, this, [this] { nextEntry(); });
    // A click loads the clicked row through selectRecord, which also runs the tied editors'
    // queries.
    connect(lbEntries, &QListView::clicked, this, [this] { selectRecord(); });
    connect(lbEntries, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu m;
        m.addAction(QStringLiteral("Delete all records"), this, &TfrEditor::DeleteallListboxrecords);
        m.exec(lbEntries->viewport()->mapToGlobal(p));
    });

    lbRecentQueries = named<QListView>(QStringLiteral("lbRecentQueries"));
    lbRecentQueries->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Both list models are given the address of their string list, not a copy of it.
    recentModel_ = new StrListModel(&recentQueries, lbRecentQueries);
    lbRecentQueries->setModel(recentModel_);
    pcControl->addTab(lbRecentQueries, QStringLiteral("Last Queries"));
    connect(lbRecentQueries, &QListView::clicked, this, &TfrEditor::lbRecentQueriesClick);

    auto* hist = named<QWidget>(QStringLiteral("tsVersionHistory"));
    auto* hl = new QVBoxLayout(hist);
    hl->setContentsMargins(2, 2, 2, 2);
    auto* frow = new QHBoxLayout;
    frow->addWidget(new QLabel(QStringLiteral("Filter ")));
    edFilter = named<QLineEdit>(QStringLiteral("edFilter"));
    frow->addWidget(edFilter, 1);
    hl->addLayout(frow);
    lbHistory = named<QListView>(QStringLiteral("lbHistory"));
    lbHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    versionsModel_ = new StrListModel(&versions, lbHistory);
    lbHistory->setModel(versionsModel_);
    hl->addWidget(lbHistory, 1);
    pcControl->addTab(hist, QStringLiteral("Versions"));
    connect(lbHistory, &QListView::doubleClicked, this, [this] { lbHistoryDblClick(); });
    // Versions are fetched only when their tab becomes current, for the entry shown at that
    // moment.
    connect(pcControl, &QTabWidget::currentChanged, this, [this, hist](int i) {
        if (pcControl->widget(i) == hist)
            tsVersionHistoryShow();
    });
    v->addWidget(pcControl, 1);
}

QWidget* TfrEditor::buildXmlPage()
{
    auto* page = named<QWidget>(QStringLiteral("tsXML"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(3);

    auto* bar = new QHBoxLayout;
    // Panel8 is the unsaved mark. panelRed and panelUnred set its "red" property, its caption and
    // its colours, and prevEntrySaved reads the property.
    Panel8 = named<QLabel>(QStringLiteral("Panel8"));
    Panel8->setMinimumWidth(110);
    Panel8->setAlignment(Qt::AlignCenter);
    Panel8->setAutoFillBackground(true);
    Panel8->setFrameShape(QFrame::Panel);
    Panel8->setFrameShadow(QFrame::Sunken);
    btSave = named<QPushButton>(QStringLiteral("btSave"), QStringLiteral("Save"));
    btEditSenses = named<QPushButton>(QStringLiteral("btEditSenses"), QStringLiteral("Edit Senses"));
    btValidate = named<QPushButton>(QStringLiteral("btValidate"), QStringLiteral("Validate"));
    cbStatus = named<QComboBox>(QStringLiteral("cbStatus"));
    cbStatus->setEditable(true);
    cbStatus->addItems({QStringLiteral("released"), QStringLiteral("**"), QStringLiteral("*"), statusWithoutValue,
                        statusNone});
    // The status combo is editable, so a profile's statusProt value can be shown even if it is not
    // one of these items.
    cbStatus->setCurrentText(statusWithoutValue);
    cbAutoStatus = named<QCheckBox>(QStringLiteral("cbAutoStatus"), QStringLiteral("Auto status"));
    cbAutoStatus->setChecked(true);
    cbAutoSave = named<QCheckBox>(QStringLiteral("cbAutoSave"), QStringLiteral("Automatic (only BaseX)"));
    bar->addWidget(Panel8);
    bar->addWidget(btSave);
    bar->addWidget(btEditSenses);
    bar->addWidget(btValidate);
    bar->addSpacing(12);
    bar->addWidget(cbStatus);
    bar->addWidget(cbAutoStatus);
    bar->addWidget(cbAutoSave);
    bar->addStretch();
    v->addLayout(bar);
    connect(btSave, &QPushButton::clicked, this, &TfrEditor::btSaveClick);
    connect(btValidate, &QPushButton::clicked, this, &TfrEditor::btValidateClick);

    smXML = named<XmlTextEdit>(QStringLiteral("smXML"));
    smXML->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    smXML->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    smXML->setContextMenuPolicy(Qt::CustomContextMenu);
    v->addWidget(smXML, 1);
    // Only edits mark the entry. setXmlText raises settingText_ around its own writes, and a
    // read-only view is never marked from here.
    connect(smXML, &QPlainTextEdit::textChanged, this, [this] {
        if (!settingText_ && !readOnly_)
            panelRed();
    });
    connect(smXML, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu* m = smXML->createStandardContextMenu();
        m->addSeparator();
        m->addAction(QStringLiteral("Get statistics"), this, &TfrEditor::getStatisticsToClipboard);
        m->addAction(QStringLiteral("Insert empty TEI header"), this, &TfrEditor::insertEmptyTeiHeader);
        m->addAction(QStringLiteral("Check ID"), commands_, &EditorCommands::checkId);
        m->exec(smXML->viewport()->mapToGlobal(p)); // the position is the viewport's
        // The menu from createStandardContextMenu belongs to the caller, so it is deleted after
        // exec returns.
        delete m;
    });

    auto* sb = named<QStatusBar>(QStringLiteral("sbXML"));
    sb->setSizeGripEnabled(false);
    // sbID holds the shown record's id. Saving, deleting, recovery and the list position read it,
    // trimmed.
    sbID = named<QLabel>(QStringLiteral("sbID"));
    sbType = named<QLabel>(QStringLiteral("sbType"));
    sb->addWidget(new QLabel(QStringLiteral("ID: ")));
    sb->addWidget(sbID, 2);
    sb->addWidget(new QLabel(QStringLiteral("Type ")));
    sb->addWidget(sbType, 1);
    v->addWidget(sb);
    return page;
}

QWidget* TfrEditor::buildProfilePage()
{
    auto [page, v, bar, menu] = pageWithMenu(QStringLiteral("tsProfile"), QStringLiteral("Profile"), QStringLiteral("pmProfile"));
    menu->addAction(QStringLiteral("Redo and Save Profile"), this, [this] { reDoProfile(true); });
    menu->addAction(QStringLiteral("Save Profile"), this, [this] { saveProfile(); });
    menu->addAction(QStringLiteral("Copy Profile to Server"), this, &TfrEditor::copyProfileToServer);
    menu->addAction(QStringLiteral("Get Profile From Server"), this, &TfrEditor::getProfileFromServer);
    addButtonBar(this, v, bar,
                 {{QStringLiteral("Redo and Save Profile"), QStringLiteral("btRedoSaveProfile"), [this] { reDoProfile(true); }},
                  {QStringLiteral("Copy Profile to Server"), QStringLiteral("btCopyProfileToServer"), [this] { copyProfileToServer(); }},
                  {QStringLiteral("Get Profile from Server"), QStringLiteral("btGetProfileFromServer"), [this] { getProfileFromServer(); }}});
    cbShowProfileTabsheet = named<QCheckBox>(QStringLiteral("cbShowProfileTabsheet"), QStringLiteral("Show Profile Tab"));
    cbShowProfileTabsheet->setToolTip(QStringLiteral("Shows the \"General\" page: server, table, preview and ID settings"));
    bar->addWidget(cbShowProfileTabsheet);
    // The check box only hides or shows the General tab. That tab's fields are still read into the
    // profile when it is regenerated.
    connect(cbShowProfileTabsheet, &QCheckBox::toggled, this, [this](bool on) {
        profile.showProfileTabsheet = on;
        pcEditor->setTabVisible(pcEditor->indexOf(findChild<QWidget*>(QStringLiteral("tsGeneral"))), on);
    });
    sbProfilePanel0 = named<QLabel>(QStringLiteral("sbProfilePanel0"));
    // The label holds the profile's file path, which profilePath returns. It is selectable so the
    // path can be copied.
    sbProfilePanel0->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(sbProfilePanel0);
    smProfile = memo(QStringLiteral("smProfile"));
    v->addWidget(smProfile, 1);
    return page;
}

QWidget* TfrEditor::buildTemplatesPage()
{
    auto [page, v] = configPage(QStringLiteral("tsQueryTemplates"));
    // "Redo profile" regenerates the profile text without writing the file, while "Save profile"
    // writes the Profile page as it stands.
    addButtonBar(this, v, new QHBoxLayout,
                 {{QStringLiteral("Redo profile"), QStringLiteral("btRedoProfile"), [this] { reDoProfile(false); }},
                  {QStringLiteral("Save profile"), QStringLiteral("btSaveProfile"), [this] { saveProfile(); }}});
    smQueryTemplates = memo(QStringLiteral("smQueryTemplates"));
    v->addWidget(smQueryTemplates, 1);
    return page;
}

QWidget* TfrEditor::buildElementsPage()
{
    auto* page = named<QWidget>(QStringLiteral("tsElements"));
    auto* f = new QFormLayout(page);
    meSingleNL = memo(QStringLiteral("meSingleNL"));
    meDoubleNL = memo(QStringLiteral("meDoubleNL"));
    f->addRow(QStringLiteral("Line of their own"), meSingleNL);
    f->addRow(QStringLiteral("Empty line between"), meDoubleNL);
    edRespString = named<QLineEdit>(QStringLiteral("edRespString"));
    f->addRow(QStringLiteral("Resp. String "), edRespString);
    // Every edit in either list passes both lists to ::redoFormatSLs again.
    connect(meSingleNL, &QPlainTextEdit::textChanged, this, &TfrEditor::redoFormatSLs);
    connect(meDoubleNL, &QPlainTextEdit::textChanged, this, &TfrEditor::redoFormatSLs);
    return page;
}

QWidget* TfrEditor::buildServerPage()
{
    auto* page = named<QWidget>(QStringLiteral("tsGeneral"));
    auto* f = new QFormLayout(page);
    edBasexRest = named<QLineEdit>(QStringLiteral("edBasexRest"));
    edTableName = named<QLineEdit>(QStringLiteral("edTableName"));
    edLemmaXPath = named<QLineEdit>(QStringLiteral("edLemmaXPath"));
    edTieTo = named<QLineEdit>(QStringLiteral("edTieTo"));
    edMainLang = named<QLineEdit>(QStringLiteral("edMainLang"));
    f->addRow(QStringLiteral("BaseX REST (F2)"), edBasexRest);
    f->addRow(QStringLiteral("Table name (F2)"), edTableName);
    f->addRow(QStringLiteral("Lemma XPath"), edLemmaXPath);
    f->addRow(QStringLiteral("Main language"), edMainLang);
    f->addRow(QStringLiteral("Tie to editors"), edTieTo);
    edContentType = named<QLineEdit>(QStringLiteral("edContentType"));
    edTransferEncoding = named<QLineEdit>(QStringLiteral("edTransferEncoding"));
    f->addRow(QStringLiteral("Content type (F2)"), edContentType);
    f->addRow(QStringLiteral("Transfer encoding (F2)"), edTransferEncoding);
    cbBrowseInMainEditor = named<QCheckBox>(QStringLiteral("cbBrowseInMainEditor"), QStringLiteral("... single entries in main editor"));
    cbBrowseInBrowserForm = named<QCheckBox>(QStringLiteral("cbBrowseInBrowserForm"), QStringLiteral("... single entries in entry viewer"));
    f->addRow(QStringLiteral("Preview"), cbBrowseInMainEditor);
    f->addRow(QString(), cbBrowseInBrowserForm);
    // The preview check boxes write into profile at once, not only when the profile is
    // regenerated.
    connect(cbBrowseInMainEditor, &QCheckBox::toggled, this, [this](bool on) { profile.browseInMainEditor = on; });
    connect(cbBrowseInBrowserForm, &QCheckBox::toggled, this, [this](bool on) { profile.browseInBrowserForm = on; });
    // F2 in these two fields switches between a default value and empty (see editorKeyDown).
    for (QLineEdit* e : {edContentType, edTransferEncoding})
        e->installEventFilter(this);
    // F2 switches the server fields between showing and editing their values.
    for (QLineEdit* e : {edBasexRest, edTableName}) {
        e->setReadOnly(true);
        e->installEventFilter(this);
    }
    return page;
}

QWidget* TfrEditor::buildHeaderPage()
{
    auto [page, v, bar, menu] = pageWithMenu(QStringLiteral("tsHeader"), QStringLiteral("Header"), QStringLiteral("pmHeader"));
    menu->addAction(QStringLiteral("Load (Ctrl+L)"), this, &TfrEditor::loadHeader);
    menu->addAction(QStringLiteral("Save (Ctrl+S)"), this, &TfrEditor::saveHeader);
    menu->addAction(QStringLiteral("Get Statistics"), this, &TfrEditor::getStatisticsForHeader);
    menu->addAction(QStringLiteral("Insert Change Element"), this, &TfrEditor::insertChangeElement);
    addButtonBar(this, v, bar,
                 {{QStringLiteral("Load (Ctrl+L)"), QStringLiteral("btLoadHeader"), [this] { loadHeader(); }},
                  {QStringLiteral("Save (Ctrl+S)"), QStringLiteral("btSaveHeader"), [this] { saveHeader(); }}});
    smHeader = memo(QStringLiteral("smHeader"));
    v->addWidget(smHeader, 1);
    return page;
}

QWidget* TfrEditor::buildActionsPage()
{
    PersianListsPage::Host host;
    // Ids are taken from each result record's s2, and records without one are skipped. For
    // example, three rows of which one has an empty s2 give two ids.
    host.itemIds = [this] {
        QStringList ids;
        for (int i = 0; i < resultList->items().count(); ++i)
            if (const tso* o = resultList->items().object(i); o && !o->s2.isEmpty())
                ids << o->s2;
        return ids;
    };
    host.readEntry = [this](const QString& id) { return session.fetchEntry(id); };
    host.currentText = [this] { return getActText(); };
    host.tempPath = [this] { return resolveTempPath(profile.tempPath); };
    host.table = [this] { return profile.tableName; };
    host.progress = [](int done, int count) { prot().spb(done, count); };
    host.log = [this](const QString& line) { log(line); };
    // The page becomes a tab of pcEditor, so it is destroyed with the editor whose this its
    // callbacks capture.
    return new PersianListsPage(std::move(host));
}

QWidget* TfrEditor::buildKeysPage()
{
    auto [page, v] = configPage(QStringLiteral("tsKeys"));
    auto* keys = named<QTabWidget>(QStringLiteral("pcKeys"));
    auto [translation, tv] = configPage(QStringLiteral("tsKeyTranslation"));
    smKeyTranslations = memo(QStringLiteral("smKeyTranslations"));
    smKeyTranslations->setToolTip(QStringLiteral("key=value per line; //xml:lang=code starts the keys of a language"));
    tv->addWidget(smKeyTranslations, 1);
    keys->addTab(translation, QStringLiteral("Translation"));
    v->addWidget(keys, 1);  // the key assignments join as a second tab
    // Every edit rebuilds slTranslationKeys, which translateQueryField reads for the query field.
    connect(smKeyTranslations, &QPlainTextEdit::textChanged, this, [this] { createKeyList(); });
    return page;
}

// The qualified call reaches the free function of the same name, which fills slTranslationKeys
// from the page's text.
void TfrEditor::createKeyList() { ::createKeyList(smKeyTranslations->toPlainText(), slTranslationKeys); }

void TfrEditor::connectSession()
{
    // Session messages go to the program log without opening it.
    session.log = [](const QString& s) { log(s); };
}

QString TfrEditor::userId() const
{
    const EditorHost* host = editorHost();
    return host ? host->userId() : QString();
}

bool TfrEditor::checkIdentity()
{
    const EditorHost* host = editorHost();
    // A missing host counts as a missing user name, so the user is asked for a name before a
    // password.
    if (!host || host->userId().trimmed().isEmpty()) {
        ui::seam().message(QStringLiteral("I need a user name"));
        return false;
    }
    if (host->password().trimmed().isEmpty()) {
        ui::seam().message(QStringLiteral("I need a password"));
        return false;
    }
    // On success the session receives the user and the password's hash, refreshed on every check,
    // so a changed password on the host is used at once.
    session.user = host->userId();
    session.pwHash = passwordHash(host->password());
    return true;
}

// This is called before each request (query, load, save and deletion), so General-page edits take
// effect with the next request without regenerating the profile.
void TfrEditor::applyHttpSettings()
{
    // The two fields of the "General" page; a blank field leaves the client's value alone.
    const QString type = edContentType->text().trimmed();
    const QString encoding = edTransferEncoding->text().trimmed();
    if (!type.isEmpty())
        http.setContentType(type);
    if (!encoding.isEmpty())
        http.setTransferEncoding(encoding);
}

// ------------------------------------------------------------------------------------------------
// The control window's interface

void TfrEditor::initEditor()
{
    // Clears the entry, its type and the whole result list, then shows the counter as "0".
    emptyEntry();
    sbType->clear();
    resultList->items().clear();
    display_lbEntries_pos();
}

// Clearing textmem as well leaves an empty editor with nothing unsaved.
void TfrEditor::emptyEntry()
{
    setXmlText(QString());
    sbID->clear();
    textmem.clear();
    panelUnred();
}

// The flag brackets the write so the textChanged handler does not mark the entry changed.
void TfrEditor::setXmlText(const QString& text)
{
    settingText_ = true;
    smXML->setText(text);
    settingText_ = false;
}

bool TfrEditor::dealWithProfileText(const QString& text, const QString& fn, const QString& edNum, bool switchTo)
{
    Profile p;
    // A text that does not parse leaves the current profile and pages untouched. The text is put
    // on the clipboard so it is not lost.
    if (!readProfile(text, p)) {
        ui::seam().message(QStringLiteral("Data is not wellformed ..."));
        ui::seam().setClipboardText(text);
        ui::seam().message(QStringLiteral("Data is in clipboard ..."));
        return false;
    }
    smProfile->setPlainText(text);
    // shownProfileText_ is the baseline that reDoProfile merges against and that saveProfile
    // compares with.
    shownProfileText_ = text;
    setProfilePath(fn);
    // The folder is made sure of now; the profile keeps the setting as written (it is resolved
    // where it is used), so that saving the profile does not change it.
    resolveTempPath(p.tempPath);
    // A missing table name is only reported. Loading continues, and the profile is still taken.
    if (p.tableName.trimmed().isEmpty())
        ui::seam().message(QStringLiteral("I need a table name"));
    // Defaults are filled into the local copy before it replaces profile, so the controls never
    // see a half-filled profile.
    applyProfileDefaults(p);
    profile = p;
    // The REST address is derived once here and shared by the session, the status bar and the
    // recovery snapshots.
    FRestInterface = profile.restInterface();
    session.rest = FRestInterface;
    session.dict = profile.tableName;
    sbServer->setText(FRestInterface);
    // The quick query window loads the dictionary's concordance as soon as the profile is read.
    if (onConcordancePath)
        onConcordancePath(this, profile.concordPath);
    // The controls are filled only after profile, session and address are set, because
    // applyProfileToControls passes profile on to the command and form editors.
    applyProfileToControls();
    // The pages were just filled from the file, so they count as having nothing unsaved.
    pages_->markGroupClean(QLatin1String(kProfilePages));
    applyHttpSettings();
    // An empty edNum keeps the current window title. getProfileFromServer passes one.
    if (!edNum.isEmpty())
        setWindowTitle(QStringLiteral("Editor ") + edNum + QStringLiteral(": ") + profile.tableName);
    if (!isBasexConnection())
        log(QStringLiteral("Only dictionaries on a BaseX server are supported: the profile names no basexRest address."));
    if (switchTo) {
        show();
        raise();
        activateWindow();
    }
    return true;
}

void TfrEditor::applyProfileToControls()
{
    QFont f(profile.editorFonts.isEmpty() ? QStringLiteral("DejaVu Sans Mono") : profile.editorFonts);
    // The font size is at least 6 points. For example, editorFontsSize "" or "4" gives 0 or 4, and
    // both become 6.
    f.setPointSize(qMax(6, profile.editorFontsSize.toInt()));
    smXML->setFont(f);
    for (QPlainTextEdit* m : {smProfile, smQueryTemplates, smHeader})
        m->setFont(f);
    // The list font changes only for a named family or a size above 8. For example, size "8" with
    // no family leaves the list font as it is.
    if (!profile.listBoxFonts.isEmpty() || profile.listBoxFontsSize.toInt() > 8) {
        QFont lf = lbEntries->font();
        if (!profile.listBoxFonts.isEmpty())
            lf.setFamily(profile.listBoxFonts);
        if (profile.listBoxFontsSize.toInt() > 8)
            lf.setPointSize(profile.listBoxFontsSize.toInt());
        lbEntries->setFont(lf);
    }
    smQueryTemplates->setPlainText(profile.queryTemplates);
    stylesPage_->loadFrom(profile);
    for (QPlainTextEdit* m : {static_cast<QPlainTextEdit*>(stylesPage_->smEntryStyle),
                              static_cast<QPlainTextEdit*>(stylesPage_->smMultipleEntriesStyle)})
        m->setFont(f);
    smKeyTranslations->setPlainText(profile.keyTranslations);
    createKeyList();
    meSingleNL->setPlainText(profile.singleNLElements);
    meDoubleNL->setPlainText(profile.doubleNLElements);
    edRespString->setText(profile.respString);
    edBasexRest->setText(profile.basexRest);
    edTableName->setText(profile.tableName);
    edLemmaXPath->setText(profile.lemmaXPath);
    edTieTo->setText(profile.tieTo);
    edMainLang->setText(profile.mainLangLabel);
    edContentType->setText(profile.requestContentType);
    edTransferEncoding->setText(profile.requestTransferEncoding);
    // An empty statusProt shows statusWithoutValue, which is also the combo's starting value.
    cbStatus->setCurrentText(profile.statusProt.isEmpty() ? statusWithoutValue : profile.statusProt);
    cbAutoSave->setChecked(profile.autoSave);
    cbFocus2Editor->setChecked(profile.focusToEditor);
    cbSorted->setChecked(profile.sortedDisplay);
    cbBrowseInMainEditor->setChecked(profile.browseInMainEditor);
    cbBrowseInBrowserForm->setChecked(profile.browseInBrowserForm);
    // The General tab is looked up by object name, because its index depends on the tabs added
    // before it.
    const int general = pcEditor->indexOf(findChild<QWidget*>(QStringLiteral("tsGeneral")));
    pcEditor->setTabVisible(general, profile.showProfileTabsheet);
    cbShowProfileTabsheet->setChecked(profile.showProfileTabsheet);
    // The command and form editors take their own settings from the same profile.
    // profileFromControls reads them back with storeInto.
    commands_->applyProfile(profile);
    formEditor_->applyProfile(profile);
    // The combo is rebuilt from the templates text set above, so this has to come after
    // setPlainText.
    prefixes2ComboBoxes();
    redoFormatSLs();
}

void TfrEditor::prefixes2ComboBoxes()
{
    // The chosen label is kept if the new templates still define it. Otherwise the first label is
    // chosen, or none if there are no labels.
    const QString current = cbPrefix->currentText();
    const QStringList labels = queryPrefixes(smQueryTemplates->toPlainText());
    cbPrefix->clear();
    cbPrefix->addItems(labels);
    if (labels.contains(current))
        cbPrefix->setCurrentText(current);
    else if (!labels.isEmpty())
        cbPrefix->setCurrentIndex(0);
}

void TfrEditor::redoFormatSLs() { ::redoFormatSLs(meSingleNL->toPlainText(), meDoubleNL->toPlainText()); }

void TfrEditor::loadLastQueries() { ::loadLastQueries(recentQueries, profile.tableName); }

QString TfrEditor::getUserStatusforTable()
{
    const EditorHost* host = editorHost();
    const QString user = host ? host->userId() : QString();
    const QString pw = host ? passwordHash(host->password()) : QString();
    session.user = user;
    session.pwHash = pw;
    // Unlike checkIdentity, a missing host or empty values are passed on as empty strings rather
    // than refused. Either way the session's user and hash are overwritten.
    return ::getUserStatusforTable(http, FRestInterface, profile.tableName, user, pw, [](const QString& s) { log(s); });
}

// Returns true once the shown entry may be left, and its lock is then released.
bool TfrEditor::saveLastRecord()
{
    if (!mayReplaceEntry())
        return false;
    unLockLastRecord();
    return true;
}

bool TfrEditor::mayReplaceEntry()
{
    // Autosave applies only when its box is checked and the profile has a BaseX address. The id
    // falls back to the xml:id found in the text when sbID is empty.
    const EntryToLeave entry{hasUnsavedChanges(), cbAutoSave->isChecked() && isBasexConnection(),
                             sbID->text().trimmed().isEmpty() ? entryXmlId(getActText()) : sbID->text().trimmed()};
    // mayLeaveEntry decides using the two actions: saving through saveActRecord, or dropping the
    // edits back to textmem.
    if (mayLeaveEntry(entry, [this] { return saveActRecord(); }, [this] { dropChanges(); }))
        return true;
    // When the entry stays, the list selection returns to the shown entry, so list and editor
    // agree again.
    restoreListPosition();
    return false;
}

void TfrEditor::offerRecoveredTexts()
{
    // Profile pages are offered first, whatever the server. Entry texts are offered only for a
    // BaseX profile.
    pageRecovery_->offer();
    if (!isBasexConnection())
        return;
    const auto t = pickRecovered(FRestInterface, profile.tableName);
    if (!t)
        return;
    // The record first (locked when free), then the text on the version it came from.
    if (!t->id.isEmpty())
        loadBasexEntry(t->id, t->type, profile.tableName);
    // The session builds on the version the text was taken from. setEditorToLocked then clears the
    // mark, so the red marking below has to follow it.
    session.buildOn(t->version);
    setEditorToLocked();
    setActText(t->text);
    sbID->setText(t->id);
    // panelRed tells the keeper the text changed, and sync then brings the keeper into step with
    // the recovered text.
    panelRed();
    recovery_->sync();
    // The snapshot is forgotten only after its text is back in the editor.
    forget(*t);
}

// Reverts to textmem, the text as it was loaded or last saved.
void TfrEditor::dropChanges()
{
    setXmlText(textmem);
    panelUnred();
}

void TfrEditor::restoreListPosition()
{
    const int i = basex_lbItemFromSID(sbID->text().trimmed(), resultList->items());
    // If the shown id is not in the list, the row last selected is used.
    resultList->setItemIndex(i >= 0 ? i : lastLBPos);
    display_lbEntries_pos();
}

void TfrEditor::unLockLastRecord()
{
    if (!isBasexConnection())
        return;
    // This can run from the destructor before any checkIdentity. In that case the host's
    // credentials are filled in so the unlock goes out with a user.
    if (session.user.isEmpty()) {
        const EditorHost* host = editorHost();
        if (host) {
            session.user = host->userId();
            session.pwHash = passwordHash(host->password());
        }
    }
    session.unLockLastRecord();
}

void TfrEditor::setEditorType(int type)
{
    // Type 0 selects the XML tab, and any other value selects the last tab.
    pcEditor->setCurrentIndex(type == 0 ? 0 : pcEditor->count() - 1);
}

int TfrEditor::editorType() const
{
    // Returns 0 for the XML tab or the form editor's page and -1 for any other tab. saveActRecord
    // passes whether this is 0 to addStatus.
    return pcEditor->currentIndex() == 0 || (formEditor_ && pcEditor->currentWidget() == formEditor_->page()) ? 0 : -1;
}

// Switches between the one-line and the multi-line query field. Only one is visible at a time.
void TfrEditor::toggleQueryControlType()
{
    queryControlAlt_ = !queryControlAlt_;
    edQuery->setVisible(!queryControlAlt_);
    smQuery->setVisible(queryControlAlt_);
}

int TfrEditor::controlPanelWidth() const { return pcControl->width(); }

void TfrEditor::setControlPanelWidth(int w)
{
    if (auto* split = findChild<QSplitter*>(QStringLiteral("Splitter1"))) {
        const int total = split->width();
        // The rest of the splitter's current width goes to the editor side. For example, a width
        // of 1000 and w 300 give 300 and 700, and a w beyond the width leaves 0 for the editor.
        split->setSizes({w, qMax(0, total - w)});
    }
}

bool TfrEditor::isReadOnly() const { return readOnly_; }

// For example, a red mark over text that differs from textmem only in leading or trailing blanks
// counts as nothing unsaved.
bool TfrEditor::hasUnsavedChanges() const
{
    // The mark alone is not enough: a text that is what was loaded or saved has nothing to lose.
    return !readOnly_ && !prevEntrySaved() && getActText().trimmed() != textmem.trimmed();
}

QString TfrEditor::profilePath() const { return sbProfilePanel0->text(); }

void TfrEditor::setProfilePath(const QString& path) { sbProfilePanel0->setText(path); }

void TfrEditor::closeEvent(QCloseEvent* e)
{
    // The close is refused while the entry or a guarded page may not be left.
    if (!mayReplaceEntry() || !pages_->mayClose()) {
        e->ignore();
        return;
    }
    unLockLastRecord();
    // With a host, the window is not closed here. The host's killEditor is asked, by window title,
    // to end this editor.
    if (EditorHost* host = editorHost()) {
        host->killEditor(windowTitle());
        e->ignore();
        return;
    }
    e->accept();
}

// ------------------------------------------------------------------------------------------------
// Entry text, mark and states

QString TfrEditor::getActText() const { return smXML->text(); }

void TfrEditor::setActText(const QString& s)
{
    // The caret's line and column are kept across the replacement, and the text is stored trimmed.
    int line = 0, col = 0;
    smXML->getCursorPosition(&line, &col);
    const QString t = s.trimmed();
    setXmlText(t);
    smXML->setCursorPosition(line, col);
    // The mark turns red, keeping Panel8's caption, for a non-blank text that differs from
    // textmem. It is never cleared here.
    if (t != textmem && !t.trimmed().isEmpty())
        panelRed(Panel8->text());
}

void TfrEditor::panelRed(const QString& caption)
{
    // prevEntrySaved reads this property, so the caption and colour alone do not count as a mark.
    Panel8->setProperty("red", true);
    Panel8->setText(caption);
    // Each red marking tells the recovery keeper that the text changed, whereas panelUnred syncs
    // it instead.
    Panel8->setStyleSheet(QStringLiteral("QLabel { background: rgb(255,0,0); color: white; font-weight: bold; }"));
    if (recovery_)
        recovery_->changed();
}

void TfrEditor::panelUnred()
{
    Panel8->setProperty("red", false);
    Panel8->setText(QString());
    Panel8->setStyleSheet(QString());
    if (recovery_)
        recovery_->sync();
}

// True when the mark is not red. hasUnsavedChanges also compares the texts.
bool TfrEditor::prevEntrySaved() const { return !Panel8->property("red").toBool(); }

void TfrEditor::setXmlColour(const QColor& c)
{
    smXML->setPaper(c);
}

void TfrEditor::setEditorToLocked()
{
    // This clears the mark as well. Callers that want a red mark, such as offerRecoveredTexts and
    // restoreVersion, set it afterwards.
    readOnly_ = false;
    smXML->setReadOnly(false);
    setXmlColour(lockedColour());
    panelUnred();
}

void TfrEditor::setEditorToReadOnly(const QString& s)
{
    readOnly_ = true;
    smXML->setReadOnly(true);
    setXmlColour(readOnlyColour());
    // A blank caption gives an empty red panel. The red mark still counts as unsaved for
    // prevEntrySaved.
    panelRed(s.trimmed().isEmpty() ? QString() : s);
}

void TfrEditor::display_lbEntries_pos()
{
    const int i = resultList->itemIndex();
    const int n = resultList->count();
    // For example, row index 2 of 10 shows "3:10", and with no current row only "10" is shown.
    lbNum->setText(i >= 0 ? QStringLiteral("%1:%2").arg(i + 1).arg(n) : QString::number(n));
}

// ------------------------------------------------------------------------------------------------
// Querying

bool TfrEditor::queryFromEdit(const QString& q, Qt::KeyboardModifiers shift)
{
    // This question comes before the identity and entry checks, so declining it costs no save
    // prompt.
    if (q == QStringLiteral(".*") &&
        !ui::seam().question(QStringLiteral("Query is \".*\" and might yield a very large result. Do you want to to proceed?")))
        return false;
    // The entry stays until it may go: a new query replaces the list and the entry.
    if (!checkIdentity() || q.trimmed().isEmpty() || !mayReplaceEntry())
        return false;
    // True is returned here and in the other handled cases below even though nothing was listed.
    // Callers treat true as handled and go on to the tied editors.
    if (!isBasexConnection()) {
        ui::seam().message(QStringLiteral("This editor works with BaseX dictionaries only: the profile names no BaseX server (basexRest)."));
        return true;
    }
    log(QStringLiteral("Starting Basex query. This may take a while ..."));
    applyHttpSettings();
    bool res = false;
    QString type, requestAddress, query;
    // dictProfile, "id:" and "sid:" are handled before the template lookup, so only plain queries
    // reach the recent list.
    if (q.startsWith(QStringLiteral("dictProfile"))) {
        loadBasexEntry(QStringLiteral("dictProfile"), QStringLiteral("profile"), profile.tableName);
        return true;
    }
    if (q.startsWith(QStringLiteral("id:"))) {
        ui::seam().message(QStringLiteral("id is not possible with BaseX"));
        return true;
    }
    if (q.startsWith(QStringLiteral("sid:"))) {
        // The id is the text after the first colon. For example, "sid: abc" loads "abc" with the
        // type "any".
        loadBasexEntry(q.mid(q.indexOf(QLatin1Char(':')) + 1).trimmed(), QStringLiteral("any"), profile.tableName);
        return true;
    }
    QString prefix;
    // A query without its own "label:" takes the combo box's prefix.
    splitPrefixAndQuery(q, cbPrefix->currentText(), prefix, query);
    addToLBRepeat(recentQueryLine(prefix, query));
    const QString templ = getQueryTemplateFromPrefix(prefix, &type, smQueryTemplates->toPlainText());
    if (templ.trimmed().isEmpty()) {
        ui::seam().message(QStringLiteral("No query template for \"") + prefix + QStringLiteral("\""));
        return true;
    }
    session.debug = prot().debugOn;
    {
        // The query text is encoded before it goes into the template, and the "Don't Empty" box's
        // state is passed along with the list.
        const auto r = session.retrieveResults(templ.trimmed(), type, encodeQuery(query.trimmed()), profile.mainLangLabel,
                                               profile.displayString, cbKeepData->isChecked(), resultList->items());
        // A refused login ends here, without updating the hint, the no-results message or the
        // counter.
        if (r.authRefused)
            return true;
        res = r.filled;
        requestAddress = r.requestAddress;  // the source of the result-list preview
        lbQueryHint->setText(queryTemplateHint(prefix, smQueryTemplates->toPlainText()));
        // The message under the list is cleared when there are results. Otherwise it tells a
        // refusal from an empty answer.
        showNoResults(resultList->count() > 0 ? QString()
                      : !r.refusal.isEmpty() ? QStringLiteral("The query was refused: ") + r.refusal
                                             : QStringLiteral("No entries for \u201C") + recentQueryLine(prefix, query) + QStringLiteral("\u201D"));
    }
    display_lbEntries_pos();
    // Without a filled list, nothing is loaded and the tabs stay as they are.
    if (!res)
        return true;
    pcControl->setCurrentIndex(0);
    if (resultList->count() > 0) {
        // The row matching the query text is loaded first, or the first row if none matches.
        int i = findLBEntryFromString(query.trimmed(), resultList->items());
        if (i < 0)
            i = 0;
        resultList->setItemIndex(i);
        lastLBPos = i;
        display_lbEntries_pos();
        log(QStringLiteral("loadEntryFromListBox8: ") + resultList->getActRecType_fromLB());
        loadActEntry();
        // The multi-entry preview is requested only for templates other than "complete" that have
        // a request address, and only when the profile has a multiple-entries style.
        if (type != QLatin1String("complete") && !requestAddress.isEmpty()
            && !profile.multipleEntriesStyle.trimmed().isEmpty()) {
            preview_->resultsShown(requestAddress);
            if (onResultsShown)
                onResultsShown(this, requestAddress);
        }
        if (pcEditor->currentIndex() == 0)
            smXML->setFocus();
    }
    // Ctrl+Enter leaves the focus in the result list instead of the editor.
    if (shift == Qt::ControlModifier)
        lbEntries->setFocus();
    return true;
}

void TfrEditor::showNoResults(const QString& why)
{
    lbNoResults->setText(why);
    lbNoResults->setVisible(!why.isEmpty());
}

void TfrEditor::doTiedQueries(const QString& q)
{
    const EditorHost* host = editorHost();
    if (!host)
        return;
    // tieTo lists 1-based editor numbers, while getEditor takes 0-based ones. This editor is
    // skipped by pointer and by title.
    for (int n : tiedEditorNumbers(profile.tieTo)) {
        TfrEditor* other = host->getEditor(n - 1);
        if (!other || other == this || other->windowTitle() == windowTitle())
            continue;
        const QString t = tiedQueryText(q);
        other->edQuery->setText(t);
        // Each tied editor runs the query through its own checks, including its own save prompt
        // for the entry it shows.
        other->queryFromEdit(t);
    }
}

void TfrEditor::addToLBRepeat(const QString& s)
{
    // A non-empty result names where older queries were archived.
    const QString archive = ::addToLBRepeat(recentQueries, s, profile.tableName, NormalizedNow());
    if (!archive.isEmpty())
        log(QStringLiteral("Recent queries archived: ") + archive);
}

void TfrEditor::lbRecentQueriesClick(const QModelIndex& i)
{
    if (!i.isValid())
        return;
    const QString line = recentQueries.at(i.row());
    // The clicked line is removed because queryFromEdit adds the query again when it runs.
    recentQueries.removeAt(i.row());
    const int colon = line.indexOf(QLatin1Char(':'));
    // For example, "lemma: house" sets the prefix "lemma" and queries "house", while a line
    // without a colon keeps the current prefix.
    const QString prefix = colon >= 0 ? line.left(colon) : cbPrefix->currentText();
    const QString rest = (colon >= 0 ? line.mid(colon + 1) : line).trimmed();
    cbPrefix->setCurrentText(prefix);
    edQuery->setText(rest);
    pcControl->setCurrentIndex(0);
    queryFromEdit(rest);
}

void TfrEditor::sortedChanged(bool on)
{
    // The shown entry's id is read before sorting, so its row can be found again afterwards.
    const QString sid = getSID(getActText());
    setListSorted(resultList->items(), on, edMainLang->text());
    const int i = basex_lbItemFromSID(sid, resultList->items());
    if (i >= 0)
        resultList->setItemIndex(i);
    display_lbEntries_pos();
}

// ------------------------------------------------------------------------------------------------
// Loading

void TfrEditor::selectRecord()
{
    // isLocked and the disabled list keep a second click from starting a load while one is
    // running.
    if (resultList->itemIndex() < 0 || isLocked)
        return;
    isLocked = true;
    lbEntries->setEnabled(false);
    display_lbEntries_pos();
    const QString line = resultList->items().at(resultList->itemIndex());
    // Tied editors follow only a load that worked, with the row's text stripped of every "*".
    if (loadBasexEntry_syn(resultList->getActSid_fromLB(), resultList->getActRecType_fromLB(),
                           resultList->getActTablename_fromLB()))
        doTiedQueries(QString(line).remove(QLatin1Char('*')));
    isLocked = false;
    lbEntries->setEnabled(true);
    // Focus goes to the XML editor only if its tab is current and "Focus to Editor" is checked.
    // Otherwise it goes to the list.
    if (pcEditor->currentIndex() == 0 && cbFocus2Editor->isChecked())
        smXML->setFocus();
    else
        lbEntries->setFocus();
    // lastLBPos is where restoreListPosition returns when the shown id is not in the list.
    lastLBPos = resultList->itemIndex();
}

void TfrEditor::loadActEntry()
{
    loadBasexEntry_syn(resultList->getActSid_fromLB(), resultList->getActRecType_fromLB(),
                       resultList->getActTablename_fromLB());
}

void TfrEditor::showLoaded(const QString& text, bool readOnly, bool byId)
{
    QString formatted = formatXMLText(text);
    int caretLine = -1, caretCol = -1;
    if (byId) {
        formatted.remove(QStringLiteral("{caret}"));
        const int m = formatted.indexOf(QStringLiteral("**caret**"));
        if (m >= 0) {
            const QString before = formatted.left(m);
            caretLine = before.count(QLatin1Char('\n'));
            caretCol = m - (before.lastIndexOf(QLatin1Char('\n')) + 1);
            formatted.remove(m, 9);
        }
        // Only the first two lines are searched, so an xml:id deeper in the entry does not set
        // lastEntryXmlId.
        const QStringList firstLines = formatted.split(QLatin1Char('\n')).mid(0, 2);
        const QRegularExpression idRe(QStringLiteral("xml:id=\"([^\"]*)\""));
        const auto match = idRe.match(firstLines.join(QLatin1Char('\n')));
        lastEntryXmlId = match.hasMatch() ? match.captured(1) : QString();
    }
    int line = 0, col = 0;
    smXML->getCursorPosition(&line, &col);
    smXML->setReadOnly(false);
    setXmlText(formatted);
    sbType->setText(recordType(text));
    sbID->setText(lastLoadedID);
    // textmem takes the editor's text after formatting, so hasUnsavedChanges compares like with
    // like.
    textmem = smXML->text();
    // A fresh load is not a historical view, so a later save no longer goes through
    // restoreVersion.
    historicalDt_.clear();
    // The list shows the entry the editor shows (a save on the way may have moved it).
    if (const int i = basex_lbItemFromSID(lastLoadedID, resultList->items());
        i >= 0 && resultList->getActSid_fromLB() != lastLoadedID)
        resultList->setItemIndex(i);
    // Either state clears or sets the mark, so a loaded entry starts unmarked when it is editable.
    if (readOnly)
        setEditorToReadOnly(QStringLiteral("Read only"));
    else
        setEditorToLocked();
    preview_->entryLoaded(smXML->toPlainText());
    if (onEntryShown)
        onEntryShown(this, text);
    // The caret moves only for loads by id with the XML tab current: to the marker, or else back
    // to where it was.
    if (byId && pcEditor->currentIndex() == 0) {
        smXML->setFocus();
        if (caretLine >= 0)
            smXML->setCursorPosition(caretLine, caretCol);
        else
            smXML->setCursorPosition(line, col);
    }
}

bool TfrEditor::loadBasexEntry_syn(const QString& sid, const QString& type, const QString& tablename)
{
    // An empty sid and the id "tempID" load nothing. Identity is checked before the save prompt.
    if (sid.trimmed().isEmpty() || sid == QStringLiteral("tempID") || !checkIdentity() || !mayReplaceEntry())
        return false;
    applyHttpSettings();
    const auto r = session.loadBasexEntry_syn(sid, type, tablename);
    // Loads from the list skip the caret markers and leave lastEntryXmlId as it was.
    if (r.ok)
        showLoaded(r.text, r.readOnly, false);
    // The dictionary collector's "Load with entry" connects here when it exists.
    return r.ok;
}

bool TfrEditor::loadBasexEntry(const QString& sid, const QString& type, const QString& tablename)
{
    if (sid.trimmed().isEmpty() || !checkIdentity() || !mayReplaceEntry())
        return false;
    applyHttpSettings();
    const auto r = session.loadBasexEntry(sid, type, tablename);
    if (r.ok)
        showLoaded(r.text, r.readOnly, true);
    return r.ok;
}

void TfrEditor::prevEntry(bool)
{
    if (isLocked || !isBasexConnection())
        return;
    log(QStringLiteral("prevEntry"));
    // These flags are set for the duration of the step and restored at the end.
    freezeEles = true;
    allowKeyUpcheck = false;
    lbEntries->setEnabled(false);
    // The current row is found from the shown entry's id, not from the list selection.
    const int i = basex_lbItemFromSID(getSID(getActText()), resultList->items());
    if (i >= 0) {
        resultList->setItemIndex(i);
        // At the first row, i == 0 reloads row 0 even if stepping to -1 selects nothing.
        if (selectItemLB(lbEntries, i - 1) || i == 0) {
            if (i == 0)
                resultList->setItemIndex(0);
            loadBasexEntry(resultList->getActSid_fromLB(), resultList->getActRecType_fromLB(),
                           resultList->getActTablename_fromLB());
        }
        lastLBPos = resultList->itemIndex();
        log(QStringLiteral("lastLB: ") + QString::number(lastLBPos));
    }
    lbEntries->setEnabled(true);
    display_lbEntries_pos();
    freezeEles = false;
    allowKeyUpcheck = true;
}

void TfrEditor::nextEntry(bool)
{
    if (!isBasexConnection())
        return;
    log(QStringLiteral("5069: nextEntry"));
    freezeEles = true;
    allowKeyUpcheck = false;
    const int i = basex_lbItemFromSID(getSID(getActText()), resultList->items());
    if (i >= 0) {
        resultList->setItemIndex(i);
        // An entry is loaded only when selectItemLB reports that it selected the next row.
        if (selectItemLB(lbEntries, i + 1))
            loadBasexEntry(resultList->getActSid_fromLB(), resultList->getActRecType_fromLB(),
                           resultList->getActTablename_fromLB());
        lastLBPos = resultList->itemIndex();
    }
    display_lbEntries_pos();
    freezeEles = false;
    allowKeyUpcheck = true;
}

// ------------------------------------------------------------------------------------------------
// Keys

bool TfrEditor::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        // A key that editorKeyDown handled stops here and does not reach the widget.
        if (auto* w = qobject_cast<QWidget*>(o); w && editorKeyDown(w, static_cast<QKeyEvent*>(e)))
            return true;
    } else if (e->type() == QEvent::KeyRelease && o == lbEntries) {
        // After a key release in the list, the counter shows the row the keys moved to.
        display_lbEntries_pos();
    } else if (e->type() == QEvent::KeyRelease && o == edQuery && queryTranslation_) {
        // Only keys that typed something: moving the caret must not rewrite the text before it.
        const auto* k = static_cast<QKeyEvent*>(e);
        if (!k->isAutoRepeat() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            !k->text().isEmpty() && k->text().at(0).isPrint())
            translateQueryField();
    }
    return QMainWindow::eventFilter(o, e);
}

bool TfrEditor::editorKeyDown(QWidget* source, QKeyEvent* e)
{
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const int key = e->key();
    const bool ctrl = mods == Qt::ControlModifier;
    // The key lines (EditorCommands) have seen the key already; what follows is fixed.
    const bool queryField = source == edQuery || source == smQuery;
    // The XML editor keeps all of its keys here.
    if (source == smXML)
        return false;
    if (queryField) {
        // Enter in either query field runs the query, and tied editors follow only if it was
        // handled.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter)) {
            const QString text = source == edQuery ? edQuery->text() : smQuery->toPlainText();
            // The modifiers are passed on so that Ctrl+Enter keeps the focus in the result list.
            if (queryFromEdit(text.trimmed(), mods))
                doTiedQueries(text);
            raise();
            return true;
        }
        if (key == Qt::Key_Tab && mods == Qt::NoModifier) {
            lbEntries->setFocus();
            return true;
        }
        if (ctrl && key == Qt::Key_K) {
            cbKeepData->setChecked(!cbKeepData->isChecked());
            return true;
        }
        if (mods == Qt::AltModifier && key == Qt::Key_T) {
            toggleQueryTranslation();
            return true;
        }
        if (mods == Qt::NoModifier && key == Qt::Key_F12) {
            resize(808, 700);
            return true;
        }
        return false;
    }
    if (source == lbEntries) {
        lbEntriesKeyDown(e);
        // Only these keys are consumed, and only when lbEntriesKeyDown accepted them. An arrow
        // key, for example, is ignored there and reaches the list.
        return e->isAccepted() && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Delete ||
                                   (ctrl && key == Qt::Key_G));
    }
    if (source == smProfile && ctrl && key == Qt::Key_S) {
        saveProfile();
        return true;
    }
    if (source == smQueryTemplates && ctrl && key == Qt::Key_S) {
        if (!reDoProfile(true).isEmpty())
            ui::seam().message(QStringLiteral("Saved profile"));
        return true;
    }
    if (source == smHeader && ctrl && key == Qt::Key_S) {
        saveHeader();
        return true;
    }
    if (source == smHeader && ctrl && key == Qt::Key_L) {
        loadHeader();
        return true;
    }
    if (source == edFilter) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter fetches versions for the typed text. An empty text, or one starting "201",
            // fetches nothing.
            const QString t = edFilter->text().trimmed();
            // A date filter ("201…") has no request behind it yet.
            if (!t.isEmpty() && !t.startsWith(QStringLiteral("201"), Qt::CaseInsensitive))
                getVersions_basex(t);
            return true;
        }
        // F2 puts a fixed text into the filter.
        if (key == Qt::Key_F2) {
            edFilter->setText(QStringLiteral("2017-12-13.*"));
            return true;
        }
    }
    if ((source == edContentType || source == edTransferEncoding) && key == Qt::Key_F2) {
        auto* ed = static_cast<QLineEdit*>(source);
        const QString value = source == edContentType ? QStringLiteral("application/xml") : QStringLiteral("UTF8");
        // F2 switches between the default value and empty, and any other text is replaced by the
        // default. For example, "text/xml" becomes "application/xml", and a second F2 empties the
        // field.
        ed->setText(ed->text() == value ? QString() : value);
        return true;
    }
    if ((source == edBasexRest || source == edTableName) && key == Qt::Key_F2) {
        auto* ed = static_cast<QLineEdit*>(source);
        ed->setReadOnly(!ed->isReadOnly());
        return true;
    }
    return false;
}

void TfrEditor::toggleQueryTranslation()
{
    queryTranslation_ = !queryTranslation_;
    // The background shows whether translation is on, and eventFilter checks queryTranslation_ on
    // each key release.
    edQuery->setStyleSheet(QStringLiteral("QLineEdit { background: %1; }")
                               .arg((queryTranslation_ ? translationOn : translationOff).name()));
}

void TfrEditor::translateQueryField()
{
    // Only the text before the caret is translated, and the caret goes to where the translation
    // places it.
    const TailTranslation t =
        translateBeforeCaret(edQuery->text(), edQuery->cursorPosition(), QStringLiteral("any"), slTranslationKeys);
    if (!t.matched)
        return;
    edQuery->setText(t.text);
    edQuery->setCursorPosition(t.caret);
}

void TfrEditor::lbEntriesKeyDown(QKeyEvent* e)
{
    const int key = e->key();
    const bool ctrl = (e->modifiers() & Qt::ControlModifier) != 0;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        loadActEntry();
        e->accept();
    } else if (key == Qt::Key_Delete && !mayReplaceEntry()) {
        // Delete, with or without Ctrl, first asks whether the shown entry may be left.
        e->accept();  // the entry that would be replaced stays, and so does the list
    } else if (key == Qt::Key_Delete && ctrl) {
        // Ctrl+Delete removes the record on the server, but only with a current row, a
        // confirmation and an identity.
        if (!isBasexConnection()) {
            ui::seam().message(QStringLiteral("The focus for deleting has to be in the editor"));
        } else if (resultList->itemIndex() >= 0 && confirmDelete(resultList->getActSid_fromLB()) && checkIdentity()) {
            deleteBasexRecord(resultList->getActRecType_fromLB(), resultList->getActSid_fromLB());
        }
        e->accept();
    } else if (key == Qt::Key_Delete) {
        QList<int> rows;
        for (const QModelIndex& i : lbEntries->selectionModel()->selectedRows())
            rows << i.row();
        // Rows are removed from last to first so each removal leaves the remaining indices valid.
        // For example, rows 2 and 5 are removed as 5 then 2, and row 2, or the last row if fewer
        // remain, is loaded next.
        std::sort(rows.begin(), rows.end(), std::greater<int>());
        const int first = rows.isEmpty() ? -1 : rows.last();
        for (int r : rows)
            deleteLBItem(resultList->items(), r);
        if (resultList->count() > 0 && first >= 0) {
            resultList->setItemIndex(qMin(first, resultList->count() - 1));
            loadBasexEntry(resultList->getActSid_fromLB(), resultList->getActRecType_fromLB(),
                           resultList->getActTablename_fromLB());
        }
        lbEntries->setFocus();
        display_lbEntries_pos();
        e->accept();
    } else if (ctrl && key == Qt::Key_G) {
        QString s;
        // Ctrl+G copies every record's s1, each preceded by CRLF. A row without a record adds just
        // the CRLF.
        for (int i = 0; i < resultList->count(); ++i)
            s += QStringLiteral("\r\n") + (resultList->items().object(i) ? resultList->items().object(i)->s1 : QString());
        ui::seam().setClipboardText(s);
        ui::seam().message(QStringLiteral("Data is in clipboard"));
        e->accept();
    } else {
        e->ignore();
    }
}

// ------------------------------------------------------------------------------------------------
// Saving and deleting

void TfrEditor::btSaveClick()
{
    saveActRecord();
    // textmem is updated only when the save cleared the mark.
    if (prevEntrySaved())
        textmem = getActText();
}

bool TfrEditor::saveActRecord()
{
    QString text = getActText();
    // Wellformedness is checked first, so a broken text is never sent to the server.
    if (!entryParses(QStringLiteral("Can't save. Not wellformed: ")))
        return false;
    if (!isBasexConnection()) {
        ui::seam().message(QStringLiteral("This version only works with BaseX"));
        return false;
    }
    // A historical view is saved only through restoreVersion, which the user has to confirm.
    if (!checkIdentity() || (!historicalDt_.isEmpty() && !restoreVersion()))
        return false;
    applyHttpSettings();
    const QString before = text;
    // Creation data and a status may be added to the text here. The change is compared with the
    // text as it was before.
    commands_->addCreateRecord(text);
    addStatus(cbAutoStatus->isChecked(), profile.respString, text, cbStatus->currentText(), userId(),
              NormalizedToday(), editorType() == 0);
    if (text != before) {
        const bool red = !prevEntrySaved();
        const QString caption = Panel8->text();
        setActText(text);
        // setActText marks red only when the text differs from textmem. A mark that was off is
        // forced on with the old caption, so the added data counts as unsaved until the save
        // succeeds.
        if (!red)
            panelRed(caption);
        // The text is read back from the editor because setActText trims it, so the text sent
        // matches what is shown.
        text = getActText();
    }
    log(resultList->items().at(resultList->itemIndex()) + QStringLiteral(" (") + lastLoadedID + QLatin1Char(')'));
    session.displayString = profile.displayString;
    session.langid = profile.mainLangLabel;
    const EditorSession::Saved saved =
        session.saveBasexRecord(text, sbID->text().trimmed(), resultList->items(), profile.lemmaXPath);
    // A conflict is offered to the user first. saved.clean then decides whether the save counts.
    if (saved.conflict)
        showConflict(saved, recordType(text));
    if (!saved.clean)
        return false;
    isLocked = false;
    lbEntries->setEnabled(true);
    slSavedIDs << saved.id;
    sbID->setText(saved.id);
    sbType->setText(recordType(text));
    // After a clean save, textmem is the text as sent, and panelUnred below clears the mark.
    textmem = text;
    // The session may move the list to the saved record's row, for example after a change of
    // lemma.
    if (saved.selectIndex >= 0)
        resultList->setItemIndex(saved.selectIndex);
    panelUnred();
    // The version just kept shows at once when the list is in sight (else when it is shown).
    if (pcControl->currentWidget()->objectName() == QLatin1String("tsVersionHistory"))
        tsVersionHistoryShow();
    display_lbEntries_pos();
    if (onEntrySaved)
        onEntrySaved(this, savedEntry(text, profile));
    return true;
}

bool TfrEditor::restoreVersion()
{
    // Saving a "Historical" view replaces the current record: only on purpose, and with its lock.
    const QString id = entryXmlId(getActText());
    // Saving stops if the user declines or the record cannot be locked again.
    if (!confirmRestore(id, historicalDt_) || !session.relock(id))
        return false;
    session.forgetVersion();
    historicalDt_.clear();
    const QString text = getActText();
    setEditorToLocked();
    // textmem is cleared so the restored text counts as changed and setActText marks it red.
    textmem.clear();
    setActText(text);
    sbID->setText(id);
    sbType->setText(recordType(text));
    return true;
}

void TfrEditor::showConflict(const EditorSession::Saved& saved, const QString& type)
{
    const QString id = sbID->text().trimmed();
    if (!askToShowCurrent(id, saved.changedBy, saved.changedAt))
        return;
    // An empty answer shows nothing beside the editor.
    const QString current = session.adoptCurrent(type, id);
    if (!current.isEmpty())
        showBeside(this, QStringLiteral("Current version of ") + id, formatXMLText(current), smXML->font());
}

void TfrEditor::deleteBasexRecord(const QString& type, const QString& sid)
{
    int next = -1;
    try {
        // The session returns the row to show next, or a negative value for none. An HTTP failure
        // is shown and ends the method before anything here changes.
        next = session.deleteBasexRecord(type, sid, resultList->items());
    } catch (const HttpError& e) {
        ui::seam().message(e.reason());
        return;
    }
    if (sid == sbID->text().trimmed())
        emptyEntry();  // gone from the server: nothing of it to keep
    if (next >= 0) {
        resultList->setItemIndex(next);
        loadBasexEntry(resultList->getActSid_fromLB(), resultList->getActRecType_fromLB(),
                       resultList->getActTablename_fromLB());
    }
    display_lbEntries_pos();
}

void TfrEditor::deleteActRecord1()
{
    const QString id = sbID->text().trimmed();
    if (!confirmDelete(id))
        return;
    if (!checkIdentity())
        return;
    QString type = sbType->text().trimmed();
    // The type "cit" is sent as "example". Other types are sent as shown.
    if (type == QStringLiteral("cit"))
        type = QStringLiteral("example");
    deleteBasexRecord(type, id);
    display_lbEntries_pos();
}

void TfrEditor::DeleteallListboxrecords()
{
    if (!ui::seam().question(QStringLiteral("Do you really want to delete all items in the listbox?")))
        return;
    if (!ui::seam().question(
            QStringLiteral("This action is irreversible. Do you really want to delete all items in the listbox?")))
        return;
    if (!checkIdentity())
        return;
    prot().showLog();
    log(QStringLiteral("Bulk delete ... "));
    const QStringList failures = session.deleteAll(resultList->items(), [](int done, int count) {
        prot().spb(done, count);
        // processEvents inside the progress callback keeps the window painting during the loop.
        QApplication::processEvents();
    });
    if (failures.isEmpty()) {
        log(QStringLiteral("Bulk delete done "));
    } else {
        // Only the first 10 failures are listed after the full count. For example, 25 failures
        // show "25 records could not be deleted:" followed by ten lines.
        const QString report = QString::number(failures.size()) + QStringLiteral(" records could not be deleted:\n") +
                               failures.mid(0, 10).join(QLatin1Char('\n'));
        log(report);
        ui::seam().message(report);
    }
    display_lbEntries_pos();
}

// ------------------------------------------------------------------------------------------------
// Versions

void TfrEditor::tsVersionHistoryShow()
{
    if (!isBasexConnection())
        return;
    // The list is emptied first, so an empty editor leaves no stale versions behind.
    versions.clear();
    const QString id = entryXmlId(getActText());
    if (id.isEmpty()) {
        ui::seam().message(QStringLiteral("The editor is empty."));
        return;
    }
    getVersions_basex(id);
}

void TfrEditor::getVersions_basex(const QString& id)
{
    if (!checkIdentity())
        return;
    // Identity is checked here and not in the callers, so the filter's Enter and the tab switch
    // are both covered.
    session.getVersions_basex(id, versions);
}

void TfrEditor::lbHistoryDblClick()
{
    const QModelIndex i = lbHistory->currentIndex();
    const tso* o = i.isValid() ? versions.object(i.row()) : nullptr;
    // The shown entry must be allowed to go before a version replaces it.
    if (!o || !checkIdentity() || !mayReplaceEntry())
        return;
    QString address, text;
    try {
        text = session.getVersion(o->s1, o->s2, o->s3, &address);
    } catch (const HttpError& e) {
        log(e.url());
        ui::seam().message(e.reason());
        return;
    }
    log(address);
    // A version is only looked at: the current record's lock goes.
    unLockLastRecord();
    // A non-empty historicalDt_ is what makes saveActRecord go through restoreVersion. The "T" of
    // the version's s3 becomes a space.
    historicalDt_ = QString(o->s3).replace(QLatin1Char('T'), QLatin1Char(' '));
    setEditorToReadOnly(QStringLiteral("Historical"));
    Panel8->setProperty("red", false);
    Panel8->setStyleSheet(QStringLiteral("QLabel { background: rgb(179,89,0); color: white; font-weight: bold; }"));
    setActText(formatXMLText(text));
}

// ------------------------------------------------------------------------------------------------
// Validation

bool TfrEditor::entryParses(const QString& refusal)
{
    const QString text = getActText();
    const auto error = wellFormednessError(text);
    if (!error)
        return true;
    const QString why = refusal + error->describe();
    log(why);
    {
        // The error's line and column count from 1 and the editor's from 0, hence the -1.
        smXML->setCursorPosition(error->line - 1, error->column - 1);
        smXML->setFocus();
    }
    ui::seam().message(why);
    return false;
}

void TfrEditor::btValidateClick()
{
    if (!isBasexConnection()) {
        ui::seam().message(QStringLiteral("Validation only works with BaseX connection"));
        return;
    }
    validationClick();
}

void TfrEditor::validationClick()
{
    if (!isBasexConnection()) {
        ui::seam().message(QStringLiteral("Basex connection needed"));
        return;
    }
    if (!checkIdentity() || !entryParses(QStringLiteral("Not wellformed: ")))
        return;
    // An empty answer means valid. Anything else is logged raw and shown in readable form.
    const QString answer = session.validate(getActText());
    if (answer.trimmed().isEmpty()) {
        ui::seam().message(QStringLiteral("Valid"));
    } else {
        log(QStringLiteral("Validation error: ") + answer);
        ui::seam().message(readableValidationReport(answer));
    }
}

// ------------------------------------------------------------------------------------------------
// Header

void TfrEditor::loadHeader()
{
    // mayReplace lets a header with unsaved edits stay unless the user gives it up.
    if (!isBasexConnection() || !checkIdentity() || !pages_->mayReplace(smHeader))
        return;
    if (const auto header = session.getHeader())
        smHeader->setPlainText(*header);
}

bool TfrEditor::saveHeader()
{
    if (!isBasexConnection() || !checkIdentity())
        return false;
    const QString answer = session.putHeader(smHeader->toPlainText());
    // Only a save with no answer text counts, and the page stays unsaved otherwise.
    if (answer.isEmpty())
        pages_->markClean(smHeader);
    ui::seam().message(answer.isEmpty() ? QStringLiteral("Header saved") : answer);
    return answer.isEmpty();
}

void TfrEditor::getStatisticsForHeader()
{
    if (!isBasexConnection() || !checkIdentity())
        return;
    const QString answer = session.getStatistics().value_or(QString());
    if (answer.trimmed().isEmpty())
        return;
    const QString stats = prepareStatistics(answer, normalizedDate_(QDateTime::currentDateTime()));
    QString header = smHeader->toPlainText();
    // If the statistics cannot be placed in the header, they go to the clipboard instead.
    if (insertStatistics(header, stats)) {
        replaceAsEdit(smHeader, header);
        ui::seam().message(QStringLiteral("Inserted"));
    } else {
        ui::seam().setClipboardText(stats);
        ui::seam().message(QStringLiteral("Data is in clipboard"));
    }
}

void TfrEditor::insertChangeElement()
{
    // Inserted at the header's caret with the current normalized date and the user id.
    smHeader->insertPlainText(changeElement(normalizedDate_(QDateTime::currentDateTime()), userId()));
}

void TfrEditor::insertEmptyTeiHeader()
{
    setActText(emptyTeiHeader());
    sbType->setText(QStringLiteral("1"));
    sbID->clear();
    log(QStringLiteral("3"));
}

void TfrEditor::getStatisticsToClipboard()
{
    if (!isBasexConnection() || !checkIdentity())
        return;
    const auto answer = session.getStatistics();
    if (!answer)
        return;
    ui::seam().setClipboardText(*answer);
    ui::seam().message(QStringLiteral("Result set is in clipboard\r\n___________________________\r\n\r\n") + *answer);
}

// ------------------------------------------------------------------------------------------------
// Profile pages

Profile TfrEditor::profileFromControls() const
{
    // Starts from profile, so settings without a control on these pages are kept.
    Profile p = profile;
    p.queryTemplates = smQueryTemplates->toPlainText();
    p.keyTranslations = smKeyTranslations->toPlainText();
    p.singleNLElements = meSingleNL->toPlainText();
    p.doubleNLElements = meDoubleNL->toPlainText();
    p.respString = edRespString->text();
    // The address is passed through stripSlashes and the table name is trimmed before they go into
    // the profile.
    p.basexRest = stripSlashes(edBasexRest->text());
    p.tableName = edTableName->text().trimmed();
    p.lemmaXPath = edLemmaXPath->text();
    p.tieTo = edTieTo->text();
    p.mainLangLabel = edMainLang->text();
    p.requestContentType = edContentType->text();
    p.requestTransferEncoding = edTransferEncoding->text();
    p.statusProt = cbStatus->currentText();
    p.autoSave = cbAutoSave->isChecked();
    p.focusToEditor = cbFocus2Editor->isChecked();
    p.sortedDisplay = cbSorted->isChecked();
    p.browseInMainEditor = cbBrowseInMainEditor->isChecked();
    p.browseInBrowserForm = cbBrowseInBrowserForm->isChecked();
    p.showProfileTabsheet = cbShowProfileTabsheet->isChecked();
    // The command, form and styles pages write their own parts last, over the copy.
    commands_->storeInto(p);
    formEditor_->storeInto(p);
    stylesPage_->storeInto(p);
    return p;
}

QString TfrEditor::reDoProfile(bool save)
{
    // Without profile text and a path nothing is regenerated, but a save still runs and reports
    // its own refusal.
    if (!smProfile->toPlainText().trimmed().isEmpty() && !profilePath().trimmed().isEmpty()) {
        // What was typed into the profile text itself counts as much as the other pages.
        const Profile fromPages = profileFromControls();
        Profile p;
        // Edits typed into the profile text since it was shown are merged over the values from the
        // pages.
        if (!mergeProfileTextEdits(fromPages, shownProfileText_, smProfile->toPlainText(), p)) {
            ui::seam().message(QStringLiteral("Not wellformed (Profile page); nothing was regenerated or saved"));
            return QString();
        }
        bool ok = true;
        const QDateTime now = QDateTime::currentDateTime();
        // If ok is false, only a message warns. The text is still shown and profile replaced.
        const QString text = createProfileString(p, now, &ok);
        if (!ok)
            ui::seam().message(QStringLiteral("Not wellformed ..."));
        // The pages are refilled only if the merge changed something, judged by generating both
        // profiles with the same time stamp.
        profile = p;
        // The pages show the settings taken from the text.
        if (text != createProfileString(fromPages, now))
            applyProfileToControls();
        // shownProfileText_ becomes the new baseline for the next merge and for saveProfile's
        // group check.
        replaceAsEdit(smProfile, text);
        shownProfileText_ = text;
    }
    // Saving reports its own refusals (no file name, an empty or broken page).
    return save ? saveProfile() : QString();
}

QString TfrEditor::saveProfile()
{
    QString path = profilePath().trimmed();
    if (path.isEmpty()) {
        ui::seam().message(QStringLiteral("I need a name."));
        return QString();
    }
    const QString text = smProfile->toPlainText();
    // Texts under 10 characters count as empty and are only logged.
    if (text.size() < 10) {
        log(QStringLiteral("The profiles editor appears to be empty. "));
        return QString();
    }
    log(QStringLiteral("Saving profile: ") + path);
    // A path that does not exist as given has its "{profiles}" part replaced by the program
    // folder's profiles folder.
    if (!QFileInfo::exists(path))
        path.replace(QStringLiteral("{profiles}"), startDir() + QStringLiteral("profiles"));
    if (!isWellFormed(text)) {
        ui::seam().message(QStringLiteral("Not wellformed (") + path + QLatin1Char(')'));
        return QString();
    }
    if (!writeTextFile(path, text)) {
        ui::seam().message(QStringLiteral("Could not write ") + path);
        return QString();
    }
    log(QStringLiteral("Saved profile: ") + path);
    // The text on the page is saved; the other pages are saved when the profile is regenerated.
    pages_->markClean(smProfile);
    if (text == shownProfileText_)
        pages_->markGroupClean(QLatin1String(kProfilePages));
    ui::seam().message(QStringLiteral("Saved to ") + path);
    return path;
}

void TfrEditor::copyProfileToServer()
{
    if (smProfile->toPlainText().trimmed().isEmpty()) {
        ui::seam().message(QStringLiteral("No profile loaded ..."));
        return;
    }
    if (!isBasexConnection()) {
        ui::seam().message(QStringLiteral("Basex connection needed"));
        return;
    }
    if (checkIdentity() && session.storeProfile(smProfile->toPlainText()))
        ui::seam().message(QStringLiteral("The profile was copied to the server."));
}

void TfrEditor::getProfileFromServer()
{
    if (!isBasexConnection()) {
        ui::seam().message(QStringLiteral("Basex connection needed"));
        return;
    }
    // The fetch is refused while profile pages have edits the user keeps.
    if (!checkIdentity() || !pages_->mayReplaceGroup(QLatin1String(kProfilePages)))
        return;
    const QString text = session.fetchProfile();
    if (text.isEmpty())
        return;
    smProfile->setPlainText(text);
    // The current path is kept. An empty edNum keeps the title, and the window is not raised.
    dealWithProfileText(text, profilePath(), QString(), false);
}

void TfrEditor::offerReturnTo(const QString& caption, QWidget* back)
{
    btReturn->setText(caption);
    // Old connections are dropped, so only the latest return target is used.
    btReturn->disconnect();
    // QPointer becomes null if that window is deleted, and the click then only hides the button.
    connect(btReturn, &QPushButton::clicked, this, [this, back = QPointer<QWidget>(back)] {
        btReturn->hide();
        if (back) {
            back->show();
            back->raise();
            back->activateWindow();
        }
    });
    btReturn->show();
}

void TfrEditor::putIntoQueryField(const QString& q)
{
    show();
    raise();
    activateWindow();
    // The multi-line field is switched off so the text lands in the visible edQuery.
    if (queryControlAlt_)
        toggleQueryControlType();
    edQuery->setText(q);
    edQuery->setFocus();
}
