/*
 * Builds the word-form page: a four-column grid filled from tab-separated clipboard text, location
 * and informant fields, a template box and three buttons. Each action reads the grid's current row
 * and hands its cells, with the two field texts, to the wordForms functions, then puts the snippet
 * on the clipboard; F2 instead sends a cell to an editor's query. F1 to F4 reach the actions
 * through the event filter installed on the grid. allWordforms gives the forms of every row at
 * once, for an editor to insert.
 */
#include "wordFormPage.h"

#include "TfrEditor.h"
#include "editorHost.h"
#include "namedwidget.h"
#include "uiseam.h"
#include "wordForms.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

WordFormPage::WordFormPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsWordForms"));
    sgWordForms = named<QTableWidget>(QStringLiteral("sgWordForms"), 1, 4);
    // Without this filter, F1 to F4 pressed in the grid would never reach eventFilter.
    sgWordForms->installEventFilter(this);
    edLocation = named<QLineEdit>(QStringLiteral("edLocation"));
    edInformant = named<QLineEdit>(QStringLiteral("edInformant"));
    smWordFormTemplate = named<QPlainTextEdit>(QStringLiteral("smWordFormTemplate"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Location "), edLocation);
    fields->addRow(QStringLiteral("Informant "), edInformant);
    auto* buttons = new QHBoxLayout;
    // Makes a named button, adds it to the button row and connects its click to slot; the buttons
    // appear in the order of the calls below.
    auto button = [&](const char* name, const char* caption, auto slot) {
        auto* b = named<QPushButton>(QLatin1String(name), QLatin1String(caption));
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
    };
    button("btWordFormsFromCB", "From CB (F1)", [this] { fromClipboard(); });
    button("btCreateNoun", "Create noun (F3)", [this] { createNoun(); });
    button("btCreateWordform", "Create Wordform (F4)", [this] { createWordform(); });
    auto* l = new QVBoxLayout(this);
    l->addLayout(buttons);
    l->addLayout(fields);
    // The grid gets twice the stretch of the template box.
    l->addWidget(sgWordForms, 2);
    l->addWidget(smWordFormTemplate, 1);
}

QString WordFormPage::cell(int column) const
{
    // The cell of the current row; empty when there is no current row or the cell holds no item.
    const QTableWidgetItem* item = sgWordForms->item(sgWordForms->currentRow(), column);
    return item ? item->text() : QString();
}

void WordFormPage::fromClipboard()
{
    const auto rows = wordFormRows(ui::seam().clipboardText());
    sgWordForms->clearContents();
    // Row 0 is left empty and the clipboard rows start at row 1, so three clipboard lines give
    // four grid rows, with rows 1 to 3 filled.
    sgWordForms->setRowCount(rows.size() + 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 4; ++c)
            sgWordForms->setItem(r + 1, c, new QTableWidgetItem(rows[r][c]));
}

void WordFormPage::queryCell()
{
    // The active editor is the one last used: the program's frontmost editor window.
    TfrEditor* ed = qobject_cast<TfrEditor*>(QApplication::activeWindow());
    // When the active window is no editor, the first editor that editor slots 0 to 5 return is
    // taken; without a host the loop does not run.
    for (int i = 0; i < 6 && !ed && editorHost(); ++i)
        ed = editorHost()->getEditor(i);
    if (!ed) {
        ui::seam().message(QStringLiteral("Cannot find editor"));
        return;
    }
    const int column = sgWordForms->currentColumn();
    // Column 0 is queried up to its first "/" ("pl/2" gives "pl"), any other column by its trimmed
    // text up to the first blank; column 0 searches ft_sid, the others ft_lem.
    const QString v = column == 0 ? cell(0).section(QLatin1Char('/'), 0, 0) : cell(column).trimmed().section(QLatin1Char(' '), 0, 0);
    ed->cbPrefix->setCurrentText(column == 0 ? QStringLiteral("ft_sid") : QStringLiteral("ft_lem"));
    ed->edQuery->setText(v);
    ed->queryFromEdit(v);
}

void WordFormPage::createNoun()
{
    // The noun comes from column 2 of the current row; a row without that cell fills the
    // placeholders with empty text.
    ui::seam().setClipboardText(::createNoun(smWordFormTemplate->toPlainText(), edInformant->text(), edLocation->text(), cell(2)));
}

void WordFormPage::createWordform()
{
    // Column 2 gives the form and column 0 the form ID.
    ui::seam().setClipboardText(::createWordform(smWordFormTemplate->toPlainText(), edInformant->text(), edLocation->text(), cell(2), cell(0)));
}

QString WordFormPage::allWordforms() const
{
    QList<QStringList> rows;
    // Every row, the empty row 0 included, is passed on, because createWordforms skips rows whose
    // column 2 is blank.
    for (int r = 0; r < sgWordForms->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 4; ++c)
            cells << (sgWordForms->item(r, c) ? sgWordForms->item(r, c)->text() : QString());
        rows << cells;
    }
    return createWordforms(smWordFormTemplate->toPlainText(), edInformant->text(), edLocation->text(), rows);
}

bool WordFormPage::eventFilter(QObject* o, QEvent* e)
{
    // Only F1 to F4 pressed in the grid are consumed; other keys and other objects go to the base
    // filter.
    if (o == sgWordForms && e->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_F1: fromClipboard(); return true;
        case Qt::Key_F2: queryCell(); return true;
        case Qt::Key_F3: createNoun(); return true;
        case Qt::Key_F4: createWordform(); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(o, e);
}
