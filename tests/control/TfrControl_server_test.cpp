// Opening profiles against the private dictionary server: the user check decides whether the
// new editor stays.
#include "controlTestSupport.h"

#include "sha256.h"
#include "testServer.h"

#include <Qsci/qsciscintilla.h>
#include <QComboBox>
#include <QTabWidget>

#include "protocol.h"

namespace {

// Dictionary name shared by the written profiles' tableName, the test users' dict attribute and
// the expected editor title "Editor 1: ctl_dict".
const char* kDict = "ctl_dict";

// A profile of the test dictionary that talks to rest.
QString serverProfile(const QString& name, const QString& rest)
{
    // The profile goes into the test program's profiles folder and overwrites any earlier file of
    // that name; if the file cannot be opened, an empty string is returned.
    const QString path = testProgramDir() + QStringLiteral("/profiles/") + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    // The rest argument becomes the profile's basexRest, the address the editor's user check talks
    // to.
    f.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<profile xml:id=\"dictProfile\">\n"
                           "<basexRest>%1</basexRest>\n<mainLangLabel>fa</mainLangLabel>\n<tableName>%2</tableName>\n"
                           "</profile>\n")
                .arg(rest, QString::fromLatin1(kDict))
                .toUtf8());
    return path;
}

// Fixture for tests that need the shared TestServer: every test fails in SetUp if the server did
// not come up, and the user clara is created before the control window is built.
class ControlWithServer : public ControlWindow {
protected:
    void SetUp() override
    {
        TestServer& s = TestServer::instance();
        ASSERT_TRUE(s.ok()) << qPrintable(s.error());
        // Static, so clara is posted only once per test process; if the POST fails, the ASSERT
        // returns before the flag is set and the next test tries again.
        static bool userMade = false;
        if (!userMade) {
            // The stored pw is the sha256Encrypt hash of "right pw", the same hash the control
            // takes of the trimmed password field, so logging in with "right pw" matches and
            // "wrong pw" does not.
            const QByteArray user = QStringLiteral("<user name=\"clara\" dict=\"%1\" pw=\"%2\" dt=\"\"/>")
                                        .arg(QString::fromLatin1(kDict), sha256Encrypt(QStringLiteral("right pw")))
                                        .toUtf8();
            // Posted with the server's admin credentials; any status below 300 counts as success.
            const TestHttpReply r = s.request("POST", QStringLiteral("/vrn_users"), user,
                                              {{"Content-Type", "application/xml"}}, s.adminUser(), s.adminPassword());
            ASSERT_LT(r.status, 300) << r.text().toStdString();
            userMade = true;
        }
        ControlWindow::SetUp();
    }
};

} // namespace

TEST_F(ControlWithServer, aKnownUserGetsTheEditor)
{
    const QString fn = serverProfile(QStringLiteral("srv_ok.xml"), TestServer::instance().baseUrl());
    login(QStringLiteral("clara"), QStringLiteral("right pw"));
    control->cbRecentProfiles->setCurrentText(fn);
    // The button opens the profile named in cbRecentProfiles in the lowest free slot, here slot 0.
    control->btOpenLastProfile->click();
    ASSERT_NE(control->getEditor(0), nullptr);
    EXPECT_EQ(control->lastActiveWinTitle, QStringLiteral("Editor 1: ctl_dict"));
    EXPECT_TRUE(scriptedUi().messages.isEmpty()) << scriptedUi().messages.join(QStringLiteral(" | ")).toStdString();
    // Gives a delayed close of the editor time to happen before the test checks that the editor is
    // still open.
    QTest::qWait(1300);
    EXPECT_NE(control->getEditor(0), nullptr);
    EXPECT_TRUE(forms->editorButton(0)->isVisibleTo(forms.get()));
}

