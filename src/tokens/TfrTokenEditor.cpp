/*
 * Builds the token editor window and ties its three tabs together: the file list, the vertical
 * display and the configuration. Loading passes the file list and the configured paths to the
 * TokenCorpus, then reloads the token list model. A search sends a TokenQuery through searchTokens
 * into the result model. Both models are built over m_corpus, and their row numbers are token
 * indices. Any selection in either list runs through selectToken and displayEntryFromLB to the
 * global frTokenDetail window. The event filters are installed while the pages are built, so they
 * must stay inert until the last control exists.
 */
#include "TfrTokenEditor.h"
#include "TfrEditor.h"

#include "TfrDisplay.h"
#include "TfrTokenDetail.h"
#include "actions/bookCitation.h"
#include "fileutil.h"
#include "protocol.h"
#include "tokenListModel.h"
#include "tokenSearch.h"
#include "uiseam.h"
#include "unsavedWork.h"
#include "winutil.h"
#include "xmlentities.h"
#include "xmltext.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

// Set by the first editor that is constructed, and cleared only by that same editor's destructor.
TfrTokenEditor* frTokenEditor = nullptr;

// Returns the same pointer it is given, so a widget can be created, named and stored in one
// expression.
template <class W>
static W* named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

TfrTokenEditor::TfrTokenEditor(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frTokenEditor"));
    setWindowTitle(QStringLiteral("Token Editor"));
    resize(600, 600);
    // Later instances leave the global alone; only the global instance registers the
    // goToTokenEditor opener below and removes it again.
    if (!frTokenEditor)
        frTokenEditor = this;
    // The models must exist before the pages are built, because buildDisplayPage hands them to the
    // list views; created later, the views would get null models.
    m_model = new TokenListModel(m_corpus, this);
    m_results = new TokenResultModel(m_corpus, this);
    m_pages = named(new QTabWidget(this), "pcTokens");
    m_pages->addTab(buildFilesPage(), QStringLiteral("Files"));
    m_pages->addTab(buildDisplayPage(), QStringLiteral("Vert. Display"));
    m_pages->addTab(buildConfPage(), QStringLiteral("Conf."));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->addWidget(m_pages);

    // Runs after every page is built, since keptControls returns the pointers the build functions
    // fill. The defaults below apply only where the stored value is blank, e.g. an empty display
    // frame becomes "7".
    for (QWidget* w : keptControls())
        getRegKey(w);
    if (m_displayFrame->text().trimmed().isEmpty())
        m_displayFrame->setText(QStringLiteral("7"));
    if (m_fixedArguments->text().trimmed().isEmpty())
        m_fixedArguments->setText(QStringLiteral("id"));
    if (m_profilePath->text().trimmed().isEmpty())
        m_profilePath->setText(mkps({QStringLiteral("data"), QStringLiteral("tokenEditorProfile"), QStringLiteral(".xml")}));
    // Checking a button here also fires its toggled handler, so the token list starts with the
    // matching file label (NoLabel).
    if (!m_showFNs->isChecked() && !m_showAbbrFNs->isChecked() && !m_noFNs->isChecked())
        m_noFNs->setChecked(true);
    loadFormDim(this, 20, 120, 600, 600);
    // An editor's goToTokenEditor brings the token work places up together.
    if (frTokenEditor == this)
        toolWindowOpeners().insert(QStringLiteral("goToTokenEditor"), [] {
            // Windows that do not exist are skipped; those that exist are shown and raised in this
            // order, and the editor itself ends up active.
            for (QWidget* w : {static_cast<QWidget*>(frTokenEditor), static_cast<QWidget*>(frTokenDetail),
                               static_cast<QWidget*>(frDisplay)})
                if (w) {
                    w->show();
                    w->raise();
                }
            frTokenEditor->activateWindow();
        });
}

// Unregisters the opener before the global pointer is cleared, then writes the same controls the
// constructor read back.
TfrTokenEditor::~TfrTokenEditor()
{
    if (frTokenEditor == this)
        toolWindowOpeners().remove(QStringLiteral("goToTokenEditor"));
    for (QWidget* w : keptControls())
        setRegKey(w);
    saveFormDim(this);
    if (frTokenEditor == this)
        frTokenEditor = nullptr;
}

