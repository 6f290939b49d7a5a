/*
 * Starts and drives a private basexserver and varnel-server-front for tests. instance() creates
 * the server once, registers stop() to run at application exit and calls start(). start() writes a
 * BaseX home, a startup command file that sets a random admin password, and a credentials file. It
 * then launches BaseX, waits for the command file to vanish, launches the front on port 0 and
 * waits for the front to write the port it chose. Failures are not thrown but left in error_,
 * which ok() reports. Tests then speak raw HTTP/1.1 to the front through request() and raw(), and
 * reach the database as admin through the REST helpers.
 */
#include "testServer.h"

#include "testEnv.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <csignal>
#include <sys/prctl.h>

namespace {
TestServer* theServer = nullptr;

// Registered as a Qt post routine, so the child processes are stopped when the application object
// goes away, even if no test called stop().
void stopAtExit()
{
    if (theServer)
        theServer->stop();
}

// The port is released when s goes out of scope, before BaseX binds it; 0 is returned if listening
// fails.
int freePort()
{
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        return 0;
    return s.serverPort();
}

void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    // The filter has no QDir::Hidden, so hidden files and folders are not copied.
    for (const QFileInfo& fi : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (fi.isDir())
            copyTree(fi.absoluteFilePath(), to + QLatin1Char('/') + fi.fileName());
        else
            QFile::copy(fi.absoluteFilePath(), to + QLatin1Char('/') + fi.fileName());
    }
}

QString randomPassword()
{
    static const char chars[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString pw;
    for (int i = 0; i < 20; ++i)
        pw += QLatin1Char(chars[QRandomGenerator::system()->bounded(int(sizeof chars - 1))]);
    return pw;
}

// Children die with the test program, even when it is killed.
void dieWithParent() { prctl(PR_SET_PDEATHSIG, SIGTERM); }
} // namespace

