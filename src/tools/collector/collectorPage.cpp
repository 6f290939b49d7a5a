/*
 * Lays out the collector form and its details tabs, and routes each button and key to the record
 * functions. Field widgets are kept in fields by control name, so text and setText work on line
 * edits and editable combo boxes alike. description and setDescription copy the whole form to and
 * from a DictDescription. Every editor action goes through target, the editor chosen by number in
 * the Target Editor box. create fills that editor's entry template for the resource type into
 * smRecord, and readRecord reads a record back through the Assign list. Key presses arrive through
 * event filters installed on the fields, the language boxes and smRecord.
 */
#include "collectorPage.h"

#include "TfrEditor.h"
#include "TfrPart.h"
#include "bibTex.h"
#include "dictRecord.h"
#include "editorCommands.h"
#include "editorHost.h"
#include "fileutil.h"
#include "namedwidget.h"
#include "strutil.h"
#include "timeutil.h"
#include "uiseam.h"
#include "actions/templates.h"
#include "xmlTextEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// An editable combo box whose first item is an empty string, so the box can show no value as well
// as any of the given ones.
QComboBox* editableBox(const QString& name, const QStringList& values = {})
{
    auto* c = named<QComboBox>(name);
    c->setEditable(true);
    c->addItem(QString());
    c->addItems(values);
    return c;
}
// Reads a field whatever its widget kind. A null pointer or any other widget type gives an empty
// string, which is what text returns for an unknown name.
QString comboOrLine(const QWidget* w)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (const auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    return QString();
}
// Counterpart of comboOrLine. A null pointer or another widget type is ignored, so setText on a
// name that is not in fields does nothing.
void setComboOrLine(QWidget* w, const QString& v)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(v);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setCurrentText(v);
}
// Path of a file in the "data" directory built by mkps. Used for the persistent Delete and Assign
// texts and for the language list.
QString dataFile(const char* name) { return mkps({QStringLiteral("data"), QLatin1String(name)}); }
} // namespace

CollectorPage::CollectorPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsDictCollector"));
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(buildForm());
    split->addWidget(buildDetails());
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(split, 1);
    // The status bar shows manyFromClipboard's progress as "done / total".
    sbCollector = named<QStatusBar>(QStringLiteral("sbCollector"));
    l->addWidget(sbCollector);
    // Colours the required fields once at start, before any of their change signals has fired.
    recolour();
}

