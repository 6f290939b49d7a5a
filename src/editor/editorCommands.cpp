/*
 * Adds command handling to a TfrEditor as a child object. It builds extra tabs (key assignments,
 * character encoding, entry templates, text templates, macro, transform style) and adds widgets to
 * the XML and General pages. Its event filter sees keys from the editor's main widgets. Keys for
 * page-specific widgets go to small handlers here; keys from the XML editor, query field, query
 * memo and result list go to dispatcher_.genericKeydown, then to key translation. The ActionHost
 * methods give access to the entry text, caret, lines, selection, profile values and other editor
 * windows. Entry offsets count the entry's own line breaks, while document positions count one
 * character per line. applyProfile and storeInto move profile values into the widgets and back.
 */
#include "editorCommands.h"

#include "TfrDisplay.h"
#include "TfrEditor.h"
#include "TfrLineTransformer.h"
#include "editorTools.h"
#include "entryGuard.h"
#include "entryPreview.h"
#include "transformStylePage.h"
#include "actions/entryTextActions.h"
#include "actions/identifiers.h"
#include "actions/keyLines.h"
#include "actions/localFile.h"
#include "actions/templates.h"
#include "apputil.h"
#include "editorHost.h"
#include "entryStamp.h"
#include "fontWheel.h"
#include "formEditor.h"
#include "fileutil.h"
#include "httpClient.h"
#include "keyTranslation.h"
#include "lemmaString.h"
#include "namedwidget.h"
#include "protocol.h"
#include "recordRequests.h"
#include "resultList.h"
#include "resultListBox.h"
#include "soundPanel.h"
#include "timeutil.h"
#include "tsomod.h"
#include "textPageGuard.h"
#include "uiseam.h"
#include "uniEditor.h"
#include "xmlTextEdit.h"
#include "xmlentities.h"
#include "xmlformat.h"
#include "xmlnav.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The paper colour loadTemplateFile gives the XML editor while it shows an entry made from a
// template.
const QColor newEntryColour(230, 255, 230);
// F2 in the Kaf or Ya field switches between these two references. Any text other than the default
// becomes the default.
const QString kafDefault = QStringLiteral("&#x6A9;"), kafArabic = QStringLiteral("&#x643;");
const QString yaDefault = QStringLiteral("&#x6CC;"), yaArabic = QStringLiteral("&#x64A;");

// Builds a named plain-text page with wrapping off, so each profile line shows as one row.
QPlainTextEdit* memo(const QString& name)
{
    auto* m = named<QPlainTextEdit>(name);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

// Returns a new page widget and passes its 2-pixel-margin vertical layout back through v. Callers
// fill v and then add the page as a tab.
QWidget* page(const QString& name, QVBoxLayout*& v)
{
    auto* p = named<QWidget>(name);
    v = new QVBoxLayout(p);
    v->setContentsMargins(2, 2, 2, 2);
    return p;
}

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The change record for a new entry. changeRecord and addStatus fill {who} with userName() and
// {date} with NormalizedToday().
const QString createTemplate = QStringLiteral("<fs type=\"create\"><f name=\"who\"><symbol value=\"{who}\"/></f>"
                                              "<f name=\"when\"><symbol value=\"{date}\"/></f></fs>");

// Empty when there is no host.
QString userName() { return editorHost() ? editorHost()->userId() : QString(); }

// Editor window n (1 to 6) of the control window, or nullptr.
TfrEditor* editorInSlot(int n)
{
    // Slots are counted from 1 here and from 0 by the host, so n = 1 asks for getEditor(0).
    EditorHost* host = editorHost();
    return host ? host->getEditor(n - 1) : nullptr;
}

} // namespace

EditorCommands::EditorCommands(TfrEditor* editor) : QObject(editor), ed_(editor)
{
    setObjectName(QStringLiteral("editorCommands"));
    // The pages are built into tabs and children that the editor must already hold (pcKeys,
    // tsKeyTranslation, pcEditor, tsGeneral, sbXML). Their lookups are used directly.
    buildAssignmentsPage();
    buildEncodingBox();
    buildEntryTemplatesPage();
    buildTextTemplatesPage();
    buildMacroPage();
    transformPage_ = new TransformStylePage(*this);
    // The style name chosen on the transform page is passed as the argument of the
    // transformActEntry2Editor action.
    transformPage_->onTransToEditor = [this](const QString& name) {
        dispatcher_.dealWithActions(KeySource::Other, Qt::NoModifier, name, Action::transformActEntry2Editor);
    };
    ed_->pcEditor->addTab(transformPage_, QStringLiteral("Transform Style"));
    extendXmlPage();
    extendGeneralPage();
    // Installed after the window's own filters, so these run first: the key lines see every key.
    for (QWidget* w : {static_cast<QWidget*>(ed_->smXML), static_cast<QWidget*>(ed_->edQuery),
                       static_cast<QWidget*>(ed_->smQuery), static_cast<QWidget*>(ed_->lbEntries)})
        w->installEventFilter(this);
    // Wheel events reach the viewport, not the editor widget, so the viewport needs its own filter
    // for font sizing and click tracking.
    ed_->smXML->viewport()->installEventFilter(this);
    ed_->btEditSenses->setEnabled(true);
    // The senses button runs openSenseEditor through the dispatcher, the same way a bound key
    // would.
    connect(ed_->btEditSenses, &QPushButton::clicked, this,
            [this] { dispatcher_.dealWithActions(KeySource::Other, Qt::NoModifier, QString(), Action::openSenseEditor); });
}

// ------------------------------------------------------------------------------------------------
// Pages

