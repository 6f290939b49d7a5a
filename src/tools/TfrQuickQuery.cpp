/*
 * Runs a tool window for working through a list of tokens against a target entry editor
 * (actEditor_). The Tokens page holds smMain's lines inside "<doc>" and "</doc>". They are loaded
 * whole from an XML file, picked from it by XPath (each line then carries its node's XML on its
 * text block, shown in sm2), or built from clipboard text. Keys send the caret line as a query to
 * the target editor, move it to the stop words or turn it into a new entry. Other pages hold the
 * stop-word list, translation-dictionary lookups made into insertions through a template, a memory
 * of loaded files and a concordance viewer. The constructor restores files and settings and the
 * destructor writes them back, and eventFilter routes every key to tokenKey, stopKey or the page's
 * own case.
 */
#include "TfrQuickQuery.h"

#include "TfrEditor.h"
#include "actions/actionDispatcher.h"
#include "apputil.h"
#include "editorCommands.h"
#include "editorHost.h"
#include "fileutil.h"
#include "namedwidget.h"
#include "protocol.h"
#include "quickTokens.h"
#include "resultListBox.h"
#include "strutil.h"
#include "toolWindows.h"
#include "uiseam.h"
#include "winutil.h"
#include "xmlTextEdit.h"
#include "xmltext.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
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
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QVBoxLayout>

TfrQuickQuery* frQuickQuery = nullptr;

namespace {

// The line separator used when joining memo text and results.
const QString kCrLf = QStringLiteral("\r\n");

// The XML of the node a token line came from rides on the line's block.
class LineXml : public QTextBlockUserData {
public:
    explicit LineXml(const QString& x) : xml(x) {}
    QString xml;
};

QString blockXml(const QTextBlock& b)
{
    // Only setTokenLines puts user data on smMain's blocks, so the cast sees LineXml or null, and
    // null gives an empty string.
    auto* d = static_cast<LineXml*>(b.userData());
    return d ? d->xml : QString();
}

QPlainTextEdit* memo(const QString& name)
{
    auto* m = named<QPlainTextEdit>(name);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

QLineEdit* field(const QString& name, const QString& tip = QString())
{
    auto* e = named<QLineEdit>(name);
    e->setToolTip(tip);
    return e;
}

// Accepts both the main Return key and the keypad Enter.
bool isEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

// The lines of a text as the memo shows them (parser output uses LF).
QString crlf(const QString& s) { return QString(s).remove(QLatin1Char('\r')).replace(QLatin1Char('\n'), kCrLf); }

} // namespace

// concords_ gets the data folder path with a trailing '/'.
TfrQuickQuery::TfrQuickQuery(QWidget* parent) : QWidget(parent, Qt::Window), concords_(mkps({QStringLiteral("data")}) + QLatin1Char('/'))
{
    addGlobProt(QStringLiteral("frQuery: 1"));
    setObjectName(QStringLiteral("frQuickQuery"));
    setWindowTitle(QStringLiteral("Quick Query"));
    if (!frQuickQuery)
        frQuickQuery = this;
    installToolWindows();

    pcMain = named<QTabWidget>(QStringLiteral("pcMain"));
    pcMain->addTab(buildTokensPage(), QStringLiteral("Tokens"));
    pcMain->addTab(buildStopWordsPage(), QStringLiteral("Stop words"));
    pcMain->addTab(buildDictPage(), QStringLiteral("Trans. Dict."));
    pcMain->addTab(buildMemoryPage(), QStringLiteral("Memory"));
    pcMain->addTab(buildConcordsPage(), QStringLiteral("Concords"));
    auto* bar = named<QStatusBar>(QStringLiteral("sbMain"));
    bar->setSizeGripEnabled(false);
    // Five status labels are added, and only sbDoc gets stretch 1, so it takes the rest of the
    // bar.
    for (QLabel** l : {&sbActEditor, &sbToken, &sbPos, &sbNumber, &sbDoc}) {
        *l = new QLabel;
        bar->addWidget(*l, l == &sbDoc ? 1 : 0);
    }
    sbActEditor->setText(QStringLiteral("Act. Editor "));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 0);
    v->addWidget(pcMain);
    v->addWidget(bar);
    buildMenu();

