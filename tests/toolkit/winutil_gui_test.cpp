/*
 * Checks how winutil stores values under the application key RegistryProgID. Single values go
 * through getRegKey and setRegKey, raw values through getKey_ and setKey_, and each control is
 * saved and restored under its window's name joined to its own name. Most tests write from one set
 * of widgets, drop them, and read into a second set with the same object names, so restored state
 * can only come from the store. Other tests cover whole windows, tab widget bounds and window
 * geometry. Each test works under its own key with a cleared scriptedUi, so messages and values
 * can be asserted exactly.
 */
#include "filtercombobox.h"
#include "scriptedUi.h"
#include "testEnv.h"
#include "winutil.h"

#include <Qsci/qsciscintilla.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileSystemModel>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Every test gets an application key of its own, so values never leak between tests.
class WinUtil : public ::testing::Test {
protected:
    // RegistryProgID and RootKey are globals that winutil reads; setting them here points every
    // call in the test at a key named after the test.
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Slashes in the test name are replaced by '_' so the key name holds none.
        RegistryProgID = QStringLiteral("wu_") + QString::fromLatin1(info->name()).replace(QLatin1Char('/'), QLatin1Char('_'));
        RootKey = RegRoot::CurrentUser;
        scriptedUi().reset();
    }
    // After each test RegistryProgID goes back to a fixed name instead of keeping the last test's
    // key.
    void TearDown() override { RegistryProgID = QStringLiteral("varnel"); }
};

// The new control is a child of form, so it is deleted with it, and its object name is the second
// half of the name it is stored under.
template <class T>
T* add(QWidget* form, const char* name)
{
    auto* w = new T(form);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A window with one control of every stored kind, all set to the given "generation" of values.
struct Form {
    QWidget w;
    QLineEdit* ed;
    QCheckBox* cb;
    QRadioButton* rb;
    QComboBox* cbList;
    QListWidget* lb;
    QPlainTextEdit* memo;
    QTextEdit* rich;
    QsciScintilla* sm;
    QLabel* stat;
    QLabel* lbl;
    QSpinBox* spin;
    FilterComboBox* filter;

    explicit Form(const char* name = "frTest")
    {
        w.setObjectName(QString::fromLatin1(name));
        ed = add<QLineEdit>(&w, "edUser");
        cb = add<QCheckBox>(&w, "cbFlag");
        rb = add<QRadioButton>(&w, "rbOne");
        cbList = add<QComboBox>(&w, "cbChoice");
        cbList->setEditable(true);
        lb = add<QListWidget>(&w, "lbItems");
        memo = add<QPlainTextEdit>(&w, "meNotes");
        rich = add<QTextEdit>(&w, "meRich");
        sm = add<QsciScintilla>(&w, "smXml");
        stat = add<QLabel>(&w, "stInfo");
        // The property marks this label as static text, which is restored on read, while lbCaption
        // has no mark and is stored but never read back.
        stat->setProperty(kStaticTextProperty, true);
        lbl = add<QLabel>(&w, "lbCaption");
        spin = add<QSpinBox>(&w, "sePerc");
        spin->setRange(0, 1000);
        filter = add<FilterComboBox>(&w, "fcbTypes");
        // The filter text alternates description and mask, split by '|'; index 1 picks the XML
        // entry, whose mask is "*.xml".
        filter->setFilter(QStringLiteral("JPEGs (*.jpg)|*.jpg|XML (*.xml)|*.xml"));
    }
    QList<QWidget*> controls() const
    {
        // Lists every control so the round-trip loops can save and load all of them in one pass.
        return {ed, cb, rb, cbList, lb, memo, rich, sm, stat, lbl, spin, filter};
    }
};

} // namespace

