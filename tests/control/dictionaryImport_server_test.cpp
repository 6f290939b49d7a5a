// Creating dictionaries on the private server through the import, as the "New Dictionary" page
// does: companion databases, bulk load batches, parts of "Split every" entries queried as one,
// statistics, dropping, and files that hold nothing to import.
#include "dbList.h"
#include "dictExport.h"
#include "dictionaryImport.h"
#include "editorSession.h"
#include "fileutil.h"
#include "profile.h"
#include "queryTemplates.h"
#include "scriptedHttpServer.h"
#include "sha256.h"
#include "testEnv.h"
#include "testServer.h"
#include "xmlDoc.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// A TEI file of count entries (ids e1 ...), with a header and two examples.
QString teiFixture(const QString& name, int count, bool withDiv = true)
{
    // Each entry has id e<i>, orth word<i> and a translation quote gloss <i>, so ids run from e1
    // to e<count>.
    QString entries;
    for (int i = 1; i <= count; ++i)
        entries += QStringLiteral("<entry xml:id=\"e%1\"><form type=\"lemma\"><orth>word%1</orth></form>"
                                  "<sense><cit type=\"translation\"><quote>gloss %1</quote></cit></sense></entry>\n")
                       .arg(i);
    // With withDiv the entries go into an entries div, followed by an examples div with x1 and x2;
    // without it the entries sit directly in the body and there are no examples.
    const QString body = withDiv ? QStringLiteral("<div type=\"entries\">%1</div><div type=\"examples\">"
                                                  "<cit xml:id=\"x1\" type=\"example\"><quote>one</quote></cit>"
                                                  "<cit xml:id=\"x2\" type=\"example\"><quote>two</quote></cit></div>")
                                       .arg(entries)
                                 : entries;
    const QString path = makeTempDir() + QLatin1Char('/') + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    // The file name becomes the header's title, which the skeleton and export checks look for
    // later.
    f.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">"
                           "<teiHeader><fileDesc><titleStmt><title>Fixture %1</title></titleStmt></fileDesc></teiHeader>"
                           "<text><body>%2</body></text></TEI>")
                .arg(name, body)
                .toUtf8());
    return path;
}

// Fills a NewDictionary for the shared test server with its admin credentials, label xx, split
// every 100 and bulk size 100; tests change fields afterwards.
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

// What one import reported through its signals, as runImport collects it.
struct ImportRun {
    ImportOutcome outcome;
    QStringList answers;
    QStringList log;
    // Counts progress signals; runImport compares the count with cancelAt to stop an import
    // part-way.
    int progressSignals = 0;
};

// With cancelAt > 0 the import is cancelled as that request goes out (as the "Cancel" button
// would while it runs).
ImportRun runImport(const NewDictionary& d, int cancelAt = 0)
{
    // Collects batch answers, log lines and progress from the signals, then waits up to two
    // minutes for finished and takes the ImportOutcome it carries.
    ImportRun r;
    DictionaryImport import;
    QObject::connect(&import, &DictionaryImport::batchAnswer, [&](const QString& a) { r.answers << a; });
    QObject::connect(&import, &DictionaryImport::logLine, [&](const QString& l, bool) { r.log << l; });
    QObject::connect(&import, &DictionaryImport::progress, [&](int, int) {
        // Cancels when the count reaches cancelAt; with the default 0 the pre-incremented count
        // never equals it, so the import runs to its end.
        if (++r.progressSignals == cancelAt)
            import.cancel();
    });
    QSignalSpy done(&import, &DictionaryImport::finished);
    EXPECT_TRUE(import.start(d));
    // the spy records from the import's thread: a quick end may come before the wait begins
    EXPECT_TRUE(!done.isEmpty() || done.wait(120000));
    if (!done.isEmpty())
        r.outcome = done.first().first().value<ImportOutcome>();
    // Delivers any events still waiting before import goes out of scope.
    QCoreApplication::processEvents();
    return r;
}

