/*
 * Builds and runs the dictionary collector browser window: a tab set with the web page and its
 * text, the collector page, a list of recent addresses and the word form page. The web engine view
 * is made only on first use by view(); code that needs it either calls view() or checks wb_ first.
 * Words reach an editor from the query fields, on each change or on Enter, and from a one-second
 * timer. That timer is started by a left click in the page with Auto Query on, and it takes the
 * page selection over as the query through takeOverSelection and doQuery. Widget values and the
 * window size are read from the registry when the window is built and written back on destruction.
 */
#include "TfrExternalBrowser.h"

#include "TfrEditor.h"
#include "collector/collectorPage.h"
#include "collector/wordFormPage.h"
#include "collector/wordLookup.h"
#include "editorHost.h"
#include "namedwidget.h"
#include "protocol.h"
#include "resultListBox.h"
#include "uiseam.h"
#include "winutil.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QWebEngineView>

// Points at the first window built; only that window clears it again on destruction.
TfrExternalBrowser* frExternalBrowser = nullptr;

TfrExternalBrowser::TfrExternalBrowser(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // The markers 1 and 2 bracket construction in the global protocol.
    addGlobProt(QStringLiteral("Extbrows: 1"));
    setObjectName(QStringLiteral("frExternalBrowser"));
    setWindowTitle(QStringLiteral("Browser"));
    if (!frExternalBrowser)
        frExternalBrowser = this;

    pcMain = named<QTabWidget>(QStringLiteral("pcMain"), this);
    pcMain->addTab(buildBrowserPage(), QStringLiteral("Browser"));
    collector = new CollectorPage;
    // The collector pulls the current address and page text through these callbacks when it needs
    // them, instead of holding copies.
    collector->browserAddress = [this] { return edURL->text(); };
    collector->browserHtml = [this] { return smHTML->toPlainText(); };
    pcMain->addTab(collector, QStringLiteral("Dict. Collector"));
    meRecentURLs = named<QPlainTextEdit>(QStringLiteral("meRecentURLs"));
    meRecentURLs->setLineWrapMode(QPlainTextEdit::NoWrap);
    meRecentURLs->setToolTip(QStringLiteral("F5 on a line opens it"));
    meRecentURLs->installEventFilter(this);
    pcMain->addTab(meRecentURLs, QStringLiteral("Recent URLs"));
    wordForms = new WordFormPage;
    pcMain->addTab(wordForms, QStringLiteral("Word Forms"));
    // firstShown runs each time the collector tab becomes current, not only the first time.
    connect(pcMain, &QTabWidget::currentChanged, this, [this] {
        if (pcMain->currentWidget() == collector)
            collector->firstShown();
    });
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(pcMain);

    // One tick per second; tick() counts the ticks to delay the automatic query.
    timer.setInterval(1000);
    connect(&timer, &QTimer::timeout, this, &TfrExternalBrowser::tick);

    // Registry values overwrite the defaults given when the widgets were built, so the blank check
    // below also catches an empty stored editor number.
    getComponentsFromRegistry(this);
    for (QWidget* w : std::initializer_list<QWidget*>{meRecentURLs, cbAutoDelete, wordForms->smWordFormTemplate})
        getRegKey(w);
    if (edDefaultEditorNum->text().trimmed().isEmpty())
        edDefaultEditorNum->setText(QStringLiteral("1"));
    collector->loadTexts();
    // Stored coordinates can be negative; each one is raised to at least 1, so a stored x of -8
    // becomes 1 and y is treated the same.
    loadFormDim(this, 120, 120, 300, 650);
    if (x() < 0 || y() < 0)
        move(qMax(1, x()), qMax(1, y()));
    addGlobProt(QStringLiteral("Extbrows: 2"));
}

TfrExternalBrowser::~TfrExternalBrowser()
{
    // The timer stops first so no tick runs during teardown; the web view, if it was ever made, is
    // deleted explicitly before the settings are written, and deleting a null wb_ does nothing.
    timer.stop();
    delete wb_;
    setComponentsToRegistry(this);
    for (QWidget* w : std::initializer_list<QWidget*>{meRecentURLs, cbAutoDelete, wordForms->smWordFormTemplate})
        setRegKey(w);
    collector->saveTexts();
    saveFormDim(this);
    if (frExternalBrowser == this)
        frExternalBrowser = nullptr;
}

