/*
 * Drives HttpClient against a ScriptedHttpServer, which records each request it receives and
 * answers from a queue of scripted replies, so the tests can read back methods, targets, headers
 * and bodies. The tests cover headers that persist between calls and percent-encoding of
 * addresses. They also cover HttpError for error statuses and for refused or dropped connections,
 * Basic authentication, content-type and transfer-encoding options, and refusal of an unverifiable
 * TLS certificate.
 */
#include "httpClient.h"
#include "scriptedHttpServer.h"

#include "testEnv.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>

TEST(HttpClient, HeadersPersistUntilClearedAndBodiesAreUtf8)
{
    ScriptedHttpServer srv;
    HttpClient http;
    // A custom header stays on the client for every later request until clearCustomHeaders is
    // called, so both of the first two requests carry it.
    http.addCustomHeader("autho", "anna:ABC");
    http.setContentType("application/xml");
    EXPECT_EQ(http.get(srv.baseUrl() + "/a"), QString());
    // With no reply scripted, the body is empty, so get and put return an empty string; the PUT
    // body is sent as its UTF-8 bytes, compared byte for byte below.
    EXPECT_EQ(http.put(srv.baseUrl() + "/b", QString::fromUtf8("<e>ساده ü</e>")), QString());
    http.clearCustomHeaders();
    http.post(srv.baseUrl() + "/c", "x");
    http.del(srv.baseUrl() + "/d");

    const auto reqs = srv.requests();
    ASSERT_EQ(reqs.size(), 4);
    EXPECT_EQ(reqs[0].method, "GET");
    EXPECT_EQ(reqs[0].header("autho"), "anna:ABC");
    EXPECT_EQ(reqs[1].method, "PUT");
    EXPECT_EQ(reqs[1].target, "/b");
    EXPECT_EQ(reqs[1].header("autho"), "anna:ABC");
    EXPECT_EQ(reqs[1].header("Content-Type"), "application/xml");
    EXPECT_EQ(reqs[1].body, QString::fromUtf8("<e>ساده ü</e>").toUtf8());
    EXPECT_EQ(reqs[2].method, "POST");
    // isNull rather than isEmpty: after clearing, the header is absent from the request
    // altogether.
    EXPECT_TRUE(reqs[2].header("autho").isNull());
    EXPECT_EQ(reqs[2].text(), "x");
    EXPECT_EQ(reqs[3].method, "DELETE");
}

TEST(HttpClient, AddressesWithBlanksAndNonAsciiAreSentEncoded)
{
    ScriptedHttpServer srv;
    HttpClient http;
    http.get(srv.baseUrl() + QString::fromUtf8("/vrn/d/entry/ketāb x?q=a%20b"));
    ASSERT_EQ(srv.requests().size(), 1);
    // ā is sent as its two UTF-8 bytes %C4%81 and the blank as %20, while the %20 already in the
    // query is kept as it is rather than encoded again into %2520.
    EXPECT_EQ(srv.requests()[0].target, "/vrn/d/entry/ket%C4%81b%20x?q=a%20b");
}

TEST(HttpClient, ErrorStatusRaisesWithStatusLineAndBody)
{
    ScriptedHttpServer srv;
    // Replies are used in queue order: the 500 answers the first get, the 200 the second.
    srv.enqueue(500, QString::fromUtf8("kaputt ä"));
    srv.enqueue(200, "fine");
    HttpClient http;
    try {
        http.get(srv.baseUrl() + "/x");
        FAIL() << "no error raised";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.status(), 500);
        EXPECT_EQ(e.statusLine(), "HTTP/1.1 500 Internal Server Error");
        EXPECT_EQ(e.body(), QString::fromUtf8("kaputt ä"));
        EXPECT_FALSE(e.isConnectionError());
    }
    // The client stays usable after an error.
    EXPECT_EQ(http.get(srv.baseUrl() + "/y"), "fine");
}

TEST(HttpClient, UnreachableHostAndDroppedConnectionRaiseConnectionErrors)
{
    HttpClient http;
    // Short timeouts keep a refused or hanging connection from stalling the test.
    http.setTimeouts(2000, 5000);
    EXPECT_THROW(
        {
            try {
                // unusedBaseUrl names a local port with nothing listening, so the connection is
                // refused.
                http.get(ScriptedHttpServer::unusedBaseUrl() + "/x");
            } catch (const HttpError& e) {
                EXPECT_TRUE(e.isConnectionError());
                EXPECT_FALSE(e.statusLine().isEmpty());
                // the system's cause, not curl's "Couldn't connect to server"
                EXPECT_EQ(e.reason(), QStringLiteral("connection refused"));
                // Rethrowing lets EXPECT_THROW check the type while the catch block checks the
                // fields.
                throw;
            }
        },
        HttpError);

    ScriptedHttpServer srv;
    ScriptedReply drop;
    drop.dropConnection = true;
    srv.enqueue(drop);
    // A reply that closes the connection without answering also raises HttpError.
    EXPECT_THROW(http.get(srv.baseUrl() + "/x"), HttpError);
}

