// Nothing a lexicographer typed is lost on the way out of an entry: every path that replaces the
// entry text or closes the editor, with automatic saving or the Yes/No/Cancel question, against a
// server that answers, refuses or is not there. Also the id change, versions and locks, deletion,
// two editors on one entry, a refused query with "Debug" on, and recovered text.
#include "editorWindowTest.h"
#include "protocol.h"
#include "qstringPrinter.h"
#include "recovery.h"
#include "resultListBox.h"
#include "sampleDictionary.h"
#include "scriptedHttpServer.h"
#include "scriptedUi.h"
#include "tsomod.h"
#include "xmlTextEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

using sample::dropLocks;
using sample::lockAs;
using sample::stored;
using Guard = EditorWindow;

} // namespace

// Runs every combination of six paths, four modes and three server states, which is 72 rows, each
// in a fresh editor on the first verb. The typed marker must either be saved, be dropped on No, or
// stay in the editor with the list, the selection, the id and the lock unchanged.
TEST_F(Guard, everyReplacingPathKeepsTheTextUntilItIsSavedOrDropped)
{
    enum Path { Click, Next, Query, Sid, Version, Close };
    enum Mode { Auto, Yes, No, Cancel };
    enum Server { Answering, Refusing, Stopped };
    const char* pathNames[] = {"list click", "F2", "query", "sid:", "version", "close"};
    const char* modeNames[] = {"automatic", "Yes", "No", "Cancel"};
    const char* serverNames[] = {"answering", "refusing", "stopped"};
    // Nothing listens at this address. Pointing only the session's REST address there stands for a
    // server that is not there.
    const QString dead = ScriptedHttpServer::unusedBaseUrl();

    // The first verb gets a version, for the version path.
    {
        TfrEditor* ed = open(0);
        query(ed, "pos: verb");
        ed->resultList->setItemIndex(0);
        ed->selectRecord();
        edit(ed, "guard-0");
        // This first save stores a version of the first verb, so the version rows below have an
        // entry to select.
        ed->btSave->click();
        ASSERT_FALSE(ed->hasUnsavedChanges()) << scriptedUi().messages.join('|').toStdString();
        // close destroys the editor, which releases its lock, so each row starts with the record
        // free.
        close(ed);
    }
    int n = 0;
    for (Path path : {Click, Next, Query, Sid, Version, Close})
        for (Mode mode : {Auto, Yes, No, Cancel})
            for (Server server : {Answering, Refusing, Stopped}) {
                const QString row = QStringLiteral("%1 / %2 / %3").arg(pathNames[path], modeNames[mode], serverNames[server]);
                SCOPED_TRACE(row.toStdString());
                scriptedUi().reset();
                host.killed.clear();
                TfrEditor* ed = open(0);
                // With automatic saving on, the editor saves without asking. Every other mode
                // answers one question from the queue.
                ed->cbAutoSave->setChecked(mode == Auto);
                query(ed, "pos: verb");
                ed->resultList->setItemIndex(0);
                ed->selectRecord();
                // a is the record being edited. b is the id of the second list line, which the
                // click and "sid:" paths move to.
                const QString a = ed->sbID->text();
                const QString b = ed->resultList->items().object(1)->s2;
                ASSERT_EQ(sample::lockHolder(a), sample::demo.name);
                if (path == Version) {
                    // Page 2 of pcControl shows the versions. Selecting the first version lets
                    // lbHistoryDblClick load it.
                    ed->pcControl->setCurrentIndex(2);
                    ASSERT_GT(ed->versions.count(), 0);
                    ed->lbHistory->setCurrentIndex(ed->lbHistory->model()->index(0, 0));
                }
                const QStringList listBefore = ed->resultList->items().strings();
                const QString marker = QStringLiteral("guard-%1").arg(++n);
                edit(ed, marker);
                // For refusing rows the lock is handed to the second sample user, so the server
                // refuses the save.
                if (server == Refusing)
                    lockAs(a, sample::bob.name);
                if (server == Stopped)
                    ed->session.rest = dead;
                // The answer is queued before the action, because the question is asked inside it.
                if (mode != Auto)
                    scriptedUi().choices.enqueue(mode == Yes ? ui::Answer::Yes : mode == No ? ui::Answer::No : ui::Answer::Cancel);

                switch (path) {
                case Click:
                    ed->resultList->setItemIndex(1);
                    ed->selectRecord();
                    break;
                case Next:
                    QTest::keyClick(ed->smXML, Qt::Key_F2);
                    break;
                case Query:
                    query(ed, "pos: adj");
                    break;
                case Sid:
                    query(ed, "sid: " + b);
                    break;
                case Version:
                    ed->lbHistoryDblClick();
                    break;
                case Close:
                    ed->close();
                    break;
                }
                // Puts the real address back so the rest of the row talks to the server again.
                // FRestInterface still holds it.
                ed->session.rest = ed->FRestInterface;

                // A save is tried in Auto and Yes modes and succeeds only with an answering
                // server. The editor leaves the entry when the save succeeds or the answer is No.
                // For example, Yes with a refusing server tries, fails and stays.
                const bool saveTried = mode == Auto || mode == Yes;
                const bool saved = saveTried && server == Answering;
                const bool leaves = saved || mode == No;
                EXPECT_EQ(stored(a).contains(marker), saved);
                if (!leaves) {
                    EXPECT_TRUE(ed->getActText().contains(marker));
                    EXPECT_TRUE(ed->hasUnsavedChanges());
                    EXPECT_EQ(ed->resultList->items().strings(), listBefore);
                    EXPECT_EQ(ed->resultList->itemIndex(), 0);
                    EXPECT_EQ(ed->sbID->text(), a);
                } else if (path != Close) {
                    EXPECT_FALSE(ed->getActText().contains(marker));
                }
                // killEditor is called only when Close really closes the window.
                EXPECT_EQ(!host.killed.isEmpty(), path == Close && leaves);
                // Expected lock holder afterwards: the second user in refusing rows. The demo user
                // when the server was stopped, because the release could not reach it, or when the
                // editor stayed. Nobody once the editor left an answering server.
                const QString holder = server == Refusing ? sample::bob.name
                                       : server == Stopped || !leaves ? sample::demo.name
                                                                      : QString();
                EXPECT_EQ(sample::lockHolder(a), holder);
                if (saveTried && !saved)  // the reason is shown, and that the entry was not saved
                    EXPECT_TRUE(scriptedUi().messages.join('|').contains(a + " was not saved. Your text stays in the editor, marked as unsaved."))
                        << scriptedUi().messages.join('|').toStdString();
                // Automatic mode never asks. Every other mode asks exactly once, naming a.
                EXPECT_EQ(scriptedUi().questions.size(), mode == Auto ? 0 : 1) << scriptedUi().questions.join('|').toStdString();
                if (mode != Auto && !scriptedUi().questions.isEmpty())
                    EXPECT_EQ(scriptedUi().questions[0], "Save changes to " + a + "?");
                // a refused exit does not stay refused: once saved, the way is free
                close(ed);
                // Clears any locks left on a and b, so the next row's lock checks start from none.
                dropLocks({a, b});
            }
}