TEST_F(ControlWithServer, aWrongPasswordClosesTheEditorAgain)
{
    const QString fn = serverProfile(QStringLiteral("srv_bad.xml"), TestServer::instance().baseUrl());
    login(QStringLiteral("clara"), QStringLiteral("wrong pw"));
    // addNewEditor still reports slot 0; the failed user check only removes the editor afterwards.
    EXPECT_EQ(control->addNewEditor(QStringLiteral("goto:") + fn), 0);
    EXPECT_EQ(scriptedUi().messages, QStringList{QStringLiteral("Unknown user or wrong password.\r\n   Closing editor")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return control->getEditor(0) == nullptr; }, 10000));
    EXPECT_FALSE(forms->editorButton(0)->isVisibleTo(forms.get()));
    // Once the editor is gone, nothing is left waiting on the kill list.
    EXPECT_TRUE(control->slKillWindows.isEmpty());
}

TEST_F(ControlWithServer, aServerThatIsNotThereClosesTheEditor)
{
    // A loopback port nobody listens on.
    const QString fn = serverProfile(QStringLiteral("srv_down.xml"), QStringLiteral("http://127.0.0.1:1"));
    login(QStringLiteral("clara"), QStringLiteral("right pw"));
    EXPECT_EQ(control->addNewEditor(QStringLiteral("goto:") + fn), 0);
    // what was tried, why it failed and what to do
    ASSERT_EQ(scriptedUi().messages.size(), 1);
    const QString msg = scriptedUi().messages.first();
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Cannot reach the dictionary server at http://127.0.0.1:1 (connection refused)."))) << msg.toStdString();
    EXPECT_TRUE(msg.contains(control->serverStartScript() + QStringLiteral(" start"))) << msg.toStdString();
    EXPECT_TRUE(msg.contains(QStringLiteral("check the profile's server address"))) << msg.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return control->getEditor(0) == nullptr; }, 10000));
}