TEST_F(WinUtil, NamedValuesRoundTripAndNeedAnApplicationKey)
{
    // A fresh test key holds nothing, so reads give an empty text.
    EXPECT_EQ(getRegKey(QStringLiteral("frControl.edUser")), QString());
    EXPECT_TRUE(setRegKey(QStringLiteral("frControl.edUser"), QStringLiteral("anna, b")));
    EXPECT_EQ(getRegKey(QStringLiteral("frControl.edUser")), QStringLiteral("anna, b"));
    // Names with slashes stay flat values of the one key.
    EXPECT_TRUE(setRegKey(QStringLiteral("a/b\\c"), QStringLiteral("x")));
    EXPECT_EQ(getRegKey(QStringLiteral("a/b\\c")), QStringLiteral("x"));
    // The slashed name is one flat value, so "a" does not exist as a group and reads as empty.
    EXPECT_EQ(getRegKey(QStringLiteral("a")), QString());

    const QString key = RegistryProgID;
    // A key of only blanks counts as unassigned, so reads give empty and writes fail. Each call
    // made with true as its last argument also posts "Registry data unassigned ..." through
    // scriptedUi, so the two such calls give two messages.
    RegistryProgID = QStringLiteral("  ");
    EXPECT_EQ(getRegKey(QStringLiteral("frControl.edUser")), QString());
    EXPECT_FALSE(setRegKey(QStringLiteral("frControl.edUser"), QStringLiteral("z")));
    EXPECT_TRUE(scriptedUi().messages.isEmpty());
    EXPECT_EQ(getRegKey(QStringLiteral("frControl.edUser"), true), QString());
    EXPECT_FALSE(setRegKey(QStringLiteral("frControl.edUser"), QStringLiteral("z"), true));
    EXPECT_EQ(scriptedUi().messages,
              QStringList({QStringLiteral("Registry data unassigned ..."), QStringLiteral("Registry data unassigned ...")}));
    // With the real key back, the earlier value is still there, since the failed writes stored
    // nothing.
    RegistryProgID = key;
    EXPECT_EQ(getRegKey(QStringLiteral("frControl.edUser")), QStringLiteral("anna, b"));
}

TEST_F(WinUtil, KeyLevelReadsAndWrites)
{
    // The "_raw" suffix keeps these raw values apart from the fixture's key.
    const QString key = RegistryProgID + QStringLiteral("_raw");
    // Without permission to create, a missing key stays missing.
    EXPECT_FALSE(setKey_(RegRoot::CurrentUser, key, QStringLiteral("v"), QStringLiteral("1"), false));
    EXPECT_EQ(getKey_(RegRoot::CurrentUser, key, QStringLiteral("v")), QString());
    EXPECT_TRUE(setKey_(RegRoot::CurrentUser, key, QStringLiteral("v"), QStringLiteral("1"), true));
    EXPECT_TRUE(setKey_(RegRoot::CurrentUser, key, QStringLiteral("w"), QStringLiteral("2"), false));
    EXPECT_EQ(getKey_(RegRoot::CurrentUser, key, QStringLiteral("w")), QStringLiteral("2"));
    EXPECT_EQ(getKey_(RegRoot::CurrentUser, key, QStringLiteral("missing")), QString());

    // A value that is not text is reported, not passed on as an empty text.
    {
        // The value is written straight through QSettings with the key as both organisation and
        // application name, in the same store getKey_ reads from.
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, key, key);
        s.setValue(QStringLiteral("list"), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    }
    EXPECT_EQ(getKey_(RegRoot::CurrentUser, key, QStringLiteral("list")),
              QStringLiteral("Error. Couldn't find ") + key + QStringLiteral(" in registry"));
}