QWidget* CollectorPage::buildForm()
{
    auto* form = new QWidget;
    auto* f = new QFormLayout(form);
    cbDictType = editableBox(QStringLiteral("cbDictType"), {"dictPlatform", "lingAtlas", "lookupDict", "printDict", "staticText", "staticTexts"});
    f->addRow(QStringLiteral("Resource type"), cbDictType);
    // The form follows the order of dictFields. A field with preset values gets an editable combo
    // box; any other field gets a line edit. Each is filtered for F2/F3 in eventFilter.
    for (const DictField& d : dictFields()) {
        QWidget* w = d.values.isEmpty() ? static_cast<QWidget*>(named<QLineEdit>(d.name)) : editableBox(d.name, d.values);
        fields.insert(d.name, w);
        w->installEventFilter(this);
        f->addRow(d.label, w);
        // The title language boxes are created inside the loop, right after their title rows. The
        // loops further down read cbTitleLang and cbTitle2Lang, so both rows must exist in
        // dictFields.
        if (d.name == QLatin1String("edMainTitle"))
            f->addRow(QStringLiteral("Title language"), cbTitleLang = editableBox(QStringLiteral("cbTitleLang")));
        if (d.name == QLatin1String("edTitle2"))
            f->addRow(QStringLiteral("Title 2 language"), cbTitle2Lang = editableBox(QStringLiteral("cbTitle2Lang")));
    }
    for (int i = 0; i < 6; ++i) {
        languages << editableBox(QStringLiteral("cbLanguage%1").arg(i + 1));
        f->addRow(QStringLiteral("Language %1").arg(i + 1), languages.last());
    }
    meExtLinks = named<QPlainTextEdit>(QStringLiteral("meExtLinks"));
    meExtLinks->setMaximumHeight(70);
    f->addRow(QStringLiteral("Ext. Links"), meExtLinks);
    auto* grid = new QGridLayout;
    int row = 0;
    // Features sit two to a grid row, each as an Add box followed by its value box. For example,
    // the fifth feature (row = 4) lands in grid row 2, columns 0 and 1. The value box stays
    // disabled until its Add box is checked.
    for (const DictFeature& ft : dictFeatures()) {
        auto* add = named<QCheckBox>(QStringLiteral("cbAdd_") + ft.note, QStringLiteral("Add"));
        auto* value = named<QCheckBox>(QStringLiteral("cb_") + ft.note, ft.label);
        value->setEnabled(false);
        connect(add, &QCheckBox::toggled, value, &QCheckBox::setEnabled);
        features.insert(ft.note, qMakePair(add, value));
        grid->addWidget(add, row / 2, (row % 2) * 2);
        grid->addWidget(value, row / 2, (row % 2) * 2 + 1);
        ++row;
    }
    f->addRow(QStringLiteral("Features"), new QWidget);
    f->addRow(grid);
    // F2 in a language box opens the disambiguation editor's pick list for it.
    for (QComboBox* c : languages + QList<QComboBox*>{cbTitleLang, cbTitle2Lang}) {
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
    }
    // Recolour whenever one of the required inputs changes, so an empty one turns orange at once.
    for (QComboBox* c : QList<QComboBox*>{cbDictType, languages[0]})
        connect(c, &QComboBox::currentTextChanged, this, &CollectorPage::recolour);
    for (const char* n : {"edDictID", "edEnglishTitle", "edMainTitle"})
        connect(static_cast<QLineEdit*>(fields.value(QLatin1String(n))), &QLineEdit::textChanged, this, &CollectorPage::recolour);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(form);
    return scroll;
}

QWidget* CollectorPage::buildDetails()
{
    auto* tabs = new QTabWidget;
    auto* details = new QWidget;
    auto* dl = new QVBoxLayout(details);
    dl->setContentsMargins(2, 2, 2, 2);
    auto* grid = new QGridLayout;
    int n = 0;
    // Buttons fill a four-column grid in call order: button n goes to row n / 4, column n % 4. The
    // ten buttons take three rows, and the last row holds only two.
    auto button = [&](const char* name, const char* caption, auto slot) {
        auto* b = named<QPushButton>(QLatin1String(name), QLatin1String(caption));
        grid->addWidget(b, n / 4, n % 4);
        ++n;
        connect(b, &QPushButton::clicked, this, slot);
    };
    button("btCreate", "Create (F5)", [this] { create(); });
    button("btFromEditor", "From Editor", [this] { fromEditor(); });
    button("btToEditor", "To Editor", [this] { toEditor(); });
    button("btInsertNewRecord", "Insert New Record", [this] { insertNewRecord(); });
    button("btFromClipboard", "From Clipboard", [this] { fromClipboard(); });
    button("Button15", "Button15", [this] { manyFromClipboard(); });
    button("btNextFromEditor", "Next + From Editor", [this] { nextFromEditor(false); });
    button("btSaveNextFromEditor", "Save, Next + From Editor", [this] { nextFromEditor(true); });
    button("btInit", "Init", [this] { clearForm(); });
    button("btClearID", "X", [this] { setText(QStringLiteral("edDictID"), QString()); });
    dl->addLayout(grid);
    auto* row = new QHBoxLayout;
    edTargetEditor2 = named<QLineEdit>(QStringLiteral("edTargetEditor2"), QStringLiteral("1"));
    edTargetEditor2->setMaximumWidth(40);
    cbLoadWithEntry = named<QCheckBox>(QStringLiteral("cbLoadWithEntry"), QStringLiteral("Load with entry"));
    row->addWidget(new QLabel(QStringLiteral("Target Editor ")));
    row->addWidget(edTargetEditor2);
    row->addWidget(cbLoadWithEntry);
    row->addStretch(1);
    dl->addLayout(row);
    smRecord = named<QPlainTextEdit>(QStringLiteral("smRecord"));
    smRecord->setLineWrapMode(QPlainTextEdit::NoWrap);
    smRecord->installEventFilter(this);
    dl->addWidget(smRecord, 1);
    tabs->addTab(details, QStringLiteral("Details"));

    meDelete = named<QPlainTextEdit>(QStringLiteral("meDelete"));
    meDelete->setToolTip(QStringLiteral("A text per line removed from records; \"line:text\" removes the lines containing text"));
    tabs->addTab(meDelete, QStringLiteral("Delete"));
    auto* assign = new QWidget;
    auto* al = new QVBoxLayout(assign);
    meAssign = named<QPlainTextEdit>(QStringLiteral("meAssign"));
    meAssign->setToolTip(QStringLiteral("component (comment) # XPath per line"));
    auto* insert = named<QPushButton>(QStringLiteral("btInsertComponents"), QStringLiteral("Insert Components"));
    // Appends one "name # " line per field, so the user only has to fill in the XPaths.
    connect(insert, &QPushButton::clicked, this, [this] { meAssign->appendPlainText(assignListSkeleton()); });
    al->addWidget(meAssign, 1);
    al->addWidget(insert);
    tabs->addTab(assign, QStringLiteral("Assign"));
    lbRecords = named<QListWidget>(QStringLiteral("lbRecords"));
    tabs->addTab(lbRecords, QStringLiteral("Records"));
    return tabs;
}