    // The token list and the memory of the last run; a missing or broken file leaves them empty.
    const QString kept = lxd(appFile(QStringLiteral("quickQuery.txt")));
    if (wf__(kept))
        smMain->setPlainText(crlf(kept));
    // CRs are removed and empty lines skipped, so CRLF and LF files both give one item per path.
    lbMemory->addItems(readTextFile(appFile(QStringLiteral("quickQueryFiles.txt"))).remove(QLatin1Char('\r')).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    // This widget list must match the setRegKey list in the destructor so each setting is restored
    // from where it was stored.
    for (QWidget* w : std::initializer_list<QWidget*>{edFile, edTransDict, cbAutoClear, edStopFile, cbLoadOnStart, cbExactMatch, edSplitOn, edDisplayXPath, edLoadXPath})
        getRegKey(w);
    loadFormDim(this, 20, 120, 650, 300);
    // A window placed left of the screen edge is moved to x 0 and keeps its y.
    if (x() < 0)
        move(0, y());
    addGlobProt(QStringLiteral("frQuery: 2"));
    // Runs after getRegKey has restored the checkbox and the path, so the dictionary loads only
    // when both say so and the file exists.
    if (cbLoadOnStart->isChecked() && QFileInfo(edTransDict->text().trimmed()).isFile())
        loadTransDict();
    concords_.loadArabic();
}

TfrQuickQuery::~TfrQuickQuery()
{
    concords_.saveArabic();
    // The words that saved entries added would be gone with the window otherwise.
    concords_.saveAll();
    for (QWidget* w : std::initializer_list<QWidget*>{edFile, edTransDict, cbAutoClear, edStopFile, cbLoadOnStart, cbExactMatch, edSplitOn, edDisplayXPath, edLoadXPath})
        setRegKey(w);
    // Without messages, a token text that is not well-formed is silently not written, and the
    // previous file stays.
    saveToFile(appFile(QStringLiteral("quickQuery.txt")), false);
    QStringList mem;
    for (int i = 0; i < lbMemory->count(); ++i)
        mem << lbMemory->item(i)->text();
    // No empty file where there was none.
    if (!mem.isEmpty() || QFileInfo::exists(appFile(QStringLiteral("quickQueryFiles.txt"))))
        writeTextFile(appFile(QStringLiteral("quickQueryFiles.txt")), mem.join(kCrLf));
    saveFormDim(this);
    if (frQuickQuery == this)
        frQuickQuery = nullptr;
}

QString TfrQuickQuery::appFile(const QString& name) const { return mkps({name}); }

// ---------------------------------------------------------------------------------------------
// Pages

QWidget* TfrQuickQuery::buildTokensPage()
{
    auto* p = new QWidget;
    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(2, 2, 2, 2);
    auto* f = new QFormLayout;
    edFile = field(QStringLiteral("edFile"), QStringLiteral("Enter: load; double-click: choose an .xml file"));
    edLoadXPath = field(QStringLiteral("edLoadXPath"), QStringLiteral("the nodes that become tokens; blank: the whole file"));
    edDisplayXPath = field(QStringLiteral("edDisplayXPath"), QStringLiteral("the text shown for each node"));
    f->addRow(QStringLiteral("Document "), edFile);
    auto* xp = new QHBoxLayout;
    xp->addWidget(new QLabel(QStringLiteral("Load xPath")));
    xp->addWidget(edLoadXPath);
    xp->addWidget(new QLabel(QStringLiteral("Display xPath")));
    xp->addWidget(edDisplayXPath);
    v->addLayout(f);
    v->addLayout(xp);
    auto* split = named<QSplitter>(QStringLiteral("splTokens"));
    smMain = memo(QStringLiteral("smMain"));
    sm2 = memo(QStringLiteral("sm2"));
    split->addWidget(smMain);
    split->addWidget(sm2);
    split->setStretchFactor(0, 1);
    v->addWidget(split, 1);
    // Mouse clicks land on the viewport rather than on the editor, so its releases are watched to
    // follow caret moves.
    for (QWidget* w : {static_cast<QWidget*>(edFile), static_cast<QWidget*>(smMain), static_cast<QWidget*>(sm2), smMain->viewport()})
        w->installEventFilter(this);
    // Changing the document path refreshes the line count shown for smMain.
    connect(edFile, &QLineEdit::textChanged, this, &TfrQuickQuery::showCount);
    return p;
}

QWidget* TfrQuickQuery::buildStopWordsPage()
{
    auto* p = new QWidget;
    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(2, 2, 2, 2);
    auto* f = new QFormLayout;
    edStopFile = field(QStringLiteral("edStopFile"), QStringLiteral("Enter: load; double-click: choose an .xml file"));
    f->addRow(QStringLiteral("Document "), edStopFile);
    v->addLayout(f);
    smStop = memo(QStringLiteral("smStop"));
    smStop->setToolTip(QStringLiteral("F2: sort; Ctrl+S: save; F6: the target editor's result list"));
    // An empty document of two lines, so showStopCount shows 0.
    smStop->setPlainText(QStringLiteral("<doc>\r\n</doc>"));
    v->addWidget(smStop, 1);
    edStopFile->installEventFilter(this);
    smStop->installEventFilter(this);
    return p;
}

QWidget* TfrQuickQuery::buildDictPage()
{
    auto* p = new QWidget;
    auto* h = new QHBoxLayout(p);
    h->setContentsMargins(2, 2, 2, 2);
    auto* left = new QVBoxLayout;
    auto* f = new QFormLayout;
    edTransDict = field(QStringLiteral("edTransDict"), QStringLiteral("Enter: load; double-click: choose a word list"));
    edDictQuery = field(QStringLiteral("edDictQuery"), QStringLiteral("Enter: look up"));
    edSplitOn = field(QStringLiteral("edSplitOn"), QStringLiteral("separator of the right side's alternatives"));
    // Default separator; getRegKey in the constructor runs after this and may replace it.
    edSplitOn->setText(QStringLiteral("#"));
    f->addRow(QStringLiteral("Wordlist "), edTransDict);
    f->addRow(QStringLiteral("Query "), edDictQuery);
    f->addRow(QStringLiteral("Split on "), edSplitOn);
    left->addLayout(f);
    auto group = [](const QString& title, const QList<QRadioButton*>& buttons) {
        auto* g = new QGroupBox(title);
        auto* l = new QHBoxLayout(g);
        for (QRadioButton* b : buttons)
            l->addWidget(b);
        return g;
    };
    rbMatchLeft = named<QRadioButton>(QStringLiteral("rbMatchLeft"), QStringLiteral("Left"));
    rbMatchRight = named<QRadioButton>(QStringLiteral("rbMatchRight"), QStringLiteral("Right"));
    rbShowLeft = named<QRadioButton>(QStringLiteral("rbShowLeft"), QStringLiteral("Left"));
    rbShowRight = named<QRadioButton>(QStringLiteral("rbShowRight"), QStringLiteral("Right"));
    rbShowBoth = named<QRadioButton>(QStringLiteral("rbShowBoth"), QStringLiteral("Both"));
    rbMatchLeft->setChecked(true);
    rbShowBoth->setChecked(true);
    auto* groups = new QHBoxLayout;
    groups->addWidget(group(QStringLiteral("Match"), {rbMatchLeft, rbMatchRight}));
    groups->addWidget(group(QStringLiteral("Show"), {rbShowLeft, rbShowRight, rbShowBoth}));
    left->addLayout(groups);
    auto* checks = new QHBoxLayout;
    cbExactMatch = named<QCheckBox>(QStringLiteral("cbExactMatch"), QStringLiteral("Exact match"));
    cbAutoClear = named<QCheckBox>(QStringLiteral("cbAutoClear"), QStringLiteral("Auto. clear"));
    cbLoadOnStart = named<QCheckBox>(QStringLiteral("cbLoadOnStart"), QStringLiteral("Load on Start"));
    cbAutoClear->setChecked(true);
    for (QCheckBox* c : {cbExactMatch, cbAutoClear, cbLoadOnStart})
        checks->addWidget(c);
    left->addLayout(checks);
    smTemplate = memo(QStringLiteral("smTemplate"));
    smTemplate->setToolTip(QStringLiteral("Insert template; F2 cycles: translation, {string}, {tokens}, none"));
    smTemplate->setPlainText(defaultTranslationTemplate());
    left->addWidget(new QLabel(QStringLiteral("Insert template (F2)")));
    left->addWidget(smTemplate, 1);
    auto* right = new QVBoxLayout;
    lbHits = named<QListWidget>(QStringLiteral("lbHits"));
    meDetails = memo(QStringLiteral("meDetails"));
    meDetails->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    meDetails->setMaximumHeight(70);
    right->addWidget(lbHits, 1);
    right->addWidget(meDetails);
    h->addLayout(left, 1);
    h->addLayout(right, 1);
    for (QWidget* w : {static_cast<QWidget*>(edTransDict), static_cast<QWidget*>(edDictQuery),
                       static_cast<QWidget*>(edSplitOn), static_cast<QWidget*>(smTemplate), static_cast<QWidget*>(meDetails)})
        w->installEventFilter(this);
    // Choosing a hit shows its full text in meDetails.
    connect(lbHits, &QListWidget::currentTextChanged, meDetails, &QPlainTextEdit::setPlainText);
    return p;
}

QWidget* TfrQuickQuery::buildMemoryPage()
{
    lbMemory = named<QListWidget>(QStringLiteral("lbMemory"));
    lbMemory->setToolTip(QStringLiteral("Enter: load this document"));
    lbMemory->installEventFilter(this);
    return lbMemory;
}

QWidget* TfrQuickQuery::buildConcordsPage()
{
    auto* p = new QWidget;
    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    cbConcords = named<QComboBox>(QStringLiteral("cbConcords"));
    cbConcords->setMinimumContentsLength(20);
    auto* show = named<QPushButton>(QStringLiteral("btShowConcord"), QStringLiteral("Show Concord"));
    edFind = field(QStringLiteral("edFind"), QStringLiteral("Enter or F3 in the list: the next line holding this text"));
    top->addWidget(new QLabel(QStringLiteral("Concords")));
    top->addWidget(cbConcords);
    top->addWidget(show);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("Find ")));
    top->addWidget(edFind, 1);
    v->addLayout(top);
    smConcord = memo(QStringLiteral("smConcord"));
    smConcord->setReadOnly(true);
    smConcord->setToolTip(QStringLiteral("A view of the concordance; Ctrl+S saves every loaded concordance"));
    v->addWidget(smConcord, 1);
    connect(show, &QPushButton::clicked, this, &TfrQuickQuery::showConcord);
    edFind->installEventFilter(this);
    smConcord->installEventFilter(this);
    return p;
}