TEST_F(WinUtil, EveryKindOfControlRoundTrips)
{
    QString tempFolder = makeTempDir();
    {
        // The form lives in its own block, so all its controls are gone before anything is read
        // back.
        Form f;
        f.ed->setText(QStringLiteral("anna"));
        f.cb->setChecked(true);
        f.rb->setChecked(true);
        f.cbList->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
        f.cbList->setCurrentIndex(1);
        f.lb->addItems({QStringLiteral("l1"), QStringLiteral("l2")});
        f.memo->setPlainText(QStringLiteral("line 1\nline 2"));
        f.rich->setPlainText(QStringLiteral("rich\ntext"));
        f.sm->setText(QStringLiteral("<entry>\n  <form/>\n</entry>"));
        f.stat->setText(QStringLiteral("static"));
        f.lbl->setText(QStringLiteral("caption"));
        f.spin->setValue(75);
        f.filter->setCurrentIndex(1);
        // setRegKey with a control returns true for every kind the form holds.
        for (QWidget* c : f.controls())
            EXPECT_TRUE(setRegKey(c)) << c->objectName().toStdString();
    }
    EXPECT_EQ(getRegKey(QStringLiteral("frTest.edUser")), QStringLiteral("anna"));
    // A check box is stored as "true". A combo box keeps its items apart under the "_items"
    // suffix, joined with CRLF.
    EXPECT_EQ(getRegKey(QStringLiteral("frTest.cbFlag")), QStringLiteral("true"));
    EXPECT_EQ(getRegKey(QStringLiteral("frTest.cbChoice_items")), QStringLiteral("one\r\ntwo\r\nthree"));
    EXPECT_EQ(getRegKey(QStringLiteral("frTest.lbCaption")), QStringLiteral("caption"));

    // This second form has the same object names, so it reads what the first one wrote.
    Form g;
    g.lbl->setText(QStringLiteral("form caption"));
    for (QWidget* c : g.controls())
        EXPECT_TRUE(getRegKey(c)) << c->objectName().toStdString();
    EXPECT_EQ(g.ed->text(), QStringLiteral("anna"));
    EXPECT_TRUE(g.cb->isChecked());
    EXPECT_TRUE(g.rb->isChecked());
    EXPECT_EQ(g.cbList->count(), 3);
    EXPECT_EQ(g.cbList->currentText(), QStringLiteral("two"));
    EXPECT_EQ(g.cbList->currentIndex(), 1);
    ASSERT_EQ(g.lb->count(), 2);
    EXPECT_EQ(g.lb->item(1)->text(), QStringLiteral("l2"));
    EXPECT_EQ(g.memo->toPlainText(), QStringLiteral("line 1\nline 2"));
    EXPECT_EQ(g.rich->toPlainText(), QStringLiteral("rich\ntext"));
    EXPECT_EQ(g.sm->text(), QStringLiteral("<entry>\n  <form/>\n</entry>"));
    EXPECT_EQ(g.stat->text(), QStringLiteral("static"));
    EXPECT_EQ(g.lbl->text(), QStringLiteral("form caption")); // labels are not read back
    EXPECT_EQ(g.spin->value(), 75);
    // The filter restores its selected index, so the mask of the XML entry comes back.
    EXPECT_EQ(g.filter->mask(), QStringLiteral("*.xml"));
}

TEST_F(WinUtil, ViewsSplittersAndFolderTreesRoundTrip)
{
    const QString folder = makeTempDir();
    QDir(folder).mkpath(QStringLiteral("sub/inner"));
    const QString inner = QDir(folder).filePath(QStringLiteral("sub/inner"));
    // The first splitter pane's real size is kept here, because the splitter may not give exactly
    // the 120 asked for.
    int splitAt = 0;
    // Builds the same object names each time, so the second window reads what the first wrote.
    auto build = [](QWidget& w, QTableView*& grid, QSplitter*& sp, QTreeView*& tree, QFrame*& panel) {
        w.setObjectName(QStringLiteral("frViews"));
        w.resize(600, 400);
        grid = add<QTableView>(&w, "sgData");
        auto* model = new QStandardItemModel(2, 3, grid);
        grid->setModel(model);
        grid->resize(300, 100);
        sp = add<QSplitter>(&w, "spMain");
        sp->setGeometry(0, 0, 500, 100);
        sp->addWidget(new QWidget);
        sp->addWidget(new QWidget);
        sp->setSizes({250, 250});
        tree = add<QTreeView>(&w, "tvFolders");
        auto* fs = new QFileSystemModel(tree);
        // The model watches from the file system root, so it can index the inner folder anywhere
        // below it.
        fs->setRootPath(QDir::rootPath());
        tree->setModel(fs);
        panel = add<QFrame>(&w, "paLeft");
        panel->resize(123, 50);
        w.show();
    };
    {
        QWidget w;
        QTableView* grid; QSplitter* sp; QTreeView* tree; QFrame* panel;
        build(w, grid, sp, tree, panel);
        grid->setColumnWidth(0, 40);
        grid->setColumnWidth(1, 55);
        grid->setColumnWidth(2, 70);
        sp->setSizes({120, 380});
        // The real first-pane size is what setRegKey stores, so it is the value compared after
        // reload.
        splitAt = sp->sizes().first();
        tree->setCurrentIndex(static_cast<QFileSystemModel*>(tree->model())->index(inner));
        for (QWidget* c : QList<QWidget*>{grid, sp, tree, panel})
            EXPECT_TRUE(setRegKey(c));
    }
    // The grid stores its column widths as a comma list and its own width under "_width". The
    // panel stores its width, the splitter its first pane size, and the tree the selected folder's
    // path.
    EXPECT_EQ(getRegKey(QStringLiteral("frViews.sgData")), QStringLiteral("40,55,70"));
    EXPECT_EQ(getRegKey(QStringLiteral("frViews.sgData_width")), QStringLiteral("300"));
    EXPECT_EQ(getRegKey(QStringLiteral("frViews.paLeft")), QStringLiteral("123"));
    EXPECT_EQ(getRegKey(QStringLiteral("frViews.spMain")), QString::number(splitAt));
    EXPECT_EQ(getRegKey(QStringLiteral("frViews.tvFolders")), inner);

    QWidget w;
    QTableView* grid; QSplitter* sp; QTreeView* tree; QFrame* panel;
    build(w, grid, sp, tree, panel);
    for (QWidget* c : QList<QWidget*>{grid, sp, tree, panel})
        EXPECT_TRUE(getRegKey(c));
    EXPECT_EQ(GridWidths2Str(grid), QStringLiteral("40,55,70"));
    EXPECT_LT(splitAt, 200);
    EXPECT_EQ(sp->sizes().first(), splitAt);
    auto* fs = static_cast<QFileSystemModel*>(tree->model());
    EXPECT_EQ(fs->filePath(tree->currentIndex()), inner);
    // Restoring the tree also expands the restored folder.
    EXPECT_TRUE(tree->isExpanded(tree->currentIndex()));
}