// Names of every database on the test server, taken from the listing lines with the size column
// cut off.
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
    // Entries go in batches of 1, 100, 100 and 49, and the two examples as 1 and 1, because the
    // first batch of each kind holds one record and the next holds the rest, here just one.
    EXPECT_EQ(r.answers, (QStringList{QStringLiteral("loaded 1 entry records into imp250"), QStringLiteral("loaded 100 entry records into imp250"),
                                      QStringLiteral("loaded 100 entry records into imp250"), QStringLiteral("loaded 49 entry records into imp250"),
                                      QStringLiteral("loaded 1 cit records into imp250"), QStringLiteral("loaded 1 cit records into imp250")}));
    // Loaded counts go entry, entryFree, cit: 250 entries, no entryFree and two examples.
    EXPECT_EQ(r.outcome.loaded, (QList<int>{250, 0, 2}));
    // One progress signal per batch: four for entries and two for examples.
    EXPECT_EQ(r.progressSignals, 6);
    EXPECT_TRUE(r.outcome.problems.isEmpty()) << r.outcome.problems.join(QLatin1Char('\n')).toStdString();

    const QStringList dbs = allDatabases();
    // The four companions, plus three parts, since 250 records split every 100 fill 100, 100 and
    // 50.
    for (const char* name : {"imp250__prof", "imp250__hist", "imp250__lcks", "imp250__skel", "imp250_1", "imp250_2", "imp250_3"})
        EXPECT_TRUE(dbs.contains(QString::fromLatin1(name))) << name << " in " << dbs.join(QLatin1Char(' ')).toStdString();
    // No fourth part: the split ends at 250 records.
    EXPECT_FALSE(dbs.contains(QStringLiteral("imp250_4")));

    // The skeleton carries the file's header; the profile names the parts.
    const TestHttpReply skel = s.request("GET", QStringLiteral("/rest/imp250__skel"), {}, {}, s.adminUser(), s.adminPassword());
    const TestHttpReply skelDoc = s.request("GET", QStringLiteral("/rest/imp250__skel/imp250__skel.xml"), {}, {}, s.adminUser(), s.adminPassword());
    // The listing of the skeleton database is printed only when the document check fails.
    EXPECT_TRUE(skelDoc.text().contains(QStringLiteral("Fixture imp250.xml"))) << skel.text().toStdString() << skelDoc.text().toStdString();

    // A user of the dictionary queries all three parts at once.
    const QByteArray hash = sha256Encrypt(QStringLiteral("pw")).toUtf8();
    // Registers user imp for imp250 through vrn_users with the SHA-256 hash of pw; any status
    // below 300 counts as done.
    ASSERT_LT(s.request("POST", QStringLiteral("/vrn_users"), "<user name=\"imp\" dict=\"imp250\" pw=\"" + hash + "\" dt=\"\"/>",
                        {{"Content-Type", "application/xml"}}, s.adminUser(), s.adminPassword())
                  .status,
              300);
    // The query names collection('imp250') and the user sends autho as name:hash; the answer holds
    // results from all three parts.
    const TestHttpReply q = s.request(
        "GET",
        QStringLiteral("/vrn/imp250?q=") + TestServer::encode(QStringLiteral("declare namespace tei='http://www.tei-c.org/ns/1.0';collection('imp250')//tei:entry"))
            + QStringLiteral("&resSel=&langid="),
        {}, {{"autho", "imp:" + hash}});
    ASSERT_EQ(q.status, 200) << q.text().toStdString();
    // One result element per entry, 250 in all, with the first and the last id both present.
    EXPECT_EQ(q.text().count(QStringLiteral("<result ")), 250);
    EXPECT_TRUE(q.text().contains(QStringLiteral("id=\"e1\""))) ;
    EXPECT_TRUE(q.text().contains(QStringLiteral("id=\"e250\"")));

    HttpClient http;
    // The statistics line takes the given day and counts entries by kind, plus the examples.
    EXPECT_EQ(dictionaryStatistics(http, s.baseUrl(), QStringLiteral("vrn_stats"), QStringLiteral("imp250"), QDate(2026, 1, 2)),
              QStringLiteral("<change when=\"2026-01-02\">250 entries (250 entry, 0 entryFree), 2 examples</change>"));

    // Loading the same file again adds nothing: every id is taken, and the import says so.
    const ImportRun again = runImport(newDictionary(QStringLiteral("imp250"), teiFixture(QStringLiteral("imp250b.xml"), 250)));
    ASSERT_TRUE(again.outcome.created) << again.outcome.error.toStdString();
    // A second file with the same ids has all 252 records (250 entries and 2 examples) skipped by
    // the server.
    EXPECT_EQ(again.outcome.skipped, 252);
    EXPECT_TRUE(again.outcome.problems.join(QLatin1Char('\n')).contains(QStringLiteral("252 records were skipped by the server")));
}

