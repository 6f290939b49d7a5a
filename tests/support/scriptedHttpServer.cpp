/*
 * Runs a small HTTP/1.1 server on a worker thread that handles one connection at a time. The
 * constructor starts run() and spins until the listening port is known. run() accepts each
 * connection, reads the head and then a Content-Length or chunked body, records the request and
 * answers with the next scripted reply. Each connection gets one reply marked "Connection: close",
 * so every request needs a fresh connection. The test thread and the worker share only the reply
 * queue and request list, which mutex_ guards, plus the atomic stop and ready flags.
 */
#include "scriptedHttpServer.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace {

// Gives the reason phrase for the status line; a code not listed, e.g. 302, still gets a line:
// "HTTP/1.1 302 Status".
QByteArray reasonFor(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Reads until pred(buffer) or the socket is done; false on time-out or close.
template <typename Pred>
bool readUntil(QTcpSocket& s, QByteArray& buf, Pred pred)
{
    // The ten-second budget covers the whole wait, not each read, so a stalled client holds the
    // single worker thread for about that long at most.
    QElapsedTimer t;
    t.start();
    while (!pred(buf)) {
        if (t.elapsed() > 10000)
            return false;
        // Polls in 200 ms slices so the overall deadline keeps being checked; after a close, the
        // call still succeeds if the bytes already buffered satisfy pred.
        if (!s.waitForReadyRead(200)) {
            if (s.state() != QAbstractSocket::ConnectedState)
                return pred(buf);
            continue;
        }
        buf += s.readAll();
    }
    return true;
}

// Decodes, from the start, as many complete chunks as raw holds into out. It returns false only
// for a size line it cannot parse; true with complete false means more bytes are needed. E.g.
// "3\r\nabc\r\n0\r\n\r\n" gives out "abc" and complete true.
bool decodeChunked(const QByteArray& raw, QByteArray& out, bool& complete)
{
    out.clear();
    complete = false;
    qsizetype pos = 0;
    while (true) {
        const qsizetype eol = raw.indexOf("\r\n", pos);
        if (eol < 0)
            return true;
        bool ok = false;
        // The size is hex and may carry ";ext" extensions, which are dropped: "1a;x" gives 26.
        const qsizetype len = raw.mid(pos, eol - pos).split(';').first().trimmed().toLongLong(&ok, 16);
        if (!ok)
            return false;
        if (len == 0) {
            // A zero-size chunk ends the body; complete reports whether the closing CRLF after it
            // has arrived.
            complete = raw.indexOf("\r\n\r\n", eol) >= 0 || raw.size() >= eol + 4;
            return true;
        }
        // A chunk whose data and trailing CRLF have not all arrived stops decoding without error,
        // so the caller reads more and decodes again.
        if (raw.size() < eol + 2 + len + 2)
            return true;
        out += raw.mid(eol + 2, len);
        pos = eol + 2 + len + 2;
    }
}

} // namespace

QString RecordedRequest::header(const QString& name) const
{
    // The first match wins, so when a header repeats, the earliest one is returned.
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

ScriptedHttpServer::ScriptedHttpServer()
{
    thread_ = std::thread([this] { run(); });
    // Returns only once run() has bound its port, so baseUrl() and port() are valid as soon as
    // construction ends.
    while (!ready_.load())
        std::this_thread::yield();
}

ScriptedHttpServer::~ScriptedHttpServer()
{
    // run() checks stop_ between 100 ms accept waits, so the join waits at most that long plus any
    // connection still being served.
    stop_ = true;
    thread_.join();
}

QString ScriptedHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

void ScriptedHttpServer::enqueue(const ScriptedReply& r)
{
    QMutexLocker l(&mutex_);
    replies_.enqueue(r);
}

void ScriptedHttpServer::enqueue(int status, const QString& body)
{
    ScriptedReply r;
    r.status = status;
    r.body = body.toUtf8();
    enqueue(r);
}

QList<RecordedRequest> ScriptedHttpServer::requests() const
{
    QMutexLocker l(&mutex_);
    return requests_;
}

void ScriptedHttpServer::clearRequests()
{
    QMutexLocker l(&mutex_);
    requests_.clear();
}

QString ScriptedHttpServer::unusedBaseUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 p = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(p);
}

