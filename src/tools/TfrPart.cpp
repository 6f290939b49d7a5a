/*
 * Shows a tool window with three tabs: a disambiguation string with a grid of its tokens'
 * alternatives, a node memo, and a searchable pick list. grid_ holds the disambiguation state, and
 * Edit2 and sg1 are two views of it. parseDisambiguatorString splits a string into grid_ and
 * redraws sg1. A grid edit or a key in Edit2 changes grid_, then showGrid redraws the table and
 * gridChanged writes grid_.text() back into Edit2. copySel2Disambiguator records the caption of
 * the source editor so that returnDisambiguated2Editor can find that editor later. All keys of the
 * three pages go through one event filter, and the node memo's keys call callbacks that another
 * window sets.
 */
#include "TfrPart.h"

#include "TfrEditor.h"
#include "editorCommands.h"
#include "editorHost.h"
#include "namedwidget.h"
#include "toolWindows.h"
#include "winutil.h"
#include "xmlTextEdit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

// Set by the first instance built and cleared by the destructor only while it still points to that
// instance.
TfrPart* frPart = nullptr;

TfrPart::TfrPart(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frPart"));
    setWindowTitle(QStringLiteral("Disambiguation"));
    if (!frPart)
        frPart = this;
    installToolWindows();

    auto* dis = named<QWidget>(QStringLiteral("Disambiguator"));
    auto* dv = new QVBoxLayout(dis);
    Edit2 = named<QLineEdit>(QStringLiteral("Edit2"));
    Edit2->setToolTip(QStringLiteral("F1-F5: keep that alternative of the token at the caret; F8: link it to editor 1's entry; "
                                     "Ctrl+F5: reparse; Enter: return"));
    sg1 = named<QTableWidget>(QStringLiteral("sg1"));
    // Columns are tokens and rows are alternatives, so grid_ takes (column, row) while the table
    // takes (row, column).
    sg1->setRowCount(DisambiguationGrid::rows);
    sg1->horizontalHeader()->hide();
    sg1->verticalHeader()->hide();
    sg1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    auto* buttons = new QHBoxLayout;
    auto* reparse = named<QPushButton>(QStringLiteral("btReparse"), QStringLiteral("Reparse (CTRL + F5)"));
    auto* ret = named<QPushButton>(QStringLiteral("btReturn"), QStringLiteral("Return (ENTER)"));
    buttons->addWidget(reparse);
    buttons->addWidget(ret);
    buttons->addStretch();
    dv->addWidget(Edit2);
    dv->addWidget(sg1, 1);
    dv->addLayout(buttons);
    connect(reparse, &QPushButton::clicked, this, [this] { parseDisambiguatorString(Edit2->text()); });
    connect(ret, &QPushButton::clicked, this, &TfrPart::returnDisambiguated2Editor);
    // Double-clicking keeps the alternative in that row for the token in that column, then
    // rebuilds both the table and the string.
    connect(sg1, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        grid_.keep(col, row);
        showGrid();
        gridChanged();
    });
    connect(sg1, &QTableWidget::cellChanged, this, [this](int row, int col) {
        // showGrid fills the table under a signal blocker, so only edits made by the user should
        // reach grid_ here.
        if (sg1->signalsBlocked())
            return;
        // A cell without an item, such as one the user emptied, is stored as empty text.
        grid_.setCell(col, row, sg1->item(row, col) ? sg1->item(row, col)->text() : QString());
        gridChanged();
    });

    auto* node = named<QWidget>(QStringLiteral("TabSheet1"));
    auto* nv = new QVBoxLayout(node);
    SynMemo1 = named<QPlainTextEdit>(QStringLiteral("SynMemo1"));
    SynMemo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    SynMemo1->setToolTip(QStringLiteral("Up/Down: previous/next element; F5: write back into the entry"));
    nv->addWidget(SynMemo1);

    auto* pick = named<QWidget>(QStringLiteral("TabSheet2"));
    auto* pv = new QVBoxLayout(pick);
    Edit1 = named<QLineEdit>(QStringLiteral("Edit1"));
    Edit1->setToolTip(QStringLiteral("the beginning of an item, or *part* of it; Ctrl: the next one"));
    lb1 = named<QListWidget>(QStringLiteral("lb1"));
    pv->addWidget(new QLabel(QStringLiteral("Insert with F5")));
    pv->addWidget(Edit1);
    pv->addWidget(lb1, 1);

    pcMain = named<QTabWidget>(QStringLiteral("pcMain"));
    pcMain->addTab(dis, QStringLiteral("Disambiguator"));
    pcMain->addTab(node, QStringLiteral("Node"));
    pcMain->addTab(pick, QStringLiteral("Language Picker"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(pcMain);
    // The key handling of all three pages lives in eventFilter, so it must see these three
    // widgets.
    for (QWidget* w : {static_cast<QWidget*>(Edit2), static_cast<QWidget*>(SynMemo1), static_cast<QWidget*>(Edit1)})
        w->installEventFilter(this);
    loadFormDim(this, 120, 120, 690, 500);
}

TfrPart::~TfrPart()
{
    saveFormDim(this);
    if (frPart == this)
        frPart = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Disambiguation

void TfrPart::showGrid()
{
    const QSignalBlocker block(sg1);
    // The table is cleared and resized to the current token count, so a shorter string leaves no
    // stale columns behind.
    sg1->clearContents();
    sg1->setColumnCount(grid_.columnCount());
    sg1->setRowCount(DisambiguationGrid::rows);
    for (int c = 0; c < grid_.columnCount(); ++c)
        for (int r = 0; r < DisambiguationGrid::rows; ++r)
            if (!grid_.cell(c, r).isEmpty())
                sg1->setItem(r, c, new QTableWidgetItem(grid_.cell(c, r)));
    // Every column as wide as its widest text plus 5 pixels.
    const QFontMetrics fm(sg1->font());
    // Example: a widest text of 40 px gives w = 45 and a column width of 51, and an all-empty
    // column gets 16.
    for (int c = 0; c < grid_.columnCount(); ++c) {
        int w = 10;
        for (int r = 0; r < DisambiguationGrid::rows; ++r)
            w = qMax(w, fm.horizontalAdvance(grid_.cell(c, r)) + 5);
        sg1->setColumnWidth(c, w + 6);
    }
}

void TfrPart::gridChanged()
{
    // setText moves the caret to the end, so the caret is restored to keep the next F1–F5 on the
    // same token.
    const int caret = Edit2->cursorPosition();
    Edit2->setText(grid_.text());
    Edit2->setCursorPosition(caret);
}

void TfrPart::parseDisambiguatorString(const QString& s)
{
    // gridChanged is not called here, so Edit2 keeps s exactly as given rather than grid_'s
    // rebuilt text.
    Edit2->setText(s);
    grid_.split(s);
    showGrid();
}

void TfrPart::copySel2Disambiguator(const QString& editorCaption, const QString& text)
{
    // The editor is found again by this caption, so if no editor has that caption any more,
    // returning does nothing.
    lastEditorCaption_ = editorCaption;
    pcMain->setCurrentIndex(0);
    showWindow(this);
    parseDisambiguatorString(text);
}

void TfrPart::disambiguateAtCaret(int row)
{
    // tokenIndexAt maps the caret offset to a token column, and F3, for example, arrives as row 2.
    const int col = tokenIndexAt(Edit2->text(), Edit2->cursorPosition());
    sg1->setCurrentCell(0, col);
    grid_.keep(col, row);
    showGrid();
    gridChanged();
}

void TfrPart::linkTokenAtCaret()
{
    EditorHost* host = editorHost();
    TfrEditor* first = host ? host->getEditor(0) : nullptr;
    // The id comes from the first line of editor 1's active text; without a host or an editor, an
    // empty id is linked.
    const QString id = first ? xmlIdOf(first->getActText().section(QLatin1Char('\n'), 0, 0)) : QString();
    grid_.link(tokenIndexAt(Edit2->text(), Edit2->cursorPosition()), id);
    showGrid();
    gridChanged();
}

void TfrPart::returnDisambiguated2Editor()
{
    TfrEditor* ed = editorFromCaption(lastEditorCaption_);
    // An entry shown read-only (someone else's lock, an old version) is not changed.
    if (!ed || ed->isReadOnly())
        return;
    // Replaces the selection of that editor, then hands focus from this window back to its XML
    // editor.
    ed->commands()->setSelText(Edit2->text());
    hide();
    showWindow(ed);
    ed->smXML->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Node memo and pick list

void TfrPart::showNode(const QString& xml)
{
    // The window is only shown when hidden, but the Node page is selected every time.
    if (isHidden())
        showWindow(this);
    pcMain->setCurrentIndex(1);
    SynMemo1->setPlainText(xml);
}

void TfrPart::show_(QWidget* sender)
{
    // Other senders leave cbc_ unchanged; because it is a QPointer, a destroyed drop-down reads as
    // null and F5 then fills nothing.
    if (auto* cb = qobject_cast<QComboBox*>(sender))
        cbc_ = cb;
    pcMain->setCurrentIndex(2);
    showWindow(this);
    Edit1->setFocus();
}

void TfrPart::setPickList(const QStringList& items)
{
    lb1->clear();
    lb1->addItems(items);
}

void TfrPart::searchPick(bool fromSelected)
{
    QStringList items;
    for (int i = 0; i < lb1->count(); ++i)
        items << lb1->item(i)->text();
    // Without Ctrl the search starts with -1, and with Ctrl it starts from the current row, which
    // gives the "next one" of the tooltip.
    const int i = findPick(items, Edit1->text(), fromSelected ? lb1->currentRow() : -1);
    if (i >= 0)
        lb1->setCurrentRow(i);
}

bool TfrPart::eventFilter(QObject* o, QEvent* e)
{
    // Searches on key release so the field already holds the typed character; F5 and a bare Ctrl
    // press are left out so that inserting or starting Ctrl+Enter does not search again.
    if (o == Edit1 && e->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_F5 && k->key() != Qt::Key_Control)
            searchPick(k->modifiers() & Qt::ControlModifier);
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const int key = k->key();
    if (o == Edit2) {
        // Ctrl+F5 is tested before the F1–F5 range, which would otherwise catch it as row 4.
        if (key == Qt::Key_F5 && k->modifiers() == Qt::ControlModifier) {
            parseDisambiguatorString(Edit2->text());
            return true;
        }
        // F1 to F5 are consecutive key codes, so F1 maps to row 0 and F5 to row 4.
        if (key >= Qt::Key_F1 && key <= Qt::Key_F5) {
            disambiguateAtCaret(key - Qt::Key_F1);
            return true;
        }
        if (key == Qt::Key_F8) {
            linkTokenAtCaret();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            returnDisambiguated2Editor();
            return true;
        }
    } else if (o == SynMemo1) {
        // The keys still move the caret afterwards.
        if (key == Qt::Key_Up && onStepNode)
            onStepNode(-1);
        else if (key == Qt::Key_Down && onStepNode)
            onStepNode(1);
        else if (key == Qt::Key_F5 && onWriteBackNode)
            onWriteBackNode(SynMemo1->toPlainText());
    } else if (o == Edit1) {
        // Without a current item or a remembered drop-down, F5 falls through and reaches the field
        // unhandled.
        if (key == Qt::Key_F5 && lb1->currentItem() && cbc_) {
            cbc_->setCurrentText(lb1->currentItem()->text());
            hide();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            searchPick(k->modifiers() & Qt::ControlModifier);
            return true;
        }
    }
    // Every other key press goes on to the widget itself.
    return false;
}