QList<QWidget*> TfrTokenEditor::keptControls() const
{
    // The same list drives reading in the constructor and writing in the destructor, so both
    // always cover the same controls.
    return {m_files, m_search1, m_search2, m_tokenPath, m_textVal, m_sentElement, m_fixedArguments, m_xslt,
            m_displayFrame, m_itemHeight, m_profilePath, m_showFNs, m_showAbbrFNs, m_noFNs};
}

QWidget* TfrTokenEditor::buildFilesPage()
{
    auto* page = new QWidget;
    auto* lay = new QVBoxLayout(page);
    m_files = named(new QPlainTextEdit, "Memo1");
    m_files->setPlaceholderText(QStringLiteral("One file per line: path [abbreviation]  (.xml, .tei, .tks, .txt)"));
    // Key presses (F3) reach the edit itself, while mouse double clicks arrive at its viewport, so
    // both need the filter.
    m_files->installEventFilter(this);
    m_files->viewport()->installEventFilter(this);
    lay->addWidget(m_files);
    auto* row = new QHBoxLayout;
    auto* load = named(new QPushButton(QStringLiteral("Load Files")), "btLoadFiles");
    auto* save = named(new QPushButton(QStringLiteral("Save Files")), "btSaveFiles");
    connect(load, &QPushButton::clicked, this, &TfrTokenEditor::loadFiles);
    connect(save, &QPushButton::clicked, this, [this] { saveFiles(); });
    row->addWidget(load);
    row->addWidget(save);
    row->addStretch();
    lay->addLayout(row);
    return page;
}