QByteArray TestHttpReply::header(const QByteArray& name) const
{
    // Names compare ignoring case, so "content-length" finds "Content-Length"; the first match
    // wins.
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

TestServer& TestServer::instance()
{
    // A function-local static is initialised once, thread-safely, so start() runs on the first
    // call only; the object is never deleted, and stopAtExit ends its processes.
    static TestServer* s = [] {
        auto* t = new TestServer;
        theServer = t;
        qAddPostRoutine(stopAtExit);
        t->start();
        return t;
    }();
    return *s;
}

TestServer::TestServer() = default;

QString TestServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

void TestServer::start()
{
    dir_ = makeTempDir() + QStringLiteral("/server");
    const QString home = dir_ + QStringLiteral("/basex");
    QDir().mkpath(home);
    QDir().mkpath(webappDir());
    QFile(home + QStringLiteral("/.basexhome")).open(QIODevice::WriteOnly);
    {
        QFile cfg(home + QStringLiteral("/.basex"));
        cfg.open(QIODevice::WriteOnly);
        cfg.write("# Local Options\nCHOP = false\nUPDINDEX = true\n");
    }
    password_ = randomPassword();
    const QString cmdFile = dir_ + QStringLiteral("/startup.bxs");
    {
        QFile f(cmdFile);
        f.open(QIODevice::WriteOnly);
        // Access is limited to the owner before the password is written.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // BaseX runs the file after it opens its port; the file removes itself once the password
        // is set, so nobody needs to guess when it has been read.
        QString path = cmdFile;
        // Escapes the path for the XQuery string literal: & becomes &amp; and a double quote is
        // doubled, so a folder name with either still deletes the right file.
        path.replace(QLatin1Char('&'), QStringLiteral("&amp;")).replace(QLatin1Char('"'), QStringLiteral("\"\""));
        f.write("ALTER PASSWORD admin " + password_.toUtf8() + "\n");
        f.write("XQUERY file:delete(\"" + path.toUtf8() + "\")\n");
    }
    {
        QFile c(dir_ + QStringLiteral("/admin-credentials"));
        c.open(QIODevice::WriteOnly);
        c.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        c.write("user=admin\npassword=" + password_.toUtf8() + "\n");
    }
    // The program's server files, as the start script installs them, and our own test module.
    copyTree(testProgramDir() + QStringLiteral("/templates/basex"), webappDir() + QStringLiteral("/vrn"));
    copyTree(fixturePath(QStringLiteral("restxq")), webappDir() + QStringLiteral("/front-test"));

    basexPort_ = freePort();
    basex_ = new QProcess;
    basex_->setWorkingDirectory(home);
    basex_->setChildProcessModifier(dieWithParent);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("JAVA_ARGS"), QStringLiteral("-Dorg.basex.path=%1/").arg(home));
    basex_->setProcessEnvironment(env);
    basex_->setStandardOutputFile(dir_ + QStringLiteral("/basexserver.log"));
    basex_->setStandardErrorFile(dir_ + QStringLiteral("/basexserver.log"), QIODevice::Append);
    // -c makes BaseX run the command file; -n and -p bind it to the loopback address on the port
    // chosen above.
    basex_->start(QStringLiteral("basexserver"),
                  {QStringLiteral("-n127.0.0.1"), QStringLiteral("-p%1").arg(basexPort_), QStringLiteral("-c"), cmdFile});
    if (!basex_->waitForStarted(10000)) {
        error_ = QStringLiteral("basexserver could not be started: %1").arg(basex_->errorString());
        return;
    }
    // The port is never probed: BaseX counts a connection that sends no login as a failed login,
    // and every later login from this address, the front's too, waits half a second more for
    // each (up to ten seconds each, one after another). The file is gone only once the port is
    // open and the password set.
    QDeadlineTimer deadline(60000);
    // Polls every 100 ms for up to a minute; if BaseX exits or time runs out, its log goes into
    // error_ and the command file, which holds the password, is removed.
    while (QFile::exists(cmdFile)) {
        if (basex_->state() != QProcess::Running || deadline.hasExpired()) {
            QFile log(dir_ + QStringLiteral("/basexserver.log"));
            log.open(QIODevice::ReadOnly);
            error_ = QStringLiteral("basexserver did not start: %1").arg(QString::fromUtf8(log.readAll()));
            QFile::remove(cmdFile);
            return;
        }
        QThread::msleep(100);
    }

    const QString portFile = dir_ + QStringLiteral("/front.port");
    front_ = new QProcess;
    front_->setChildProcessModifier(dieWithParent);
    front_->setStandardOutputFile(dir_ + QStringLiteral("/front.log"));
    front_->setStandardErrorFile(dir_ + QStringLiteral("/front.log"), QIODevice::Append);
    const QString exe = qEnvironmentVariable("VARNEL_BUILD_DIR") + QStringLiteral("/bin/varnel-server-front");
    // With --port 0 the front picks its own port and writes it to portFile; maxBody_ (16 MiB) is
    // passed so tests can compare against maxBodyBytes().
    front_->start(exe, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--port-file"), portFile,
                        QStringLiteral("--basex-port"), QString::number(basexPort_), QStringLiteral("--webapp"), webappDir(),
                        QStringLiteral("--credentials"), dir_ + QStringLiteral("/admin-credentials"),
                        QStringLiteral("--max-body"), QString::number(maxBody_), QStringLiteral("--timeout"), QStringLiteral("120")});
    if (!front_->waitForStarted(10000)) {
        error_ = QStringLiteral("%1 could not be started: %2").arg(exe, front_->errorString());
        return;
    }
    // The front cuts every route of the module with BaseX before it listens: on a cold JVM of a
    // busy machine (several test programs at once) that can take well over half a minute.
    deadline = QDeadlineTimer(180000);
    // Polls every 50 ms for up to three minutes; on failure both logs go into error_.
    while (!QFile::exists(portFile)) {
        if (front_->state() != QProcess::Running || deadline.hasExpired()) {
            QFile log(dir_ + QStringLiteral("/front.log"));
            log.open(QIODevice::ReadOnly);
            QFile blog(dir_ + QStringLiteral("/basexserver.log"));
            blog.open(QIODevice::ReadOnly);
            error_ = QStringLiteral("varnel-server-front did not start: %1\nbasexserver: %2")
                         .arg(QString::fromUtf8(log.readAll()), QString::fromUtf8(blog.readAll()));
            return;
        }
        QThread::msleep(50);
    }
    QFile pf(portFile);
    pf.open(QIODevice::ReadOnly);
    // The file holds the port as text; trimmed() drops a trailing newline, and text that is not a
    // number leaves port_ at 0.
    port_ = pf.readAll().trimmed().toInt();
}

void TestServer::stop()
{
    // Stops the front first, then BaseX: each is terminated and given 15 s, then killed. Deleting
    // the processes and nulling the pointers makes a second stop() do nothing.
    for (QProcess* p : {front_, basex_}) {
        if (!p)
            continue;
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(15000))
                p->kill();
            p->waitForFinished(5000);
        }
        delete p;
    }
    front_ = basex_ = nullptr;
}

