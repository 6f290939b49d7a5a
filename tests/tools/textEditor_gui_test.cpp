/*
 * Tests for the text-editor tool window. Function keys, set up by the labels in smLineLabels, move
 * the caret line into the secondary pane under a label. The line editor writes back the caret
 * line, searches list their hits, and secondary blocks become entries through the template of a
 * target editor found via the EditorHost. The file also covers save and close prompts, and
 * recovery files that outlive a run. Each fixture test starts from a reset scriptedUi, which
 * records the questions and messages it is shown and hands out the answers and choices queued
 * before each call.
 */
#include "TfrEditor.h"
#include "TfrText.h"
#include "actions/bookCitation.h"
#include "editorCommands.h"
#include "editorHost.h"
#include "qstringPrinter.h"
#include "recoveryFiles.h"
#include "scriptedUi.h"
#include "slotHost.h"
#include "testEnv.h"
#include "textFiles.h"
#include "xmlTextEdit.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <memory>

namespace {
// The window is built anew for each test. SetUp fixes the key labels: the line starting with "//"
// is not used, so F3 writes {quote}. F7 runs two actions in turn, and F8 splits the caret line at
// ";".
struct TextEditor : ::testing::Test {
    TfrText w;
    void SetUp() override
    {
        scriptedUi().reset();
        w.smLineLabels->setPlainText(QStringLiteral("// F3={trans}\nF3={quote}\nF4={bibl}\nF7=[deleteLine,insertEmptyLine]\nF8=[splitString(;)]"));
        w.smSecondary->clear();
        w.edBibl->clear();
    }
    // Puts the caret at the start of the given block, counted from 0.
    void caretTo(int line)
    {
        w.smText->setTextCursor(QTextCursor(w.smText->document()->findBlockByNumber(line)));
    }
};
} // namespace

TEST_F(TextEditor, functionKeysCopyLinesUnderTheirLabels)
{
    w.smText->setPlainText(QStringLiteral("habari\nnews\nkitabu; vitabu"));
    caretTo(0);
    QTest::keyClick(w.smText, Qt::Key_F3);
    EXPECT_EQ(w.smSecondary->toPlainText(), QStringLiteral("{quote}habari"));
    EXPECT_EQ(w.smText->toPlainText(), QStringLiteral("\nnews\nkitabu; vitabu"));
    EXPECT_EQ(w.smText->textCursor().blockNumber(), 1);
    EXPECT_EQ(w.cmSpecEdit->text(), QStringLiteral("news"));

    w.edBibl->setText(QStringLiteral("Tuki 2001"));
    // The {bibl} line takes the text of edBibl, not the caret line, so the primary text stays as
    // it was.
    QTest::keyClick(w.smText, Qt::Key_F4);
    EXPECT_EQ(w.smSecondary->toPlainText(), QStringLiteral("{quote}habari\n{bibl}Tuki 2001"));
    EXPECT_EQ(w.smText->toPlainText(), QStringLiteral("\nnews\nkitabu; vitabu"));

    QTest::keyClick(w.smText, Qt::Key_F7);
    EXPECT_EQ(w.smText->toPlainText(), QStringLiteral("\n\nkitabu; vitabu"));
    EXPECT_EQ(w.smSecondary->toPlainText(), QStringLiteral("{quote}habari\n{bibl}Tuki 2001\n"));
    caretTo(2);
    // "kitabu; vitabu" splits into "kitabu" and " vitabu": the ";" goes and the space after it
    // stays.
    QTest::keyClick(w.smText, Qt::Key_F8);
    EXPECT_EQ(w.smText->toPlainText(), QStringLiteral("\n\nkitabu\n vitabu"));
    EXPECT_TRUE(w.bText1Changed);
    EXPECT_TRUE(w.bText2Changed);
}

// F1 loads the caret line into cmSpecEdit. Return at position 6 splits "habari nzuri" in the
// primary text. Down moves to the next line, and each key typed there changes that block at once.
TEST_F(TextEditor, theLineEditorSplitsAndWritesBackTheCaretLine)
{
    w.smText->setPlainText(QStringLiteral("habari nzuri\nasante"));
    caretTo(0);
    QTest::keyClick(w.smText, Qt::Key_F1);
    w.cmSpecEdit->setCursorPosition(6);
    QTest::keyClick(w.cmSpecEdit, Qt::Key_Return);
    EXPECT_EQ(w.smText->toPlainText(), QStringLiteral("habari\n nzuri\nasante"));
    EXPECT_EQ(w.cmSpecEdit->text(), QStringLiteral("habari"));
    QTest::keyClick(w.cmSpecEdit, Qt::Key_Down);
    EXPECT_EQ(w.cmSpecEdit->text(), QStringLiteral(" nzuri"));
    QTest::keyClick(w.cmSpecEdit, Qt::Key_Exclam);
    EXPECT_EQ(w.smText->document()->findBlockByNumber(1).text(), QStringLiteral(" nzuri!"));
}