QWidget* TfrTokenEditor::buildDisplayPage()
{
    auto* page = new QWidget;
    auto* lay = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    m_search1 = named(new QLineEdit, "edSearch1");
    m_search2 = named(new QLineEdit, "edSearch2");
    m_search1->setPlaceholderText(QStringLiteral("pattern, e.g. *ab* (2)N*"));
    m_search2->setPlaceholderText(QStringLiteral("second pattern"));
    m_distance = named(new QSpinBox, "edDistance");
    m_distance->setRange(0, 1000);
    m_distance->setToolTip(QStringLiteral("Distance"));
    // Both buttons perform the same exchange of the two patterns, whatever their arrow shows.
    auto* swap1 = new QPushButton(QStringLiteral(">"));
    auto* swap2 = new QPushButton(QStringLiteral("<"));
    for (QPushButton* b : {swap1, swap2}) {
        b->setFixedWidth(24);
        connect(b, &QPushButton::clicked, this, [this] {
            const QString a = m_search1->text();
            m_search1->setText(m_search2->text());
            m_search2->setText(a);
        });
    }
    m_search1->installEventFilter(this);
    m_search2->installEventFilter(this);
    row->addWidget(m_search1, 2);
    row->addWidget(swap1);
    row->addWidget(swap2);
    row->addWidget(m_search2, 2);
    row->addWidget(m_distance);
    lay->addLayout(row);
    auto* opts = new QHBoxLayout;
    m_noGreen = named(new QCheckBox(QStringLiteral("No green items")), "cbNoGreenItems");
    m_clear = named(new QCheckBox(QStringLiteral("Clear (Ctrl + C)")), "cbClear");
    m_clear->setChecked(true);
    m_case = named(new QCheckBox(QStringLiteral("Case")), "cbCase");
    m_vertPos = named(new QLineEdit, "edVertPos");
    m_vertPos->setMaximumWidth(90);
    m_vertPos->setPlaceholderText(QStringLiteral("Position"));
    opts->addWidget(m_noGreen);
    opts->addWidget(m_clear);
    opts->addWidget(m_case);
    opts->addStretch();
    opts->addWidget(new QLabel(QStringLiteral("Position")));
    opts->addWidget(m_vertPos);
    lay->addLayout(opts);

    auto* split = new QSplitter(Qt::Horizontal);
    m_lb1 = named(new QListView, "lb1");
    m_lb2 = named(new QListView, "lb2");
    for (QListView* v : {m_lb1, m_lb2}) {
        // Uniform item sizes and batched layout let the view handle long token lists without
        // measuring each row up front.
        v->setUniformItemSizes(true);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setLayoutMode(QListView::Batched);
        v->installEventFilter(this);
    }
    m_lb1->setModel(m_model);
    m_lb2->setModel(m_results);
    split->addWidget(m_lb1);
    split->addWidget(m_lb2);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    lay->addWidget(split, 1);
    m_sb2 = named(new QLabel, "sb2");
    m_resultBar = named(new QLabel, "sbResults");
    auto* bars = new QHBoxLayout;
    bars->addWidget(m_sb2, 3);
    bars->addWidget(m_resultBar, 2);
    lay->addLayout(bars);

    connect(m_search1, &QLineEdit::returnPressed, this, &TfrTokenEditor::search);
    connect(m_search2, &QLineEdit::returnPressed, this, &TfrTokenEditor::search);
    // The first character decides the direction: code points U+0590 to U+077F (Hebrew, Arabic and
    // Syriac blocks) give right-to-left, e.g. "אב"; an empty field gives left-to-right. The result
    // list follows the first pattern's direction.
    connect(m_search1, &QLineEdit::textChanged, this, [this](const QString& s) {
        const auto dir = !s.isEmpty() && s[0].unicode() >= 0x0590 && s[0].unicode() <= 0x077F ? Qt::RightToLeft : Qt::LeftToRight;
        m_search1->setLayoutDirection(dir);
        m_lb2->setLayoutDirection(dir);
    });
    // Keeps the distance tied to the second pattern: clearing that pattern sets it to 0, and
    // typing one while the distance is 0 raises it to 1.
    connect(m_search2, &QLineEdit::textChanged, this, [this](const QString& s) {
        if (s.trimmed().isEmpty())
            m_distance->setValue(0);
        else if (m_distance->value() <= 0)
            m_distance->setValue(1);
    });
    connect(m_lb1, &QListView::clicked, this, [this] { displayEntryFromLB(0); });
    // Turns the double-clicked token into a one-pattern query from its first tab-separated field,
    // e.g. "Haus\tNN" gives "Haus". The search itself is not run.
    connect(m_lb1, &QListView::doubleClicked, this, [this](const QModelIndex& ix) {
        m_search1->setText(m_corpus.text(ix.row()).section(QLatin1Char('\t'), 0, 0));
        m_search2->clear();
        m_distance->setValue(0);
    });
    connect(m_lb2, &QListView::clicked, this, [this](const QModelIndex& ix) { selectResult(ix.row()); });
    m_lb1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // With ActionsContextMenu, each action added to m_lb1 appears in the token list's right-click
    // menu.
    auto addAction = [this](const QString& text, auto fn) {
        auto* a = new QAction(text, m_lb1);
        connect(a, &QAction::triggered, this, fn);
        m_lb1->addAction(a);
    };
    addAction(QStringLiteral("Item to Clipboard"), [this] { ui::seam().setClipboardText(m_corpus.displayText(selectedToken())); });
    // -1 means every token, both for removeDoneMark and for tokensChanged.
    addAction(QStringLiteral("Remove Status of All Items"), [this] {
        m_corpus.removeDoneMark(-1);
        tokensChanged(-1);
    });
    addAction(QStringLiteral("Remove Status of This Item"), [this] {
        if (selectedToken() >= 0) {
            m_corpus.removeDoneMark(selectedToken());
            tokensChanged(selectedToken());
        }
    });
    addAction(QStringLiteral("Show Filename"), [this] {
        // A negative file index, for no selection or an unknown file, shows nothing.
        const int f = m_corpus.fileIndex(selectedToken());
        if (f >= 0)
            ui::seam().message(m_corpus.files()[f].path);
    });
    // The done marks are stripped only in XmlMode; in other modes the data is saved unchanged.
    addAction(QStringLiteral("Strip Status and Save Data"), [this] {
        if (m_corpus.loadType() == TokenCorpus::XmlMode) {
            m_corpus.removeDoneMark(-1);
            tokensChanged(-1);
        }
        saveFiles();
    });
    // The field takes the 0-based token index that showLb1Status writes; values that are not
    // numbers or out of range are ignored.
    connect(m_vertPos, &QLineEdit::returnPressed, this, [this] {
        bool ok = false;
        const int i = m_vertPos->text().toInt(&ok);
        if (ok && i >= 0 && i < m_corpus.count())
            selectToken(i);
    });
    return page;
}

