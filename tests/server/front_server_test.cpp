// The HTTP front against a real basexserver: REST, credentials, RESTXQ routing and binding,
// static files, and what a hostile or broken client may send.
#include "testEnv.h"
#include "qstringPrinter.h"
#include "testServer.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Returns the shared server, marking the current test failed with the server's error when it did
// not start, without stopping it.
TestServer& server()
{
    TestServer& s = TestServer::instance();
    EXPECT_TRUE(s.ok()) << s.error().toStdString();
    return s;
}

// Sends a request with the server's administrator credentials.
TestHttpReply admin(const QByteArray& method, const QString& path, const QByteArray& body = {}, const TestHeaders& h = {})
{
    TestServer& s = server();
    return s.request(method, path, body, h, s.adminUser(), s.adminPassword());
}

const TestHeaders xmlType = {{"Content-Type", "application/xml"}};

} // namespace

// Walks one database through creation, listing, a second resource, queries and deletion over
// /rest; each step relies on the state the earlier ones left.
TEST(FrontRest, DatabaseLifecycle)
{
    const QByteArray doc = "<dict><e xml:id=\"e1\"><orth>dast</orth> <gram>n</gram></e></dict>";
    // A PUT on a new database name creates it and stores the body as '<name>.xml', as the listing
    // below shows.
    TestHttpReply r = admin("PUT", "/rest/frontlife", doc, xmlType);
    ASSERT_EQ(r.status, 201) << r.body.constData();
    EXPECT_TRUE(r.text().contains("created")) << r.body.constData();

    r = admin("GET", "/rest/");
    ASSERT_EQ(r.status, 200);
    EXPECT_TRUE(r.header("content-type").startsWith("application/xml"));
    EXPECT_TRUE(r.text().contains("xmlns:rest=\"http://basex.org/rest\""));
    // The root listing counts one resource for the fresh database.
    EXPECT_TRUE(r.text().contains(QRegularExpression("<rest:database resources=\"1\" size=\"\\d+\">frontlife</rest:database>")))
        << r.body.constData();

    // A deeper path adds a resource to the existing database and also answers 201.
    r = admin("PUT", "/rest/frontlife/more/two.xml", "<two/>", xmlType);
    EXPECT_EQ(r.status, 201) << r.body.constData();
    r = admin("GET", "/rest/frontlife");
    ASSERT_EQ(r.status, 200);
    EXPECT_TRUE(r.text().contains("name=\"frontlife\" resources=\"2\"")) << r.body.constData();
    EXPECT_TRUE(r.text().contains(">frontlife.xml</rest:resource>"));
    EXPECT_TRUE(r.text().contains(">more/two.xml</rest:resource>"));

    // Whitespace between inline elements survives the round trip.
    r = admin("GET", "/rest/frontlife/frontlife.xml?indent=no");
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.body, doc);

    // External variables are bound from query parameters of the same name: $w gets 'dast', and one
    // orth matches.
    r = admin("GET", "/rest/frontlife?query=" + TestServer::encode("declare variable $w external; count(//orth[. = $w])") + "&w=dast");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "1");
    // A syntax error answers 500 with the XQuery error code in the body.
    r = admin("GET", "/rest/frontlife?query=" + TestServer::encode("1 +"));
    EXPECT_EQ(r.status, 500);
    EXPECT_TRUE(r.text().contains("XPST0003")) << r.body.constData();
    // Giving both a query and a command is refused with 400.
    r = admin("GET", "/rest/frontlife?query=1&command=LIST");
    EXPECT_EQ(r.status, 400);

    // A listing below a folder, then deleting it.
    r = admin("GET", "/rest/frontlife/more");
    EXPECT_TRUE(r.text().contains("resources=\"1\"")) << r.body.constData();
    // Deleting a folder path removes the resources below it and leaves the database.
    r = admin("DELETE", "/rest/frontlife/more");
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.text().contains("1 resource(s) deleted")) << r.body.constData();

    r = admin("DELETE", "/rest/frontlife");
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.text().contains("dropped")) << r.body.constData();
    // After the drop, both reading and deleting the database answer 404.
    for (const char* method : {"GET", "DELETE"}) {
        r = admin(method, "/rest/frontlife");
        EXPECT_EQ(r.status, 404) << method;
        EXPECT_TRUE(r.text().contains("not found")) << method << r.body.constData();
    }
}