// The Delete and Assign texts persist between sessions in two data files. loadTexts and saveTexts
// use the same file names.
void CollectorPage::loadTexts()
{
    meDelete->setPlainText(readTextFile(dataFile("adDelenda.txt")));
    meAssign->setPlainText(readTextFile(dataFile("meAssignXPaths.txt")));
}

void CollectorPage::saveTexts()
{
    writeTextFile(dataFile("adDelenda.txt"), meDelete->toPlainText());
    writeTextFile(dataFile("meAssignXPaths.txt"), meAssign->toPlainText());
}

// Only text shown at an address containing "meta.xml", and whose metadata readArchiveItem accepts,
// starts a new description. On success the form is cleared first and then given fixed access mode,
// data type and resource type values.
bool CollectorPage::fromArchiveItem(const QString& address, const QString& metadataXml)
{
    QString title, identifier;
    if (!address.contains(QStringLiteral("meta.xml")) || !readArchiveItem(metadataXml, title, identifier))
        return false;
    clearForm();
    // The item's page on the archive is named by the identifier its metadata carries.
    setText(QStringLiteral("edURIInterface"), QStringLiteral("https://archive.org/details/") + identifier);
    setText(QStringLiteral("cbAccessMode"), QStringLiteral("byPage"));
    setText(QStringLiteral("cbDataType"), QStringLiteral("pdf"));
    cbDictType->setCurrentText(QStringLiteral("staticText"));
    setText(QStringLiteral("edMainTitle"), title);
    setText(QStringLiteral("edAccessed"), normalizedNow1());
    // The ID is derived from the English title field. A result of "_001" counts as no ID and
    // leaves the field empty; F2 on edDictID follows the same rule.
    const QString id = createIDString_(text(QStringLiteral("edEnglishTitle")), 5, true, true);
    setText(QStringLiteral("edDictID"), id == QLatin1String("_001") ? QString() : id);
    return true;
}

// asked_ is set before the question, so a "no" is not asked again either.
void CollectorPage::firstShown()
{
    if (asked_)
        return;
    asked_ = true;
    if (!ui::seam().question(QStringLiteral("Do you want to load iso data?")))
        return;
    bool ok = false;
    // CRs are stripped and empty lines skipped, so each list item is one "code name" line.
    const QStringList iso = readTextFile(dataFile("iso_693_3.txt"), &ok).remove(QLatin1Char('\r')).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!ok)
        return;
    if (frPart)
        frPart->setPickList(iso);
    // Each language box is refilled with an empty first item and the list, and its current text is
    // restored afterwards so a value already typed is kept.
    for (QComboBox* c : languages + QList<QComboBox*>{cbTitleLang, cbTitle2Lang}) {
        const QString keep = c->currentText();
        c->clear();
        c->addItem(QString());
        c->addItems(iso);
        c->setCurrentText(keep);
    }
}

