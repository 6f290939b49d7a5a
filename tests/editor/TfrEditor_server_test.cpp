// The editor window against the sample dictionary: querying, loading with locks, the read-only
// state of a second user, saving with the change record, versions, validation, deletion, the
// header, recent and tied queries, and closing.
#include "profileStylesPage.h"
#include "editorWindowTest.h"
#include "tempFolder.h"
#include "headwordOrder.h"
#include "xmlDoc.h"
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
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>


// The demo user's window loads the best match for a labelled query and holds its lock; a second
// user who reaches the same record gets it read-only, and closing the first window gives the lock
// back.
TEST_F(EditorWindow, queryLoadsTheBestMatchLockedAndAnotherUserGetsItReadOnly)
{
    TfrEditor* ed = open(0);
    // The query carries its own "lem:" label, so the prefix box plays no part; the best match must
    // show up alike in the list, the ID and type status fields and the editor text.
    query(ed, QString::fromUtf8("lem: āb"));
    ASSERT_GT(ed->resultList->count(), 0) << prot().lines().join('\n').toStdString();
    EXPECT_EQ(ed->resultList->getActSid_fromLB(), "ab_001");
    EXPECT_EQ(ed->sbID->text(), "ab_001");
    EXPECT_EQ(ed->sbType->text(), "entry");
    EXPECT_TRUE(ed->getActText().contains("xml:id=\"ab_001\""));
    EXPECT_TRUE(ed->getActText().contains("\n"));  // laid out
    // The background colour tells the lock state: the locked colour means this window holds the
    // record's lock.
    EXPECT_EQ(paper(ed), lockedColour());
    shot(ed, "editor_locked");
    EXPECT_FALSE(ed->isReadOnly());
    EXPECT_FALSE(ed->hasUnsavedChanges());
    // lockHolder asks the sample server who holds the lock, so this checks the server side and not
    // only the window's colour.
    EXPECT_EQ(sample::lockHolder("ab_001"), sample::demo.name);
    // lbNum shows the one-based position and the count, so the first of five lines reads "1:5".
    EXPECT_EQ(ed->lbNum->text(), QStringLiteral("%1:%2").arg(ed->resultList->itemIndex() + 1).arg(ed->resultList->count()));

    // without a label the prefix box decides
    ed->cbPrefix->setCurrentText("pos");
    // A query without "label:" takes its label from cbPrefix, here "pos", so "verb" means the part
    // of speech and each list line must show "[verb]".
    query(ed, "verb");
    ASSERT_GT(ed->resultList->count(), 1);
    for (int i = 0; i < ed->resultList->count(); ++i)
        EXPECT_TRUE(ed->resultList->items().at(i).contains("[verb]")) << ed->resultList->items().at(i).toStdString();
    EXPECT_EQ(sample::lockHolder("ab_001"), "");  // the first lock went with the new load

    // The host's credentials are switched before open(1), so the second window works as bob and
    // meets the demo user's lock.
    host.user = sample::bob.name;
    host.pw = sample::bob.password;
    TfrEditor* other = open(1);
    other->cbPrefix->setCurrentText("pos");
    query(other, "verb");
    // Both windows run the same query, so bob's best match is the record the demo user has locked.
    ASSERT_EQ(other->sbID->text(), ed->sbID->text());
    EXPECT_TRUE(other->isReadOnly());
    EXPECT_EQ(paper(other), readOnlyColour());
    EXPECT_EQ(other->Panel8->text(), "Read only");
    shot(other, "editor_readonly");
    // The XML editor itself refuses typing, not only the window's state flag.
    EXPECT_TRUE(other->smXML->isReadOnly());
    EXPECT_FALSE(other->hasUnsavedChanges());

    // closing releases the lock
    const QString id = ed->sbID->text();
    // The credentials go back to the demo user before the first window closes, since the lock it
    // releases is the demo user's.
    host.user = sample::demo.name;
    host.pw = sample::demo.password;
    // host.killed records closed windows by their title, so a known title makes the check below
    // exact: one entry, this window.
    ed->setWindowTitle("Editor 1: x");
    ed->close();
    EXPECT_EQ(host.killed, QStringList{"Editor 1: x"});
    EXPECT_EQ(sample::lockHolder(id), "");
}

// Next and Prev move the list selection and load each record; at either end the index stays put
// and the same record is loaded again.
TEST_F(EditorWindow, prevAndNextWalkTheListAndStopAtTheEnds)
{
    TfrEditor* ed = open(0);
    ed->cbPrefix->setCurrentText("pos");
    query(ed, "verb");
    const int n = ed->resultList->count();
    ASSERT_GE(n, 3);
    // setItemIndex only moves the selection; selectRecord then loads the record there, which takes
    // its lock.
    ed->resultList->setItemIndex(0);
    ed->selectRecord();
    const QString first = ed->sbID->text();
    ed->btNext->click();
    EXPECT_EQ(ed->resultList->itemIndex(), 1);
    EXPECT_EQ(ed->sbID->text(), ed->resultList->items().object(1)->s2);
    // Leaving a record releases its lock.
    EXPECT_EQ(sample::lockHolder(first), "");
    // F1 in the XML editor steps back to the previous entry, here the first one.
    QTest::keyClick(ed->smXML, Qt::Key_F1);
    EXPECT_EQ(ed->sbID->text(), first);
    ed->btPrev->click();  // on the first item: stays and reloads
    EXPECT_EQ(ed->resultList->itemIndex(), 0);
    EXPECT_EQ(ed->sbID->text(), first);
    // From the last line Next does not wrap: the index stays n - 1 and that record is reloaded.
    ed->resultList->setItemIndex(n - 1);
    ed->selectRecord();
    ed->btNext->click();
    EXPECT_EQ(ed->resultList->itemIndex(), n - 1);
    EXPECT_EQ(ed->sbID->text(), ed->resultList->items().object(n - 1)->s2);
}