TEST(FrontRest, MalformedXmlIsRefusedAndNothingStored)
{
    // Malformed XML makes the PUT answer 400 and creates no database.
    TestHttpReply r = admin("PUT", "/rest/frontbad", "<entry><orth>x</entry>", xmlType);
    EXPECT_EQ(r.status, 400) << r.body.constData();
    EXPECT_EQ(admin("GET", "/rest/frontbad").status, 404);

    ASSERT_EQ(admin("PUT", "/rest/frontbad2", "<a/>", xmlType).status, 201);
    // Replacing a resource with malformed XML keeps the stored one unchanged.
    r = admin("PUT", "/rest/frontbad2/frontbad2.xml", "<a><b></a>", xmlType);
    EXPECT_EQ(r.status, 400);
    r = admin("GET", "/rest/frontbad2/frontbad2.xml");
    EXPECT_EQ(r.body.trimmed(), "<a/>");
    admin("DELETE", "/rest/frontbad2");
}

TEST(FrontRest, ACommandLeavesNothingForTheNextRequest)
{
    // sessions are pooled per user: an option set or a database opened by one request's command
    // must not reach the next request of the same user
    const QString before = QString::fromUtf8(server().adminQuery("db:option('chop')"));
    ASSERT_EQ(server().adminCommand(before == "true" ? "SET CHOP false" : "SET CHOP true").length(), 0);
    EXPECT_EQ(QString::fromUtf8(server().adminQuery("db:option('chop')")), before);
    // The database opened by command must not become the context of the next query, whose external
    // context otherwise defaults to 'none'.
    ASSERT_EQ(admin("PUT", "/rest/frontopen", "<opened/>", xmlType).status, 201);
    server().adminCommand("OPEN frontopen");
    int status = 0;
    const QByteArray context = server().adminQuery("declare context item external := 'none'; string(name(/*))", &status);
    EXPECT_NE(context, "opened") << status;
    admin("DELETE", "/rest/frontopen");
}

TEST(FrontRest, BinaryRoundTrip)
{
    ASSERT_EQ(admin("PUT", "/rest/frontbin", "<a/>", xmlType).status, 201);
    QByteArray bytes;
    for (int i = 0; i < 512; ++i)
        bytes.append(char(i % 256)); // includes 0x00 and 0xFF, which the protocol escapes
    // A non-XML content type stores the bytes as a raw resource, which reads back byte for byte
    // with the same content type.
    TestHttpReply r = admin("PUT", "/rest/frontbin/img/page.png", bytes, {{"Content-Type", "image/png"}});
    ASSERT_EQ(r.status, 201) << r.body.constData();
    r = admin("GET", "/rest/frontbin/img/page.png");
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.header("content-type").startsWith("image/png"));
    EXPECT_EQ(r.body, bytes);
    admin("DELETE", "/rest/frontbin");
}