// The box holds a 1-based number from 1 to 6. For example, "3" gives getEditor(2). Text that is
// not a number, a value out of range, or no editor host gives nullptr, and every action then
// stops.
TfrEditor* CollectorPage::target() const
{
    bool ok = false;
    const int n = edTargetEditor2->text().trimmed().toInt(&ok);
    return ok && n >= 1 && n <= 6 && editorHost() ? editorHost()->getEditor(n - 1) : nullptr;
}

QString CollectorPage::text(const QString& name) const { return comboOrLine(fields.value(name)); }
void CollectorPage::setText(const QString& name, const QString& value) { setComboOrLine(fields.value(name), value); }

// Collects every field by control name. The resource type, six languages, title languages,
// non-empty link lines and both checkbox states per feature go into their own members.
DictDescription CollectorPage::description() const
{
    DictDescription d;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        d.fields[it.key()] = comboOrLine(it.value());
    d.resourceType = cbDictType->currentText();
    for (QComboBox* c : languages)
        d.languages << c->currentText();
    d.titleLang = cbTitleLang->currentText();
    d.title2Lang = cbTitle2Lang->currentText();
    d.extLinks = meExtLinks->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (auto it = features.cbegin(); it != features.cend(); ++it) {
        d.featureAdd[it.key()] = it.value().first->isChecked();
        d.featureValue[it.key()] = it.value().second->isChecked();
    }
    return d;
}

void CollectorPage::setDescription(const DictDescription& d)
{
    // Only fields present in d.fields are set; all others keep their text. "cbDictType" is taken
    // from fields too, because the resource type box is not in the fields map.
    for (auto it = d.fields.cbegin(); it != d.fields.cend(); ++it)
        if (fields.contains(it.key()))
            setText(it.key(), it.value());
        else if (it.key() == QLatin1String("cbDictType"))
            cbDictType->setCurrentText(it.value());
    // d.languages may hold fewer than six entries; missing ones clear their box.
    for (int i = 0; i < languages.size(); ++i)
        languages[i]->setCurrentText(d.languages.value(i).trimmed());
    cbTitleLang->setCurrentText(d.titleLang);
    cbTitle2Lang->setCurrentText(d.title2Lang);
    meExtLinks->setPlainText(d.extLinks.join(QLatin1Char('\n')));
    for (auto it = features.cbegin(); it != features.cend(); ++it) {
        it.value().first->setChecked(d.featureAdd.value(it.key()));
        it.value().second->setChecked(d.featureValue.value(it.key()));
    }
}

// setDescription on an empty description resets the languages, links and features but touches no
// field, so the fields and the resource type are cleared explicitly afterwards.
void CollectorPage::clearForm()
{
    setDescription(DictDescription());
    for (QWidget* w : fields)
        setComboOrLine(w, QString());
    cbDictType->setCurrentText(QString());
}

// The ID, English title, main title, resource type and first language are shown orange while empty
// and pale yellow once filled.
void CollectorPage::recolour()
{
    for (QWidget* w : QList<QWidget*>{fields.value(QStringLiteral("edDictID")), fields.value(QStringLiteral("edEnglishTitle")),
                                      fields.value(QStringLiteral("edMainTitle")), cbDictType, languages.value(0)})
        if (w)
            w->setStyleSheet(comboOrLine(w).isEmpty() ? QStringLiteral("background-color: rgb(255,128,64)")
                                                      : QStringLiteral("background-color: rgb(255,249,210)"));
}

void CollectorPage::create()
{
    TfrEditor* ed = target();
    if (!ed) {
        ui::seam().message(QStringLiteral("Can't find editor"));
        return;
    }
    // The template is chosen by resource type from the target editor's entry templates.
    const QString templ = getTemplateFromName(ed->commands()->smEntryTemplates->toPlainText(), cbDictType->currentText());
    if (nsc_(templ)) {
        ui::seam().message(QStringLiteral("Could not find a template."));
        return;
    }
    DictDescription d = description();
    QStringList messages;
    // makeDictRecord may create the ID inside d, so that ID is written back into the form.
    const QString record = makeDictRecord(templ, d, meDelete->toPlainText(), messages);
    setText(QStringLiteral("edDictID"), d.fields.value(QStringLiteral("edDictID")));
    for (const QString& m : messages)
        ui::seam().message(m);
    smRecord->setPlainText(record);
}

