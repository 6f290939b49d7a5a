// The token editor and its detail window driven as a user would: load, search, assign to the
// results, save.
#include "TfrEditor.h"
#include "TfrTokenDetail.h"
#include "TfrTokenEditor.h"
#include "scriptedUi.h"
#include "testEnv.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Finds a child widget by type and object name; when none is found it records a failure naming the
// widget and still returns what it found.
template <class T>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

TEST(TokenWindows, loadSearchAssignToResultsAndSave)
{
    const QString dir = makeTempDir();
    const QString fn = dir + QStringLiteral("/c.xml");
    {
        QFile f(fn);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text><body><p><s>"
                "<w xml:id=\"a1\">the</w><w xml:id=\"a2\">boat</w><w xml:id=\"a3\">and</w><w xml:id=\"a4\">the</w>"
                "<w xml:id=\"a5\">river</w></s></p></body></text></TEI>\n");
    }
    // scriptedUi collects questions and messages and serves queued answers and choices; reset
    // clears what earlier tests left.
    scriptedUi().reset();
    // Nothing in the test connects detail to editor, yet selecting a result fills sm1, so the two
    // windows find each other.
    TfrTokenDetail detail;
    TfrTokenEditor editor;
    child<QLineEdit>(&editor, "edTokenPath")->setText(QStringLiteral("//tei:w"));
    child<QLineEdit>(&editor, "edTextVal")->setText(QStringLiteral("."));
    child<QLineEdit>(&editor, "edSentElement")->setText(QStringLiteral("s"));
    // Memo1 takes file lines in the form TokenFileLine parses, path then abbreviation in brackets.
    child<QPlainTextEdit>(&editor, "Memo1")->setPlainText(fn + QStringLiteral(" [C]"));
    child<QPushButton>(&editor, "btLoadFiles")->click();
    ASSERT_EQ(child<QListView>(&editor, "lb1")->model()->rowCount(), 5);

    auto* search = child<QLineEdit>(&editor, "edSearch1");
    search->setText(QStringLiteral("the"));
    // Return in the search field runs the search; the results are indices 0 and 3, both the.
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_EQ(editor.resultTokens(), (QList<int>{0, 3}));

    editor.selectResult(0);
    auto* sm1 = child<QPlainTextEdit>(&detail, "sm1");
    EXPECT_EQ(sm1->toPlainText(), QStringLiteral("<w xml:id=\"a1\">the</w>"));
    // Two results enable the multiple assignment and disable the single one.
    EXPECT_TRUE(child<QPushButton>(&detail, "btMultipleAssign")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&detail, "btSingleAssign")->isEnabled());
    sm1->setPlainText(QStringLiteral("<w pos=\"DET\">the</w>"));
    // The assignment says how many tokens it rewrites and waits for a Yes.
    QTest::keyClick(sm1, Qt::Key_F5);
    EXPECT_EQ(scriptedUi().questions,
              QStringList{QStringLiteral("Rewrite 2 tokens with the attributes of the edited XML? Each token keeps its own text.")});
    // An empty answer queue gives No, so nothing is assigned.
    EXPECT_EQ(editor.corpus().doneCount(), 0);
    scriptedUi().reset();
    scriptedUi().answers.enqueue(true);
    QTest::keyClick(sm1, Qt::Key_F5);
    EXPECT_EQ(detail.statusText(), QStringLiteral("Assigned"));
    EXPECT_EQ(editor.corpus().doneCount(), 2);
    // The status label's text contains 2:5, the done count against the five tokens.
    EXPECT_TRUE(child<QLabel>(&editor, "sb2")->text().contains(QStringLiteral("2:5")));

    // A delete link of the preview takes a part out of the edited XML; undo brings it back.
    sm1->setPlainText(QStringLiteral("<w pos=\"DET\"><seg n=\"1\">t</seg>he</w>"));
    // Values and path take the same form that withoutNodes takes.
    detail.funcDelete({QStringLiteral("1")}, QStringLiteral("//seg[@n=\"{val}\"]"));
    EXPECT_EQ(sm1->toPlainText(), QStringLiteral("<w pos=\"DET\">he</w>"));
    // setPlainText would clear the undo history, so a working undo shows the deletion went through
    // the editor's own editing.
    sm1->undo();
    EXPECT_EQ(sm1->toPlainText(), QStringLiteral("<w pos=\"DET\"><seg n=\"1\">t</seg>he</w>"));
    sm1->setPlainText(QStringLiteral("<w pos=\"DET\">the</w>"));

    // Load Files over the unsaved assignment asks; Cancel keeps it.
    scriptedUi().reset();
    // Choices answer the three-way question; Cancel leaves the done count and the modified flag as
    // they were.
    scriptedUi().choices.enqueue(ui::Answer::Cancel);
    child<QPushButton>(&editor, "btLoadFiles")->click();
    EXPECT_EQ(scriptedUi().questions, QStringList{QStringLiteral("Do you want to save token editor data?")});
    EXPECT_EQ(editor.corpus().doneCount(), 2);
    EXPECT_TRUE(editor.corpus().isModified());

    // A save that fails at closing stops the close, and the edits stay.
    scriptedUi().reset();
    // The document is moved aside and a folder takes its name, so the save asked for on closing
    // fails.
    ASSERT_TRUE(QFile::rename(fn, fn + ".away"));
    ASSERT_TRUE(QDir().mkdir(fn));
    scriptedUi().choices.enqueue(ui::Answer::Yes);
    EXPECT_FALSE(editor.mayClose());
    EXPECT_TRUE(scriptedUi().messages.join(' ').startsWith("Could not save")) << scriptedUi().messages.join('|').toStdString();
    EXPECT_TRUE(editor.corpus().isModified());
    // Putting the file back lets the next close save.
    ASSERT_TRUE(QDir().rmdir(fn));
    ASSERT_TRUE(QFile::rename(fn + ".away", fn));

    scriptedUi().reset();
    scriptedUi().choices.enqueue(ui::Answer::Yes);
    EXPECT_TRUE(editor.mayClose());
    EXPECT_EQ(scriptedUi().questions, QStringList{QStringLiteral("Do you want to save token editor data?")});
    EXPECT_EQ(scriptedUi().messages, QStringList{QStringLiteral("Saved ...")});
    QFile f(fn);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    // The new pos follows xml:id and change="done" follows pos; untouched tokens are written as
    // read.
    EXPECT_TRUE(saved.contains("<w xml:id=\"a1\" pos=\"DET\" change=\"done\">the</w>")) << saved.constData();
    EXPECT_TRUE(saved.contains("<w xml:id=\"a4\" pos=\"DET\" change=\"done\">the</w>"));
    EXPECT_TRUE(saved.contains("<w xml:id=\"a2\">boat</w>"));
}