TEST(FrontRest, CredentialsAreCheckedByTheDatabaseServer)
{
    TestServer& s = server();
    // One user with read access to the database and one with none; each setup command must answer
    // 200.
    ASSERT_EQ(admin("PUT", "/rest/frontauth", "<a>secret</a>", xmlType).status, 201);
    int st = 0;
    s.adminCommand("CREATE USER frontreader pw1", &st);
    ASSERT_EQ(st, 200);
    s.adminCommand("GRANT read ON frontauth TO frontreader", &st);
    ASSERT_EQ(st, 200);
    s.adminCommand("CREATE USER frontnobody pw2", &st);
    ASSERT_EQ(st, 200);

    // Missing or wrong credentials give 401 with a Basic challenge, missing write rights 403, and
    // missing read rights 404; an empty body part matches any body.
    struct Case {
        const char* what;
        QByteArray method;
        QString path;
        QString user, password;
        int status;
        const char* bodyPart;
    } cases[] = {
        {"no credentials", "GET", "/rest/frontauth", {}, {}, 401, "authentication expected"},
        {"wrong password", "GET", "/rest/frontauth", "frontreader", "wrong", 401, "denied"},
        {"unknown user", "GET", "/rest/", "ghost", "x", 401, "denied"},
        {"reader reads", "GET", "/rest/frontauth/frontauth.xml", "frontreader", "pw1", 200, "secret"},
        {"reader may not write", "PUT", "/rest/frontauth/x.xml", "frontreader", "pw1", 403, "permission"},
        {"reader may not drop", "DELETE", "/rest/frontauth", "frontreader", "pw1", 403, "permission"},
        {"no read permission", "GET", "/rest/frontauth/frontauth.xml", "frontnobody", "pw2", 404, ""},
    };
    for (const Case& c : cases) {
        // Only the PUT case sends a body and a content type.
        const TestHttpReply r = s.request(c.method, c.path, c.method == "PUT" ? QByteArray("<x/>") : QByteArray(),
                                          c.method == "PUT" ? xmlType : TestHeaders{}, c.user, c.password);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body.constData();
        EXPECT_TRUE(r.text().contains(QLatin1String(c.bodyPart))) << c.what << ": " << r.body.constData();
        if (c.status == 401)
            EXPECT_EQ(r.header("www-authenticate"), "Basic realm=\"BaseX\"") << c.what;
    }
    // Drops the users and the database the test made.
    s.adminCommand("DROP USER frontreader");
    s.adminCommand("DROP USER frontnobody");
    admin("DELETE", "/rest/frontauth");
}

TEST(FrontRestxq, RoutesAndParameters)
{
    TestServer& s = server();
    // The body is compared only when given, the content type as a prefix. Percent-encoded UTF-8 in
    // a path segment arrives decoded, 'hello/world' hits a literal route rather than the template,
    // and doubled or trailing slashes are ignored. '2x' is not a number and gives 404, empty
    // parameters take the defaults a=none and n=3, and a non-numeric n gives 500.
    struct Case {
        QByteArray method;
        QString path;
        int status;
        QByteArray body;        // exact, or empty to skip
        QByteArray contentType; // prefix
    } cases[] = {
        {"GET", "/front-test/hello/Ali", 200, "Hello Ali", "text/plain"},
        {"GET", "/front-test/hello/%D8%AF%D8%B3%D8%AA", 200, "Hello \xd8\xaf\xd8\xb3\xd8\xaa", "text/plain"},
        {"GET", "/front-test/hello/world", 200, "literal", "text/plain"},
        {"GET", "/front-test//hello/Ali/", 200, "Hello Ali", "text/plain"},
        {"GET", "/front-test/num/21", 200, "<n>42</n>", "application/xml"},
        {"GET", "/front-test/num/2x", 404, "", "text/plain"},
        {"GET", "/front-test/file/a/b/c.xml", 200, "path=a/b/c.xml", "text/plain"},
        {"GET", "/front-test/params", 200, "<p a=\"none\" n=\"3\" h=\"\"/>", "application/xml"},
        {"GET", "/front-test/params?a=x&a=y&n=5", 200, "<p a=\"x|y\" n=\"5\" h=\"\"/>", ""},
        {"GET", "/front-test/params?a=&n=", 200, "<p a=\"none\" n=\"3\" h=\"\"/>", ""},
        {"GET", "/front-test/params?n=abc", 500, "", ""},
        {"GET", "/front-test/json", 200, "", "application/json"},
        {"GET", "/front-test/bytes", 200, QByteArray("\x00\x01\x02\xff", 4), "application/octet-stream"},
        {"GET", "/front-test/only-delete", 404, "Service not found.\n", ""},
        {"DELETE", "/front-test/only-delete", 200, "deleted", ""},
        {"HEAD", "/front-test/hello/Ali", 200, "", "text/plain"},
        {"GET", "/front-test/nowhere", 404, "Service not found.\n", ""},
        {"GET", "/front-test/twice/x", 500, "", ""},
    };
    for (const Case& c : cases) {
        const TestHttpReply r = s.request(c.method, c.path);
        EXPECT_EQ(r.status, c.status) << c.method.constData() << ' ' << c.path.toStdString() << ": " << r.body.constData();
        if (!c.body.isEmpty())
            EXPECT_EQ(r.body, c.body) << c.path.toStdString();
        if (!c.contentType.isEmpty())
            EXPECT_TRUE(r.header("content-type").startsWith(c.contentType)) << c.path.toStdString() << ' ' << r.header("content-type").constData();
    }
    // A header value with commas reaches the function as separate values, joined here by '|'.
    TestHttpReply r = s.request("GET", "/front-test/params", {}, {{"X-Test", "one, two"}});
    EXPECT_EQ(r.body, "<p a=\"none\" n=\"3\" h=\"one|two\"/>");
    r = s.request("GET", "/front-test/json");
    // Either JSON spacing is accepted.
    EXPECT_TRUE(r.text().contains("\"word\":\"dast\"") || r.text().contains("\"word\": \"dast\"")) << r.body.constData();

    // Content negotiation picks the function that produces what the client accepts.
    EXPECT_EQ(s.request("GET", "/front-test/neg", {}, {{"Accept", "text/html"}}).body, "html");
    // Quality values rank the accepted types: json at q=0.9 beats html at q=0.1, and a type no
    // function produces gives 404.
    EXPECT_EQ(s.request("GET", "/front-test/neg", {}, {{"Accept", "application/json;q=0.9, text/html;q=0.1"}}).body, "json");
    EXPECT_EQ(s.request("GET", "/front-test/neg", {}, {{"Accept", "image/png"}}).status, 404);
}