// When nothing is stored, reading leaves each control with its form value, and a default passed in
// replaces that value.
TEST_F(WinUtil, FirstRunKeepsFormDefaultsAndGivenDefaultsApply)
{
    Form f;
    f.ed->setText(QStringLiteral("form"));
    f.cb->setChecked(true);
    f.rb->setChecked(true);
    f.cbList->addItems({QStringLiteral("a"), QStringLiteral("b")});
    f.cbList->setCurrentIndex(1);
    f.lb->addItem(QStringLiteral("x"));
    f.memo->setPlainText(QStringLiteral("memo"));
    f.sm->setText(QStringLiteral("<a/>"));
    f.stat->setText(QStringLiteral("static"));
    for (QWidget* c : f.controls())
        getRegKey(c);
    EXPECT_EQ(f.ed->text(), QStringLiteral("form"));
    EXPECT_TRUE(f.cb->isChecked());
    EXPECT_TRUE(f.rb->isChecked());
    EXPECT_EQ(f.cbList->count(), 2);
    EXPECT_EQ(f.cbList->currentText(), QStringLiteral("b"));
    EXPECT_EQ(f.lb->count(), 1);
    EXPECT_EQ(f.memo->toPlainText(), QStringLiteral("memo"));
    EXPECT_EQ(f.sm->text(), QStringLiteral("<a/>"));
    EXPECT_EQ(f.stat->text(), QStringLiteral("static"));

    // The combo box default "a" selects item 0. The list default is split at the line break into
    // two items.
    getRegKey(f.ed, QStringLiteral("def"));
    getRegKey(f.cbList, QStringLiteral("a"));
    getRegKey(f.lb, QStringLiteral("d1\nd2"));
    getRegKey(f.sm, QStringLiteral("<d/>"));
    EXPECT_EQ(f.ed->text(), QStringLiteral("def"));
    EXPECT_EQ(f.cbList->currentIndex(), 0);
    EXPECT_EQ(f.lb->count(), 2);
    EXPECT_EQ(f.sm->text(), QStringLiteral("<d/>"));
}

// Blank stored values: the check box keeps its form state, while the radio button takes the blank
// as unchecked. The stored items "p, q, r" replace "old", and with no stored choice the default
// "q" picks the current item.
TEST_F(WinUtil, EmptyStoredValuesPerKind)
{
    Form f;
    setRegKey(QStringLiteral("frTest.cbFlag"), QString());
    setRegKey(QStringLiteral("frTest.rbOne"), QString());
    setRegKey(QStringLiteral("frTest.cbChoice"), QString());
    setRegKey(QStringLiteral("frTest.cbChoice_items"), QStringLiteral("p\r\nq\r\nr"));
    f.cb->setChecked(true);
    f.rb->setChecked(true);
    f.cbList->addItem(QStringLiteral("old"));
    getRegKey(f.cb);
    getRegKey(f.rb);
    getRegKey(f.cbList, QStringLiteral("q"));
    EXPECT_TRUE(f.cb->isChecked());  // blank: keeps its form default
    EXPECT_FALSE(f.rb->isChecked()); // radio buttons are always applied
    EXPECT_EQ(f.cbList->count(), 3);
    EXPECT_EQ(f.cbList->itemText(0), QStringLiteral("p"));
    EXPECT_EQ(f.cbList->currentText(), QStringLiteral("q"));

    // The blanks around "true" do not stop it from reading as checked.
    setRegKey(QStringLiteral("frTest.cbFlag"), QStringLiteral(" true "));
    f.cb->setChecked(false);
    getRegKey(f.cb);
    EXPECT_TRUE(f.cb->isChecked());
}