// A save adds the chosen status once per day, the Versions page lists the stored versions, and
// opening one shows it read-only as historical.
TEST_F(EditorWindow, savingStampsOncePerDayAndStatusAndTheVersionOpensHistorical)
{
    TfrEditor* ed = open(0);
    query(ed, "sid: amuhtan_006");
    ASSERT_EQ(ed->sbID->text(), "amuhtan_006");
    QString t = ed->getActText();
    // The counts before the edit are kept so the checks after saving compare against them rather
    // than against fixed numbers.
    const int changes = t.count("type=\"change\"");
    const QString today = QDate::currentDate().toString("yyyy_MM_dd");
    const int dated = t.count(today);  // the sample may carry today's date already
    // The added note makes the text differ from the stored record, so the window marks unsaved
    // changes.
    t.replace("</sense>", "<note>saved by test</note></sense>");
    ed->smXML->setText(t);
    EXPECT_TRUE(ed->hasUnsavedChanges());
    // Panel8 carries a dynamic "red" property while changes are unsaved.
    EXPECT_EQ(ed->Panel8->property("red").toBool(), true);
    shot(ed, "editor_unsaved");

    // With "released" chosen, the save must add exactly one status element with that symbol and
    // exactly one more occurrence of today's date.
    ed->cbStatus->setCurrentText("released");
    ed->btSave->click();
    // scriptedUi gathers the messages that dialogs would show; an empty list means the save raised
    // none.
    EXPECT_TRUE(scriptedUi().messages.isEmpty()) << scriptedUi().messages.join('|').toStdString();
    EXPECT_FALSE(ed->hasUnsavedChanges());
    const QString stamp = QStringLiteral("<f name=\"status\"><symbol value=\"released\"/></f>");
    EXPECT_EQ(ed->getActText().count(stamp), 1);
    EXPECT_EQ(ed->getActText().count(today), dated + 1);
    ed->pcControl->setCurrentIndex(2);  // "Versions"
    // After one save there is exactly one stored version, and its line begins with the record id
    // and a colon.
    ASSERT_EQ(ed->versions.count(), 1) << prot().lines().join('\n').toStdString();
    EXPECT_TRUE(ed->versions.at(0).startsWith("amuhtan_006: "));
    // Double-clicking the first version loads the text from before the save: read-only, marked
    // "Historical", without the note.
    ed->lbHistory->setCurrentIndex(ed->lbHistory->model()->index(0, 0));
    ed->lbHistoryDblClick();
    EXPECT_TRUE(ed->isReadOnly());
    EXPECT_EQ(ed->Panel8->text(), "Historical");
    EXPECT_EQ(paper(ed), readOnlyColour());
    EXPECT_FALSE(ed->getActText().contains("saved by test"));

    // the same day and status add nothing, and neither does "(no status)"
    ed->pcControl->setCurrentIndex(0);
    // The record is loaded again from the server before the second round, so the window leaves the
    // historical state.
    query(ed, "sid: amuhtan_006");
    ASSERT_EQ(ed->getActText().count(stamp), 1);
    ed->smXML->setText(ed->getActText().replace("saved by test", "saved twice"));
    QTest::keyClick(ed->smXML, Qt::Key_S, Qt::ControlModifier);  // the same day and status: nothing new
    EXPECT_EQ(ed->getActText().count(stamp), 1);
    // with the Versions list in sight a save shows its new version at once, with who saved it
    ed->pcControl->setCurrentIndex(2);
    const int kept = ed->versions.count();
    // Each version line ends with two spaces and the name of the user who saved it.
    EXPECT_TRUE(ed->versions.at(kept - 1).endsWith("  " + sample::demo.name)) << ed->versions.at(kept - 1).toStdString();
    // "(no status)" adds no status element, yet the save still adds one change element and one
    // version, and the open Versions list shows the new row at once.
    ed->cbStatus->setCurrentText("(no status)");
    ed->btSave->click();
    EXPECT_EQ(ed->getActText().count("type=\"change\""), changes + 1);
    EXPECT_EQ(ed->versions.count(), kept + 1);
    EXPECT_EQ(ed->lbHistory->model()->rowCount(), kept + 1);

}