TEST(FrontRestxq, RequestBodies)
{
    TestServer& s = server();
    // XML and JSON types arrive as XML, JSON in its converted element form. Other types, and a
    // missing content type, arrive as text with CRLF turned into LF. An empty XML body counts as
    // empty, and malformed XML answers 400.
    struct Case {
        QByteArray method;
        QByteArray contentType;
        QByteArray body;
        int status;
        QByteArray answer;
    } cases[] = {
        {"POST", "application/xml", "<?xml version=\"1.0\"?><e>x</e>", 200, "<echo kind=\"xml\"><e>x</e></echo>"},
        {"PUT", "text/xml; charset=UTF-8", "<e a=\"1\"/>", 200, "<echo kind=\"xml\"><e a=\"1\"/></echo>"},
        {"POST", "application/tei+xml", "<TEI/>", 200, "<echo kind=\"xml\"><TEI/></echo>"},
        {"POST", "text/plain", "<e>x</e>", 200, "<echo kind=\"text\">&lt;e&gt;x&lt;/e&gt;</echo>"},
        {"POST", "text/plain", "line1\r\nline2", 200, "<echo kind=\"text\">line1\nline2</echo>"},
        {"POST", "", "plain words", 200, "<echo kind=\"text\">plain words</echo>"},
        {"POST", "application/xml", "", 200, "<echo kind=\"empty\"/>"},
        {"POST", "application/xml", "<e><f></e>", 400, ""},
        {"POST", "application/json", "{\"w\": \"dast\"}", 200, "<echo kind=\"xml\"><json type=\"object\"><w>dast</w></json></echo>"},
    };
    const TestHeaders form = {{"Content-Type", "application/x-www-form-urlencoded"}};
    // Repeated form fields give all their values, with percent escapes and '+' decoded; an absent
    // field gives 'none'.
    EXPECT_EQ(s.request("POST", "/front-test/form", "w=d%C3%A2st&w=a+b", form).body, "d\xc3\xa2st|a b");
    EXPECT_EQ(s.request("POST", "/front-test/form", "other=1", form).body, "none");
    for (const Case& c : cases) {
        TestHeaders h;
        if (!c.contentType.isEmpty())
            h.append({"Content-Type", c.contentType});
        const TestHttpReply r = s.request(c.method, "/front-test/echo", c.body, h);
        EXPECT_EQ(r.status, c.status) << c.contentType.constData() << ' ' << c.body.constData() << ": " << r.body.constData();
        if (!c.answer.isEmpty())
            EXPECT_EQ(r.body, c.answer) << c.contentType.constData() << ' ' << c.body.constData();
    }
}