void TfrQuickQuery::buildMenu()
{
    smMain->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The actions sit on smMain's context menu; the keys named in their texts are handled
    // separately by tokenKey.
    auto add = [this](const QString& text, auto fn) {
        auto* a = new QAction(text, smMain);
        connect(a, &QAction::triggered, this, fn);
        smMain->addAction(a);
    };
    add(QStringLiteral("Create wordlist from text in clipboard (F3)"), [this] { createWordListFromText(false); });
    add(QStringLiteral("Create sorted wordlist from text in clipboard (F7)"), [this] { createWordListFromText(true); });
    add(QStringLiteral("Save (Ctrl. + S)"), [this] { saveToFile(edFile->text().trimmed(), true); });
    add(QStringLiteral("Delete Stopwords (F4)"), [this] { deleteStopWords(); });
    add(QStringLiteral("Query in Target Editor (F5)"), [this] { queryinTargetEditor(); });
    add(QStringLiteral("Go to Target Editor (F6)"), [this] { showTargetEditor(false); });
    add(QStringLiteral("Delete Act. Line (F8)"), [this] {
        QTextCursor c = smMain->textCursor();
        c.select(QTextCursor::BlockUnderCursor);
        c.removeSelectedText();
    });
    // Sends a synthetic F2 through tokenKey so the menu item takes the same path as the key,
    // including the target-editor check.
    add(QStringLiteral("Add to stop words (F2)"), [this] {
        QKeyEvent k(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        tokenKey(&k);
    });
    add(QStringLiteral("Delete all left matches"), [this] { deleteAllLeftMatches(); });
    add(QStringLiteral("Copy all records to clipboard"), [this] { copyAllRecords(); });
}

// ---------------------------------------------------------------------------------------------
// Target editor and translation dictionary

TfrEditor* TfrQuickQuery::actEditor() const { return actEditor_; }

void TfrQuickQuery::setActEditor(TfrEditor* ed)
{
    actEditor_ = ed;
    // A null editor leaves only the label's prefix.
    sbActEditor->setText(QStringLiteral("Act. Editor ") + (ed ? ed->windowTitle() : QString()));
}

void TfrQuickQuery::loadTransDict()
{
    const QString fn = edTransDict->text().trimmed();
    // A failed load leaves the previous status text and list colour; the tint marks a loaded
    // dictionary.
    if (!dict_.loadFile(fn))
        return;
    sbDoc->setText(QStringLiteral("Doc ") + QFileInfo(fn).fileName());
    lbHits->setStyleSheet(QStringLiteral("QListWidget { background: rgb(205,202,255); }"));
}

void TfrQuickQuery::queryTranslationOptions(const QString& token)
{
    if (cbAutoClear->isChecked())
        lbHits->clear();
    // The radio buttons become the numbers doDictQuery takes: match 1 or 2, show 1, 2 or 3, and
    // exact match 3 or else 0.
    const int match = rbMatchLeft->isChecked() ? 1 : 2;
    const int show = rbShowLeft->isChecked() ? 1 : rbShowRight->isChecked() ? 2 : 3;
    const QString r = dict_.doDictQuery(token, edSplitOn->text(), match, show, cbExactMatch->isChecked() ? 3 : 0);
    // Results come joined by CRLF; with Auto. clear off, the hits of successive queries
    // accumulate.
    if (!r.isEmpty())
        lbHits->addItems(r.split(kCrLf));
}

QString TfrQuickQuery::returnDictResultItem(int i) const
{
    // An index out of range gives an empty insertion.
    if (i < 0 || i >= lbHits->count())
        return QString();
    return dictResultInsertion(lbHits->item(i)->text(), smTemplate->toPlainText());
}

QString TfrQuickQuery::chosenInsertion() const
{
    // A selected current hit gives only its own insertion; otherwise each non-blank hit goes
    // through the template, and the results are joined. Example: hits "a", "", "b" with none
    // selected give two insertions.
    if (lbHits->currentRow() >= 0 && lbHits->currentItem()->isSelected())
        return returnDictResultItem(lbHits->currentRow());
    QStringList all;
    for (int i = 0; i < lbHits->count(); ++i)
        if (!lbHits->item(i)->text().trimmed().isEmpty())
            all << returnDictResultItem(i);
    return all.join(kCrLf);
}

// ---------------------------------------------------------------------------------------------
// Token list

void TfrQuickQuery::setTokenLines(const QList<TokenLine>& lines)
{
    QStringList texts;
    for (const TokenLine& l : lines)
        texts << l.text;
    smMain->setPlainText(wrapInDoc(texts));
    // Line 0 is "<doc>"; token i sits on line i + 1.
    QTextBlock b = smMain->document()->firstBlock().next();
    for (const TokenLine& l : lines) {
        // Lines without XML get no data, so moving the caret onto them leaves sm2 as it was.
        if (!l.xml.isEmpty())
            b.setUserData(new LineXml(l.xml));
        b = b.next();
    }
}

QStringList TfrQuickQuery::tokenLines() const
{
    QStringList l;
    // The list includes the "<doc>" and "</doc>" lines, so indexes match block numbers.
    for (QTextBlock b = smMain->document()->firstBlock(); b.isValid(); b = b.next())
        l << b.text();
    return l;
}

void TfrQuickQuery::setTokenLinesKeepingXml(const QStringList& lines)
{
    // Line by line, so every line keeps the XML it carries.
    QTextCursor c(smMain->document());
    c.beginEditBlock();
    int i = 0;
    // Lines are paired with blocks by index, so any edit done on the list must keep the line
    // count; blocks beyond the list are left as they are, and extra list lines are not added.
    for (QTextBlock b = smMain->document()->firstBlock(); b.isValid() && i < lines.size(); b = b.next(), ++i) {
        if (b.text() == lines.at(i))
            continue;
        c.setPosition(b.position());
        // The end excludes the block separator, so only the line's text is replaced and the block,
        // with its XML, stays.
        c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
        c.insertText(lines.at(i));
    }
    c.endEditBlock();
}

// The two wrapper lines are not counted: "<doc>", "a", "b", "</doc>" are 4 blocks and show 2.
void TfrQuickQuery::showCount() { sbNumber->setText(QStringLiteral("Number ") + QString::number(smMain->blockCount() - 2)); }

void TfrQuickQuery::showStopCount() { sbNumber->setText(QStringLiteral("Number ") + QString::number(smStop->blockCount() - 2)); }

void TfrQuickQuery::caretLineChanged()
{
    const QTextBlock b = smMain->textCursor().block();
    const QString xml = blockXml(b);
    // sm2 changes only when the caret line carries XML.
    if (!xml.isEmpty())
        sm2->setPlainText(xml);
    // tokenFromX takes a 1-based column, hence the + 1.
    sbToken->setText(QStringLiteral("Token ") + tokenFromX(b.text(), smMain->textCursor().positionInBlock() + 1));
    sbPos->setText(QStringLiteral("Pos. ") + QString::number(b.blockNumber()));
}

void TfrQuickQuery::createWordListFromText(bool sorted)
{
    const QStringList lines = wordListFromText(ui::seam().clipboardText(), sorted);
    // The new list gets a default path in the data folder, which is where Ctrl+S then saves it.
    edFile->setText(mkps({QStringLiteral("data"), QStringLiteral("newFile.xml")}));
    smMain->setPlainText(wrapInDoc(lines));
    showCount();
}

void TfrQuickQuery::addToMemory(const QString& path)
{
    // A path already in the list is neither added again nor moved; a new path goes to the top.
    if (lbMemory->findItems(path, Qt::MatchExactly).isEmpty())
        lbMemory->insertItem(0, path);
}

void TfrQuickQuery::loadQuickQueryText()
{
    const QString path = edFile->text().trimmed();
    if (!path.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive)) {
        ui::seam().message(QStringLiteral("You can only load xml documents"));
        return;
    }
    smMain->clear();
    // With a load XPath the lines come from the selected nodes and carry their XML; without one
    // the file is shown as plain text.
    if (!edLoadXPath->text().trimmed().isEmpty())
        setTokenLines(tokensFromDocument(readTextFile(path), edLoadXPath->text().trimmed(), edDisplayXPath->text().trimmed()));
    else
        smMain->setPlainText(crlf(lxd(path)));
    // The path is remembered whatever the load produced.
    addToMemory(path);
    showCount();
}