// F5 in either pattern field looks the first pattern up in the spare editor, whose extra button
// leads back.
TEST(TokenWindows, f5InAPatternFieldTakesTheFirstPatternToTheSpareEditor)
{
    scriptedUi().reset();
    TfrEditor spare;
    TfrTokenEditor editor;
    editor.setSpareEditor(&spare);
    editor.show();
    auto* query = child<QLineEdit>(&spare, "edQuery");
    auto* back = child<QPushButton>(&spare, "btReturn");
    // The return button stays hidden until a lookup opens the spare editor.
    EXPECT_TRUE(back->isHidden());
    child<QLineEdit>(&editor, "edSearch1")->setText(QStringLiteral("کتاب*"));
    child<QLineEdit>(&editor, "edSearch2")->setText(QStringLiteral("other"));
    // Both fields are tried, and each sends the text of edSearch1, never edSearch2's other.
    for (const char* field : {"edSearch2", "edSearch1"}) {
        spare.hide();
        query->clear();
        QTest::keyClick(child<QLineEdit>(&editor, field), Qt::Key_F5);
        EXPECT_TRUE(spare.isVisible()) << field;
        EXPECT_EQ(query->text(), QStringLiteral("کتاب*")) << field;
        EXPECT_FALSE(back->isHidden()) << field;
        EXPECT_EQ(back->text(), QStringLiteral("Return to tokEd"));
    }
    // The editor is hidden first, so the click on the return button has to show it again.
    editor.hide();
    back->click();
    EXPECT_TRUE(back->isHidden());
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(scriptedUi().messages.isEmpty()) << scriptedUi().messages.join(QLatin1Char('|')).toStdString();
}

} // namespace
