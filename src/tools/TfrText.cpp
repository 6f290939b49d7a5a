/*
 * A tool window with three tabs: a primary page holding the primary text (smText with its
 * companion smText1), a secondary text, two line searches and a pane of key labels; a config page
 * for the label file and window geometry lines; and a parallel page that merges two texts line by
 * line. Nearly all key and double-click handling goes through eventFilter, which dispatches by
 * source widget to primaryKey, secondaryKey, specEditKey or inline branches. The flags
 * bText1Changed and bText2Changed record unsaved primary and secondary text: they block automatic
 * reloads, are cleared by markSaved after each load or save, and drive the prompts in mayClose.
 * Function keys in the primary panes look up the key-label pane, where a plain label moves the
 * caret line into the secondary text and a bracketed list runs named functions that may reach a
 * target editor window. The first instance becomes frText and registers the "goToTextEditor"
 * opener, which the destructor removes again.
 */
#include "TfrText.h"

#include "TfrEditor.h"
#include "actions/bookCitation.h"
#include "editorCommands.h"
#include "editorHost.h"
#include "fileutil.h"
#include "formDims.h"
#include "namedwidget.h"
#include "resultListBox.h"
#include "strutil.h"
#include "text/textSaving.h"
#include "text/textWorkbench.h"
#include "textRecovery.h"
#include "uiseam.h"
#include "unsavedWork.h"
#include "windowRecovery.h"
#include "winutil.h"
#include "xmlTextEdit.h"
#include "xmlnav.h"
#include "xmltext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTextDocument>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QVBoxLayout>

// The first TfrText constructed; the constructor sets it only while it is null, and the destructor
// clears it only when it still points at that instance.
TfrText* frText = nullptr;

