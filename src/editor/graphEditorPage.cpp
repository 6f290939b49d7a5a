/*
 * Builds the graph editor page with three tabs: the display list with format details, colour
 * preview, palette and templates; the entry's node list; and the display formats. Moving the caret
 * in the display list loads the format named on that line into the details memo. Editing the
 * details writes the format back into the formats memo through storeFormat, and showing_ keeps
 * programmatic loads from being written back. The owner supplies entryText and saveProfile and
 * reads both lists back through displayXPaths and displayFormats.
 */
#include "graphEditorPage.h"

#include "apputil.h"
#include "displayFormat.h"
#include "entryNodes.h"
#include "namedwidget.h"
#include "textPageGuard.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Every memo on the page is made without line wrap, so a list line stays one visual line.
QPlainTextEdit* memo(const QString& name)
{
    auto* m = named<QPlainTextEdit>(name);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

// The caret's whole line, used by the display list, the details and the templates.
QString caretLine(const QPlainTextEdit* m) { return m->textCursor().block().text(); }

// The palette: a few colours that read well as field and label backgrounds and text.
const QList<QColor> paletteColours = {
    {255, 255, 255}, {255, 250, 205}, {255, 255, 0},   {255, 228, 196}, {255, 200, 200}, {225, 232, 245},
    {200, 230, 255}, {210, 245, 210}, {235, 235, 235}, {160, 160, 160}, {90, 90, 90},    {0, 0, 0},
    {150, 0, 0},     {0, 110, 0},     {0, 0, 150},     {120, 0, 120},   {50, 100, 0},    {0, 90, 120}};

} // namespace

GraphEditorPage::GraphEditorPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsGraphEditor"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    pcGraph = named<QTabWidget>(QStringLiteral("pcGraph"));
    v->addWidget(pcGraph);

    // Match Strings
    auto* match = named<QWidget>(QStringLiteral("tsMatchStrings"));
    auto* mh = new QHBoxLayout(match);
    mh->setContentsMargins(2, 2, 2, 2);
    smDisplayXPaths5 = memo(QStringLiteral("smDisplayXPaths5"));
    smDisplayXPaths5->setToolTip(QStringLiteral("label: node path {format} per line; Ctrl+S saves the profile"));
    mh->addWidget(smDisplayXPaths5, 3);
    auto* right = new QVBoxLayout;
    lbFormatName = named<QLabel>(QStringLiteral("lbFormatName"));
    right->addWidget(lbFormatName);
    smFormatDetails = memo(QStringLiteral("smFormatDetails"));
    smFormatDetails->setToolTip(QStringLiteral("key=value per line; F1/F2: previous/next display line"));
    right->addWidget(smFormatDetails, 2);
    pnColorPreview = named<QLabel>(QStringLiteral("pnColorPreview"), QStringLiteral("Label"));
    pnColorPreview->setMinimumHeight(28);
    pnColorPreview->setAlignment(Qt::AlignCenter);
    pnColorPreview->setAutoFillBackground(true);
    right->addWidget(pnColorPreview);
    auto* palette = named<QWidget>(QStringLiteral("pnPalette"));
    auto* grid = new QGridLayout(palette);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    for (int i = 0; i < paletteColours.size(); ++i) {
        const QColor c = paletteColours.at(i);
        auto* b = named<QToolButton>(QStringLiteral("btColour") + QString::number(i));
        b->setFixedSize(22, 18);
        b->setCheckable(true);
        // Auto-exclusive siblings in the same grid keep at most one colour marked.
        b->setAutoExclusive(true);
        b->setToolTip(tColor2rgb(c));
        b->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid gray; }"
                                        "QToolButton:checked { border: 2px solid red; }").arg(c.name()));
        // A click writes the colour into the details line under the caret; the captured colour is
        // this button's.
        connect(b, &QToolButton::clicked, this, [this, c] { pickColour(c); });
        grid->addWidget(b, i / 6, i % 6);
    }
    right->addWidget(palette);
    smFormatTemplates = memo(QStringLiteral("smFormatTemplates"));
    smFormatTemplates->setToolTip(QStringLiteral("F2: formatting templates; F5: the caret line into the details"));
    right->addWidget(smFormatTemplates, 1);
    mh->addLayout(right, 2);
    pcGraph->addTab(match, QStringLiteral("Match Strings"));

    // Entry Nodes
    auto* nodes = named<QWidget>(QStringLiteral("tsEntryNodes"));
    auto* nv = new QVBoxLayout(nodes);
    nv->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    auto* create = named<QPushButton>(QStringLiteral("btCreateNodeList"), QStringLiteral("Create list of elements (F5)"));
    cbShowAttributes = named<QCheckBox>(QStringLiteral("cbShowAttributes"), QStringLiteral("Show attributes"));
    cbShowTextNodes = named<QCheckBox>(QStringLiteral("cbShowTextNodes"), QStringLiteral("Show text nodes"));
    cbEndNodesOnly = named<QCheckBox>(QStringLiteral("cbEndNodesOnly"), QStringLiteral("Show end nodes only"));
    for (QWidget* w : {static_cast<QWidget*>(create), static_cast<QWidget*>(cbShowAttributes),
                       static_cast<QWidget*>(cbShowTextNodes), static_cast<QWidget*>(cbEndNodesOnly)})
        bar->addWidget(w);
    bar->addStretch();
    nv->addLayout(bar);
    smEntryNodes = memo(QStringLiteral("smEntryNodes"));
    // A fixed-width font for the node list.
    smEntryNodes->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
    nv->addWidget(smEntryNodes, 1);
    connect(create, &QPushButton::clicked, this, &GraphEditorPage::listEntryNodes);
    pcGraph->addTab(nodes, QStringLiteral("Entry Nodes"));

    // Display Formats
    smDisplayFormats = memo(QStringLiteral("smDisplayFormats"));
    smDisplayFormats->setToolTip(QStringLiteral("name: key=value;key=value per line; F5 lists the entry's nodes"));
    pcGraph->addTab(smDisplayFormats, QStringLiteral("Display Formats"));

    for (QWidget* w : {static_cast<QWidget*>(smDisplayXPaths5), static_cast<QWidget*>(smFormatDetails),
                       static_cast<QWidget*>(smFormatTemplates), static_cast<QWidget*>(smEntryNodes),
                       static_cast<QWidget*>(smDisplayFormats)})
        w->installEventFilter(this);
    // The viewport is filtered as well: a click on the caret's line moves no caret, yet the
    // release still reloads its format.
    smDisplayXPaths5->viewport()->installEventFilter(this);
    connect(smDisplayXPaths5, &QPlainTextEdit::cursorPositionChanged, this, &GraphEditorPage::showCaretLineFormat);
    // Details loaded by showCaretLineFormat or setLists raise showing_, so only user edits are
    // stored.
    connect(smFormatDetails, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_)
            storeDetails();
    });
    connect(smFormatDetails, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        // The palette shows the colour of the caret line.
        const QColor c = rgb2TColor(caretLine(smFormatDetails).section(QLatin1Char('='), 1));
        for (int i = 0; i < paletteColours.size(); ++i)
            if (auto* b = findChild<QToolButton*>(QStringLiteral("btColour") + QString::number(i)))
                b->setChecked(c.isValid() && paletteColours.at(i) == c);
    });
}

