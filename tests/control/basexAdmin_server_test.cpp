// The "BaseX" tab's administration pages in the control window against the private server: a
// dictionary created from a TEI file whose registered profile opens in an editor, its users, and
// the refusals on the way.
#include "controlTestSupport.h"

#include "basexAdminPage.h"
#include "protocol.h"
#include "testServer.h"

#include <Qsci/qsciscintilla.h>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>

namespace {

// Writes a TEI file with count entries gword1 to gwordN, each with an xml:id, plus one entry
// without an id, so the file holds count + 1 entries; for 30 that is the 31 the test checks.
QString smallTei(int count)
{
    QString entries;
    for (int i = 1; i <= count; ++i)
        entries += QStringLiteral("<entry xml:id=\"g%1\"><form type=\"lemma\"><orth>gword%1</orth></form></entry>").arg(i);
    const QString path = makeTempDir() + QStringLiteral("/gui.xml");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(QStringLiteral("<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><teiHeader><fileDesc><titleStmt><title>G</title></titleStmt>"
                           "</fileDesc></teiHeader><text><body><div type=\"entries\">%1<entry><form><orth>no id</orth></form></entry>"
                           "</div></body></text></TEI>")
                .arg(entries)
                .toUtf8());
    return path;
}

// Fixture on the control window that needs the private test server: it points the host box at the
// server and fills all three administrator ID and password pairs on the page, so each admin action
// below logs in as the server's administrator.
class BasexAdmin : public ControlWindow {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestServer::instance().ok()) << qPrintable(TestServer::instance().error());
        ControlWindow::SetUp();
        page = control->basexAdmin;
        control->cbBasexHost->setCurrentText(TestServer::instance().baseUrl());
        for (auto [id, pw] : {std::pair{page->edAdminID1, page->edAdminPW1}, std::pair{page->edAdminID2, page->edAdminPW2},
                              std::pair{page->edAdminID3, page->edAdminPW3}}) {
            id->setText(TestServer::instance().adminUser());
            pw->setText(TestServer::instance().adminPassword());
        }
    }
    // Finds a button of the control window by object name; findChild returns null when no button
    // has that name.
    QPushButton* buttonNamed(const char* name) { return control->findChild<QPushButton*>(QString::fromLatin1(name)); }

    BasexAdminPage* page = nullptr;
};

} // namespace

TEST_F(BasexAdmin, newDictionaryIsCreatedItsProfileRegisteredAndOpenedByANewUser)
{
    page->edNewDatabase->setText(QStringLiteral("gui_dict"));
    page->edImportFile->setText(smallTei(30));
    page->edProfileFN->clear();
    page->edBulkUploadSize->setText(QStringLiteral("10"));
    page->edSplitEvery->setText(QStringLiteral("100"));
    page->edIsoLabel->setText(QStringLiteral("gu"));
    page->edProfileLabel->setText(QStringLiteral("GUI Dict"));
    // The profile list starts empty so that the new profile's label can be looked for afterwards.
    control->smProfiles->setText(QStringLiteral("<profiles><list></list></profiles>"));
    // The queued true answers the one question the creation asks, whether to add the profile.
    scriptedUi().answers.enqueue(true);
    QSignalSpy ended(page, &BasexAdminPage::importEnded);
    buttonNamed("Button30")->click();
    // the work runs beside the window: the button waits for the end
    EXPECT_FALSE(page->btCreate->isEnabled());
    // importEnded carries true on success; the test waits up to 60 seconds for it.
    ASSERT_TRUE(ended.wait(60000));
    EXPECT_TRUE(ended.first().first().toBool());
    EXPECT_TRUE(page->btCreate->isEnabled());
    // the entry without xml:id got one and is in: nothing to report
    EXPECT_TRUE(scriptedUi().messages.isEmpty()) << scriptedUi().messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(scriptedUi().questions, QStringList{QStringLiteral("Do you want to add the profile?")});
    EXPECT_TRUE(page->smStats->toPlainText().contains(QStringLiteral("31 entries"))) << page->smStats->toPlainText().toStdString();
    // The progress maximum is the entry count: 30 numbered entries plus the one without an id.
    EXPECT_EQ(prot().progressMax(), 31);

    // The profile is saved in the profiles folder under the database name and shown in the
    // new-profile field, and the window switches to the local profiles tab.
    const QString path = control->profilesDir() + QStringLiteral("/gui_dict.xml");
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(control->edNewProfileFN->text(), path);
    EXPECT_TRUE(control->smProfiles->text().contains(QStringLiteral("<label>GUI Dict</label>"))) << control->smProfiles->text().toStdString();
    EXPECT_EQ(control->PageControl1->currentWidget(), control->tsLocalProfiles);

    // a user for it, from the Users page
    scriptedUi().reset();
    page->edBasexuser->setText(QStringLiteral("gina"));
    page->edDictUserPW->setText(QStringLiteral("gina pw"));
    page->edDictForUser->setText(QStringLiteral("gui_dict"));
    page->cbUserType->setCurrentText(QStringLiteral("su"));
    // Button49 creates the user; the result listing shows the name and type but no password
    // attribute.
    buttonNamed("Button49")->click();
    EXPECT_TRUE(scriptedUi().messages.isEmpty()) << scriptedUi().messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(page->smRes->toPlainText().contains(QStringLiteral("<user name=\"gina\" type=\"su\""))) << page->smRes->toPlainText().toStdString();
    EXPECT_FALSE(page->smRes->toPlainText().contains(QStringLiteral("pw=")));

    // the registered profile opens in an editor for that user
    login(QStringLiteral("gina"), QStringLiteral("gina pw"));
    EXPECT_EQ(control->addNewEditor(QStringLiteral("goto:") + path), 0);
    EXPECT_TRUE(scriptedUi().messages.isEmpty()) << scriptedUi().messages.join(QLatin1Char('|')).toStdString();
    QTest::qWait(1300);
    ASSERT_NE(control->getEditor(0), nullptr);
    EXPECT_TRUE(control->getEditor(0)->windowTitle().contains(QStringLiteral("gui_dict"))) << control->getEditor(0)->windowTitle().toStdString();
}