TEST(FrontRestxq, ResponsesAndErrors)
{
    TestServer& s = server();
    // A response element sets the status, its reason text, an extra header and the content type
    // with charset.
    TestHttpReply r = s.request("GET", "/front-test/response");
    EXPECT_EQ(r.status, 201);
    EXPECT_EQ(r.statusLine, "HTTP/1.1 201 Made");
    EXPECT_EQ(r.header("x-made"), "yes");
    EXPECT_EQ(r.header("content-type"), "text/csv; charset=UTF-8");
    EXPECT_EQ(r.body, "a,b");

    r = s.request("GET", "/front-test/redirect");
    EXPECT_EQ(r.status, 302);
    // The redirect location is made absolute with the front's own address and port.
    EXPECT_EQ(r.header("location"), QByteArray("http://127.0.0.1:") + QByteArray::number(s.port()) + "/front-test/hello/there");

    r = s.request("GET", "/front-test/teapot");
    EXPECT_EQ(r.status, 418);
    EXPECT_EQ(r.body, "No coffee here");

    // An error raised by the function answers 500 as plain text with its code and message.
    r = s.request("GET", "/front-test/fail");
    EXPECT_EQ(r.status, 500);
    EXPECT_TRUE(r.text().contains("[ft:broken] Something broke")) << r.body.constData();
    EXPECT_TRUE(r.header("content-type").startsWith("text/plain"));

    // Updating functions: the update is applied and its output answered; an error stores nothing.
    r = s.request("PUT", "/front-test/store/frontupd", "<doc>v1</doc>", xmlType);
    EXPECT_EQ(r.status, 200) << r.body.constData();
    EXPECT_EQ(r.body.trimmed(), "<stored db=\"frontupd\"/>");
    EXPECT_EQ(admin("GET", "/rest/frontupd/doc.xml").body.trimmed(), "<doc>v1</doc>");
    r = s.request("POST", "/front-test/store-fail");
    EXPECT_EQ(r.status, 500);
    EXPECT_TRUE(r.text().contains("Not stored")) << r.body.constData();
    admin("DELETE", "/rest/frontupd");
}

// The route names its one database as a constant: the query names just that database, whether it
// exists yet, appeared a moment ago or is gone.
TEST(FrontRestxq, ARouteSeesItsDatabaseComeAndGo)
{
    TestServer& s = server();
    // Each step runs against the same route: 'none' before the database exists, two x elements
    // once the administrator creates it, 'none' again after the drop.
    EXPECT_EQ(s.request("GET", "/front-test/count").body, "none");
    s.adminQuery("db:create('front_count', <r><x/><x/></r>, 'r.xml')");
    EXPECT_EQ(s.request("GET", "/front-test/count").body, "2");
    s.adminQuery("db:drop('front_count')");
    EXPECT_EQ(s.request("GET", "/front-test/count").body, "none");
}