TEST_F(WinUtil, SameControlNameInTwoWindowsStaysApart)
{
    // Both edits are named edUser but stored under frFirst.edUser and frSecond.edUser.
    Form a("frFirst"), b("frSecond");
    a.ed->setText(QStringLiteral("first"));
    b.ed->setText(QStringLiteral("second"));
    setRegKey(a.ed);
    setRegKey(b.ed);
    a.ed->clear();
    b.ed->clear();
    // Reading in the reverse order shows neither read sees the other window's value.
    getRegKey(b.ed);
    getRegKey(a.ed);
    EXPECT_EQ(a.ed->text(), QStringLiteral("first"));
    EXPECT_EQ(b.ed->text(), QStringLiteral("second"));
}

TEST_F(WinUtil, ControlsOffAnyWindowOrOfUnknownKindAreIgnored)
{
    // An edit with no window above it has no name to store under, so saving and loading both fail
    // and the default "x" is not applied.
    QLineEdit loose;
    loose.setObjectName(QStringLiteral("edLoose"));
    EXPECT_FALSE(setRegKey(&loose));
    EXPECT_FALSE(getRegKey(&loose, QStringLiteral("x")));
    EXPECT_EQ(loose.text(), QString());

    QWidget w;
    w.setObjectName(QStringLiteral("frX"));
    auto* bt = add<QPushButton>(&w, "btGo");
    // A push button is not a stored kind, and an edit without an object name has no name to store
    // under; neither is saved, and nothing is written for btGo.
    auto* unnamed = new QLineEdit(&w);
    EXPECT_FALSE(setRegKey(bt));
    EXPECT_FALSE(getRegKey(bt));
    EXPECT_FALSE(setRegKey(unnamed));
    EXPECT_EQ(getRegKey(QStringLiteral("frX.btGo")), QString());
}

TEST_F(WinUtil, ParentFormFindsTheNearestWindow)
{
    // parentForm returns the nearest ancestor that is a window. A dialog is a window of its own,
    // while a plain child widget is not. A top-level widget and null both give nullptr.
    QWidget top;
    auto* inner = new QWidget(&top);
    auto* ed = new QLineEdit(inner);
    auto* dlg = new QDialog(&top);
    auto* dlgEd = new QLineEdit(dlg);
    EXPECT_EQ(parentForm(ed), &top);
    EXPECT_EQ(parentForm(dlgEd), dlg);
    EXPECT_EQ(parentForm(dlg), &top);
    EXPECT_EQ(parentForm(&top), nullptr);
    EXPECT_EQ(parentForm(nullptr), nullptr);
}

// setComponentsToRegistry stores the window's line edits only: the check box and the combo box are
// skipped, and the edit inside the child dialog belongs to that dialog.
TEST_F(WinUtil, ComponentsStoreOnlyTheWindowsOwnEditBoxes)
{
    Form f;
    f.ed->setText(QStringLiteral("edit"));
    auto* second = add<QLineEdit>(&f.w, "edSecond");
    second->setText(QStringLiteral("two"));
    f.cb->setChecked(true);
    f.cbList->setEditText(QStringLiteral("combo text"));
    auto* dlg = add<QDialog>(&f.w, "dlgOther");
    auto* foreign = add<QLineEdit>(dlg, "edForeign");
    foreign->setText(QStringLiteral("foreign"));
    setComponentsToRegistry(&f.w);

    EXPECT_EQ(getRegKey(QStringLiteral("frTest.edUser")), QStringLiteral("edit"));
    EXPECT_EQ(getRegKey(QStringLiteral("frTest.edSecond")), QStringLiteral("two"));
    EXPECT_EQ(getRegKey(QStringLiteral("frTest.cbFlag")), QString());
    EXPECT_EQ(getRegKey(QStringLiteral("frTest.cbChoice")), QString());
    EXPECT_EQ(getRegKey(QStringLiteral("frTest.edForeign")), QString());

    f.ed->clear();
    second->setText(QStringLiteral("changed"));
    // An empty stored value with no default leaves the edit's current text unchanged.
    setRegKey(QStringLiteral("frTest.edSecond"), QString());
    getComponentsFromRegistry(&f.w);
    EXPECT_EQ(f.ed->text(), QStringLiteral("edit"));
    EXPECT_EQ(second->text(), QStringLiteral("changed")); // empty value, no default: kept
}