// Malformed text, validation and a duplicate id are refused with messages; a changed id moves the
// record, and Delete and Ctrl+Delete differ in what they remove.
TEST_F(EditorWindow, saveRefusalsValidationAndDeletion)
{
    TfrEditor* ed = open(0);
    query(ed, "sid: asman_003");
    ASSERT_EQ(ed->sbID->text(), "asman_003");
    const QString good = ed->getActText();

    // Save and Validate both name the parser's place, put the caret there and log it
    QStringList lines = good.split(QRegularExpression("\r?\n"));
    ASSERT_GT(lines.size(), 3);
    lines[2] += " <1 ";
    ed->smXML->setText(lines.join('\n'));
    // The protocol is cleared so the check below finds the save's message among the lines this
    // step wrote.
    prot().clear();
    ed->btSave->click();
    // The caret starts at the origin so that Validate's move to the error place can be seen.
    ed->smXML->setCursorPosition(0, 0);
    ed->btValidate->click();
    // Renaming the record to an id that already exists must be refused with "ID exists".
    ed->smXML->setText(QString(good).replace("xml:id=\"asman_003\"", "xml:id=\"ab_001\""));
    ed->btSave->click();
    // Three messages in order: the save's refusal, Validate's same text without "Can't save. ",
    // and the duplicate id.
    ASSERT_EQ(scriptedUi().messages.size(), 3);
    const QRegularExpression place("^Can't save. Not wellformed: .+ \\(line 3, column (\\d+)\\)$");
    const auto m = place.match(scriptedUi().messages[0]);
    ASSERT_TRUE(m.hasMatch()) << scriptedUi().messages[0].toStdString();
    EXPECT_EQ(scriptedUi().messages[1], scriptedUi().messages[0].mid(QString("Can't save. ").size()));
    EXPECT_EQ(scriptedUi().messages[2], "ID exists");
    EXPECT_TRUE(prot().lines().join('\n').contains(scriptedUi().messages[0])) << prot().lines().join('\n').toStdString();
    // Refused saves leave the window with unsaved changes.
    EXPECT_TRUE(ed->hasUnsavedChanges());

    scriptedUi().reset();
    ed->smXML->setText(lines.join('\n'));
    ed->btValidate->click();
    int caretLine = -1, caretColumn = -1;
    ed->smXML->getCursorPosition(&caretLine, &caretColumn);
    EXPECT_EQ(caretLine, 2);
    EXPECT_EQ(caretColumn, m.captured(1).toInt() - 1);
    // The line ends with " <1 ", so size - 3 is the position of "<"; the caret must sit at or
    // after it.
    EXPECT_GE(caretColumn, lines[2].size() - 3) << lines[2].toStdString();  // at the bad tag

    scriptedUi().reset();
    ed->smXML->setText(good);
    ed->btValidate->click();
    // The bogus child keeps the text well-formed but not valid, so Validate answers with something
    // other than "Valid".
    ed->smXML->setText("<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"x\"><bogus/></entry>");
    ed->btValidate->click();
    ASSERT_EQ(scriptedUi().messages.size(), 2);
    EXPECT_EQ(scriptedUi().messages[0], "Valid");
    EXPECT_NE(scriptedUi().messages[1], "Valid");

    // a new id moves record, lock and list line (the scratch text above is dropped)
    ed->cbPrefix->setCurrentText("pos");
    // A No is queued for the choice the query raises, so the scratch text in the editor is not
    // saved.
    scriptedUi().choices.enqueue(ui::Answer::No);
    query(ed, "adj");
    ASSERT_GE(ed->resultList->count(), 3);
    const int row = ed->resultList->itemIndex();
    const QString oldId = ed->sbID->text();
    const QString line = ed->resultList->items().at(row);
    // Only the id inside the text changes; after saving, the list line text stays, its s2 follows
    // the new id and the lock moves to it.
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
    // Plain Delete on the list drops the line only; the record still exists on the server.
    QTest::keyClick(ed->lbEntries, Qt::Key_Delete);
    EXPECT_EQ(ed->resultList->count(), n - 1);
    EXPECT_TRUE(ed->session.idExists(lastId));
    // After the removal the list has n - 1 lines, so n - 2 is its last line.
    ed->resultList->setItemIndex(n - 2);
    const QString gone = ed->resultList->getActSid_fromLB();
    EXPECT_TRUE(scriptedUi().questions.isEmpty()) << scriptedUi().questions.join('|').toStdString();
    // One Yes is queued for the single confirmation Ctrl+Delete asks, which names the id after
    // CRLF and three spaces.
    scriptedUi().answers.enqueue(true);
    QTest::keyClick(ed->lbEntries, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(scriptedUi().questions, QStringList{"Do you really want to delete this record?\r\n   ID: " + gone});
    EXPECT_FALSE(ed->session.idExists(gone));
    ASSERT_EQ(ed->resultList->count(), n - 2);
    // Deleting the last line moves the selection to the new last line, n - 3, and loads that
    // record.
    EXPECT_EQ(ed->resultList->itemIndex(), n - 3);
    EXPECT_EQ(ed->sbID->text(), ed->resultList->getActSid_fromLB());
}

// A query without results shows lbNoResults with the full query, while the hint from the query
// templates stays; a later query with results hides it again.
TEST_F(EditorWindow, aQueryThatFindsNothingSaysSoBesideTheTemplatesHint)
{
    TfrEditor* ed = open(0);
    ed->cbPrefix->setCurrentText("lem");
    // The hint for the "lem" label shows a template pattern containing "ab*".
    EXPECT_TRUE(ed->lbQueryHint->text().contains("ab*")) << ed->lbQueryHint->text().toStdString();
    query(ed, "zzqx*");
    EXPECT_EQ(ed->resultList->count(), 0);
    EXPECT_FALSE(ed->lbNoResults->isHidden());
    // The message quotes the query with the prefix box's label added, in curly quotes: "zzqx*"
    // becomes "lem: zzqx*".
    EXPECT_EQ(ed->lbNoResults->text(), QString::fromUtf8("No entries for \u201Clem: zzqx*\u201D"));
    shot(ed, "editor_no_results");
    query(ed, QString::fromUtf8("lem: āb"));
    EXPECT_GT(ed->resultList->count(), 0);
    EXPECT_TRUE(ed->lbNoResults->isHidden());
}

// The header page loads and saves the teiHeader, a query in one window is repeated by the other,
// and recent queries are kept for a new window.
TEST_F(EditorWindow, headerRecentQueriesAndTiedEditors)
{
    TfrEditor* ed = open(0, "2");
    TfrEditor* tied = open(1);
    ed->loadHeader();
    ASSERT_TRUE(ed->smHeader->toPlainText().contains("<teiHeader")) << ed->smHeader->toPlainText().toStdString();
    // A comment inside titleStmt makes the save visible after reloading.
    ed->smHeader->setPlainText(ed->smHeader->toPlainText().replace("</titleStmt>", "<!-- window test --></titleStmt>"));
    ed->saveHeader();
    EXPECT_EQ(scriptedUi().messages, QStringList{"Header saved"});
    // The page is cleared before loading, so the comment found next can only come from the server.
    ed->smHeader->clear();
    ed->loadHeader();
    EXPECT_TRUE(ed->smHeader->toPlainText().contains("window test"));

    query(ed, QString::fromUtf8("lem: āb"));
    // The window in slot 1 takes over the query run in slot 0 and loads the same best match.
    EXPECT_EQ(tied->edQuery->text(), QString::fromUtf8("lem: āb"));
    EXPECT_EQ(tied->sbID->text(), "ab_001");
    // The newest query comes first in recentQueries.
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
    // No lock on ab_001 remains once both windows are gone.
    EXPECT_EQ(sample::lockHolder("ab_001"), "");
}

namespace {

// The pages of the window beyond querying and loading: each test may open a window with an
// edited profile text.
class EditorPages : public EditorWindow {
protected:
    // Builds a window from the sample profile text after the edit callback changes it; without a
    // path the profile gets a p.xml in a fresh temporary folder, the window number is slot + 1,
    // and the editors list owns the window for the rest of the test.
    TfrEditor* openWith(int slot, const std::function<void(QString&)>& edit, const QString& path = QString())
    {
        auto ed = std::make_unique<TfrEditor>();
        QString text = sample::profileText();
        edit(text);
        EXPECT_TRUE(ed->dealWithProfileText(text, path.isEmpty() ? makeTempDir() + "/p.xml" : path, QString::number(slot + 1), false));
        host.editorSlots[slot] = ed.get();
        editors.push_back(std::move(ed));
        return editors.back().get();
    }
    // Replaces the content of the first element with that plain opening tag: "<tieTo>1</tieTo>"
    // with "5" becomes "<tieTo>5</tieTo>"; a missing tag, or a closing tag before the opening one,
    // fails the test.
    static void setElement(QString& profile, const QString& name, const QString& value)
    {
        const int a = profile.indexOf("<" + name + ">");
        const int b = profile.indexOf("</" + name + ">");
        ASSERT_TRUE(a >= 0 && b > a) << name.toStdString();
        profile.replace(a, b - a, "<" + name + ">" + value);
    }
    // Finds the menu by object name and returns its action whose text matches exactly; with none
    // it records a failure and returns nullptr.
    static QAction* menuAction(TfrEditor* ed, const char* menu, const QString& text)
    {
        for (QAction* a : ed->findChild<QMenu*>(menu)->actions())
            if (a->text() == text)
                return a;
        ADD_FAILURE() << "no action " << text.toStdString();
        return nullptr;
    }
    // A new entry saved through the window: it is created on the server and gets a list line.
    static void createEntry(TfrEditor* ed, const QString& id, const QString& lemma)
    {
        // The editor is reset first; the text then brings its own id, a lemma in the given form
        // and a noun part of speech.
        ed->initEditor();
        ed->setActText("<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"" + id + "\"><form type=\"lemma\">"
                       "<orth xml:lang=\"fa-Latn-x-dmg\">" + lemma + "</orth></form>"
                       "<gramGrp><gram type=\"pos\">noun</gram></gramGrp></entry>");
        ed->btSave->click();
    }
    static QString storedProfile()
    {
        // Reads the profile as administrator straight from the server: from the database named
        // after the dictionary with "__prof" added, the element with xml:id "dictProfile",
        // serialized.
        return QString::fromUtf8(TestServer::instance().adminQuery(
            QStringLiteral("serialize(db:open('%1__prof')//*[@xml:id='dictProfile'])").arg(sample::dict)));
    }
};

} // namespace

// Three new entries report each save through onEntrySaved; deleting all list records needs two Yes
// answers and removes the records from server and list.
TEST_F(EditorPages, deleteAllRecordsAsksTwiceAndEmptiesServerAndList)
{
    // The labels "fa-x-DMG,fa" are split at the comma: the first becomes romanisationLang, the
    // rest otherLangs, as the checks on the second save show.
    TfrEditor* ed = openWith(0, [](QString& t) {
        setElement(t, "concordPath", "fa_concord.xml");
        setElement(t, "concordLangLabels", "fa-x-DMG,fa");
    });
    QList<SavedEntry> saved;
    ed->onEntrySaved = [&](TfrEditor* from, const SavedEntry& s) {
        EXPECT_EQ(from, ed);
        saved << s;
    };
    const QStringList ids{"zzbulk_1", "zzbulk_2", "zzbulk_3"};
    for (const QString& id : ids)
        createEntry(ed, id, "zzbulk");
    ASSERT_TRUE(scriptedUi().messages.isEmpty()) << scriptedUi().messages.join('|').toStdString();
    ASSERT_EQ(saved.size(), 3);
    EXPECT_TRUE(saved[1].text.contains("xml:id=\"zzbulk_2\""));
    EXPECT_EQ(saved[1].concordPath, "fa_concord.xml");
    EXPECT_EQ(saved[1].romanisationLang, "fa-x-DMG");
    EXPECT_EQ(saved[1].otherLangs, "fa");

    query(ed, "lem: zzbulk*");
    ASSERT_EQ(ed->resultList->count(), 3) << prot().lines().join('\n').toStdString();

    // a No to either question deletes nothing
    for (const QList<bool>& answers : {QList<bool>{false}, QList<bool>{true, false}}) {
        scriptedUi().reset();
        for (bool a : answers)
            scriptedUi().answers.enqueue(a);
        ed->DeleteallListboxrecords();
        EXPECT_EQ(scriptedUi().questions.size(), answers.size());
        EXPECT_EQ(ed->resultList->count(), 3);
        for (const QString& id : ids)
            EXPECT_TRUE(ed->session.idExists(id)) << id.toStdString();
    }

    scriptedUi().reset();
    scriptedUi().answers.enqueue(true);
    scriptedUi().answers.enqueue(true);
    // The protocol length is noted so only lines written by the bulk delete are searched.
    const int logBefore = prot().lines().size();
    ed->DeleteallListboxrecords();
    EXPECT_EQ(scriptedUi().questions,
              QStringList({"Do you really want to delete all items in the listbox?",
                           "This action is irreversible. Do you really want to delete all items in the listbox?"}));
    EXPECT_EQ(ed->resultList->count(), 0);
    // An empty list shows "0" rather than a position and count.
    EXPECT_EQ(ed->lbNum->text(), "0");
    for (const QString& id : ids)
        EXPECT_FALSE(ed->session.idExists(id)) << id.toStdString();
    const QStringList log = prot().lines().mid(logBefore);
    // Returns the index of the first new log line containing s, or -1, so the start line must
    // exist and the done line come after it.
    const auto at = [&log](const QString& s) {
        for (int i = 0; i < log.size(); ++i)
            if (log[i].contains(s))
                return i;
        return -1;
    };
    EXPECT_GE(at("Bulk delete ... "), 0) << log.join('\n').toStdString();
    EXPECT_GT(at("Bulk delete done "), at("Bulk delete ... "));
    // Querying again finds nothing, so the records left the server and not just the list.
    query(ed, "lem: zzbulk*");
    EXPECT_EQ(ed->resultList->count(), 0);
}

// Statistics go into the header after a trailing change line or else to the clipboard; a change
// element goes in at the caret; an empty header skeleton replaces the entry text.
TEST_F(EditorPages, headerStatisticsChangeElementAndEmptyHeader)
{
    TfrEditor* ed = open(0);
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    // The line before "</revisionDesc>" is "  </change>", so the statistics are inserted after it:
    // seven lines, the new change at index 4 and the closing revisionDesc moved to index 5.
    const QString withPlace = "<teiHeader>\n <revisionDesc>\n  <change when=\"2012-05-06\">old\n  </change>\n"
                              " </revisionDesc>\n</teiHeader>";
    ed->smHeader->setPlainText(withPlace);
    menuAction(ed, "pmHeader", "Get Statistics")->trigger();
    EXPECT_EQ(scriptedUi().messages, QStringList{"Inserted"});
    const QStringList lines = ed->smHeader->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 7) << ed->smHeader->toPlainText().toStdString();
    EXPECT_EQ(lines[3], "  </change>");
    // The new change carries today's date in ISO form and starts with a count such as "12 entries
    // (".
    EXPECT_TRUE(lines[4].contains(QRegularExpression("<change when=\"" + today + "\">\\d+ entries \\(")))
        << lines[4].toStdString();
    EXPECT_EQ(lines[5], " </revisionDesc>");
    EXPECT_TRUE(XmlDoc::wellFormed(ed->smHeader->toPlainText()));

    // no "</change" line right before </revisionDesc>: the statistics go to the clipboard
    scriptedUi().reset();
    const QString without = "<teiHeader>\n <revisionDesc>\n  <change>old</change>\n </revisionDesc>\n</teiHeader>";
    ed->smHeader->setPlainText(without);
    menuAction(ed, "pmHeader", "Get Statistics")->trigger();
    // Without that line the header stays unchanged and only the clipboard gets the change element.
    EXPECT_EQ(scriptedUi().messages, QStringList{"Data is in clipboard"});
    EXPECT_EQ(ed->smHeader->toPlainText(), without);
    EXPECT_TRUE(scriptedUi().clipboard.contains("<change when=\"" + today + "\">")) << scriptedUi().clipboard.toStdString();

    // a change element at the caret
    ed->smHeader->setPlainText("AB");
    QTextCursor c = ed->smHeader->textCursor();
    // The caret sits between "A" and "B", where the element goes, with today's date and the user's
    // name after "#" in who.
    c.setPosition(1);
    ed->smHeader->setTextCursor(c);
    menuAction(ed, "pmHeader", "Insert Change Element")->trigger();
    EXPECT_EQ(ed->smHeader->toPlainText(), "A<change when=\"" + today + "\" who=\"#" + sample::demo.name + "\"></change>B");

    // the skeleton of a new header in the entry editor: type "1", no id
    query(ed, "sid: ab_001");
    ASSERT_EQ(ed->sbID->text(), "ab_001");
    ed->insertEmptyTeiHeader();
    EXPECT_EQ(ed->sbType->text(), "1");
    EXPECT_EQ(ed->sbID->text(), "");
    // The skeleton must parse with teiHeader as root and hold each of the four paths listed.
    XmlDoc doc(ed->getActText());
    ASSERT_TRUE(doc.root()) << ed->getActText().toStdString();
    EXPECT_EQ(XmlDoc::nameOf(doc.root()), "teiHeader");
    for (const char* part : {"/teiHeader/fileDesc/titleStmt/title", "/teiHeader/fileDesc/publicationStmt",
                             "/teiHeader/fileDesc/sourceDesc", "/teiHeader/revisionDesc/change"})
        EXPECT_TRUE(doc.first(part)) << part;
}

