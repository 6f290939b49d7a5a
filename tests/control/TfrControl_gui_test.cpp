#include "controlTestSupport.h"

#include "TfrExternalBrowser.h"
#include "collector/collectorPage.h"
#include "localServer.h"
#include "previewWiring.h"
#include "protocol.h"
#include "winutil.h"
#include "sha256.h"
#include "unreachableServer.h"

#include <Qsci/qsciscintilla.h>
#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QCheckBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>

TEST(Sha256, upperCaseDigestOfTheCodePageText)
{
    EXPECT_EQ(sha256Encrypt(QStringLiteral("abc")),
              QStringLiteral("BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"));
    // "é" is one byte (0xE9) in the code page, not its two UTF-8 bytes.
    EXPECT_EQ(sha256Encrypt(QString::fromUtf8("\xC3\xA9")),
              QString::fromLatin1(QCryptographicHash::hash(QByteArray("\xE9"), QCryptographicHash::Sha256).toHex().toUpper()));
}

TEST(UnreachableServer, localAddressesGetTheStartCommandOthersAHintToCheckTheServer)
{
    const struct {
        const char* address;
        bool local;
    } cases[] = {
        {"http://127.0.0.1:8984", true}, {"http://localhost:9000/", true}, {"http://[::1]:8984", true},
        {"https://127.0.0.5", true},      {"https://dict.example.org", false}, {"http://10.1.2.3:8984", false},
        {"http://127.example.org", false},
    };
    for (const auto& c : cases) {
        const QString address = QString::fromLatin1(c.address);
        EXPECT_EQ(isLocalServerAddress(address), c.local) << c.address;
        const QString msg = unreachableServerMessage(address, QStringLiteral("connection refused"), QStringLiteral("/p/varnel-server"));
        EXPECT_TRUE(msg.startsWith(QStringLiteral("Cannot reach the dictionary server at ") + address
                                   + QStringLiteral(" (connection refused).\r\n")))
            << msg.toStdString();
        EXPECT_EQ(msg.contains(QStringLiteral("Start it with \"/p/varnel-server start\"")), c.local) << msg.toStdString();
        EXPECT_TRUE(msg.contains(QStringLiteral("check the profile's server address"))) << msg.toStdString();
    }
}

TEST_F(ControlWindow, loginNeedsUserAndPassword)
{
    control->cbRecentProfiles->setCurrentText(profileCopy(QStringLiteral("profile_nodb.xml"), QStringLiteral("nodb.xml")));
    control->loadProfile1();
    control->edUser->setText(QStringLiteral("  "));
    EXPECT_FALSE(control->wbProfilesBeforeNavigate2(QStringLiteral("goto:/x.xml")));
    control->edUser->setText(QStringLiteral("anna"));
    control->loadProfile1();
    EXPECT_EQ(scriptedUi().messages,
              (QStringList{QStringLiteral("I need a user name"), QStringLiteral("I need a user name"), QStringLiteral("I need a password")}));
    EXPECT_EQ(openEditors(), 0);
    // Other addresses navigate normally.
    EXPECT_TRUE(control->wbProfilesBeforeNavigate2(QStringLiteral("about:blank")));
    // The password hash is taken of the trimmed text.
    control->edPassword->setText(QStringLiteral(" pw "));
    EXPECT_EQ(control->encryptedPW(), sha256Encrypt(QStringLiteral("pw")));
}