// Encodes every byte except unreserved characters: "a b&c" becomes "a%20b%26c".
QString TestServer::encode(const QString& s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); }

// Walks the header blocks, which blank lines separate; each block overwrites statusLine, status
// and headers until a final status arrives. E.g. "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200
// OK\r\nContent-Length: 2\r\n\r\nhi" gives 200 and body "hi". Without a complete head, status
// stays 0.
TestHttpReply TestServer::parseReply(const QByteArray& raw)
{
    TestHttpReply r;
    int pos = 0;
    // Skip interim answers such as "100 Continue".
    for (;;) {
        const int end = raw.indexOf("\r\n\r\n", pos);
        if (end < 0)
            return r;
        const QByteArray head = raw.mid(pos, end - pos);
        pos = end + 4;
        const QList<QByteArray> lines = head.split('\n');
        r.statusLine = lines.first().trimmed();
        const QList<QByteArray> parts = r.statusLine.split(' ');
        // The status is the second space-separated word; a malformed line gives 0.
        r.status = parts.value(1).toInt();
        r.headers.clear();
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon > 0)
                r.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
        }
        if (r.status >= 200)
            break;
    }
    const QByteArray len = r.header("content-length");
    // With Content-Length the body is cut to that length; otherwise everything after the head is
    // taken.
    r.body = len.isEmpty() ? raw.mid(pos) : raw.mid(pos, len.toInt());
    return r;
}

QByteArray TestServer::raw(const QByteArray& bytes, int timeoutMs) const
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, quint16(port_));
    // An unreachable front gives an empty answer, which parseReply turns into status 0.
    if (!s.waitForConnected(5000))
        return {};
    s.write(bytes);
    s.waitForBytesWritten(timeoutMs);
    QByteArray out;
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // Waits for data with the time left, at least 1 ms; a closed connection ends the loop.
        if (s.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            out += s.readAll();
        else if (s.state() != QAbstractSocket::ConnectedState)
            break;
        // A complete answer with Content-Length is enough when the connection stays open.
        const int end = out.indexOf("\r\n\r\n");
        if (end >= 0) {
            // Parsing after each read lets the loop stop on a complete answer instead of waiting
            // for the close or the deadline.
            const TestHttpReply r = parseReply(out);
            const QByteArray len = r.header("content-length");
            if (r.status >= 200 && !len.isEmpty() && r.body.size() >= len.toInt())
                break;
        }
    }
    // Collects any bytes that arrived after the last wait.
    out += s.readAll();
    return out;
}

TestHttpReply TestServer::request(const QByteArray& method, const QString& path, const QByteArray& body,
                                  const TestHeaders& headers, const QString& user, const QString& password) const
{
    // Always asks the server to close, so raw() can read until the connection ends.
    QByteArray req = method + ' ' + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port_)
        + "\r\nConnection: close\r\n";
    if (!user.isEmpty())
        req += "Authorization: Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64() + "\r\n";
    bool hasLength = false;
    for (const auto& h : headers) {
        req += h.first + ": " + h.second + "\r\n";
        hasLength = hasLength || h.first.compare("content-length", Qt::CaseInsensitive) == 0
            || h.first.compare("transfer-encoding", Qt::CaseInsensitive) == 0;
    }
    // Unless the caller sent Content-Length or Transfer-Encoding, one is added for any body, and
    // for PUT and POST even when empty: a POST with no body sends "Content-Length: 0".
    if (!hasLength && (!body.isEmpty() || method == "PUT" || method == "POST"))
        req += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    req += "\r\n" + body;
    return parseReply(raw(req, 60000));
}

QByteArray TestServer::adminQuery(const QString& xquery, int* status) const
{
    QString doc = xquery;
    // A "]]>" inside the query would end the CDATA section early, so it is split across two
    // sections and the query text arrives unchanged.
    doc.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
    const QByteArray body = "<query xmlns='http://basex.org/rest'><text><![CDATA[" + doc.toUtf8() + "]]></text></query>";
    const TestHttpReply r = request("POST", QStringLiteral("/rest"), body, {{"Content-Type", "application/xml"}},
                                    adminUser(), adminPassword());
    if (status)
        *status = r.status;
    return r.body;
}

QByteArray TestServer::adminCommand(const QString& command, int* status) const
{
    // The command travels percent-encoded in the query string, with admin Basic credentials and no
    // body.
    const TestHttpReply r = request("GET", QStringLiteral("/rest?command=") + encode(command), {}, {}, adminUser(), adminPassword());
    if (status)
        *status = r.status;
    return r.body;
}