// Sorting reorders the list by the dictionary's alphabet and reselects the loaded entry; switching
// off restores arrival order and the index.
TEST_F(EditorPages, sortedSortsReselectsTheEntryAndOffRestoresTheOrder)
{
    TfrEditor* ed = open(0);
    ed->cbPrefix->setCurrentText("pos");
    query(ed, "verb");
    const int n = ed->resultList->count();
    ASSERT_GE(n, 3);
    const QStringList arrival = ed->resultList->items().strings();
    // sortedHeadwords gives the expected order for the main language; the arrival order must
    // differ, or toggling would show nothing.
    const QStringList sorted = sortedHeadwords(arrival, ed->edMainLang->text());
    ASSERT_NE(sorted, arrival) << "the sample answers this query unsorted";
    // The alphabet of the dictionary: ā with the a's, ḫ with the h's, š with the s's.
    const auto at = [&](const char* word) {
        for (int i = 0; i < sorted.size(); ++i)
            if (sorted[i].startsWith(QString::fromUtf8(word) + QLatin1Char(' ')))
                return i;
        return -1;
    };
    EXPECT_EQ(at("āmadan"), 0);
    EXPECT_LT(at("ḫordan"), at("īstādan"));
    EXPECT_LT(at("šodan"), at("yāftan"));
    // The last line is loaded so the checks below can see the same entry reselected at its new
    // place.
    ed->resultList->setItemIndex(n - 1);
    ed->selectRecord();
    const QString id = ed->sbID->text();

    ed->cbSorted->setChecked(true);
    EXPECT_EQ(ed->resultList->items().strings(), sorted);
    EXPECT_EQ(ed->resultList->getActSid_fromLB(), id);
    // lbNum follows the new index of the reselected entry.
    EXPECT_EQ(ed->lbNum->text(), QStringLiteral("%1:%2").arg(ed->resultList->itemIndex() + 1).arg(n));

    ed->cbSorted->setChecked(false);
    // Off restores the arrival order, the index n - 1 and the same entry.
    EXPECT_EQ(ed->resultList->items().strings(), arrival);
    EXPECT_EQ(ed->resultList->itemIndex(), n - 1);
    EXPECT_EQ(ed->resultList->getActSid_fromLB(), id);
}