TEST_F(ControlWindow, sixEditorsAtMostAndClosedEditorsGoThroughTheKillList)
{
    login();
    const QString fn = profileCopy(QStringLiteral("profile_nodb.xml"), QStringLiteral("nodb.xml"));
    for (int i = 0; i < TfrControl::kEditorSlots; ++i)
        ASSERT_EQ(control->addNewEditor(QStringLiteral("goto:") + fn), i);
    EXPECT_EQ(control->getEditor(0)->windowTitle(), QStringLiteral("Editor 1: ctl_local"));
    EXPECT_EQ(control->getEditor(5)->windowTitle(), QStringLiteral("Editor 6: ctl_local"));
    EXPECT_TRUE(forms->editorButton(5)->isVisibleTo(forms.get()));
    EXPECT_EQ(forms->editorButton(2)->toolTip(), QStringLiteral("Editor 3: ctl_local"));
    EXPECT_EQ(control->cbRecentProfiles->currentText(), fn);
    EXPECT_EQ(control->edCurrProfileFN->text(), fn);

    EXPECT_EQ(control->addNewEditor(QStringLiteral("goto:") + fn), -1);
    EXPECT_EQ(scriptedUi().messages.last(),
              QStringLiteral("Could not open another editor: 6 editors are open, the most there can be. Close one first."));
    EXPECT_EQ(openEditors(), 6);

    // Closing an editor does not destroy it at once.
    TfrEditor* third = control->getEditor(2);
    third->close();
    EXPECT_EQ(control->getEditor(2), third);
    EXPECT_TRUE(control->killWindowTimer.isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return control->getEditor(2) == nullptr; }, 10000));
    EXPECT_FALSE(forms->editorButton(2)->isVisibleTo(forms.get()));
    EXPECT_EQ(openEditors(), 5);
    // The free slot is the next one taken.
    EXPECT_EQ(control->addNewEditor(QStringLiteral("goto:") + fn), 2);
}

TEST_F(ControlWindow, aNewEditorOpensBesideTheControlWindowAndTheEditorsBarInsideTheScreen)
{
    login();
    const QRect screen = control->screen()->availableGeometry();
    forms->move(screen.topLeft());
    forms->show();
    control->setGeometry(screen.left(), forms->frameGeometry().bottom() + 1, screen.width() / 4, screen.height() / 2);
    control->show();
    const QString fn = profileCopy(QStringLiteral("profile_nodb.xml"), QStringLiteral("nodb.xml"));
    ASSERT_EQ(control->addNewEditor(QStringLiteral("goto:") + fn), 0);
    const QRect ed = control->getEditor(0)->frameGeometry();
    EXPECT_TRUE(screen.contains(ed)) << ed.x() << "," << ed.y() << " " << ed.width() << "x" << ed.height();
    EXPECT_FALSE(ed.intersects(control->frameGeometry())) << ed.x() << "," << ed.y() << " " << ed.width() << "x" << ed.height();
    EXPECT_FALSE(ed.intersects(forms->frameGeometry())) << ed.x() << "," << ed.y() << " " << ed.width() << "x" << ed.height();
}

TEST_F(ControlWindow, missingProfilesCreateNoEditor)
{
    login();
    const QString fn = profileCopy(QStringLiteral("profile_nodb.xml"), QStringLiteral("nodb.xml"));
    ASSERT_EQ(control->addNewEditor(QStringLiteral("goto:") + fn), 0);

    // A link to a missing file: the new editor is destroyed again and the slot stays free.
    EXPECT_EQ(control->addNewEditor(QStringLiteral("goto:") + testProgramDir() + QStringLiteral("/profiles/none.xml")), 1);
    EXPECT_EQ(control->getEditor(1), nullptr);
    EXPECT_TRUE(prot().lines().last().contains(QStringLiteral(") not found.")));
    EXPECT_EQ(scriptedUi().messages.last(), QStringLiteral("The profile file ") + testProgramDir()
                                                + QStringLiteral("/profiles/none.xml does not exist. Correct its path on the \"Local Profiles\" page "
                                                                 "or remove it from the list there."));

    // "OPEN LAST PROFILE" with a missing file leaves the open editors alone.
    TfrEditor* first = control->getEditor(0);
    control->cbRecentProfiles->setCurrentText(testProgramDir() + QStringLiteral("/profiles/none.xml"));
    control->loadProfile1();
    EXPECT_EQ(scriptedUi().messages.last(), QStringLiteral("Could not open an editor: the profile file ") + testProgramDir()
                                                + QStringLiteral("/profiles/none.xml does not exist."));
    EXPECT_EQ(control->getEditor(0), first);
    EXPECT_EQ(openEditors(), 1);

    // An existing recent profile opens in the lowest free slot.
    control->cbRecentProfiles->setCurrentText(fn);
    control->loadProfile1();
    ASSERT_NE(control->getEditor(1), nullptr);
    EXPECT_EQ(control->getEditor(1)->profilePath(), fn);
}