QWidget* TfrTokenEditor::buildConfPage()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_tokenPath = named(new QLineEdit(QStringLiteral("//tei:w | //tei:pc")), "edTokenPath");
    m_textVal = named(new QLineEdit(QStringLiteral(".")), "edTextVal");
    m_sentElement = named(new QLineEdit, "edSentElement");
    m_fixedArguments = named(new QLineEdit, "edFixedArguments");
    m_xslt = named(new QLineEdit, "edXSLT");
    m_displayFrame = named(new QLineEdit, "edDisplayFrame");
    m_itemHeight = named(new QLineEdit, "edItemHeight");
    m_profilePath = named(new QLineEdit, "edProfilePath");
    form->addRow(QStringLiteral("xPath (tokens)"), m_tokenPath);
    form->addRow(QStringLiteral("xPath (text)"), m_textVal);
    form->addRow(QStringLiteral("Sent. path"), m_sentElement);
    form->addRow(QStringLiteral("Fixed root arguments"), m_fixedArguments);
    form->addRow(QStringLiteral("XSLT: File "), m_xslt);
    form->addRow(QStringLiteral("Display frame "), m_displayFrame);
    form->addRow(QStringLiteral("Item height"), m_itemHeight);
    auto* ids = new QHBoxLayout;
    m_showFNs = named(new QRadioButton(QStringLiteral("Show FNs")), "rbShowFNs");
    m_showAbbrFNs = named(new QRadioButton(QStringLiteral("Show abbr. FNs")), "rbShowAbbrFNs");
    m_noFNs = named(new QRadioButton(QStringLiteral("No FNs")), "rbNoFNs");
    for (QRadioButton* rb : {m_showFNs, m_showAbbrFNs, m_noFNs}) {
        ids->addWidget(rb);
        // toggled fires for both the button going off and the one going on. Each call recomputes
        // from all three buttons, so the final label is the same.
        connect(rb, &QRadioButton::toggled, this, [this] {
            m_model->setFileLabel(m_showFNs->isChecked() ? TokenListModel::FileName
                                  : m_showAbbrFNs->isChecked() ? TokenListModel::Abbreviation
                                                               : TokenListModel::NoLabel);
        });
    }
    form->addRow(QStringLiteral("File IDs"), ids);
    auto* prow = new QHBoxLayout;
    prow->addWidget(m_profilePath, 1);
    auto* save = named(new QPushButton(QStringLiteral("Save")), "btSaveProfile");
    prow->addWidget(save);
    form->addRow(QStringLiteral("Profile"), prow);
    m_profilePath->installEventFilter(this);
    connect(save, &QPushButton::clicked, this, [this] { sxd_(profile().toXml(), m_profilePath->text().trimmed()); });
    // Return loads the profile named by the trimmed path. If it cannot be read, the fields stay as
    // they are and a message names the path.
    connect(m_profilePath, &QLineEdit::returnPressed, this, [this] {
        TokenEditorProfile p;
        if (p.fromXml(lxd(m_profilePath->text().trimmed())))
            setProfile(p);
        else
            ui::seam().message(QStringLiteral("Could not read ") + m_profilePath->text().trimmed());
    });
    // A height of 0 or less, or a non-number, clears the style sheet and restores the default
    // rows; "18" gives 18px rows. It is applied only on Return, not to a value restored at
    // start-up.
    auto applyHeight = [this] {
        const int h = m_itemHeight->text().toInt();
        m_lb1->setStyleSheet(h > 0 ? QStringLiteral("QListView::item { height: %1px; }").arg(h) : QString());
    };
    connect(m_itemHeight, &QLineEdit::returnPressed, this, applyHeight);
    return page;
}

TokenEditorProfile TfrTokenEditor::profile() const
{
    TokenEditorProfile p;
    p.tokenPath = m_tokenPath->text();
    p.textVal = m_textVal->text();
    p.sentElement = m_sentElement->text();
    p.fixedArguments = m_fixedArguments->text();
    p.xslt = m_xslt->text();
    p.displayFrame = m_displayFrame->text();
    // Abbreviations is the fallback when neither No FNs nor Show FNs is checked.
    p.fileIds = m_noFNs->isChecked() ? TokenEditorProfile::NoFileNames
        : m_showFNs->isChecked()     ? TokenEditorProfile::FileNames
                                     : TokenEditorProfile::Abbreviations;
    return p;
}

void TfrTokenEditor::setProfile(const TokenEditorProfile& p)
{
    m_tokenPath->setText(p.tokenPath);
    m_textVal->setText(p.textVal);
    m_sentElement->setText(p.sentElement);
    m_fixedArguments->setText(p.fixedArguments);
    m_xslt->setText(p.xslt);
    m_displayFrame->setText(p.displayFrame);
    (p.fileIds == TokenEditorProfile::NoFileNames ? m_noFNs : p.fileIds == TokenEditorProfile::FileNames ? m_showFNs : m_showAbbrFNs)
        ->setChecked(true);
}

