/*
 * Accepts TCP connections and gives each one an HttpConnection owned by its socket. Incoming bytes
 * go into the connection's parser. A complete request runs the handler on the server's thread
 * pool, and the answer is posted back to the event loop thread to be written. A connection has one
 * request in flight at a time, and later bytes wait in the socket. The server tracks the live
 * connections and the bytes all of them hold against one shared budget.
 */
#include "httpServer.h"

#include <QDateTime>
#include <QTcpSocket>
#include <QThread>

HttpServer::HttpServer(HttpHandler handler, HttpLimits limits, QObject* parent)
    : QTcpServer(parent), handler_(std::move(handler)), limits_(limits)
{
    pool_.setMaxThreadCount(limits_.workers);
    pool_.setExpiryTimeout(60000);
}

HttpServer::~HttpServer()
{
    pool_.waitForDone();
    // the connections (children of their sockets) leave live_ while it still exists
    qDeleteAll(findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly));
}

void HttpServer::incomingConnection(qintptr fd)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(fd)) {
        delete socket;
        return;
    }
    // When full, a connection that only waits gives way: idle clients must not lock others out.
    if (connections() >= limits_.maxConnections && !closeOldestIdle()) {
        socket->write("HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=UTF-8\r\n"
                      "Content-Length: 19\r\nConnection: close\r\n\r\nToo many requests.\n");
        socket->disconnectFromHost();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        return;
    }
    // Caps what Qt reads ahead for this socket at 1 MiB.
    socket->setReadBufferSize(1 << 20);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    new HttpConnection(this, socket);
}

bool HttpServer::closeOldestIdle()
{
    HttpConnection* oldest = nullptr;
    // Eviction picks the smallest waitingSince(), so a connection that was just answered counts as
    // freshly waiting.
    for (HttpConnection* c : std::as_const(live_))
        if (!c->busy() && !c->closing() && (!oldest || c->waitingSince() < oldest->waitingSince()))
            oldest = c;
    if (!oldest)
        return false;
    oldest->drop();
    return true;
}

HttpConnection::HttpConnection(HttpServer* server, QTcpSocket* socket)
    : QObject(socket), server_(server), socket_(socket),
      parser_(server->limits().maxHeaderBytes, server->limits().maxBodyBytes, server->limits().maxAnonymousBodyBytes),
      since_(QDateTime::currentMSecsSinceEpoch())
{
    server_->live_.append(this);
    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(server_->limits().idleTimeoutMs);
    // Closes silently when nothing of a request has arrived, and answers 408 and closes when a
    // request is half read. It does nothing while a handler runs.
    connect(&idleTimer_, &QTimer::timeout, this, [this] {
        if (busy_)
            return;
        if (parser_.idle()) {
            drop();
        } else {
            send(HttpResponse::text(408, QStringLiteral("The request did not arrive in time.\n")), true, false);
        }
    });
    // The head has a deadline of its own that further bytes do not renew: a client sending a
    // byte now and then must not keep a connection.
    headTimer_.setSingleShot(true);
    headTimer_.setInterval(server_->limits().headTimeoutMs);
    connect(&headTimer_, &QTimer::timeout, this, [this] {
        if (!busy_ && !closing_ && !parser_.headersDone())
            send(HttpResponse::text(408, QStringLiteral("The request header did not arrive in time.\n")), true, false);
    });
    connect(socket_, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead);
    connect(socket_, &QTcpSocket::disconnected, socket_, &QObject::deleteLater);
    idleTimer_.start();
}

HttpConnection::~HttpConnection()
{
    server_->live_.removeOne(this);
    // Gives back this connection's share of the budget. removeOne does nothing if drop() already
    // removed it.
    server_->buffered_ -= counted_;
}

void HttpConnection::drop()
{
    closing_ = true;
    idleTimer_.stop();
    headTimer_.stop();
    // Leaving live_ at once lets incomingConnection() count the freed place before deletion.
    // abort() discards output not yet sent.
    server_->live_.removeOne(this);
    socket_->abort();
    socket_->deleteLater();
}

bool HttpConnection::account()
{
    const qint64 now = parser_.buffered() + inHandler_;
    // Adds only the change: with counted_ at 100 and now at 300, the server total grows by 200 and
    // counted_ becomes 300.
    server_->buffered_ += now - counted_;
    counted_ = now;
    return server_->buffered_ <= server_->limits().bodyBudgetBytes;
}