namespace {
// Switches off line wrap, so each text block shows as one screen line; caretLine, setCaretLine and
// the label keys all work on these blocks.
QPlainTextEdit* pane(const QString& name)
{
    auto* e = named<QPlainTextEdit>(name);
    e->setLineWrapMode(QPlainTextEdit::NoWrap);
    return e;
}
// The whole block holding the caret, without its line break.
QString caretLine(const QPlainTextEdit* e) { return e->textCursor().block().text(); }
// Replaces the caret block's text with s and leaves the caret after it. An empty s blanks the line
// but keeps its break, so the line count stays the same; an s containing '\n' turns the line into
// several blocks, which specEditKey and splitString rely on.
void setCaretLine(QPlainTextEdit* e, const QString& s)
{
    QTextCursor c = e->textCursor();
    c.movePosition(QTextCursor::StartOfBlock);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(s);
}
// QTextCursor reports block breaks inside a selection as U+2029, so they are turned into '\n' for
// callers that split on newlines. The result is empty when nothing is selected.
QString selected(const QPlainTextEdit* e) { return e->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')); }
// The suffix is lowercased, so "A.XML" counts as xml.
QString ext(const QString& fn) { return QFileInfo(fn).suffix().toLower(); }
// Only .xml (through lxd) and .txt files give text; any other extension gives an empty string, so
// loading such a file empties the pane.
QString loadFile(const QString& fn)
{
    if (ext(fn) == QLatin1String("xml"))
        return lxd(fn);
    if (ext(fn) == QLatin1String("txt"))
        return readTextFile(fn);
    return QString();
}
// Appends a named button with the given caption to l and returns it so the caller can connect its
// clicked signal.
QPushButton* button(QBoxLayout* l, const char* name, const char* caption)
{
    auto* b = named<QPushButton>(QLatin1String(name), QLatin1String(caption));
    l->addWidget(b);
    return b;
}
} // namespace

// The tab pages must be built before the field loops below, because those loops and the opener use
// the members the build functions assign.
TfrText::TfrText(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frText"));
    setWindowTitle(QStringLiteral("Text"));
    // Later instances work on their own but never become the global and register no opener.
    if (!frText)
        frText = this;
    pcMain = named<QTabWidget>(QStringLiteral("pcMain"), this);
    pcMain->addTab(buildPrimaryPage(), QStringLiteral("Primary"));
    pcMain->addTab(buildConfigPage(), QStringLiteral("Config"));
    pcMain->addTab(buildParallelPage(), QStringLiteral("Paralleloscope"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(pcMain);
    // getRegKey is applied to these fields and setRegKey to the same list in the destructor, so a
    // field added to one list belongs in the other.
    for (QWidget* w : std::initializer_list<QWidget*>{cbFN, edSecondaryFN, edBibl, edInsertTemplate, smLineLabels, edLabelFileName,
                                                      smSizesText, edLeftLabel, edRightLabel, edParBibl})
        getRegKey(w);
    loadFormDim(this, 120, 120, 500, 690);
    // recovery_ is synced by markSaved after every load or save and is offered once by the opener
    // below before the window shows.
    recovery_ = keepTextEditorTexts(this);
    if (frText == this)
        toolWindowOpeners().insert(QStringLiteral("goToTextEditor"), [this] {
        recovery_->offerOnce();
        show();
        raise();
        activateWindow();
        smText->setFocus();
    });
}

TfrText::~TfrText()
{
    for (QWidget* w : std::initializer_list<QWidget*>{cbFN, edSecondaryFN, edBibl, edInsertTemplate, smLineLabels, edLabelFileName,
                                                      smSizesText, edLeftLabel, edRightLabel, edParBibl})
        setRegKey(w);
    saveFormDim(this);
    // Only the global instance unregisters the opener and resets frText; a later instance leaves
    // both alone.
    if (frText == this) {
        toolWindowOpeners().remove(QStringLiteral("goToTextEditor"));
        frText = nullptr;
    }
}

// The left column holds two result lists, each with a status bar that shows its hit count, above
// the key-label pane. The right column holds the file, search and settings rows above a splitter
// of smText, smText1, cmSpecEdit and the secondary pane with its own file row.
QWidget* TfrText::buildPrimaryPage()
{
    auto* page = new QWidget;
    // Left column: searches and the key labels.
    auto* left = new QWidget;
    auto* ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    lbRes = named<QListWidget>(QStringLiteral("lbRes"));
    lbRes2 = named<QListWidget>(QStringLiteral("lbRes2"));
    sb1 = named<QStatusBar>(QStringLiteral("sb1"));
    sb2 = named<QStatusBar>(QStringLiteral("sb2"));
    // Each line of this pane binds a function key to a label or to a bracketed function list;
    // dealWithText reads it through findIdentifier whenever such a key is pressed.
    smLineLabels = pane(QStringLiteral("smLineLabels"));
    smLineLabels->setToolTip(QStringLiteral("F3=label or F7=[function,…] per line; F2 fills in the usual labels; Ctrl+S saves to the label file"));
    for (QWidget* w : std::initializer_list<QWidget*>{lbRes, sb1, lbRes2, sb2})
        ll->addWidget(w);
    ll->addWidget(new QLabel(QStringLiteral("Keys")));
    ll->addWidget(smLineLabels);

    auto* right = new QWidget;
    auto* rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    auto* files = new QFormLayout;
    cbFN = named<QComboBox>(QStringLiteral("cbFN"));
    cbFN->setEditable(true);
    edSecondaryFN = named<QLineEdit>(QStringLiteral("edSecondaryFN"));
    auto* fnRow = new QHBoxLayout;
    fnRow->addWidget(cbFN, 1);
    connect(button(fnRow, "btLoadPrimary", "Load"), &QPushButton::clicked, this, &TfrText::loadPrimary);
    // This row is not added to the file form above; it is placed in the secondary pane's form
    // further down.
    auto* secRow = new QHBoxLayout;
    secRow->addWidget(edSecondaryFN, 1);
    connect(button(secRow, "btLoadSecondary", "Load"), &QPushButton::clicked, this, &TfrText::loadSecondary);
    files->addRow(QStringLiteral("File "), fnRow);
    edSearch = named<QLineEdit>(QStringLiteral("edSearch"));
    edSearch2 = named<QLineEdit>(QStringLiteral("edSearch2"));
    cbFromActPos = named<QCheckBox>(QStringLiteral("cbFromActPos"), QStringLiteral("Search From Act Cursor Pos."));
    edBibl = named<QLineEdit>(QStringLiteral("edBibl"));
    edInsertTemplate = named<QLineEdit>(QStringLiteral("edInsertTemplate"));
    // Starts as "1"; targetEditor accepts only 1 to 6.
    edTargetEditor = named<QLineEdit>(QStringLiteral("edTargetEditor"), QStringLiteral("1"));
    auto* searchRow = new QHBoxLayout;
    for (auto [label, w] : {std::pair{"Search ", edSearch}, {"Search 2 ", edSearch2}}) {
        searchRow->addWidget(new QLabel(QLatin1String(label)));
        searchRow->addWidget(w);
    }
    searchRow->addWidget(cbFromActPos);
    auto* settingsRow = new QHBoxLayout;
    for (auto [label, w] : {std::pair{"Bibl. ", edBibl}, {"Ins. Templ. ", edInsertTemplate}, {"Target Editor ", edTargetEditor}}) {
        settingsRow->addWidget(new QLabel(QLatin1String(label)));
        settingsRow->addWidget(w);
    }
    edTargetEditor->setMaximumWidth(40);
    rl->addLayout(files);
    rl->addLayout(searchRow);
    rl->addLayout(settingsRow);
    smText = pane(QStringLiteral("smText"));
    smText1 = pane(QStringLiteral("smText1"));
    cmSpecEdit = named<QLineEdit>(QStringLiteral("cmSpecEdit"));
    smSecondary = pane(QStringLiteral("smSecondary"));
    auto* secondary = new QWidget;
    auto* sl = new QVBoxLayout(secondary);
    sl->setContentsMargins(0, 0, 0, 0);
    auto* secFiles = new QFormLayout;
    secFiles->addRow(QStringLiteral("FN "), secRow);
    sl->addLayout(secFiles);
    sl->addWidget(smSecondary, 1);
    auto* panes = new QSplitter(Qt::Vertical);
    panes->addWidget(smText);
    panes->addWidget(smText1);
    panes->addWidget(cmSpecEdit);
    panes->addWidget(secondary);
    panes->setSizes({300, 80, 30, 250});
    rl->addWidget(panes, 1);

    auto* split = new QSplitter;
    split->addWidget(left);
    split->addWidget(right);
    split->setSizes({150, 350});
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(split);

    // eventFilter identifies widgets by comparing o with these members. The editable combo also
    // needs the filter on its line edit, because the combo's key events arrive there.
    for (QWidget* w : std::initializer_list<QWidget*>{smText, smText1, smSecondary, cmSpecEdit, edSearch, edSearch2, smLineLabels,
                                                      edSecondaryFN, cbFN})
        w->installEventFilter(this);
    cbFN->lineEdit()->installEventFilter(this);
    edSecondaryFN->installEventFilter(this);
    // Whatever changes a text marks it, typed characters the keys do not handle included.
    for (QPlainTextEdit* e : {smText, smText1, smSecondary})
        connect(e->document(), &QTextDocument::modificationChanged, this, [this, e](bool changed) {
            // modificationChanged fires only on transitions, so only becoming modified is
            // recorded; the flag is cleared only by markSaved, whose setModified(false) emits
            // false, and this lambda ignores false.
            if (changed)
                (e == smSecondary ? bText2Changed : bText1Changed) = true;
        });
    connect(cbFN, &QComboBox::currentTextChanged, this, [this] {
        // A changed file name loads automatically only after the window has first been activated,
        // so changes made during construction load nothing, and only while the text is unchanged;
        // otherwise Enter or the Load button loads it, and loadPrimary asks first.
        if (!bText1Changed && activated_)
            loadPrimary();
    });
    connect(edSecondaryFN, &QLineEdit::textChanged, this, [this] {
        if (!bText2Changed && activated_)
            loadSecondary();
    });
    auto jump = [this](QListWidget* lb) {
        connect(lb, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            // The item's UserRole holds the zero-based line number stored by search; the cursor is
            // placed at the start of that block and extended to its end, so the whole line is
            // selected.
            const QTextBlock b = smText->document()->findBlockByNumber(item->data(Qt::UserRole).toInt());
            QTextCursor c(b);
            c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            smText->setTextCursor(c);
            smText->setFocus();
        });
    };
    jump(lbRes);
    jump(lbRes2);

    for (QPlainTextEdit* p : {smText, smText1}) {
        p->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(p, &QWidget::customContextMenuRequested, this, [this, p](const QPoint& at) {
            QMenu m;
            m.addAction(QStringLiteral("Go to Secondary Editor (F5)"), this, [this] { smSecondary->setFocus(); });
            // This action acts on smText's selection even when the menu was opened on smText1.
            m.addAction(QStringLiteral("Delete Tags in Selected"), this, [this] { smText->insertPlainText(delTags(selected(smText))); });
            m.addAction(QStringLiteral("Save (Ctrl + S)"), this, &TfrText::saveMainText);
            m.exec(p->mapToGlobal(at));
        });
    }
    smSecondary->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(smSecondary, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu m;
        m.addAction(QStringLiteral("Go to Primary Editor (F5)"), this, [this] { smText->setFocus(); });
        m.addAction(QStringLiteral("Insert Selection in Dictionary (F7)"), this, &TfrText::insertSelectionInDictionary);
        m.addAction(QStringLiteral("Create Entries"), this, &TfrText::createEntries);
        m.addAction(QStringLiteral("Save (Ctrl + S)"), this, &TfrText::saveSecText);
        m.exec(smSecondary->mapToGlobal(at));
    });
    return page;
}

// The key handling for both fields lives in eventFilter: Enter loads the label file and
// double-click picks it, while F5 and F6 work on geometry lines.
QWidget* TfrText::buildConfigPage()
{
    auto* page = new QWidget;
    auto* f = new QFormLayout(page);
    edLabelFileName = named<QLineEdit>(QStringLiteral("edLabelFileName"));
    smSizesText = pane(QStringLiteral("smSizesText"));
    smSizesText->setToolTip(QStringLiteral("left,top,width,height per line; F5 applies the caret line, F6 writes the window's"));
    f->addRow(QStringLiteral("Label filename "), edLabelFileName);
    f->addRow(QStringLiteral("Form Dim.s"), smSizesText);
    edLabelFileName->installEventFilter(this);
    smSizesText->installEventFilter(this);
    return page;
}

QWidget* TfrText::buildParallelPage()
{
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    auto* labels = new QHBoxLayout;
    edLeftLabel = named<QLineEdit>(QStringLiteral("edLeftLabel"));
    edRightLabel = named<QLineEdit>(QStringLiteral("edRightLabel"));
    edParBibl = named<QLineEdit>(QStringLiteral("edParBibl"));
    for (auto [label, w] : {std::pair{"Left Label", edLeftLabel}, {"Right Label", edRightLabel}, {"Bibl ", edParBibl}}) {
        labels->addWidget(new QLabel(QLatin1String(label)));
        labels->addWidget(w);
    }
    auto* buttons = new QHBoxLayout;
    // Splits on '\n'; an empty pane gives a list with one empty string, not an empty list.
    auto lines = [](QPlainTextEdit* e) { return e->toPlainText().split(QLatin1Char('\n')); };
    // The lambda reaches smParLeft, smParRight and smParRes through this when clicked, so
    // assigning them further down, after connect, is in time.
    connect(button(buttons, "btMerge", "Merge"), &QPushButton::clicked, this, [=, this] {
        smParRes->setPlainText(mergeParallel(lines(smParLeft), lines(smParRight), edLeftLabel->text(), edRightLabel->text(), edParBibl->text()));
    });
    connect(button(buttons, "btCreateParallelText", "Create parallel text"), &QPushButton::clicked, this, [=, this] {
        // The template is read anew on every click from templates/parallel_text__v001.xml.
        const QString templ = lxd(mkps({QStringLiteral("templates"), QStringLiteral("parallel_text__v001.xml")}));
        smParRes->setPlainText(parallelText(templ, lines(smParLeft), lines(smParRight)));
    });
    connect(button(buttons, "btClearAll", "Clear All"), &QPushButton::clicked, this, [this] {
        smParLeft->clear();
        smParRight->clear();
        smParRes->clear();
    });
    buttons->addStretch(1);
    smParLeft = pane(QStringLiteral("smParLeft"));
    smParRight = pane(QStringLiteral("smParRight"));
    smParRes = pane(QStringLiteral("smParRes"));
    auto* texts = new QSplitter;
    texts->addWidget(smParLeft);
    texts->addWidget(smParRight);
    for (QPlainTextEdit* p : {smParLeft, smParRight}) {
        p->installEventFilter(this);
        p->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(p, &QWidget::customContextMenuRequested, this, [p](const QPoint& at) {
            QMenu m;
            // Replaces the whole pane with sentencePerLine of its text; document modification on
            // these panes is not tracked by any flag.
            m.addAction(QStringLiteral("LB on ."), p, [p] { p->setPlainText(sentencePerLine(p->toPlainText())); });
            m.exec(p->mapToGlobal(at));
        });
    }
    l->addLayout(labels);
    l->addLayout(buttons);
    l->addWidget(texts, 2);
    l->addWidget(smParRes, 1);
    return page;
}

void TfrText::changeEvent(QEvent* e)
{
    // activated_ is set on the first activation and never cleared; until then the file-name fields
    // do not load on change.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        activated_ = true;
    QWidget::changeEvent(e);
}

TfrEditor* TfrText::targetEditor() const
{
    bool ok = false;
    const int n = edTargetEditor->text().trimmed().toInt(&ok);
    // The text is trimmed and must be an integer from 1 to 6, mapped to the zero-based index: " 3
    // " gives getEditor(2), while "0", "7", "x" or empty give null, as does a missing editorHost.
    return ok && n >= 1 && n <= 6 && editorHost() ? editorHost()->getEditor(n - 1) : nullptr;
}

QString TfrText::targetTemplate(TfrEditor* ed, bool* parsed) const
{
    // Looks up the template named in edInsertTemplate among the target editor's entry templates;
    // parsed, when given, receives whether the lookup succeeded, which createEntries requires.
    return lookupTemplate(ed->commands()->smEntryTemplates->toPlainText(), edInsertTemplate->text(), parsed);
}

void TfrText::loadPrimary()
{
    const QString fn = cbFN->currentText().trimmed();
    // Nothing happens unless the trimmed name is an existing file.
    if (!QFileInfo(fn).isFile())
        return;
    if (bText1Changed
        && !ui::seam().question(QStringLiteral("The primary text has changed and is not saved. Load %1 and drop the changes?").arg(fn)))
        return;
    // smText1 is cleared because saveMainText writes it together with smText, so it belongs to the
    // primary text; markSaved then counts the freshly loaded text as unchanged.
    smText->setPlainText(loadFile(fn));
    smText1->clear();
    markSaved(true);
}

void TfrText::loadSecondary()
{
    const QString fn = edSecondaryFN->text().trimmed();
    if (!QFileInfo(fn).isFile())
        return;
    if (bText2Changed
        && !ui::seam().question(QStringLiteral("The secondary text has changed and is not saved. Load %1 and drop the changes?").arg(fn)))
        return;
    smSecondary->setPlainText(loadFile(fn));
    markSaved(false);
}

void TfrText::markSaved(bool primary)
{
    // Primary covers both smText and smText1, secondary only smSecondary. setModified(false) emits
    // modificationChanged(false), which the flag lambda ignores, so the flag is also reset
    // explicitly here.
    for (QPlainTextEdit* e : primary ? QList<QPlainTextEdit*>{smText, smText1} : QList<QPlainTextEdit*>{smSecondary})
        e->document()->setModified(false);
    (primary ? bText1Changed : bText2Changed) = false;
    recovery_->sync();
}

bool TfrText::saveMainText()
{
    // When sc_ rejects the text nothing is written and true is returned, so mayClose still lets
    // the window close. False comes only from a failed saveTextFile, which leaves the changed
    // flags set.
    if (!sc_(smText->toPlainText()))
        return true;
    if (!saveTextFile(cbFN->currentText().trimmed(), primaryXmlText(smText->toPlainText(), smText1->toPlainText()), smText->toPlainText()))
        return false;
    markSaved(true);
    return true;
}

bool TfrText::saveSecText()
{
    // Same rules as saveMainText, for the secondary text and its file name.
    if (!sc_(smSecondary->toPlainText()))
        return true;
    if (!saveTextFile(edSecondaryFN->text().trimmed(), secondaryXmlText(smSecondary->toPlainText()), smSecondary->toPlainText()))
        return false;
    markSaved(false);
    return true;
}

bool TfrText::mayClose()
{
    // The secondary text is asked about only after the primary one passes; the first refusal from
    // mayLetGo stops the close.
    if (bText1Changed && !mayLetGo(QStringLiteral("Primary text has changed. Do you want to save?"), [this] { return saveMainText(); }))
        return false;
    if (bText2Changed && !mayLetGo(QStringLiteral("Secondary text has changed. Do you want to save?"), [this] { return saveSecText(); }))
        return false;
    return true;
}

void TfrText::appendSecondary(const QString& line)
{
    QTextCursor c(smSecondary->document());
    c.movePosition(QTextCursor::End);
    // A newline goes before the line unless the document is empty, so the first appended line
    // never starts with a blank line; the caret moves to the end so the new line is in view.
    c.insertText((smSecondary->document()->isEmpty() ? QString() : QStringLiteral("\n")) + line);
    smSecondary->setTextCursor(c);
    bText2Changed = true;
}

void TfrText::dealWithText(QPlainTextEdit* p, const QString& key)
{
    // key has the form "F3"; an empty result means the key has no label and nothing changes.
    const QString id = findIdentifier(smLineLabels->toPlainText(), key);
    if (id.isEmpty())
        return;
    // A plain label (not starting with '[') is prepended to a value, and the result goes to the
    // end of the secondary text.
    if (!id.startsWith(QLatin1Char('['))) {
        QString value;
        // For {bibl} with an edBibl text that sc_ accepts, the value is that text and the primary
        // text is untouched.
        if (id == QLatin1String("{bibl}") && sc_(edBibl->text())) {
            value = edBibl->text();
        } else {
            // Otherwise the caret line is taken and blanked, and the caret moves to the start of
            // the next line (it stays on the blank line for {bibl}). Example: F3 bound to "x:"
            // with caret line "hello" appends "x:hello" and leaves an empty line in the primary
            // text.
            value = caretLine(p);
            setCaretLine(p, QString());
            QTextCursor c = p->textCursor();
            c.movePosition(QTextCursor::StartOfBlock);
            if (id != QLatin1String("{bibl}"))
                c.movePosition(QTextCursor::NextBlock);
            p->setTextCursor(c);
            bText1Changed = true;
        }
        appendSecondary(id + value);
        return;
    }
    // The first and last characters are stripped as brackets, so "[kiNoun, deleteLine]" runs
    // kiNoun, then deleteLine, each name trimmed.
    for (const QString& name : id.mid(1, id.size() - 2).split(QLatin1Char(',')))
        runFunction(p, name.trimmed());
}

void TfrText::runFunction(QPlainTextEdit* p, const QString& name)
{
    // Names match by case-insensitive prefix, so arguments may follow a name, as splitString(
    // requires.
    auto is = [&](const char* n) { return name.startsWith(QLatin1String(n), Qt::CaseInsensitive); };
    if (is("goToEditor1")) {
        if (editorHost() && editorHost()->getEditor(0)) {
            editorHost()->getEditor(0)->show();
            editorHost()->getEditor(0)->raise();
        }
    } else if (is("kiNoun")) {
        const QString sel = selected(p);
        // A selection of at least two characters is used, otherwise the caret line; the clipboard
        // is set only when the result is not empty.
        const QString noun = kiNoun(sel.size() >= 2 ? sel : caretLine(p));
        if (!noun.isEmpty())
            ui::seam().setClipboardText(noun);
    } else if (is("createEntry")) {
        TfrEditor* ed = targetEditor();
        if (!ed) {
            ui::seam().message(QStringLiteral("I need an open editor"));
            return;
        }
        const QString templ = targetTemplate(ed, nullptr);
        if (templ.isEmpty())
            return;
        // The line always comes from smText, whichever pane p is. QString::replace inserts the
        // entry after every "<doc>", and when there is none the text stays as it was although the
        // flag is still set.
        const QString entry = entryFromLine(caretLine(smText), templ);
        smSecondary->setPlainText(smSecondary->toPlainText().replace(QStringLiteral("<doc>"), QStringLiteral("<doc>\n") + entry));
        bText2Changed = true;
    } else if (is("deleteLine")) {
        setCaretLine(p, QString());
        bText1Changed = true;
    } else if (is("lines2Examples")) {
        QTextCursor c = smSecondary->textCursor();
        c.movePosition(QTextCursor::StartOfBlock);
        // The examples are built from smText's selection and inserted at the start of the
        // secondary caret line, each followed by a newline.
        c.insertText(lines2Examples(selected(smText), edBibl->text()).join(QLatin1Char('\n')) + QLatin1Char('\n'));
        bText2Changed = true;
    } else if (is("insertEmptyLine")) {
        appendSecondary(QString());
    }
    // Checked separately from the chain above; the whole name, arguments included, is passed to
    // splitString.
    if (is("splitString(")) {
        const QString sel = selected(p);
        const QString pieces = splitString(sel.size() >= 2 ? sel : caretLine(p), name).join(QLatin1Char('\n'));
        // A selection of two or more characters is replaced by the pieces; otherwise the caret
        // line is replaced and becomes one line per piece.
        if (sel.size() >= 2)
            p->insertPlainText(pieces);
        else
            setCaretLine(p, pieces);
        bText1Changed = true;
    }
}

void TfrText::search(int which)
{
    // which 1 uses edSearch, lbRes and sb1; any other value uses the second set.
    QListWidget* lb = which == 1 ? lbRes : lbRes2;
    const QString s = (which == 1 ? edSearch : edSearch2)->text();
    lb->clear();
    // Block numbers are zero-based, so with the checkbox on and the caret on block 4 the search
    // starts at block 5, the line after the caret.
    const int start = cbFromActPos->isChecked() ? smText->textCursor().blockNumber() + 1 : 0;
    QList<int> rows;
    const QStringList hits = searchLines(smText->toPlainText().split(QLatin1Char('\n')), s, start, &rows);
    for (int i = 0; i < hits.size(); ++i)
        (new QListWidgetItem(hits[i], lb))->setData(Qt::UserRole, rows[i]);
    (which == 1 ? sb1 : sb2)->showMessage(QString::number(hits.size()));
    if (lb->count()) {
        lb->setCurrentRow(0);
        // Emitting itemClicked runs the jump lambda, so the first hit's line is selected in
        // smText.
        emit lb->itemClicked(lb->item(0));
    }
}

void TfrText::createEntries()
{
    TfrEditor* ed = targetEditor();
    if (!ed) {
        ui::seam().message(QStringLiteral("Could not find editor form"));
        return;
    }
    bool parsed = false;
    const QString templ = targetTemplate(ed, &parsed);
    // Unlike the other template users, which only reject an empty template, this one requires a
    // successful lookup.
    if (!parsed) {
        ui::seam().message(QStringLiteral("Could not load template"));
        return;
    }
    int n = 0;
    // The scope operator calls the free function, not this member. The result goes to the
    // clipboard and the count n to sb2; the secondary text is not changed.
    const QString out = ::createEntries(smSecondary->toPlainText(), templ, &n);
    sb2->showMessage(QString::number(n));
    ui::seam().setClipboardText(out);
}

void TfrText::insertSelectionInDictionary()
{
    TfrEditor* ed = targetEditor();
    if (!ed) {
        ui::seam().message(QStringLiteral("Could not find target editor."));
        return;
    }
    const QString templ = targetTemplate(ed, nullptr);
    if (templ.isEmpty())
        return;
    // Without a selection the caret line is used; the lines are split on '\n' before filling the
    // template.
    QString sel = selected(smSecondary);
    if (sel.isEmpty())
        sel = caretLine(smSecondary);
    ed->commands()->insertTextTemplateInEditor(fillTemplateFromLabels(templ, sel.split(QLatin1Char('\n'))));
    ed->show();
    ed->raise();
    ed->smXML->setFocus();
}

void TfrText::querySelection(QPlainTextEdit* p)
{
    const QString s = selected(p);
    if (s.isEmpty())
        return;
    TfrEditor* ed = targetEditor();
    if (!ed) {
        ui::seam().message(QStringLiteral("Could not find target editor"));
        return;
    }
    ed->edQuery->setText(s);
    ed->queryFromEdit(s.trimmed());
    // A record is selected automatically only when the query gives exactly one result and
    // prevEntrySaved returns true.
    if (ed->resultList->count() == 1 && ed->prevEntrySaved()) {
        ed->resultList->setItemIndex(0);
        ed->selectRecord();
    }
}

// Keeps cmSpecEdit showing the caret line; eventFilter calls it after every key release in smText.
void TfrText::lineToSpecEdit() { cmSpecEdit->setText(caretLine(smText)); }

void TfrText::specEditKey(QKeyEvent* k)
{
    QTextCursor c = smText->textCursor();
    // Enter splits the caret line at cmSpecEdit's cursor: "abcdef" with the cursor at 3 becomes
    // "abc" and "def" on two lines, the caret moves back to the "abc" line, and cmSpecEdit shows
    // "abc" with its cursor at 3.
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        const QString line = cmSpecEdit->text();
        const int at = cmSpecEdit->cursorPosition();
        setCaretLine(smText, line.left(at) + QLatin1Char('\n') + line.mid(at));
        c = smText->textCursor();
        c.movePosition(QTextCursor::PreviousBlock);
        smText->setTextCursor(c);
        cmSpecEdit->setText(line.left(at));
        cmSpecEdit->setCursorPosition(at);
        bText1Changed = true;
    } else if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
        c.movePosition(k->key() == Qt::Key_Up ? QTextCursor::PreviousBlock : QTextCursor::NextBlock);
        smText->setTextCursor(c);
        lineToSpecEdit();
    } else if (k->key() == Qt::Key_F1) {
        smText->setFocus();
    }
}

