/*
 * Wires the "Lines" form and the graph editor page into an entry editor window. Field edits go to
 * EntryForm, which returns the new entry text; the text is written into the XML editor, and either
 * the one field is updated or the whole form is rebuilt. freeze_ breaks the loop: while the form
 * writes the entry or rebuilds itself, the XML editor's textChanged and field key events are
 * ignored. Keys in the fields are caught by this object's event filter, and handling them in
 * fieldKeyPress can navigate entries, paste structure, run key lines or translate characters.
 */
#include "formEditor.h"

#include "TfrEditor.h"
#include "editorCommands.h"
#include "formPage.h"
#include "graphEditorPage.h"
#include "keyTranslation.h"
#include "profile.h"
#include "protocol.h"
#include "uiseam.h"
#include "xmlTextEdit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

FormEditor::FormEditor(TfrEditor* editor) : QObject(editor), ed_(editor)
{
    setObjectName(QStringLiteral("formEditor"));
    page_ = new FormPage;
    // Index 1 puts "Lines" right after the first tab, the XML page that switchGraphicEditor2
    // returns to with setCurrentIndex(0).
    ed_->pcEditor->insertTab(1, page_, QStringLiteral("Lines"));
    graph_ = new GraphEditorPage;
    ed_->pcEditor->addTab(graph_, QStringLiteral("Graph. Editor"));
    // The graph page reads the entry and saves the profile only through these callbacks.
    graph_->entryText = [this] { return ed_->getActText(); };
    graph_->saveProfile = [this] { ed_->reDoProfile(true); };

    connect(ed_->pcEditor, &QTabWidget::currentChanged, this, [this] {
        if (linesShowing())
            createEleLabels();
    });
    // Whatever changes the entry while the form shows it (loading, actions, macros, templates)
    // shows in the form; the form's own writes do not come back.
    connect(ed_->smXML, &QPlainTextEdit::textChanged, this, [this] {
        // Without the freeze_ test, writeEntry's setActText would rebuild the form in the middle
        // of an edit.
        if (!freeze_ && linesShowing())
            createEleLabels();
    });
    connect(page_, &FormPage::fieldEdited, this, &FormEditor::fieldEdited);
    connect(page_, &FormPage::labelDoubleClicked, this, [this](int row) { ui::seam().message(form_.rowDetails(row)); });
}

void FormEditor::applyProfile(const Profile& p) { graph_->setLists(p.displayXPathsList, p.displayFormats); }

