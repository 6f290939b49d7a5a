// Creating dictionaries on the private server through the import, as the "New Dictionary" page
// does: companion databases, bulk load batches, parts of "Split every" entries queried as one,
// statistics, dropping, and files that hold nothing to import.
#include "dbList.h"
#include "dictExport.h"
#include "dictionaryImport.h"
#include "sha256.h"
#include "testEnv.h"
#include "testServer.h"
#include "xmlDoc.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A TEI file of count entries (ids e1 ...), with a header and two examples.
QString teiFixture(const QString& name, int count, bool withDiv = true)
{
    QString entries;
    for (int i = 1; i <= count; ++i)
        entries += QStringLiteral("<entry xml:id=\"e%1\"><form type=\"lemma\"><orth>word%1</orth></form>"
                                  "<sense><cit type=\"translation\"><quote>gloss %1</quote></cit></sense></entry>\n")
                       .arg(i);
    const QString body = withDiv ? QStringLiteral("<div type=\"entries\">%1</div><div type=\"examples\">"
                                                  "<cit xml:id=\"x1\" type=\"example\"><quote>one</quote></cit>"
                                                  "<cit xml:id=\"x2\" type=\"example\"><quote>two</quote></cit></div>")
                                       .arg(entries)
                                 : entries;
    const QString path = makeTempDir() + QLatin1Char('/') + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">"
                           "<teiHeader><fileDesc><titleStmt><title>Fixture %1</title></titleStmt></fileDesc></teiHeader>"
                           "<text><body>%2</body></text></TEI>")
                .arg(name, body)
                .toUtf8());
    return path;
}

NewDictionary newDictionary(const QString& name, const QString& file)
{
    TestServer& s = TestServer::instance();
    NewDictionary d;
    d.host = s.baseUrl();
    d.name = name;
    d.importFile = file;
    d.isoLabel = QStringLiteral("xx");
    d.splitEvery = QStringLiteral("100");
    d.bulkSize = 100;
    d.adminUser = s.adminUser();
    d.adminPassword = s.adminPassword();
    d.programDir = testProgramDir();
    return d;
}

struct ImportRun {
    ImportOutcome outcome;
    QStringList answers;
    QStringList log;
    int progressSignals = 0;
};

ImportRun runImport(const NewDictionary& d)
{
    ImportRun r;
    DictionaryImport import;
    QObject::connect(&import, &DictionaryImport::batchAnswer, [&](const QString& a) { r.answers << a; });
    QObject::connect(&import, &DictionaryImport::logLine, [&](const QString& l, bool) { r.log << l; });
    QObject::connect(&import, &DictionaryImport::progress, [&](int, int) { ++r.progressSignals; });
    QSignalSpy done(&import, &DictionaryImport::finished);
    EXPECT_TRUE(import.start(d));
    // the spy records from the import's thread: a quick end may come before the wait begins
    EXPECT_TRUE(!done.isEmpty() || done.wait(120000));
    if (!done.isEmpty())
        r.outcome = done.first().first().value<ImportOutcome>();
    QCoreApplication::processEvents();
    return r;
}

QStringList allDatabases()
{
    TestServer& s = TestServer::instance();
    HttpClient http;
    QStringList names;
    for (const QString& line : listDatabases(http, s.baseUrl(), s.adminUser(), s.adminPassword(), false).lines)
        names << dbNameOfLine(line);
    return names;
}

} // namespace

