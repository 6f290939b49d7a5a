/*
 * Keeps a list of line rules in a separate tool window and applies one to the entry of an editor
 * window. The constructor loads the rules from data/lineTransformer.xml, or built-in defaults when
 * that file is blank, and the destructor writes them back together with the window geometry. show_
 * must come first: it records the action host and the window to return to. Only after that does F5
 * in the rules field apply the caret line's rule.
 */
#include "TfrLineTransformer.h"

#include "actions/actionHost.h"
#include "fileutil.h"
#include "lineRules.h"
#include "protocol.h"
#include "winutil.h"
#include "xmlDoc.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

// Points to the first instance created; the destructor clears it only when it points to that same
// instance.
TfrLineTransformer* frLineTransformer = nullptr;

TfrLineTransformer::TfrLineTransformer(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frLineTransformer"));
    setWindowTitle(QStringLiteral("Line Transformer"));
    if (!frLineTransformer)
        frLineTransformer = this;
    smLines = new QPlainTextEdit(this);
    smLines->setObjectName(QStringLiteral("smLines"));
    smLines->setLineWrapMode(QPlainTextEdit::NoWrap);
    smLines->setToolTip(QStringLiteral("from::to per line; F5 applies the caret line's rule, (doc) to the whole entry"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(smLines);
    smLines->installEventFilter(this);
    installEventFilter(this);

    const QString text = readTextFile(rulesFile());
    // A file holding only whitespace counts as missing, so the defaults appear.
    smLines->setPlainText(text.trimmed().isEmpty() ? defaultLineRules() : text);
    loadFormDim(this, 20, 120, 650, 300);
}

TfrLineTransformer::~TfrLineTransformer()
{
    saveFormDim(this);
    saveRules();
    if (frLineTransformer == this)
        frLineTransformer = nullptr;
}

QString TfrLineTransformer::rulesFile() const { return startDir() + QStringLiteral("data/lineTransformer.xml"); }

void TfrLineTransformer::saveRules()
{
    const QString text = smLines->toPlainText();
    if (XmlDoc::wellFormed(text)) {
        writeTextFile(rulesFile(), text);
        return;
    }
    // The file must stay XML; the rules typed are kept beside it rather than lost.
    const QString aside = startDir() + QStringLiteral("data/lineTransformer_notWellformed.txt");
    writeTextFile(aside, text);
    prot().addLogString(QStringLiteral("Line transformer rules are not well-formed; kept in ") + aside, false);
}

void TfrLineTransformer::show_(ActionHost* host, QWidget* window)
{
    host_ = host;
    window_ = window;
    show();
    raise();
    activateWindow();
    smLines->setFocus();
}

bool TfrLineTransformer::applyCaretRule()
{
    // The rule is the one on the line of the rules field where the caret stands.
    const LineRule rule = parseLineRule(smLines->textCursor().block().text());
    if (!window_ || !host_)
        return false;
    ActionHost& h = *host_;
    // An entry shown read-only (someone else's lock, an old version) stays as it is.
    if (!h.keyInputIsAllowed())
        return false;
    // Scope: a whole-entry rule rewrites the entire text; otherwise a non-empty selection;
    // otherwise just the entry's caret line.
    if (rule.wholeEntry)
        h.setEntryText(applyLineRule(rule, h.entryText()));
    else if (!h.selectedText().isEmpty())
        h.setSelText(applyLineRule(rule, h.selectedText()));
    else
        h.setLineText(h.caretLine(), applyLineRule(rule, h.lineText(h.caretLine())));
    // After the change, the rules window hides and focus returns to the window given to show_.
    hide();
    window_->show();
    window_->raise();
    window_->activateWindow();
    return true;
}

bool TfrLineTransformer::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_F5 && o == smLines) {
            applyCaretRule();
            return true;
        }
        // Escape hides the window whether the rules field or the window itself received the key.
        if (key == Qt::Key_Escape) {
            hide();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}