void FormEditor::storeInto(Profile& p) const
{
    // The memos hold '\n' lines, and the profile gets "\r\n"; setLists removes the '\r' again when
    // loading.
    p.displayXPathsList = QString(graph_->displayXPaths()).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    p.displayFormats = QString(graph_->displayFormats()).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

bool FormEditor::linesShowing() const { return ed_->pcEditor->currentWidget() == page_; }

int FormEditor::focusedRow() const { return page_->focusedRow(); }

void FormEditor::createEleLabels()
{
    freeze_ = true;
    // build returns the leaf paths that have no display line; rows come from the editor's current
    // text.
    const QStringList missing = form_.build(ed_->getActText(), graph_->displayXPaths(), graph_->displayFormats());
    page_->showRows(form_.rows(), ed_->isReadOnly());
    // Fields are reused across rebuilds; installing the same filter again only moves it to the
    // front in Qt, so each field keeps one filter.
    for (int i = 0; i < page_->rowCount(); ++i)
        page_->field(i)->installEventFilter(this);
    freeze_ = false;
    if (!missing.isEmpty()) {
        const QString list = missing.join(QStringLiteral("\r\n"));
        // The missing paths go to the clipboard as well, ready to paste into the display list.
        ui::seam().setClipboardText(list);
        ui::seam().message(QStringLiteral("No format definition for the following xPaths: \r\n") + list);
    }
}

void FormEditor::fieldEdited(int row, const QString& text)
{
    // row is -1 when the edited field is no longer one of the page's fields.
    if (freeze_ || ed_->freezeEles || row < 0)
        return;
    lastRow_ = row;
    // The insert-templates memo's text is handed to the form along with the new field text.
    apply(form_.fieldChanged(row, text, ed_->commands()->smInsertTemplates->toPlainText()), row);
}

void FormEditor::apply(const FormEdit& e, int row)
{
    if (e.kind == FormEdit::None)
        return;
    writeEntry(e.entryText);
    // A plain text change updates only the field, keeping its caret; structural changes rebuild
    // the form and focus the node the edit points to.
    if (e.kind == FormEdit::Text) {
        page_->setFieldText(row, e.fieldText);
    } else {
        createEleLabels();
        focusNode(e.focusNode);
    }
    ed_->commands()->refreshListItem(ed_->sbID->text().trimmed(), e.entryText);
}

void FormEditor::writeEntry(const QString& text)
{
    freeze_ = true;
    // The guard keeps the textChanged handler from rebuilding the form in the middle of an edit.
    ed_->setActText(text);
    freeze_ = false;
}

void FormEditor::focusNode(int nodeNumber)
{
    // A negative node number, or a node with no row, focuses the first row.
    const int row = nodeNumber < 0 ? 0 : form_.rowOfNode(nodeNumber);
    page_->focusRow(row < 0 ? 0 : row);
}

bool FormEditor::fieldKeyPress(int row, QKeyEvent* e)
{
    lastRow_ = row;
    const int key = e->key();
    // The keypad flag is left out of the mask, so keypad 8 and 2 with no other modifier act as Up
    // and Down.
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    if (mods == Qt::NoModifier) {
        if (key == Qt::Key_Up || key == Qt::Key_PageUp || (keypad && key == Qt::Key_8)) {
            ed_->prevEntry();
            return true;
        }
        if (key == Qt::Key_Down || key == Qt::Key_PageDown || (keypad && key == Qt::Key_2)) {
            ed_->nextEntry();
            return true;
        }
    }
    if (mods == Qt::ControlModifier && (key == Qt::Key_V || key == Qt::Key_Insert)) {
        const QString clip = ui::seam().clipboardText().trimmed();
        // Clipboard text starting with "<entry" (any case) or "<ptr" is pasted as structure
        // through the form; in a read-only editor the key is swallowed, so nothing is pasted.
        if (clip.startsWith(QLatin1String("<entry"), Qt::CaseInsensitive) || clip.startsWith(QLatin1String("<ptr"))) {
            if (ed_->isReadOnly())
                return true;
            apply(form_.pasted(row, clip), row);
            return true;
        }
    }
    // A key line that handled the key consumes it only with Ctrl or Alt; an unmodified key still
    // reaches the field.
    if (ed_->commands()->dispatcher().genericKeydown(KeySource::FormField, key, e->modifiers()) > 0 &&
        (mods & (Qt::AltModifier | Qt::ControlModifier)))
        return true;
    // Typed characters go through the translation keys of the row's language.
    QLineEdit* f = page_->field(row);
    const QString lang = row < form_.rows().size() ? form_.rows().at(row).lang : QString();
    // Only a single printable character without Ctrl or Alt, typed in an editable field of a row
    // with a language, is translated; an unchanged character is typed normally.
    if (f && !f->isReadOnly() && !lang.isEmpty() && e->text().size() == 1 && e->text().at(0).isPrint() &&
        !(mods & (Qt::ControlModifier | Qt::AltModifier)) && !ed_->slTranslationKeys.isEmpty()) {
        const QChar c = e->text().at(0);
        const QChar t = translateMainEditorKey(c, lang, ed_->slTranslationKeys);
        if (t != c) {
            f->insert(QString(t));
            // The inserted character is committed to the entry through fieldEdited.
            fieldEdited(row, f->text());
            return true;
        }
    }
    return false;
}

void FormEditor::switchGraphicEditor2(bool fromField)
{
    prot().addLogString(QStringLiteral("5250: switchGraphicEditor2"), false);
    // From the XML page: the "Lines" page, with the last edited row focused when it still exists,
    // otherwise row 0.
    if (!linesShowing()) {
        ed_->pcEditor->setCurrentWidget(page_);
        page_->focusRow(lastRow_ >= 0 && lastRow_ < page_->rowCount() ? lastRow_ : 0);
        return;
    }
    const int row = fromField ? page_->focusedRow() : -1;
    ed_->pcEditor->setCurrentIndex(0);
    ed_->smXML->setFocus();
    if (row < 0)
        return;
    lastRow_ = row;
    // The node's place in the entry: exact when the editor shows what the form serialised.
    QString text = ed_->getActText();
    const QString formText = form_.entryText();
    int start = 0, length = 0;
    // An exact offset needs the editor text, without '\r', to equal the form's serialisation. With
    // "\r\n" line ends every earlier '\n' adds one: formText "a\nb\n<x/>", start 4, two newlines
    // before it, so the editor offset is 6.
    if (QString(text).remove(QLatin1Char('\r')) == formText && form_.nodeRange(row, start, length)) {
        const int crs = text.contains(QLatin1String("\r\n")) ? 1 : 0;
        const int before = crs * int(formText.left(start).count(QLatin1Char('\n')));
        const int inside = crs * int(formText.mid(start, length).count(QLatin1Char('\n')));
        ed_->commands()->selectRange(start + before, length + inside);
        return;
    }
    // Otherwise the first occurrence of the node's markup, or of the field text when there is no
    // markup, is selected; nothing is selected when it is not found.
    const QString markup = form_.nodeMarkup(row).isEmpty() ? page_->field(row)->text() : form_.nodeMarkup(row);
    if (const int at = int(text.indexOf(markup)); at >= 0 && !markup.isEmpty())
        ed_->commands()->selectRange(at, int(markup.size()));
}

bool FormEditor::insertInNextField(const QString& names, const QString& clip)
{
    // The start is the focused row, otherwise the last edited row; with neither, nothing is
    // inserted.
    const int from = page_->focusedRow() >= 0 ? page_->focusedRow() : lastRow_;
    if (from < 0)
        return false;
    for (int r = from + 1; r < form_.rows().size(); ++r) {
        const QString markup = form_.nodeMarkup(r);
        // Blank names are skipped; the first later row whose markup contains any name gets the
        // text.
        for (const QString& n : names.split(QLatin1Char('|'))) {
            if (n.trimmed().isEmpty() || !markup.contains(n.trimmed()))
                continue;
            page_->setFieldText(r, clip);
            // setFieldText does not report an edit, so the change is committed here.
            fieldEdited(r, clip);
            return true;
        }
    }
    return false;
}

bool FormEditor::eventFilter(QObject* o, QEvent* e)
{
    // Keys pass through untouched while the form or the editor is frozen.
    if (e->type() == QEvent::KeyPress && !freeze_ && !ed_->freezeEles) {
        const int row = page_->rowOf(o);
        if (row >= 0 && fieldKeyPress(row, static_cast<QKeyEvent*>(e)))
            return true;
    }
    return QObject::eventFilter(o, e);
}