TEST_F(ControlWindow, everyPageShowsUntilItsBoxIsUnticked)
{
    control.reset();
    const QStringList boxes{"cbShowStyleTabsheet", "cbShowImportTabsheet", "cbShowRemoteTabsheet", "cbShowDirectQuery",
                            "cbShowAppBuilder", "cbDictCollector"};
    {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, RegistryProgID, RegistryProgID);
        for (const QString& b : boxes)
            s.remove("frControl." + b);
    }
    control = std::make_unique<TfrControl>();
    TfrExternalBrowser browser;
    connectPreviewWindows();
    control->formActivate();
    QTabWidget* pages = control->PageControl1;
    for (QWidget* page : {control->tsStyleComposer, control->tsImport, control->tsBasex, control->tsAppBuilder, control->tsDirectQuery})
        EXPECT_TRUE(pages->isTabVisible(pages->indexOf(page))) << pages->tabText(pages->indexOf(page)).toStdString();
    browser.applyCollectorPage();
    EXPECT_TRUE(browser.pcMain->isTabVisible(browser.pcMain->indexOf(browser.collector)));

    control->cbShowRemoteTabsheet->setChecked(false);
    EXPECT_FALSE(pages->isTabVisible(pages->indexOf(control->tsBasex)));
    control->cbDictCollector->setChecked(false);
    EXPECT_FALSE(browser.pcMain->isTabVisible(browser.pcMain->indexOf(browser.collector)));
    control->cbShowRemoteTabsheet->setChecked(true);
    control->cbDictCollector->setChecked(true);
    EXPECT_TRUE(browser.pcMain->isTabVisible(browser.pcMain->indexOf(browser.collector)));
}

TEST(LocalServer, itsAddressFollowsThePortItWasStartedOn)
{
    const QString dir = makeTempDir();
    EXPECT_EQ(localServerAddress(dir), QStringLiteral("http://127.0.0.1:8984"));
    QFile port(dir + QStringLiteral("/front.port"));
    ASSERT_TRUE(port.open(QIODevice::WriteOnly));
    port.write("8990\n");
    port.close();
    EXPECT_EQ(localServerAddress(dir), QStringLiteral("http://127.0.0.1:8990"));
}

TEST_F(ControlWindow, settingsSurviveARestartButThePasswordDoesNot)
{
    login(QStringLiteral("bert"), QStringLiteral("very secret"));
    control->cbRecentProfiles->addItem(QStringLiteral("/somewhere/p.xml"));
    control->cbRecentProfiles->setCurrentText(QStringLiteral("/somewhere/p.xml"));
    control->cbShowDirectQuery->setChecked(false);  // shown unless hidden
    control->edAdminPW1->setText(QStringLiteral("admin pw"));
    control->smDirectQuery->clear();
    control.reset();

    QFile dq(testProgramDir() + QStringLiteral("/data/directQueries.xml"));
    ASSERT_TRUE(dq.open(QIODevice::ReadOnly));
    EXPECT_EQ(dq.readAll(), QByteArray("<queryTemplates>\r\n</queryTemplates>"));
    dq.close();

    control = std::make_unique<TfrControl>();
    EXPECT_EQ(control->edUser->text(), QStringLiteral("bert"));
    EXPECT_TRUE(control->edPassword->text().isEmpty());
    EXPECT_TRUE(control->edAdminPW1->text().isEmpty());
    EXPECT_EQ(control->cbRecentProfiles->currentText(), QStringLiteral("/somewhere/p.xml"));
    EXPECT_FALSE(control->cbShowDirectQuery->isChecked());
    control->cbShowDirectQuery->setChecked(true);
    EXPECT_TRUE(control->rbBoth->isChecked() || control->rbSynMemo->isChecked() || control->rbSpecialEditor->isChecked());
    EXPECT_EQ(control->lastprofile, QStringLiteral("p.xml"));
}

