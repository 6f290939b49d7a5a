// The editor window against the sample dictionary: querying, loading with locks, the read-only
// state of a second user, saving with the change record, versions, validation, deletion, the
// header, recent and tied queries, and closing.
#include "TfrEditor.h"
#include "editorHost.h"
#include "protocol.h"
#include "qstringPrinter.h"
#include "recentQueries.h"
#include "resultListBox.h"
#include "sampleDictionary.h"
#include "scriptedUi.h"
#include "tsomod.h"
#include "xmlTextEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Stands in for the control window: the login and the six slots.
class Host : public EditorHost {
public:
    QString user, pw;
    TfrEditor* editorSlots[6] = {};
    QStringList killed;
    QString userId() const override { return user; }
    QString password() const override { return pw; }
    TfrEditor* getEditor(int i) const override { return i >= 0 && i < 6 ? editorSlots[i] : nullptr; }
    void killEditor(const QString& caption) override { killed << caption; }
};

class EditorWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString err = sample::ensure();
        ASSERT_TRUE(err.isEmpty()) << err.toStdString();
        host.user = sample::demo.name;
        host.pw = sample::demo.password;
        setEditorHost(&host);
        scriptedUi().reset();
    }
    void TearDown() override
    {
        editors.clear();
        setEditorHost(nullptr);
    }
    TfrEditor* open(int slot, const QString& tieTo = QString())
    {
        auto ed = std::make_unique<TfrEditor>();
        QString text = sample::profileText();
        if (!tieTo.isEmpty())
            text.replace("<tieTo></tieTo>", "<tieTo>" + tieTo + "</tieTo>");
        EXPECT_TRUE(ed->dealWithProfileText(text, makeTempDir() + "/p.xml", QString::number(slot + 1), false));
        host.editorSlots[slot] = ed.get();
        editors.push_back(std::move(ed));
        return editors.back().get();
    }
    static void query(TfrEditor* ed, const QString& q)
    {
        ed->edQuery->setText(q);
        QTest::keyClick(ed->edQuery, Qt::Key_Return);
    }
    static QColor paper(TfrEditor* ed) { return ed->smXML->paper(); }
    // With VARNEL_SCREENSHOTS set to a folder, the window is saved there as name.png to look at.
    static void shot(TfrEditor* ed, const QString& name)
    {
        const QString dir = qEnvironmentVariable("VARNEL_SCREENSHOTS");
        if (dir.isEmpty())
            return;
        ed->resize(1150, 680);
        ed->show();
        QTest::qWait(50);
        ed->grab().save(dir + "/" + name + ".png");
    }
    Host host;
    std::vector<std::unique_ptr<TfrEditor>> editors;
};

} // namespace

TEST_F(EditorWindow, queryLoadsTheBestMatchLockedAndAnotherUserGetsItReadOnly)
{
    TfrEditor* ed = open(0);
    query(ed, QString::fromUtf8("lem: āb"));
    ASSERT_GT(ed->resultList->count(), 0) << prot().lines().join('\n').toStdString();
    EXPECT_EQ(ed->resultList->getActSid_fromLB(), "ab_001");
    EXPECT_EQ(ed->sbID->text(), "ab_001");
    EXPECT_EQ(ed->sbType->text(), "entry");
    EXPECT_TRUE(ed->getActText().contains("xml:id=\"ab_001\""));
    EXPECT_TRUE(ed->getActText().contains("\n"));  // laid out
    EXPECT_EQ(paper(ed), lockedColour());
    shot(ed, "editor_locked");
    EXPECT_FALSE(ed->isReadOnly());
    EXPECT_FALSE(ed->hasUnsavedChanges());
    EXPECT_EQ(sample::lockHolder("ab_001"), sample::demo.name);
    EXPECT_EQ(ed->lbNum->text(), QStringLiteral("%1:%2").arg(ed->resultList->itemIndex() + 1).arg(ed->resultList->count()));

    // without a label the prefix box decides
    ed->cbPrefix->setCurrentText("pos");
    query(ed, "verb");
    ASSERT_GT(ed->resultList->count(), 1);
    for (int i = 0; i < ed->resultList->count(); ++i)
        EXPECT_TRUE(ed->resultList->items().at(i).contains("[verb]")) << ed->resultList->items().at(i).toStdString();
    EXPECT_EQ(sample::lockHolder("ab_001"), "");  // the first lock went with the new load

    host.user = sample::bob.name;
    host.pw = sample::bob.password;
    TfrEditor* other = open(1);
    other->cbPrefix->setCurrentText("pos");
    query(other, "verb");
    ASSERT_EQ(other->sbID->text(), ed->sbID->text());
    EXPECT_TRUE(other->isReadOnly());
    EXPECT_EQ(paper(other), readOnlyColour());
    EXPECT_EQ(other->Panel8->text(), "Read only");
    shot(other, "editor_readonly");
    EXPECT_TRUE(other->smXML->isReadOnly());
    EXPECT_FALSE(other->hasUnsavedChanges());

    // closing releases the lock
    const QString id = ed->sbID->text();
    host.user = sample::demo.name;
    host.pw = sample::demo.password;
    ed->setWindowTitle("Editor 1: x");
    ed->close();
    EXPECT_EQ(host.killed, QStringList{"Editor 1: x"});
    EXPECT_EQ(sample::lockHolder(id), "");
}