// The tab widget's bounds are kept as four values named "form.control.left/top/width/height".
TEST_F(WinUtil, PageControlBounds)
{
    QWidget w;
    w.setObjectName(QStringLiteral("frPages"));
    auto* pc = add<QTabWidget>(&w, "pcMain");
    pc->setGeometry(10, 20, 300, 200);
    EXPECT_TRUE(setRegKey(pc));
    EXPECT_EQ(getRegKey(QStringLiteral("frPages.pcMain.width")), QStringLiteral("300"));

    // present and positive: applied; present and 0 or less (or not a number): default; missing: unchanged
    setRegKey(QStringLiteral("frPages.pcMain.left"), QStringLiteral("15"));
    setRegKey(QStringLiteral("frPages.pcMain.top"), QStringLiteral("0"));
    setRegKey(QStringLiteral("frPages.pcMain.width"), QStringLiteral("abc"));
    // Removed straight through QSettings so the height is missing rather than empty.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, RegistryProgID, RegistryProgID)
        .remove(QStringLiteral("frPages.pcMain.height"));
    pc->setGeometry(1, 2, 3, 4);
    // With defaults 100, 101, 102 and 103: left 15 is applied, top 0 falls back to 101, width
    // "abc" falls back to 102, and the missing height keeps the current 4, giving 15, 101, 102, 4.
    EXPECT_TRUE(getRegKey(pc, 100, 101, 102, 103));
    EXPECT_EQ(pc->geometry(), QRect(15, 101, 102, 4));
}

TEST_F(WinUtil, WindowGeometry)
{
    // The total width of all screens is used below to write a left edge past every monitor.
    const int screensWidth = [] {
        int t = 0;
        for (QScreen* s : QGuiApplication::screens())
            t += s->geometry().width();
        return t;
    }();
    {
        QWidget w;
        w.setObjectName(QStringLiteral("frGeo"));
        w.move(30, 40);
        w.resize(320, 240);
        // saveFormDim stores under the widget's object name, or under a given name, and also
        // stores a monitor number, here 0.
        saveFormDim(&w);
        saveFormDim(&w, QStringLiteral("other"));
    }
    EXPECT_EQ(getRegKey(QStringLiteral("frGeo.MonitorNumber")), QStringLiteral("0"));
    EXPECT_EQ(getRegKey(QStringLiteral("other.left")), QStringLiteral("30"));

    QWidget w;
    w.setObjectName(QStringLiteral("frGeo"));
    EXPECT_TRUE(loadFormDim(&w));
    EXPECT_EQ(QRect(w.pos(), w.size()), QRect(30, 40, 320, 240));

    // Beyond every monitor: left 20 with the named geometry, the default left with defaults.
    setRegKey(QStringLiteral("frGeo.left"), QString::number(screensWidth + 500));
    // A left edge past every monitor: without defaults the window moves to x 20 and keeps y 40;
    // with defaults it takes the default left 50 and keeps the stored 320x240 size.
    EXPECT_TRUE(loadFormDim(&w));
    EXPECT_EQ(w.x(), 20);
    EXPECT_EQ(w.y(), 40);
    EXPECT_TRUE(loadFormDim(&w, 50, 20, 850, 550));
    EXPECT_EQ(w.x(), 50);
    EXPECT_EQ(w.size(), QSize(320, 240));

    // A first run or a damaged value: false, and the defaults.
    QWidget fresh;
    fresh.setObjectName(QStringLiteral("frNew"));
    fresh.resize(100, 100);
    // Nothing is stored for frNew, so loading returns false. Without defaults the size stays
    // 100x100; with defaults the whole geometry becomes 50, 20, 850, 550.
    EXPECT_FALSE(loadFormDim(&fresh));
    EXPECT_EQ(fresh.size(), QSize(100, 100));
    EXPECT_FALSE(loadFormDim(&fresh, 50, 20, 850, 550));
    EXPECT_EQ(QRect(fresh.pos(), fresh.size()), QRect(50, 20, 850, 550));
    // A top that is not a number makes the load fail, and the defaults then replace the whole
    // geometry.
    setRegKey(QStringLiteral("frGeo.top"), QStringLiteral("x"));
    EXPECT_FALSE(loadFormDim(&w, 7, 8, 300, 200));
    EXPECT_EQ(QRect(w.pos(), w.size()), QRect(7, 8, 300, 200));
}
