// The quick query window beside real entry editors on the sample dictionary: concordances that
// saving fills and the script conversion reads, tokens queried in the target editor, the
// translation dictionary through the editor's actions, and the files the window keeps.
#include "TfrQuickQuery.h"
#include "editorCommands.h"
#include "editorWindowTest.h"
#include "fileutil.h"
#include "protocol.h"
#include "scriptConversion.h"
#include "textFiles.h"
#include "toolWindows.h"
#include "winutil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace {

bool run(TfrEditor* ed, Action a) { return ed->commands()->dispatcher().dealWithActions(KeySource::XmlEditor, Qt::NoModifier, QString(), a); }

// Selects the first occurrence of what in the editor's entry text.
void select(TfrEditor* ed, const QString& what)
{
    const int at = ed->getActText().indexOf(what);
    ASSERT_GE(at, 0) << what.toStdString();
    ed->commands()->selectRange(at, int(what.size()));
}

class QuickQuery : public EditorWindow {
protected:
    // An editor wired to the tool windows as the control window wires it, with the concordance
    // settings of a Persian dictionary.
    TfrEditor* openWired(int slot, const QString& concordPath)
    {
        auto ed = std::make_unique<TfrEditor>();
        connectToolWindows(ed.get());
        QString text = sample::profileText();
        text.replace(QRegularExpression("<concordPath>[^<]*</concordPath>"), "<concordPath>" + concordPath + "</concordPath>");
        text.replace(QRegularExpression("<concordLangLabels>[^<]*</concordLangLabels>"),
                     "<concordLangLabels>fa-Latn-x-dmg,fa-Arab</concordLangLabels>");
        EXPECT_TRUE(ed->dealWithProfileText(text, makeTempDir() + "/p.xml", QString::number(slot + 1), false));
        host.editorSlots[slot] = ed.get();
        editors.push_back(std::move(ed));
        return editors.back().get();
    }
    static QString dataDir() { return testProgramDir() + "/data/"; }
};

} // namespace

TEST_F(QuickQuery, savingAnEntryFillsTheConcordanceThatTheConversionReads)
{
    write(dataDir() + "fa_concord.xml", "<r>\r\n</r>");
    QFile::remove(dataDir() + "ar_ar_x_dmg.xml");
    auto qq = std::make_unique<TfrQuickQuery>();
    TfrEditor* ed = openWired(0, "fa_concord.xml");
    EXPECT_EQ(qq->cbConcords->currentText(), "fa_concord.xml");   // loaded with the profile
    query(ed, "sid: asman_003");
    ASSERT_EQ(ed->sbID->text(), "asman_003");

    // Before: the rules alone write the madda as a hamza.
    const QString word = QString::fromUtf8("آسمان");
    select(ed, word);
    ASSERT_TRUE(run(ed, Action::convertPers2DMG));
    EXPECT_EQ(scriptedUi().clipboard, QString::fromUtf8("ʾāsmān"));

    edit(ed, "concordance test");
    ed->btSave->click();
    ASSERT_FALSE(ed->hasUnsavedChanges()) << scriptedUi().messages.join('|').toStdString();
    ASSERT_TRUE(qq->concordances().concord("fa_concord.xml"));
    EXPECT_EQ(qq->concordances().concord("fa_concord.xml")->value(word), QString::fromUtf8("āsmān"));
    qq->showConcord();
    EXPECT_TRUE(qq->smConcord->toPlainText().contains(word + "\t" + QString::fromUtf8("āsmān")));

    // After: the word keeps the romanisation it was saved with.
    select(ed, word);
    ASSERT_TRUE(run(ed, Action::convertPers2DMG));
    EXPECT_EQ(scriptedUi().clipboard, QString::fromUtf8("āsmān"));

    // The words stay when the window goes with the program.
    qq.reset();
    EXPECT_TRUE(read(dataDir() + "fa_concord.xml").contains(word + "\t" + QString::fromUtf8("āsmān")));
}