bool TfrText::primaryKey(QPlainTextEdit* p, QKeyEvent* k)
{
    const int key = k->key();
    if (k->modifiers() & Qt::ControlModifier) {
        // Ctrl+1 to Ctrl+4 bring editors 0 to 3 forward; the key is consumed even when that editor
        // does not exist.
        if (key >= Qt::Key_1 && key <= Qt::Key_4) {
            if (TfrEditor* ed = editorHost() ? editorHost()->getEditor(key - Qt::Key_1) : nullptr) {
                ed->show();
                ed->raise();
            }
            return true;
        }
        if (key == Qt::Key_F) {
            edSearch->setFocus();
            return true;
        }
        if (key == Qt::Key_S) {
            saveMainText();
            return true;
        }
    }
    switch (key) {
    case Qt::Key_F1:
        cmSpecEdit->setFocus();
        cmSpecEdit->setCursorPosition(smText->textCursor().positionInBlock());
        return true;
    case Qt::Key_F2:
        (p == smText ? smText1 : smText)->setFocus();
        return true;
    case Qt::Key_F3: case Qt::Key_F4: case Qt::Key_F7: case Qt::Key_F8: case Qt::Key_F10: case Qt::Key_F11: case Qt::Key_F12:
        // Relies on Qt's F1 to F12 key codes being consecutive: F7 gives 7 and the key "F7".
        dealWithText(p, QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1));
        return true;
    case Qt::Key_F5:
        smSecondary->setFocus();
        return true;
    case Qt::Key_F6:
        querySelection(p);
        return true;
    case Qt::Key_F9:
        // Index 2 is the third tab added, the parallel page.
        pcMain->setCurrentIndex(2);
        smParLeft->setFocus();
        return true;
    default:
        // Returning false lets the pane handle the key itself; keys this list skips are still
        // recorded by the modificationChanged connection.
        if (!(key == Qt::Key_1 || key == Qt::Key_2 || key == Qt::Key_3 || key == Qt::Key_4 || key == Qt::Key_F || key == Qt::Key_S)
            && !k->text().isEmpty())
            bText1Changed = true;
        return false;
    }
}