TEST(DictionaryImportServer, filesWithNothingToImportCreateNoDatabase)
{
    // Each case pairs a dictionary name with a file the import cannot use; problem is null in all
    // three, so only the error is compared.
    struct Case {
        const char* what;
        const char* dict;
        QString file;
        const char* problem;
    };
    const QString bad = makeTempDir() + QStringLiteral("/bad.xml");
    QFile f(bad);
    f.open(QIODevice::WriteOnly);
    // A TEI start without its end, so the file is not well-formed.
    f.write("<TEI><text>");
    f.close();
    const Case cases[] = {
        {"no entries", "imp_noentries", teiFixture(QStringLiteral("noentries.xml"), 0, false), nullptr},
        {"not well-formed", "imp_bad", bad, nullptr},
        {"no file", "imp_none", QStringLiteral("/nonexistent/file.xml"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImportRun r = runImport(newDictionary(QString::fromLatin1(c.dict), c.file));
        // All three end with the same nothing-to-import error, whether the file has no entries, is
        // broken or does not exist.
        EXPECT_FALSE(r.outcome.created);
        EXPECT_TRUE(r.outcome.error.contains(QStringLiteral("Nothing to import: the file has no entry"))) << r.outcome.error.toStdString();
        if (c.problem)
            EXPECT_TRUE(r.outcome.problems.join(QLatin1Char('\n')).contains(QString::fromUtf8(c.problem)))
                << r.outcome.problems.join(QLatin1Char('\n')).toStdString();
        // No batch was answered, and no profile database was made for the name.
        EXPECT_TRUE(r.answers.isEmpty());
        const QStringList dbs = allDatabases();
        EXPECT_FALSE(dbs.contains(QString::fromLatin1(c.dict) + QStringLiteral("__prof")));
    }
}

TEST(DictionaryImportServer, listingWithWrongCredentialsIsDeniedAndDropRemovesOneDatabase)
{
    TestServer& s = TestServer::instance();
    HttpClient http;
    // A wrong password sets denied and an unreachable port sets failed, and each gives its own
    // empty-listing message.
    const DbListing denied = listDatabases(http, s.baseUrl(), s.adminUser(), QStringLiteral("wrong"), true);
    EXPECT_TRUE(denied.denied);
    EXPECT_EQ(denied.emptyMessage(), QStringLiteral("No results!\r\n   Check address and credentials."));
    const DbListing down = listDatabases(http, QStringLiteral("http://127.0.0.1:1"), s.adminUser(), s.adminPassword(), true);
    EXPECT_TRUE(down.failed);
    EXPECT_EQ(down.emptyMessage(), QStringLiteral("Is Basex-http running?"));
    // credentials were for those requests only
    EXPECT_FALSE(http.basicAuthentication());

    // A PUT under /rest creates each database with one document.
    ASSERT_LT(s.request("PUT", QStringLiteral("/rest/dropme"), "<a/>", {}, s.adminUser(), s.adminPassword()).status, 300);
    ASSERT_LT(s.request("PUT", QStringLiteral("/rest/dropme__hist"), "<a/>", {}, s.adminUser(), s.adminPassword()).status, 300);
    const DbListing before = listDatabases(http, s.baseUrl(), s.adminUser(), s.adminPassword(), true);
    EXPECT_TRUE(namesStartingWith(before, QStringLiteral("dropme")).contains(QStringLiteral("dropme")));
    // namesStartingWith leaves out companion names such as dropme__hist.
    EXPECT_FALSE(namesStartingWith(before, QStringLiteral("dropme")).contains(QStringLiteral("dropme__hist"))); // No Suffixes
    // Drop removes only the named database; its history companion stays, as the next checks show.
    dropDatabase(http, s.baseUrl(), QStringLiteral("dropme"), s.adminUser(), s.adminPassword());
    const QStringList after = allDatabases();
    EXPECT_FALSE(after.contains(QStringLiteral("dropme")));
    EXPECT_TRUE(after.contains(QStringLiteral("dropme__hist")));
}

TEST(DictionaryExportServer, wholeDictionaryAndListedRecordsGiveWellFormedTeiWithEveryEntry)
{
    TestServer& s = TestServer::instance();
    // 120 entries split every 50 make three parts of 50, 50 and 20.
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
    // A user save of e7 through vrn replaces its orth, and the export must show the new text.
    const TestHttpReply put = s.request("PUT", QStringLiteral("/vrn/exp_dict/entry/e7"),
                                        "<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"e7\"><form type=\"lemma\"><orth>changed</orth></form></entry>",
                                        {{"autho", "ex:" + hash}, {"Content-Type", "application/xml"}});
    ASSERT_EQ(put.status, 200) << put.text().toStdString();

    const QString out = makeTempDir() + QStringLiteral("/whole.xml");
    HttpClient http;
    QStringList log;
    // The whole dictionary is fetched with admin credentials into out; the collected log lines are
    // printed if the count is wrong.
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
    // Ids at both ends, and on both sides of the boundary at 50 records, appear exactly once.
    for (const char* id : {"e1", "e50", "e51", "e120"})
        EXPECT_EQ(doc.select(QStringLiteral("//tei:entry[@xml:id='%1']").arg(QString::fromLatin1(id))).size(), 1) << id;
    // The exported e7 is the changed version, not the one moved to the history.
    EXPECT_EQ(doc.text(QStringLiteral("//tei:entry[@xml:id='e7']//tei:orth")), QStringLiteral("changed"));
    EXPECT_EQ(doc.select(QStringLiteral("//tei:div[@type='examples']/tei:cit")).size(), 2);
    EXPECT_EQ(doc.text(QStringLiteral("/tei:TEI/tei:teiHeader//tei:title")), QStringLiteral("Fixture exp.xml"));
    EXPECT_TRUE(log.contains(QStringLiteral("Merging done")));
    // without administrator credentials nothing is fetched
    EXPECT_EQ(downloadDictionary(http, s.baseUrl(), QStringLiteral("exp_dict"), s.adminUser(), QString(), out, {}, {}).error,
              QStringLiteral("ID and Password needed"));

    // The records of a result list, one by one: entries and examples, other kinds dropped.
    const QString listed = makeTempDir() + QStringLiteral("/listed.xml");
    // Fetched as user ex with its hash: entries e3 and e99 and example x2 are written, and the
    // mods record is dropped.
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

TEST(DictionaryImportServer, aStoppedImportIsMarkedUnfinishedListedAsSuchAndCreatingAgainLoadsTheRest)
{
    TestServer& s = TestServer::instance();
    ASSERT_TRUE(s.ok()) << qPrintable(s.error());
    const NewDictionary d = newDictionary(QStringLiteral("imp_half"), teiFixture(QStringLiteral("half.xml"), 250));
    HttpClient http;
    // Names of databases whose listing line ends with the unfinished-import mark.
    auto markedLines = [&] {
        QStringList marked;
        for (const QString& line : listDatabases(http, s.baseUrl(), s.adminUser(), s.adminPassword(), false).lines)
            if (line.endsWith(unfinishedImportMark()))
                marked << dbNameOfLine(line);
        return marked;
    };

    // cancelled as the second batch goes out: 1 + 100 records are in
    const ImportRun half = runImport(d, 2);
    // A cancelled import is not created but marked unfinished; two batch answers came back, for 1
    // and 100 records.
    EXPECT_FALSE(half.outcome.created);
    EXPECT_TRUE(half.outcome.unfinished);
    EXPECT_EQ(half.answers.size(), 2);
    // 252 is the 250 entries plus the file's two examples.
    EXPECT_TRUE(half.outcome.error.endsWith(unfinishedImportMessage(QStringLiteral("imp_half"), 101, 252)))
        << half.outcome.error.toStdString();
    EXPECT_EQ(unfinishedImportMessage(QStringLiteral("imp_half"), 101, 252),
              QStringLiteral("imp_half not created: 101 of 252 entries loaded; Create again with the same name to load the rest"));
    const QStringList marked = markedLines();
    // 101 records split every 100 fill imp_half_1 and start imp_half_2; both carry the mark, as
    // does the skeleton, while the profile database does not.
    for (const char* name : {"imp_half__skel", "imp_half_1", "imp_half_2"})
        EXPECT_TRUE(marked.contains(QString::fromLatin1(name))) << name << " in " << marked.join(' ').toStdString();
    EXPECT_FALSE(marked.contains(QStringLiteral("imp_half__prof")));
    // the header is still where the editors look for it
    EXPECT_TRUE(s.request("GET", QStringLiteral("/rest/imp_half__skel/imp_half__skel.xml"), {}, {}, s.adminUser(), s.adminPassword())
                    .text().contains(QStringLiteral("Fixture half.xml")));

    // created again with the same name: the rest is loaded, nothing twice, the mark is gone
    const ImportRun rest = runImport(d);
    ASSERT_TRUE(rest.outcome.created) << rest.outcome.error.toStdString();
    // The second run finds the mark and resumes: all 252 records are present, and the 101 already
    // there are skipped while the other 151 are sent.
    EXPECT_TRUE(rest.outcome.resumed);
    EXPECT_EQ(rest.outcome.present, 252);
    EXPECT_EQ(rest.outcome.skipped, 101);
    EXPECT_TRUE(rest.outcome.problems.isEmpty()) << rest.outcome.problems.join('\n').toStdString();
    // After the two runs the statistics count each entry once.
    EXPECT_EQ(dictionaryStatistics(http, s.baseUrl(), QStringLiteral("vrn_stats"), QStringLiteral("imp_half"), QDate(2026, 1, 2)),
              QStringLiteral("<change when=\"2026-01-02\">250 entries (250 entry, 0 entryFree), 2 examples</change>"));
    // The mark is removed once the dictionary is complete.
    EXPECT_TRUE(markedLines().isEmpty()) << markedLines().join(' ').toStdString();
}

TEST(DictionaryImportServer, aBatchThatFailsTwiceStopsTheImportAndNothingMoreIsSent)
{
    // the companions and the mark go in, the first batch too; the second fails, and so does its retry
    ScriptedHttpServer server;
    // Replies go out in request order: 404 to the check for an unfinished import, 201 to the four
    // companion PUTs and the mark PUT, 200 to the first batch, then 500 to the second batch and
    // one last scripted reply for its retry.
    server.enqueue(404, QStringLiteral("no unfinished import"));
    for (int i = 0; i < 5; ++i)
        server.enqueue(201, QString());
    server.enqueue(200, QStringLiteral("loaded 1 entry records into imp_dead"));
    server.enqueue(ScriptedReply{500, "disk full", QStringLiteral("text/plain"), false});
    server.enqueue(ScriptedReply{0, {}, {}, true});
    NewDictionary d = newDictionary(QStringLiteral("imp_dead"), teiFixture(QStringLiteral("dead.xml"), 250));
    d.host = server.baseUrl();
    const ImportRun r = runImport(d);
    EXPECT_FALSE(r.outcome.created);
    EXPECT_TRUE(r.outcome.unfinished);
    // The failing batch is retried once, and the outcome counts that retry.
    EXPECT_EQ(r.outcome.retries, 1);
    // Only the one-record first batch is in: 1 of 252.
    EXPECT_TRUE(r.outcome.error.endsWith(unfinishedImportMessage(QStringLiteral("imp_dead"), 1, 252))) << r.outcome.error.toStdString();
    QStringList sent;
    for (const RecordedRequest& q : server.requests())
        sent << q.method + QLatin1Char(' ') + q.target;
    // Exactly nine requests: the check, five PUTs, the first batch, the failing one and its retry;
    // nothing follows the second failure.
    EXPECT_EQ(sent, (QStringList{"GET /rest/imp_dead__skel/import-unfinished.xml", "PUT /rest/imp_dead__prof", "PUT /rest/imp_dead__hist",
                                 "PUT /rest/imp_dead__lcks", "PUT /rest/imp_dead__skel", "PUT /rest/imp_dead__skel/import-unfinished.xml",
                                 "POST /vrn_bulk_load/imp_dead/entry", "POST /vrn_bulk_load/imp_dead/entry",
                                 "POST /vrn_bulk_load/imp_dead/entry"}));
}

TEST(DictionaryImportServer, publishedShapesImportAsTheyAreAndTheFittedProfileFindsHeadwordTranslationAndPartOfSpeech)
{
    TestServer& s = TestServer::instance();
    ASSERT_TRUE(s.ok()) << qPrintable(s.error());
    // Each case holds one published shape: its body, its record count, a lemma query with the line
    // it should give, a translation and a part of speech to look for, and how many records carry
    // that part of speech.
    struct Case {
        const char* dict;
        QString body;       // of <text>
        int records;
        const char* lemma;  // a prefix query and the line it gives
        const char* line;
        const char* tr;
        const char* pos;
        int posHits;
    };
    // entries directly in the body without ids (and a DOCTYPE naming a DTD that is not there);
    // entries in divs of another type, one superEntry; the sample's encoding with an example
    const Case cases[] = {
        {"shape_body",
         "<body><entry><form xml:lang=\"sw\"><orth>abiria</orth></form><gramGrp><pos>n</pos></gramGrp><sense><def>passenger</def></sense></entry>"
         "<entry><form xml:lang=\"sw\"><orth>abudu</orth></form><gramGrp><pos>v</pos></gramGrp><sense><def>worship</def></sense></entry>"
         "<entry><form xml:lang=\"sw\"><orth>acha</orth></form><gramGrp><pos>v</pos></gramGrp><sense><def>leave</def></sense></entry></body>",
         3, "abi*", "abiria [n] passenger", "worship", "v", 2},
        {"shape_groups",
         "<body><div type=\"letter\"><entry xml:id=\"abbed\"><form><orth>abbed</orth></form><gramGrp><pos>n</pos></gramGrp>"
         "<sense><cit type=\"trans\"><quote>abbot</quote></cit></sense></entry>"
         "<superEntry><entry><form><orth>fyr</orth></form><gramGrp><pos>n</pos></gramGrp><sense><cit type=\"trans\"><quote>fire</quote></cit></sense></entry>"
         "<entry><form><orth>fyr</orth></form><gramGrp><pos>adj</pos></gramGrp><sense><cit type=\"trans\"><quote>fir</quote></cit></sense></entry>"
         "</superEntry></div></body>",
         3, "abb*", "abbed [n] abbot", "fir", "n", 2},
        {"shape_sample",
         "<body><div type=\"entries\"><entry xml:id=\"ab_1\"><form type=\"lemma\"><orth xml:lang=\"fa-Latn-x-dmg\">āb</orth></form>"
         "<gramGrp><gram type=\"pos\">noun</gram></gramGrp><sense><cit type=\"translation\" xml:lang=\"en\"><quote>water</quote></cit></sense></entry>"
         "<entry xml:id=\"abr_1\"><form type=\"lemma\"><orth xml:lang=\"fa-Latn-x-dmg\">abr</orth></form>"
         "<gramGrp><gram type=\"pos\">noun</gram></gramGrp><sense><cit type=\"translation\" xml:lang=\"en\"><quote>cloud</quote></cit></sense></entry>"
         "</div><div type=\"examples\"><cit type=\"example\" xml:id=\"x_1\"><quote>abr-e siyāh</quote></cit></div></body>",
         3, "abr*", "abr [noun] cloud", "water", "noun", 2},
    };
    const QByteArray hash = sha256Encrypt(QStringLiteral("pw")).toUtf8();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dict);
        const QString dict = QString::fromLatin1(c.dict);
        const QString path = makeTempDir() + QLatin1Char('/') + dict + QStringLiteral(".tei");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE TEI SYSTEM \"freedict-P5.dtd\">\n"
                 "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><teiHeader><fileDesc><titleStmt><title>" + dict +
                 "</title></titleStmt></fileDesc></teiHeader><text>" + c.body + "</text></TEI>").toUtf8());
        f.close();
        NewDictionary d = newDictionary(dict, path);
        d.isoLabel.clear();  // the headword's language is found
        const ImportRun r = runImport(d);
        ASSERT_TRUE(r.outcome.created) << r.outcome.error.toStdString();
        // Present and total equal the record count, which is three in each shape: the sample's two
        // entries plus its example.
        EXPECT_EQ(r.outcome.present, c.records);
        EXPECT_EQ(r.outcome.total, c.records);
        Profile p;
        // The profile fitted to the file is read from the outcome; it turns the preview on and
        // sets an entry style.
        ASSERT_TRUE(readProfile(r.outcome.profileText, p)) << r.outcome.profileText.left(300).toStdString();
        EXPECT_TRUE(p.browseInMainEditor);
        EXPECT_FALSE(p.entryStyle.isEmpty());
        EXPECT_EQ(p.basexRest, s.baseUrl());  // the server the import used
        // the profile on the server is the fitted one
        EXPECT_TRUE(s.request("GET", "/rest/" + dict + "__prof/" + dict + "__prof.xml", {}, {}, s.adminUser(), s.adminPassword())
                        .text().contains("<browseInMainEditor>true</browseInMainEditor>"));

        ASSERT_LT(s.request("POST", QStringLiteral("/vrn_users"), "<user name=\"shape\" dict=\"" + dict.toUtf8() + "\" pw=\"" + hash + "\" dt=\"\"/>",
                            {{"Content-Type", "application/xml"}}, s.adminUser(), s.adminPassword())
                      .status,
                  300);
        // The session queries as user shape against the new dictionary, with the hash as its
        // password.
        HttpClient http;
        EditorSession session(http);
        session.rest = s.baseUrl();
        session.dict = dict;
        session.user = QStringLiteral("shape");
        session.pwHash = QString::fromUtf8(hash);
        // Runs one query the way an editor does: the prefix picks a template and its type from the
        // fitted profile's query templates, and the result lines come back as strings.
        auto ask = [&](const QString& prefix, const QString& q) {
            QString type;
            const QString templ = getQueryTemplateFromPrefix(prefix, &type, p.queryTemplates);
            EXPECT_FALSE(templ.isEmpty()) << prefix.toStdString();
            StrList lb;
            const EditorSession::QueryResult res =
                session.retrieveResults(templ.trimmed(), type, encodeQuery(q), p.mainLangLabel, p.displayString, false, lb);
            EXPECT_TRUE(res.refusal.isEmpty()) << res.refusal.toStdString();
            return lb.strings();
        };
        const QStringList lem = ask("lem", QString::fromUtf8(c.lemma));
        // The lemma query gives one line: headword, part of speech in brackets, then translation.
        EXPECT_EQ(lem, QStringList{QString::fromUtf8(c.line)});
        EXPECT_EQ(ask("tr", QString::fromUtf8(c.tr)).size(), 1);
        // Part-of-speech hits per case: v for abudu and acha, n for abbed and the first fyr, noun
        // for both sample entries.
        EXPECT_EQ(ask("pos", QString::fromUtf8(c.pos)).size(), c.posHits);
    }
}