QWidget* TfrExternalBrowser::buildBrowserPage()
{
    // Kept in browserPage_ so openUrl can switch back to this page.
    browserPage_ = new QWidget;
    auto* bl = new QVBoxLayout(browserPage_);
    bl->setContentsMargins(2, 2, 2, 2);
    auto* row = new QHBoxLayout;
    auto* back = named<QPushButton>(QStringLiteral("btBack"), QStringLiteral("<--     Back"));
    auto* forward = named<QPushButton>(QStringLiteral("btForward"), QStringLiteral("Forward    -->"));
    auto* words = named<QPushButton>(QStringLiteral("btWordList"), QStringLiteral("Word list from selection"));
    auto* archive = named<QPushButton>(QStringLiteral("btArchiveImport"), QStringLiteral("Archive item"));
    archive->setToolTip(QStringLiteral("A new description from the archive item's meta.xml shown"));
    edURL = named<QLineEdit>(QStringLiteral("edURL"));
    row->addWidget(new QLabel(QStringLiteral("URL ")));
    row->addWidget(edURL, 1);
    row->addWidget(back);
    row->addWidget(forward);
    bl->addLayout(row);

    auto* f = new QFormLayout;
    edDefaultEditorNum = named<QLineEdit>(QStringLiteral("edDefaultEditorNum"), QStringLiteral("1"));
    edDictQuery = named<QLineEdit>(QStringLiteral("edDictQuery"));
    edWildcardSuffix = named<QLineEdit>(QStringLiteral("edWildcardSuffix"));
    edWildcardSuffix->setToolTip(QStringLiteral("F2: none, .*, *"));
    edDeleteStrings = named<QLineEdit>(QStringLiteral("edDeleteStrings"));
    edDeleteStrings->setToolTip(QStringLiteral("Comma-separated texts removed from a selected word with Auto Delete"));
    cbAutoDelete = named<QCheckBox>(QStringLiteral("cbAutoDelete"), QStringLiteral("Auto Delete"));
    cbAutoQuery = named<QCheckBox>(QStringLiteral("cbAutoQuery"), QStringLiteral("Auto Query"));
    edWebQuery = named<QLineEdit>(QStringLiteral("edWebQuery"));
    auto* checks = new QHBoxLayout;
    checks->addWidget(cbAutoDelete);
    checks->addWidget(cbAutoQuery);
    checks->addWidget(words);
    checks->addWidget(archive);
    checks->addStretch(1);
    f->addRow(QStringLiteral("Target Editor "), edDefaultEditorNum);
    f->addRow(QStringLiteral("Dict. Query  "), edDictQuery);
    f->addRow(QStringLiteral("Wildcard Suffix "), edWildcardSuffix);
    f->addRow(QStringLiteral("Delete strings "), edDeleteStrings);
    f->addRow(checks);
    f->addRow(QStringLiteral("WEB Query "), edWebQuery);
    bl->addLayout(f);

    pcBrowser_ = new QTabWidget;
    // This first tab stays an empty placeholder until view() puts the web view into it on first
    // use.
    pcBrowser_->addTab(new QWidget, QStringLiteral("Browser"));
    smHTML = named<QPlainTextEdit>(QStringLiteral("smHTML"));
    smHTML->setReadOnly(true);
    pcBrowser_->addTab(smHTML, QStringLiteral("HTML"));
    bl->addWidget(pcBrowser_, 1);
    // Filtered so a double-click copies the status message, which is the loaded address, to the
    // clipboard.
    sbBrowser = named<QStatusBar>(QStringLiteral("sbBrowser"));
    sbBrowser->installEventFilter(this);
    bl->addWidget(sbBrowser);

    // Back, Forward and the word list button go through view(), so pressing them before any page
    // was shown creates the engine.
    connect(back, &QPushButton::clicked, this, [this] { view()->back(); });
    connect(forward, &QPushButton::clicked, this, [this] { view()->forward(); });
    // The archive import reads the shown address and page text; the collector tab is brought
    // forward only when fromArchiveItem reports success.
    connect(archive, &QPushButton::clicked, this, [this] {
        if (collector->fromArchiveItem(edURL->text(), smHTML->toPlainText()))
            pcMain->setCurrentWidget(collector);
    });
    connect(words, &QPushButton::clicked, this, [this] { wordListFromSelection(view()->selectedText()); });
    // Runs on every edit of either field. A blank query does nothing; otherwise the timer is
    // stopped and the query is sent at once, so each keystroke in a non-blank query is a lookup
    // attempt that doQuery may still turn down.
    auto changed = [this] {
        if (edDictQuery->text().trimmed().isEmpty())
            return;
        timer.stop();
        prot().addLogString(QStringLiteral("edDictQueryChange"), false);
        prot().addLogString(QStringLiteral("Turning timer off: ") + edDictQuery->text(), false);
        doQuery();
    };
    connect(edDictQuery, &QLineEdit::textChanged, this, changed);
    connect(edDeleteStrings, &QLineEdit::textChanged, this, changed);
    // These fields are checked for Enter and F2 in eventFilter.
    for (QWidget* w : std::initializer_list<QWidget*>{edURL, edDictQuery, edDeleteStrings, edWildcardSuffix, edWebQuery})
        w->installEventFilter(this);
    return browserPage_;
}