TEST_F(ControlWindow, registryIsBootstrappedRepairedAndShownWithMarks)
{
    const QString profiles = testProgramDir() + QStringLiteral("/profiles");
    QFile::remove(profiles + QStringLiteral("/profiles.xml"));
    control->formActivate();
    ASSERT_TRUE(QFile::exists(profiles + QStringLiteral("/profiles.xml")));
    EXPECT_EQ(QDir::cleanPath(control->edMainProfile->text()), QDir::cleanPath(profiles + QStringLiteral("/profiles.xml")));
    const QString text = control->smProfiles->text();
    EXPECT_TRUE(text.contains(QStringLiteral("type=\"docPath\" target=\"") + QDir::cleanPath(profiles) + QStringLiteral("\"")));
    EXPECT_FALSE(text.contains(QStringLiteral("{profiles}")));
    EXPECT_TRUE(control->lastRegistryHtml.contains(QStringLiteral("goto:") + QDir::cleanPath(profiles) + QStringLiteral("/fa_sample.xml")));
    EXPECT_FALSE(control->lastRegistryHtml.contains(QStringLiteral("???")));
    EXPECT_EQ(control->cbBasexHost->currentText(), QStringLiteral("http://127.0.0.1:8984"));

    // A missing file shows up marked red; "Repair Paths" logs the folder.
    control->insertRegistryEntry(QStringLiteral("Gone"), QStringLiteral("gone.xml"));
    control->browseXMLProfiles();
    EXPECT_TRUE(control->lastRegistryHtml.contains(QStringLiteral("<span style=\"color:red\">???</span> Gone")));
    control->findChild<QAction*>(QStringLiteral("Repairpaths1"))->trigger();
    EXPECT_EQ(prot().lines().last().section(QStringLiteral(": "), 1),
              QStringLiteral("New file path (repairProfilePaths): ") + control->profilesDir());

    // "Add to profiles" from the file list.
    control->addToProfiles(QStringLiteral("listed.xml"));
    EXPECT_TRUE(control->smProfiles->text().contains(QStringLiteral("<label>New item</label><ptr type=\"fn\" target=\"listed.xml\"/>")));
    EXPECT_EQ(control->pcLocalProfiles->currentWidget(), control->tsProfiles);
}

TEST_F(ControlWindow, aRegistryLinkOpensItsProfile)
{
    login();
    const QString fn = profileCopy(QStringLiteral("profile_nodb.xml"), QStringLiteral("linked.xml"));
    control->formActivate();
    control->smProfiles->setText(QStringLiteral("<profiles><list></list></profiles>"));
    control->insertRegistryEntry(QStringLiteral("Linked"), fn);
    QSignalSpy loaded(control->wbProfiles, &QWebEngineView::loadFinished);
    control->browseXMLProfiles();
    ASSERT_TRUE(loaded.wait(20000));
    control->wbProfiles->page()->runJavaScript(QStringLiteral("document.querySelector('a').click();"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return control->getEditor(0) != nullptr; }, 10000));
    EXPECT_EQ(control->getEditor(0)->windowTitle(), QStringLiteral("Editor 1: ctl_local"));
    EXPECT_EQ(QDir::cleanPath(control->getEditor(0)->profilePath()), QDir::cleanPath(fn));
}

