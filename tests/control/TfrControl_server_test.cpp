// Opening profiles against the private dictionary server: the user check decides whether the
// new editor stays.
#include "controlTestSupport.h"

#include "sha256.h"
#include "testServer.h"

#include <QComboBox>

namespace {

const char* kDict = "ctl_dict";

// A profile of the test dictionary that talks to rest.
QString serverProfile(const QString& name, const QString& rest)
{
    const QString path = testProgramDir() + QStringLiteral("/profiles/") + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    f.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<profile xml:id=\"dictProfile\">\n"
                           "<basexRest>%1</basexRest>\n<mainLangLabel>fa</mainLangLabel>\n<tableName>%2</tableName>\n"
                           "</profile>\n")
                .arg(rest, QString::fromLatin1(kDict))
                .toUtf8());
    return path;
}

class ControlWithServer : public ControlWindow {
protected:
    void SetUp() override
    {
        TestServer& s = TestServer::instance();
        ASSERT_TRUE(s.ok()) << qPrintable(s.error());
        static bool userMade = false;
        if (!userMade) {
            const QByteArray user = QStringLiteral("<user name=\"clara\" dict=\"%1\" pw=\"%2\" dt=\"\"/>")
                                        .arg(QString::fromLatin1(kDict), sha256Encrypt(QStringLiteral("right pw")))
                                        .toUtf8();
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
    control->btOpenLastProfile->click();
    ASSERT_NE(control->getEditor(0), nullptr);
    EXPECT_EQ(control->lastActiveWinTitle, QStringLiteral("Editor 1: ctl_dict"));
    EXPECT_TRUE(scriptedUi().messages.isEmpty()) << scriptedUi().messages.join(QStringLiteral(" | ")).toStdString();
    QTest::qWait(1300);
    EXPECT_NE(control->getEditor(0), nullptr);
    EXPECT_TRUE(forms->editorButton(0)->isVisibleTo(forms.get()));
}

TEST_F(ControlWithServer, aWrongPasswordClosesTheEditorAgain)
{
    const QString fn = serverProfile(QStringLiteral("srv_bad.xml"), TestServer::instance().baseUrl());
    login(QStringLiteral("clara"), QStringLiteral("wrong pw"));
    EXPECT_EQ(control->addNewEditor(QStringLiteral("goto:") + fn), 0);
    EXPECT_EQ(scriptedUi().messages, QStringList{QStringLiteral("Unknown user or wrong password.\r\n   Closing editor")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return control->getEditor(0) == nullptr; }, 2500));
    EXPECT_FALSE(forms->editorButton(0)->isVisibleTo(forms.get()));
    EXPECT_TRUE(control->slKillWindows.isEmpty());
}

TEST_F(ControlWithServer, aServerThatIsNotThereClosesTheEditor)
{
    // A loopback port nobody listens on.
    const QString fn = serverProfile(QStringLiteral("srv_down.xml"), QStringLiteral("http://127.0.0.1:1"));
    login(QStringLiteral("clara"), QStringLiteral("right pw"));
    EXPECT_EQ(control->addNewEditor(QStringLiteral("goto:") + fn), 0);
    EXPECT_EQ(scriptedUi().messages, QStringList{QStringLiteral("Host not found: closing editor")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return control->getEditor(0) == nullptr; }, 2500));
}
