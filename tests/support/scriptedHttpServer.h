#pragma once
// A small HTTP server for tests that must show an exact request sequence or an odd answer:
// it listens on a free loopback port in its own thread (the HTTP client blocks the test's
// thread), records every request and answers from a queue of scripted replies. With an empty
// queue it answers 200 with an empty body.
#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QQueue>
#include <QString>
#include <atomic>
#include <thread>

struct RecordedRequest {
    QString method;
    QString target;                          // path and query as sent, e.g. "/vrn/d/entry/e1"
    QList<QPair<QString, QString>> headers;  // in the order received
    QByteArray body;
    // The first header of that name (ignoring case), or a null string.
    QString header(const QString& name) const;
    QString text() const { return QString::fromUtf8(body); }
};

struct ScriptedReply {
    int status = 200;
    QByteArray body;
    QString contentType = QStringLiteral("text/plain; charset=UTF-8");
    bool dropConnection = false;  // close without answering
};

class ScriptedHttpServer {
public:
    ScriptedHttpServer();
    ~ScriptedHttpServer();
    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

    // "http://127.0.0.1:<port>"
    QString baseUrl() const;
    quint16 port() const { return port_; }

    void enqueue(const ScriptedReply& r);
    void enqueue(int status, const QString& body);

    QList<RecordedRequest> requests() const;
    void clearRequests();

    // A loopback address where nothing listens (for unreachable-host tests).
    static QString unusedBaseUrl();

private:
    void run();

    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> ready_{false};
    quint16 port_ = 0;
    mutable QMutex mutex_;
    QQueue<ScriptedReply> replies_;
    QList<RecordedRequest> requests_;
};