QString GraphEditorPage::displayXPaths() const { return smDisplayXPaths5->toPlainText(); }

QString GraphEditorPage::displayFormats() const { return smDisplayFormats->toPlainText(); }

void GraphEditorPage::setLists(const QString& displayXPaths, const QString& displayFormats)
{
    // Setting the lists moves the caret, which shows a format: the guard must hold throughout.
    const QScopedValueRollback<bool> guard(showing_, true);
    smDisplayXPaths5->setPlainText(QString(displayXPaths).remove(QLatin1Char('\r')));
    smDisplayFormats->setPlainText(QString(displayFormats).remove(QLatin1Char('\r')));
    smFormatDetails->clear();
    lbFormatName->clear();
    // With no current name, storeDetails writes nothing until a display line is chosen.
    currentName_.clear();
}

void GraphEditorPage::showCaretLineFormat()
{
    const QScopedValueRollback<bool> guard(showing_, true);
    // A line without a format name clears the details.
    currentName_ = formatNameInLine(caretLine(smDisplayXPaths5));
    lbFormatName->setText(currentName_);
    smFormatDetails->setPlainText(currentName_.isEmpty() ? QString()
                                  : formatDetails(getDisplayFormat(currentName_, displayFormats())).join(QLatin1Char('\n')));
    showColours();
}

void GraphEditorPage::storeDetails()
{
    if (currentName_.isEmpty())
        return;
    // storeFormat returns the formats list with currentName_'s entry rebuilt from the details
    // lines, and that text replaces the formats memo's content.
    replaceAsEdit(smDisplayFormats, storeFormat(displayFormats(), currentName_, smFormatDetails->toPlainText().split(QLatin1Char('\n'))));
    showColours();
}

