#include "entryPreview.h"

#include "TfrDisplay.h"
#include "TfrEditor.h"
#include "editorCommands.h"
#include "entryNumbers.h"
#include "previewPane.h"
#include "protocol.h"
#include "resultList.h"
#include "resultListBox.h"
#include "uiseam.h"
#include "xmlTextEdit.h"

#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>

EntryPreview::EntryPreview(TfrEditor* ed) : QObject(ed), ed_(ed) { registerPreviewSource(this); }

EntryPreview::~EntryPreview() { unregisterPreviewSource(this); }

void EntryPreview::entryLoaded(const QString& text)
{
    preview(text);
}

void EntryPreview::browseActEntry(const QString& text, QWidget* sender)
{
    preview(text, true);
    ed_->show();
    ed_->activateWindow();
    if (qobject_cast<QPlainTextEdit*>(sender) || qobject_cast<QLineEdit*>(sender))
        sender->setFocus();
}

void EntryPreview::preview(const QString& text, bool asked)
{
    const Profile& p = ed_->profile;
    // Asked for by key, an entry with both previews switched off is shown in the entry viewer.
    const bool inViewer = p.browseInBrowserForm || (asked && !p.browseInMainEditor);
    if (!p.browseInMainEditor && !inViewer)
        return;  // nowhere to show it: nothing fetched either
    const UnresolvedLinks unresolved =
        cacheLinks(cache_, text, ed_->FRestInterface, p.tableName, ed_->isBasexConnection(), ed_->http);
    // A record that should be there and is not is worth a message; pointers of other kinds
    // (an example's pointer back to its entry) are never fetched, and a box at every load would
    // only be in the way.
    for (const QString& target : unresolved.missing)
        ui::seam().message(QStringLiteral("Could not resolve ") + target);
    for (const QString& target : unresolved.other)
        prot().addLogString(QStringLiteral("Could not resolve ") + target, false);
    browseEntry(text, p.entryStyle, ed_->windowTitle(), cache_, p.browseInMainEditor, inViewer,
                p.browseInMainEditor ? ensurePane() : nullptr);
}

void EntryPreview::resultsShown(const QString& requestAddress)
{
    const QString style = ed_->profile.multipleEntriesStyle;
    if (!frDisplay || style.trimmed().isEmpty() || requestAddress.isEmpty())
        return;
    QString answer;
    try {
        answer = ed_->http.get(requestAddress);
    } catch (const HttpError& e) {
        prot().addLogString(QStringLiteral("Result list preview: ") + e.reason(), false);
        return;
    }
    frDisplay->lastEditorCaption = ed_->windowTitle();
    frDisplay->showTextWithStyle(answer, style);
}

PreviewPane* EntryPreview::ensurePane()
{
    if (pane_)
        return pane_;
    pane_ = new PreviewPane;
    pane_->onGotoId = [this](int n) {
        // A click in the pane selects the element, and the element goes where a click in the
        // entry viewer sends it (the disambiguation window's node memo), written back here.
        if (!selectElementNumber(n, false) || !frDisplay)
            return;
        frDisplay->lastEditorCaption = ed_->windowTitle();
        frDisplay->lastNodeNum = n;
        if (frDisplay->onElementFound)
            frDisplay->onElementFound(selectedEntryText());
    };
    // The pane goes under the XML editor, the two sharing its place on the page.
    QWidget* xml = ed_->smXML;
    auto* split = new QSplitter(Qt::Vertical);
    split->setObjectName(QStringLiteral("spPreview"));
    if (QLayout* l = xml->parentWidget() ? xml->parentWidget()->layout() : nullptr) {
        if (QLayoutItem* old = l->replaceWidget(xml, split)) {
            delete old;
            split->addWidget(xml);
            split->addWidget(pane_);
            split->setSizes({360, 300});
            return pane_;
        }
    }
    delete split;
    pane_->setParent(ed_, Qt::Window);  // a page without a layout: the pane gets a window of its own
    return pane_;
}

QString EntryPreview::sourceCaption() const { return ed_->windowTitle(); }

bool EntryPreview::selectElementNumber(int n, bool keepFocus)
{
    XmlTextEdit* xml = ed_->smXML;
    const ElementSpan span = elementOfNumber(xml->toPlainText(), n);
    if (!span.found())
        return false;
    QTextCursor c = xml->textCursor();
    c.setPosition(span.start);
    c.setPosition(span.start + span.length, QTextCursor::KeepAnchor);
    xml->setTextCursor(c);
    xml->ensureCursorVisible();
    if (!keepFocus) {
        ed_->pcEditor->setCurrentIndex(0);
        ed_->show();
        ed_->activateWindow();
        xml->setFocus();
    }
    return true;
}

QString EntryPreview::selectedEntryText() const
{
    // The selection of a text edit separates lines by U+2029.
    return ed_->smXML->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

bool EntryPreview::showListedEntry(const QString& id)
{
    const int i = basex_lbItemFromSID(id, ed_->resultList->items());
    if (i < 0)
        return false;
    ed_->resultList->setItemIndex(i);
    ed_->lastLBPos = i;
    ed_->loadActEntry();
    return true;
}

bool EntryPreview::replaceSelectedEntryText(const QString& text)
{
    if (!ed_->commands()->keyInputIsAllowed() || !ed_->smXML->textCursor().hasSelection())
        return false;
    ed_->commands()->setSelText(text);
    return true;
}

void EntryPreview::previewAgain() { preview(ed_->getActText()); }