TEST_F(ControlWindow, newProfileFromTheTemplates)
{
    const QString target = testProgramDir() + QStringLiteral("/profiles/made.xml");
    QFile::remove(target);
    control->formActivate();
    control->edNewProfileCollName->setText(QStringLiteral("fa_made"));
    control->edNewProfileDisplayLabel->setText(QStringLiteral("Made here"));
    control->edNewProfileISOLang->setText(QStringLiteral("fa"));
    control->findChild<QPushButton*>(QStringLiteral("Button36"))->click();
    EXPECT_EQ(scriptedUi().messages.last(), QStringLiteral("I need a name for the new profile"));

    control->edNewProfileFN->setText(QStringLiteral("made.xml"));
    for (bool basex : {true, false}) {
        if (QFile::exists(target))
            scriptedUi().answers.enqueue(true); // overwrite
        control->cbIsBasexApplication->setChecked(basex);
        control->findChild<QPushButton*>(QStringLiteral("Button36"))->click();
        ASSERT_TRUE(QFile::exists(target)) << basex;
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString made = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(made.contains(QStringLiteral(">fa_made</tableName>"))) << basex;
        EXPECT_EQ(made.contains(QStringLiteral("<basexRest>http://127.0.0.1:8984</basexRest>")), basex);
        EXPECT_FALSE(made.contains(QStringLiteral("{table}")));
        EXPECT_EQ(control->edCurrProfileFN->text(), target);
        EXPECT_EQ(control->smProfile->text(), made);
    }
    EXPECT_EQ(scriptedUi().questions, QStringList{QStringLiteral("Profile exists.\r\n    Do you want to overwrite?")});
    EXPECT_EQ(control->smProfiles->text().count(QStringLiteral("<label>Made here</label><ptr type=\"fn\" target=\"made.xml\"/>")), 2);

    // Declining to overwrite leaves the file as it is.
    control->edNewProfileCollName->setText(QStringLiteral("other"));
    scriptedUi().answers.enqueue(false);
    control->findChild<QPushButton*>(QStringLiteral("Button36"))->click();
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral(">fa_made</tableName>")));

    // Saving the single profile editor.
    control->smProfile->setText(QStringLiteral("<profile><tableName>saved</tableName></profile>"));
    EXPECT_EQ(control->saveProfile(), target);
    control->edCurrProfileFN->clear();
    EXPECT_TRUE(control->saveProfile().isEmpty());
    EXPECT_EQ(scriptedUi().messages.last(), QStringLiteral("I need a name."));
}

TEST_F(ControlWindow, workspacesOpenEditorsWhereTheyWere)
{
    login();
    const QString fn = profileCopy(QStringLiteral("profile_nodb.xml"), QStringLiteral("ws.xml"));
    const QString ws = makeTempDir() + QStringLiteral("/work.xml");
    {
        QFile f(ws);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("<workspace><profile><profilePath>%1</profilePath><profileName>ws.xml</profileName>"
                               "<pos>30,40,640,480</pos><action>toggleQueryControlType</action></profile>"
                               "<profile><profilePath>%1</profilePath><profileName>missing.xml</profileName></profile>"
                               "<quickQuery><pos>5,6,300,200</pos></quickQuery></workspace>")
                    .arg(testProgramDir() + QStringLiteral("/profiles"))
                    .toUtf8());
    }
    control->cbWorkspaces->setCurrentText(ws);
    EXPECT_TRUE(control->smWorkSpace->text().contains(QStringLiteral("<profileName>ws.xml</profileName>")));
    EXPECT_GE(control->cbWorkspaces->findText(ws), 0);

    control->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    ASSERT_NE(control->getEditor(0), nullptr);
    EXPECT_EQ(control->getEditor(0)->size(), QSize(640, 480));
    EXPECT_EQ(control->getEditor(1), nullptr);

    scriptedUi().reset();
    control->createWorkspaceText();
    EXPECT_EQ(scriptedUi().messages, QStringList{QStringLiteral("Data is clipboard")});
    EXPECT_TRUE(scriptedUi().clipboard.contains(QStringLiteral("<profileName>ws.xml</profileName>")));
    EXPECT_EQ(scriptedUi().clipboard.count(QStringLiteral("<profile>")), 1);

    control->smWorkSpace->setText(QStringLiteral("<broken"));
    control->loadWorkspaceText();
    EXPECT_EQ(scriptedUi().messages.last(), QStringLiteral("There are no profiles to be loaded"));
}

TEST_F(ControlWindow, closingReleasesEditorsAndPersistsTheLastProfile)
{
    login();
    const QString fn = profileCopy(QStringLiteral("profile_nodb.xml"), QStringLiteral("last.xml"));
    ASSERT_EQ(control->addNewEditor(QStringLiteral("goto:") + fn), 0);
    control->show();
    EXPECT_TRUE(control->close());
    EXPECT_EQ(openEditors(), 0);
    control.reset();
    QFile f(testProgramDir() + QStringLiteral("/lastProfile"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), fn);
}