// The search ignores case, so "Habari" and "habari" are the 2 hits. The status bar shows the
// count, and the first hit is selected as written.
TEST_F(TextEditor, searchesListTheirHitsAndJumpToTheFirst)
{
    w.smText->setPlainText(QStringLiteral("Habari\nnzuri\nhabari gani"));
    w.edSearch->setText(QStringLiteral("habari"));
    QTest::keyClick(w.edSearch, Qt::Key_Return);
    EXPECT_EQ(w.lbRes->count(), 2);
    EXPECT_EQ(w.sb1->currentMessage(), QStringLiteral("2"));
    EXPECT_EQ(w.smText->textCursor().selectedText(), QStringLiteral("Habari"));
    w.cbFromActPos->setChecked(true);
    caretTo(2);
    QTest::keyClick(w.edSearch, Qt::Key_Return);
    EXPECT_EQ(w.lbRes->count(), 0);
}

// The target editor "2" means slot 1. The first call runs while that slot is still empty and must
// report the missing form.
TEST_F(TextEditor, secondaryBlocksBecomeEntriesThroughTheTargetEditorsTemplate)
{
    SlotHost host;
    setEditorHost(&host);
    auto ed = std::make_unique<TfrEditor>();
    ed->commands()->smEntryTemplates->setPlainText(QStringLiteral(
        "<entry name=\"example\" xml:id=\"{xmlid}\"><cit><quote>{quote}</quote><cit type=\"translation\"><quote>{trans}</quote></cit>"
        "<bibl>{bibl}</bibl></cit></entry>"));
    w.edInsertTemplate->setText(QStringLiteral("example"));
    w.edTargetEditor->setText(QStringLiteral("2"));
    w.createEntries();
    EXPECT_EQ(scriptedUi().messages, QStringList(QStringLiteral("Could not find editor form")));
    host.editorSlots[1] = ed.get();

    // A blank line separates the two blocks, so two entries are made. They reach the clipboard,
    // and sb2 shows the count.
    w.smSecondary->setPlainText(QStringLiteral("{quote}habari\n{trans}news\n\n{quote}kitabu\n{trans}book\n"));
    w.createEntries();
    EXPECT_EQ(w.sb2->currentMessage(), QStringLiteral("2"));
    EXPECT_TRUE(scriptedUi().clipboard.contains(QStringLiteral("xml:id=\"sid_habari_001__0002\"><cit><quote>habari</quote>")));
    EXPECT_TRUE(scriptedUi().clipboard.contains(QStringLiteral("<quote>book</quote>")));

    // F7 starts a new entry in the target editor; this one has no dictionary, and says so.
    scriptedUi().reset();
    QTest::keyClick(w.smSecondary, Qt::Key_F7);
    EXPECT_EQ(scriptedUi().messages, QStringList(QStringLiteral("This version only works with BaseX")));
    // The host is a local, so it is removed from the editor host before the test ends.
    setEditorHost(nullptr);
}