// The record is parsed before the form is cleared, so a record that fails to parse leaves the form
// unchanged.
bool CollectorPage::readRecord(const QString& record)
{
    DictDescription d;
    if (!readDictRecord(record, meAssign->toPlainText(), d))
        return false;
    clearForm();
    setDescription(d);
    recolour();
    return true;
}

// A record read from the editor's active entry is rebuilt at once with create, so smRecord shows
// the record this form would now produce.
void CollectorPage::fromEditor()
{
    if (TfrEditor* ed = target())
        if (readRecord(ed->getActText()))
            create();
}

void CollectorPage::entryShown(const QString& text)
{
    if (cbLoadWithEntry->isChecked() && readRecord(text))
        create();
}

void CollectorPage::toEditor()
{
    TfrEditor* ed = target();
    if (!ed)
        return;
    // The editor's entry is overwritten only when both an ID and a resource type are set.
    if (nsc_(text(QStringLiteral("edDictID"))) || nsc_(cbDictType->currentText())) {
        ui::seam().message(QStringLiteral("Missing ID or Resource Type"));
        return;
    }
    ed->setActText(smRecord->toPlainText());
    ed->panelRed();
}

void CollectorPage::insertNewRecord()
{
    if (TfrEditor* ed = target()) {
        ed->commands()->insertTextTemplateInEditor(smRecord->toPlainText());
        ed->show();
        ed->raise();
    }
}

// The language list passed to the conversion is taken from the first language box's items,
// including its empty first item. When no list has been loaded, it holds only that item.
void CollectorPage::fromClipboard()
{
    TfrEditor* ed = target();
    if (!ed)
        return;
    clearForm();
    QStringList messages;
    QStringList iso;
    for (int i = 0; i < languages[0]->count(); ++i)
        iso << languages[0]->itemText(i);
    const QString tei = bibTexRecord2TEI(ed->commands()->smEntryTemplates->toPlainText(), ui::seam().clipboardText(), iso, messages);
    for (const QString& m : messages)
        ui::seam().message(m);
    // The delete list is applied to the converted record before it is shown. Reading it back then
    // fills the form; if it does not parse, the form stays cleared.
    smRecord->setPlainText(applyDeleteList(tei, meDelete->toPlainText()));
    readRecord(smRecord->toPlainText());
}

void CollectorPage::manyFromClipboard()
{
    TfrEditor* ed = target();
    if (!ed)
        return;
    // Unlike fromClipboard, this leaves the form alone and puts the converted records on the
    // clipboard, listing their keys in the Records tab.
    const QString templ = ed->commands()->smEntryTemplates->toPlainText();
    QStringList iso;
    for (int i = 0; i < languages[0]->count(); ++i)
        iso << languages[0]->itemText(i);
    lbRecords->clear();
    const auto records = splitBibTexRecords(ui::seam().clipboardText());
    QStringList out, messages;
    for (int i = 0; i < records.size(); ++i) {
        lbRecords->addItem(records[i].first);
        QString tei = bibTexRecord2TEI(templ, records[i].second, iso, messages);
        // Each record gets a running ID instead of its "{id_01}" placeholder: the zero-based index
        // padded to five digits, e.g. the eighth record (i = 7) becomes "sid_00007".
        tei.remove(QStringLiteral("name=\"biblStruct\" "));
        tei.replace(QStringLiteral("{id_01}"), QStringLiteral("sid_") + QString::number(i).rightJustified(5, QLatin1Char('0')));
        out << applyDeleteList(tei, meDelete->toPlainText());
        sbCollector->showMessage(QStringLiteral("%1 / %2").arg(i + 1).arg(records.size()));
    }
    // Messages from all records are collected and shown after the loop, once the clipboard text is
    // ready.
    for (const QString& m : messages)
        ui::seam().message(m);
    ui::seam().setClipboardText(out.join(QStringLiteral("\r\n")));
}

