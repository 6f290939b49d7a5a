// The control window's text pages: the "DB Admin" configuration editor and the "App. Builder"
// editors ask before a load replaces typed text, and ending the program asks about every
// modified page of every window.
#include "appBuilderPage.h"
#include "basexAdminPage.h"
#include "controlTestSupport.h"
#include "editorCommands.h"
#include "fileutil.h"
#include "qstringPrinter.h"
#include "textPageGuard.h"

#include <Qsci/qsciscintilla.h>
#include <QPlainTextEdit>

namespace {

const ui::Answer kAnswers[] = {ui::Answer::Yes, ui::Answer::No, ui::Answer::Cancel};

} // namespace

// Enter on "Config. file " over a typed configuration: Save writes it first, Discard loads the
// file, Cancel keeps the typed text.
TEST_F(ControlWindow, dbAdminConfigurationLoadAsksOverTypedText)
{
    BasexAdminPage* admin = control->basexAdmin;
    const QString fn = makeTempDir() + "/.basex";
    for (const ui::Answer answer : kAnswers) {
        SCOPED_TRACE(int(answer));
        ASSERT_TRUE(writeTextFile(fn, "DBPATH = on disk\n"));
        admin->edBasexConfigFN->setText(fn);
        QTest::keyClick(admin->edBasexConfigFN, Qt::Key_Return);
        QPlainTextEdit* config = admin->seBasexConfig;
        ASSERT_EQ(config->toPlainText(), "DBPATH = on disk\n");
        scriptedUi().reset();
        config->moveCursor(QTextCursor::End);
        QTest::keyClicks(config, "zq");
        const QString typed = config->toPlainText();
        scriptedUi().choices.enqueue(answer);
        QTest::keyClick(admin->edBasexConfigFN, Qt::Key_Return);
        ASSERT_EQ(scriptedUi().questions.size(), 1);
        EXPECT_TRUE(scriptedUi().questions.first().contains("\"DB Admin\""));
        EXPECT_EQ(config->toPlainText(), answer == ui::Answer::No ? "DBPATH = on disk\n" : typed);
        EXPECT_EQ(readTextFile(fn), answer == ui::Answer::Yes ? typed : "DBPATH = on disk\n");
    }
}

// "Create Files" regenerates the site editors only after asking when one holds typed text.
TEST_F(ControlWindow, appBuilderCreateFilesAsksOverTypedText)
{
    AppBuilderPage* site = control->appBuilder;
    site->edWebappFolder->setText(makeTempDir());
    site->edInterfaceName->setText("site_one");
    site->edBasexTable->setText("ctl_local");
    for (const ui::Answer answer : kAnswers) {
        SCOPED_TRACE(int(answer));
        scriptedUi().reset();
        site->createFiles();
        EXPECT_TRUE(scriptedUi().questions.isEmpty());
        const QString generated = site->smJS->text();
        ASSERT_FALSE(generated.isEmpty());
        site->smJS->append("zq");
        scriptedUi().choices.enqueue(answer);
        site->createFiles();
        ASSERT_EQ(scriptedUi().questions.size(), 1);
        EXPECT_TRUE(scriptedUi().questions.first().contains("\"JS\""));
        EXPECT_EQ(site->smJS->text(), answer == ui::Answer::Cancel ? generated + "zq" : generated);
        EXPECT_EQ(readTextFile(site->paths().js).contains("zq"), answer == ui::Answer::Yes);
        QFile::remove(site->paths().js);
    }
}

// Ending the program lists the modified pages of the editors and of the control window in one
// question; Cancel keeps every window open with its text, Discard ends.
TEST_F(ControlWindow, endingTheProgramAsksAboutEveryModifiedPage)
{
    login();
    const QString fn = profileCopy(QStringLiteral("profile_nodb.xml"), QStringLiteral("pages.xml"));
    ASSERT_EQ(control->addNewEditor(QStringLiteral("goto:") + fn), 0);
    TfrEditor* ed = control->getEditor(0);
    QTest::keyClicks(ed->commands()->smKeys, "zq");
    QTest::keyClicks(control->basexAdmin->seBasexConfig, "typed config");
    control->show();

    scriptedUi().reset();
    scriptedUi().choices.enqueue(ui::Answer::Cancel);
    EXPECT_FALSE(control->close());
    ASSERT_EQ(scriptedUi().questions.size(), 1);
    const QString q = scriptedUi().questions.first();
    EXPECT_TRUE(q.contains("Editor 1: ctl_local: Keys")) << q.toStdString();
    EXPECT_TRUE(q.contains("DB Admin")) << q.toStdString();
    EXPECT_EQ(control->getEditor(0), ed);
    EXPECT_TRUE(ed->commands()->smKeys->toPlainText().startsWith("zq"));

    scriptedUi().choices.enqueue(ui::Answer::No);
    EXPECT_TRUE(control->close());
}