// The profile goes to and from the server, non-admins and empty pages are refused, and Ctrl+S on
// the pages writes the profile file.
TEST_F(EditorPages, profileToAndFromTheServerAndSavingToAFile)
{
    // tieTo 5 marks this profile so it can be recognised on the server and after the round trips.
    TfrEditor* ed = openWith(0, [](QString& t) { setElement(t, "tieTo", "5"); });
    // an administrator stores the page text as the dictionary's profile record
    ed->findChild<QPushButton*>("btCopyProfileToServer")->click();
    EXPECT_EQ(scriptedUi().messages, QStringList("The profile was copied to the server."));
    scriptedUi().reset();
    const QString stored = storedProfile();
    EXPECT_TRUE(stored.startsWith("<profile")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("<tieTo>5</tieTo>"));

    // the server's profile replaces the page and the settings
    ed->smProfile->setPlainText("<profile><tableName>other</tableName></profile>");
    ed->edTieTo->setText("1");
    ed->findChild<QPushButton*>("btGetProfileFromServer")->click();
    EXPECT_TRUE(ed->smProfile->toPlainText().contains("<tieTo>5</tieTo>"));
    EXPECT_EQ(ed->edTieTo->text(), "5");
    EXPECT_EQ(ed->profile.tieTo, "5");
    EXPECT_EQ(ed->profile.tableName, sample::dict);

    // refusals: a user without administrator rights, an empty page
    host.user = sample::bob.name;
    host.pw = sample::bob.password;
    // Neither of bob's attempts may change the stored profile: the first is refused for rights,
    // the second for an empty page.
    TfrEditor* other = openWith(1, [](QString& t) { setElement(t, "tieTo", "6"); });
    other->copyProfileToServer();
    other->smProfile->clear();
    other->copyProfileToServer();
    EXPECT_EQ(scriptedUi().messages, QStringList({"Only for admins", "No profile loaded ..."}));
    EXPECT_TRUE(storedProfile().contains("<tieTo>5</tieTo>"));

    // Ctrl+S in the query templates regenerates the profile from the pages and saves it
    scriptedUi().reset();
    // The "sub" folder does not exist in a fresh temporary folder; the file is still written
    // there, as the read below shows.
    const QString path = makeTempDir() + "/sub/p.xml";
    ed->setProfilePath(path);
    // A query template labelled "zz" is added; Ctrl+S must carry it into both the profile page and
    // the file.
    ed->smQueryTemplates->setPlainText(ed->smQueryTemplates->toPlainText().replace(
        "</queryTemplates>", "<queryTemplate label=\"zz\" type=\"\">x</queryTemplate></queryTemplates>"));
    QTest::keyClick(ed->smQueryTemplates, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(scriptedUi().messages, QStringList({"Saved to " + path, "Saved profile"}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(f.readAll());
    f.close();
    EXPECT_TRUE(written.contains("label=\"zz\""));
    EXPECT_TRUE(ed->smProfile->toPlainText().contains("label=\"zz\""));
    Profile back;
    // Parsing the written file shows tieTo 5 survived the round trip.
    ASSERT_TRUE(readProfile(written, back));
    EXPECT_EQ(back.tieTo, "5");

    // The "Styles" page shows the profile's two styles; Ctrl+Q checks one, Ctrl+S saves the
    // profile with the edit, and the other style stays as it was.
    scriptedUi().reset();
    auto* entryStyle = ed->stylesPage()->smEntryStyle;
    auto* listStyle = ed->stylesPage()->smMultipleEntriesStyle;
    EXPECT_EQ(entryStyle->toPlainText(), back.entryStyle);
    EXPECT_EQ(listStyle->toPlainText(), back.multipleEntriesStyle);
    const QString edited = "<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" version=\"1.0\"/>";
    // A malformed stylesheet first: Ctrl+Q reports something other than "Wellformed"; the
    // well-formed one then passes and goes into profile.entryStyle.
    entryStyle->setPlainText("<xsl:stylesheet>");
    QTest::keyClick(entryStyle, Qt::Key_Q, Qt::ControlModifier);
    entryStyle->setPlainText(edited);
    QTest::keyClick(entryStyle, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(ed->profile.entryStyle, edited);  // the preview renders with the style being edited
    QTest::keyClick(entryStyle, Qt::Key_S, Qt::ControlModifier);
    // Three messages: the failed check, the passed check and the save to the path set above.
    ASSERT_EQ(scriptedUi().messages.size(), 3);
    EXPECT_NE(scriptedUi().messages[0], "Wellformed");
    EXPECT_EQ(scriptedUi().messages[1], "Wellformed");
    EXPECT_EQ(scriptedUi().messages[2], "Saved to " + path);
    Profile styled;
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_TRUE(readProfile(QString::fromUtf8(f.readAll()), styled));
    f.close();
    EXPECT_EQ(styled.entryStyle, edited);
    EXPECT_EQ(styled.multipleEntriesStyle, back.multipleEntriesStyle);
    // A profile load fills both editors without one overwriting the other's style.
    ed->profile.entryStyle = "<a/>";
    ed->profile.multipleEntriesStyle = "<b/>";
    ed->stylesPage()->loadFrom(ed->profile);
    EXPECT_EQ(listStyle->toPlainText(), "<b/>");
    EXPECT_EQ(ed->profile.multipleEntriesStyle, "<b/>");
    EXPECT_EQ(ed->profile.entryStyle, "<a/>");

    // refusals write nothing, and Ctrl+S does not claim a save that did not happen
    scriptedUi().reset();
    ed->setProfilePath("");
    QTest::keyClick(ed->smQueryTemplates, Qt::Key_S, Qt::ControlModifier);
    const QString bad = makeTempDir() + "/bad.xml";
    ed->setProfilePath(bad);
    // The unclosed tieTo makes the page not well-formed, so saveProfile returns an empty string.
    ed->smProfile->setPlainText("<profile><tieTo>1</profile>");
    EXPECT_EQ(ed->saveProfile(), "");
    EXPECT_EQ(scriptedUi().messages, QStringList({"I need a name.", "Not wellformed (" + bad + ")"}));
    QTest::keyClick(ed->smProfile, Qt::Key_S, Qt::ControlModifier);  // the profile page saves its text as it is
    EXPECT_EQ(scriptedUi().messages.size(), 3);
    EXPECT_EQ(scriptedUi().messages.last(), "Not wellformed (" + bad + ")");
    // Neither refusal created the file.
    EXPECT_FALSE(QFile::exists(bad));
}

// Loading a profile sets the tab, sorting, key table and concordance path from its elements; a
// missing temporary folder is asked about.
TEST_F(EditorPages, profileFlagsKeyTableAndConcordanceOnLoad)
{
    QStringList concordances;
    // onConcordancePath records each concordance path a load reports.
    auto hook = [&](TfrEditor*, const QString& p) { concordances << p; };
    auto load = [&](TfrEditor* ed, const std::function<void(QString&)>& edit) {
        QString t = sample::profileText();
        edit(t);
        // Reloads into the same window with its current profile path and an empty window number.
        EXPECT_TRUE(ed->dealWithProfileText(t, ed->profilePath(), QString(), false));
    };
    TfrEditor* ed = open(0);
    ed->onConcordancePath = hook;
    // The tab index is found through the page's object name, since isTabVisible takes an index.
    const int general = ed->pcEditor->indexOf(ed->findChild<QWidget*>("tsGeneral"));
    EXPECT_TRUE(ed->pcEditor->isTabVisible(general));  // the sample as shipped shows it
    EXPECT_FALSE(ed->slTranslationKeys.isEmpty());      // and has a key table
    ed->cbPrefix->setCurrentText("pos");
    query(ed, "verb");
    const QStringList arrival = ed->resultList->items().strings();

    load(ed, [](QString& t) {
        setElement(t, "showProfileTabsheet", "true");
        setElement(t, "sortedDisplay", "true");
        setElement(t, "autoKeyTranslation", "true");
        setElement(t, "concordPath", "fa_concord.xml");
        // Lines are "key=value"; a "//xml:lang=fa" line starts a section for that language, so
        // "sh" is the second key with "fa" in s2.
        setElement(t, "keyTranslations", "a=\u0101\n//xml:lang=fa\nsh=\u0161");
    });
    EXPECT_TRUE(ed->pcEditor->isTabVisible(general));
    EXPECT_TRUE(ed->cbSorted->isChecked());
    EXPECT_TRUE(ed->resultList->items().sorted());
    EXPECT_NE(ed->resultList->items().strings(), arrival);
    // With autoKeyTranslation on, autoSwitchString is set to "reborTrans".
    EXPECT_EQ(ed->profile.autoSwitchString, "reborTrans");
    ASSERT_EQ(ed->slTranslationKeys.count(), 2);
    EXPECT_EQ(ed->slTranslationKeys.at(1), "sh");
    EXPECT_EQ(ed->slTranslationKeys.object(1)->s2, "fa");

    // the key table page: every change rebuilds the list, and the regenerated profile keeps it
    ed->smKeyTranslations->setPlainText("x=y");
    ASSERT_EQ(ed->slTranslationKeys.count(), 1);
    EXPECT_EQ(ed->slTranslationKeys.object(0)->s1, "y");
    EXPECT_EQ(ed->profileFromControls().keyTranslations, "x=y");
    // reDoProfile writes the controls back into the profile page text.
    ed->reDoProfile(false);
    EXPECT_TRUE(ed->smProfile->toPlainText().contains("<keyTranslations>x=y</keyTranslations>"));

    load(ed, [](QString& t) {
        setElement(t, "autoSwitchString", "on");
        setElement(t, "showProfileTabsheet", "false");
        setElement(t, "keyTranslations", "");
    });
    // Hidden tab, sorting off and arrival order back, the explicit "on" kept, and the empty table
    // empties the list.
    EXPECT_FALSE(ed->pcEditor->isTabVisible(general));
    EXPECT_FALSE(ed->cbSorted->isChecked());
    EXPECT_EQ(ed->resultList->items().strings(), arrival);
    EXPECT_EQ(ed->profile.autoSwitchString, "on");
    EXPECT_TRUE(ed->slTranslationKeys.isEmpty());
    // The second load left concordPath as the sample has it, so the sample's own path is reported.
    EXPECT_EQ(concordances, QStringList({"fa_concord.xml", "fa_sample_concord.xml"}));   // the sample's own

    // a missing temporary folder: the user is asked, and No keeps the profile's value
    const QByteArray savedTmp = qgetenv("TMPDIR");
    const QString tmp = makeTempDir();
    qputenv("TMPDIR", tmp.toUtf8());
    scriptedUi().reset();
    // A No keeps the profile's path and creates nothing; the Yes below makes "dicttemp" under
    // TMPDIR, which resolveTempPath then returns for the missing path.
    scriptedUi().answers.enqueue(false);
    load(ed, [&](QString& t) { setElement(t, "tempPath", tmp + "/missing"); });
    EXPECT_EQ(scriptedUi().questions.size(), 1);
    EXPECT_EQ(ed->profile.tempPath, tmp + "/missing");
    scriptedUi().answers.enqueue(true);
    load(ed, [&](QString& t) { setElement(t, "tempPath", tmp + "/missing"); });
    EXPECT_TRUE(QDir(tmp + "/dicttemp").exists());
    // the profile keeps what it says (it is saved as it came); the folder used is the one made
    EXPECT_EQ(ed->profile.tempPath, tmp + "/missing");
    EXPECT_EQ(resolveTempPath(ed->profile.tempPath), tmp + "/dicttemp");
    if (savedTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmp);
}

// The query field translates typed keys after Alt+T, moves focus on Tab, toggles keep-data on
// Ctrl+K, resizes on F12 and sets its direction from the first character.
TEST_F(EditorPages, queryFieldKeys)
{
    // "a" and "sh" lie in the general section, "q" in the fa section.
    TfrEditor* ed = openWith(0, [](QString& t) { setElement(t, "keyTranslations", "a=\u0101\nsh=\u0161\n//xml:lang=fa\nq=\u0642"); });
    QLineEdit* q = ed->edQuery;

    // Alt+T switches translated typing on and off
    QTest::keyClicks(q, "bash");
    EXPECT_EQ(q->text(), "bash");
    q->clear();
    QTest::keyClick(q, Qt::Key_T, Qt::AltModifier);
    EXPECT_TRUE(ed->isQueryTranslationOn());
    // The field's style sheet colour tells whether translation is on or off.
    EXPECT_TRUE(q->styleSheet().contains(QColor(255, 251, 240).name()));
    // "bash q": "b" stays, "a" gives ā, "s" then "h" give š, and "q" gives ق; the caret ends after
    // the last character.
    QTest::keyClicks(q, "bash q");
    EXPECT_EQ(q->text(), QString::fromUtf8("bāš ق"));  // "any" language: the fa section applies too
    EXPECT_EQ(q->cursorPosition(), q->text().size());
    q->setText("ax");
    q->setCursorPosition(2);
    QTest::keyClick(q, Qt::Key_Left);  // moving the caret translates nothing
    EXPECT_EQ(q->text(), "ax");
    QTest::keyClick(q, Qt::Key_A);  // typed in the middle: the caret stays after the value
    EXPECT_EQ(q->text(), QString::fromUtf8("aāx"));
    // After Left the caret is at 1; the inserted ā leaves it at 2, right after the value.
    EXPECT_EQ(q->cursorPosition(), 2);
    QTest::keyClick(q, Qt::Key_T, Qt::AltModifier);
    EXPECT_FALSE(ed->isQueryTranslationOn());
    EXPECT_TRUE(q->styleSheet().contains(QColor(255, 211, 98).name()));
    q->clear();
    QTest::keyClicks(q, "ash");
    EXPECT_EQ(q->text(), "ash");

    // Tab, Ctrl+K and F12
    QTest::keyClick(q, Qt::Key_Tab);
    // Tab moves focus to the entry list instead of typing a tab.
    EXPECT_EQ(ed->focusWidget(), ed->lbEntries);
    const bool keep = ed->cbKeepData->isChecked();
    // Ctrl+K flips the keep-data box; a second press restores it.
    QTest::keyClick(q, Qt::Key_K, Qt::ControlModifier);
    EXPECT_NE(ed->cbKeepData->isChecked(), keep);
    QTest::keyClick(q, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(ed->cbKeepData->isChecked(), keep);
    QTest::keyClick(q, Qt::Key_F12);
    EXPECT_EQ(ed->size(), QSize(808, 700));

    // the reading direction follows the first character
    const struct {
        char32_t first;
        Qt::LayoutDirection dir;
    } rows[] = {{U'a', Qt::LeftToRight},  {0x058F, Qt::LeftToRight}, {0x0590, Qt::RightToLeft},
                {0x05D0, Qt::RightToLeft}, {0x0627, Qt::RightToLeft}, {0x077F, Qt::RightToLeft},
                {0x0780, Qt::LeftToRight}};
    for (const auto& r : rows) {
        q->setText(QString::fromUcs4(&r.first, 1) + "x");
        EXPECT_EQ(q->layoutDirection(), r.dir) << std::hex << unsigned(r.first);
    }
    // Only the first character counts: an Arabic letter in second place keeps left-to-right, as
    // does an empty field.
    q->setText("x" + QString(QChar(0x0627)));
    EXPECT_EQ(q->layoutDirection(), Qt::LeftToRight);
    q->clear();
    EXPECT_EQ(q->layoutDirection(), Qt::LeftToRight);
}

// The profile's request content type fills its field and the HTTP client; F2 toggles each field,
// and edits reach the client on the next load.
TEST_F(EditorPages, contentTypeAndTransferEncodingFieldsReachTheClient)
{
    TfrEditor* ed = openWith(0, [](QString& t) { setElement(t, "requestContentType", "application/xml"); });
    EXPECT_EQ(ed->edContentType->text(), "application/xml");
    EXPECT_EQ(ed->http.contentType(), "application/xml");
    EXPECT_TRUE(ed->edTransferEncoding->text().isEmpty());

    // F2 switches each field between its usual value and empty
    const struct {
        QLineEdit* field;
        const char* value;
    } rows[] = {{ed->edContentType, "application/xml"}, {ed->edTransferEncoding, "UTF8"}};
    for (const auto& r : rows) {
        const QString before = r.field->text();
        QTest::keyClick(r.field, Qt::Key_F2);
        EXPECT_EQ(r.field->text(), before.isEmpty() ? QString(r.value) : QString());
        QTest::keyClick(r.field, Qt::Key_F2);
        EXPECT_EQ(r.field->text(), before);
    }

    // the fields are applied again before every load, and written back into the profile
    ed->edContentType->setText("text/xml");
    ed->cbPrefix->setCurrentText("pos");
    query(ed, "verb");
    EXPECT_EQ(ed->http.contentType(), "text/xml");
    EXPECT_FALSE(ed->getActText().isEmpty());
    EXPECT_EQ(ed->profileFromControls().requestContentType, "text/xml");
}

// A result list preview address is reported only when the profile has a multiple entries style,
// and not for a "full:" query.
TEST_F(EditorPages, resultListPreviewOnlyWithAStyleAndNotForCompleteQueries)
{
    QStringList shown;
    auto hook = [&](TfrEditor*, const QString& address) { shown << address; };
    TfrEditor* plain = open(0);
    plain->onResultsShown = hook;
    plain->cbPrefix->setCurrentText("pos");
    query(plain, "verb");
    EXPECT_TRUE(shown.isEmpty());  // no multipleEntriesStyle in the profile

    TfrEditor* styled = openWith(1, [](QString& t) {
        setElement(t, "multipleEntriesStyle", "<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" version=\"1.0\"/>");
    });
    styled->onResultsShown = hook;
    styled->cbPrefix->setCurrentText("pos");
    query(styled, "verb");
    ASSERT_EQ(shown.size(), 1);
    // The preview address starts with the window's REST interface address.
    EXPECT_TRUE(shown[0].startsWith(styled->FRestInterface)) << shown[0].toStdString();
    query(styled, "full: ab*");
    EXPECT_GT(styled->resultList->count(), 0);
    // The "full:" query still fills the list but adds no second preview.
    EXPECT_EQ(shown.size(), 1);  // a "complete" query shows no list preview
}

// The multi-line query field runs the query on Enter, keeps the line field's keys and takes its
// direction from the first character.
TEST_F(EditorPages, multiLineQueryFieldBehavesLikeTheLineField)
{
    TfrEditor* ed = open(0);
    // toggleQueryControlType hides the line field and shows smQuery in its place.
    ed->toggleQueryControlType();
    QPlainTextEdit* m = ed->smQuery;
    EXPECT_FALSE(m->isHidden());
    EXPECT_TRUE(ed->edQuery->isHidden());

    m->setPlainText("pos: verb");
    QTest::keyClick(m, Qt::Key_Return);
    EXPECT_EQ(m->toPlainText(), "pos: verb");  // Enter runs the query instead of breaking the line
    EXPECT_GT(ed->resultList->count(), 1);
    EXPECT_FALSE(ed->getActText().isEmpty());
    EXPECT_EQ(ed->recentQueries.at(0), "pos: verb");

    const bool keep = ed->cbKeepData->isChecked();
    // Ctrl+K flips the keep-data box here as in the line field.
    QTest::keyClick(m, Qt::Key_K, Qt::ControlModifier);
    EXPECT_NE(ed->cbKeepData->isChecked(), keep);
    m->setPlainText(QString::fromUtf8("آب"));
    // A Persian first letter turns the field right-to-left; Latin text turns it back.
    EXPECT_EQ(m->layoutDirection(), Qt::RightToLeft);
    m->setPlainText("ab");
    EXPECT_EQ(m->layoutDirection(), Qt::LeftToRight);
    QTest::keyClick(m, Qt::Key_Tab);
    // Tab moves focus to the entry list, as from the line field.
    EXPECT_EQ(ed->focusWidget(), ed->lbEntries);
}
