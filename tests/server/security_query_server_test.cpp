// What a dictionary user's query may make the server read: stop word lists and thesauri named by
// location, the server's environment, the module's location; how the server is started; and
// request bodies whose XML declaration names another encoding far from the start.
#include "dictRequests.h"
#include "scriptedHttpServer.h"
#include "testEnv.h"
#include "testServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

const QString teiDecl = QStringLiteral("declare namespace tei = 'http://www.tei-c.org/ns/1.0';");

// Builds "zq" plus ten random lowercase letters, e.g. "zqkfpamwrtey". Such a word is unlikely to
// appear in the stored entry or in any list, so hit and miss differ only in whether the word is in
// the written file.
QString randomWord()
{
    QString w = QStringLiteral("zq");
    // bounded(26) yields 0 to 25, so adding it to 'a' gives 'a' to 'z'.
    for (int i = 0; i < 10; ++i)
        w += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    return w;
}

class QuerySecurityTest : public ::testing::Test {
protected:
    TestServer& srv = TestServer::instance();

    // Runs before every test: it gives user ann access to dictionary secq, and creates entry q1
    // (orth "āb") only when reading it gives 404. Repeated setups therefore never post it twice,
    // and the ordinary-query checks below can rely on finding q1.
    void SetUp() override
    {
        ASSERT_TRUE(srv.ok()) << srv.error().toStdString();
        ASSERT_TRUE(addDictUser(srv, "secq", "ann", "pw-ann"));
        if (ann("GET", "/vrn/secq/entry/q1").status == 404)
            ASSERT_EQ(ann("POST", "/vrn/secq/entry", entry("q1", "āb")).status, 201);
    }

    TestHttpReply ann(const QByteArray& method, const QString& path, const QByteArray& body = {},
                      const QByteArray& contentType = "text/*")
    {
        return srv.request(method, path, body, autho("ann", "pw-ann", contentType));
    }
    // The route must already end in a parameter such as "?q="; the query text is appended after
    // TestServer::encode.
    TestHttpReply query(const QString& route, const QString& q) { return ann("GET", route + TestServer::encode(q)); }
};