void EditorCommands::buildAssignmentsPage()
{
    auto* keys = ed_->findChild<QTabWidget*>(QStringLiteral("pcKeys"));
    QVBoxLayout* v = nullptr;
    QWidget* p = page(QStringLiteral("tsAssignments"), v);
    smKeys = memo(QStringLiteral("smKeys"));
    smKeys->setToolTip(QStringLiteral("KEY=action,action(arguments) per line"));
    v->addWidget(smKeys, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Function (press a key, then Enter)")));
    cbFunctions = named<QComboBox>(QStringLiteral("cbFunctions"));
    cbFunctions->setEditable(true);
    // The box lists every known function but starts empty. NoInsert keeps typed text out of the
    // item list.
    cbFunctions->addItems(functionList());
    cbFunctions->setCurrentText(QString());
    cbFunctions->setInsertPolicy(QComboBox::NoInsert);
    row->addWidget(cbFunctions, 1);
    v->addLayout(row);
    keys->addTab(p, QStringLiteral("Assignments"));
    // Each edit of the key list is parsed into the dispatcher at once, so a new assignment works
    // before the profile is saved.
    connect(smKeys, &QPlainTextEdit::textChanged, this, [this] { dispatcher_.setKeyLines(smKeys->toPlainText()); });
    // The combo's own line edit receives the key presses when it has focus, so both need the
    // filter.
    cbFunctions->installEventFilter(this);
    cbFunctions->lineEdit()->installEventFilter(this);
}

void EditorCommands::buildEncodingBox()
{
    auto* host = ed_->findChild<QWidget*>(QStringLiteral("tsKeyTranslation"));
    auto* box = named<QGroupBox>(QStringLiteral("gbCharEncoding"));
    box->setTitle(QStringLiteral("Char. Encoding"));
    auto* f = new QFormLayout(box);
    edKaf = named<QLineEdit>(QStringLiteral("edKaf"));
    edYa = named<QLineEdit>(QStringLiteral("edYa"));
    edKaf->setToolTip(QStringLiteral("F2: Persian keheh / Arabic kaf"));
    edYa->setToolTip(QStringLiteral("F2: Persian yeh / Arabic yeh"));
    f->addRow(QStringLiteral("Kaf (charRef) "), edKaf);
    f->addRow(QStringLiteral("Ya (charRef) "), edYa);
    host->layout()->addWidget(box);
    edKaf->installEventFilter(this);
    edYa->installEventFilter(this);
}

void EditorCommands::buildEntryTemplatesPage()
{
    QVBoxLayout* v = nullptr;
    QWidget* p = page(QStringLiteral("tsEntryTemplates"), v);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Names xPath (F2)")));
    edTemplateNamesXPath = named<QLineEdit>(QStringLiteral("edTemplateNamesXPath"));
    row->addWidget(edTemplateNamesXPath, 1);
    auto* redo = named<QPushButton>(QStringLiteral("btRedoNames"), QStringLiteral("Redo Names with xPath"));
    row->addWidget(redo);
    v->addLayout(row);
    auto* split = new QHBoxLayout;
    lbTemplates = named<QListWidget>(QStringLiteral("lbTemplates"));
    lbTemplates->setMaximumWidth(220);
    lbTemplates->setToolTip(QStringLiteral("Enter or double-click: new entry from this template"));
    smEntryTemplates = memo(QStringLiteral("smEntryTemplates"));
    split->addWidget(lbTemplates);
    split->addWidget(smEntryTemplates, 1);
    v->addLayout(split, 1);
    ed_->pcEditor->addTab(p, QStringLiteral("Entry Templates"));
    connect(redo, &QPushButton::clicked, this, &EditorCommands::extractEntryTemplateNames);
    connect(lbTemplates, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* i) { insertEntryTemplate(i->text()); });
    // Enter on the list, F2 or Enter in the XPath field, and F5 in the template text are handled
    // in keyPressed.
    for (QWidget* w : {static_cast<QWidget*>(lbTemplates), static_cast<QWidget*>(edTemplateNamesXPath),
                       static_cast<QWidget*>(smEntryTemplates)})
        w->installEventFilter(this);
}

void EditorCommands::buildTextTemplatesPage()
{
    QVBoxLayout* v = nullptr;
    QWidget* p = page(QStringLiteral("tsTemplateStrings"), v);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("F5 insert, Esc back, F8 collect from all profiles")));
    // Shows "-" normally. The key-release handler turns it red when the caret line's label is also
    // used on another line.
    lbLabelExists = named<QLabel>(QStringLiteral("lbLabelExists"), QStringLiteral("-"));
    lbLabelExists->setAutoFillBackground(true);
    row->addWidget(lbLabelExists);
    row->addStretch();
    v->addLayout(row);
    smInsertTemplates = memo(QStringLiteral("smInsertTemplates"));
    smInsertTemplates->setToolTip(QStringLiteral("#label#template per line; {insert} the selection, {lemma} the lemma; // comment"));
    v->addWidget(smInsertTemplates, 1);
    auto* ptr = new QHBoxLayout;
    ptr->addWidget(new QLabel(QStringLiteral("Pointer template")));
    cbPointerTemplates = named<QComboBox>(QStringLiteral("cbPointerTemplates"));
    cbPointerTemplates->setEditable(true);
    ptr->addWidget(cbPointerTemplates, 1);
    v->addLayout(ptr);
    ed_->pcEditor->addTab(p, QStringLiteral("Template Strings"));
    // Only the template text is filtered. It gets F3, F5, F8, Esc and Ctrl+S in templatesKey.
    smInsertTemplates->installEventFilter(this);
}

void EditorCommands::buildMacroPage()
{
    QVBoxLayout* v = nullptr;
    QWidget* p = page(QStringLiteral("tsMacro"), v);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("File (double-click: choose, Enter: load)")));
    edMacroFile = named<QLineEdit>(QStringLiteral("edMacroFile"));
    row->addWidget(edMacroFile, 1);
    v->addLayout(row);
    smMacro = memo(QStringLiteral("smMacro"));
    smMacro->setToolTip(QStringLiteral("Ctrl+S saves; F5 runs the macro file named on the caret line"));
    v->addWidget(smMacro, 1);
    ed_->pcEditor->addTab(p, QStringLiteral("Macro"));
    // Double-clicking the file field opens a chooser; Enter loads the named file (see eventFilter
    // and macroKey).
    edMacroFile->installEventFilter(this);
    smMacro->installEventFilter(this);
}