TEST_F(BasexAdmin, refusalsOfCreationUsersAndDrop)
{
    // Each case acts on the page after the scripted UI is reset and must produce exactly these
    // messages. The cases share the page's fields and run in order: the user name x set by the
    // password case is the one the administrator password case sends.
    struct Case {
        const char* what;
        std::function<void()> act;
        QStringList messages;
    };
    const Case cases[] = {
        {"bulk size 0", [&] {
             page->edNewDatabase->setText(QStringLiteral("never"));
             page->edBulkUploadSize->setText(QStringLiteral("0"));
             buttonNamed("Button30")->click();
         },
         {QStringLiteral("A \"Bulk Upload Size\" of 0 sends nothing. Enter the number of entries per request (100, say).")}},
        {"small file ingest", [&] {
             page->cbSmallFileIngest->setChecked(true);
             buttonNamed("Button30")->click();
             page->cbSmallFileIngest->setChecked(false);
         },
         {QStringLiteral("Deactivated")}},
        {"user without name", [&] {
             page->edBasexuser->clear();
             buttonNamed("Button49")->click();
         },
         {QStringLiteral("I need a user")}},
        {"user without password", [&] {
             page->edBasexuser->setText(QStringLiteral("x"));
             page->edDictUserPW->clear();
             buttonNamed("Button49")->click();
         },
         {QStringLiteral("PW needed.")}},
        {"wrong administrator password", [&] {
             page->edDictUserPW->setText(QStringLiteral("p"));
             page->edDictForUser->setText(QStringLiteral("gui_dict"));
             page->edAdminPW2->setText(QStringLiteral("wrong"));
             // Clearing the flag makes the next admin action log in again, so the wrong password
             // takes effect.
             control->serverAdminAuthenticated = false;
             buttonNamed("Button49")->click();
         },
         {QStringLiteral("Access denied")}},
        {"drop of a companion database", [&] {
             page->lbDBs->clear();
             // Rows hold a right-aligned count before the name; a name with a companion suffix
             // such as __hist is refused for dropping.
             page->lbDBs->addItem(QStringLiteral("            123 gui_dict__hist"));
             page->lbDBs->setCurrentRow(0);
             scriptedUi().answers.enqueue(true);
             page->dropCollection();
         },
         {QStringLiteral("Select a collection without a suffix.")}},
        {"drop answered No", [&] {
             page->lbDBs->clear();
             page->lbDBs->addItem(QStringLiteral("            123 gui_dict"));
             page->lbDBs->setCurrentRow(0);
             // Answering No to the drop question ends it with no message.
             scriptedUi().answers.enqueue(false);
             page->dropCollection();
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scriptedUi().reset();
        c.act();
        EXPECT_EQ(scriptedUi().messages, c.messages);
    }
    // None of the refused actions left an import running.
    EXPECT_FALSE(page->importRunning());
}

TEST_F(BasexAdmin, listCollectionsHidesCompanionsAndCombineUsersFillsTheClipboard)
{
    // With cbNoSuffixes checked, Button34 lists the databases without the companions ending in
    // __hist, __prof, __lcks or __skel, and the listing marks the administrator as authenticated.
    page->cbNoSuffixes->setChecked(true);
    buttonNamed("Button34")->click();
    QStringList names;
    for (int i = 0; i < page->lbDBs->count(); ++i)
        names << page->lbDBs->item(i)->text();
    EXPECT_FALSE(names.isEmpty());
    EXPECT_TRUE(names.filter(QRegularExpression(QStringLiteral("__(hist|prof|lcks|skel)$"))).isEmpty()) << names.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(control->serverAdminAuthenticated);
    // Any change of the host text, even a trailing slash, clears that mark.
    control->cbBasexHost->setCurrentText(TestServer::instance().baseUrl() + QStringLiteral("/"));
    EXPECT_FALSE(control->serverAdminAuthenticated);

    // Users come one per line, each with an optional tab and password, and blank lines are
    // skipped; table names are trimmed. Two users and two tables give four user elements; the
    // first is anna with d1, and ben with d2 gets a pw value even though his line has none.
    page->smRes->setPlainText(QStringLiteral("anna\tpw1\n\nben\n"));
    page->smTablesToCombine->setPlainText(QStringLiteral("d1\n d2 \n"));
    scriptedUi().reset();
    buttonNamed("Button6")->click();
    EXPECT_EQ(scriptedUi().messages, QStringList{QStringLiteral("Result is in Clipboard")});
    EXPECT_EQ(scriptedUi().clipboard.count(QStringLiteral("<user ")), 4);
    EXPECT_TRUE(scriptedUi().clipboard.startsWith(QStringLiteral("\r\n<user name=\"anna\" dict=\"d1\" type=\"su\" pw=\"")));
    EXPECT_TRUE(scriptedUi().clipboard.contains(QStringLiteral("<user name=\"ben\" dict=\"d2\" type=\"su\" pw=\"E3B0C442")));
}