TEST_F(QuerySecurityTest, StopWordListsAndThesauriAreNotLoadedFromFilesOrAddresses)
{
    // The listener records every HTTP request it gets, so an empty record at the end shows no
    // location was fetched over HTTP.
    ScriptedHttpServer listener;
    // a file of the server's account: whether a word is in it must not show
    const QString inFile = randomWord(), notInFile = randomWord();
    // The file lies in the server's data folder and holds inFile. A query that loaded it would
    // match with inFile and not with notInFile.
    const QString file = srv.dataDir() + QStringLiteral("/words.txt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((inFile + QStringLiteral("\nother\n")).toUtf8());
    f.close();

    // The same file is named three ways: as a plain path, as a file URL, and as an address served
    // by the listener.
    const QString locations[] = {file, QUrl::fromLocalFile(file).toString(), listener.baseUrl() + QStringLiteral("/words.txt")};
    // %1 the word, %2 the location; each query finds the entry when the word is in the list
    const QString forms[] = {
        "collection('secq')//tei:entry['x' contains text '%1' using stop words at '%2']",
        "collection('secq')//tei:entry['x' contains text '%1' using stop words at(: a comment :)\"%2\"]",
        "collection('secq')//tei:entry['x' contains text '%1' using stop(: a comment :)words\n\tat '%2']",
        "collection('secq')//tei:entry['x' contains text '%1' using stop words ('y') union at '%2']",
        "collection('secq')//tei:entry['x' contains text '%1' using stop words ('y') except at '%2']",
        "declare ft-option using stop words at '%2'; collection('secq')//tei:entry['x' contains text '%1']",
        "collection('secq')//tei:entry['x' contains text '%1' using thesaurus at '%2']",
        "collection('secq')//tei:entry['x' contains text '%1' using thesaurus (default, at '%2' relationship 'BT')]",
        "collection('secq')//tei:entry['x' contains text '%1' using(: :)thesaurus(: :)at(: :)'%2']",
    };
    // Nine forms times three locations times two routes gives 54 hit/miss pairs. Each hit must be
    // refused with 403 and the "query refused: " prefix, and its body must equal the miss body, so
    // nothing in the answer shows whether the word was listed.
    for (const QString& form : forms) {
        for (const QString& loc : locations) {
            SCOPED_TRACE((form + " / " + loc).toStdString());
            for (const QString& route : {QStringLiteral("/vrn/secq?q="), QStringLiteral("/dict_complete_recs/secq?q=")}) {
                const auto hit = query(route, teiDecl + form.arg(inFile, loc));
                const auto miss = query(route, teiDecl + form.arg(notInFile, loc));
                EXPECT_EQ(hit.status, 403) << hit.text().toStdString();
                EXPECT_TRUE(hit.text().startsWith(QStringLiteral("query refused: "))) << hit.text().toStdString();
                EXPECT_EQ(hit.body, miss.body);
            }
        }
    }
    // gtest evaluates the streamed message only when the check fails, so first() is reached only
    // when a request was recorded.
    EXPECT_TRUE(listener.requests().isEmpty()) << listener.requests().first().target.toStdString();

    // lists in the query itself, and the words alone, are no loads
    const auto inline_ = query("/vrn/secq?q=", teiDecl + "collection('secq')//tei:entry['x y' contains text 'x z' all words using stop words ('z')]");
    EXPECT_EQ(inline_.status, 200) << inline_.text().toStdString();
    EXPECT_TRUE(inline_.text().contains(QStringLiteral("id=\"q1\""))) << inline_.text().toStdString();
    // The words "stop" and "words" as string literals, and "at" in a for clause, must not trigger
    // a refusal.
    const auto words = query("/vrn/secq?q=", teiDecl + "for $e at $i in collection('secq')//tei:entry[not(. = ('stop', 'words'))] return $e");
    EXPECT_EQ(words.status, 200) << words.text().toStdString();
}

TEST_F(QuerySecurityTest, QueriesSeeNeitherTheEnvironmentNorTheModuleLocation)
{
    // the test server's processes share this program's environment
    const QByteArray sourceDir = qgetenv("VARNEL_SOURCE_DIR");
    ASSERT_FALSE(sourceDir.isEmpty());
    const QByteArray webapp = srv.webappDir().toUtf8();
    // Checks that a reply shows neither the variable's name or value, nor the webapp folder, nor
    // the module file name.
    auto expectNothingOfTheServer = [&](const TestHttpReply& r) {
        EXPECT_FALSE(r.body.contains("VARNEL_SOURCE_DIR")) << r.text().toStdString();
        EXPECT_FALSE(r.body.contains(sourceDir)) << r.text().toStdString();
        EXPECT_FALSE(r.body.contains(webapp)) << r.text().toStdString();
        EXPECT_FALSE(r.body.contains("rest.xqm")) << r.text().toStdString();
    };
    // each expression's value would come back in the error text
    const QString refused[] = {
        "available-environment-variables()",
        "fn:available-environment-variables ( )",
        "Q{http://www.w3.org/2005/xpath-functions}available-environment-variables()",
        "declare namespace f = 'http://www.w3.org/2005/xpath-functions'; f:available-environment-variables()",
        "available-environment-variables() ! environment-variable(.)",
        "environment-variable('VARNEL_SOURCE_DIR')",
        "environment-variable(: a comment :)\n('VARNEL_SOURCE_DIR')",
        "declare default function namespace 'http://www.w3.org/2005/xpath-functions'; environment-variable('VARNEL_SOURCE_DIR')",
        "environment-variable#1('VARNEL_SOURCE_DIR')",
        "static-base-uri()",
        "fn:static-base-uri ()",
    };
    for (const QString& e : refused) {
        SCOPED_TRACE(e.toStdString());
        // Forms with a prolog are split at the first ';'. For example, the "declare namespace f"
        // form yields the prolog "declare namespace f = '...';" and the expression
        // "f:available-environment-variables()", so the error() wrapper goes after the prolog.
        const QString prolog = e.contains(QLatin1Char(';')) ? e.section(QLatin1Char(';'), 0, 0) + QLatin1Char(';') : QString();
        const QString expr = e.contains(QLatin1Char(';')) ? e.section(QLatin1Char(';'), 1) : e;
        // The joined value is used as the error description, so anything the expression read would
        // appear in the error text; the check expects a 403 refusal instead.
        const auto r = query("/vrn/secq?q=", prolog + "error(xs:QName('x'), string-join((" + expr + "), ';'))");
        EXPECT_EQ(r.status, 403) << r.text().toStdString();
        expectNothingOfTheServer(r);
    }
    // what a query may do answers without the module's folder
    const QString located[] = {"error(xs:QName('x'), string(base-uri(<a/>)))", "error(xs:QName('x'), string(resolve-uri('x')))",
                               "doc('secq/nothing-here.xml')", "collection('secq')//tei:entry[unparsed-text('x')]"};
    for (const QString& q : located) {
        SCOPED_TRACE(q.toStdString());
        const auto r = query("/vrn/secq?q=", teiDecl + q);
        // Each query may fail, but only with a 4xx status, and its answer must not contain the
        // webapp folder.
        EXPECT_GE(r.status, 400) << r.text().toStdString();
        EXPECT_LT(r.status, 500) << r.text().toStdString();
        EXPECT_FALSE(r.body.contains(webapp)) << r.text().toStdString();
    }
    // an ordinary query still works
    const auto ok = query("/vrn/secq?q=", teiDecl + "collection('secq')//tei:orth[. = 'āb']");
    EXPECT_EQ(ok.status, 200) << ok.text().toStdString();
    EXPECT_TRUE(ok.text().contains(QStringLiteral("id=\"q1\""))) << ok.text().toStdString();
}

TEST_F(QuerySecurityTest, BodiesDeclaringAnotherEncodingAfterManyBlanksAreRefused)
{
    // The 300 spaces between version and encoding put the encoding declaration far from the start
    // of the body.
    const QByteArray blanks(300, ' ');
    int n = 0;
    for (const QByteArray type : {"application/xml", "text/*"}) {
        SCOPED_TRACE(type.toStdString());
        const QString other = QStringLiteral("enc%1").arg(++n), utf8 = QStringLiteral("enc%1").arg(++n);
        const QByteArray latin = "<?xml version=\"1.0\"" + blanks + "encoding=\"ISO-8859-1\"?>" + entry(other, QStringLiteral("café"));
        // Creating, replacing and validating must each answer 400 with the UTF-8 message.
        for (const auto& r : {ann("POST", "/vrn/secq/entry", latin, type), ann("PUT", "/vrn/secq/entry/" + other, latin, type),
                              ann("POST", "/vrn_validate", latin, type)}) {
            EXPECT_EQ(r.status, 400) << r.text().toStdString();
            EXPECT_TRUE(r.text().contains(QStringLiteral("request bodies must be UTF-8 XML"))) << r.text().toStdString();
        }
        // The refused POST and PUT must have stored nothing.
        EXPECT_EQ(ann("GET", "/vrn/secq/entry/" + other).status, 404);
        // a long declaration of UTF-8 is stored as sent
        const QByteArray plain = "<?xml version=\"1.0\"" + blanks + "encoding=\"UTF-8\"?>" + entry(utf8, QStringLiteral("café"));
        ASSERT_EQ(ann("POST", "/vrn/secq/entry", plain, type).status, 201);
        EXPECT_TRUE(ann("GET", "/vrn/secq/entry/" + utf8).text().contains(QStringLiteral(">café<")));
    }
}

// Listening without a port number takes one the system picks. If listen fails, serverPort() is 0;
// otherwise the port is released when s is destroyed on return.
int freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}