TEST_F(ControlWindow, doubleClicksChooseFilesThatExist)
{
    const QString a = makeTempDir();
    const QString b = makeTempDir();
    auto write = [](const QString& fn, const QByteArray& text) {
        QFile f(fn);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        return fn;
    };
    const QString regA = write(a + QStringLiteral("/reg_a.xml"), "<profiles><list>a</list></profiles>");
    const QString regB = write(b + QStringLiteral("/reg_b.xml"), "<profiles><list>b</list></profiles>");
    const QString broken = write(b + QStringLiteral("/broken.xml"), "<profiles><list>");
    const QString ws = write(b + QStringLiteral("/ws.xml"), "<workspace><quickQuery><pos/></quickQuery></workspace>");
    const QString missing = b + QStringLiteral("/missing.xml");
    const QString profiles = control->profilesDir();
    const QString data = QDir::cleanPath(testProgramDir() + QStringLiteral("/data"));
    const QString edited = QStringLiteral("<profiles><list>edited, not saved</list></profiles>");

    struct Target {
        QWidget* clicked;
        std::function<void(const QString&)> set;
        std::function<QString()> get;
    };
    QLineEdit* mainProfile = control->edMainProfile;
    QLineEdit* currProfile = control->edCurrProfileFN;
    QComboBox* workspaces = control->cbWorkspaces;
    QLineEdit* templ = control->edNewProfileTemplate;
    const Target registry{mainProfile, [=](const QString& s) { mainProfile->setText(s); }, [=] { return mainProfile->text(); }};
    const Target profile{currProfile, [=](const QString& s) { currProfile->setText(s); }, [=] { return currProfile->text(); }};
    const Target workspace{workspaces->lineEdit(), [=](const QString& s) { workspaces->setCurrentText(s); },
                           [=] { return workspaces->currentText(); }};
    const Target profileTemplate{templ, [=](const QString& s) { templ->setText(s); }, [=] { return templ->text(); }};
    struct Case {
        const char* what;
        const Target& target;
        QString current;
        QString chosen;
        QString startFolder;
        QString result;         // the control's text afterwards
        QString registryText;   // the registry editor's text afterwards (registry rows)
        int messages;
    };
    const Case cases[] = {
        {"registry: another file is loaded", registry, regA, regB, a, regB, "<profiles><list>b</list></profiles>", 0},
        {"registry: cancelled", registry, regA, QString(), a, regA, edited, 0},
        {"registry: a missing file", registry, regA, missing, a, regA, edited, 0},
        {"registry: the current file is not reloaded", registry, regA, regA, a, regA, edited, 0},
        {"registry: a file that does not parse keeps editor and path", registry, regA, broken, a, regA, edited, 1},
        {"profile: placeholder folder", profile, QStringLiteral("{profiles}/profile1.xml"), regB, profiles, regB, edited, 0},
        {"profile: cancelled", profile, regA, QString(), a, regA, edited, 0},
        {"profile: a missing file", profile, regA, missing, a, regA, edited, 0},
        {"workspace: missing current file starts in data", workspace, missing, ws, data, ws, edited, 0},
        {"workspace: existing current file", workspace, regA, missing, a, regA, edited, 0},
        {"workspace: cancelled", workspace, regA, QString(), a, regA, edited, 0},
        {"template: another file", profileTemplate, regA, regB, a, regB, edited, 0},
        {"template: a missing file", profileTemplate, regA, missing, a, regA, edited, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.target.set(c.current);
        control->smProfiles->setText(edited);
        control->smWorkSpace->setText(QString());
        scriptedUi().reset();
        scriptedUi().fileNames.enqueue(c.chosen);
        QTest::mouseDClick(c.target.clicked, Qt::LeftButton);
        ASSERT_EQ(scriptedUi().dialogDirs.size(), 1);
        EXPECT_EQ(QDir::cleanPath(scriptedUi().dialogDirs.first()), QDir::cleanPath(c.startFolder));
        EXPECT_EQ(QDir::cleanPath(c.target.get()), QDir::cleanPath(c.result));
        EXPECT_EQ(control->smProfiles->text(), c.registryText);
        EXPECT_EQ(scriptedUi().messages.size(), c.messages) << scriptedUi().messages.join(" | ").toStdString();
        if (&c.target == &workspace && c.result == ws)
            EXPECT_TRUE(control->smWorkSpace->text().contains(QStringLiteral("<quickQuery>")));
        else
            EXPECT_TRUE(control->smWorkSpace->text().isEmpty()) << control->smWorkSpace->text().toStdString();
    }
}