TEST(FrontStatic, FilesFromTheWebappFolder)
{
    TestServer& s = server();
    TestHttpReply r = s.request("GET", "/front-test/index.html");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body.trimmed(), "<p>static page</p>");
    EXPECT_TRUE(r.header("content-type").startsWith("text/html"));
    // The folder path alone serves index.html.
    EXPECT_EQ(s.request("GET", "/front-test/").body.trimmed(), "<p>static page</p>");
    r = s.request("GET", "/front-test/site/style.css");
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.header("content-type").startsWith("text/css"));

    // Module sources, hidden files and anything outside the folder stay unreachable.
    QFile secret(s.dataDir() + QStringLiteral("/outside.txt"));
    // Writes a file into the data folder, outside the webapp folder, so the paths below have
    // something they could reach.
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("outside");
    secret.close();
    // The module source, plain and percent-encoded '..' segments, the credentials file and a dot
    // file each answer 404 and reveal neither the outside text nor a password.
    for (const char* path : {"/front-test/front-test.xqm", "/../outside.txt", "/%2e%2e/outside.txt",
                             "/front-test/%2e%2e/%2e%2e/outside.txt", "/../admin-credentials", "/.hidden"}) {
        r = s.request("GET", QString::fromLatin1(path));
        EXPECT_EQ(r.status, 404) << path;
        EXPECT_FALSE(r.body.contains("outside")) << path;
        EXPECT_FALSE(r.body.contains("password")) << path;
    }
}

TEST(FrontHttp, MalformedAndOversizeRequests)
{
    TestServer& s = server();
    // 400 for malformed lines, headers, lengths or chunks; 505 for HTTP/2.5; 501 for a transfer
    // coding other than chunked; 413 for a declared length one byte over the limit; 431 for a 100
    // KiB header.
    struct Case {
        const char* what;
        QByteArray request;
        int status;
    } cases[] = {
        {"garbage", "\x01\x02 hello\r\n\r\n", 400},
        {"no version", "GET /rest/\r\n\r\n", 400},
        {"unknown version", "GET / HTTP/2.5\r\n\r\n", 505},
        {"bad content length", "POST /front-test/echo HTTP/1.1\r\nContent-Length: -5\r\n\r\n", 400},
        {"conflicting lengths", "POST /front-test/echo HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", 400},
        {"folded header", "GET / HTTP/1.1\r\nX-A: a\r\n b\r\n\r\n", 400},
        {"bad chunk", "POST /front-test/echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 400},
        {"unsupported coding", "POST /front-test/echo HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", 501},
        {"oversize body", "PUT /rest/x HTTP/1.1\r\nContent-Length: " + QByteArray::number(s.maxBodyBytes() + 1) + "\r\n\r\n", 413},
        {"oversize header", "GET / HTTP/1.1\r\nX-Big: " + QByteArray(100 * 1024, 'a') + "\r\n\r\n", 431},
    };
    for (const Case& c : cases) {
        const TestHttpReply r = TestServer::parseReply(s.raw(c.request));
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body.constData();
    }
    // A chunked oversize body is cut off as well.
    QByteArray chunked = "PUT /rest/x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n";
    const QByteArray piece(1 << 20, 'x');
    // Adds 1 MiB chunks until their total exceeds maxBodyBytes, so the limit is passed without any
    // Content-Length.
    for (qint64 sent = 0; sent <= s.maxBodyBytes(); sent += piece.size())
        chunked += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    EXPECT_EQ(TestServer::parseReply(s.raw(chunked)).status, 413);

    // After all that the front still answers.
    EXPECT_EQ(s.request("GET", "/front-test/hello/again").body, "Hello again");
}

TEST(FrontHttp, ChunkedContinueAndKeepAlive)
{
    TestServer& s = server();
    // Chunk sizes are hexadecimal, the ';ext=1' extension is ignored and the zero-size chunk ends
    // the body, which gives 'hello world'.
    const QByteArray chunked = "POST /front-test/echo HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\n"
                               "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                               "5\r\nhello\r\n6;ext=1\r\n world\r\n0\r\n\r\n";
    TestHttpReply r = TestServer::parseReply(s.raw(chunked));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "<echo kind=\"text\">hello world</echo>");

    // Expect: 100-continue gets the interim answer before the body is sent.
    QTcpSocket sock;
    sock.connectToHost(QHostAddress::LocalHost, quint16(s.port()));
    ASSERT_TRUE(sock.waitForConnected(5000));
    // Sends headers only: the interim 100 answer must arrive before any body is written.
    sock.write("POST /front-test/echo HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\nContent-Length: 2\r\nExpect: 100-continue\r\n\r\n");
    ASSERT_TRUE(sock.waitForReadyRead(5000));
    EXPECT_TRUE(sock.readAll().startsWith("HTTP/1.1 100 Continue"));
    // Two requests on the same connection, the second sent right behind the body.
    sock.write("okGET /front-test/hello/two HTTP/1.1\r\nHost: x\r\n\r\n");
    // The two body bytes 'ok' and the next request went in one write, so the front must end the
    // first body at Content-Length and read the rest as a new request on the same connection.
    QByteArray got;
    QDeadlineTimer deadline(10000);
    // Reads until the second answer arrives or ten seconds pass, since both answers may come in
    // several pieces.
    while (!got.contains("Hello two") && !deadline.hasExpired())
        if (sock.waitForReadyRead(1000))
            got += sock.readAll();
    EXPECT_TRUE(got.contains("<echo kind=\"text\">ok</echo>")) << got.constData();
    EXPECT_TRUE(got.contains("Hello two")) << got.constData();
}