bool TfrText::secondaryKey(QKeyEvent* k)
{
    if ((k->modifiers() & Qt::ControlModifier) && k->key() == Qt::Key_S) {
        saveSecText();
        return true;
    }
    // F5 and F6 match the primary panes' keys for switching focus and querying; F9 only switches
    // to the parallel tab without moving focus.
    switch (k->key()) {
    case Qt::Key_F5: smText->setFocus(); return true;
    case Qt::Key_F6: querySelection(smSecondary); return true;
    case Qt::Key_F7: insertSelectionInDictionary(); return true;
    case Qt::Key_F9: pcMain->setCurrentIndex(2); return true;
    default:
        if (!k->text().isEmpty())
            bText2Changed = true;
        return false;
    }
}

void TfrText::fileFieldDoubleClick(QWidget* field, bool primary)
{
    const QString current = primary ? cbFN->currentText() : edSecondaryFN->text();
    // The dialog starts in the current file's folder when that file exists, otherwise in
    // data/import_texts.
    const QString dir = QFileInfo::exists(current) ? QFileInfo(current).absolutePath() : mkps({QStringLiteral("data"), QStringLiteral("import_texts")});
    const QString fn = ui::seam().openFileName(dir, QStringLiteral("*.xml *.txt"));
    if (fn.isEmpty() || !QFileInfo::exists(fn))
        return;
    // Setting the field fires its text-changed connection, which loads the file when the window
    // has been activated and the text is unchanged.
    if (primary)
        cbFN->setCurrentText(fn);
    else
        edSecondaryFN->setText(fn);
    Q_UNUSED(field);
}