TEST_F(ControlWithServer, getProfileFetchesSavesAndRegistersTheDictionaryProfile)
{
    TestServer& s = TestServer::instance();
    // The dictionary's profile record, put there by an administrator of the dictionary.
    const QString su = QStringLiteral("<user name=\"dora\" dict=\"%1\" type=\"su\" pw=\"%2\" dt=\"\"/>")
                           .arg(QString::fromLatin1(kDict), sha256Encrypt(QStringLiteral("su pw")));
    // Dora has type="su", which lets her write the dictionary's profile record with the PUT below.
    ASSERT_LT(s.request("POST", QStringLiteral("/vrn_users"), su.toUtf8(), {{"Content-Type", "application/xml"}},
                        s.adminUser(), s.adminPassword())
                  .status,
              300);
    const QByteArray record = "<profile xml:id=\"dictProfile\"><tableName>ctl_dict</tableName>"
                              "<mainLangLabel>fetched-from-server</mainLangLabel></profile>";
    // Authenticated with the autho header "name:hash" rather than the admin user; the same URL is
    // later searched for in the log to tell whether a fetch was tried.
    const TestHttpReply put = s.request("PUT", QStringLiteral("/vrn/ctl_dict__prof/profile/dictProfile"), record,
                                        {{"autho", "dora:" + sha256Encrypt(QStringLiteral("su pw")).toUtf8()},
                                         {"Content-Type", "text/*"}});
    ASSERT_EQ(put.status, 200) << put.text().toStdString();

    // Each case starts from this empty registry, so an entry added by one case cannot leak into
    // the next one's comparison.
    const QString registry = QStringLiteral("<profiles><list></list></profiles>");
    const QString profileUrl = s.baseUrl() + QStringLiteral("/vrn/ctl_dict__prof/profile/dictProfile");
    // answer is the queued reply to "Add to profiles list?"; saved, asked and registered are the
    // outcomes expected for that reply.
    struct Case {
        const char* what;
        QString password;
        QString fileName;
        QString label;
        bool answer;
        bool saved;
        bool asked;
        bool registered;
    };
    // A label of a single space counts as no label: got_c.xml is saved, but the question is never
    // asked and the queued true stays unused.
    const Case cases[] = {
        {"saved and registered", QStringLiteral("right pw"), QStringLiteral("got_a.xml"), QStringLiteral("Fetched"), true, true, true, true},
        {"registration declined", QStringLiteral("right pw"), QStringLiteral("got_b.xml"), QStringLiteral("Fetched"), false, true, true, false},
        {"no label: saved only", QStringLiteral("right pw"), QStringLiteral("got_c.xml"), QStringLiteral(" "), true, true, false, false},
        {"no file name: fetched only", QStringLiteral("right pw"), QString(), QStringLiteral("Fetched"), true, false, false, false},
        {"wrong password: nothing fetched", QStringLiteral("wrong pw"), QStringLiteral("got_d.xml"), QStringLiteral("Fetched"), true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With an empty fileName this is just the folder followed by "/", which is why the removal
        // and the existence check below are skipped.
        const QString path = control->profilesDir() + QLatin1Char('/') + c.fileName;
        if (!c.fileName.isEmpty())
            QFile::remove(path);
        // Logging in again for each case lets the password change between cases.
        login(QStringLiteral("clara"), c.password);
        control->cbBasexHost->setCurrentText(s.baseUrl());
        control->edDictName2->setText(QString::fromLatin1(kDict));
        control->edProfileName->setText(c.fileName);
        control->edProfileLabel1->setText(c.label);
        control->smProfiles->setText(registry);
        control->PageControl1->setCurrentWidget(control->tsBasex);
        scriptedUi().reset();
        scriptedUi().answers.enqueue(c.answer);
        // Only the log lines written after this point, by this click, are searched.
        const qsizetype logBefore = prot().lines().size();
        control->findChild<QPushButton*>(QStringLiteral("Button5"))->click();
        const QString log = prot().lines().mid(logBefore).join(QLatin1Char('\n'));

        // With a wrong password, only "User or PW error" is shown and the profile URL never
        // appears in the log, so no fetch was attempted.
        if (c.password == QStringLiteral("wrong pw")) {
            EXPECT_EQ(scriptedUi().messages, QStringList{QStringLiteral("User or PW error")});
            EXPECT_FALSE(log.contains(profileUrl)) << log.toStdString();
        } else {
            EXPECT_TRUE(log.contains(profileUrl)) << log.toStdString();
            EXPECT_EQ(scriptedUi().messages,
                      c.saved ? QStringList{QStringLiteral("Saved to ") + path} : QStringList{});
        }
        if (c.saved) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.readAll().contains("<mainLangLabel>fetched-from-server</mainLangLabel>"));
        } else if (!c.fileName.isEmpty()) {
            EXPECT_FALSE(QFile::exists(path));
        }
        EXPECT_EQ(scriptedUi().questions,
                  c.asked ? QStringList{QStringLiteral("Add to profiles list?")} : QStringList{});
        if (c.registered) {
            // A registered fetch appends one item to the list, after a CRLF and twelve spaces,
            // holding the file name and a docPath pointer to profilesDir().
            EXPECT_EQ(control->smProfiles->text(),
                      QStringLiteral("<profiles><list>\r\n            <item><label>Fetched</label><ptr type=\"fn\" target=\"%1\"/>"
                                     "<ptr type=\"docPath\" target=\"%2\"/></item></list></profiles>")
                          .arg(c.fileName, control->profilesDir()));
            // Registering switches to the Local Profiles page and its profiles tab; in every other
            // case the tsBasex page set before the click stays current.
            EXPECT_EQ(control->PageControl1->currentWidget(), control->tsLocalProfiles);
            EXPECT_EQ(control->pcLocalProfiles->currentWidget(), control->tsProfiles);
            EXPECT_TRUE(log.contains(QStringLiteral("Profile done")));
        } else {
            EXPECT_EQ(control->smProfiles->text(), registry);
            EXPECT_EQ(control->PageControl1->currentWidget(), control->tsBasex);
        }
    }
}