void ScriptedHttpServer::run()
{
    QTcpServer server;
    // Port 0 lets the system pick a free port; port_ is stored before the atomic ready_ is set, so
    // the constructor reads a set port.
    server.listen(QHostAddress::LocalHost, 0);
    port_ = server.serverPort();
    ready_ = true;
    while (!stop_) {
        if (!server.waitForNewConnection(100))
            continue;
        // The unique_ptr closes the socket on every continue path; a second client waits in the
        // backlog until the current one is done.
        std::unique_ptr<QTcpSocket> sock(server.nextPendingConnection());
        if (!sock)
            continue;
        QByteArray buf;
        // A connection that closes or stalls before a full request head is neither recorded nor
        // given a reply.
        if (!readUntil(*sock, buf, [](const QByteArray& b) { return b.contains("\r\n\r\n"); }))
            continue;
        const qsizetype headEnd = buf.indexOf("\r\n\r\n");
        // Splitting on LF and trimming each line removes the CR of each CRLF.
        const QList<QByteArray> lines = buf.left(headEnd).split('\n');
        RecordedRequest req;
        // "GET /path HTTP/1.1" gives method "GET" and target "/path"; missing words become empty
        // strings.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        req.method = QString::fromLatin1(first.value(0));
        req.target = QString::fromUtf8(first.value(1));
        qsizetype contentLength = 0;
        bool chunked = false;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QString name = QString::fromLatin1(line.left(colon)).trimmed();
            const QString value = QString::fromUtf8(line.mid(colon + 1)).trimmed();
            req.headers.append({name, value});
            if (name.compare(QLatin1String("Content-Length"), Qt::CaseInsensitive) == 0)
                contentLength = value.toLongLong();
            if (name.compare(QLatin1String("Transfer-Encoding"), Qt::CaseInsensitive) == 0
                && value.contains(QLatin1String("chunked"), Qt::CaseInsensitive))
                chunked = true;
        }
        QByteArray rest = buf.mid(headEnd + 4);
        if (chunked) {
            QByteArray out;
            bool complete = false;
            // The read stops on a malformed chunk or a complete body; decoding once more
            // afterwards keeps whatever chunks arrived before a time-out or close.
            readUntil(*sock, rest, [&](const QByteArray& b) { return !decodeChunked(b, out, complete) || complete; });
            decodeChunked(rest, out, complete);
            req.body = out;
        } else {
            // Without Content-Length the body is empty and nothing more is read; bytes past the
            // length are ignored.
            readUntil(*sock, rest, [&](const QByteArray& b) { return b.size() >= contentLength; });
            req.body = rest.left(contentLength);
        }

        ScriptedReply reply;
        {
            // Recording the request and taking its reply under one lock keeps requests and replies
            // paired in order; an empty queue leaves the default 200 text/plain reply with an
            // empty body.
            QMutexLocker l(&mutex_);
            requests_.append(req);
            if (!replies_.isEmpty())
                reply = replies_.dequeue();
        }
        if (reply.dropConnection) {
            // Aborting sends no status line, so the client sees the connection reset.
            sock->abort();
            continue;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonFor(reply.status) + "\r\n";
        out += "Content-Type: " + reply.contentType.toUtf8() + "\r\n";
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n";
        out += reply.body;
        sock->write(out);
        sock->flush();
        // Waits, up to a second at a time, until the write buffer drains, so the client has the
        // whole body before the close.
        while (sock->bytesToWrite() > 0 && sock->waitForBytesWritten(1000)) {
        }
        sock->disconnectFromHost();
        if (sock->state() != QAbstractSocket::UnconnectedState)
            sock->waitForDisconnected(1000);
    }
}