bool TfrQuickQuery::saveToFile(const QString& path, bool withMessages)
{
    const QString text = smMain->toPlainText();
    XmlDocument doc;
    // The text is parsed into doc, and doc.xml() is what gets written rather than the memo's raw
    // text.
    if (!wf__(text, &doc)) {
        if (withMessages)
            ui::seam().message(parseError(doc));
        return false;
    }
    if (!writeTextFile(path, doc.xml())) {
        if (withMessages)
            ui::seam().message(QStringLiteral("Could not write ") + path);
        return false;
    }
    if (withMessages)
        ui::seam().message(QStringLiteral("Saved to ") + path);
    return true;
}

void TfrQuickQuery::deleteStopWords()
{
    QStringList lines = tokenLines();
    // toPlainText separates lines with '\n', so the stop words split into one entry per line.
    const int n = ::deleteStopWords(lines, QString(smStop->toPlainText()).split(QLatin1Char('\n')), [] { pm_(); });
    setTokenLinesKeepingXml(lines);
    ui::seam().message(QStringLiteral("Deleted ") + QString::number(n) + QStringLiteral(" items from list."));
}

void TfrQuickQuery::deleteAllLeftMatches()
{
    if (!actEditor_)
        return;
    QStringList lines = tokenLines();
    ::deleteLeftMatches(lines, actEditor_->resultList->items().strings());
    setTokenLinesKeepingXml(lines);
}

