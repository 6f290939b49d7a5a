// server/create-sample against the private server: the sample dictionary and its demo user are
// created once, a second run changes nothing, and the sample profile's query templates work.
#include "queryTemplates.h"
#include "testServer.h"
#include "testEnv.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Result of one create-sample run; the exitCode default of -1 stands for a timeout or a crash, and
// output holds stdout and stderr together.
struct ScriptRun {
    int exitCode = -1;
    QString output;
};

// Runs the create-sample binary from VARNEL_BUILD_DIR/bin against this server's data folder, URL
// and the test program folder, then waits for it.
ScriptRun createSample(const TestServer& srv)
{
    QProcess p;
    // Merged channels let the single readAll below collect both the error text and the normal
    // output, so assertion messages show everything.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(qEnvironmentVariable("VARNEL_BUILD_DIR") + QStringLiteral("/bin/create-sample"),
            {QStringLiteral("--data"), srv.dataDir(), QStringLiteral("--url"), srv.baseUrl(), QStringLiteral("--program-dir"),
             testProgramDir()});
    // 600000 ms is ten minutes; on timeout the default ScriptRun (exit -1, empty output) is
    // returned, which fails the exit-code assertions.
    if (!p.waitForFinished(600000))
        return {};
    // A crashed process also reports -1, so only a normal exit with code 0 passes.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// Finds the profile's queryTemplate element with this label, takes its raw text, and builds the
// query the editor would send with the URL-encoded term; the label is inserted into the pattern
// unescaped.
QString templateQuery(const QString& label, const QString& term)
{
    // the profile's template filled in by the editor's own code (the answer is URL-encoded)
    QFile f(testProgramDir() + QStringLiteral("/profiles/fa_sample.xml"));
    // EXPECT rather than ASSERT because the function returns a value; if the open fails, the
    // profile text is empty, the match fails and an empty template is used.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QString profile = QString::fromUtf8(f.readAll());
    const auto m = QRegularExpression(QStringLiteral("<queryTemplate label=\"%1\" type=\"[^\"]*\">([^<]*)</queryTemplate>").arg(label))
                       .match(profile);
    EXPECT_TRUE(m.hasMatch()) << label.toStdString();
    QString q = m.captured(1);
    // The profile is read as raw XML, so only &amp; is turned back into & before the template is
    // used.
    q.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return createBasexQuery(encodeQuery(term), q, QStringLiteral("fa_sample"));
}

