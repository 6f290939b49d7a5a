#include "TfrEditor.h"

#include "editorHost.h"
#include "fileutil.h"
#include "locksAndUsers.h"
#include "protocol.h"
#include "sha256.h"
#include "xmlDoc.h"

#include <Qsci/qsciscintilla.h>
#include <Qsci/qscilexerxml.h>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

TfrEditor::TfrEditor(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frEditor"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    addGlobProt(QStringLiteral("ue1: 1"));

    auto* central = new QWidget;
    auto* split = new QSplitter(Qt::Horizontal, central);
    split->setObjectName(QStringLiteral("Splitter1"));

    pcControl = new QTabWidget;
    pcControl->setObjectName(QStringLiteral("pcControl"));
    auto* results = new QWidget;
    edQuery = new QLineEdit;
    edQuery->setObjectName(QStringLiteral("edQuery"));
    lbEntries = new QListWidget;
    lbEntries->setObjectName(QStringLiteral("lbEntries"));
    auto* rl = new QVBoxLayout(results);
    rl->setContentsMargins(2, 2, 2, 2);
    rl->addWidget(edQuery);
    rl->addWidget(lbEntries, 1);
    pcControl->addTab(results, QStringLiteral("Results"));
    lbRepeat = new QListWidget;
    lbRepeat->setObjectName(QStringLiteral("lbRepeat"));
    pcControl->addTab(lbRepeat, QStringLiteral("Queries"));

    pcEditor = new QTabWidget;
    pcEditor->setObjectName(QStringLiteral("pcEditor"));
    smXML = new QsciScintilla;
    smXML->setObjectName(QStringLiteral("smXML"));
    smXML->setLexer(new QsciLexerXML(smXML));
    smXML->setUtf8(true);
    pcEditor->addTab(smXML, QStringLiteral("XML"));

    split->addWidget(pcControl);
    split->addWidget(pcEditor);
    split->setStretchFactor(1, 1);
    auto* cl = new QHBoxLayout(central);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->addWidget(split);
    setCentralWidget(central);

    sbProfilePanel0 = new QLabel;
    sbProfilePanel0->setObjectName(QStringLiteral("sbProfilePanel0"));
    pnMark = new QLabel;
    pnMark->setObjectName(QStringLiteral("pnMark"));
    pnMark->setMinimumWidth(80);
    pnMark->setAutoFillBackground(true);
    statusBar()->addWidget(pnMark);
    statusBar()->addWidget(sbProfilePanel0, 1);

    resize(900, 600);
}

TfrEditor::~TfrEditor()
{
    if (lbRepeat->count() > 0 && !profile.tableName.isEmpty()) {
        QDir().mkpath(startDir() + QStringLiteral("logs"));
        QFile f(lastQueriesFile());
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QStringList items;
            for (int i = 0; i < lbRepeat->count(); ++i)
                items << lbRepeat->item(i)->text();
            const QString text = items.join(QStringLiteral("\r\n"));
            f.write("\xFF\xFE");
            f.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        }
    }
    unLockLastRecord();
}

void TfrEditor::initEditor()
{
    smXML->clear();
    sbProfilePanel0->clear();
    pnMark->clear();
    lbEntries->clear();
}

bool TfrEditor::dealWithProfileText(const QString& text, const QString& fn, const QString& edNum, bool switchTo)
{
    Profile p;
    if (!readProfile(text, p))
        return false;
    applyProfileDefaults(p);
    profile = p;
    FRestInterface = profile.restInterface();
    setProfilePath(fn);
    if (!edNum.isEmpty())
        setWindowTitle(QStringLiteral("Editor ") + edNum + QStringLiteral(": ") + profile.tableName);
    if (switchTo) {
        show();
        raise();
        activateWindow();
    }
    return true;
}

QString TfrEditor::lastQueriesFile() const
{
    return startDir() + QStringLiteral("logs/") + profile.tableName + QStringLiteral("_lastQueries");
}

void TfrEditor::loadLastQueries()
{
    lbRepeat->clear();
    QFile f(lastQueriesFile());
    if (profile.tableName.isEmpty() || !f.open(QIODevice::ReadOnly))
        return;
    QByteArray data = f.readAll();
    if (data.startsWith("\xFF\xFE"))
        data.remove(0, 2);
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(data.constData()), data.size() / 2);
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        lbRepeat->addItem(line);
}

QString TfrEditor::getUserStatusforTable()
{
    const EditorHost* host = editorHost();
    const QString user = host ? host->userId() : QString();
    // The editors hash the password as typed.
    const QString pw = host ? sha256Encrypt(host->password()) : QString();
    return ::getUserStatusforTable(http, FRestInterface, profile.tableName, user, pw,
                                   [](const QString& s) { prot().addLogString(s, false); });
}

void TfrEditor::saveLastRecord()
{
    // Saving entries belongs to the editing commands, which are not part of this window yet:
    // with no way to change an entry there is nothing unsaved to write.
    unLockLastRecord();
}

void TfrEditor::unLockLastRecord()
{
    if (!isBasexConnection() || lastLoadedID.isEmpty())
        return;
    const EditorHost* host = editorHost();
    try {
        unLockRecord(http, FRestInterface, QStringLiteral("vrn_lock"), profile.tableName,
                     host ? host->userId() : QString(), lastLoadedID);
    } catch (const HttpError& e) {
        prot().addLogString(QStringLiteral("Unlock failed: ") + e.statusLine(), false);
    }
}

void TfrEditor::setEditorType(int type) { pcEditor->setCurrentIndex(type == 0 ? 0 : pcEditor->count() - 1); }

void TfrEditor::toggleQueryControlType() { m_queryControlAlt = !m_queryControlAlt; }

int TfrEditor::controlPanelWidth() const { return pcControl->width(); }

void TfrEditor::setControlPanelWidth(int w)
{
    if (auto* split = findChild<QSplitter*>(QStringLiteral("Splitter1"))) {
        const int total = split->width();
        split->setSizes({w, qMax(0, total - w)});
    }
}

bool TfrEditor::isReadOnly() const { return m_readOnly || smXML->isReadOnly(); }

bool TfrEditor::hasUnsavedChanges() const { return smXML->isModified(); }

QString TfrEditor::profilePath() const { return sbProfilePanel0->text(); }

void TfrEditor::setProfilePath(const QString& path) { sbProfilePanel0->setText(path); }

void TfrEditor::closeEvent(QCloseEvent* e)
{
    unLockLastRecord();
    if (EditorHost* host = editorHost()) {
        host->killEditor(windowTitle());
        e->ignore();
        return;
    }
    e->accept();
}