TEST_F(TextEditor, changedTextsAreOfferedForSavingAndWritten)
{
    const QString dir = makeTempDir();
    w.cbFN->setCurrentText(dir + QStringLiteral("/primary.xml"));
    w.edSecondaryFN->setText(dir + QStringLiteral("/secondary.txt"));
    w.smText->setPlainText(QStringLiteral("<p>habari</p>"));
    w.smText1->setPlainText(QStringLiteral("<p>nzuri</p>"));
    // The keystroke sets the change flag that makes mayClose ask; setPlainText alone is not relied
    // on for it.
    QTest::keyClick(w.smText, Qt::Key_A);
    w.smSecondary->setPlainText(QStringLiteral("{quote}habari & <b"));
    QTest::keyClick(w.smSecondary, Qt::Key_B);
    scriptedUi().choices.enqueue(ui::Answer::Yes);
    scriptedUi().choices.enqueue(ui::Answer::Yes);
    // Two Yes choices answer the primary and the secondary questions, asked in that order. The
    // primary file then holds both smText and smText1.
    EXPECT_TRUE(w.mayClose());
    EXPECT_EQ(scriptedUi().questions, QStringList({QStringLiteral("Primary text has changed. Do you want to save?"),
                                                   QStringLiteral("Secondary text has changed. Do you want to save?")}));
    QFile f(dir + QStringLiteral("/primary.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString saved = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(saved.contains(QStringLiteral("<p>habari</p>")) && saved.contains(QStringLiteral("<p>nzuri</p>"))) << saved.toStdString();
    QFile s(dir + QStringLiteral("/secondary.txt"));
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    // The secondary text is written as it stands, "&" and "<" included.
    EXPECT_TRUE(QString::fromUtf8(s.readAll()).endsWith(QStringLiteral("{quote}habari & <b")));
    EXPECT_FALSE(w.bText1Changed || w.bText2Changed);

    // Text that does not parse is not written, and says so instead of "Saved to".
    scriptedUi().reset();
    // Unclosed markup fails to parse, so the flag stays set and no "Saved to" message appears.
    w.smText->setPlainText(QStringLiteral("<p>habari"));
    w.bText1Changed = true;
    w.saveMainText();
    EXPECT_TRUE(w.bText1Changed);
    EXPECT_FALSE(scriptedUi().messages.join(' ').contains(QStringLiteral("Saved to")));
}

TEST_F(TextEditor, changedTextGoesOnlyWhenSavedOrDropped)
{
    const QString dir = makeTempDir();
    // This lambda resets the prompts, the file name, the text and both change flags, so each case
    // starts unchanged.
    auto fresh = [&](const QString& fn) {
        scriptedUi().reset();
        w.cbFN->setCurrentText(fn);
        w.smText->setPlainText(QStringLiteral("habari"));
        w.smText->document()->setModified(false);
        w.bText1Changed = false;
        w.bText2Changed = false;
    };
    // Typing any character marks the text, the keys 1 to 4, F and S included.
    for (Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_F, Qt::Key_S}) {
        fresh(QString());
        QTest::keyClick(w.smText, key);
        EXPECT_TRUE(w.bText1Changed) << key;
        // The secondary pane is marked unmodified before its key, so only that keystroke can set
        // bText2Changed.
        w.smSecondary->document()->setModified(false);
        QTest::keyClick(w.smSecondary, key);
        EXPECT_TRUE(w.bText2Changed) << key;
    }

    // Load over changed text asks; No keeps the text.
    write(dir + "/other.txt", QStringLiteral("other"));
    // Exactly one question either way. Answering true replaces "typed" with the file and clears
    // the flag; false keeps both.
    for (bool load : {false, true}) {
        fresh(dir + "/other.txt");
        w.smText->setPlainText(QStringLiteral("typed"));
        w.bText1Changed = true;
        scriptedUi().answers.enqueue(load);
        w.findChild<QPushButton*>(QStringLiteral("btLoadPrimary"))->click();
        EXPECT_EQ(scriptedUi().questions.size(), 1) << load;
        EXPECT_EQ(w.smText->toPlainText(), load ? QStringLiteral("other") : QStringLiteral("typed"));
        EXPECT_EQ(w.bText1Changed, !load);
    }

    // Closing: a file that cannot be written, or a name that is not .txt/.xml, stops the close
    // and says why; Cancel stops it; No lets the text go.
    write(dir + "/blocker", QStringLiteral("a file where a folder should be"));
    struct Case {
        QString fn;
        ui::Answer answer;
        bool closes;
        const char* message;
    } cases[] = {
        {dir + "/notes.md", ui::Answer::Yes, false, "only .txt and .xml files can be written"},
        {dir + "/blocker/p.txt", ui::Answer::Yes, false, "Could not write"},
        {dir + "/blocker/p.xml", ui::Answer::Yes, false, "Could not write"},
        {dir + "/p.txt", ui::Answer::Cancel, false, ""},
        {dir + "/p.txt", ui::Answer::No, true, ""},
        {dir + "/p.txt", ui::Answer::Yes, true, "Saved to"},
    };
    // The file exists afterwards, and the flag is cleared, only when the answer is Yes and the
    // close goes ahead.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fn.toStdString() + " " + std::to_string(int(c.answer)));
        fresh(c.fn);
        QTest::keyClick(w.smText, Qt::Key_S);
        scriptedUi().choices.enqueue(c.answer);
        EXPECT_EQ(w.mayClose(), c.closes);
        EXPECT_EQ(scriptedUi().questions, QStringList(QStringLiteral("Primary text has changed. Do you want to save?")));
        EXPECT_TRUE(scriptedUi().messages.join(' ').contains(QLatin1String(c.message))) << scriptedUi().messages.join('|').toStdString();
        EXPECT_EQ(QFileInfo::exists(c.fn), c.answer == ui::Answer::Yes && c.closes);
        EXPECT_EQ(w.bText1Changed, !(c.answer == ui::Answer::Yes && c.closes));
    }
    // Ctrl+S on such a name says so too.
    fresh(dir + "/notes.md");
    QTest::keyClick(w.smText, Qt::Key_A);
    // Ctrl+S on a name that is not .txt or .xml reports it by name and leaves the text marked
    // changed.
    QTest::keyClick(w.smText, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(scriptedUi().messages.join(' ').contains("notes.md was not saved")) << scriptedUi().messages.join('|').toStdString();
    EXPECT_TRUE(w.bText1Changed);
}

TEST_F(TextEditor, theEditorsActionBringsTheWindowUp)
{
    // Constructing the fixture's window made it the one frText points to, which is the window the
    // opener shows.
    ASSERT_EQ(frText, &w);
    w.hide();
    ASSERT_TRUE(toolWindowOpeners().value(QStringLiteral("goToTextEditor")));
    toolWindowOpeners().value(QStringLiteral("goToTextEditor"))();
    EXPECT_TRUE(w.isVisible());
}

// Blocks split by empty lines pair up left with right. The space before "?" and "." is removed,
// and each pair starts after an empty line. edParBibl is cleared, so no bibl line is added.
TEST_F(TextEditor, parallelTextsMerge)
{
    w.smParLeft->setPlainText(QStringLiteral("Habari gani ?\n\nNzuri ."));
    w.smParRight->setPlainText(QStringLiteral("How are you ?\n\nFine ."));
    w.edLeftLabel->setText(QStringLiteral("{quote}"));
    w.edRightLabel->setText(QStringLiteral("{trans}"));
    w.edParBibl->clear();
    w.findChild<QPushButton*>(QStringLiteral("btMerge"))->click();
    EXPECT_EQ(w.smParRes->toPlainText(), QStringLiteral("\n{quote}Habari gani?\n{trans}How are you?\n\n{quote}Nzuri.\n{trans}Fine.\n"));
}

TEST(TextEditorRecovery, unsavedTextComesBackWhenTheWindowOpensAgainAndASavedOrReloadedTextLeavesNothing)
{
    scriptedUi().reset();
    // Recovery files left from earlier runs would add questions, so they are cleared first.
    recoveryFiles::clear();
    const QString dir = makeTempDir();
    const QString fn = dir + QStringLiteral("/notes.txt");
    {
        QFile f(fn);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("habari\n");
    }
    auto open = [] {
        auto w = std::make_unique<TfrText>();
        // Each new TfrText becomes frText, and the opener then runs the recovery question.
        EXPECT_EQ(frText, w.get());
        toolWindowOpeners().value(QStringLiteral("goToTextEditor"))();
        return w;
    };
    {
        auto w = open();
        w->cbFN->setEditText(fn);
        w->loadPrimary();
        w->smText->moveCursor(QTextCursor::End);
        QTest::keyClicks(w->smText, QStringLiteral("vitabu"));
        ASSERT_TRUE(w->bText1Changed);
        // Typing writes one recovery file. waitFor(1) is needed before endRun so that the file
        // exists.
        ASSERT_TRUE(recoveryFiles::waitFor(1));
        // endRun puts this file among those of ended runs, which the next window is offered.
        recoveryFiles::endRun();  // the program ends here without saving
        w->cbFN->setEditText(QString());
    }
    scriptedUi().answers.enqueue(true);
    // The queued true accepts the restore. The text, its file name and the change flag return, and
    // the file moves from the ended runs to this run.
    auto w = open();
    // Sense s2 has no id of its own, so sense 1 takes the xml:id and n of the first sense.
    ASSERT_EQ(scriptedUi().questions.size(), 1);
    EXPECT_TRUE(scriptedUi().questions[0].startsWith(QStringLiteral("Unsaved text of the primary text (") + fn + QStringLiteral(") from ")))
        << scriptedUi().questions[0].toStdString();
    EXPECT_EQ(w->smText->toPlainText(), QStringLiteral("habari\nvitabu"));
    EXPECT_EQ(w->cbFN->currentText(), fn);
    EXPECT_TRUE(w->bText1Changed);
    EXPECT_TRUE(recoveryFiles::ofEndedRuns().isEmpty());
    EXPECT_EQ(recoveryFiles::ofThisRun().size(), 1);

    // saved: the file goes at once
    w->saveMainText();
    EXPECT_FALSE(w->bText1Changed);
    EXPECT_TRUE(recoveryFiles::ofThisRun().isEmpty());
    // changed again, then dropped by loading the file over it: the file goes too
    QTest::keyClicks(w->smText, QStringLiteral("x"));
    ASSERT_TRUE(recoveryFiles::waitFor(1));
    scriptedUi().answers.enqueue(true);  // "… Load it and drop the changes?"
    // Answering true drops the changes by loading the file, and the recovery file is removed as
    // well.
    w->loadPrimary();
    EXPECT_TRUE(recoveryFiles::waitFor(0));
}