TEST_F(QuickQuery, tokensAreQueriedInTheTargetEditor)
{
    TfrQuickQuery qq;
    TfrEditor* ed = open(0);
    qq.smMain->setPlainText("<doc>\r\npos:verb more words\r\nlem:āb\r\n</doc>");

    // Without a target every key only says so.
    QTextCursor c(qq.smMain->document()->findBlockByNumber(1));
    qq.smMain->setTextCursor(c);
    QTest::keyClick(qq.smMain, Qt::Key_F5);
    EXPECT_EQ(scriptedUi().messages, QStringList({"No editor assigned"}));
    EXPECT_EQ(ed->resultList->count(), 0);

    // A key in the XML editor makes it the target.
    QTest::keyClick(ed->smXML, Qt::Key_Right);
    ASSERT_EQ(qq.actEditor(), ed);
    EXPECT_EQ(qq.sbActEditor->text(), "Act. Editor " + ed->windowTitle());
    QTest::keyClick(qq.smMain, Qt::Key_F5);
    EXPECT_EQ(ed->cbPrefix->currentText(), "pos");
    EXPECT_EQ(ed->edQuery->text(), "verb");
    EXPECT_GT(ed->resultList->count(), 1);

    // One hit: it is loaded at once.
    qq.smMain->setTextCursor(QTextCursor(qq.smMain->document()->findBlockByNumber(2)));
    QTest::keyClick(qq.smMain, Qt::Key_F5);
    EXPECT_EQ(ed->resultList->count(), 1);
    EXPECT_EQ(ed->sbID->text(), "ab_001");

    // F8 drops the caret line; F2 moves it to the stop words.
    QTest::keyClick(qq.smMain, Qt::Key_F2);
    EXPECT_EQ(qq.smStop->toPlainText().remove('\r'), QString::fromUtf8("<doc>\nlem:āb\n</doc>"));
    EXPECT_FALSE(qq.smMain->toPlainText().contains("lem:"));
    qq.smMain->setTextCursor(QTextCursor(qq.smMain->document()->findBlockByNumber(1)));
    QTest::keyClick(qq.smMain, Qt::Key_F8);
    EXPECT_EQ(qq.smMain->toPlainText(), "<doc>\n</doc>");
}

TEST_F(QuickQuery, translationDictionaryThroughTheEditorsActions)
{
    const QString dict = makeTempDir() + "/dict.txt";
    write(dict, "water :: Wasser, Gewässer [n, pl]\r\nfire :: Feuer\r\n");
    TfrQuickQuery qq;
    qq.edTransDict->setText(dict);
    QTest::keyClick(qq.edTransDict, Qt::Key_Return);
    TfrEditor* ed = open(0);
    query(ed, "sid: ab_001");
    ASSERT_EQ(ed->sbID->text(), "ab_001");

    // Lookup of the selected word; the hit list starts with an empty line.
    select(ed, "water");
    ASSERT_TRUE(run(ed, Action::transDictLookUp));
    ASSERT_EQ(qq.lbHits->count(), 2);
    EXPECT_EQ(qq.lbHits->item(0)->text(), "");
    EXPECT_EQ(qq.lbHits->item(1)->text(), "water :: Wasser# Gewässer [n, pl]");

    // The insert template makes the selection a translation per alternative.
    select(ed, "<quote>water</quote>");
    ASSERT_TRUE(run(ed, Action::insertTransDictData));
    EXPECT_TRUE(ed->getActText().contains("<quote>Gewässer [n, pl]</quote>"));
    EXPECT_TRUE(ed->hasUnsavedChanges());

    // "{tokens}", looked up on the right side: the key's hits as one line.
    qq.smTemplate->setPlainText("{tokens}");
    qq.rbMatchRight->setChecked(true);
    qq.rbShowRight->setChecked(true);
    qq.cbExactMatch->setChecked(true);
    qq.edDictQuery->setText("Feuer");
    QTest::keyClick(qq.edDictQuery, Qt::Key_Return);
    qq.lbHits->setCurrentRow(1);
    EXPECT_EQ(qq.chosenInsertion(), "Feuer");
    EXPECT_EQ(qq.doDictQuery("Gewässer [n, pl]", "#", 2, 1, 3), "\r\nwater");   // as the sense editor asks
}