TEST_F(Guard, aRefusedIdChangeLeavesTheOldRecordAsItWas)
{
    TfrEditor* ed = open(0);
    query(ed, "pos: adj");
    const int row = ed->resultList->itemIndex();
    const QString id = ed->sbID->text();
    const QString before = stored(id);
    ASSERT_FALSE(before.isEmpty());
    const QString line = ed->resultList->items().at(row);
    // "1bad" is no XML name: the id check passes it, the server refuses to create it.
    QString t = ed->getActText().replace("xml:id=\"" + id + "\"", "xml:id=\"1bad\"");
    ed->smXML->setText(t);
    // Saving under a changed id goes through the id-change save. The server refuses the new id,
    // and the record, the editor text, sbID, the list line and its object id, and the lock are all
    // checked as unchanged.
    ed->btSave->click();
    ASSERT_EQ(scriptedUi().messages.size(), 1);
    EXPECT_TRUE(scriptedUi().messages[0].contains("invalid record id")) << scriptedUi().messages[0].toStdString();
    EXPECT_EQ(stored(id), before);
    EXPECT_EQ(stored("1bad"), "");
    EXPECT_TRUE(ed->getActText().contains("xml:id=\"1bad\""));
    EXPECT_TRUE(ed->hasUnsavedChanges());
    EXPECT_EQ(ed->sbID->text(), id);
    EXPECT_EQ(ed->resultList->items().at(row), line);
    EXPECT_EQ(ed->resultList->items().object(row)->s2, id);
    EXPECT_EQ(sample::lockHolder(id), sample::demo.name);
}

