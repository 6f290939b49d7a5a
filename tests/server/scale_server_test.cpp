// Dictionaries as they grow: a bulk load leaves usable indexes, prefix queries of the shipped
// profiles keep using the text index after saves and find what starts-with finds, a dictionary's
// parts are those its profile names, and reads are answered while an import runs and while
// another dictionary's database is being written.
#include "basexSession.h"
#include "batchStore.h"
#include "databasePins.h"
#include "queryTemplates.h"
#include "qstringPrinter.h"
#include "testEnv.h"
#include "testServer.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

QByteArray hashOf(const QString& password)
{
    return QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex().toUpper();
}

const TestHeaders edAutho{{"autho", "ed:" + hashOf("pw-ed")}, {"Content-Type", "application/xml"}};

QByteArray entry(const QString& id, const QString& orth)
{
    return QStringLiteral("<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"%1\"><form type=\"lemma\">"
                          "<orth xml:lang=\"fa-Latn-x-dmg\">%2</orth></form><sense><cit type=\"translation\">"
                          "<quote>%2 meaning</quote></cit></sense></entry>")
        .arg(id, orth)
        .toUtf8();
}

QByteArray batch(const QString& prefix, int from, int to, const QString& orthPrefix)
{
    QByteArray b = "<entries xmlns=\"http://www.tei-c.org/ns/1.0\">";
    for (int i = from; i < to; ++i)
        b += entry(prefix + QString::number(i), orthPrefix + QString::number(i));
    return b + "</entries>";
}