void GraphEditorPage::showColours()
{
    // The details lines joined with ';' make one formatting string, parsed the same way as a form
    // row's format.
    const FieldFormat f = parseFormattingString(smFormatDetails->toPlainText().split(QLatin1Char('\n')).join(QLatin1Char(';')));
    pnColorPreview->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; }").arg(f.lbBg.name(), f.lbColor.name()));
    pnColorPreview->setText(QStringLiteral("<span style=\"background:%1;color:%2\">&nbsp;Label&nbsp;</span>"
                                           "&nbsp;&nbsp;<span style=\"background:%3;color:%4\">&nbsp;Field text&nbsp;</span>")
                                .arg(f.lbBg.name(), f.lbColor.name(), f.bg.name(), f.color.name()));
}

void GraphEditorPage::pickColour(const QColor& c)
{
    QTextCursor cur = smFormatDetails->textCursor();
    const QString line = cur.block().text();
    // Only a key=value line takes a colour; the whole caret line is replaced, and the resulting
    // text change stores the format.
    if (!line.contains(QLatin1Char('=')))
        return;
    cur.movePosition(QTextCursor::StartOfBlock);
    cur.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cur.insertText(setColourInLine(line, c));
}

void GraphEditorPage::copyTemplateLine()
{
    const QString line = caretLine(smFormatTemplates).trimmed();
    // Blank lines and lines starting with "//" in the templates are not copied.
    if (line.isEmpty() || line.startsWith(QLatin1String("//")))
        return;
    // With fewer than two lines or blank details the template line is appended, or replaces the
    // blank text; otherwise it is inserted above the caret's line. Example: the one line "bg=x"
    // becomes "bg=x" followed by the template line.
    if (smFormatDetails->document()->blockCount() < 2 || smFormatDetails->toPlainText().trimmed().isEmpty()) {
        QString t = smFormatDetails->toPlainText();
        smFormatDetails->setPlainText(t.trimmed().isEmpty() ? line : t + QLatin1Char('\n') + line);
    } else {
        QTextCursor cur = smFormatDetails->textCursor();
        cur.movePosition(QTextCursor::StartOfBlock);
        cur.insertText(line + QLatin1Char('\n'));
    }
}

void GraphEditorPage::listEntryNodes()
{
    EntryNodeOptions o;
    o.attributes = cbShowAttributes->isChecked();
    o.textNodes = cbShowTextNodes->isChecked();
    o.endNodesOnly = cbEndNodesOnly->isChecked();
    // Without an entryText callback the nodes are listed from an empty text.
    smEntryNodes->setPlainText(::listEntryNodes(entryText ? entryText() : QString(), displayXPaths(), o));
    // The node memo's parent is the "Entry Nodes" tab, which is brought to the front.
    pcGraph->setCurrentWidget(smEntryNodes->parentWidget());
}

void GraphEditorPage::moveDisplayLine(int by)
{
    QTextCursor cur = smDisplayXPaths5->textCursor();
    // Moving the caret fires cursorPositionChanged, which loads the new line's format; at the
    // first or last line the caret stays where it is.
    cur.movePosition(by < 0 ? QTextCursor::PreviousBlock : QTextCursor::NextBlock);
    smDisplayXPaths5->setTextCursor(cur);
}

bool GraphEditorPage::eventFilter(QObject* o, QEvent* e)
{
    if (o == smDisplayXPaths5->viewport() && e->type() == QEvent::MouseButtonRelease) {
        showCaretLineFormat();
        // false lets the memo handle the release as well.
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    const auto* k = static_cast<QKeyEvent*>(e);
    // Only Ctrl on its own counts; Ctrl+Shift+S is not caught.
    const bool ctrl = k->modifiers() == Qt::ControlModifier;
    if (o == smDisplayXPaths5 && ctrl && k->key() == Qt::Key_S) {
        if (saveProfile)
            saveProfile();
        // Ctrl+S is consumed even without a saveProfile callback.
        return true;
    }
    if (o == smFormatDetails && (k->key() == Qt::Key_F1 || k->key() == Qt::Key_F2)) {
        moveDisplayLine(k->key() == Qt::Key_F1 ? -1 : 1);
        return true;
    }
    if (o == smFormatTemplates && k->key() == Qt::Key_F2) {
        smFormatTemplates->setPlainText(formattingTemplates());
        return true;
    }
    if (o == smFormatTemplates && k->key() == Qt::Key_F5) {
        copyTemplateLine();
        return true;
    }
    if ((o == smEntryNodes || o == smDisplayFormats) && k->key() == Qt::Key_F5) {
        listEntryNodes();
        return true;
    }
    return QWidget::eventFilter(o, e);
}
