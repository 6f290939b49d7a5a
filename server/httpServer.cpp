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

HttpServer::~HttpServer() { pool_.waitForDone(); }

void HttpServer::incomingConnection(qintptr fd)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(fd)) {
        delete socket;
        return;
    }
    if (connections >= limits_.maxConnections) {
        socket->write("HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=UTF-8\r\n"
                      "Content-Length: 19\r\nConnection: close\r\n\r\nToo many requests.\n");
        socket->disconnectFromHost();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        return;
    }
    socket->setReadBufferSize(1 << 20);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    new HttpConnection(this, socket);
}

HttpConnection::HttpConnection(HttpServer* server, QTcpSocket* socket)
    : QObject(socket), server_(server), socket_(socket),
      parser_(server->limits().maxHeaderBytes, server->limits().maxBodyBytes)
{
    ++server_->connections;
    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(server_->limits().idleTimeoutMs);
    connect(&idleTimer_, &QTimer::timeout, this, [this] {
        if (busy_)
            return;
        if (parser_.idle()) {
            socket_->abort();
            socket_->deleteLater();
        } else {
            send(HttpResponse::text(408, QStringLiteral("The request did not arrive in time.\n")), true, false);
        }
    });
    connect(socket_, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead);
    connect(socket_, &QTcpSocket::disconnected, socket_, &QObject::deleteLater);
    idleTimer_.start();
}

HttpConnection::~HttpConnection() { --server_->connections; }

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
    const HttpParser::State s = parser_.feed(data);
    if (s == HttpParser::State::Error) {
        send(HttpResponse::text(parser_.errorStatus(), parser_.errorText() + QLatin1Char('\n')), true, false);
        return;
    }
    if (s == HttpParser::State::Incomplete) {
        if (parser_.wantsContinue()) {
            socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
            parser_.continueSent();
        }
        return;
    }
    process();
}

void HttpConnection::process()
{
    HttpRequest req = parser_.take();
    const QByteArray conn = req.header("connection").toLower();
    closeAfter_ = conn.contains("close") || (req.version == "HTTP/1.0" && !conn.contains("keep-alive"));
    headOnly_ = req.method == "HEAD";
    busy_ = true;
    idleTimer_.stop();
    QPointer<HttpConnection> self(this);
    HttpServer* server = server_;
    server_->pool().start([self, server, req = std::move(req)]() {
        HttpResponse r;
        try {
            r = server->handler()(req);
        } catch (const std::exception& e) {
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
    send(r, closeAfter_, headOnly_);
    if (closing_)
        return;
    idleTimer_.start();
    // A pipelined request may be waiting in the parser or the socket.
    const HttpParser::State s = parser_.feed(socket_->readAll());
    if (s == HttpParser::State::Error)
        send(HttpResponse::text(parser_.errorStatus(), parser_.errorText() + QLatin1Char('\n')), true, false);
    else if (s == HttpParser::State::Complete)
        process();
    else if (parser_.wantsContinue()) {
        socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
        parser_.continueSent();
    }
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
        if (n.compare("content-length", Qt::CaseInsensitive) == 0 || n.compare("connection", Qt::CaseInsensitive) == 0
            || n.compare("transfer-encoding", Qt::CaseInsensitive) == 0)
            continue;
        out += n + ": " + v + "\r\n";
    }
    out += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
    if (close)
        out += "Connection: close\r\n";
    out += "\r\n";
    if (!headOnly)
        out += r.body;
    socket_->write(out);
    if (close) {
        closing_ = true;
        idleTimer_.stop();
        socket_->disconnectFromHost();
    }
}