// The engine starts with the first page shown, not with the program.
QString TfrExternalBrowser::selectedText() const { return wb_ ? wb_->selectedText() : QString(); }

QWebEngineView* TfrExternalBrowser::view()
{
    // The view goes into the placeholder tab with its own margin-free layout; the loadFinished
    // connection is what fills the HTML tab and the address field after each page.
    if (!wb_) {
        auto* host = pcBrowser_->widget(0);
        wb_ = named<QWebEngineView>(QStringLiteral("wbBrowser"), host);
        auto* l = new QVBoxLayout(host);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(wb_);
        connect(wb_, &QWebEngineView::loadFinished, this, &TfrExternalBrowser::pageLoaded);
        wb_->installEventFilter(this);
        // Mouse presses reach the page's render widget, not the view.
        connect(wb_, &QWebEngineView::loadStarted, this, [this] {
            // Looked up again at each load start, so whichever render widget the view has then
            // gets the filter.
            if (QWidget* proxy = wb_->focusProxy())
                proxy->installEventFilter(this);
        });
    }
    return wb_;
}

void TfrExternalBrowser::openUrl(const QUrl& url)
{
    // Both tab levels are switched so the page is visible even when the collector or the HTML tab
    // was current.
    pcMain->setCurrentWidget(browserPage_);
    pcBrowser_->setCurrentIndex(0);
    // The field shows the requested address at once; pageLoaded overwrites it with the address
    // finally loaded.
    edURL->setText(url.toString());
    show();
    raise();
    view()->load(url);
}

void TfrExternalBrowser::navigateFromAddressField()
{
    const QString address = edURL->text().trimmed();
    if (address.isEmpty())
        return;
    // The recent list stores the decoded form ("a%20b" is stored as "a b") and compares whole
    // lines exactly, while the browser still gets the address as typed.
    const QString decoded = QUrl::fromPercentEncoding(address.toUtf8());
    if (!meRecentURLs->toPlainText().split(QLatin1Char('\n')).contains(decoded))
        meRecentURLs->appendPlainText(decoded);
    openUrl(QUrl::fromUserInput(address));
}

void TfrExternalBrowser::pageLoaded(bool)
{
    prot().addLogString(QStringLiteral("WebBrowser1DocumentComplete (in)"), false);
    // The address is taken from the view, not from the field, so the address actually reached ends
    // up in the status bar and the field.
    const QUrl url = wb_->url();
    sbBrowser->showMessage(url.toString());
    edURL->setText(url.toString());
    prot().addLogString(QStringLiteral("getWBBrowserText (in)"), false);
    // The page answers later, and once more (empty) when it is destroyed.
    auto show = [html = QPointer<QPlainTextEdit>(smHTML)](const QString& s) {
        // The QPointer turns a late answer that comes after the text tab is gone into a no-op.
        if (!html)
            return;
        html->setPlainText(s);
        prot().addLogString(QStringLiteral("getWBBrowserText (out)"), false);
    };
    // A page whose path ends in .xml, in any letter case, is stored as the HTML from toHtml; other
    // pages are stored as their visible text from toPlainText.
    if (QFileInfo(url.path()).suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0)
        wb_->page()->toHtml(show);
    else
        wb_->page()->toPlainText(show);
    prot().addLogString(QStringLiteral("WebBrowser1DocumentComplete (out)"), false);
}

TfrEditor* TfrExternalBrowser::queryEditor() const
{
    bool ok = false;
    // Only the numbers 1 to 6 select an editor, shifted to the host's 0-based index: "3" asks
    // getEditor(2). "0", "7", text or a missing host give nullptr, and the query is dropped.
    const int n = edDefaultEditorNum->text().trimmed().toInt(&ok);
    return ok && n >= 1 && n <= 6 && editorHost() ? editorHost()->getEditor(n - 1) : nullptr;
}

void TfrExternalBrowser::doQuery(Qt::KeyboardModifiers modifiers)
{
    const QString q = edDictQuery->text().trimmed();
    // The countdown restarts on every call, even when the query is turned down, so tick waits
    // another three seconds.
    secCnt_ = 0;
    // queryWanted compares against the last query actually sent; lastQuery_ is only updated once
    // an editor has received the query.
    if (!queryWanted(q, lastQuery_))
        return;
    TfrEditor* ed = queryEditor();
    if (!ed)
        return;
    // The editor's own query field is filled too, so it shows what was asked.
    ed->edQuery->setText(q);
    ed->queryFromEdit(q, modifiers);
    lastQuery_ = q;
    // With exactly one hit the record is opened straight away, but only when prevEntrySaved() is
    // true.
    if (ed->resultList->count() == 1 && ed->prevEntrySaved()) {
        ed->resultList->setItemIndex(0);
        ed->selectRecord();
    }
}