TEST(HttpClient, BasicAuthenticationOnlyWhileSwitchedOn)
{
    ScriptedHttpServer srv;
    HttpClient http;
    http.setCredentials("admin", "s3cret");
    // Credentials alone add no Authorization header; only setBasicAuthentication(true) does, and
    // switching it off removes the header again.
    http.get(srv.baseUrl() + "/a");
    http.setBasicAuthentication(true);
    http.get(srv.baseUrl() + "/b");
    http.setBasicAuthentication(false);
    http.get(srv.baseUrl() + "/c");
    const auto reqs = srv.requests();
    ASSERT_EQ(reqs.size(), 3);
    EXPECT_TRUE(reqs[0].header("Authorization").isNull());
    EXPECT_EQ(reqs[1].header("Authorization"), "Basic " + QByteArray("admin:s3cret").toBase64());
    EXPECT_TRUE(reqs[2].header("Authorization").isNull());
}

TEST(HttpClient, TransferEncodingSettings)
{
    ScriptedHttpServer srv;
    HttpClient http;
    http.setContentType("application/xml");
    http.setTransferEncoding("UTF8");
    // A transfer encoding of UTF8 is not sent as a header of its own; it appends charset=UTF-8 to
    // the content type instead.
    http.put(srv.baseUrl() + "/a", "<a/>");
    http.setTransferEncoding("chunked");
    http.put(srv.baseUrl() + "/b", "<b/>");
    // Emptying both settings drops the Content-Type header rather than sending an empty one.
    http.setContentType("");
    http.setTransferEncoding("");
    http.post(srv.baseUrl() + "/c", "c=1");
    const auto reqs = srv.requests();
    ASSERT_EQ(reqs.size(), 3);
    EXPECT_EQ(reqs[0].header("Content-Type"), "application/xml; charset=UTF-8");
    EXPECT_TRUE(reqs[0].header("Transfer-Encoding").isNull());
    EXPECT_EQ(reqs[0].text(), "<a/>");
    EXPECT_EQ(reqs[1].header("Transfer-Encoding"), "chunked");
    EXPECT_EQ(reqs[1].text(), "<b/>");
    EXPECT_TRUE(reqs[2].header("Content-Type").isNull());
}

TEST(HttpClient, HttpsRefusesACertificateThatCannotBeVerified)
{
    // A TLS server with a self-signed certificate: the request must fail on the certificate
    // instead of silently going ahead.
    const QString openssl = QStandardPaths::findExecutable("openssl");
    if (openssl.isEmpty())
        GTEST_SKIP() << "openssl is not installed";
    const QString dir = makeTempDir();
    QProcess gen;
    gen.start(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", dir + "/key.pem", "-out",
                        dir + "/cert.pem", "-subj", "/CN=127.0.0.1", "-days", "1"});
    ASSERT_TRUE(gen.waitForFinished(60000));
    ASSERT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();

    const QString url = ScriptedHttpServer::unusedBaseUrl();
    // The TLS server takes a port found free, read from the part after the last colon of the
    // address.
    const QString port = url.section(':', -1);
    QProcess tls;
    tls.start(openssl, {"s_server", "-accept", "127.0.0.1:" + port, "-cert", dir + "/cert.pem", "-key", dir + "/key.pem",
                        "-www", "-quiet"});
    ASSERT_TRUE(tls.waitForStarted(10000));
    QElapsedTimer t;
    t.start();
    // The server process starts before it accepts connections, so the port is probed for up to 10
    // seconds, each try waiting 200 ms to connect and pausing 100 ms after a failure.
    bool listening = false;
    while (!listening && t.elapsed() < 10000) {
        QTcpSocket probe;
        probe.connectToHost("127.0.0.1", port.toUShort());
        listening = probe.waitForConnected(200);
        if (!listening)
            QThread::msleep(100);
    }
    ASSERT_TRUE(listening);

    HttpClient http;
    http.setTimeouts(5000, 10000);
    try {
        // The client must fail in the TLS handshake; a normal page from the -www server would mean
        // the certificate was accepted.
        http.get("https://127.0.0.1:" + port + "/");
        ADD_FAILURE() << "an unverifiable certificate was accepted";
    } catch (const HttpError& e) {
        EXPECT_TRUE(e.isConnectionError());
        EXPECT_TRUE(e.statusLine().contains("certificate", Qt::CaseInsensitive)) << e.statusLine().toStdString();
    }
    // Stops the server so that its port is released.
    tls.kill();
    tls.waitForFinished(5000);
}