bool TfrText::eventFilter(QObject* o, QEvent* e)
{
    // smSizesText is assigned last, in buildConfigPage, after the primary page has already
    // installed this filter, so it shows that all members exist.
    if (!smSizesText)   // still being built
        return QWidget::eventFilter(o, e);
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (o == cbFN->lineEdit() || o == cbFN || o == edSecondaryFN) {
            fileFieldDoubleClick(static_cast<QWidget*>(o), o != edSecondaryFN);
            return true;
        }
        if (o == edLabelFileName) {
            const QString fn = ui::seam().openFileName(QFileInfo(edLabelFileName->text()).absolutePath(), QString());
            if (QFileInfo::exists(fn))
                edLabelFileName->setText(fn);
            return true;
        }
    }
    // Released keys in smText may have moved the caret or edited the line, so cmSpecEdit is
    // refreshed.
    if (o == smText && e->type() == QEvent::KeyRelease)
        lineToSpecEdit();
    if (o == cmSpecEdit && e->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // These keys are excluded because specEditKey already updates both widgets for them; any
        // other key writes cmSpecEdit back into the caret line when the two differ.
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_F1
            && caretLine(smText) != cmSpecEdit->text()) {
            setCaretLine(smText, cmSpecEdit->text());
            bText1Changed = true;
        }
    }
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (o == smText || o == smText1)
        return primaryKey(static_cast<QPlainTextEdit*>(o), k);
    if (o == smSecondary)
        return secondaryKey(k);
    if (o == cmSpecEdit) {
        specEditKey(k);
        // Only Enter, Up, Down and F1 are consumed; other keys edit cmSpecEdit normally.
        return enter || k->key() == Qt::Key_Up || k->key() == Qt::Key_Down || k->key() == Qt::Key_F1;
    }
    if ((o == edSearch || o == edSearch2) && enter) {
        search(o == edSearch ? 1 : 2);
        return true;
    }
    if (o == smLineLabels && k->key() == Qt::Key_F2) {
        smLineLabels->setPlainText(defaultLineLabels());
        return true;
    }
    if (o == smLineLabels && k->key() == Qt::Key_S && (k->modifiers() & Qt::ControlModifier)) {
        if (writeTextFile(edLabelFileName->text(), smLineLabels->toPlainText()))
            ui::seam().message(QStringLiteral("Saved to ") + edLabelFileName->text());
        return true;
    }
    if (o == edLabelFileName && enter) {
        bool ok = false;
        const QString text = readTextFile(edLabelFileName->text(), &ok);
        if (ok)
            smLineLabels->setPlainText(text);
        return true;
    }
    // A name that is an existing file is added to the drop-down list if new and loaded; Enter is
    // consumed even when the name is not a file.
    if ((o == cbFN->lineEdit() || o == cbFN) && enter) {
        const QString fn = cbFN->currentText().trimmed();
        if (QFileInfo(fn).isFile()) {
            if (cbFN->findText(fn) < 0)
                cbFN->addItem(fn);
            loadPrimary();
        }
        return true;
    }
    // Requires Shift alone; removes the current entry from the drop-down list only, and no file is
    // touched.
    if ((o == cbFN->lineEdit() || o == cbFN) && k->key() == Qt::Key_Delete && k->modifiers() == Qt::ShiftModifier) {
        cbFN->removeItem(cbFN->currentIndex());
        return true;
    }
    if (o == edSecondaryFN && enter) {
        loadSecondary();
        return true;
    }
    // F5 applies the caret line ("left,top,width,height") to this window; F6 replaces the caret
    // line with the window's current geometry.
    if (o == smSizesText && k->key() == Qt::Key_F5) {
        applyGeometryLine(this, caretLine(smSizesText));
        return true;
    }
    if (o == smSizesText && k->key() == Qt::Key_F6) {
        setCaretLine(smSizesText, geometryLine(this));
        return true;
    }
    // F5 switches between the two parallel panes, and F9 returns to the primary tab, mirroring F9
    // in the primary panes.
    if ((o == smParLeft || o == smParRight) && k->key() == Qt::Key_F5) {
        (o == smParLeft ? smParRight : smParLeft)->setFocus();
        return true;
    }
    if ((o == smParLeft || o == smParRight) && k->key() == Qt::Key_F9) {
        pcMain->setCurrentIndex(0);
        smText->setFocus();
        return true;
    }
    return QWidget::eventFilter(o, e);
}
