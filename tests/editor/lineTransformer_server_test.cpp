// The line transformer window on a real entry editor: opened by its action, F5 on a rule.
#include "TfrLineTransformer.h"
#include "editorWindowTest.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace {

// Puts the caret of the rules on the line holding rule.
void caretOnRule(TfrLineTransformer& t, const QString& rule)
{
    t.smLines->setPlainText("<doc>\n" + rule + "\n</doc>");
    QTextCursor c(t.smLines->document()->findBlockByNumber(1));
    t.smLines->setTextCursor(c);
}

} // namespace

TEST_F(EditorWindow, lineTransformerAppliesTheCaretRuleToLineSelectionOrEntry)
{
    TfrLineTransformer transformer;
    TfrEditor* ed = open(0);
    ed->cbPrefix->setCurrentText("pos");
    query(ed, "noun");
    ASSERT_GE(ed->resultList->count(), 1);
    ed->resultList->setItemIndex(0);
    ed->selectRecord();
    auto* keys = ed->findChild<QPlainTextEdit*>("smKeys");
    ASSERT_TRUE(keys);
    keys->setPlainText(keys->toPlainText() + "\r\nCTRL+T=execLineTransformer");

    // Without a target F5 changes nothing.
    caretOnRule(transformer, "orth::ORTH(doc)");
    const QString before = ed->getActText();
    QTest::keyClick(transformer.smLines, Qt::Key_F5);
    EXPECT_EQ(ed->getActText(), before);

    // The action makes the editor the target; the caret line only.
    int n = 0;
    while (n < ed->smXML->lineCount() && !ed->smXML->lineText(n).contains("<orth"))
        ++n;
    const QString line = ed->smXML->lineText(n);
    ASSERT_TRUE(line.contains("orth"));
    ed->smXML->setCursorPosition(n, 0);
    QTest::keyClick(ed->smXML, Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(transformer.isVisible());
    caretOnRule(transformer, "orth::ORTH");
    QTest::keyClick(transformer.smLines, Qt::Key_F5);
    EXPECT_FALSE(transformer.isVisible());
    EXPECT_EQ(ed->smXML->lineText(n), QString(line).replace("orth", "ORTH"));
    QStringList lines = QString(before).remove('\r').split('\n');
    lines[n].replace("orth", "ORTH");
    EXPECT_EQ(ed->getActText().remove('\r'), lines.join('\n'));  // the other lines stay
    EXPECT_TRUE(ed->hasUnsavedChanges());

    // (doc): the whole entry.
    QTest::keyClick(ed->smXML, Qt::Key_T, Qt::ControlModifier);
    caretOnRule(transformer, "(doc)ORTH::orth");
    QTest::keyClick(transformer.smLines, Qt::Key_F5);
    EXPECT_EQ(ed->getActText().remove('\r').trimmed(), QString(before).remove('\r').trimmed());

    // A selection: only the selected text.
    ed->setActText("<entry>\n<a>x x</a>\n<b>x x</b>\n</entry>");
    QTest::keyClick(ed->smXML, Qt::Key_T, Qt::ControlModifier);
    caretOnRule(transformer, "x\\bx::y");
    QTextCursor sel(ed->smXML->document()->findBlockByNumber(2));
    sel.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    ed->smXML->setTextCursor(sel);
    QTest::keyClick(transformer.smLines, Qt::Key_F5);
    EXPECT_EQ(ed->getActText().remove('\r'), "<entry>\n<a>x x</a>\n<b>y</b>\n</entry>");
}