void TfrQuickQuery::copyAllRecords()
{
    QString out;
    for (QTextBlock b = smMain->document()->firstBlock(); b.isValid(); b = b.next())
        if (!b.text().trimmed().isEmpty() && !blockXml(b).trimmed().isEmpty())
            out += kCrLf + blockXml(b);
    ui::seam().setClipboardText(out);
    ui::seam().message(QStringLiteral("Done"));
}

void TfrQuickQuery::showTargetEditor(bool focusList)
{
    if (!actEditor_)
        return;
    showWindow(actEditor_);
    if (focusList)
        actEditor_->lbEntries->setFocus();
    else
        actEditor_->smXML->setFocus();
}

void TfrQuickQuery::queryinTargetEditor()
{
    if (!actEditor_)
        return;
    const QTextCursor c = smMain->textCursor();
    const QString sel = c.selectedText().trimmed();
    // A selection of two or more characters (counted before trimming) is the query; otherwise the
    // whole caret line is used.
    const TokenQuery q = tokenQuery(c.selectedText().size() >= 2 ? sel : c.block().text());
    TfrEditor* ed = actEditor_;
    ed->edQuery->setText(q.token);
    if (!q.prefix.isEmpty())
        ed->cbPrefix->setCurrentText(q.prefix);
    ed->queryFromEdit(ed->edQuery->text().trimmed(), QApplication::keyboardModifiers() & Qt::ShiftModifier);
    // With exactly one result and the previous entry saved, the entry is opened and focus comes
    // back to smMain so the next line can be queried at once.
    if (ed->resultList->count() == 1 && ed->prevEntrySaved()) {
        ed->resultList->setItemIndex(0);
        ed->selectRecord();
        raise();
        activateWindow();
        smMain->setFocus();
    }
}