TEST(DictionaryImportServer, varnelAdminCreatesTheDictionaryWritesItsProfileAndFailsClearly)
{
    TestServer& s = TestServer::instance();
    ASSERT_TRUE(s.ok()) << qPrintable(s.error());
    // varnel-admin is looked for under the build folder named by VARNEL_BUILD_DIR.
    const QString program = qEnvironmentVariable("VARNEL_BUILD_DIR") + QStringLiteral("/bin/varnel-admin");
    ASSERT_TRUE(QFileInfo::exists(program)) << program.toStdString();
    const QString file = teiFixture(QStringLiteral("cli.xml"), 30, false);
    const QString profiles = makeTempDir();
    // Runs create-dictionary with the password in VARNEL_ADMIN_PASSWORD and standard input on the
    // null device, so there is no terminal to ask from; returns the exit code, standard output and
    // standard error.
    auto run = [&](const QString& password, const QStringList& extra = {}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VARNEL_ADMIN_PASSWORD"), password);
        p.setProcessEnvironment(env);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(program, QStringList{QStringLiteral("create-dictionary"), QStringLiteral("--server"), s.baseUrl(), QStringLiteral("--admin"),
                                     s.adminUser(), QStringLiteral("--name"), QStringLiteral("cli_dict"), QStringLiteral("--bulk"),
                                     QStringLiteral("10"), QStringLiteral("--profile-dir"), profiles}
                             + extra + QStringList{file});
        EXPECT_TRUE(p.waitForFinished(120000));
        return std::make_tuple(p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()),
                               QString::fromLocal8Bit(p.readAllStandardError()));
    };
    const auto [code, out, errText] = run(s.adminPassword());
    ASSERT_EQ(code, 0) << errText.toStdString();
    // The last line of standard output is the path of the written profile.
    const QString last = out.trimmed().split(QLatin1Char('\n')).last();
    EXPECT_EQ(last, profiles + QStringLiteral("/cli_dict.xml"));
    XmlDoc profile(readTextFile(last));
    EXPECT_EQ(profile.text(QStringLiteral("//browseInMainEditor")), QStringLiteral("true"));
    // Progress goes to standard error.
    EXPECT_TRUE(errText.contains(QStringLiteral("records sent"))) << errText.toStdString();
    HttpClient http;
    // The fixture was written without divs, so there are 30 entries and no examples.
    EXPECT_EQ(dictionaryStatistics(http, s.baseUrl(), QStringLiteral("vrn_stats"), QStringLiteral("cli_dict"), QDate(2026, 1, 2)),
              QStringLiteral("<change when=\"2026-01-02\">30 entries (30 entry, 0 entryFree), 0 examples</change>"));

    // a refused password: a message and a non-zero exit, no profile path
    const auto [badCode, badOut, badErr] = run(QStringLiteral("wrong"));
    EXPECT_NE(badCode, 0);
    EXPECT_TRUE(badOut.trimmed().isEmpty()) << badOut.toStdString();
    EXPECT_FALSE(badErr.trimmed().isEmpty());
    // no password at all (no terminal either): refused before any request
    const auto [noCode, noOut, noErr] = run(QString());
    // Exit code 2, with the missing variable named in the message.
    EXPECT_EQ(noCode, 2);
    EXPECT_TRUE(noErr.contains(QStringLiteral("VARNEL_ADMIN_PASSWORD"))) << noErr.toStdString();
}
