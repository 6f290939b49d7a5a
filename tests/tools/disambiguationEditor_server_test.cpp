// The disambiguation editor on a real entry editor: opened on the selection by the editor's
// action, alternatives kept by keys and double-clicks, the string returned into the selection;
// the pick list filling another window's drop-down field.
#include "TfrPart.h"
#include "editorCommands.h"
#include "editorWindowTest.h"
#include "qstringPrinter.h"

#include <QComboBox>
#include <QListWidget>
#include <QTableWidget>

TEST_F(EditorWindow, disambiguationGoesBackIntoTheSelection)
{
    TfrPart part;
    TfrEditor* ed = open(0);
    ed->setActText("<entry xml:id=\"e1\">\n<p>a|b c|d|e</p>\n</entry>");
    const int at = ed->getActText().indexOf("a|b");
    ed->commands()->selectRange(at, 9);
    ASSERT_TRUE(ed->commands()->dispatcher().dealWithActions(KeySource::XmlEditor, Qt::NoModifier, QString(), Action::copySel2Disambiguator));
    EXPECT_TRUE(part.isVisible());
    EXPECT_EQ(part.Edit2->text(), "a|b c|d|e");
    ASSERT_EQ(part.sg1->columnCount(), 2);
    EXPECT_EQ(part.sg1->item(2, 1)->text(), "e");

    // F2 after the blank keeps "d"; a double-click keeps "b".
    part.Edit2->setCursorPosition(4);
    QTest::keyClick(part.Edit2, Qt::Key_F2);
    EXPECT_EQ(part.Edit2->text(), "a|b d");
    EXPECT_EQ(part.Edit2->cursorPosition(), 4);
    const QRect r = part.sg1->visualRect(part.sg1->model()->index(1, 0));
    QTest::mouseClick(part.sg1->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseDClick(part.sg1->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    EXPECT_EQ(part.Edit2->text(), "b d");
    // Ctrl+Shift+F5 keeps alternative 5 (an empty one); Ctrl+F5 alone reparses.
    part.Edit2->setText("x|y|z|v|w q");
    QTest::keyClick(part.Edit2, Qt::Key_F5, Qt::ControlModifier);
    part.Edit2->setCursorPosition(0);
    QTest::keyClick(part.Edit2, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(part.Edit2->text(), "w q");
    // F8 links the token to editor 1's entry.
    QTest::keyClick(part.Edit2, Qt::Key_F8);
    EXPECT_EQ(part.Edit2->text(), "<w corresp=\"e1\">w</w> q");
    shot(&part, "disambiguation");

    QTest::keyClick(part.Edit2, Qt::Key_Return);
    EXPECT_FALSE(part.isVisible());
    EXPECT_EQ(ed->getActText(), "<entry xml:id=\"e1\">\n<p><w corresp=\"e1\">w</w> q</p>\n</entry>");
    EXPECT_TRUE(ed->hasUnsavedChanges());

    // Into an editor closed meanwhile nothing goes; the window stays as it is.
    part.copySel2Disambiguator(ed->windowTitle(), "m|n");
    close(ed);
    QTest::keyClick(part.Edit2, Qt::Key_Return);
    EXPECT_TRUE(part.isVisible());
    EXPECT_EQ(part.Edit2->text(), "m|n");
}

TEST(PickList, searchAndF5FillTheDropDownField)
{
    TfrPart part;
    QComboBox languages;
    languages.setEditable(true);
    part.show_(&languages);
    EXPECT_EQ(part.pcMain->currentIndex(), 2);
    part.setPickList({"de German", "en English", "EN-GB British"});
    QTest::keyClicks(part.Edit1, "en");
    EXPECT_EQ(part.lb1->currentRow(), 1);
    QTest::keyClick(part.Edit1, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(part.lb1->currentRow(), 2);
    QTest::keyClick(part.Edit1, Qt::Key_F5);
    EXPECT_EQ(languages.currentText(), "EN-GB British");
    EXPECT_FALSE(part.isVisible());
    // Another sender keeps the field.
    part.show_(nullptr);
    part.lb1->setCurrentRow(0);
    QTest::keyClick(part.Edit1, Qt::Key_F5);
    EXPECT_EQ(languages.currentText(), "de German");
}