void EditorCommands::extendXmlPage()
{
    // The transcriber line sits under the XML editor, closed until openTranscriber.
    auto* v = qobject_cast<QVBoxLayout*>(ed_->smXML->parentWidget()->layout());
    // A zero maximum height and hide() keep the line closed. openTranscriber lifts the height and
    // transcriberKey's Esc sets it back.
    transcriber = named<TUniEditor>(QStringLiteral("chTranscriber"));
    transcriber->setSingleLine(true);
    transcriber->setMaximumHeight(0);
    transcriber->hide();
    // The XML editor's parent must have a vertical layout. The transcriber goes directly below the
    // editor.
    v->insertWidget(v->indexOf(ed_->smXML) + 1, transcriber);
    connect(transcriber, &TUniEditor::OnKeyDown, this, &EditorCommands::transcriberKey);
    // After each key in the transcriber, its text is copied back to the XML line it was opened on.
    // The range check covers the closed state (-1) and an entry that has become shorter.
    connect(transcriber, &TUniEditor::OnKeyUp, this, [this](QKeyEvent*) {
        if (transcriberLine_ >= 0 && transcriberLine_ < ed_->smXML->lineCount() &&
            lineText(transcriberLine_) != transcriber->GetLineString())
            setLineText(transcriberLine_, transcriber->GetLineString());
    });
    // The New button is only added when the layout's first item is a horizontal bar. If btValidate
    // is not in it, indexOf gives -1 and the button goes to position 0.
    if (auto* bar = qobject_cast<QHBoxLayout*>(v->itemAt(0)->layout())) {
        auto* btNew = named<QPushButton>(QStringLiteral("btNew"), QStringLiteral("New"));
        bar->insertWidget(bar->indexOf(ed_->btValidate) + 1, btNew);
        connect(btNew, &QPushButton::clicked, this, &EditorCommands::newEntry);
    }
    soundPanel = new SoundPanel(ed_->smXML->parentWidget());
    v->insertWidget(v->indexOf(transcriber) + 1, soundPanel);
    auto* sb = ed_->findChild<QStatusBar*>(QStringLiteral("sbXML"));
    sbCaret = named<QLabel>(QStringLiteral("sbCaret"));
    sbChar = named<QLabel>(QStringLiteral("sbChar"));
    sbCreate = named<QLabel>(QStringLiteral("sbCreate"));
    sbCaret->setMinimumWidth(60);
    // sbCaret, sbChar and sbLocal are refreshed on every key release in the XML editor (see
    // xmlKeyReleased). sbCreate is refreshed when a template starts a new entry.
    sb->addWidget(sbCaret);
    sb->addWidget(sbChar, 1);
    sb->addWidget(sbCreate, 1);
    sbLocal = named<QLabel>(QStringLiteral("sbLocal"));
    sbLocal->setToolTip(QStringLiteral("The local file the caret line names (navigateLocFile shows it in the entry viewer)"));
    sb->addWidget(sbLocal, 1);
    sbCreate->setToolTip(QStringLiteral("The change record the first save of a new entry gets"));
}

void EditorCommands::extendGeneralPage()
{
    auto* general = ed_->findChild<QWidget*>(QStringLiteral("tsGeneral"));
    // The General page's layout must be a form layout for the rows added here.
    auto* f = qobject_cast<QFormLayout*>(general->layout());
    edIDXPath = named<QLineEdit>(QStringLiteral("edIDXPath"));
    edIDCount = named<QLineEdit>(QStringLiteral("edIDCount"));
    f->addRow(QStringLiteral("ID xPath"), edIDXPath);
    f->addRow(QStringLiteral("ID count"), edIDCount);
    // A local document path entered on another machine is found here with this part replaced.
    edLocNavReplace = named<QLineEdit>(QStringLiteral("edLocNavReplace"));
    edLocNavBy = named<QLineEdit>(QStringLiteral("edLocNavBy"));
    auto* locNav = new QHBoxLayout;
    locNav->addWidget(new QLabel(QStringLiteral("Replace")));
    locNav->addWidget(edLocNavReplace, 1);
    locNav->addWidget(new QLabel(QStringLiteral("by")));
    locNav->addWidget(edLocNavBy, 1);
    f->addRow(QStringLiteral("Local nav. string"), locNav);
}

// ------------------------------------------------------------------------------------------------
// Profile

void EditorCommands::applyProfile(const Profile& p)
{
    // Profiles store the key list with CR LF. The page edits it with "\n", and storeInto converts
    // it back.
    smKeys->setPlainText(QString(p.keys).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    dispatcher_.setKeyLines(smKeys->toPlainText());
    smEntryTemplates->setPlainText(p.entryTemplates);
    // A blank XPath in the profile falls back to the unprefixed default.
    edTemplateNamesXPath->setText(p.entryTemplatesNamesXPath.trimmed().isEmpty() ? defaultTemplateNamesXPath(false)
                                                                                 : p.entryTemplatesNamesXPath);
    // Runs after both the template text and the XPath are in place, because it reads both widgets.
    extractEntryTemplateNames();
    smInsertTemplates->setPlainText(QString(p.insertTemplates).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    cbPointerTemplates->clear();
    cbPointerTemplates->addItems(p.pointerTemplateList);
    // The profile's saved pointer template wins. Otherwise the first of the list is used, which is
    // empty when the list is empty.
    cbPointerTemplates->setCurrentText(p.pointerTemplates.trimmed().isEmpty() ? p.pointerTemplateList.value(0)
                                                                              : p.pointerTemplates.trimmed());
    edKaf->setText(p.kafReference);
    edYa->setText(p.yaReference);
    edIDXPath->setText(p.IDXPath);
    edIDCount->setText(p.IDCount);
    edLocNavReplace->setText(p.localNavReplace);
    edLocNavBy->setText(p.localNavBy);
}

void EditorCommands::storeInto(Profile& p) const
{
    // Only the key list and the text templates get CR LF back. Entry templates are stored exactly
    // as edited.
    p.keys = QString(smKeys->toPlainText()).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    p.entryTemplates = smEntryTemplates->toPlainText();
    p.entryTemplatesNamesXPath = edTemplateNamesXPath->text();
    p.insertTemplates = QString(smInsertTemplates->toPlainText()).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    p.pointerTemplates = cbPointerTemplates->currentText();
    p.kafReference = edKaf->text();
    p.yaReference = edYa->text();
    p.IDXPath = edIDXPath->text();
    p.localNavReplace = edLocNavReplace->text();
    p.localNavBy = edLocNavBy->text();
    p.IDCount = edIDCount->text();
}

// ------------------------------------------------------------------------------------------------
// Keys

KeySource EditorCommands::sourceOf(QObject* o) const
{
    // These four sources are the only ones that go to the dispatcher. Every other widget gives
    // KeySource::Other.
    if (o == ed_->smXML)
        return KeySource::XmlEditor;
    if (o == ed_->edQuery)
        return KeySource::QueryField;
    if (o == ed_->smQuery)
        return KeySource::QueryMemo;
    if (o == ed_->lbEntries)
        return KeySource::ResultList;
    return KeySource::Other;
}

bool EditorCommands::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Wheel && o == ed_->smXML->viewport())
        return wheelSizesFont(ed_->smXML, e);
    // The quick query window works on the editor last clicked or typed in.
    if ((e->type() == QEvent::KeyPress && o == ed_->smXML) || (e->type() == QEvent::MouseButtonPress && o == ed_->smXML->viewport()))
        if (EditorTools* tools = editorTools())
            tools->setQuickQueryTarget(ed_);
    if (e->type() == QEvent::KeyPress) {
        // Every key press on a filtered widget goes through keyPressed, and its result decides
        // whether the widget still sees the key.
        if (auto* w = qobject_cast<QWidget*>(o))
            return keyPressed(w, static_cast<QKeyEvent*>(e));
    } else if (e->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == ed_->smXML)
            xmlKeyReleased(k);
        else if (o == smInsertTemplates) {
            // The label check runs on each key release, for the caret's line.
            const bool exists = labelExists(smInsertTemplates->toPlainText(), smInsertTemplates->textCursor().blockNumber());
            lbLabelExists->setText(exists ? QStringLiteral("  Label exists  ") : QStringLiteral("-"));
            lbLabelExists->setStyleSheet(exists ? QStringLiteral("QLabel { background: red; color: white; }") : QString());
        } else if (o == ed_->smXML->viewport()) {
            return false;
        }
    } else if (e->type() == QEvent::MouseButtonDblClick && o == edMacroFile) {
        // The chooser starts in the macros directory. The double-click is consumed even when the
        // chooser is cancelled.
        const QString fn = ui::seam().openFileName(mkps({QStringLiteral("macros")}), QStringLiteral("*.txt"));
        if (!fn.isEmpty())
            edMacroFile->setText(fn);
        return true;
    }
    return QObject::eventFilter(o, e);
}