TEST(FrontHttp, ConcurrentRequests)
{
    TestServer& s = server();
    // Eight threads send ten requests each, alternating an admin listing and a greeting with a
    // name unique to thread and round. All 80 must answer 200, and each greeting must carry its
    // own name, so answers are not crossed between requests.
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&s, &good, t] {
            for (int i = 0; i < 10; ++i) {
                const QString name = QStringLiteral("t%1i%2").arg(t).arg(i);
                const TestHttpReply r = (i % 2) ? s.request("GET", "/front-test/hello/" + name)
                                                : s.request("GET", "/rest/", {}, {}, s.adminUser(), s.adminPassword());
                if (r.status == 200 && ((i % 2) == 0 || r.body == "Hello " + name.toUtf8()))
                    ++good;
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(good.load(), 80);
}

TEST(FrontHttp, RequestTimeLimit)
{
    // A second front on the same database server with a short limit, so the test stays quick.
    TestServer& s = server();
    // The extra front listens on port 0 and writes the port it got to this file.
    const QString portFile = makeTempDir() + QStringLiteral("/port");
    QProcess front;
    // It shares the database server, webapp folder and credentials of the shared instance, with a
    // limit of 2 seconds.
    front.start(qEnvironmentVariable("VARNEL_BUILD_DIR") + QStringLiteral("/bin/varnel-server-front"),
                {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--port-file"), portFile,
                 QStringLiteral("--basex-port"), QString::number(s.basexPort()), QStringLiteral("--webapp"), s.webappDir(),
                 QStringLiteral("--credentials"), s.credentialsFile(), QStringLiteral("--timeout"), QStringLiteral("2")});
    ASSERT_TRUE(front.waitForStarted(5000));
    // Waits up to three minutes for the port file to appear.
    QDeadlineTimer deadline(180000);
    while (!QFile::exists(portFile) && !deadline.hasExpired())
        QThread::msleep(50);
    QFile pf(portFile);
    ASSERT_TRUE(pf.open(QIODevice::ReadOnly));
    const int port = pf.readAll().trimmed().toInt();

    QTcpSocket sock;
    sock.connectToHost(QHostAddress::LocalHost, quint16(port));
    ASSERT_TRUE(sock.waitForConnected(5000));
    QElapsedTimer timer;
    timer.start();
    // The slow route outlasts the limit; the front must answer 504 well within the 15 seconds
    // checked below.
    sock.write("GET /front-test/slow HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    QByteArray got;
    // Reads until the front closes the connection or 30 seconds pass.
    while (sock.state() == QAbstractSocket::ConnectedState && timer.elapsed() < 30000)
        if (sock.waitForReadyRead(500))
            got += sock.readAll();
    const TestHttpReply r = TestServer::parseReply(got);
    EXPECT_EQ(r.status, 504) << got.constData();
    EXPECT_LT(timer.elapsed(), 15000);
    // Stops the extra front and waits for it to exit.
    front.terminate();
    front.waitForFinished(5000);
}