TEST_F(EditorWindow, prevAndNextWalkTheListAndStopAtTheEnds)
{
    TfrEditor* ed = open(0);
    ed->cbPrefix->setCurrentText("pos");
    query(ed, "verb");
    const int n = ed->resultList->count();
    ASSERT_GE(n, 3);
    ed->resultList->setItemIndex(0);
    ed->selectRecord();
    const QString first = ed->sbID->text();
    ed->btNext->click();
    EXPECT_EQ(ed->resultList->itemIndex(), 1);
    EXPECT_EQ(ed->sbID->text(), ed->resultList->items().object(1)->s2);
    EXPECT_EQ(sample::lockHolder(first), "");
    QTest::keyClick(ed->smXML, Qt::Key_F1);
    EXPECT_EQ(ed->sbID->text(), first);
    ed->btPrev->click();  // on the first item: stays and reloads
    EXPECT_EQ(ed->resultList->itemIndex(), 0);
    EXPECT_EQ(ed->sbID->text(), first);
    ed->resultList->setItemIndex(n - 1);
    ed->selectRecord();
    ed->btNext->click();
    EXPECT_EQ(ed->resultList->itemIndex(), n - 1);
    EXPECT_EQ(ed->sbID->text(), ed->resultList->items().object(n - 1)->s2);
}

TEST_F(EditorWindow, savingStampsOncePerDayAndStatusAndTheVersionOpensHistorical)
{
    TfrEditor* ed = open(0);
    query(ed, "sid: amuhtan_006");
    ASSERT_EQ(ed->sbID->text(), "amuhtan_006");
    QString t = ed->getActText();
    const int changes = t.count("type=\"change\"");
    t.replace("</sense>", "<note>saved by test</note></sense>");
    ed->smXML->setText(t);
    EXPECT_TRUE(ed->hasUnsavedChanges());
    EXPECT_EQ(ed->Panel8->property("red").toBool(), true);
    shot(ed, "editor_unsaved");

    ed->cbStatus->setCurrentText("released");
    ed->btSave->click();
    EXPECT_TRUE(scriptedUi().messages.isEmpty()) << scriptedUi().messages.join('|').toStdString();
    EXPECT_FALSE(ed->hasUnsavedChanges());
    const QString stamp = QStringLiteral("<f name=\"status\"><symbol value=\"released\"/></f>");
    EXPECT_EQ(ed->getActText().count(stamp), 1);
    EXPECT_EQ(ed->getActText().count(QDate::currentDate().toString("yyyy_MM_dd")), 1);
    ed->pcControl->setCurrentIndex(2);  // "Versions"
    ASSERT_EQ(ed->versions.count(), 1) << prot().lines().join('\n').toStdString();
    EXPECT_TRUE(ed->versions.at(0).startsWith("amuhtan_006: "));
    ed->lbHistory->setCurrentIndex(ed->lbHistory->model()->index(0, 0));
    ed->lbHistoryDblClick();
    EXPECT_TRUE(ed->isReadOnly());
    EXPECT_EQ(ed->Panel8->text(), "Historical");
    EXPECT_EQ(paper(ed), readOnlyColour());
    EXPECT_FALSE(ed->getActText().contains("saved by test"));

    // the same day and status add nothing, and neither does "(no status)"
    ed->pcControl->setCurrentIndex(0);
    query(ed, "sid: amuhtan_006");
    ASSERT_EQ(ed->getActText().count(stamp), 1);
    ed->smXML->setText(ed->getActText().replace("saved by test", "saved twice"));
    QTest::keyClick(ed->smXML, Qt::Key_S, Qt::ControlModifier);  // the same day and status: nothing new
    EXPECT_EQ(ed->getActText().count(stamp), 1);
    ed->cbStatus->setCurrentText("(no status)");
    ed->btSave->click();
    EXPECT_EQ(ed->getActText().count("type=\"change\""), changes + 1);

}