bool EditorCommands::keyPressed(QWidget* source, QKeyEvent* e)
{
    bool consumed = false;
    const int key = e->key();
    const auto mods = e->modifiers();
    // Page-specific widgets are handled first and return early. Their keys never reach the
    // dispatcher or the key translation.
    if (source == cbFunctions || source == cbFunctions->lineEdit()) {
        functionBoxKey(e, &consumed);
        return consumed;
    }
    if (source == smInsertTemplates) {
        templatesKey(e, &consumed);
        return consumed;
    }
    if (source == smMacro || source == edMacroFile) {
        macroKey(source, e, &consumed);
        return consumed;
    }
    // Enter on the template list is consumed even when no item is current.
    if (source == lbTemplates && isEnter(key)) {
        if (lbTemplates->currentItem())
            insertEntryTemplate(lbTemplates->currentItem()->text());
        return true;
    }
    if (source == edTemplateNamesXPath) {
        if (key == Qt::Key_F2) {
            edTemplateNamesXPath->setText(toggledTemplateNamesXPath(edTemplateNamesXPath->text()));
            return true;
        }
        if (isEnter(key)) {
            extractEntryTemplateNames();
            return true;
        }
        return false;
    }
    if (source == smEntryTemplates && key == Qt::Key_F5) {
        const int pos = smEntryTemplates->textCursor().position();
        // F5 inserts whatever openEndTagBefore returns for the text up to the caret, and nothing
        // when it is empty.
        const QString tag = openEndTagBefore(smEntryTemplates->toPlainText(), pos);
        if (!tag.isEmpty())
            smEntryTemplates->insertPlainText(tag);
        return true;
    }
    if ((source == edKaf || source == edYa) && key == Qt::Key_F2) {
        // See kafDefault for how the toggle treats unknown text.
        if (source == edKaf)
            edKaf->setText(edKaf->text() == kafDefault ? kafArabic : kafDefault);
        else
            edYa->setText(edYa->text() == yaDefault ? yaArabic : yaDefault);
        return true;
    }
    // Only the XML editor, query field, query memo and result list get past here.
    const KeySource ks = sourceOf(source);
    if (ks == KeySource::Other)
        return false;
    // Keys are logged only with "Debug" on; the actions they run always are.
    if (ks == KeySource::XmlEditor)
        prot().debugProt(QStringLiteral("genericKeydown"));
    const int ran = dispatcher_.genericKeydown(ks, key, mods);
    // An Alt or Ctrl chord that ran actions types nothing (a text control would insert the
    // letter of Alt+letter); other keys go on to the control.
    if (ran > 0 && (mods & (Qt::AltModifier | Qt::ControlModifier)))
        return true;
    // Keys that ran no action, or ran one without Alt or Ctrl, may still be swapped by the
    // translation table.
    return translateTyped(source, e);
}

bool EditorCommands::translateTyped(QWidget* source, QKeyEvent* e)
{
    // Only a single printable character without Ctrl or Alt can be translated. Others pass to the
    // widget unchanged.
    if (e->text().size() != 1 || !e->text().at(0).isPrint() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar c = e->text().at(0);
    QChar t = c;
    if (ed_->slTranslationKeys.isEmpty())
        return false;
    if (source == ed_->smXML && !ed_->smXML->isReadOnly()) {
        // In the XML editor the table is chosen by the xml:lang in effect at the caret. In the
        // query memo it uses the profile's autoSwitchString. The query field and result list are
        // never translated here.
        t = translateMainEditorKey(c, xmlLangAt(entryText(), caretOffset()), ed_->slTranslationKeys);
        if (t != c)
            ed_->smXML->insertPlainText(QString(t));
    } else if (source == ed_->smQuery && ed_->isQueryTranslationOn()) {
        t = translateMainEditorKey(c, ed_->profile.autoSwitchString, ed_->slTranslationKeys);
        if (t != c)
            ed_->smQuery->insertPlainText(QString(t));
    }
    // True only when a different character was inserted, so the original key is swallowed.
    // Example: if the table maps the typed character to another one, the other is inserted and the
    // press is consumed.
    return t != c;
}

void EditorCommands::xmlKeyReleased(QKeyEvent* e)
{
    XmlTextEdit* x = ed_->smXML;
    // The editor can switch off every key-release check here, including the status bar updates.
    if (!ed_->allowKeyUpcheck)
        return;
    int line = 0, col = 0;
    x->getCursorPosition(&line, &col);
    // Two typed characters that make a key of the table become its value.
    if (!ed_->slTranslationKeys.isEmpty() && !x->isReadOnly() && col >= 2 && !e->text().isEmpty() && e->text().at(0).isPrint()) {
        const QString lang = xmlLangAt(entryText(), caretOffset());
        const QString pair = x->lineText(line).mid(col - 2, 2);
        const StrList& keys = ed_->slTranslationKeys;
        // Only the first key equal to the two characters before the caret is tried. The loop stops
        // there even when its language does not fit, so a later duplicate key is never used.
        for (int i = 0; i < keys.count(); ++i) {
            if (keys.at(i) != pair)
                continue;
            const tso* o = keys.object(i);
            // The pair is replaced by the object's s1 when its s2 equals the language at the
            // caret, or when that language is "any". The caret position is re-read because the
            // line has changed.
            if (o && (o->s2 == lang || lang == QStringLiteral("any"))) {
                QTextCursor c = x->textCursor();
                c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 2);
                c.insertText(o->s1);
                x->setTextCursor(c);
                x->getCursorPosition(&line, &col);
            }
            break;
        }
    }
    if (x->lineCount() > 1 && !x->isReadOnly()) {
        // Typing "#" on a line that then has two or more "#" may close a "#label#". A known label
        // is replaced by its text template everywhere on that line, and the entry is reformatted.
        if (e->text() == QStringLiteral("#") && x->lineText(line).count(QLatin1Char('#')) > 1) {
            const QString label = templateLabelBefore(x->lineText(line), col);
            const QString t = label.isEmpty() ? QString() : getTemplateString(smInsertTemplates->toPlainText(), label, entryText());
            if (!t.isEmpty()) {
                setLineText(line, QString(x->lineText(line)).replace(label, t));
                formatEntry();
                x->setFocus();
            }
        }
        const QStringList firstTwo = {x->lineText(0), x->lineText(1)};
        // The id is read from the first two lines joined, so an xml:id that wraps onto the second
        // line is still found.
        const QString id = attributeInLine(firstTwo.join(QLatin1Char(' ')), QStringLiteral("xml:id"));
        const QString loaded = ed_->sbID->text().trimmed();
        // Not while the id is being typed, and once per new id: the answer holds until it changes.
        const bool typingId = idTypingGoesOn(e->key(), e->modifiers(), e->text(), line < 2);
        // askedId_ keeps the question to once per id, whatever the answer. For a new entry the
        // loaded id is "tempID", so the first real id typed also asks once typing it stops.
        if (!id.trimmed().isEmpty() && !loaded.isEmpty() && id != loaded && id != askedId_ && !typingId) {
            askedId_ = id;
            if (ui::seam().question(QStringLiteral("ID has changed. Do you want to save?")))
                saveEntry();
        }
    }
    x->getCursorPosition(&line, &col);
    sbCaret->setText(QString::number(col + 1) + QLatin1Char(':') + QString::number(line));
    const QString l = x->lineText(line);
    sbLocal->setText(localDocumentPath(l));
    // The character after the caret is shown as itself, then its code in decimal and upper-case
    // hex. Example: "A" shows "A: 65 (41)". The field is cleared with a selection, on a blank line
    // or at the line end.
    if (!x->textCursor().hasSelection() && !l.trimmed().isEmpty() && col < l.size()) {
        const QChar c = l.at(col);
        sbChar->setText(QString(c) + QStringLiteral(": ") + QString::number(c.unicode()) + QStringLiteral(" (") +
                        QString::number(c.unicode(), 16).toUpper() + QLatin1Char(')'));
    } else {
        sbChar->clear();
    }
    const QString tag = tagFromPos(l, col + 1);  // the caret line is enough for a start tag
    // Only start tags are kept in lastStartTag. Other tags at the caret leave the last one in
    // place.
    if (tagType(tag) == tkStartTag)
        lastStartTag = tag;
}

