/*
 * Builds the Direct Query page and handles its keys. The page filters key presses of the template
 * editor: F2 inserts the sample template at the start of the caret's line, and F5 runs the
 * template around the caret. The query goes through the session of the editor numbered in the
 * target field, and the request address is shown in the read-only box below.
 */
#include "directQueryPage.h"

#include "TfrEditor.h"
#include "apputil.h"
#include "directQueries.h"
#include "namedwidget.h"
#include "resultListBox.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

DirectQueryPage::DirectQueryPage(std::function<TfrEditor*(int)> editorAt, QObject* parent)
    : QObject(parent), editorAt_(std::move(editorAt))
{
    page_ = new QWidget;
    edDirectQueryTargetEditor = named<QLineEdit>(QStringLiteral("edDirectQueryTargetEditor"));
    edDirectQueryTargetEditor->setToolTip(QStringLiteral("Editor window 1 to 6"));
    smDirectQuery = named<QPlainTextEdit>(QStringLiteral("smDirectQuery"));
    smDirectQuery->setToolTip(QStringLiteral("F2: a sample template; F5: run the template around the caret"));
    smDirectQuery->setLineWrapMode(QPlainTextEdit::NoWrap);
    smDirectQueryURL = named<QPlainTextEdit>(QStringLiteral("smDirectQueryURL"));
    smDirectQueryURL->setReadOnly(true);
    smDirectQueryURL->setMaximumHeight(70);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Target Editor "), edDirectQueryTargetEditor);
    auto* l = new QVBoxLayout(page_);
    l->addLayout(f);
    l->addWidget(smDirectQuery, 1);
    l->addWidget(smDirectQueryURL);
    // The filter sees F2 and F5 before the text edit handles them.
    smDirectQuery->installEventFilter(this);
}

bool DirectQueryPage::sendQueryAtCaret()
{
    const QString query = directQueryAt(smDirectQuery->toPlainText(), smDirectQuery->textCursor().position());
    // The field's 1 to 6 maps to slots 0 to 5; any other number, an empty slot or a non-BaseX
    // editor sends nothing.
    const int n = sti(edDirectQueryTargetEditor->text().trimmed());
    TfrEditor* ed = n >= 1 && n <= 6 && editorAt_ ? editorAt_(n - 1) : nullptr;
    if (query.isEmpty() || !ed || !ed->isBasexConnection())
        return false;
    // The query is the template; "{dict}" is filled in as in the profile's templates.
    const auto r = ed->session.retrieveResults(query, QString(), QString(), ed->profile.mainLangLabel,
                                               ed->profile.displayString, false, ed->resultList->items());
    smDirectQueryURL->setPlainText(r.requestAddress);
    // The result is the filled flag of retrieveResults.
    return r.filled;
}

bool DirectQueryPage::eventFilter(QObject* o, QEvent* e)
{
    if (o == smDirectQuery && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_F2) {
            QTextCursor c = smDirectQuery->textCursor();
            c.movePosition(QTextCursor::StartOfBlock);
            // Carriage returns are removed so the inserted lines end with "\n" only. Returning
            // true keeps the key from reaching the text edit.
            c.insertText(sampleDirectQuery().remove(QLatin1Char('\r')) + QLatin1Char('\n'));
            return true;
        }
        if (key == Qt::Key_F5) {
            sendQueryAtCaret();
            return true;
        }
    }
    return QObject::eventFilter(o, e);
}