TokenLoadOptions TfrTokenEditor::loadOptions() const
{
    TokenLoadOptions o;
    // The load paths are trimmed here, whereas fixedRootArguments returns its field untrimmed.
    o.tokenPath = m_tokenPath->text().trimmed();
    o.textPath = m_textVal->text().trimmed();
    o.sentenceElement = m_sentElement->text().trimmed();
    return o;
}

QString TfrTokenEditor::fixedRootArguments() const { return m_fixedArguments->text(); }
QString TfrTokenEditor::xsltPath() const { return m_xslt->text().trimmed(); }

namespace {
const QString kSaveQuestion = QStringLiteral("Do you want to save token editor data?");
}

void TfrTokenEditor::loadFiles()
{
    // Loading replaces every token: unsaved edits are saved or dropped first, or nothing happens.
    if (m_corpus.isModified() && !mayLetGo(kSaveQuestion, [this] { return saveFiles(); }))
        return;
    prot().showLog();
    // Cleared before loading because result rows are token indices into the old corpus and would
    // point at the wrong tokens afterwards.
    m_results->setResults({});
    // Each line of the file list is passed to the corpus as one entry; progress goes to the log
    // window shown above.
    m_corpus.load(m_files->toPlainText().split(QLatin1Char('\n')), loadOptions(),
                  [](const QString& s) { prot().addLogString(s, false); });
    m_model->reload();
    m_lb1->setLayoutDirection(m_corpus.rightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    // Switches to the Vert. Display tab.
    m_pages->setCurrentIndex(1);
    logOkCount();
    // The XSLT style is loaded only when tokens were loaded.
    if (m_corpus.count() > 0 && frTokenDetail)
        frTokenDetail->loadStyle(xsltPath());
    showLb1Status();
    show();
    if (frTokenDetail)
        frTokenDetail->show();
}

bool TfrTokenEditor::saveFiles()
{
    // With nothing loaded there is nothing to lose, so true lets mayClose and loadFiles go on.
    if (m_corpus.files().isEmpty()) {
        if (m_corpus.loadType() != TokenCorpus::TextMode)
            ui::seam().message(QStringLiteral("Nothing loaded ..."));
        return true;
    }
    prot().showLog();
    // The corpus returns the files it could not write. Returning false makes mayLetGo refuse, so
    // closing or reloading is cancelled.
    const QStringList failed = m_corpus.save([](const QString& s) { prot().addLogString(s, false); });
    if (!failed.isEmpty()) {
        ui::seam().message(QStringLiteral("Could not save:\n") + failed.join(QLatin1Char('\n')));
        return false;
    }
    ui::seam().message(m_corpus.loadType() == TokenCorpus::XmlMode ? QStringLiteral("Saved ...") : QStringLiteral("Saving done"));
    return true;
}

bool TfrTokenEditor::mayClose()
{
    return !m_corpus.isModified() || mayLetGo(kSaveQuestion, [this] { return saveFiles(); });
}

int TfrTokenEditor::selectedToken() const
{
    const QModelIndex ix = m_lb1->currentIndex();
    // The token list model covers the whole corpus, so a row equals a token index.
    return ix.isValid() ? ix.row() : -1;
}

void TfrTokenEditor::selectToken(int i)
{
    if (i < 0 || i >= m_corpus.count())
        return;
    m_lb1->setCurrentIndex(m_model->index(i));
    m_lb1->scrollTo(m_model->index(i), QAbstractItemView::PositionAtCenter);
    showLb1Status();
}

const QList<int>& TfrTokenEditor::resultTokens() const { return m_results->results(); }

int TfrTokenEditor::selectedResult() const
{
    const QModelIndex ix = m_lb2->currentIndex();
    return ix.isValid() ? ix.row() : -1;
}

void TfrTokenEditor::selectResult(int row)
{
    // An invalid row, including -1 for no selection, gives a negative token and changes nothing.
    const int t = m_results->token(row);
    if (t < 0)
        return;
    m_lb2->setCurrentIndex(m_results->index(row));
    selectToken(t);
    m_resultBar->setText(QString::number(t));
    displayEntryFromLB(1);
}

QString TfrTokenEditor::createDisplayString(int i) const { return m_corpus.context(i, m_displayFrame->text().toInt()); }

void TfrTokenEditor::displayEntryFromLB(int assignOption)
{
    const int i = selectedToken();
    if (i < 0 || !frTokenDetail)
        return;
    // The style is reloaded only when the XSLT field changed, so an edited path takes effect at
    // the next display.
    if (xsltPath() != frTokenDetail->stylePath())
        frTokenDetail->loadStyle(xsltPath());
    const QString xml = withoutTeiNamespace(indentTokenXml(m_corpus.tokenXml(i)));
    // Tokens without an element are passed through char2xmlEntity for the preview only; setEntry
    // still receives the unprocessed XML.
    const QString shown = m_corpus.element(i).isNull() ? char2xmlEntity(xml) : xml;
    // The detail window is brought up only on the first display; later selections just update its
    // content.
    frTokenDetail->setEntry(xml, tokenDisplayDocument(createDisplayString(i), shown), !m_detailShown);
    m_detailShown = true;
    frTokenDetail->setAssignOption(assignOption);
    showLb1Status();
}

void TfrTokenEditor::search()
{
    if (frTokenDetail)
        frTokenDetail->show();
    // The result list is tinted for the duration of the search. processEvents lets the tint paint
    // before the search runs, and the progress callback keeps the window responsive.
    m_lb2->setStyleSheet(QStringLiteral("QListView { background: rgb(255,127,128); }"));
    QApplication::processEvents();
    TokenQuery q;
    q.first = m_search1->text();
    q.second = m_search2->text();
    q.distance = m_distance->value();
    q.skipDone = m_noGreen->isChecked();
    q.caseSensitive = m_case->isChecked();
    const TokenSearchResult r = searchTokens(m_corpus, q, [this](int i, int n) {
        m_resultBar->setText(QStringLiteral("%1  %2").arg(i).arg(n));
        QApplication::processEvents();
    });
    // With Clear unchecked, each search appends its results to the list instead of replacing it.
    if (m_clear->isChecked())
        m_results->setResults(r.tokens);
    else
        m_results->append(r.tokens);
    // -1 stands where the current index was shown during the search, e.g. "-1  12" for twelve
    // result rows.
    m_resultBar->setText(QStringLiteral("-1  %1").arg(m_results->rowCount()));
    m_lb2->setStyleSheet(QString());
    // An error message takes precedence; "No matches" appears only without an error, otherwise
    // focus moves to the results for keyboard stepping.
    if (!r.error.isEmpty())
        ui::seam().message(r.error);
    else if (r.tokens.isEmpty())
        ui::seam().message(QStringLiteral("No matches"));
    else
        m_lb2->setFocus();
}

void TfrTokenEditor::tokensChanged(int i)
{
    m_model->tokenChanged(i);
    showLb1Status();
}

void TfrTokenEditor::showLb1Status()
{
    const int n = m_corpus.count();
    const int done = m_corpus.doneCount();
    // The format is position | total | done:total (percent). E.g. row 4 selected, 200 tokens, 50
    // done gives "5   |   200   |   50:200 (25.0%)". With no tokens the percent is "0", avoiding a
    // division by zero.
    m_sb2->setText(QStringLiteral("%1   |   %2   |   %3:%2 (%4%)")
                       .arg(selectedToken() + 1)
                       .arg(n)
                       .arg(done)
                       .arg(n ? QString::number(100.0 * done / n, 'f', 1) : QStringLiteral("0")));
    m_vertPos->setText(QString::number(selectedToken()));
}

void TfrTokenEditor::logOkCount()
{
    const int n = m_corpus.okCount();
    prot().addLogString(QStringLiteral("OK count: %1").arg(n), false);
    // An integer percentage, or -1 when either count is 0; e.g. 37 OK out of 120 gives 30.
    prot().addLogString(QStringLiteral("OK count: %1%").arg(n && m_corpus.count() ? 100 * n / m_corpus.count() : -1), false);
}

void TfrTokenEditor::tokenListKey(int key)
{
    const int i = selectedToken();
    switch (key) {
    case Qt::Key_Insert:
        // An empty token is inserted at the selected row, or at 0 when nothing is selected.
        m_corpus.insertToken(qMax(0, i), QString());
        m_model->reload();
        selectToken(qMax(0, i));
        break;
    case Qt::Key_Delete:
        if (i < 0)
            return;
        m_corpus.removeToken(i);
        m_model->reload();
        // Selects the token that moved into the deleted row, or the last one. Deleting the only
        // token gives -1, which selectToken ignores.
        selectToken(qMin(i, m_corpus.count() - 1));
        break;
    case Qt::Key_F2:
        // Marking the same tokens done applies only in TextMode.
        if (i >= 0 && m_corpus.loadType() == TokenCorpus::TextMode) {
            m_corpus.markSameDone(i);
            tokensChanged(-1);
            logOkCount();
        }
        break;
    case Qt::Key_F3: {
        raise();
        activateWindow();
        m_search1->setFocus();
        // The first tab-separated field of the selected token goes to the clipboard and the window
        // title, ready for the first pattern field.
        const QString first = m_corpus.text(i).section(QLatin1Char('\t'), 0, 0);
        ui::seam().setClipboardText(first);
        setWindowTitle(first);
        break;
    }
    default:
        break;
    }
}

void TfrTokenEditor::lookUpInSpareEditor()
{
    // m_spare is a QPointer, so a destroyed spare editor reads as null here.
    if (!m_spare) {
        ui::seam().message(QStringLiteral("No spare editor window"));
        return;
    }
    m_spare->putIntoQueryField(m_search1->text());
    m_spare->offerReturnTo(QStringLiteral("Return to tokEd"), this);
}

bool TfrTokenEditor::eventFilter(QObject* o, QEvent* e)
{
    if (!m_profilePath) // events while the window is being built
        return QWidget::eventFilter(o, e);
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Returning true consumes the key, so the list view does not also act on it.
        if (o == m_lb1 && (key == Qt::Key_Insert || key == Qt::Key_Delete || key == Qt::Key_F2 || key == Qt::Key_F3)) {
            tokenListKey(key);
            return true;
        }
        if ((o == m_search1 || o == m_search2) && key == Qt::Key_F5) {
            lookUpInSpareEditor();
            return true;
        }
        // F5 removes only the result row, not the token, and moves the selection to the same row
        // or the last remaining one.
        if (o == m_lb2 && key == Qt::Key_F5) {
            const int row = selectedResult();
            m_results->removeResult(row);
            if (m_results->rowCount() > 0)
                m_lb2->setCurrentIndex(m_results->index(qMin(row, m_results->rowCount() - 1)));
            return true;
        }
        if (o == m_profilePath && key == Qt::Key_F2) {
            // Resets the profile path to the same default the constructor uses.
            m_profilePath->setText(mkps({QStringLiteral("data"), QStringLiteral("tokenEditorProfile"), QStringLiteral(".xml")}));
            return true;
        }
        if (o == m_files && key == Qt::Key_F3) {
            // F3 asks before resetting the IDs in the file named on the cursor's line; a negative
            // result is a failure, and err explains it.
            const QString line = TokenFileLine::parse(m_files->textCursor().block().text()).path;
            if (!line.isEmpty() && ui::seam().question(QStringLiteral("Do you want to reset IDs"))) {
                QString err;
                if (resetTokenIds(line, &err) < 0)
                    ui::seam().message(QStringLiteral("Could not reset IDs: ") + err);
            }
            return true;
        }
    } else if (e->type() == QEvent::KeyRelease && (o == m_lb1 || o == m_lb2)) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Home
            || key == Qt::Key_End) {
            if (o == m_lb1)
                displayEntryFromLB(0);
            else
                selectResult(selectedResult());
        }
    } else if (e->type() == QEvent::MouseButtonDblClick && o == m_files->viewport()) {
        const QString cur = TokenFileLine::parse(m_files->textCursor().block().text()).path;
        // The dialog starts in the folder of the current line's file, or in the home folder. The
        // chosen file is inserted as a new line above the current one.
        const QString fn = ui::seam().openFileName(cur.isEmpty() ? QDir::homePath() : QFileInfo(cur).path(),
                                                   QStringLiteral("Token files (*.xml *.tei *.tks *.txt)"));
        if (!fn.isEmpty()) {
            QTextCursor c = m_files->textCursor();
            c.movePosition(QTextCursor::StartOfBlock);
            c.insertText(fn + QLatin1Char('\n'));
        }
        // Consumed, so the double click does not also select a word in the file list.
        return true;
    }
    return QWidget::eventFilter(o, e);
}