// The lem template of a shipped profile file (program folder relative path).
QString lemTemplate(const QString& file)
{
    QFile f(testProgramDir() + QLatin1Char('/') + file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    const auto m = QRegularExpression(QStringLiteral("<queryTemplate label=\"lem\"[^>]*>([^<]*)</queryTemplate>"))
                       .match(QString::fromUtf8(f.readAll()));
    EXPECT_TRUE(m.hasMatch()) << file.toStdString();
    return m.captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

class ScaleTest : public ::testing::Test {
protected:
    TestServer& srv = TestServer::instance();

    void SetUp() override { ASSERT_TRUE(srv.ok()) << srv.error().toStdString(); }

    TestHttpReply asAdmin(const QByteArray& method, const QString& path, const QByteArray& body = {})
    {
        return srv.request(method, path, body, {{"Content-Type", "text/plain"}}, srv.adminUser(), srv.adminPassword());
    }

    // A dictionary with the su "ed" and a profile naming its parts D_1, D_2, ...
    void makeDict(const QString& dict, int splitEvery = 10000, bool findDbs = true)
    {
        const auto u = asAdmin("POST", "/vrn_users",
                               QStringLiteral("<user name=\"ed\" dict=\"%1\" type=\"su\" pw=\"%2\" dt=\"\"/>")
                                   .arg(dict, QString::fromLatin1(hashOf("pw-ed")))
                                   .toUtf8());
        ASSERT_TRUE(u.status == 200 || u.status == 201) << u.text().toStdString();
        const QString find = findDbs ? QStringLiteral(" find-dbs=\"%1_\\d+\"").arg(dict) : QString();
        const auto r = srv.request("PUT", QStringLiteral("/vrn/%1__prof/profile/dictProfile").arg(dict),
                                   QStringLiteral("<profile xml:id=\"dictProfile\"><tableName label=\"%1\"%2 split-every=\"%3\">%1"
                                                  "</tableName></profile>")
                                       .arg(dict, find)
                                       .arg(splitEvery)
                                       .toUtf8(),
                                   edAutho);
        ASSERT_EQ(r.status, 200) << r.text().toStdString();
    }

    QString adminValue(const QString& xquery)
    {
        int status = 0;
        const QString v = QString::fromUtf8(srv.adminQuery(xquery, &status)).trimmed();
        EXPECT_EQ(status, 200) << xquery.toStdString() << ": " << v.toStdString();
        return v;
    }

    // Ids of the result list of a query the editor builds from the template for what was typed.
    QStringList lemIds(const QString& dict, const QString& templ, const QString& typed)
    {
        const auto r = srv.request("GET", QStringLiteral("/vrn/%1?q=%2").arg(dict, createBasexQuery(encodeQuery(typed), templ, dict)),
                                   {}, edAutho);
        EXPECT_EQ(r.status, 200) << r.text().toStdString();
        QStringList ids;
        for (auto it = QRegularExpression(QStringLiteral("<result [^>]*id=\"([^\"]+)\"")).globalMatch(r.text()); it.hasNext();)
            ids << it.next().captured(1);
        ids.sort();
        return ids;
    }
};

TEST_F(ScaleTest, ImportLeavesIndexesCurrentAndSavesKeepPrefixQueriesOnTheTextIndex)
{
    makeDict("imp", 40);
    for (int from = 0; from < 100; from += 25) {
        const auto r = asAdmin("POST", "/vrn_bulk_load/imp/entry", batch("i", from, from + 25, "kad"));
        ASSERT_EQ(r.status, 200) << r.text().toStdString();
    }
    // a duplicate within the request and one already stored are both skipped
    auto r = asAdmin("POST", "/vrn_bulk_load/imp/entry",
                     "<entries xmlns=\"http://www.tei-c.org/ns/1.0\">" + entry("j1", "x") + entry("j1", "y") + entry("i7", "z") +
                         "</entries>");
    EXPECT_TRUE(r.text().startsWith("loaded 1 entry records into imp; skipped 2")) << r.text().toStdString();
    // the parts the load has filled got their indexes on the way, so the end optimizes the last one;
    // the part being filled keeps its attribute index for the id checks of the next batch
    EXPECT_EQ(adminValue("string-join(('imp_1', 'imp_2', 'imp_3') ! db:property(., 'attrindex'), ',')"), "true,true,true");
    r = asAdmin("POST", "/vrn_optimize/imp");
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.text(), "optimized: imp_3");

    // three parts of at most 40 records, each with current indexes kept current from now on
    EXPECT_EQ(adminValue("string-join(sort(db:list()[matches(., '^imp_\\d+$')]), ',')"), "imp_1,imp_2,imp_3");
    for (const char* part : {"imp_1", "imp_2", "imp_3"})
        EXPECT_EQ(adminValue(QStringLiteral("every $p in ('updindex', 'textindex', 'attrindex', 'ftindex') "
                                            "satisfies db:property('%1', $p)").arg(part)),
                  "true")
            << part;
    // an index-backed lookup finds a just-imported entry
    EXPECT_EQ(adminValue("count(db:attribute('imp_3', 'i99', 'xml:id'))"), "1");

    // the lem templates of the sample profile and of new dictionaries: abc* finds what starts-with finds
    QStringList expected;
    for (int i = 0; i < 100; ++i)
        if (QStringLiteral("kad%1").arg(i).startsWith(QLatin1String("kad1")))
            expected << QStringLiteral("i%1").arg(i);
    expected.sort();
    for (const char* file : {"profiles/fa_sample.xml", "templates/profile_template_basex_v001.xml"}) {
        SCOPED_TRACE(file);
        const QString templ = lemTemplate(QString::fromLatin1(file));
        EXPECT_EQ(lemIds("imp", templ, "kad1*"), expected);
        EXPECT_EQ(lemIds("imp", templ, "kad1.*"), expected);
        EXPECT_EQ(lemIds("imp", templ, "kad17"), QStringList{"i17"});
        EXPECT_EQ(lemIds("imp", templ, "*d17"), QStringList{"i17"});
    }

    // a save keeps the text index, and the prefix query finds the change through it
    r = srv.request("PUT", "/vrn/imp/entry/i42", entry("i42", "zarf"), edAutho);
    ASSERT_EQ(r.status, 200) << r.text().toStdString();
    EXPECT_EQ(adminValue("string-join(('imp_1', 'imp_2', 'imp_3') ! db:property(., 'textindex'), ',')"), "true,true,true");
    const QString templ = lemTemplate(QStringLiteral("profiles/fa_sample.xml"));
    EXPECT_EQ(lemIds("imp", templ, "zar*"), QStringList{"i42"});
    EXPECT_FALSE(lemIds("imp", templ, "kad4*").contains("i42"));
}

TEST_F(ScaleTest, BulkLoadsStoreTheRecordsAsSentInPartsOfTheirSize)
{
    makeDict("sent", 7);
    // records inherit the root's namespaces; white space, comments, CDATA and references stay as sent
    const QByteArray body = "<?xml version=\"1.0\"?>\n<entries xmlns=\"http://www.tei-c.org/ns/1.0\" xmlns:x=\"urn:x\">\n"
                            "<entry xml:id=\"s1\"><form><orth>a</orth> <orth>b</orth></form><!-- n --><x:n>&lt;&#x101;<![CDATA[<c>]]></x:n>"
                            "</entry>\n<cit xml:id=\"s2\"/><entry xml:id=\"s1\"/><entry xml:id=\"s3\"/></entries>";
    auto r = asAdmin("POST", "/vrn_bulk_load/sent/entry", body);
    EXPECT_EQ(r.text(), "loaded 2 entry records into sent; skipped 2 (wrong type, no xml:id or id taken)");
    EXPECT_EQ(srv.request("GET", "/vrn/sent/entry/s1", {}, edAutho).text(),
              "<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xmlns:x=\"urn:x\" xml:id=\"s1\"><form><orth>a</orth> <orth>b</orth></form>"
              "<!-- n --><x:n>&lt;\u0101&lt;c&gt;</x:n></entry>");
    EXPECT_TRUE(QRegularExpression("^records/[\\w.-]+\\.xml 2$").match(adminValue("db:open('sent_1') ! (db:path(.) || ' ' || */@n)")).hasMatch());

    // two loads at once still fill each part up to its size only
    auto load = [&](const QString& prefix) {
        for (int from = 0; from < 25; from += 5)
            EXPECT_EQ(asAdmin("POST", "/vrn_bulk_load/sent/entry", batch(prefix, from, from + 5, prefix)).status, 200);
    };
    std::thread other(load, QStringLiteral("p"));
    load(QStringLiteral("q"));
    other.join();
    EXPECT_EQ(adminValue("let $parts := db:list()[matches(., '^sent_\\d+$')] "
                         "return (sum($parts ! sum(db:open(.)/*/@n)), max($parts ! sum(db:open(.)/*/@n)), count($parts))"),
              "52\n7\n8");
    ASSERT_EQ(asAdmin("POST", "/vrn_optimize/sent").status, 200);
    EXPECT_EQ(srv.request("GET", "/vrn_idcheck/sent/q24", {}, edAutho).text(), "<result>1</result>");
}

TEST_F(ScaleTest, AStoreThatFailsLeavesNothingOfItsRequest)
{
    // what the module's query leaves for the front: a part with room, and a new part for the rest
    srv.adminQuery("db:create('rb_1', <records n='1'><entry xml:id='r0'/></records>, 'records/0.xml'), db:create('rb_2')");
    BasexSession s;
    ASSERT_EQ(s.open(QStringLiteral("127.0.0.1"), srv.basexPort(), srv.adminUser(), srv.adminPassword(), 20000),
              BasexSession::LoginResult::Ok);
    const QString body = QStringLiteral("<entries><entry xml:id=\"r1\"/><entry xml:id=\"r2\"/><entry xml:id=\"r3\"/></entries>");
    const BatchStore fill{QStringLiteral("rb_1"), QStringLiteral("records/1.xml"), false, {{1, "entry", "r1"}}};
    const BatchStore fresh{QStringLiteral("rb_2"), QStringLiteral("records/2.xml"), true, {{2, "entry", "r2"}}};
    const BatchStore gone{QStringLiteral("rb_9"), QStringLiteral("records/3.xml"), false, {{3, "entry", "r3"}}};
    QString error;
    EXPECT_FALSE(storeBatches(s, {fill, fresh, gone}, body, &error));
    EXPECT_TRUE(error.contains("rb_9")) << error.toStdString();
    EXPECT_EQ(adminValue("string-join(db:list('rb_1'), ',') || ' ' || db:exists('rb_2')"), "records/0.xml false");

    srv.adminQuery("db:create('rb_2')");
    EXPECT_TRUE(storeBatches(s, {fill, fresh}, body, &error)) << error.toStdString();
    EXPECT_EQ(adminValue("string-join(db:list('rb_1'), ',')"), "records/0.xml,records/1.xml");
    EXPECT_EQ(adminValue("serialize(db:open('rb_2', 'records/2.xml'), map { 'indent': 'no' })"), "<records n=\"1\"><entry xml:id=\"r2\"/></records>");
}

TEST_F(ScaleTest, PartsAreThoseTheProfileNames)
{
    // "fa" names its parts fa_<n>; "fa_2" is a dictionary of its own kept in the database fa_2
    makeDict("fa", 2);
    makeDict("fa_2", 10000, false);
    ASSERT_EQ(asAdmin("POST", "/vrn_bulk_load/fa_2/entry", batch("ft", 0, 2, "ft")).status, 200);
    auto r = asAdmin("POST", "/vrn_bulk_load/fa/entry", batch("fa", 0, 2, "fa"));
    ASSERT_EQ(r.status, 200) << r.text().toStdString();
    ASSERT_EQ(asAdmin("POST", "/vrn_optimize/fa").status, 200);
    EXPECT_EQ(adminValue("string-join(sort(db:list()[matches(., '^fa(_\\d+)*$')]), ',')"), "fa_1,fa_2");
    EXPECT_EQ(srv.request("GET", "/vrn_stats/fa").text().trimmed(),
              "<change when=\"\">2 entries (2 entry, 0 entryFree), 0 examples</change>");
    EXPECT_EQ(srv.request("GET", "/vrn/fa/entry/ft1", {}, edAutho).status, 404);
    EXPECT_EQ(srv.request("GET", "/vrn/fa/entry/fa1", {}, edAutho).status, 200);
    EXPECT_EQ(srv.request("GET", "/vrn/fa_2/entry/ft1", {}, edAutho).status, 200);
    EXPECT_EQ(srv.request("GET", "/vrn_idcheck/fa/ft1", {}, edAutho).text(), "<result>0</result>");
    // the whole-dictionary form of a query reaches fa's part only
    r = srv.request("GET",
                    "/vrn/fa?q=" + TestServer::encode("declare namespace tei='http://www.tei-c.org/ns/1.0'; collection('fa')//tei:entry"),
                    {}, edAutho);
    EXPECT_EQ(r.text().count("<result "), 2) << r.text().toStdString();
    // fa's next part would be the other dictionary's database: refused, nothing stored
    r = asAdmin("POST", "/vrn_bulk_load/fa/entry", batch("fa", 2, 4, "fa"));
    EXPECT_EQ(r.status, 409) << r.text().toStdString();
    EXPECT_EQ(srv.request("GET", "/vrn_stats/fa_2").text().trimmed(),
              "<change when=\"\">2 entries (2 entry, 0 entryFree), 0 examples</change>");
}

TEST_F(ScaleTest, PartsCreatedOrDroppedWhileARequestWaitsAreSeen)
{
    makeDict("grow", 2);
    ASSERT_EQ(asAdmin("POST", "/vrn_bulk_load/grow/entry", batch("g", 0, 2, "g")).status, 200);
    ASSERT_EQ(asAdmin("POST", "/vrn_optimize/grow").status, 200);
    const QString q = "/vrn/grow?q=" + TestServer::encode("declare namespace tei='http://www.tei-c.org/ns/1.0'; collection('grow')//tei:orth");
    // The front has listed the data folder well after its last change; then a write holds the
    // dictionary's part while the request waits for it, and creates or drops a part at its end.
    auto whileHeld = [&](const QString& update, const QString& path) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        EXPECT_EQ(srv.request("GET", "/vrn/grow/entry/g1", {}, edAutho).status, 200);
        std::thread writer([&] { srv.adminQuery(update + ", db:add('grow_1', <x/>, 'x.xml'), update:output(prof:sleep(2500))"); });
        for (int i = 0; i < 100 && adminValue("count(jobs:list-details()[contains(., 'prof:sleep(2500)')])") != "1"; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto r = srv.request("GET", path, {}, edAutho);
        writer.join();
        return r;
    };
    auto r = whileHeld("db:create('grow_2', <entry xmlns='http://www.tei-c.org/ns/1.0' xml:id='g7'><form type='lemma'><orth>g7</orth>"
                       "</form></entry>, 'g7.xml')", "/vrn/grow/entry/g7");
    EXPECT_EQ(r.status, 200) << r.text().toStdString();
    EXPECT_EQ(srv.request("GET", q, {}, edAutho).text().count("<result "), 3);
    r = whileHeld("db:drop('grow_2')", q);
    EXPECT_EQ(r.status, 200) << r.text().toStdString();
    EXPECT_EQ(r.text().count("<result "), 2) << r.text().toStdString();
    EXPECT_EQ(srv.request("GET", "/vrn/grow/entry/g7", {}, edAutho).status, 404);
}

TEST_F(ScaleTest, ReadsAreAnsweredWhileAnImportRuns)
{
    makeDict("rd");
    ASSERT_EQ(asAdmin("POST", "/vrn_bulk_load/rd/entry", batch("r", 0, 50, "r")).status, 200);
    ASSERT_EQ(asAdmin("POST", "/vrn_optimize/rd").status, 200);
    makeDict("bulk");

    std::atomic<bool> importing{true};
    std::atomic<int> importFailures{0};
    std::thread importer([&] {
        for (int from = 0; from < 3000; from += 100)
            if (asAdmin("POST", "/vrn_bulk_load/bulk/entry", batch("b", from, from + 100, "b")).status != 200)
                ++importFailures;
        importing = false;
    });
    int readsDuringImport = 0, failures = 0;
    for (int i = 0; importing && i < 500; ++i) {
        const auto r = srv.request("GET", QStringLiteral("/vrn/rd/entry/r%1").arg(i % 50), {}, edAutho);
        if (r.status != 200 || !r.text().contains(QStringLiteral("xml:id=\"r%1\"").arg(i % 50)))
            ++failures;
        else if (importing)
            ++readsDuringImport;
    }
    importer.join();
    EXPECT_EQ(importFailures, 0);
    EXPECT_EQ(failures, 0);
    EXPECT_GT(readsDuringImport, 0);
    ASSERT_EQ(asAdmin("POST", "/vrn_optimize/bulk").status, 200);
    EXPECT_EQ(srv.request("GET", "/vrn_stats/bulk").text().trimmed(),
              "<change when=\"\">3000 entries (3000 entry, 0 entryFree), 0 examples</change>");
}

TEST_F(ScaleTest, RequestsOfOneDictionaryDoNotWaitForWritesToAnother)
{
    makeDict("rw");
    ASSERT_EQ(asAdmin("POST", "/vrn_bulk_load/rw/entry", batch("w", 0, 5, "w")).status, 200);
    ASSERT_EQ(asAdmin("POST", "/vrn_optimize/rw").status, 200);
    makeDict("held");
    ASSERT_EQ(asAdmin("POST", "/vrn_bulk_load/held/entry", batch("h", 0, 2, "h")).status, 200);

    // a write that holds the other dictionary's part for a few seconds
    std::atomic<bool> holding{true};
    std::thread writer([&] {
        srv.adminQuery("db:add('held_1', <x/>, 'x.xml'), update:output(prof:sleep(6000))");
        holding = false;
    });
    for (int i = 0; i < 100 && adminValue("count(jobs:list-details()[contains(., 'prof:sleep(6000)')])") != "1"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto read = srv.request("GET", "/vrn/rw/entry/w3", {}, edAutho);
    const auto user = srv.request("GET", "/vrn_user/rw", {}, edAutho);
    // saving and deleting a record (which replace or delete its stored document)
    const auto save = srv.request("PUT", "/vrn/rw/entry/w2", srv.request("GET", "/vrn/rw/entry/w2", {}, edAutho).body, edAutho);
    const auto removed = srv.request("DELETE", "/vrn/rw/entry/w4", {}, edAutho);
    const auto lock = srv.request("POST", "/vrn_lock/rw__lcks/w3", {}, edAutho);
    const bool answeredWhileHeld = holding;
    writer.join();
    EXPECT_EQ(read.status, 200) << read.text().toStdString();
    EXPECT_TRUE(read.text().contains("xml:id=\"w3\""));
    EXPECT_EQ(user.text(), "su");
    EXPECT_EQ(save.status, 200) << save.text().toStdString();
    EXPECT_EQ(removed.status, 200) << removed.text().toStdString();
    EXPECT_EQ(srv.request("GET", "/vrn/rw/entry/w4", {}, edAutho).status, 404);
    EXPECT_EQ(lock.text(), "locked: w3 by ed");
    EXPECT_TRUE(answeredWhileHeld);
    // and the held dictionary is answered as usual afterwards
    EXPECT_EQ(srv.request("GET", "/vrn/held/entry/h1", {}, edAutho).status, 200);
}

// The front keeps the databases of recent requests open, which BaseX takes as "opened by another
// process" when asked to rebuild, drop or replace them: every way of doing so through the front
// still works.
TEST_F(ScaleTest, DatabasesKeptOpenCanStillBeRebuiltDroppedAndReplaced)
{
    makeDict("kept", 3);
    ASSERT_EQ(asAdmin("POST", "/vrn_bulk_load/kept/entry", batch("k", 0, 5, "k")).status, 200);
    // seen through a GET query, which closes nothing
    auto keptOpen = [&] {
        const auto r = srv.request("GET", "/rest?query=" + TestServer::encode(
                                              "string-join(sort(distinct-values(admin:sessions()/@database[starts-with(., 'kept')])), ' ')"),
                                   {}, {}, srv.adminUser(), srv.adminPassword());
        EXPECT_EQ(r.status, 200) << r.text().toStdString();
        return r.text().trimmed();
    };
    auto read = [&](const QString& id) { return srv.request("GET", "/vrn/kept/entry/" + id, {}, edAutho).status; };
    ASSERT_EQ(read("k4"), 200);
    EXPECT_EQ(keptOpen(), "kept_1 kept_2 kept__prof");

    // optimizing with all (ends a load, and a load that fills a part)
    auto r = asAdmin("POST", "/vrn_optimize/kept");
    EXPECT_EQ(r.status, 200) << r.text().toStdString();
    EXPECT_EQ(read("k0"), 200);
    r = asAdmin("POST", "/vrn_bulk_load/kept/entry", batch("k", 5, 9, "k"));
    EXPECT_EQ(r.status, 200) << r.text().toStdString();
    EXPECT_EQ(read("k8"), 200);
    EXPECT_EQ(keptOpen(), "kept_1 kept_2 kept_3 kept__prof");

    // replacing and dropping through REST: a document, a command, and a query sent with GET
    r = srv.request("PUT", "/rest/kept_3", "<records n='0'/>", {{"Content-Type", "application/xml"}}, srv.adminUser(), srv.adminPassword());
    EXPECT_EQ(r.status, 201) << r.text().toStdString();
    EXPECT_EQ(read("k8"), 404);
    EXPECT_EQ(read("k0"), 200);
    r = srv.request("DELETE", "/rest/kept_3", {}, {}, srv.adminUser(), srv.adminPassword());
    EXPECT_EQ(r.status, 200) << r.text().toStdString();
    EXPECT_EQ(read("k4"), 200);
    r = srv.request("GET", "/rest?command=" + TestServer::encode("DROP DB kept_2"), {}, {}, srv.adminUser(), srv.adminPassword());
    EXPECT_EQ(r.status, 200) << r.text().toStdString();
    EXPECT_EQ(read("k4"), 404);
    EXPECT_EQ(read("k0"), 200);
    r = srv.request("GET", "/rest?query=" + TestServer::encode("db:drop('kept_1')"), {}, {}, srv.adminUser(), srv.adminPassword());
    EXPECT_EQ(r.status, 200) << r.text().toStdString();
    EXPECT_EQ(read("k0"), 404);
    EXPECT_EQ(keptOpen(), "kept__prof");
}

// The keeper itself, with room for two: the most recently used stay open (BaseX refuses to drop
// them), a hold closes its dictionary's and keeps them closed, and idle ones are closed.
TEST_F(ScaleTest, KeptDatabasesAreTheRecentOnesUntilHeldOrIdle)
{
    ASSERT_EQ(adminValue("for $n in ('kp_a', 'kp_b', 'kp_c') return db:create($n), update:output('ok')"), "ok");
    auto drop = [&](const QString& db) {
        int status = 0;
        srv.adminQuery(QStringLiteral("db:drop('%1')").arg(db), &status);
        return status;
    };
    DatabasePins pins(QStringLiteral("127.0.0.1"), srv.basexPort(), srv.adminUser(), srv.adminPassword(), 20000, 2);
    pins.keepOpen({"kp_a", "kp_b"});
    pins.keepOpen({"kp_c", "kp_missing", "kp_b"});
    EXPECT_EQ(pins.openNames(), (QStringList{"kp_b", "kp_c"}));
    EXPECT_NE(drop("kp_c"), 200);
    {
        DatabasePins::Hold hold(&pins, {"kp_c"});
        pins.keepOpen({"kp_c"});
        EXPECT_EQ(pins.openNames(), QStringList{"kp_b"});
        EXPECT_EQ(drop("kp_c"), 200);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pins.closeIdle(10);
    EXPECT_TRUE(pins.openNames().isEmpty());
    EXPECT_EQ(drop("kp_a"), 200);
    EXPECT_EQ(drop("kp_b"), 200);
}

} // namespace