void EditorCommands::functionBoxKey(QKeyEvent* e, bool* consumed)
{
    const QString ks = createKeyString(e->key(), e->modifiers());
    // Enter assigns whatever the box holds at that moment. The key string built above is not used
    // for Enter.
    if (isEnter(e->key())) {
        assignKey();
        *consumed = true;
        return;
    }
    // Function keys and Alt/Ctrl chords name the key; plain letters are typed.
    const bool functionKey = e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12;
    if (functionKey || ks.startsWith(QStringLiteral("ALT+")) || ks.startsWith(QStringLiteral("CTRL+"))) {
        // A modifier pressed alone gives a string that ends in "+". It is not consumed, so the
        // combo receives it.
        if (ks.endsWith(QLatin1Char('+')))
            return;  // a modifier alone
        // Plain keys are not consumed and are typed into the box as text.
        cbFunctions->setCurrentText(functionBoxWithKey(cbFunctions->currentText(), ks));
        *consumed = true;
    }
}

void EditorCommands::assignKey()
{
    const KeyAssignment a = assignKeyLine(smKeys->toPlainText(), cbFunctions->currentText());
    // A key that is already bound is refused with a message, and the key list stays as it was.
    if (!a.refusedKey.isEmpty()) {
        ui::seam().message(a.refusedKey + QStringLiteral(" is already assigned"));
        return;
    }
    if (!a.changed)
        return;
    // The new list comes back with CR LF and is turned into "\n" lines for the page.
    replaceAsEdit(smKeys, QString(a.keyList).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    if (ui::seam().question(QStringLiteral("Do you want to save the key list in the local profile?")))
        ed_->reDoProfile(true);
}

void EditorCommands::templatesKey(QKeyEvent* e, bool* consumed)
{
    const int key = e->key();
    // Other keys are not consumed and edit the templates as usual.
    if (key == Qt::Key_F5) {
        insertChosenTemplateFromPage();
        *consumed = true;
    } else if (key == Qt::Key_Escape) {
        showPage(QStringLiteral("tsXML"));
        ed_->smXML->setFocus();
        *consumed = true;
    } else if (key == Qt::Key_F3) {
        // Only the caret line is replaced, so that Ctrl+Z brings it back.
        QTextCursor c = smInsertTemplates->textCursor();
        const int line = c.blockNumber();
        // numberTemplateLine returns the whole text with that line changed. Only its line at the
        // caret's block index is taken, and that is empty when the result has fewer lines.
        const QString numbered = numberTemplateLine(smInsertTemplates->toPlainText(), line).split(QLatin1Char('\n')).value(line);
        c.movePosition(QTextCursor::StartOfBlock);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        c.insertText(numbered);
        smInsertTemplates->setTextCursor(c);
        *consumed = true;
    } else if (key == Qt::Key_F8) {
        QStringList texts;
        const QDir dir(mkps({QStringLiteral("profiles")}));
        // Every *.xml in the profiles directory is read as UTF-8. Files that will not open are
        // skipped.
        for (const QString& fn : dir.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
            QFile f(dir.filePath(fn));
            if (f.open(QIODevice::ReadOnly))
                texts << QString::fromUtf8(f.readAll());
        }
        replaceAsEdit(smInsertTemplates, collectTemplatesInto(smInsertTemplates->toPlainText(), texts));
        *consumed = true;
    } else if (key == Qt::Key_S && e->modifiers() == Qt::ControlModifier) {
        ed_->reDoProfile(true);
        *consumed = true;
    }
}

void EditorCommands::insertChosenTemplateFromPage()
{
    // The XML page is shown first, so the insert action works on the entry editor. The entry is
    // formatted afterwards.
    showPage(QStringLiteral("tsXML"));
    dispatcher_.dealWithActions(KeySource::Other, Qt::NoModifier, QString(), Action::insertTemplateString);
    formatEntry();
    ed_->smXML->setFocus();
}

void EditorCommands::macroKey(QWidget* source, QKeyEvent* e, bool* consumed)
{
    const int key = e->key();
    if (e->modifiers() == Qt::ControlModifier && key == Qt::Key_S && source == smMacro) {
        saveMacroFile();
        *consumed = true;
    } else if (key == Qt::Key_F5 && source == smMacro) {
        execMacroFromEditor();
        *consumed = true;
    } else if (isEnter(key) && source == edMacroFile) {
        *consumed = true;
        // The name is tried as given, then inside the macros directory. Example: "a.txt" that is
        // not found as given becomes macros/a.txt.
        QString fn = edMacroFile->text().trimmed();
        if (!QFileInfo::exists(fn))
            fn = mkps({QStringLiteral("macros"), fn});
        // Asked before the file is opened: saving first may write the same file.
        if (!QFileInfo::exists(fn)) {
            ui::seam().message(edMacroFile->text().trimmed() + QStringLiteral(" does not exist."));
            return;
        }
        // The macro page is refilled only when mayReplace allows it for the current text.
        if (!ed_->textPages().mayReplace(smMacro))
            return;
        QFile f(fn);
        if (f.open(QIODevice::ReadOnly))
            smMacro->setPlainText(QString::fromUtf8(f.readAll()));
        else
            ui::seam().message(QStringLiteral("Could not read ") + fn);
    }
}

bool EditorCommands::saveMacroFile()
{
    QString fn = edMacroFile->text().trimmed();
    if (fn.isEmpty()) {
        ui::seam().message(QStringLiteral("I need a name."));
        return false;
    }
    // A relative name is always saved inside the macros directory, even when a file with that
    // relative name exists elsewhere.
    if (!QFileInfo(fn).isAbsolute())
        fn = mkps({QStringLiteral("macros"), fn});
    // Said only once the text is in the file: the write is flushed and checked first.
    if (!writeTextFile(fn, smMacro->toPlainText())) {
        ui::seam().message(QStringLiteral("Could not write ") + fn);
        return false;
    }
    // The page is marked unchanged only after a successful write, so a failed save still counts as
    // unsaved.
    ed_->textPages().markClean(smMacro);
    ui::seam().message(QStringLiteral("Saved to ") + fn);
    return true;
}

void EditorCommands::execMacroFromEditor()
{
    // The trimmed caret line is taken as the macro name. The XML page is shown before it runs.
    const QString name = smMacro->textCursor().block().text().trimmed();
    showPage(QStringLiteral("tsXML"));
    dispatcher_.execMacro(name);
}

void EditorCommands::checkId()
{
    const QString id = getSID(entryText());
    // Nothing is checked for a blank id or without a BaseX connection.
    if (id.trimmed().isEmpty() || !ed_->isBasexConnection())
        return;
    try {
        // An id that already exists on the server is reported as not permissible. Request errors
        // are shown as their reason and not rethrown.
        const bool taken = ed_->session.idExists(id);
        ui::seam().message(QLatin1Char('"') + id + QLatin1Char('"') +
                           (taken ? QStringLiteral(" is not a permissible ID") : QStringLiteral(" is a permissible ID")));
    } catch (const HttpError& e) {
        ui::seam().message(e.reason());
    }
}

void EditorCommands::transcriberKey(QKeyEvent* e)
{
    const int key = e->key();
    if (key == Qt::Key_Escape) {
        transcriber->setMaximumHeight(0);
        transcriber->hide();
        // -1 marks the transcriber as closed, which stops the copy-back in its key-release
        // handler.
        transcriberLine_ = -1;
        ed_->smXML->setFocus();
        return;
    }
    if (key == Qt::Key_Up || key == Qt::Key_PageUp || key == Qt::Key_Down || key == Qt::Key_PageDown) {
        // Up and PageUp both move one line, as do Down and PageDown. The new line is kept within
        // the entry and reloaded into the transcriber.
        const int step = (key == Qt::Key_Up || key == Qt::Key_PageUp) ? -1 : 1;
        const int line = qBound(0, transcriberLine_ + step, ed_->smXML->lineCount() - 1);
        ed_->smXML->setCursorPosition(line, 0);
        openTranscriber();
        return;
    }
    // Any other key goes to the dispatcher with the transcriber as its source.
    dispatcher_.genericKeydown(KeySource::Transcriber, key, e->modifiers());
}

void EditorCommands::showPage(const QString& name)
{
    // An unknown page name leaves the current tab as it is.
    if (auto* w = ed_->findChild<QWidget*>(name))
        ed_->pcEditor->setCurrentWidget(w);
}

// ------------------------------------------------------------------------------------------------
// Entry templates and new entries

void EditorCommands::extractEntryTemplateNames()
{
    // The leading :: calls the free function that this member shares its name with.
    const QStringList names = ::extractEntryTemplateNames(smEntryTemplates->toPlainText(), edTemplateNamesXPath->text());
    // With a blank XPath and no names the list is left unchanged. A non-blank XPath that finds
    // nothing clears it.
    if (names.isEmpty() && edTemplateNamesXPath->text().trimmed().isEmpty())
        return;
    lbTemplates->clear();
    lbTemplates->addItems(names);
}

void EditorCommands::insertEntryTemplate(const QString& name)
{
    if (name.trimmed().isEmpty())
        return;
    // Parsing wrote the template's empty elements as "<x/>": they come back open to type into.
    insertTextTemplateInEditor(unfoldEmptyTags(getTemplateFromName(smEntryTemplates->toPlainText(), name), QString()));
}

QString EditorCommands::createStatus() const
{
    // When automatic status is off, the create record still gets a status: statusWithoutValue.
    const QString status = ed_->cbAutoStatus->isChecked() ? ed_->cbStatus->currentText() : statusNone;
    // The create record is written whatever the status; "(status)" is the one without a value.
    return status.trimmed().isEmpty() || status == statusNone ? statusWithoutValue : status;
}

void EditorCommands::addCreateRecord(QString& text) const
{
    // Only a new, unsaved entry (id "tempID") whose create record is still pending in sbCreate
    // gets one.
    if (ed_->sbID->text().trimmed() != QStringLiteral("tempID") || sbCreate->text().isEmpty())
        return;
    addStatus(true, createTemplate, text, createStatus(), userName(), NormalizedToday(), ed_->editorType() == 0);
}

void EditorCommands::insertTextTemplateInEditor(const QString& templ)
{
    if (templ.trimmed().isEmpty())
        return;
    showPage(QStringLiteral("tsXML"));
    // The entry shown goes only when it may (saved, or its changes dropped on purpose).
    if (!ed_->mayReplaceEntry())
        return;
    // Pending events are processed after the dialog for the old entry, before the new one is
    // loaded.
    QApplication::processEvents();
    ed_->unLockLastRecord();
    // loadTemplateFile asks mayReplaceEntry again, so a refusal at either point leaves the old
    // entry.
    if (!loadTemplateFile(ensureAmp(templ)))
        return;
    // Shows the create record the first save will add.
    sbCreate->setText(changeRecord(createTemplate, createStatus(), userName(), NormalizedToday()));
    ed_->smXML->setFocus();
    ed_->display_lbEntries_pos();
    // The list waits until the new entry is saved.
    ed_->isLocked = true;
    // Locking the result list keeps the user from leaving the new entry before it is saved.
    ed_->lbEntries->setEnabled(false);
}

bool EditorCommands::loadTemplateFile(const QString& text)
{
    if (!ed_->mayReplaceEntry())
        return false;
    // New entries from templates are only possible over a BaseX connection.
    if (!ed_->isBasexConnection()) {
        ui::seam().message(QStringLiteral("This version only works with BaseX"));
        return false;
    }
    ed_->leaveVersion();
    ed_->setEditorToLocked();
    ed_->smXML->setPaper(newEntryColour);
    ed_->textmem.clear();
    const QString laidOut = formatXMLText(text);
    // When formatting gives blank text, the template is shown as it came.
    ed_->smXML->setText(laidOut.trimmed().isEmpty() ? text : laidOut.trimmed());
    ed_->sbID->setText(QStringLiteral("tempID"));
    const QString type = recordType(text);
    ed_->sbType->setText(type);
    // The ID count goes up by one for each new entry. Example: "41" becomes "42". Text that is not
    // a number counts as 0, so it becomes "1".
    setIdCount(QString::number(idCount().toLongLong() + 1));
    StrList& items = ed_->resultList->items();
    // A "---" row is put first in the result list for the new entry, carrying its type, "tempID"
    // and the profile's table. refreshListItem later finds it by "tempID".
    items.insert(0, QStringLiteral("---"), new tso(type, QStringLiteral("tempID"), ed_->profile.tableName));
    ed_->resultList->setItemIndex(0);
    ed_->panelRed(QString());
    return true;
}

// ------------------------------------------------------------------------------------------------
// ActionHost

QString EditorCommands::entryText() const { return ed_->getActText(); }

void EditorCommands::setEntryText(const QString& s) { ed_->setActText(s); }

QString EditorCommands::selectedText() const
{
    // Qt returns paragraph separators between blocks. They become the editor's line break, so the
    // selection matches entryText().
    return ed_->smXML->textCursor().selectedText().replace(QChar::ParagraphSeparator, ed_->smXML->lineBreak());
}

void EditorCommands::setSelText(const QString& s)
{
    QString t = s;
    // The editor's blocks take "\n"; its text() puts the entry's own line break back.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Inserts at the editor's caret, replacing any selection.
    ed_->smXML->textCursor().insertText(t);
}

int EditorCommands::caretLine() const
{
    int l = 0, c = 0;
    ed_->smXML->getCursorPosition(&l, &c);
    return l;
}

int EditorCommands::caretColumn() const
{
    int l = 0, c = 0;
    ed_->smXML->getCursorPosition(&l, &c);
    return c;
}

int EditorCommands::caretOffset() const
{
    // Offsets into entryText(): count the entry's own line breaks.
    const QTextCursor c = ed_->smXML->textCursor();
    // Each earlier line adds the extra characters of the entry's line break. Example: with "\r\n",
    // position 10 in block 2 gives 10 + 2 × 1 = 12.
    return c.position() + c.blockNumber() * (int(ed_->smXML->lineBreak().size()) - 1);
}

QString EditorCommands::lineText(int line) const { return ed_->smXML->lineText(line); }

void EditorCommands::setLineText(int line, const QString& s)
{
    QTextBlock b = ed_->smXML->document()->findBlockByNumber(line);
    // A line number beyond the entry is ignored.
    if (!b.isValid())
        return;
    int l = 0, col = 0;
    ed_->smXML->getCursorPosition(&l, &col);
    QTextCursor c(b);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(s);
    // The caret goes back to its old line and column after the line is replaced.
    ed_->smXML->setCursorPosition(l, col);
}

void EditorCommands::selectRange(int start, int length)
{
    // From entry offsets back to document positions (one character per line break there).
    const QString text = entryText();
    const int br = int(ed_->smXML->lineBreak().size()) - 1;
    // Subtracts the extra line-break characters before an offset. Example: with "\r\n" and one
    // "\n" before offset 12, the document position is 11.
    auto toDoc = [&](int offset) { return offset - br * int(text.left(offset).count(QLatin1Char('\n'))); };
    QTextCursor c = ed_->smXML->textCursor();
    c.setPosition(toDoc(start));
    c.setPosition(toDoc(start + length), QTextCursor::KeepAnchor);
    ed_->smXML->setTextCursor(c);
}

// With no focused widget at all, the XML editor counts as focused.
bool EditorCommands::xmlEditorHasFocus() const { return ed_->smXML->hasFocus() || QApplication::focusWidget() == nullptr; }

bool EditorCommands::keyInputIsAllowed() const
{
    // Key input is allowed while the form editor shows its lines, or in the plain XML editor type
    // when it is not read-only.
    return (ed_->formEditor() && ed_->formEditor()->linesShowing()) || (ed_->editorType() == 0 && !ed_->isReadOnly());
}

void EditorCommands::switchFormPage(bool fromField) { ed_->formEditor()->switchGraphicEditor2(fromField); }

bool EditorCommands::insertInNextFormField(const QString& names, const QString& clip)
{
    return ed_->formEditor()->insertInNextField(names, clip);
}

bool EditorCommands::showsVersion() const { return ed_->showsVersion(); }

bool EditorCommands::isNewEntry() const { return ed_->sbID->text().trimmed() == QStringLiteral("tempID"); }

QString EditorCommands::lineFieldText(KeySource source) const
{
    // Any source other than the transcriber means the query field.
    return source == KeySource::Transcriber ? transcriber->GetLineString() : ed_->edQuery->text();
}

void EditorCommands::setLineFieldText(KeySource source, const QString& s)
{
    if (source == KeySource::Transcriber) {
        transcriber->loadFromString(s);
        return;
    }
    ed_->edQuery->setText(s);
}

const Profile& EditorCommands::settings() const { return ed_->profile; }

QString EditorCommands::idCount() const { return edIDCount->text(); }

void EditorCommands::setIdCount(const QString& n) { edIDCount->setText(n); }

QString EditorCommands::kafReference() const { return edKaf->text(); }

QString EditorCommands::yaReference() const { return edYa->text(); }

QString EditorCommands::pointerTemplate() const { return cbPointerTemplates->currentText(); }

QString EditorCommands::status() const { return ed_->cbStatus->currentText(); }

void EditorCommands::setStatus(const QString& s) { ed_->cbStatus->setCurrentText(s); }

QString EditorCommands::chosenTextTemplate(bool* fromSelection) const
{
    const QString sel = smInsertTemplates->textCursor().selectedText().trimmed();
    if (fromSelection)
        *fromSelection = !sel.isEmpty();
    // A selection in the template page wins over the caret line. fromSelection may be null.
    return sel.isEmpty() ? smInsertTemplates->textCursor().block().text().trimmed() : sel;
}

void EditorCommands::saveEntry() { ed_->btSaveClick(); }

void EditorCommands::nextEntry(bool shift) { ed_->nextEntry(shift); }

void EditorCommands::prevEntry(bool shift) { ed_->prevEntry(shift); }

void EditorCommands::newEntry()
{
    // Only shows the template list with a current row. The entry itself is made on Enter or
    // double-click there.
    showPage(QStringLiteral("tsEntryTemplates"));
    lbTemplates->setFocus();
    if (!lbTemplates->currentItem() && lbTemplates->count() > 0)
        lbTemplates->setCurrentRow(0);
}

void EditorCommands::deleteCurrRecord() { ed_->deleteActRecord1(); }

void EditorCommands::validateEntry() { ed_->btValidateClick(); }

void EditorCommands::formatEntry()
{
    const QString t = formatXMLText(entryText());
    // The entry is only replaced when formatting gives non-blank text that differs apart from
    // outer whitespace.
    if (!t.trimmed().isEmpty() && t.trimmed() != entryText().trimmed())
        setEntryText(t);
}

QString EditorCommands::transformStyleFile() const { return transformPage_->styleFile(); }

void EditorCommands::showTransformStyle(const QString& fileName, const QString& style)
{
    transformPage_->showStyle(fileName, style);
}

void EditorCommands::browseEntry()
{
    ed_->entryPreview()->browseActEntry(entryText(), ed_->focusWidget());
}

void EditorCommands::showTextTemplates()
{
    showPage(QStringLiteral("tsTemplateStrings"));
    smInsertTemplates->setFocus();
}

void EditorCommands::goToQuery() { ed_->edQuery->setFocus(); }

bool EditorCommands::goToEditor(int n, bool focusQuery)
{
    TfrEditor* other = editorInSlot(n);
    // False when the slot holds no editor.
    if (!other)
        return false;
    other->show();
    other->raise();
    other->activateWindow();
    if (focusQuery)
        other->edQuery->setFocus();
    return true;
}

void EditorCommands::refreshListItem(const QString& oldId, const QString& text)
{
    StrList& items = ed_->resultList->items();
    int i = basex_lbItemFromSID(oldId, items);
    // The row is found by the old id. If that fails, the "tempID" row of a new entry is used. A
    // blank list line leaves the row unchanged.
    if (i < 0)
        i = basex_lbItemFromSID(QStringLiteral("tempID"), items);
    if (i < 0)
        return;
    // The line shows the entry as it is now; its id changes when the entry is saved.
    const QString line =
        listLineOf(text, ed_->profile.displayString, ed_->profile.mainLangLabel, ed_->profile.lemmaXPath, getSID(text));
    if (!line.trimmed().isEmpty())
        items.setString(i, line);
}

bool EditorCommands::queryInEditor(int n, const QString& prefix, const QString& value)
{
    TfrEditor* other = editorInSlot(n);
    if (!other)
        return false;
    // Runs the other editor's query with the given prefix and value as if they had been typed
    // there.
    other->cbPrefix->setCurrentText(prefix);
    other->edQuery->setText(value);
    other->queryFromEdit(value);
    return true;
}

bool EditorCommands::editorText(int n, QString& text) const
{
    TfrEditor* other = editorInSlot(n);
    if (!other)
        return false;
    text = other->getActText();
    return true;
}

bool EditorCommands::setEditorText(int n, const QString& text)
{
    TfrEditor* other = editorInSlot(n);
    // A read-only or missing editor is refused with false.
    if (!other || other->isReadOnly())
        return false;
    other->setActText(text);
    return true;
}

void EditorCommands::openLineTransformer()
{
    // Without a line transformer window the action only reports that it is not available.
    if (frLineTransformer)
        frLineTransformer->show_(this, ed_);
    else
        notAvailable(QStringLiteral("execLineTransformer"));
}

void EditorCommands::openTranscriber()
{
    // The transcriber is tied to the caret line until Esc. Later edits in it are written back to
    // that line.
    transcriberLine_ = caretLine();
    transcriber->loadFromString(lineText(transcriberLine_));
    transcriber->setMaximumHeight(QWIDGETSIZE_MAX);
    // The minimum height is two lines of the transcriber's font.
    transcriber->setMinimumHeight(transcriber->fontMetrics().height() * 2);
    transcriber->show();
    transcriber->SetActPos(caretColumn(), 0);
    transcriber->setFocus();
}

void EditorCommands::soundAction(const QString& name)
{
    // Any name not matched here plays the sound named on the caret line.
    if (name == QStringLiteral("recordSound"))
        soundPanel->recordSound();
    else if (name == QStringLiteral("stopRecording"))
        soundPanel->stopRecording();
    else if (name == QStringLiteral("playSound"))
        soundPanel->playSound();
    else
        soundPanel->playSoundFromLine();
}

int EditorCommands::editorNumber() const
{
    // 0 when this editor is in none of the six slots.
    for (int n = 1; n <= 6; ++n)
        if (editorInSlot(n) == ed_)
            return n;
    return 0;
}

void EditorCommands::toggleKeepData() { ed_->cbKeepData->setChecked(!ed_->cbKeepData->isChecked()); }

QString EditorCommands::soundFileName() const { return soundPanel->edSoundFile->text().trimmed(); }

QString EditorCommands::soundPath() const { return soundPanel->soundPath(); }

QString EditorCommands::localNavReplace() const { return edLocNavReplace->text(); }

QString EditorCommands::localNavBy() const { return edLocNavBy->text(); }

void EditorCommands::showLocalPath(const QString& path) { sbLocal->setText(path); }

void EditorCommands::showLocalFile(const QString& path)
{
    if (!frDisplay) {
        notAvailable(QStringLiteral("navigateLocFile"));
        return;
    }
    // The path is turned into a file URL before navigating.
    frDisplay->nav(QUrl::fromLocalFile(path).toString());
}

void EditorCommands::notAvailable(const QString& actionName)
{
    ui::seam().message(actionName + QStringLiteral(": not available yet"));
}

void EditorCommands::log(const QString& s) { prot().addLogString(s, false); }
