// The sense editor on a real entry editor: opened by the editor's action, cards regrouped and
// extended, senses written back into the same editor; and into a closed editor nothing goes.
#include "TfrQuickQuery.h"
#include "TfrSenseEditor.h"
#include "editorCommands.h"
#include "editorWindowTest.h"
#include "qstringPrinter.h"
#include "senseCardPanel.h"
#include "textFiles.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

namespace {

bool run(TfrEditor* ed, Action a) { return ed->commands()->dispatcher().dealWithActions(KeySource::XmlEditor, Qt::NoModifier, QString(), a); }

QStringList texts(const TfrSenseEditor& s)
{
    QStringList l;
    for (const SenseCardPanel* c : s.cards())
        l << c->edCit->text();
    return l;
}

} // namespace

TEST_F(EditorWindow, senseEditorRegroupsCardsAndWritesThemBack)
{
    TfrSenseEditor senses;
    TfrEditor* ed = open(0);
    query(ed, "sid: ab_001");
    ASSERT_EQ(ed->sbID->text(), "ab_001");
    QString t = ed->getActText();
    t.replace("</sense>", "</sense><sense n=\"2\"><cit type=\"translation\" xml:lang=\"en\"><quote>rain</quote></cit>"
                          "<usg xml:lang=\"en\">poet.</usg></sense>");
    ed->setActText(t);

    ASSERT_TRUE(run(ed, Action::openSenseEditor));
    EXPECT_TRUE(senses.isVisible());
    EXPECT_EQ(senses.lastEditorCaption(), ed->windowTitle());
    ASSERT_EQ(texts(senses), QStringList({"water", "Wasser", "#ex_ab_01", "rain", "poet."}));
    EXPECT_EQ(senses.cards().at(3)->colour(), senseColour(1));
    EXPECT_EQ(senses.cards().at(3)->st->text(), " Trans. ");

    // "rain" moves up into sense 1 by a double-click in its upper half; "poet." goes.
    SenseCardPanel* rain = senses.cards().at(3);
    QTest::mouseDClick(rain, Qt::LeftButton, Qt::NoModifier, QPoint(rain->width() - 40, 3));
    EXPECT_EQ(rain->colour(), senseColour(0));
    QTest::mouseClick(senses.cards().at(4)->lbMinus, Qt::LeftButton);
    EXPECT_EQ(texts(senses), QStringList({"water", "Wasser", "#ex_ab_01", "rain"}));
    // Ctrl+Insert adds a translation in the last card's language and colour.
    QTest::keyClick(rain->edCit, Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_EQ(senses.cards().size(), 5);
    EXPECT_EQ(senses.cards().last()->cbLang->currentText(), "en");
    EXPECT_EQ(senses.cards().last()->colour(), senseColour(0));
    senses.cards().last()->edCit->setText("Regen & Wasser");
    shot(&senses, "sense_editor");

    // F5 in a card: back into the editor, one sense, laid out, marked unsaved.
    QTest::keyClick(senses.cards().last()->edCit, Qt::Key_F5);
    EXPECT_FALSE(senses.isVisible());
    const QString back = ed->getActText();
    EXPECT_EQ(back.count("<sense"), 1) << back.toStdString();
    EXPECT_TRUE(back.contains("<quote>rain</quote>"));
    EXPECT_TRUE(back.contains("Regen &amp; Wasser"));
    EXPECT_FALSE(back.contains("poet."));
    EXPECT_TRUE(back.contains("<ptr type=\"example\" target=\"#ex_ab_01\"/>"));
    EXPECT_TRUE(back.indexOf("<sense") > back.indexOf("</form>"));
    EXPECT_TRUE(ed->hasUnsavedChanges());
}

TEST_F(EditorWindow, senseEditorTranslationsAndAClosedEditor)
{
    const QString dict = makeTempDir() + "/dict.txt";
    write(dict, "water :: Wasser, Gewässer\r\naqua :: Wasser\r\n");
    TfrQuickQuery qq;
    qq.edTransDict->setText(dict);
    qq.loadTransDict();
    TfrSenseEditor senses;
    TfrEditor* ed = open(0);
    query(ed, "sid: ab_001");
    ASSERT_EQ(ed->sbID->text(), "ab_001");
    QString t = ed->getActText();
    t.remove(QRegularExpression("<cit type=\"translation\" xml:lang=\"en\">\\s*<quote>water</quote>\\s*</cit>"));
    ed->setActText(t);
    ASSERT_TRUE(run(ed, Action::openSenseEditor));
    ASSERT_EQ(texts(senses), QStringList({"Wasser", "#ex_ab_01"}));

    senses.edAddTranslationLang->setText("en");
    senses.findChild<QPushButton*>("btAddTranslations")->click();
    ASSERT_EQ(texts(senses), QStringList({"Wasser", "#ex_ab_01", "transOf(Wasser)"}));
    senses.findChild<QPushButton*>("btAutoTranslate")->click();
    EXPECT_EQ(senses.cards().last()->edCit->text(), "[aqua,water]");
    // A click into the field offers the two; a double-click takes one.
    QTest::mouseClick(senses.cards().last()->edCit, Qt::LeftButton);
    ASSERT_EQ(senses.lbItemSelector->count(), 2);
    EXPECT_FALSE(senses.lbItemSelector->isHidden());
    const QRect r = senses.lbItemSelector->visualItemRect(senses.lbItemSelector->item(1));
    QTest::mouseClick(senses.lbItemSelector->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseDClick(senses.lbItemSelector->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    EXPECT_EQ(senses.cards().last()->edCit->text(), "water");
    EXPECT_TRUE(senses.lbItemSelector->isHidden());

    // The editor window went: returning changes nothing and the cards stay.
    const QString caption = ed->windowTitle();
    close(ed);
    senses.returnSenses();
    EXPECT_EQ(senses.cards().size(), 3);
    // The edited cards go only when the user agrees.
    scriptedUi().answers.enqueue(true);
    senses.loadSenses(QString(), caption);
    EXPECT_EQ(scriptedUi().questions.size(), 1);
    EXPECT_TRUE(senses.cards().isEmpty());
}

TEST_F(EditorWindow, senseEditorReturnsOnlyIntoItsOwnEntryAndKeepsWhatTheCardsDoNotShow)
{
    TfrSenseEditor senses;
    TfrEditor* ed = open(0);
    query(ed, "sid: ab_001");
    ASSERT_EQ(ed->sbID->text(), "ab_001");
    // Edit Senses and Return with nothing changed leave the entry as it was.
    const QString a = ed->getActText();
    ASSERT_TRUE(run(ed, Action::openSenseEditor));
    ASSERT_EQ(texts(senses), QStringList({"water", "Wasser", "#ex_ab_01"}));
    senses.findChild<QPushButton*>("btReturn")->click();
    EXPECT_EQ(ed->getActText(), a);
    EXPECT_FALSE(ed->hasUnsavedChanges());
    EXPECT_TRUE(scriptedUi().messages.isEmpty()) << scriptedUi().messages.join('|').toStdString();

    // Cards of ab_001 edited; the editor moves on to atas_002 (nothing unsaved there to ask about).
    ASSERT_TRUE(run(ed, Action::openSenseEditor));
    senses.cards().at(1)->edCit->setText("Trinkwasser");
    query(ed, "sid: atas_002");
    ASSERT_EQ(ed->sbID->text(), "atas_002");
    const QString b = ed->getActText();
    senses.findChild<QPushButton*>("btReturn")->click();
    EXPECT_EQ(ed->getActText(), b);
    EXPECT_FALSE(ed->hasUnsavedChanges());
    ASSERT_EQ(scriptedUi().messages.size(), 1);
    EXPECT_TRUE(scriptedUi().messages.last().contains("ab_001")) << scriptedUi().messages.last().toStdString();
    EXPECT_TRUE(senses.isVisible());

    // Edit Senses on atas_002 asks before the edited cards go: No keeps them, Yes takes atas_002's.
    scriptedUi().answers.enqueue(false);
    ASSERT_TRUE(run(ed, Action::openSenseEditor));
    ASSERT_EQ(scriptedUi().questions.size(), 1);
    EXPECT_EQ(texts(senses).at(1), "Trinkwasser");
    scriptedUi().answers.enqueue(true);
    ASSERT_TRUE(run(ed, Action::openSenseEditor));
    EXPECT_EQ(scriptedUi().questions.size(), 2);
    EXPECT_EQ(texts(senses), QStringList({"fire", "Feuer", "#ex_atas_02"}));
    // Unchanged cards go without a question.
    ASSERT_TRUE(run(ed, Action::openSenseEditor));
    EXPECT_EQ(scriptedUi().questions.size(), 2);

    // Back on ab_001 with a note and a cross-reference in the sense: a retyped card keeps them
    // and the sense's id and number.
    query(ed, "sid: ab_001");
    QString t = ed->getActText();
    t.replace("<ptr type=\"example\" target=\"#ex_ab_01\"/>",
              "<ptr type=\"example\" target=\"#ex_ab_01\"/><note>rare</note><xr><ref target=\"#atas_002\">fire</ref></xr>");
    ed->setActText(t);
    ASSERT_TRUE(run(ed, Action::openSenseEditor));
    senses.cards().at(1)->edCit->setText("Trinkwasser");
    senses.findChild<QPushButton*>("btReturn")->click();
    const QString back = ed->getActText();
    EXPECT_TRUE(back.contains("<sense xml:id=\"ab_001_s1\" n=\"1\">")) << back.toStdString();
    EXPECT_TRUE(back.contains("<quote>Trinkwasser</quote>"));
    EXPECT_FALSE(back.contains("<quote>Wasser</quote>"));
    EXPECT_TRUE(back.contains("<note>rare</note>"));
    EXPECT_TRUE(back.contains("<ref target=\"#atas_002\">fire</ref>"));
    EXPECT_TRUE(ed->hasUnsavedChanges());
    EXPECT_FALSE(senses.cardsEdited());

    // Removing the only sense's cards would drop its id and note: refused, the entry unchanged.
    while (!senses.cards().isEmpty())
        QTest::mouseClick(senses.cards().first()->lbMinus, Qt::LeftButton);
    const int before = int(scriptedUi().messages.size());
    senses.returnSenses();
    EXPECT_EQ(ed->getActText(), back);
    ASSERT_EQ(scriptedUi().messages.size(), before + 1);
    EXPECT_TRUE(scriptedUi().messages.last().contains("<sense xml:id=\"ab_001_s1\" n=\"1\"> with <note>, <xr>"))
        << scriptedUi().messages.last().toStdString();
}