TEST(DictionaryImportServer, twoHundredFiftyEntriesInBatchesOfOneHundredSplitEveryHundredQueriedAsOne)
{
    TestServer& s = TestServer::instance();
    ASSERT_TRUE(s.ok()) << qPrintable(s.error());
    const ImportRun r = runImport(newDictionary(QStringLiteral("imp250"), teiFixture(QStringLiteral("imp250.xml"), 250)));
    ASSERT_TRUE(r.outcome.created) << r.outcome.error.toStdString();
    EXPECT_EQ(r.answers, (QStringList{QStringLiteral("loaded 1 entry records into imp250"), QStringLiteral("loaded 100 entry records into imp250"),
                                      QStringLiteral("loaded 100 entry records into imp250"), QStringLiteral("loaded 49 entry records into imp250"),
                                      QStringLiteral("loaded 1 cit records into imp250"), QStringLiteral("loaded 1 cit records into imp250")}));
    EXPECT_EQ(r.outcome.loaded, (QList<int>{250, 0, 2}));
    EXPECT_EQ(r.progressSignals, 6);
    EXPECT_TRUE(r.outcome.problems.isEmpty()) << r.outcome.problems.join(QLatin1Char('\n')).toStdString();

    const QStringList dbs = allDatabases();
    for (const char* name : {"imp250__prof", "imp250__hist", "imp250__lcks", "imp250__skel", "imp250_1", "imp250_2", "imp250_3"})
        EXPECT_TRUE(dbs.contains(QString::fromLatin1(name))) << name << " in " << dbs.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(dbs.contains(QStringLiteral("imp250_4")));

    // The skeleton carries the file's header; the profile names the parts.
    const TestHttpReply skel = s.request("GET", QStringLiteral("/rest/imp250__skel"), {}, {}, s.adminUser(), s.adminPassword());
    const TestHttpReply skelDoc = s.request("GET", QStringLiteral("/rest/imp250__skel/imp250__skel.xml"), {}, {}, s.adminUser(), s.adminPassword());
    EXPECT_TRUE(skelDoc.text().contains(QStringLiteral("Fixture imp250.xml"))) << skel.text().toStdString() << skelDoc.text().toStdString();

    // A user of the dictionary queries all three parts at once.
    const QByteArray hash = sha256Encrypt(QStringLiteral("pw")).toUtf8();
    ASSERT_LT(s.request("POST", QStringLiteral("/vrn_users"), "<user name=\"imp\" dict=\"imp250\" pw=\"" + hash + "\" dt=\"\"/>",
                        {{"Content-Type", "application/xml"}}, s.adminUser(), s.adminPassword())
                  .status,
              300);
    const TestHttpReply q = s.request(
        "GET",
        QStringLiteral("/vrn/imp250?q=") + TestServer::encode(QStringLiteral("declare namespace tei='http://www.tei-c.org/ns/1.0';collection('imp250')//tei:entry"))
            + QStringLiteral("&resSel=&langid="),
        {}, {{"autho", "imp:" + hash}});
    ASSERT_EQ(q.status, 200) << q.text().toStdString();
    EXPECT_EQ(q.text().count(QStringLiteral("<result ")), 250);
    EXPECT_TRUE(q.text().contains(QStringLiteral("id=\"e1\""))) ;
    EXPECT_TRUE(q.text().contains(QStringLiteral("id=\"e250\"")));

    HttpClient http;
    EXPECT_EQ(dictionaryStatistics(http, s.baseUrl(), QStringLiteral("vrn_stats"), QStringLiteral("imp250"), QDate(2026, 1, 2)),
              QStringLiteral("<change when=\"2026-01-02\">250 entries (250 entry, 0 entryFree), 2 examples</change>"));

    // Loading the same file again adds nothing: every id is taken, and the import says so.
    const ImportRun again = runImport(newDictionary(QStringLiteral("imp250"), teiFixture(QStringLiteral("imp250b.xml"), 250)));
    ASSERT_TRUE(again.outcome.created) << again.outcome.error.toStdString();
    EXPECT_EQ(again.outcome.skipped, 252);
    EXPECT_TRUE(again.outcome.problems.join(QLatin1Char('\n')).contains(QStringLiteral("252 records were skipped by the server")));
}