TEST_F(QuickQuery, documentsWordListsAndTheFilesKeptBetweenRuns)
{
    const QString dir = makeTempDir();
    write(dir + "/doc.xml", "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><w n=\"1\">zwei</w><w n=\"2\">eins</w></TEI>");
    write(dir + "/doc.txt", "plain");
    RegistryProgID = "varnel";   // this test's settings live in the run's own config folder
    auto qq = std::make_unique<TfrQuickQuery>();
    TfrEditor* ed = open(0);
    qq->setActEditor(ed);

    qq->edFile->setText(dir + "/doc.txt");
    QTest::keyClick(qq->edFile, Qt::Key_Return);
    EXPECT_EQ(scriptedUi().messages, QStringList({"You can only load xml documents"}));

    qq->edLoadXPath->setText("//tei:w");
    qq->edDisplayXPath->setText(".");
    qq->edFile->setText(dir + "/doc.xml");
    QTest::keyClick(qq->edFile, Qt::Key_Return);
    EXPECT_EQ(qq->smMain->toPlainText(), "<doc>\neins\nzwei\n</doc>");
    EXPECT_EQ(qq->sbNumber->text(), "Number 2");
    EXPECT_EQ(qq->lbMemory->item(0)->text(), dir + "/doc.xml");
    // The caret line shows its node.
    qq->smMain->setTextCursor(QTextCursor(qq->smMain->document()->findBlockByNumber(2)));
    QTest::keyRelease(qq->smMain, Qt::Key_Up);
    EXPECT_TRUE(qq->sm2->toPlainText().contains("n=\"1\"")) << qq->sm2->toPlainText().toStdString();
    scriptedUi().reset();
    qq->copyAllRecords();
    EXPECT_TRUE(scriptedUi().clipboard.contains("n=\"2\">eins"));
    EXPECT_TRUE(scriptedUi().clipboard.contains("n=\"1\">zwei"));

    // Stop words thin the list out.
    qq->smStop->setPlainText("<doc>\r\nEINS\r\n</doc>");
    QTest::keyClick(qq->smMain, Qt::Key_F4);
    EXPECT_EQ(scriptedUi().messages.last(), "Deleted 1 items from list.");
    EXPECT_EQ(qq->smMain->toPlainText(), "<doc>\n\nzwei\n</doc>");

    // A sorted word list from the clipboard.
    scriptedUi().clipboard = "b a, b";
    QTest::keyClick(qq->smMain, Qt::Key_F7);
    EXPECT_EQ(qq->smMain->toPlainText(), "<doc>\n\n,\na\nb\n</doc>");
    EXPECT_EQ(qq->edFile->text(), mkps({"data", "newFile.xml"}));

    // Saving needs a well-formed list.
    const QString saved = dir + "/saved.xml";
    EXPECT_TRUE(qq->saveToFile(saved, true));
    EXPECT_EQ(scriptedUi().messages.last(), "Saved to " + saved);
    qq->smMain->setPlainText("<doc>");
    EXPECT_FALSE(qq->saveToFile(dir + "/broken.xml", true));
    EXPECT_FALSE(QFile::exists(dir + "/broken.xml"));
    EXPECT_TRUE(scriptedUi().messages.last().contains("Line:"));

    // What the next run finds: the list (when well-formed), the memory, the fields.
    qq->smMain->setPlainText("<doc>\r\nkept\r\n</doc>");
    qq.reset();
    TfrQuickQuery next;
    EXPECT_EQ(next.smMain->toPlainText(), "<doc>\nkept\n</doc>");
    EXPECT_EQ(next.lbMemory->item(0)->text(), dir + "/doc.xml");
    EXPECT_EQ(next.edLoadXPath->text(), "//tei:w");
    shot(&next, "quick_query");
    RegistryProgID.clear();
}