void TfrExternalBrowser::takeOverSelection(const QString& selection)
{
    // selectionQuery returns a null string when the selection gives nothing to take over; an empty
    // but non-null result still replaces the query.
    const QString q = selectionQuery(selection, edDictQuery->text(), edDeleteStrings->text(), cbAutoDelete->isChecked(),
                                     edWildcardSuffix->text());
    if (q.isNull())
        return;
    // Setting the text fires the textChanged handler, which for a non-blank query stops the timer
    // and runs doQuery before the lines below.
    edDictQuery->setText(q);
    timer.stop();
    prot().addLogString(QStringLiteral("Turning timer off"), false);
}

void TfrExternalBrowser::tick()
{
    prot().addLogString(QStringLiteral("timer"), false);
    // Without a view there is no selection to take over; the timer itself only starts from a click
    // in the page.
    if (wb_)
        takeOverSelection(wb_->selectedText());
    // secCnt_ goes 1, 2, 3 on three ticks, and at 3 with Auto Query on the query is sent. doQuery
    // also resets the count, so a taken-over selection that queries restarts it too.
    if (++secCnt_ > 2 && cbAutoQuery->isChecked()) {
        doQuery();
        secCnt_ = 0;
    }
    prot().addLogString(QStringLiteral("Browser, count-down: ") + QString::number(secCnt_), false);
    prot().addLogString(timer.isActive() ? QStringLiteral("Turning timer on") : QStringLiteral("Turning timer off"), false);
}

void TfrExternalBrowser::wordListFromSelection(const QString& selection)
{
    // Only spaces split words: "a  b c" becomes the three lines a, b and c, while tabs and line
    // breaks stay inside the pieces.
    ui::seam().setClipboardText(selection.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char('\n')));
    ui::seam().message(QStringLiteral("Data is in clipboard."));
}

void TfrExternalBrowser::applyCollectorPage()
{
    // An unset callback counts as wanted, so the tab shows.
    pcMain->setTabVisible(pcMain->indexOf(collector), !collectorWanted || collectorWanted());
}

void TfrExternalBrowser::changeEvent(QEvent* e)
{
    // Applied when the window becomes active, so a change to the control window's box shows up the
    // next time this window is used.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        applyCollectorPage();
    QWidget::changeEvent(e);
}

bool TfrExternalBrowser::eventFilter(QObject* o, QEvent* e)
{
    // wordForms is set late in construction; until then events pass through unchanged.
    if (!wordForms)   // still being built
        return QWidget::eventFilter(o, e);
    // Presses reach either the view or its render widget; returning false lets the page still
    // handle the click after the timer has started.
    if (e->type() == QEvent::MouseButtonPress && (o == wb_ || (wb_ && o == wb_->focusProxy()))) {
        if (cbAutoQuery->isChecked() && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            timer.start();
        return false;
    }
    if (o == sbBrowser && e->type() == QEvent::MouseButtonDblClick) {
        // currentMessage is the address that pageLoaded showed.
        ui::seam().setClipboardText(sbBrowser->currentMessage());
        return true;
    }
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    const auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (o == edURL && enter) {
        navigateFromAddressField();
        return true;
    }
    if ((o == edDictQuery || o == edDeleteStrings) && enter) {
        doQuery(k->modifiers());
        // Ctrl+Enter brings this window back to the front, with focus in the query field, after
        // the query has run.
        if (k->modifiers() & Qt::ControlModifier) {
            raise();
            activateWindow();
            edDictQuery->setFocus();
        }
        return true;
    }
    if (o == edWildcardSuffix && k->key() == Qt::Key_F2) {
        // F2 steps through the suffix choices via nextWildcardSuffix.
        edWildcardSuffix->setText(nextWildcardSuffix(edWildcardSuffix->text()));
        return true;
    }
    if (o == edWebQuery && enter) {
        // Enter here only shows a message, and only when the active window is not an editor and
        // the target editor number finds none; the key is consumed either way.
        if (!qobject_cast<TfrEditor*>(QApplication::activeWindow()) && !queryEditor())
            ui::seam().message(QStringLiteral("At least one editor is needed."));
        return true;
    }
    if (o == meRecentURLs && k->key() == Qt::Key_F5) {
        // F5 opens the trimmed line under the caret; a blank line does nothing but still consumes
        // the key.
        const QString line = meRecentURLs->textCursor().block().text().trimmed();
        if (!line.isEmpty())
            openUrl(QUrl::fromUserInput(line));
        return true;
    }
    return QWidget::eventFilter(o, e);
}