TEST_F(Guard, aVersionHoldsNoLockAndSavingItIsADeliberateRestore)
{
    TfrEditor* ed = open(0);
    query(ed, "sid: asman_003");
    edit(ed, "restore-me");
    ed->btSave->click();
    ASSERT_TRUE(stored("asman_003").contains("restore-me"));
    ed->pcControl->setCurrentIndex(2);
    ASSERT_GT(ed->versions.count(), 0);
    const int last = ed->versions.count() - 1;  // the newest version: the text before "restore-me"
    // s3 of a version object holds its time. The question shows it with 'T' replaced by a space.
    const QString dt = ed->versions.object(last)->s3;
    ed->lbHistory->setCurrentIndex(ed->lbHistory->model()->index(last, 0));
    ed->lbHistoryDblClick();
    // Panel8 reads "Historical" while a version is shown, and showing one releases the record's
    // lock.
    EXPECT_EQ(ed->Panel8->text(), "Historical");
    EXPECT_EQ(sample::lockHolder("asman_003"), "");

    // No: nothing happens; Yes: the version becomes the current record, editable and locked
    scriptedUi().answers.enqueue(false);
    QTest::keyClick(ed->smXML, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(stored("asman_003").contains("restore-me"));
    EXPECT_TRUE(ed->isReadOnly());
    scriptedUi().answers.enqueue(true);
    QTest::keyClick(ed->smXML, Qt::Key_S, Qt::ControlModifier);
    // Both presses asked the same question, and only the second, answered yes, wrote anything.
    EXPECT_EQ(scriptedUi().questions, QStringList(2, "Replace the current record asman_003 with the version of " +
                                                         QString(dt).replace('T', ' ') + "?"));
    EXPECT_TRUE(scriptedUi().messages.isEmpty()) << scriptedUi().messages.join('|').toStdString();
    // After yes, the stored record is the version, so "restore-me" is gone. The editor holds the
    // record again: editable, clean, with the locked paper colour and the demo user's lock.
    EXPECT_FALSE(stored("asman_003").contains("restore-me"));
    EXPECT_FALSE(ed->isReadOnly());
    EXPECT_FALSE(ed->smXML->isReadOnly());
    EXPECT_FALSE(ed->hasUnsavedChanges());
    EXPECT_EQ(ed->Panel8->text(), "");
    EXPECT_EQ(ed->smXML->paper(), lockedColour());
    EXPECT_EQ(sample::lockHolder("asman_003"), sample::demo.name);

    // a version looked at, then the next entry or closing: no lock of the user remains
    for (bool closing : {false, true}) {
        ed->pcControl->setCurrentIndex(0);
        query(ed, "sid: asman_003");
        ed->pcControl->setCurrentIndex(2);
        ed->lbHistory->setCurrentIndex(ed->lbHistory->model()->index(0, 0));
        ed->lbHistoryDblClick();
        ASSERT_EQ(ed->Panel8->text(), "Historical");
        if (closing)
            ed->close();
        else
            query(ed, "sid: ab_001");
        // Looking at the version released the lock on asman_003, and neither moving on nor closing
        // takes it back.
        EXPECT_EQ(sample::lockHolder("asman_003"), "");
        EXPECT_EQ(sample::lockHolder("ab_001"), closing ? "" : sample::demo.name);
    }
}

TEST_F(Guard, twoEditorsOfOneUserOnOneEntryConflictInsteadOfOverwriting)
{
    TfrEditor* first = open(0);
    TfrEditor* second = open(1);
    query(first, "sid: atas_002");
    query(second, "sid: atas_002");
    edit(second, "from-second");
    second->btSave->click();
    ASSERT_TRUE(stored("atas_002").contains("from-second"));

    // first loaded atas_002 before second saved. Its save finds the stored record changed since
    // that load, so it asks instead of writing, naming who changed it and when.
    edit(first, "from-first");
    // true opens the stored version beside the user's own text, in the frBeside panel with its
    // smBeside editor.
    scriptedUi().answers.enqueue(true);
    first->btSave->click();
    ASSERT_EQ(scriptedUi().questions.size(), 1);
    EXPECT_TRUE(scriptedUi().questions[0].startsWith("atas_002 was changed since you opened it (by " + sample::demo.name + " at "))
        << scriptedUi().questions[0].toStdString();
    EXPECT_TRUE(scriptedUi().questions[0].endsWith("). Open the current version beside yours?"));
    EXPECT_TRUE(stored("atas_002").contains("from-second"));
    EXPECT_FALSE(stored("atas_002").contains("from-first"));
    EXPECT_TRUE(first->getActText().contains("from-first"));
    EXPECT_TRUE(first->hasUnsavedChanges());
    auto* beside = first->findChild<QWidget*>("frBeside");
    ASSERT_TRUE(beside);
    EXPECT_TRUE(beside->findChild<XmlTextEdit*>("smBeside")->text().contains("from-second"));
    // shot writes images only when VARNEL_SCREENSHOTS names a folder. Otherwise it returns at
    // once.
    shot(first, "conflict_editor");
    shot(beside, "conflict_beside");

    // changed once more after the user looked: the next save asks again and writes nothing
    edit(second, "second-again");
    second->btSave->click();
    ASSERT_TRUE(stored("atas_002").contains("second-again"));
    scriptedUi().reset();
    scriptedUi().answers.enqueue(true);
    // Ctrl+S takes the same path as the Save button, so the newer change by second is caught
    // again.
    QTest::keyClick(first->smXML, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(scriptedUi().questions.size(), 1);
    EXPECT_TRUE(scriptedUi().questions[0].endsWith("). Open the current version beside yours?"));
    EXPECT_TRUE(stored("atas_002").contains("second-again"));
    EXPECT_FALSE(stored("atas_002").contains("from-first"));
    EXPECT_TRUE(first->hasUnsavedChanges());

    // having seen the current version, the user's next save is deliberate
    scriptedUi().reset();
    // No answer is queued, because this save must not ask at all.
    first->btSave->click();
    EXPECT_TRUE(scriptedUi().questions.isEmpty()) << scriptedUi().questions.join('|').toStdString();
    EXPECT_TRUE(stored("atas_002").contains("from-first"));
    EXPECT_FALSE(first->hasUnsavedChanges());
}

// The first editor holds amadan_005's lock with unsaved text. The second loads the same entry and
// moves on, which must not release that lock. Only the first editor's own move releases it.
TEST_F(Guard, aSecondEditorMovingOnLeavesTheLockTheFirstStillWorksUnder)
{
    TfrEditor* first = open(0);
    TfrEditor* second = open(1);
    query(first, "sid: amadan_005");
    edit(first, "still-mine");
    query(second, "sid: amadan_005");
    // Here the second editor takes ab_001's lock, which is dropped at the end together with
    // atas_002.
    query(second, "sid: ab_001");
    EXPECT_EQ(sample::lockHolder("amadan_005"), sample::demo.name);
    first->btSave->click();
    EXPECT_TRUE(stored("amadan_005").contains("still-mine"));
    // the last editor to move on releases it
    query(first, "sid: atas_002");
    EXPECT_EQ(sample::lockHolder("amadan_005"), "");
    dropLocks({"ab_001", "atas_002"});
}

TEST_F(Guard, deleteAsksTheServerFirstAndReportsRefusals)
{
    TfrEditor* ed = open(0);
    for (const QString& id : {QStringLiteral("zzdel_1"), QStringLiteral("zzdel_2"), QStringLiteral("zzdel_3")}) {
        // initEditor empties the editor, so each save creates a new record from the text set next.
        ed->initEditor();
        ed->setActText("<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"" + id +
                       "\"><form type=\"lemma\"><orth>zzdel</orth></form></entry>");
        ed->btSave->click();
    }
    // The trailing * matches all three records, whose lemma is "zzdel".
    query(ed, "lem: zzdel*");
    ASSERT_EQ(ed->resultList->count(), 3);
    // bob holds zzdel_2
    ed->resultList->setItemIndex(1);
    ed->selectRecord();
    // The lock passes to the second user after the load, so the server refuses the deletion.
    // Ctrl+Delete asks, gets yes, and reports the refusal, while the list, the selection, the text
    // and the record stay.
    lockAs("zzdel_2", sample::bob.name);
    const QString text = ed->getActText();
    scriptedUi().reset();
    scriptedUi().answers.enqueue(true);
    QTest::keyClick(ed->lbEntries, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(scriptedUi().messages.size(), 1);
    EXPECT_TRUE(scriptedUi().messages[0].startsWith("id is locked by bob")) << scriptedUi().messages[0].toStdString();
    EXPECT_EQ(ed->resultList->count(), 3);
    EXPECT_EQ(ed->resultList->itemIndex(), 1);
    EXPECT_EQ(ed->getActText(), text);
    EXPECT_FALSE(stored("zzdel_2").isEmpty());

    scriptedUi().reset();
    // Two yes answers go to DeleteallListboxrecords' questions. Records that can be deleted are
    // deleted. One message gives the count and each refused id with its reason, and only the
    // refused line stays in the list.
    scriptedUi().answers << true << true;
    // Only protocol lines written after this mark are searched, so earlier runs cannot match.
    const int logBefore = prot().lines().size();
    ed->DeleteallListboxrecords();
    ASSERT_EQ(scriptedUi().messages.size(), 1);
    EXPECT_TRUE(scriptedUi().messages[0].startsWith("1 records could not be deleted:\nzzdel_2: id is locked by bob"))
        << scriptedUi().messages[0].toStdString();
    EXPECT_EQ(ed->resultList->items().strings().size(), 1);
    EXPECT_EQ(ed->resultList->items().object(0)->s2, "zzdel_2");
    EXPECT_FALSE(prot().lines().mid(logBefore).join('\n').contains("Bulk delete done"));
    EXPECT_EQ(stored("zzdel_1"), "");
    EXPECT_EQ(stored("zzdel_3"), "");
    dropLocks({"zzdel_2"});
}

TEST_F(Guard, ctrlDelAnsweredNoKeepsRecordListAndEntry)
{
    TfrEditor* ed = open(0);
    query(ed, "pos: verb");
    ASSERT_GE(ed->resultList->count(), 2);
    ed->resultList->setItemIndex(1);
    ed->selectRecord();
    const QString id = ed->sbID->text();
    const QStringList list = ed->resultList->items().strings();
    scriptedUi().reset();
    scriptedUi().answers.enqueue(false);
    QTest::keyClick(ed->lbEntries, Qt::Key_Delete, Qt::ControlModifier);
    // The question ends with a CRLF and the id. Answering No leaves the record, the list and the
    // entry as they were.
    EXPECT_EQ(scriptedUi().questions, QStringList{"Do you really want to delete this record?\r\n   ID: " + id});
    EXPECT_FALSE(stored(id).isEmpty());
    EXPECT_EQ(ed->resultList->items().strings(), list);
    EXPECT_EQ(ed->sbID->text(), id);
    dropLocks({id});
}

TEST_F(Guard, theIdChangeQuestionWaitsUntilTheIdIsTyped)
{
    TfrEditor* ed = open(0);
    query(ed, "sid: ab_001");
    ASSERT_EQ(ed->sbID->text(), "ab_001");
    // The caret goes inside the quotes, right after the id, so typing extends the id.
    caretAfter(ed, "xml:id=\"ab_001");
    scriptedUi().reset();
    // "_B2": a Shift pressed and released before and after the capital, a Backspace, moves
    // along the line: all still typing
    QTest::keyClicks(ed->smXML, "_");
    QTest::keyClick(ed->smXML, Qt::Key_Shift);
    QTest::keyClick(ed->smXML, 'B', Qt::ShiftModifier);
    QTest::keyClick(ed->smXML, Qt::Key_Shift);
    QTest::keyClicks(ed->smXML, "x");
    QTest::keyClick(ed->smXML, Qt::Key_Backspace);
    QTest::keyClicks(ed->smXML, "2");
    QTest::keyClick(ed->smXML, Qt::Key_Left);
    QTest::keyClick(ed->smXML, Qt::Key_Right);
    // The x typed and then removed with Backspace leaves ab_001_B2.
    EXPECT_TRUE(ed->getActText().contains("xml:id=\"ab_001_B2\"")) << ed->getActText().left(200).toStdString();
    EXPECT_TRUE(scriptedUi().questions.isEmpty()) << scriptedUi().questions.join('|').toStdString();
    // the caret leaves the id's lines: now the question comes, once
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(ed->smXML, Qt::Key_Down);
    EXPECT_EQ(scriptedUi().questions, QStringList{"ID has changed. Do you want to save?"});
    // Asking does not save: nothing exists yet under the new id.
    EXPECT_EQ(stored("ab_001_B2"), "");
    // No answers the question initEditor asks about the changed text, so the editor empties
    // without saving.
    scriptedUi().choices.enqueue(ui::Answer::No);
    ed->initEditor();
    dropLocks({"ab_001"});
}

TEST_F(Guard, aRefusedQueryWithDebugOnIsShownAndTheEditorGoesOn)
{
    TfrEditor* ed = open(0);
    prot().debugOn = true;
    query(ed, "sid: ab_001");
    ed->session.dict = "bad!name";  // the server answers 400: no such dictionary name
    query(ed, "lem: ab");
    ed->session.dict = sample::dict;
    prot().debugOn = false;
    ASSERT_FALSE(scriptedUi().messages.isEmpty());
    // The message shown is the server's refusal, not one starting with "Unexpected".
    EXPECT_FALSE(scriptedUi().messages.last().startsWith("Unexpected")) << scriptedUi().messages.last().toStdString();
    EXPECT_EQ(ed->sbID->text(), "ab_001");  // the entry stayed
    // A later query still fills the list, so the refusal left the editor usable.
    query(ed, "pos: verb");
    EXPECT_GT(ed->resultList->count(), 0);
}

TEST_F(Guard, textLeftBehindIsOfferedWithItsDictionaryAndComesBackUnsaved)
{
    TfrEditor* ed = open(0);
    query(ed, "sid: aftab_004");
    edit(ed, "recover-me");
    const QString mine = ed->getActText();
    // the program "ends" without saving: its file (written about a second after the change) is
    // what a crash leaves behind
    const QDir dir(recoveryFolder());
    QStringList files;
    (void)QTest::qWaitFor([&] { return !(files = dir.entryList({"*.xml"}, QDir::Files)).isEmpty(); }, 10000);
    ASSERT_EQ(files.size(), 1);
    ASSERT_TRUE(QFile::rename(dir.filePath(files[0]), dir.filePath("999999998-1.xml")));
    ed->panelUnred();  // what the program knew is gone; the file stays
    close(ed);
    dropLocks({"aftab_004"});

    TfrEditor* again = open(1);
    scriptedUi().reset();
    scriptedUi().answers.enqueue(true);
    // offerRecoveredTexts asks once for the file. On yes it shows the trimmed text as unsaved
    // under its id, takes the lock and removes the file.
    again->offerRecoveredTexts();
    ASSERT_EQ(scriptedUi().questions.size(), 1);
    EXPECT_TRUE(QRegularExpression("^Unsaved text of aftab_004 from \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d was recovered\\. Open it\\?$")
                    .match(scriptedUi().questions[0]).hasMatch())
        << scriptedUi().questions[0].toStdString();
    EXPECT_EQ(again->getActText(), mine.trimmed());
    EXPECT_TRUE(again->hasUnsavedChanges());
    EXPECT_EQ(again->sbID->text(), "aftab_004");
    EXPECT_EQ(sample::lockHolder("aftab_004"), sample::demo.name);
    EXPECT_FALSE(dir.exists("999999998-1.xml"));
    again->btSave->click();
    EXPECT_TRUE(stored("aftab_004").contains("recover-me"));
    // Saving the recovered text leaves no recovery file behind.
    EXPECT_TRUE(dir.entryList({"*.xml"}, QDir::Files).isEmpty());
}
