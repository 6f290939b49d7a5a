/*
 * Builds the "Styles" page: two XML editors in a vertical splitter, whose text is copied to and
 * from a Profile. The page filters both editors and their viewports. Wheel events on a viewport go
 * to wheelSizesFont, Ctrl+Q shows wfe's report on the text, Ctrl+S calls onSaveProfile, and other
 * keys are matched against the host's key lines, of which only goToEditor and insertEndTag run
 * here. The owner sets the three hooks after construction, and each is checked before it is used.
 */
#include "profileStylesPage.h"

#include "actions/actionTable.h"
#include "actions/entryTextActions.h"
#include "apputil.h"
#include "fontWheel.h"
#include "strlist.h"
#include "namedwidget.h"
#include "profile.h"
#include "uiseam.h"
#include "xmlTextEdit.h"
#include "xmltext.h"

#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Puts a label above the editor and gives the editor all the stretch. The box has no parent until
// the splitter takes it in.
QWidget* titled(const QString& title, QWidget* editor)
{
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(title));
    v->addWidget(editor, 1);
    return box;
}

} // namespace

ProfileStylesPage::ProfileStylesPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsStyles"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    smEntryStyle = named<XmlTextEdit>(QStringLiteral("smEntryStyle"));
    smMultipleEntriesStyle = named<XmlTextEdit>(QStringLiteral("smMultipleEntriesStyle"));
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(titled(QStringLiteral("Single entry style (Ctrl+Q: check, Ctrl+S: save profile)"), smEntryStyle));
    split->addWidget(titled(QStringLiteral("Result list style"), smMultipleEntriesStyle));
    v->addWidget(split, 1);
    // Wheel events arrive at the viewport and key presses at the editor, so both need the filter.
    for (XmlTextEdit* ed : {smEntryStyle, smMultipleEntriesStyle}) {
        // Long style lines stay on one line.
        ed->setLineWrapMode(QPlainTextEdit::NoWrap);
        ed->installEventFilter(this);
        ed->viewport()->installEventFilter(this);
    }
}

void ProfileStylesPage::loadFrom(const Profile& p)
{
    // Copies first: p may be the profile that the editors' change signals write into.
    const QString entry = p.entryStyle, list = p.multipleEntriesStyle;
    smEntryStyle->setPlainText(entry);
    smMultipleEntriesStyle->setPlainText(list);
}

void ProfileStylesPage::storeInto(Profile& p) const
{
    // Trimming means a load followed by a store drops leading and trailing blank lines.
    p.entryStyle = smEntryStyle->toPlainText().trimmed();
    p.multipleEntriesStyle = smMultipleEntriesStyle->toPlainText().trimmed();
}

bool ProfileStylesPage::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Wheel) {
        // Only viewports match here, so for any other object ed is null and the wheel event goes
        // on unhandled. Otherwise wheelSizesFont decides whether the event is consumed.
        auto* ed = o == smEntryStyle->viewport() ? smEntryStyle : o == smMultipleEntriesStyle->viewport() ? smMultipleEntriesStyle : nullptr;
        return ed && wheelSizesFont(ed, e);
    }
    if (e->type() == QEvent::KeyPress && (o == smEntryStyle || o == smMultipleEntriesStyle)) {
        auto* k = static_cast<QKeyEvent*>(e);
        auto* editor = static_cast<XmlTextEdit*>(o);
        // The modifiers must be exactly Control, so Ctrl+Shift+Q falls through to the key lines.
        if (k->modifiers() == Qt::ControlModifier && k->key() == Qt::Key_Q) {
            ui::seam().message(wfe(editor->toPlainText()));
            return true;
        }
        if (k->modifiers() == Qt::ControlModifier && k->key() == Qt::Key_S) {
            if (onSaveProfile)
                onSaveProfile();
            return true;
        }
        // Keys that match no key line are not consumed and reach the editor.
        return keyLineActions(editor, k);
    }
    return QWidget::eventFilter(o, e);
}

bool ProfileStylesPage::keyLineActions(XmlTextEdit* editor, const QKeyEvent* k)
{
    // With no keyLines hook set, or no line for this key string, the key is left to the editor.
    const auto calls = keyLines ? getFunctions(createKeyString(k), keyLines()) : nullptr;
    if (!calls)
        return false;
    bool ran = false;
    for (const QString& call : calls->strings()) {
        const Action a = getAction_(call).action;
        // This relies on the six actions being consecutive in Action: goToEditor3 gives 3.
        if (a >= Action::goToEditor1 && a <= Action::goToEditor6) {
            if (onGoToEditor)
                onGoToEditor(int(a) - int(Action::goToEditor1) + 1);
            ran = true;
        } else if (a == Action::insertEndTag && editor == smMultipleEntriesStyle) {
            // An empty tag inserts nothing, but the key still counts as handled.
            const QString tag = openEndTagBefore(editor->toPlainText(), editor->textCursor().position());
            if (!tag.isEmpty())
                editor->insertPlainText(tag);
            ran = true;
        }
    }
    // ran is true once any call matched, even when the hook was missing or no tag was found.
    return ran;
}
