#include "fileutil.h"
#include "newProfile.h"
#include "profileRegistry.h"
#include "scriptedUi.h"
#include "testEnv.h"
#include "workspace.h"
#include "xmlDoc.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QString registry(const QString& folder, const QStringList& files)
{
    QString items;
    for (const QString& f : files)
        items += QStringLiteral("<item><label>L %1</label><ptr type=\"fn\" target=\"%1\"/><ptr type=\"docPath\" target=\"%2\"/></item>")
                     .arg(f, folder);
    return QStringLiteral("<profiles><list>") + items + QStringLiteral("</list></profiles>");
}

void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<profile/>");
}

} // namespace

TEST(ProfileRegistry, marksOnlyMissingProfilesAndNeverTwice)
{
    const QString dir = makeTempDir();
    touch(dir + QStringLiteral("/here.xml"));
    const QString text = registry(dir, {QStringLiteral("here.xml"), QStringLiteral("gone.xml")});
    bool ok = false;
    const QString marked = markInexistantProfiles(text, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(marked.contains(QStringLiteral("<label>L here.xml</label>")));
    EXPECT_TRUE(marked.contains(QStringLiteral("<label>??? L gone.xml</label>")));
    EXPECT_EQ(markInexistantProfiles(marked), marked);
    // A label-less entry is left alone; a broken text is reported and returned as it was.
    const QString noLabel = QStringLiteral("<list><item><ptr type=\"fn\" target=\"x.xml\"/></item></list>");
    EXPECT_FALSE(markInexistantProfiles(noLabel).contains(QStringLiteral("???")));
    scriptedUi().reset();
    EXPECT_EQ(markInexistantProfiles(QStringLiteral("<list><item>"), &ok), QStringLiteral("<list><item>"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(scriptedUi().messages.size(), 1);
    scriptedUi().reset();
}

TEST(ProfileRegistry, repairSetsEveryFolder)
{
    const QString text = registry(QStringLiteral("/old/place"), {QStringLiteral("a.xml"), QStringLiteral("b.xml")});
    bool ok = false;
    const QString repaired = repairProfilePaths(text, QStringLiteral("/new/profiles"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(repaired.contains(QStringLiteral("/old/place")));
    EXPECT_EQ(repaired.count(QStringLiteral("type=\"docPath\" target=\"/new/profiles\"")), 2);
    EXPECT_EQ(repaired.count(QStringLiteral("target=\"a.xml\"")), 1);
}

TEST(ProfileRegistry, insertionGoesAfterEveryPlainListTag)
{
    const QString text = QStringLiteral("<r><list>\r\n</list><list>\r\n</list><list type=\"x\"></list></r>");
    const QString out = insertRegistryEntry(text, QStringLiteral("Fa & co"), QStringLiteral("fa.xml"), QStringLiteral("/p"));
    const QString entry = QStringLiteral(
        "<list>\r\n            <item><label>Fa &amp; co</label><ptr type=\"fn\" target=\"fa.xml\"/><ptr type=\"docPath\" target=\"/p\"/></item>");
    EXPECT_EQ(out.count(entry), 2);
    EXPECT_TRUE(out.contains(QStringLiteral("<list type=\"x\"></list>")));

    const QString lines = QStringLiteral("<profiles>\r\n   <list>\r\n   </list>\r\n</profiles>");
    const QString added = addRegistryLine(lines, QStringLiteral("new.xml"), QStringLiteral("/p"));
    EXPECT_EQ(added.split(QStringLiteral("\r\n"))[2],
              QStringLiteral("            <item><label>New item</label><ptr type=\"fn\" target=\"new.xml\"/><ptr type=\"docPath\" target=\"/p\"/></item>"));
    EXPECT_EQ(addRegistryLine(QStringLiteral("<profiles/>"), QStringLiteral("n.xml"), QStringLiteral("/p")),
              QStringLiteral("<profiles/>"));
}

TEST(ProfileRegistry, viewLinksEveryEntryAndColoursMissingOnes)
{
    const QString dir = makeTempDir();
    touch(dir + QStringLiteral("/ok.xml"));
    const QString style = testProgramDir() + QStringLiteral("/styles/profiles2html.xsl");
    QString error;
    const QString html = registryHtml(registry(dir, {QStringLiteral("ok.xml"), QStringLiteral("gone.xml")}), style, &error);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"goto:") + dir + QStringLiteral("/ok.xml\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"goto:") + dir + QStringLiteral("/gone.xml\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("<span style=\"color:red\">???</span> L gone.xml")));
    EXPECT_FALSE(html.contains(QStringLiteral("??? L ok.xml")));

    const QString umlaut = registry(dir, {QStringLiteral("ok.xml")}).replace(QStringLiteral("L ok"), QStringLiteral("Wörter+ ok"));
    EXPECT_TRUE(registryHtml(umlaut, style).contains(QStringLiteral("W&#xF6;rter&#x2B; ok")));

    EXPECT_TRUE(registryHtml(QStringLiteral("<list/>"), dir + QStringLiteral("/none.xsl"), &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("Could not find style: ") + dir + QStringLiteral("/none.xsl"));
}

TEST(ProfileRegistry, fileNameSuggestion)
{
    struct Case { const char* host; const char* expected; };
    const Case cases[] = {
        {"http://127.0.0.1:8984", "fa_127.xml"},
        {"http://localhost:8984", "fa_localhost:8984.xml"},
        {"https://dict.example.org/rest", "fa_dict.xml"},
        {"localhost", "fa_.xml"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(suggestProfileFileName(QStringLiteral("fa"), QString::fromLatin1(c.host)), QString::fromLatin1(c.expected)) << c.host;
}

TEST(NewProfile, templateFillingPathAndTableName)
{
    NewProfileFields f;
    f.fileName = QStringLiteral("mine.xml");
    f.tableName = QStringLiteral("sub/dir/fa_new");
    f.language = QStringLiteral("Persian");
    f.isoLang = QStringLiteral("fa");
    f.isoLangTarget = QStringLiteral("de");
    const QString templ = QStringLiteral("<profile><basexRest>{basexRest}</basexRest><ip>{ip}</ip><t>{table}</t>"
                                         "<l>{language}</l><i>{iso_label}</i><j>{iso_label_target}</j><tableName/></profile>");
    QString text = fillProfileTemplate(templ, f, QStringLiteral("http://127.0.0.1:8984"));
    EXPECT_EQ(text, QStringLiteral("<profile><basexRest>http://127.0.0.1:8984</basexRest><ip></ip><t>fa_new</t>"
                                   "<l>Persian</l><i>fa</i><j>de</j><tableName/></profile>"));
    // the shipped BaseX template: nothing of the form left unfilled, the main language is the tag
    const QString basex = fillProfileTemplate(readTextFile(newProfileTemplatePath(true)), f, QStringLiteral("http://127.0.0.1:8984"));
    for (const char* placeholder : {"{isoVal}", "{requestContentType}", "{requestTransferEncoding}", "{tableName}", "{table}", "{basexRest}"})
        EXPECT_FALSE(basex.contains(QString::fromLatin1(placeholder))) << placeholder;
    EXPECT_TRUE(basex.contains(QStringLiteral("<mainLangLabel>fa</mainLangLabel>")));
    EXPECT_TRUE(XmlDoc::wellFormed(basex));
    f.basexApplication = false;
    EXPECT_TRUE(fillProfileTemplate(templ, f, QStringLiteral("http://x")).contains(QStringLiteral("<basexRest></basexRest><ip>{ip}</ip>")));

    EXPECT_TRUE(newProfilePath(QStringLiteral("mine.xml")).endsWith(QStringLiteral("profiles/mine.xml")));
    EXPECT_TRUE(newProfilePath(QStringLiteral("mine")).endsWith(QStringLiteral("profiles/mine.xml")));

    bool has = false;
    ASSERT_TRUE(setProfileTableName(text, f.tableName, &has));
    EXPECT_TRUE(has);
    EXPECT_TRUE(text.contains(QStringLiteral("<tableName>sub/dir/fa_new</tableName>")));
    QString none = QStringLiteral("<profile/>");
    ASSERT_TRUE(setProfileTableName(none, QStringLiteral("x"), &has));
    EXPECT_FALSE(has);
}

TEST(Workspace, readsElementsInDocumentOrderAndWritesThemBack)
{
    const QString text = QStringLiteral(
        "<ws><books><pos>1,2,3,4</pos><action>loadBooks</action></books>"
        "<group><profile><profilePath>/p</profilePath><profileName>a.xml</profileName><pos></pos>"
        "<action>toggleQueryControlType</action></profile></group><internet><pos>5,x,7,8</pos></internet></ws>");
    QList<WorkspaceItem> items;
    ASSERT_TRUE(parseWorkspace(text, items));
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].kind, WorkspaceItem::Books);
    EXPECT_EQ(items[0].actions, QStringList{QStringLiteral("loadBooks")});
    EXPECT_EQ(items[1].kind, WorkspaceItem::Profile);
    EXPECT_EQ(items[1].profileName, QStringLiteral("a.xml"));
    EXPECT_TRUE(items[1].pos.isEmpty());
    EXPECT_TRUE(items[1].controlPanelWidth.isEmpty());
    int v[4];
    EXPECT_FALSE(parseWorkspacePos(items[1].pos, v));
    ASSERT_TRUE(parseWorkspacePos(items[2].pos, v));
    EXPECT_EQ(v[1], -1);
    EXPECT_FALSE(parseWorkspace(QStringLiteral("<ws>"), items));

    EXPECT_EQ(workspaceText({}, QRect(), QRect(), QRect()), QString());
    const QString written = workspaceText({{QStringLiteral("/p"), QStringLiteral("a.xml"), QRect(10, 20, 300, 400), 150}},
                                          QRect(), QRect(1, 2, 3, 4), QRect());
    EXPECT_EQ(written, QStringLiteral(
        "\r\n   <profile>\r\n      <profilePath>/p</profilePath>\r\n      <profileName>a.xml</profileName>\r\n"
        "      <pos>10,20,300,400</pos>\r\n      <controlPanelWidth>150</controlPanelWidth>\r\n"
        "      <action>toggleQueryControlType</action>\r\n   </profile>\r\n\r\n"
        "\r\n   <quickQuery>\r\n      <pos>1,2,3,4</pos>\r\n   </quickQuery>\r\n\r\n"));
    // What the writer produces reads back once wrapped in a root element.
    ASSERT_TRUE(parseWorkspace(QStringLiteral("<w>") + written + QStringLiteral("</w>"), items));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].actions, QStringList{QStringLiteral("toggleQueryControlType")});
}