TEST_F(EditorWindow, saveRefusalsValidationAndDeletion)
{
    TfrEditor* ed = open(0);
    query(ed, "sid: asman_003");
    ASSERT_EQ(ed->sbID->text(), "asman_003");
    const QString good = ed->getActText();

    ed->smXML->setText(good + "<broken");
    ed->btSave->click();
    ed->smXML->setText(QString(good).replace("xml:id=\"asman_003\"", "xml:id=\"ab_001\""));
    ed->btSave->click();
    EXPECT_EQ(scriptedUi().messages, QStringList({"Can't save. Not wellformed.", "ID exists"}));
    EXPECT_TRUE(ed->hasUnsavedChanges());

    scriptedUi().reset();
    ed->smXML->setText(good);
    ed->btValidate->click();
    ed->smXML->setText("<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"x\"><bogus/></entry>");
    ed->btValidate->click();
    ASSERT_EQ(scriptedUi().messages.size(), 2);
    EXPECT_EQ(scriptedUi().messages[0], "Valid");
    EXPECT_NE(scriptedUi().messages[1], "Valid");

    // a new id moves record, lock and list line
    ed->cbPrefix->setCurrentText("pos");
    query(ed, "adj");
    ASSERT_GE(ed->resultList->count(), 3);
    const int row = ed->resultList->itemIndex();
    const QString oldId = ed->sbID->text();
    const QString line = ed->resultList->items().at(row);
    ed->smXML->setText(ed->getActText().replace("xml:id=\"" + oldId + "\"", "xml:id=\"" + oldId + "_new\""));
    ed->btSave->click();
    EXPECT_EQ(ed->sbID->text(), oldId + "_new");
    EXPECT_EQ(ed->resultList->items().at(row), line);
    EXPECT_EQ(ed->resultList->items().object(row)->s2, oldId + "_new");
    EXPECT_EQ(sample::lockHolder(oldId + "_new"), sample::demo.name);
    EXPECT_EQ(sample::lockHolder(oldId), "");

    // Delete removes the line only; Ctrl+Delete the record, and the list moves on
    scriptedUi().reset();
    const int n = ed->resultList->count();
    ed->resultList->setItemIndex(n - 1);
    const QString lastId = ed->resultList->getActSid_fromLB();
    QTest::keyClick(ed->lbEntries, Qt::Key_Delete);
    EXPECT_EQ(ed->resultList->count(), n - 1);
    EXPECT_TRUE(ed->session.idExists(lastId));
    ed->resultList->setItemIndex(n - 2);
    const QString gone = ed->resultList->getActSid_fromLB();
    QTest::keyClick(ed->lbEntries, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_FALSE(ed->session.idExists(gone));
    ASSERT_EQ(ed->resultList->count(), n - 2);
    EXPECT_EQ(ed->resultList->itemIndex(), n - 3);
    EXPECT_EQ(ed->sbID->text(), ed->resultList->getActSid_fromLB());
}

TEST_F(EditorWindow, headerRecentQueriesAndTiedEditors)
{
    TfrEditor* ed = open(0, "2");
    TfrEditor* tied = open(1);
    ed->loadHeader();
    ASSERT_TRUE(ed->smHeader->toPlainText().contains("<teiHeader")) << ed->smHeader->toPlainText().toStdString();
    ed->smHeader->setPlainText(ed->smHeader->toPlainText().replace("</titleStmt>", "<!-- window test --></titleStmt>"));
    ed->saveHeader();
    EXPECT_EQ(scriptedUi().messages, QStringList{"Header saved"});
    ed->smHeader->clear();
    ed->loadHeader();
    EXPECT_TRUE(ed->smHeader->toPlainText().contains("window test"));

    query(ed, QString::fromUtf8("lem: āb"));
    EXPECT_EQ(tied->edQuery->text(), QString::fromUtf8("lem: āb"));
    EXPECT_EQ(tied->sbID->text(), "ab_001");
    EXPECT_EQ(ed->recentQueries.at(0), QString::fromUtf8("lem: āb"));
    query(ed, "tr: water");
    EXPECT_EQ(ed->recentQueries.at(0), "tr: water");

    // the recent queries outlive the window
    editors.clear();
    host.editorSlots[0] = host.editorSlots[1] = nullptr;
    TfrEditor* again = open(0);
    again->loadLastQueries();
    ASSERT_GE(again->recentQueries.count(), 2);
    EXPECT_EQ(again->recentQueries.at(0), "tr: water");
    EXPECT_EQ(sample::lockHolder("ab_001"), "");
}