void TfrQuickQuery::insertItemInEditor()
{
    TfrEditor* ed = actEditor_;
    // Needs an editor with commands and at least one template; the first template is the one
    // inserted.
    if (!ed || !ed->commands() || ed->commands()->lbTemplates->count() == 0)
        return;
    const QString xml = sm2->toPlainText();
    ed->commands()->insertEntryTemplate(ed->commands()->lbTemplates->item(0)->text());
    if (!ed->commands()->isNewEntry())
        return;   // the entry shown could not go
    // The new entry's text is replaced by the caret line's XML, which then gets an ID and is
    // saved.
    ed->setActText(xml);
    ed->commands()->dispatcher().dealWithActions(KeySource::Other, Qt::NoModifier, QString(), Action::createID);
    ed->saveActRecord();
    showEditor(1);
    // Only the line's text is cleared; the empty line and its XML stay.
    QTextCursor c = smMain->textCursor();
    c.movePosition(QTextCursor::StartOfBlock);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.removeSelectedText();
}

// ---------------------------------------------------------------------------------------------
// Stop words and concordances

void TfrQuickQuery::saveStopWords()
{
    const QString path = edStopFile->text().trimmed();
    // A message appears only when sxd reports success.
    if (sxd(stopWordDocument(smStop->toPlainText()), path))
        ui::seam().message(QStringLiteral("Saved to ") + path);
}