TEST(DictionaryImportServer, filesWithNothingToImportCreateNoDatabase)
{
    struct Case {
        const char* what;
        const char* dict;
        QString file;
        const char* problem;
    };
    const QString bad = makeTempDir() + QStringLiteral("/bad.xml");
    QFile f(bad);
    f.open(QIODevice::WriteOnly);
    f.write("<TEI><text>");
    f.close();
    const Case cases[] = {
        {"entries outside a div", "imp_nodiv", teiFixture(QStringLiteral("nodiv.xml"), 5, false), "5 entries are not inside <div type=\"entries\">"},
        {"not well-formed", "imp_bad", bad, nullptr},
        {"no file", "imp_none", QStringLiteral("/nonexistent/file.xml"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImportRun r = runImport(newDictionary(QString::fromLatin1(c.dict), c.file));
        EXPECT_FALSE(r.outcome.created);
        EXPECT_TRUE(r.outcome.error.contains(QStringLiteral("Nothing to import: the file has no entry"))) << r.outcome.error.toStdString();
        if (c.problem)
            EXPECT_TRUE(r.outcome.problems.join(QLatin1Char('\n')).contains(QString::fromUtf8(c.problem)))
                << r.outcome.problems.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(r.answers.isEmpty());
        const QStringList dbs = allDatabases();
        EXPECT_FALSE(dbs.contains(QString::fromLatin1(c.dict) + QStringLiteral("__prof")));
    }
}

TEST(DictionaryImportServer, listingWithWrongCredentialsIsDeniedAndDropRemovesOneDatabase)
{
    TestServer& s = TestServer::instance();
    HttpClient http;
    const DbListing denied = listDatabases(http, s.baseUrl(), s.adminUser(), QStringLiteral("wrong"), true);
    EXPECT_TRUE(denied.denied);
    EXPECT_EQ(denied.emptyMessage(), QStringLiteral("No results!\r\n   Check address and credentials."));
    const DbListing down = listDatabases(http, QStringLiteral("http://127.0.0.1:1"), s.adminUser(), s.adminPassword(), true);
    EXPECT_TRUE(down.failed);
    EXPECT_EQ(down.emptyMessage(), QStringLiteral("Is Basex-http running?"));
    // credentials were for those requests only
    EXPECT_FALSE(http.basicAuthentication());

    ASSERT_LT(s.request("PUT", QStringLiteral("/rest/dropme"), "<a/>", {}, s.adminUser(), s.adminPassword()).status, 300);
    ASSERT_LT(s.request("PUT", QStringLiteral("/rest/dropme__hist"), "<a/>", {}, s.adminUser(), s.adminPassword()).status, 300);
    const DbListing before = listDatabases(http, s.baseUrl(), s.adminUser(), s.adminPassword(), true);
    EXPECT_TRUE(namesStartingWith(before, QStringLiteral("dropme")).contains(QStringLiteral("dropme")));
    EXPECT_FALSE(namesStartingWith(before, QStringLiteral("dropme")).contains(QStringLiteral("dropme__hist"))); // No Suffixes
    dropDatabase(http, s.baseUrl(), QStringLiteral("dropme"), s.adminUser(), s.adminPassword());
    const QStringList after = allDatabases();
    EXPECT_FALSE(after.contains(QStringLiteral("dropme")));
    EXPECT_TRUE(after.contains(QStringLiteral("dropme__hist")));
}

TEST(DictionaryExportServer, wholeDictionaryAndListedRecordsGiveWellFormedTeiWithEveryEntry)
{
    TestServer& s = TestServer::instance();
    NewDictionary d = newDictionary(QStringLiteral("exp_dict"), teiFixture(QStringLiteral("exp.xml"), 120));
    d.splitEvery = QStringLiteral("50");
    const ImportRun r = runImport(d);
    ASSERT_TRUE(r.outcome.created) << r.outcome.error.toStdString();

    // A save puts an older version into the history: the export still has each entry once.
    const QByteArray hash = sha256Encrypt(QStringLiteral("pw")).toUtf8();
    ASSERT_LT(s.request("POST", QStringLiteral("/vrn_users"), "<user name=\"ex\" dict=\"exp_dict\" pw=\"" + hash + "\" dt=\"\"/>",
                        {{"Content-Type", "application/xml"}}, s.adminUser(), s.adminPassword())
                  .status,
              300);
    const TestHttpReply put = s.request("PUT", QStringLiteral("/vrn/exp_dict/entry/e7"),
                                        "<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"e7\"><form type=\"lemma\"><orth>changed</orth></form></entry>",
                                        {{"autho", "ex:" + hash}, {"Content-Type", "application/xml"}});
    ASSERT_EQ(put.status, 200) << put.text().toStdString();

    const QString out = makeTempDir() + QStringLiteral("/whole.xml");
    HttpClient http;
    QStringList log;
    const ExportCount c = downloadDictionary(http, s.baseUrl(), QStringLiteral("exp_dict"), s.adminUser(), s.adminPassword(), out,
                                             [&](const QString& l) { log << l; }, {});
    ASSERT_TRUE(c.error.isEmpty()) << c.error.toStdString();
    EXPECT_EQ(c.entries, 120) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(c.examples, 2);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    XmlDoc doc(QString::fromUtf8(f.readAll()));
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(doc.select(QStringLiteral("/tei:TEI/tei:text/tei:body/tei:div[@type='entries']/tei:entry")).size(), 120);
    for (const char* id : {"e1", "e50", "e51", "e120"})
        EXPECT_EQ(doc.select(QStringLiteral("//tei:entry[@xml:id='%1']").arg(QString::fromLatin1(id))).size(), 1) << id;
    EXPECT_EQ(doc.text(QStringLiteral("//tei:entry[@xml:id='e7']//tei:orth")), QStringLiteral("changed"));
    EXPECT_EQ(doc.select(QStringLiteral("//tei:div[@type='examples']/tei:cit")).size(), 2);
    EXPECT_EQ(doc.text(QStringLiteral("/tei:TEI/tei:teiHeader//tei:title")), QStringLiteral("Fixture exp.xml"));
    EXPECT_TRUE(log.contains(QStringLiteral("Merging done")));
    // without administrator credentials nothing is fetched
    EXPECT_EQ(downloadDictionary(http, s.baseUrl(), QStringLiteral("exp_dict"), s.adminUser(), QString(), out, {}, {}).error,
              QStringLiteral("ID and Password needed"));

    // The records of a result list, one by one: entries and examples, other kinds dropped.
    const QString listed = makeTempDir() + QStringLiteral("/listed.xml");
    const ExportCount lc = exportRecords(http, s.baseUrl(), QStringLiteral("exp_dict"), QStringLiteral("ex"), QString::fromUtf8(hash),
                                         {{QStringLiteral("entry"), QStringLiteral("e3")}, {QStringLiteral("cit"), QStringLiteral("x2")},
                                          {QStringLiteral("mods"), QStringLiteral("m1")}, {QStringLiteral("entry"), QStringLiteral("e99")}},
                                         listed, {}, {});
    ASSERT_TRUE(lc.error.isEmpty()) << lc.error.toStdString();
    EXPECT_EQ(lc.entries, 2);
    EXPECT_EQ(lc.examples, 1);
    QFile lf(listed);
    ASSERT_TRUE(lf.open(QIODevice::ReadOnly));
    XmlDoc ldoc(QString::fromUtf8(lf.readAll()));
    ASSERT_TRUE(ldoc.ok());
    EXPECT_EQ(ldoc.select(QStringLiteral("//tei:div[@type='entries']/tei:entry")).size(), 2);
    EXPECT_EQ(ldoc.select(QStringLiteral("//tei:div[@type='examples']/tei:cit[@xml:id='x2']")).size(), 1);
    EXPECT_EQ(ldoc.text(QStringLiteral("/tei:TEI/tei:teiHeader//tei:title")), QStringLiteral("Fixture exp.xml"));
}