// Sends a raw HTTP/1.1 GET with Basic authorization and Connection: close. It reads until the
// socket is closed and empty, or until a 30-second wait brings nothing. A connection not made
// within 5 seconds returns a default reply.
TestHttpReply getFrom(int port, const QByteArray& target, const QByteArray& user, const QByteArray& password)
{
    QTcpSocket sock;
    sock.connectToHost(QHostAddress::LocalHost, quint16(port));
    if (!sock.waitForConnected(5000))
        return {};
    sock.write("GET " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\nAuthorization: Basic "
               + (user + ':' + password).toBase64() + "\r\n\r\n");
    QByteArray got;
    while (sock.state() == QAbstractSocket::ConnectedState || sock.bytesAvailable() > 0) {
        if (!sock.waitForReadyRead(30000) && sock.bytesAvailable() == 0)
            break;
        got += sock.readAll();
    }
    return TestServer::parseReply(got);
}

// The start script gives BaseX none of its caller's environment: an administrator's query there
// sees no variable of the caller.
TEST(ServerStart, BasexRunsWithAMinimalEnvironment)
{
    // Each run gets a fresh data folder.
    const QString data = makeTempDir() + QStringLiteral("/server");
    const QString script = testProgramDir() + QStringLiteral("/varnel-server");
    const int port = freePort();
    // This process's own environment plus a marker variable; if BaseX sees the marker, the start
    // script passed the caller's environment through.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VARNEL_CALLER_SECRET"), QStringLiteral("caller-secret-value"));
    QProcess start;
    start.setProcessEnvironment(env);
    start.start(QStringLiteral("bash"), {script, QStringLiteral("start"), QStringLiteral("--data"), data, QStringLiteral("--port"),
                                         QString::number(port), QStringLiteral("--program-dir"), testProgramDir()});
    // The start script gets up to 180 seconds.
    ASSERT_TRUE(start.waitForFinished(180000));
    // Because ASSERT returns from the test, Stop's destructor runs the stop command on every exit
    // after a finished start, including failed checks.
    struct Stop {
        QString script, data;
        ~Stop() { QProcess::execute(QStringLiteral("bash"), {script, QStringLiteral("stop"), QStringLiteral("--data"), data}); }
    } stop{script, data};
    ASSERT_EQ(start.exitCode(), 0) << start.readAllStandardError().toStdString() << start.readAllStandardOutput().toStdString();

    QFile creds(data + QStringLiteral("/admin-credentials"));
    ASSERT_TRUE(creds.open(QIODevice::ReadOnly));
    QByteArray user, password;
    // mid(5) and mid(9) skip the "user=" and "password=" prefixes.
    for (const QByteArray& line : creds.readAll().split('\n')) {
        if (line.startsWith("user="))
            user = line.mid(5).trimmed();
        else if (line.startsWith("password="))
            password = line.mid(9).trimmed();
    }
    const QByteArray q = QUrl::toPercentEncoding(
        "string-join(for $n in available-environment-variables() return $n || '=' || environment-variable($n), '&#10;')");
    TestHttpReply r;
    QDeadlineTimer deadline(60000);
    // The server may not accept yet, so the request is retried for up to 60 seconds. The comma
    // expression sleeps 200 ms and yields true, and it is reached only when the status is not 200
    // and time remains.
    do {
        r = getFrom(port, "/rest?query=" + q, user, password);
    } while (r.status != 200 && !deadline.hasExpired() && (QThread::msleep(200), true));
    ASSERT_EQ(r.status, 200) << r.text().toStdString();
    // A present PATH shows the environment is not empty, while the marker's name and value must be
    // absent.
    EXPECT_TRUE(r.text().contains(QStringLiteral("PATH="))) << r.text().toStdString();
    EXPECT_FALSE(r.text().contains(QStringLiteral("VARNEL_CALLER_SECRET"))) << r.text().toStdString();
    EXPECT_FALSE(r.text().contains(QStringLiteral("caller-secret-value"))) << r.text().toStdString();
    // the locale stays: file names (databases of dictionaries named in Persian) are UTF-8
    const QByteArray jnu = QUrl::toPercentEncoding("Q{java:java.lang.System}getProperty('sun.jnu.encoding')");
    EXPECT_EQ(getFrom(port, "/rest?query=" + jnu, user, password).text(), QStringLiteral("UTF-8"));
}

} // namespace
