/*
 * Tests the list helpers: key handling, item navigation, scrolling, and saving and loading a list
 * as XML. Each list test runs twice, once on a QListWidget and once on a QListView over a
 * StrListModel. It also checks how do_ shows values in several kinds of widget, the password
 * toggle and the text direction setting.
 */
#include "apputil.h"
#include "listboxutil.h"
#include "scriptedUi.h"
#include "strlist.h"
#include "testEnv.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {
// Reads the column 0 text of every row through the model, so both list kinds are read the same
// way.
QStringList lines(QAbstractItemView* v)
{
    QStringList r;
    for (int i = 0; i < v->model()->rowCount(); ++i)
        r << v->model()->index(i, 0).data().toString();
    return r;
}
// Gives -1 when there is no current item.
int current(QAbstractItemView* v) { return v->currentIndex().row(); }
void select(QAbstractItemView* v, int row)
{
    // ClearAndSelect drops any other selection, so later key actions apply to this row alone.
    v->selectionModel()->setCurrentIndex(v->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
}
} // namespace

// The same key behaviour on a list widget and on a view over a string list.
class ListKeys : public ::testing::TestWithParam<bool> {
protected:
    // The parameter chooses the list kind. In the StrList case each item carries a tso object
    // whose first text is the item text plus "-obj", so the test can check that objects move with
    // their items.
    void SetUp() override
    {
        const QStringList start{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
        if (GetParam()) {
            for (const QString& s : start)
                list.add(s, new tso(s + QStringLiteral("-obj"), QString(), QString()));
            auto* v = new QListView;
            v->setModel(new StrListModel(&list, v));
            view.reset(v);
        } else {
            auto* w = new QListWidget;
            w->addItems(start);
            view.reset(w);
        }
        // Extended selection allows the two-row delete later in MoveDeleteSelectAllPaste.
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    // list is declared before view, so view and its model, a child of the view, are destroyed
    // before the StrList they refer to.
    StrList list;
    std::unique_ptr<QAbstractItemView> view;
};

TEST_P(ListKeys, MoveDeleteSelectAllPaste)
{
    QAbstractItemView* v = view.get();
    select(v, 1);
    // Alt+PageDown moves the current item down one row, and the current index follows it from row
    // 1 to row 2.
    EXPECT_TRUE(sbh_keyDown(v, Qt::Key_PageDown, Qt::AltModifier));
    EXPECT_EQ(lines(v), (QStringList{"a", "c", "b", "d"}));
    EXPECT_EQ(current(v), 2);
    EXPECT_TRUE(sbh_keyDown(v, Qt::Key_PageUp, Qt::AltModifier));
    EXPECT_TRUE(sbh_keyDown(v, Qt::Key_PageUp, Qt::AltModifier));
    EXPECT_EQ(lines(v), (QStringList{"b", "a", "c", "d"}));
    EXPECT_EQ(current(v), 0);
    // The key still counts as handled at the first row, even though nothing moves.
    EXPECT_TRUE(sbh_keyDown(v, Qt::Key_PageUp, Qt::AltModifier));   // already first: nothing moves
    EXPECT_EQ(lines(v), (QStringList{"b", "a", "c", "d"}));
    if (GetParam()) {   // the item object travelled with its text
        EXPECT_EQ(list.object(0)->s1, QStringLiteral("b-obj"));
        EXPECT_EQ(list.object(1)->s1, QStringLiteral("a-obj"));
    }

    // Delete removes the current row, "b" at row 0.
    EXPECT_TRUE(sbh_keyDown(v, Qt::Key_Delete, Qt::NoModifier));
    EXPECT_EQ(lines(v), (QStringList{"a", "c", "d"}));
    v->selectionModel()->select(v->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    v->selectionModel()->select(v->model()->index(2, 0), QItemSelectionModel::Select);
    // With two rows selected, both are removed in one keypress.
    EXPECT_TRUE(sbh_keyDown(v, Qt::Key_Delete, Qt::NoModifier));
    EXPECT_EQ(lines(v), QStringList{"c"});

    scriptedUi().clipboard = QStringLiteral("pasted");
    // Ctrl+V appends the clipboard text as a new last row.
    EXPECT_TRUE(sbh_keyDown(v, Qt::Key_V, Qt::ControlModifier));
    EXPECT_EQ(lines(v), (QStringList{"c", "pasted"}));
    EXPECT_TRUE(sbh_keyDown(v, Qt::Key_A, Qt::ControlModifier));
    EXPECT_EQ(v->selectionModel()->selectedIndexes().size(), 2);
    // A key the helper does not handle returns false.
    EXPECT_FALSE(sbh_keyDown(v, Qt::Key_X, Qt::NoModifier));
    scriptedUi().reset();
}

TEST_P(ListKeys, PrevNextAndScrolling)
{
    QAbstractItemView* v = view.get();
    // With no current item there is no previous one, and "next" selects row 0.
    EXPECT_FALSE(goToPrevLBItem(v));
    EXPECT_TRUE(goToNextLBItem(v));
    EXPECT_EQ(current(v), 0);
    select(v, 3);
    EXPECT_FALSE(goToNextLBItem(v));
    EXPECT_TRUE(goToPrevLBItem(v));
    EXPECT_EQ(current(v), 2);
    // Kinds 0 to 4 are all tried. Scrolling must never change the current row.
    scrollLB(v, 4, false);   // no crash on every kind, selection unchanged
    for (int type = 0; type <= 3; ++type)
        scrollLB(v, type, false);
    EXPECT_EQ(current(v), 2);
}

TEST_P(ListKeys, SaveAndLoadAsXmlText)
{
    QAbstractItemView* v = view.get();
    const QString fn = makeTempDir() + QStringLiteral("/lb.xml");
    if (GetParam())
        list.add(QStringLiteral("<x> & y"));
    else
        static_cast<QListWidget*>(v)->addItem(QStringLiteral("<x> & y"));
    ASSERT_TRUE(saveLBasWideString(v, fn));
    QFile f(fn);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    // All rows go into one root element, joined by newlines, with "<", ">" and "&" escaped.
    EXPECT_TRUE(xml.contains("<root>a\nb\nc\nd\n&lt;x&gt; &amp; y</root>")) << xml.constData();
    v->model()->removeRows(0, v->model()->rowCount());
    // removeRows already empties the model. The widget is also cleared so both list kinds start
    // empty.
    if (!GetParam())
        static_cast<QListWidget*>(v)->clear();
    ASSERT_TRUE(loadLBasWideString(v, fn));
    EXPECT_EQ(lines(v), (QStringList{"a", "b", "c", "d", "<x> & y"}));

    QFile bad(fn);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("<root>broken");
    bad.close();
    // Broken XML makes the load fail and leaves the five existing rows in place.
    EXPECT_FALSE(loadLBasWideString(v, fn));
    EXPECT_EQ(lines(v).size(), 5);
    EXPECT_FALSE(loadLBasWideString(v, fn + QStringLiteral(".none")));
}

// Names each instance after its list kind, so a failure shows which kind broke.
INSTANTIATE_TEST_SUITE_P(Toolkit, ListKeys, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("StrListView") : std::string("ListWidget"); });

TEST(StatusControls, DoShowsValuesInEveryKind)
{
    QLabel label;
    QLineEdit edit;
    QTextEdit text;
    QPlainTextEdit plain;
    QPushButton button;
    QStatusBar bar;
    for (QWidget* w : std::initializer_list<QWidget*>{&label, &edit, &text, &plain, &button, &bar})
        do_(w, 15, 200);
    // 15 of 200 is 7.5 percent, shown with two decimals.
    const QString want = QStringLiteral("15:200 (7.50%)");
    EXPECT_EQ(label.text(), want);
    EXPECT_EQ(edit.text(), want);
    EXPECT_EQ(text.toPlainText(), want);
    EXPECT_EQ(plain.toPlainText(), want);
    EXPECT_EQ(button.text(), want);
    EXPECT_EQ(bar.currentMessage(), want);
    do_(&label, 15, 200, 3);
    // A third value is appended after two spaces.
    EXPECT_EQ(label.text(), QStringLiteral("15:200 (7.50%)  3"));
    do_(&label, 42);
    EXPECT_EQ(label.text(), QStringLiteral("42"));
    do_(&label, 0, 0);
    // A zero maximum gives "0%" rather than dividing by zero.
    EXPECT_EQ(label.text(), QStringLiteral("0:0 (0%)"));
    QWidget other;
    // A widget kind the helper does not know, and a null pointer, are both ignored.
    do_(&other, QStringLiteral("ignored"));
    do_(nullptr, QStringLiteral("ignored"));
}

TEST(Controls, PasswordToggleAndDirection)
{
    QLineEdit edit(QStringLiteral("secret"));
    PWCharToggle(&edit);
    EXPECT_EQ(edit.echoMode(), QLineEdit::Password);
    PWCharToggle(&edit);
    EXPECT_EQ(edit.echoMode(), QLineEdit::Normal);
    edit.selectAll();
    edit.setCursorPosition(0);
    edit.selectAll();
    // Setting the direction clears the selection and leaves the cursor at 6, the end of "secret".
    setBidiMode_(&edit, Qt::RightToLeft);
    EXPECT_EQ(edit.layoutDirection(), Qt::RightToLeft);
    EXPECT_FALSE(edit.hasSelectedText());
    EXPECT_EQ(edit.cursorPosition(), 6);
    adjustComponentsSize(nullptr);
    PWCharToggle(nullptr);
}
