/*
 * Builds the Export page and runs its three buttons. The editor spin box picks an editor slot,
 * whose dictionary and server address stand in for an empty dictionary field and serve as
 * defaults. "Create Name from Table" proposes a file name. "Save All Records" downloads the whole
 * dictionary with the page's admin credentials, and "Save Records in Listbox" exports the editor's
 * result-list records through the editor's own session. Log lines and progress of both exports go
 * to the protocol window.
 */
#include "exportPage.h"

#include "TfrEditor.h"
#include "apputil.h"
#include "basexAdminPage.h"
#include "dictExport.h"
#include "localServer.h"
#include "namedwidget.h"
#include "protocol.h"
#include "resultListBox.h"
#include "tsomod.h"

#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// Adapters passed to the dictExport functions as their log and progress callbacks.
void logLine(const QString& s) { prot().addLogString(s, false); }
void progress(int i, int n) { prot().spb(i, n); }
QString localDefaultHost() { return localServerAddress(); }

} // namespace

ExportPage::ExportPage(QTabWidget* pc, std::function<TfrEditor*(int)> editorAt, QObject* parent)
    : QObject(parent), editorAt_(std::move(editorAt))
{
    tsExport = named<QWidget>(QStringLiteral("tsExport"));
    edExportDict = named<QLineEdit>(QStringLiteral("edExportDict"));
    edExportDict->setPlaceholderText(QStringLiteral("empty: the editor's dictionary"));
    seExportEditor = named<QSpinBox>(QStringLiteral("seExportEditor"));
    seExportEditor->setRange(1, 6);
    edSaveDoc = named<QLineEdit>(QStringLiteral("edSaveDoc"));
    edExportAdminID = named<QLineEdit>(QStringLiteral("edExportAdminID"));
    edExportAdminPW = named<QLineEdit>(QStringLiteral("edExportAdminPW"));
    edExportAdminPW->setEchoMode(QLineEdit::Password);
    edExportAdminPW->setProperty("secret", true);
    auto* name = named<QPushButton>(QStringLiteral("btCreateNameFromTable"), QStringLiteral("Create Name from Table"));
    auto* all = named<QPushButton>(QStringLiteral("btSaveAllRecords"), QStringLiteral("Save All Records to Single Document"));
    auto* listed = named<QPushButton>(QStringLiteral("btSaveListedRecords"), QStringLiteral("Save Records in Listbox to Single Document"));
    auto* f = new QFormLayout(tsExport);
    f->addRow(QStringLiteral("Editor "), seExportEditor);
    f->addRow(QStringLiteral("Dictionary "), edExportDict);
    f->addRow(new QLabel(QStringLiteral("Step 1")), name);
    f->addRow(QStringLiteral("Save doc. "), edSaveDoc);
    f->addRow(new QLabel(QStringLiteral("Step 2")));
    f->addRow(QStringLiteral("Basex Admin ID "), edExportAdminID);
    f->addRow(QStringLiteral("Basex Password "), edExportAdminPW);
    f->addRow(QString(), all);
    f->addRow(QString(), listed);
    pc->addTab(scrolled(tsExport), QStringLiteral("Export"));
    connect(name, &QPushButton::clicked, this, &ExportPage::createName);
    connect(all, &QPushButton::clicked, this, &ExportPage::saveAllRecords);
    connect(listed, &QPushButton::clicked, this, &ExportPage::saveListedRecords);
}

// The spin box's 1 to 6 maps to slots 0 to 5; the result is null without editorAt or without an
// editor in that slot.
TfrEditor* ExportPage::editor() const { return editorAt_ ? editorAt_(seExportEditor->value() - 1) : nullptr; }

QString ExportPage::dictName() const
{
    // The field wins; an empty field with no editor gives an empty name, which saveAllRecords
    // refuses.
    if (!edExportDict->text().trimmed().isEmpty())
        return edExportDict->text().trimmed();
    TfrEditor* ed = editor();
    return ed ? ed->session.dict : QString();
}

QString ExportPage::rest() const
{
    TfrEditor* ed = editor();
    // Falls back to the local server address when there is no editor or its address is empty.
    return ed && !ed->session.rest.isEmpty() ? ed->session.rest : localDefaultHost();
}

void ExportPage::createName()
{
    // The current field text, today's date and a temp folder path are passed along with the
    // dictionary and server.
    edSaveDoc->setText(createNameFromTable(dictName(), rest(), edSaveDoc->text(), QDate::currentDate(),
                                           QDir::tempPath() + QStringLiteral("/dicttemp")));
}

void ExportPage::saveAllRecords()
{
    const QString dict = dictName();
    // Checked before the confirmation dialog, so an incomplete form asks nothing.
    if (dict.isEmpty() || edSaveDoc->text().trimmed().isEmpty()) {
        emb_(QStringLiteral("I need a dictionary and a file name"));
        return;
    }
    if (!yesNoDlg(QStringLiteral("You need admin privileges on the server. Do you want to proceed?")))
        return;
    prot().showLog();
    prot().addLogString(QStringLiteral("*"), QStringLiteral("Downloading dictionary: ") + dict, false);
    HttpClient http;
    // Uses a fresh HttpClient with the page's admin ID and password, not the editor's session.
    const ExportCount c = downloadDictionary(http, rest(), dict, edExportAdminID->text().trimmed(), edExportAdminPW->text(),
                                             edSaveDoc->text().trimmed(), logLine, progress);
    prot().addLogString(QString(), false, true);
    // The success message reports the entry and example counts; otherwise the error is shown.
    emb_(c.error.isEmpty() ? QStringLiteral("Saved %1 entries and %2 examples to:\r\n   ").arg(c.entries).arg(c.examples) + edSaveDoc->text().trimmed()
                           : c.error);
}

void ExportPage::saveListedRecords()
{
    TfrEditor* ed = editor();
    if (!ed || !ed->resultList || edSaveDoc->text().trimmed().isEmpty()) {
        emb_(QStringLiteral("I need an editor with a result list and a file name"));
        return;
    }
    QList<ListedRecord> records;
    const StrList& items = ed->resultList->items();
    // Only rows that carry an object are exported, each as its s1 and s2.
    for (int i = 0; i < items.count(); ++i)
        if (tso* o = items.object(i))
            records << ListedRecord{o->s1, o->s2};
    prot().showLog();
    // Uses the editor's own HTTP client and session credentials (user and password hash), so no
    // admin login is needed.
    const ExportCount c = exportRecords(ed->http, ed->session.rest, ed->session.dict, ed->session.user, ed->session.pwHash,
                                        records, edSaveDoc->text().trimmed(), logLine, progress);
    prot().addLogString(QString(), false, true);
    emb_(c.error.isEmpty() ? QStringLiteral("Saved to:\r\n   ") + edSaveDoc->text().trimmed() : c.error);
}
