// Closing the program with unsaved entries: every editor is asked before anything is released,
// and a Cancel or a refused save keeps the program running with every entry and lock as it was.
#include "../editor/sampleDictionary.h"
#include "controlTestSupport.h"
#include "xmlTextEdit.h"

#include <QComboBox>
#include <QLabel>

namespace {

using sample::stored;

class ProgramClose : public ControlWindow {
protected:
    void SetUp() override
    {
        const QString err = sample::ensure();
        ASSERT_TRUE(err.isEmpty()) << err.toStdString();
        ControlWindow::SetUp();
    }
    TfrEditor* openEntry(const QString& id)
    {
        const int before = openEditors();
        control->btOpenLastProfile->click();
        EXPECT_EQ(openEditors(), before + 1) << scriptedUi().messages.join('|').toStdString();
        TfrEditor* ed = control->getEditor(before);
        ed->edQuery->setText("sid: " + id);
        QTest::keyClick(ed->edQuery, Qt::Key_Return);
        EXPECT_EQ(ed->sbID->text(), id);
        QString t = ed->getActText();
        t.insert(t.lastIndexOf("</"), "<note>closing " + id + "</note>");
        ed->smXML->setText(t);
        return ed;
    }
};

} // namespace

TEST_F(ProgramClose, everyEditorIsAskedFirstAndARefusalKeepsTheProgramAsItWas)
{
    const QString fn = testProgramDir() + QStringLiteral("/profiles/close_sample.xml");
    {
        QFile f(fn);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(sample::profileText().toUtf8());
    }
    login(sample::demo.name, sample::demo.password);
    control->cbRecentProfiles->setCurrentText(fn);
    openEntry(QStringLiteral("amadan_005"));
    TfrEditor* b = openEntry(QStringLiteral("atas_002"));
    control->show();

    // Yes in the first editor saves it; Cancel in the second stops the close
    scriptedUi().reset();
    scriptedUi().choices << ui::Answer::Yes << ui::Answer::Cancel;
    EXPECT_FALSE(control->close());
    EXPECT_EQ(scriptedUi().questions, QStringList({"Save changes to amadan_005?", "Save changes to atas_002?"}));
    EXPECT_EQ(openEditors(), 2);
    EXPECT_TRUE(stored("amadan_005").contains("closing amadan_005"));
    EXPECT_FALSE(stored("atas_002").contains("closing atas_002"));
    EXPECT_TRUE(b->getActText().contains("closing atas_002"));
    EXPECT_TRUE(b->hasUnsavedChanges());
    EXPECT_EQ(sample::lockHolder("amadan_005"), sample::demo.name);
    EXPECT_EQ(sample::lockHolder("atas_002"), sample::demo.name);

    // a save the server refuses stops it as well, with the reason shown
    sample::lockAs("atas_002", sample::bob.name);
    scriptedUi().reset();
    scriptedUi().choices << ui::Answer::Yes;
    EXPECT_FALSE(control->close());
    ASSERT_EQ(scriptedUi().messages.size(), 1);
    EXPECT_TRUE(scriptedUi().messages[0].startsWith("id is locked by bob")) << scriptedUi().messages[0].toStdString();
    EXPECT_EQ(openEditors(), 2);
    EXPECT_TRUE(b->getActText().contains("closing atas_002"));
    EXPECT_EQ(sample::lockHolder("amadan_005"), sample::demo.name);

    // No drops the change; then everything is released and the editors go
    sample::dropLocks({"atas_002"});
    scriptedUi().reset();
    scriptedUi().choices << ui::Answer::No;
    EXPECT_TRUE(control->close());
    EXPECT_EQ(openEditors(), 0);
    EXPECT_FALSE(stored("atas_002").contains("closing atas_002"));
    EXPECT_EQ(sample::lockHolder("amadan_005"), "");
}