void TfrQuickQuery::concordsChanged()
{
    cbConcords->clear();
    cbConcords->addItems(concords_.names());
    // The last concordance name becomes current.
    cbConcords->setCurrentIndex(cbConcords->count() - 1);
}

void TfrQuickQuery::showConcord()
{
    const ConcordList* c = concords_.concord(cbConcords->currentText());
    // An unknown name shows an empty view.
    smConcord->setPlainText(c ? c->lines() : QString());
}

void TfrQuickQuery::findInConcord()
{
    const QString what = edFind->text();
    if (what.isEmpty())
        return;
    // The search starts on the line after the caret, so repeated Enter or F3 moves on; it is
    // case-sensitive and does not wrap, so after the last match nothing happens.
    for (QTextBlock b = smConcord->textCursor().block().next(); b.isValid(); b = b.next())
        if (b.text().contains(what)) {
            QTextCursor c(b);
            smConcord->setTextCursor(c);
            smConcord->centerCursor();
            return;
        }
}

// ---------------------------------------------------------------------------------------------
// Keys and mouse

bool TfrQuickQuery::editorSwitchKey(QKeyEvent* k)
{
    // Only plain Ctrl counts, so Ctrl+3 opens editor 3 while Ctrl+Shift+3 is ignored.
    if (k->modifiers() != Qt::ControlModifier || k->key() < Qt::Key_1 || k->key() > Qt::Key_6)
        return false;
    showEditor(k->key() - Qt::Key_1 + 1);
    return true;
}

bool TfrQuickQuery::tokenKey(QKeyEvent* k)
{
    // Called for every key press in smMain, so without a target editor each key shows this
    // message.
    if (!actEditor_) {
        ui::seam().message(QStringLiteral("No editor assigned"));
        return false;
    }
    if (editorSwitchKey(k))
        return false;
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    QTextCursor c = smMain->textCursor();
    switch (k->key()) {
    case Qt::Key_S:
        if (ctrl)
            saveToFile(edFile->text().trimmed(), true);
        break;
    case Qt::Key_T:
        if (ctrl) {
            // The conversion is written back line by line, keeping each line's XML.
            setTokenLinesKeepingXml(persianLetters(tokenLines().join(QLatin1Char('\n'))).split(QLatin1Char('\n')));
            ui::seam().message(QStringLiteral("Conversion done"));
        }
        break;
    case Qt::Key_F2:
        if (ctrl) {
            insertItemInEditor();
        } else {
            // The caret line goes into the stop-word text before it is removed from the token
            // list.
            smStop->setPlainText(addStopWord(smStop->toPlainText(), c.block().text()));
            c.select(QTextCursor::BlockUnderCursor);
            if (!c.hasSelection()) {   // the first line has no line break before it
                c.movePosition(QTextCursor::StartOfBlock);
                // Selecting up to the next block takes the following line break, so the line
                // disappears without joining its neighbours.
                c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
            }
            c.removeSelectedText();
        }
        break;
    case Qt::Key_F3:
    case Qt::Key_F7:
        createWordListFromText(true);
        break;
    case Qt::Key_F4:
        deleteStopWords();
        break;
    case Qt::Key_F5:
        queryinTargetEditor();
        break;
    case Qt::Key_F6:
        showTargetEditor(false);
        break;
    case Qt::Key_F8:
        c.select(QTextCursor::BlockUnderCursor);
        c.removeSelectedText();
        break;
    default:
        break;
    }
    // Every path returns false, so the key still reaches smMain after its action.
    return false;
}

