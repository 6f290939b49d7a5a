#include "editorCommands.h"
#include "editorWindowTest.h"
#include "formEditor.h"
#include "formPage.h"
#include "graphEditorPage.h"
#include "qstringPrinter.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

FormPage* lines(TfrEditor* ed) { return ed->formEditor()->page(); }

int rowLabelled(TfrEditor* ed, const QString& label)
{
    for (int i = 0; i < lines(ed)->rowCount(); ++i)
        if (lines(ed)->label(i) == label)
            return i;
    return -1;
}

QLineEdit* fieldLabelled(TfrEditor* ed, const QString& label)
{
    const int row = rowLabelled(ed, label);
    EXPECT_GE(row, 0) << label.toStdString();
    return lines(ed)->field(row);
}

} // namespace

class FormWindow : public EditorWindow {
protected:
    // The entry shown on the "Lines" page.
    static void showInForm(TfrEditor* ed, const QString& id)
    {
        ed->pcEditor->setCurrentWidget(lines(ed));
        query(ed, "sid:" + id);
        ASSERT_EQ(ed->sbID->text(), id);
    }
};

TEST_F(FormWindow, sampleEntryRowsLabelsColoursAndSenseNumbers)
{
    TfrEditor* ed = open(0);
    showInForm(ed, "sir_109");
    FormPage* p = lines(ed);
    QStringList labels;
    for (int i = 0; i < p->rowCount(); ++i)
        labels << p->label(i);
    EXPECT_EQ(labels, (QStringList{"Id", "Lemma", "Persian", "Part of speech", "Sense [1]", "English [1]", "German [1]",
                                   "Sense [2]", "English [2]", "German [2]"}));
    EXPECT_EQ(fieldLabelled(ed, "English [2]")->text(), "lion");
    EXPECT_EQ(p->field(0)->objectName(), "cp0");
    QLineEdit* lemma = fieldLabelled(ed, "Lemma");
    EXPECT_EQ(lemma->text(), QStringLiteral("\u0161\u012Br"));
    EXPECT_EQ(lemma->palette().color(QPalette::Base), QColor(255, 250, 205));
    EXPECT_TRUE(p->format(rowLabelled(ed, "Lemma")).lbBold);
    EXPECT_EQ(p->format(rowLabelled(ed, "Lemma")).lbBg, QColor(225, 232, 245));
    EXPECT_EQ(fieldLabelled(ed, "Part of speech")->palette().color(QPalette::Text), QColor(0, 0, 150));
    EXPECT_TRUE(p->format(rowLabelled(ed, "English [1]")).lbRight);
    EXPECT_EQ(fieldLabelled(ed, "English [1]")->x(), FormPage::labelWidth + 20 + 5);
    // Persian reads right to left, the romanisation left to right.
    EXPECT_EQ(fieldLabelled(ed, "Persian")->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(lemma->layoutDirection(), Qt::LeftToRight);
    // The sample's display lines name every leaf: no missing paths.
    EXPECT_TRUE(scriptedUi().messages.isEmpty()) << scriptedUi().messages.join('|').toStdString();
    shot(ed, "form_lines_persian");

    // The next entry reuses the rows and drops the ones it does not need.
    QLineEdit* first = p->field(0);
    showInForm(ed, "sirin_110");
    EXPECT_EQ(p->field(0), first);
    EXPECT_EQ(p->rowCount(), 8);
    EXPECT_EQ(rowLabelled(ed, "English [2]"), -1);
    EXPECT_EQ(ed->findChild<QLineEdit*>("cp9"), nullptr);
}

TEST_F(FormWindow, typingInAFieldChangesTheEntryAtOnceAndSavesIt)
{
    TfrEditor* ed = open(0);
    showInForm(ed, "sirin_110");
    QLineEdit* en = fieldLabelled(ed, "English [1]");
    en->setFocus();
    en->end(false);
    // Moving the caret changes nothing.
    QTest::keyClick(en, Qt::Key_Left);
    QTest::keyClick(en, Qt::Key_Right);
    EXPECT_FALSE(ed->hasUnsavedChanges());
    QTest::keyClicks(en, " & nice");
    EXPECT_TRUE(ed->getActText().contains("<quote>sweet &amp; nice</quote>")) << ed->getActText().toStdString();
    EXPECT_TRUE(ed->hasUnsavedChanges());
    // The rest of the entry is as it was.
    EXPECT_TRUE(ed->getActText().contains("<ref target=\"#talh_046\">"));
    // Ctrl+S from the field saves through the key lines.
    QTest::keyClick(en, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(sample::stored("sirin_110").contains("sweet &amp; nice"));
    EXPECT_FALSE(ed->hasUnsavedChanges());

    // A change of the entry text (an action, a macro) shows in the form at once.
    ed->setActText(QString(ed->getActText()).replace("<quote>s\u00FC\u00DF</quote>", "<quote>lieblich</quote>"));
    EXPECT_EQ(fieldLabelled(ed, "German [1]")->text(), "lieblich");
    // A pointer pasted into a field goes before the end of the sense after the node.
    scriptedUi().clipboard = "<ptr type=\"example\" target=\"#ex_new\"/>";
    QLineEdit* lemma = fieldLabelled(ed, "Lemma");
    lemma->setFocus();
    QTest::keyClick(lemma, Qt::Key_V, Qt::ControlModifier);
    const QString t = ed->getActText();
    EXPECT_GT(t.indexOf("#ex_new"), t.indexOf("lieblich"));
    EXPECT_LT(t.indexOf("#ex_new"), t.indexOf("</sense>"));
    EXPECT_EQ(fieldLabelled(ed, "Example [1]")->text(), "#ex_new");
    EXPECT_EQ(ed->focusWidget(), fieldLabelled(ed, "Lemma"));
}

TEST_F(FormWindow, missingPathsAreListedOnceAndSwitchingSelectsTheNode)
{
    TfrEditor* ed = open(0);
    QPlainTextEdit* xpaths = ed->formEditor()->graphPage()->smDisplayXPaths5;
    QStringList kept;
    for (const QString& l : xpaths->toPlainText().split('\n'))
        if (!l.startsWith("German:"))
            kept << l;
    xpaths->setPlainText(kept.join('\n'));
    showInForm(ed, "sir_109");
    const QString de = "entry/sense/cit[@type=\"translation\"][@xml:lang=\"de\"]/quote";
    ASSERT_EQ(scriptedUi().messages.size(), 1);
    EXPECT_EQ(scriptedUi().messages.at(0), "No format definition for the following xPaths: \r\n" + de);
    EXPECT_EQ(scriptedUi().clipboard, de);

    // From a field to the XML page: the field's node is selected there; and back.
    QLineEdit* en = fieldLabelled(ed, "English [2]");
    en->setFocus();
    ed->commands()->dispatcher().dealWithActions(KeySource::FormField, Qt::NoModifier, QString(), Action::switchToNoTagsTabsheet);
    EXPECT_EQ(ed->pcEditor->currentIndex(), 0);
    EXPECT_EQ(ed->commands()->selectedText(), "<quote>lion</quote>");
    ed->commands()->dispatcher().dealWithActions(KeySource::XmlEditor, Qt::NoModifier, QString(), Action::switchToNoTagsTabsheet);
    EXPECT_EQ(ed->pcEditor->currentWidget(), lines(ed));
}

TEST_F(FormWindow, graphEditorPageShowsAndStoresTheCaretLineFormat)
{
    TfrEditor* ed = open(0);
    GraphEditorPage* g = ed->formEditor()->graphPage();
    QTextCursor c = g->smDisplayXPaths5->textCursor();
    c.setPosition(g->smDisplayXPaths5->toPlainText().indexOf("Part of speech"));
    g->smDisplayXPaths5->setTextCursor(c);
    const QString name = g->lbFormatName->text();
    ASSERT_FALSE(name.isEmpty());
    EXPECT_EQ(g->smFormatDetails->toPlainText(), "color=rgb(0,0,150)\nlb_style=italic\nwidth=260");
    // A colour picked for the caret line of the details goes into the formats list.
    QTextCursor d = g->smFormatDetails->textCursor();
    d.setPosition(0);
    g->smFormatDetails->setTextCursor(d);
    g->pickColour(QColor(150, 0, 0));
    EXPECT_TRUE(g->smDisplayFormats->toPlainText().contains(name + ": color=rgb(150,0,0);lb_style=italic;width=260"));
    // The regenerated profile carries it inline.
    const Profile p = ed->profileFromControls();
    EXPECT_TRUE(writeDisplayXPaths(p.displayXPathsList, p.displayFormats)
                    .contains("Part of speech: entry/gramGrp/gram[@type=\"pos\"] {color=rgb(150,0,0);lb_style=italic;width=260}"));
    // The entry's nodes, with and without display lines.
    showInForm(ed, "sir_109");
    g->listEntryNodes();
    EXPECT_TRUE(g->smEntryNodes->toPlainText().contains(
        "ele t gram:                entry/gramGrp/gram[@type=\"pos\"]"));
    EXPECT_TRUE(g->smEntryNodes->toPlainText().contains("ele - sense:               entry/sense"));
}

TEST_F(FormWindow, fieldKeysMoveBetweenEntriesAndTranslateByTheRowLanguage)
{
    TfrEditor* ed = open(0);
    ed->pcEditor->setCurrentWidget(lines(ed));
    ed->cbPrefix->setCurrentText("pos");
    query(ed, "noun");
    ASSERT_GE(ed->resultList->count(), 3);
    const QString first = ed->sbID->text();
    QTest::keyClick(fieldLabelled(ed, "English [1]"), Qt::Key_Down);
    const QString second = ed->sbID->text();
    EXPECT_NE(second, first);
    EXPECT_EQ(fieldLabelled(ed, "Id")->text(), second);
    QTest::keyClick(fieldLabelled(ed, "Lemma"), Qt::Key_Up);
    EXPECT_EQ(ed->sbID->text(), first);

    // A key of the Persian keys types its letter in the Persian field only.
    ed->smKeyTranslations->setPlainText("//xml:lang=fa-Arab\nk=\u06A9");
    QLineEdit* fa = fieldLabelled(ed, "Persian");
    const QString persian = fa->text();
    fa->setFocus();
    fa->end(false);
    QTest::keyClick(fa, Qt::Key_K);
    EXPECT_EQ(fa->text(), persian + QStringLiteral("\u06A9"));
    EXPECT_TRUE(ed->getActText().contains(persian + QStringLiteral("\u06A9</orth>")));
    QLineEdit* en = fieldLabelled(ed, "English [1]");
    en->setFocus();
    en->end(false);
    QTest::keyClick(en, Qt::Key_K);
    EXPECT_TRUE(en->text().endsWith('k'));
}
