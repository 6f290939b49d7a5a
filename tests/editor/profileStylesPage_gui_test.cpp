// The "Styles" page's two style editors: the key list's editor switches, the end tag in the
// result list style, and Ctrl+wheel sizing the font.
#include "profileStylesPage.h"
#include "scriptedUi.h"
#include "xmlTextEdit.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// The page reads its key list through keyLines at each keystroke, so adding to lines during a test
// takes effect; onGoToEditor records the editor numbers asked for in shown.
class StylesPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scriptedUi().reset();
        page.keyLines = [this] { return lines; };
        page.onGoToEditor = [this](int n) { shown << n; };
    }
    // Puts text in editor with the caret at its end.
    static void write(XmlTextEdit* editor, const QString& text)
    {
        editor->setPlainText(text);
        editor->moveCursor(QTextCursor::End);
    }

    ProfileStylesPage page;
    // Each line binds a key to actions; after "=" several actions are separated by commas.
    QStringList lines{"CTRL+2=goToEditor2", "CTRL+F5=insertEndTag", "ALT+X=goToEditor6,insertEndTag", "F9=selectElement"};
    QList<int> shown;
};

} // namespace

TEST_F(StylesPageTest, keyLinesSwitchEditorsAndCloseTheLastOpenElementInTheListStyle)
{
    // The template and the div are left open while b is closed, so an end tag must close the div,
    // the innermost element still open.
    const QString open = "<xsl:template match=\"/\"><div class=\"list\"><b>x</b>";
    struct Case {
        const char* what;
        bool listStyle;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QList<int> shown;
        QString text;
    } cases[] = {
        {"editor switch, entry style", false, Qt::Key_2, Qt::ControlModifier, {2}, open},
        {"editor switch, list style", true, Qt::Key_2, Qt::ControlModifier, {2}, open},
        {"end tag, list style", true, Qt::Key_F5, Qt::ControlModifier, {}, open + "</div>"},
        {"no end tag in the entry style", false, Qt::Key_F5, Qt::ControlModifier, {}, open},
        {"both calls of one line", true, Qt::Key_X, Qt::AltModifier, {6}, open + "</div>"},
        {"other actions do not run here", true, Qt::Key_F9, Qt::NoModifier, {}, open},
        {"other keys type as usual", true, Qt::Key_Y, Qt::NoModifier, {}, open + "y"},
    };
    // Each case starts from the same text with the caret at its end and an empty shown.
    for (const Case& c : cases) {
        XmlTextEdit* editor = c.listStyle ? page.smMultipleEntriesStyle : page.smEntryStyle;
        write(editor, open);
        shown.clear();
        QTest::keyClick(editor, c.key, c.mods);
        EXPECT_EQ(shown, c.shown) << c.what;
        EXPECT_EQ(editor->toPlainText(), c.text) << c.what;
    }

    // The end tag goes in at the caret, replacing a selection, and only for an open element.
    XmlTextEdit* list = page.smMultipleEntriesStyle;
    write(list, "<a><b>x</b>SEL tail");
    QTextCursor cur = list->textCursor();
    // "<a><b>x</b>" has 11 characters, so positions 11 to 14 select "SEL", which the end tag
    // "</a>" replaces.
    cur.setPosition(11);
    cur.setPosition(14, QTextCursor::KeepAnchor);
    list->setTextCursor(cur);
    QTest::keyClick(list, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(list->toPlainText(), "<a><b>x</b></a> tail");
    // a is self-closed and b is closed, so no element is open and Ctrl+F5 changes nothing.
    write(list, "<a/><b>x</b>");
    QTest::keyClick(list, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(list->toPlainText(), "<a/><b>x</b>");

    // The page's own keys stay as they are whatever the key list says.
    lines << "CTRL+Q=goToEditor3";
    // The new Ctrl+Q line is not obeyed: no editor switch, and one message is shown.
    write(list, "<a>");
    QTest::keyClick(list, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(scriptedUi().messages.size(), 1);
}

TEST_F(StylesPageTest, ctrlWheelSizesTheFontOfEitherStyle)
{
    for (XmlTextEdit* editor : {page.smEntryStyle, page.smMultipleEntriesStyle}) {
        QFont f = editor->font();
        // Every editor starts at 5 points, so the sizes below follow: 5, 6, 5, 4, then 4 again.
        f.setPointSize(5);
        editor->setFont(f);
        const auto wheel = [&](int dy, Qt::KeyboardModifiers mods) {
            // An angle delta of 120 is one notch; positive makes the font larger, negative makes
            // it smaller.
            QWheelEvent e(QPointF(5, 5), editor->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, dy), Qt::NoButton,
                          mods, Qt::NoScrollPhase, false);
            QApplication::sendEvent(editor->viewport(), &e);
            return editor->font().pointSize();
        };
        EXPECT_EQ(wheel(120, Qt::ControlModifier), 6);
        EXPECT_EQ(wheel(-120, Qt::ControlModifier), 5);
        EXPECT_EQ(wheel(-120, Qt::ControlModifier), 4);
        EXPECT_EQ(wheel(-120, Qt::ControlModifier), 4);  // never smaller
        EXPECT_EQ(wheel(120, Qt::NoModifier), 4);        // a plain wheel scrolls
    }
}