TEST(SampleDictionary, IsCreatedOnceWithItsDemoUserAndAnswersTheProfilesQueries)
{
    auto& srv = TestServer::instance();
    ASSERT_TRUE(srv.ok()) << srv.error().toStdString();

    const ScriptRun first = createSample(srv);
    ASSERT_EQ(first.exitCode, 0) << first.output.toStdString();
    // The password is the first non-whitespace run after the label, and it must be at least 12
    // characters long.
    const auto pw = QRegularExpression("Demo password: (\\S+)").match(first.output);
    ASSERT_TRUE(pw.hasMatch()) << first.output.toStdString();
    EXPECT_GE(pw.captured(1).size(), 12);
    // the statistics as a sentence, and the program folder's profile names this server
    EXPECT_TRUE(first.output.contains("fa_sample now holds 171 entries (171 entry, 0 entryFree), 44 examples.\n"))
        << first.output.toStdString();
    // The statistics must appear only as the sentence above, never as the raw change element the
    // server returns.
    EXPECT_FALSE(first.output.contains("<change"));
    QFile profile(testProgramDir() + QStringLiteral("/profiles/fa_sample.xml"));
    ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(profile.readAll().contains(("<basexRest>" + srv.baseUrl() + "</basexRest>").toUtf8()));
    QFile demo(srv.dataDir() + QStringLiteral("/demo-user"));
    ASSERT_TRUE(demo.exists());
    // The demo-user file must have no group or other read/write bits.
    EXPECT_EQ(demo.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());

    // The second run must report the same password and print neither the storing nor the
    // server-opening messages, showing that nothing was created again.
    const ScriptRun second = createSample(srv);
    ASSERT_EQ(second.exitCode, 0) << second.output.toStdString();
    EXPECT_TRUE(second.output.contains("Demo password: " + pw.captured(1)));
    EXPECT_FALSE(second.output.contains("Storing the"));
    EXPECT_FALSE(second.output.contains("now opens the server"));

    TestHttpReply r0;
    // The autho header is "demo:" followed by the uppercase hex SHA-256 of the password.
    const TestHeaders autho{
        {"autho", "demo:" + QCryptographicHash::hash(pw.captured(1).toUtf8(), QCryptographicHash::Sha256).toHex().toUpper()}};
    EXPECT_EQ(srv.request("GET", "/vrn_user/fa_sample", {}, autho).text(), "su");
    r0 = srv.request("GET", "/vrn/fa_sample__prof/profile/dictProfile", {}, autho);
    EXPECT_TRUE(r0.text().contains("<basexRest>" + srv.baseUrl() + "</basexRest>")) << r0.text().toStdString();
    // every record loaded once
    EXPECT_EQ(srv.request("GET", "/vrn_stats/fa_sample").text().trimmed(),
              "<change when=\"\">171 entries (171 entry, 0 entryFree), 44 examples</change>");
    // The database list is fetched with the admin credentials, and each expected name is looked
    // for as >name< in the listing.
    const QString dbs = srv.request("GET", "/rest/", {}, {}, srv.adminUser(), srv.adminPassword()).text();
    for (const char* db : {"fa_sample_1", "fa_sample__prof", "fa_sample__hist", "fa_sample__lcks",
                           "fa_sample__skel"})
        EXPECT_TRUE(dbs.contains(QStringLiteral(">%1<").arg(db))) << db;
    r0 = srv.request("GET", "/vrn/fa_sample/header/dictHeader", {}, autho);
    EXPECT_TRUE(r0.text().contains("Sample Persian")) << r0.status << " " << r0.text().toStdString();

    // With 171 records, everything fits in the first part.
    EXPECT_FALSE(dbs.contains(">fa_sample_2<"));  // parts of 10,000 records
    // the lemma template (a prefix through the text index) and the display string of the profile
    const QString sel = QStringLiteral(
        "//tei:form[@type=\"lemma\"]/tei:orth[@xml:lang=\"langid,\"],//tei:cit[@type=\"example\"]/tei:quote[@xml:lang=\"langid,\"],"
        "\"  \",//tei:form[@type=\"lemma\"]/tei:orth[@xml:lang=\"fa-Arab\"],\"  [\",//tei:gramGrp/tei:gram[@type=\"pos\"],\"]\"");
    // The result selection joins the lemma or example quote, the Persian lemma and the part of
    // speech; langid fa-Latn-x-dmg is the romanised form the expected result shows.
    auto r = srv.request("GET",
                         "/vrn/fa_sample?q=" + templateQuery("lem", "ke*") + "&resSel=" +
                             TestServer::encode(sel) + "&langid=fa-Latn-x-dmg",
                         {}, autho);
    ASSERT_EQ(r.status, 200) << r.text().toStdString();
    // Persian script: keheh (U+06A9), not the Arabic kaf
    EXPECT_TRUE(r.text().contains(QStringLiteral(">ketāb \u06A9تاب [noun]</result>"))) << r.text().toStdString();
    // A second lemma starting with ke must also be returned by the prefix search.
    EXPECT_TRUE(r.text().contains(QStringLiteral("id=\"kelid_156\"")));
    // an example found through its translation, shown by its romanised quote
    r = srv.request("GET",
                    "/vrn/fa_sample?q=" + templateQuery("ex", "*treasure*") + "&resSel=" +
                        TestServer::encode(sel) + "&langid=fa-Latn-x-dmg",
                    {}, autho);
    ASSERT_EQ(r.status, 200) << r.text().toStdString();
    EXPECT_EQ(r.text().count("<result "), 0);  // the ex template searches the Persian quotes only
    r = srv.request("GET",
                    "/vrn/fa_sample?q=" + templateQuery("ex", "*ganǧ*") + "&resSel=" +
                        TestServer::encode(sel) + "&langid=fa-Latn-x-dmg",
                    {}, autho);
    EXPECT_TRUE(r.text().contains(QStringLiteral("type=\"cit\" id=\"ex_dust_24\""))) << r.text().toStdString();
    // Without resSel, a prefix on the romanised quote alone finds the same example.
    r = srv.request("GET", "/vrn/fa_sample?q=" + templateQuery("ex", "dūst-e*"), {}, autho);
    EXPECT_TRUE(r.text().contains(QStringLiteral("type=\"cit\" id=\"ex_dust_24\""))) << r.text().toStdString();
}

}  // namespace
