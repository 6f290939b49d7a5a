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

struct HttpLimits {
    qsizetype maxHeaderBytes = 64 * 1024;
    qsizetype maxBodyBytes = 256 * 1024 * 1024;
    int idleTimeoutMs = 30000;    // waiting for (the rest of) a request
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
    int connections = 0;

protected:
    void incomingConnection(qintptr fd) override;

private:
    HttpHandler handler_;
    HttpLimits limits_;
    QThreadPool pool_;
};

class HttpConnection : public QObject {
    Q_OBJECT
public:
    HttpConnection(HttpServer* server, QTcpSocket* socket);
    ~HttpConnection() override;

private:
    void onReadyRead();
    void process();
    void send(const HttpResponse& r, bool close, bool headOnly);
    void finished(const HttpResponse& r);

    HttpServer* server_;
    QTcpSocket* socket_;
    HttpParser parser_;
    QTimer idleTimer_;
    bool busy_ = false;
    bool closing_ = false;
    bool closeAfter_ = false;
    bool headOnly_ = false;
};