void HttpConnection::watchHead()
{
    // The head deadline starts at the first byte of a head and later bytes do not restart it. It
    // stops once the headers are done or nothing is buffered.
    if (parser_.headersDone() || parser_.idle())
        headTimer_.stop();
    else if (!headTimer_.isActive())
        headTimer_.start();
}

bool HttpConnection::feed(const QByteArray& data)
{
    const HttpParser::State s = parser_.feed(data);
    watchHead();
    // Order matters. A parse error is answered first, then the budget is checked, and "100
    // Continue" is sent only while the body is still missing and within budget.
    if (s == HttpParser::State::Error) {
        send(HttpResponse::text(parser_.errorStatus(), parser_.errorText() + QLatin1Char('\n')), true, false);
        return false;
    }
    if (!account()) {
        send(HttpResponse::text(503, QStringLiteral("The server is receiving too many request bodies at once; try again later.\n")),
             true, false);
        return false;
    }
    if (s == HttpParser::State::Incomplete) {
        if (parser_.wantsContinue()) {
            socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
            parser_.continueSent();
        }
        return false;
    }
    return true;
}

void HttpConnection::onReadyRead()
{
    if (closing_) {
        socket_->readAll();
        return;
    }
    if (busy_)
        return; // one request at a time; the rest stays in the socket until we are done
    const QByteArray data = socket_->readAll();
    idleTimer_.start();
    if (feed(data))
        process();
}

void HttpConnection::process()
{
    HttpRequest req = parser_.take();
    headTimer_.stop();
    // The body now sits in req, not in the parser, so inHandler_ keeps it counted in the budget
    // until finished().
    inHandler_ = req.body.size();
    account();
    const QByteArray conn = req.header("connection").toLower();
    closeAfter_ = conn.contains("close") || (req.version == "HTTP/1.0" && !conn.contains("keep-alive"));
    headOnly_ = req.method == "HEAD";
    busy_ = true;
    idleTimer_.stop();
    QPointer<HttpConnection> self(this);
    HttpServer* server = server_;
    // The handler runs on a worker thread. Its answer is queued to the server's thread, and the
    // QPointer skips it if the connection was deleted in the meantime.
    server_->pool().start([self, server, req = std::move(req)]() {
        HttpResponse r;
        try {
            r = server->handler()(req);
        } catch (const std::exception& e) {
            // A handler that throws yields a 500 instead of letting the exception escape the
            // worker.
            r = HttpResponse::text(500, QStringLiteral("Internal error: %1\n").arg(QString::fromUtf8(e.what())));
        }
        QMetaObject::invokeMethod(server, [self, r = std::move(r)]() {
            if (self)
                self->finished(r);
        }, Qt::QueuedConnection);
    });
}

void HttpConnection::finished(const HttpResponse& r)
{
    busy_ = false;
    inHandler_ = 0;
    account();
    since_ = QDateTime::currentMSecsSinceEpoch();
    send(r, closeAfter_, headOnly_);
    if (closing_)
        return;
    idleTimer_.start();
    // A pipelined request may be waiting in the parser or the socket.
    if (feed(socket_->readAll()))
        process();
}

void HttpConnection::send(const HttpResponse& r, bool close, bool headOnly)
{
    QByteArray out;
    out.reserve(r.body.size() + 256);
    out += "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + (r.reason.isEmpty() ? reasonPhrase(r.status) : r.reason) + "\r\n";
    for (const auto& h : r.headers) {
        // Header values come partly from modules: never let them break the header block.
        QByteArray v = h.second;
        v.replace('\r', ' ').replace('\n', ' ');
        QByteArray n = h.first;
        n.replace('\r', "").replace('\n', "").replace(':', "");
        // Framing headers from the handler are dropped; the connection writes its own
        // Content-Length and Connection.
        if (n.compare("content-length", Qt::CaseInsensitive) == 0 || n.compare("connection", Qt::CaseInsensitive) == 0
            || n.compare("transfer-encoding", Qt::CaseInsensitive) == 0)
            continue;
        out += n + ": " + v + "\r\n";
    }
    out += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
    if (close)
        out += "Connection: close\r\n";
    out += "\r\n";
    // For HEAD the Content-Length still gives the body's size, but the body is not sent.
    if (!headOnly)
        out += r.body;
    socket_->write(out);
    if (close) {
        closing_ = true;
        idleTimer_.stop();
        headTimer_.stop();
        socket_->disconnectFromHost();
    }
}