void CollectorPage::nextFromEditor(bool save)
{
    TfrEditor* ed = target();
    if (!ed)
        return;
    // With save set, a failed save stops before moving on, so the unsaved entry is not left.
    if (save && !ed->saveActRecord())
        return;
    ed->nextEntry();
    fromEditor();
}

// Returns true for every F2 on a field, even when nothing changes, and for every F3, which keeps
// the key from the widget.
bool CollectorPage::fieldKey(QWidget* w, int key)
{
    const QString name = w->objectName();
    const QString address = browserAddress ? browserAddress() : QString();
    if (key == Qt::Key_F2) {
        // F2 in either edURIData or edURITest puts the browser address into edURIData. Any other
        // edURI field takes the address itself.
        if (name == QLatin1String("edURIData") || name == QLatin1String("edURITest"))
            setText(QStringLiteral("edURIData"), address);
        else if (name.startsWith(QLatin1String("edURI")))
            setText(name, address);
        else if (name == QLatin1String("edAccessed"))
            setText(name, normalizedNow1());
        else if (name == QLatin1String("edAvailability") || name == QLatin1String("edPublisher")) {
            // Toggles availability between empty and the academic-use text: empty gets the text,
            // and the freely-available text is cleared. Any other text stays as it is.
            const QString a = text(QStringLiteral("edAvailability"));
            if (a.isEmpty())
                setText(QStringLiteral("edAvailability"), QStringLiteral("Available for academic research purposes only."));
            else if (a == QLatin1String("Freely available on a non-commercial basis."))
                setText(QStringLiteral("edAvailability"), QString());
        } else if (name == QLatin1String("edDescription"))
            setText(name, QStringLiteral("Digital Version of ") + text(QStringLiteral("edCreator1")) + QStringLiteral("'s ") + text(QStringLiteral("edMainTitle")));
        else if (name == QLatin1String("edDictID")) {
            const QString id = createIDString_(text(QStringLiteral("edEnglishTitle")), 5, true, true);
            setText(name, id == QLatin1String("_001") ? QString() : id);
        } else if (browserHtml)
            ui::seam().message(browserHtml());
        return true;
    }
    if (key == Qt::Key_F3) {
        // F3 takes the first clipboard line as tab-separated cells. Cells 0–4 fill the five
        // targets and cell 5 fills the first language. Missing cells give empty strings, so "A\tB"
        // fills the English title and interface URI and clears the rest.
        const QStringList cells = ui::seam().clipboardText().section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r')).split(QLatin1Char('\t'));
        const char* targets[] = {"edEnglishTitle", "edURIInterface", "edInstitution", "edContact", "edCountry"};
        for (int i = 0; i < 5; ++i)
            setText(QLatin1String(targets[i]), cells.value(i));
        languages[0]->setCurrentText(cells.value(5));
        return true;
    }
    return false;
}

bool CollectorPage::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(o, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    // In smRecord, F5 rebuilds the record and F2 inserts the browser address at the cursor. Other
    // keys reach the text edit.
    if (o == smRecord) {
        if (key == Qt::Key_F5) {
            create();
            return true;
        }
        if (key == Qt::Key_F2 && browserAddress) {
            smRecord->insertPlainText(browserAddress());
            return true;
        }
        return false;
    }
    // The language boxes are checked before the fields because they are not in fields. F2 is
    // consumed there even when frPart is unset.
    if (key == Qt::Key_F2) {
        for (QComboBox* c : languages + QList<QComboBox*>{cbTitleLang, cbTitle2Lang})
            if (o == c || o == c->lineEdit()) {
                if (frPart)
                    frPart->show_(c);
                return true;
            }
    }
    // fields.key gives an empty name for a widget that is not a field, so only field widgets get
    // F2/F3 handling.
    if (auto* w = qobject_cast<QWidget*>(o); w && fields.key(w).size() && (key == Qt::Key_F2 || key == Qt::Key_F3))
        return fieldKey(w, key);
    return QWidget::eventFilter(o, e);
}
