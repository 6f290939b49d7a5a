#pragma once
// The listening side: accepts connections on the event loop thread, reads requests with the
// parser's limits, runs the handler on a worker thread and writes the answer back.
#include "httpMessage.h"
#include "httpParser.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QThreadPool>
#include <QTimer>
#include <functional>

class QTcpSocket;
class HttpConnection;

struct HttpLimits {
    qsizetype maxHeaderBytes = 64 * 1024;
    qsizetype maxBodyBytes = 256 * 1024 * 1024;
    qsizetype maxAnonymousBodyBytes = 1024 * 1024;  // requests without credentials
    qint64 bodyBudgetBytes = 512LL * 1024 * 1024;   // all request bodies held at once
    int idleTimeoutMs = 30000;    // waiting for (the rest of) a request
    int headTimeoutMs = 10000;    // from the first byte of a request head to its end
    int maxConnections = 256;
    int workers = 16;
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

class HttpServer : public QTcpServer {
    Q_OBJECT
public:
    HttpServer(HttpHandler handler, HttpLimits limits, QObject* parent = nullptr);
    ~HttpServer() override;
    const HttpLimits& limits() const { return limits_; }
    QThreadPool& pool() { return pool_; }
    const HttpHandler& handler() const { return handler_; }
    int connections() const { return int(live_.size()); }

protected:
    void incomingConnection(qintptr fd) override;

private:
    friend class HttpConnection;
    // Closes the connection that has waited longest without a request in progress; false when
    // every connection has one.
    bool closeOldestIdle();

    HttpHandler handler_;
    HttpLimits limits_;
    QThreadPool pool_;
    QList<HttpConnection*> live_;  // open connections (the event loop's thread only)
    qint64 buffered_ = 0;          // request bytes held by all connections
};

class HttpConnection : public QObject {
    Q_OBJECT
public:
    HttpConnection(HttpServer* server, QTcpSocket* socket);
    ~HttpConnection() override;

    bool busy() const { return busy_; }
    bool closing() const { return closing_; }
    // When the connection last started to wait for a request (accepted, or answered).
    qint64 waitingSince() const { return since_; }
    void drop();

private:
    void onReadyRead();
    // Reads what the parser has; true when a request is complete (false: error sent or waiting).
    bool feed(const QByteArray& data);
    void process();
    void send(const HttpResponse& r, bool close, bool headOnly);
    void finished(const HttpResponse& r);
    // Counts the bytes held for this connection in the server's budget; false when over it.
    bool account();
    void watchHead();

    HttpServer* server_;
    QTcpSocket* socket_;
    HttpParser parser_;
    QTimer idleTimer_;
    QTimer headTimer_;
    qint64 since_ = 0;
    qint64 counted_ = 0;   // bytes of the budget this connection holds
    qint64 inHandler_ = 0; // body bytes of the request being answered
    bool busy_ = false;
    bool closing_ = false;
    bool closeAfter_ = false;
    bool headOnly_ = false;
};