bool TfrQuickQuery::stopKey(QKeyEvent* k)
{
    // Without a target editor no stop-word key does anything, Ctrl+S included.
    if (!actEditor_)
        return false;
    if (k->key() == Qt::Key_F2) {
        smStop->setPlainText(sortedStopWords(smStop->toPlainText()));
        showStopCount();
    } else if (k->key() == Qt::Key_F6) {
        showTargetEditor(true);
    } else if (k->key() == Qt::Key_S && k->modifiers() == Qt::ControlModifier) {
        saveStopWords();
        // Only Ctrl+S is consumed; F2 and F6 also reach the memo.
        return true;
    }
    return false;
}

bool TfrQuickQuery::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        // Double-clicking one of the three path fields opens a file dialog in that file's folder,
        // or in the data folder when the field is blank.
        QLineEdit* ed = o == edFile ? edFile : o == edStopFile ? edStopFile : o == edTransDict ? edTransDict : nullptr;
        if (ed) {
            QString dir = QFileInfo(ed->text().trimmed()).absolutePath();
            if (ed->text().trimmed().isEmpty())
                dir = mkps({QStringLiteral("data")});
            const QString fn = ui::seam().openFileName(dir, ed == edTransDict ? QStringLiteral("*.txt") : QStringLiteral("*.xml"));
            if (!fn.isEmpty()) {
                ed->setText(fn);
                // A chosen word list is loaded at once; the other two paths load only on Enter.
                if (ed == edTransDict)
                    loadTransDict();
            }
            // Consumed even when the dialog is cancelled.
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonRelease && o == smMain->viewport())
        caretLineChanged();
    // Key release is used so the caret has already moved; the event is never consumed.
    if (e->type() == QEvent::KeyRelease) {
        if (o == smMain)
            caretLineChanged();
        else if (o == smStop)
            showStopCount();
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (o == smMain)
        return tokenKey(k);
    if (o == smStop)
        return stopKey(k);
    // On the dictionary page, Ctrl+1 to Ctrl+6 switch editors first.
    if (o == edDictQuery || o == edSplitOn || o == smTemplate || o == meDetails) {
        if (editorSwitchKey(k))
            return true;
        // F5 in the details memo shows the target editor but still reaches the memo.
        if (o == meDetails && k->key() == Qt::Key_F5)
            showTargetEditor(false);
        if (o == smTemplate && k->key() == Qt::Key_F2) {
            smTemplate->setPlainText(nextInsertTemplate(smTemplate->toPlainText()));
            return true;
        }
        if ((o == edDictQuery || o == edSplitOn) && isEnter(k)) {
            queryTranslationOptions(edDictQuery->text());
            return true;
        }
        return false;
    }
    if (isEnter(k)) {
        if (o == edFile) {
            loadQuickQueryText();
        } else if (o == edTransDict) {
            loadTransDict();
        } else if (o == edStopFile) {
            // A blank stop-word path leaves the list unchanged.
            if (!edStopFile->text().trimmed().isEmpty()) {
                smStop->setPlainText(crlf(lxd(edStopFile->text().trimmed())));
                showStopCount();
            }
        } else if (o == lbMemory && lbMemory->currentItem()) {
            // The Tokens page is shown before loading so the loaded list is visible.
            pcMain->setCurrentIndex(0);
            edFile->setText(lbMemory->currentItem()->text());
            loadQuickQueryText();
        } else if (o == edFind) {
            findInConcord();
        } else {
            // Enter in any other watched widget is left to it.
            return false;
        }
        return true;
    }
    if (o == smConcord && k->key() == Qt::Key_F3) {
        findInConcord();
        return true;
    }
    // Saves every loaded concordance, not only the one shown.
    if (o == smConcord && k->key() == Qt::Key_S && k->modifiers() == Qt::ControlModifier) {
        concords_.saveAll();
        return true;
    }
    return false;
}
