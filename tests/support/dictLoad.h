#pragma once
// Several lexicographers at once on one dictionary of a running server: writers cycle lock ->
// read -> update -> unlock over entries of their own while readers run result-list queries,
// complete-record queries and record reads. Shared by the soak test and the load benchmark.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

struct DictLoadOptions {
    int port = 0;                 // the HTTP front on 127.0.0.1
    QString dict = QStringLiteral("load");
    int writers = 3;
    int readers = 3;
    int entriesPerWriter = 5;
    double seconds = 10;          // how long the users work
    int maxFailuresKept = 20;     // failure texts kept (all are counted)
};

struct DictLoadResult {
    qint64 requests = 0;
    qint64 failures = 0;
    qint64 updates = 0;           // acknowledged updates
    double seconds = 0;           // wall time of the run
    QStringList failureTexts;     // the first failures: who, request, status and answer
    QMap<QString, int> lastValue; // id -> value of the last acknowledged update (0: none)
    QMap<QString, int> updatesOf; // id -> acknowledged updates
};

struct DictLoadReply {
    int status = 0;               // 0: no answer
    QByteArray body;
};

// One HTTP/1.1 request on a fresh loopback connection (headers: name/value pairs).
DictLoadReply dictLoadRequest(int port, const QByteArray& method, const QString& path, const QByteArray& body,
                              const QList<QPair<QByteArray, QByteArray>>& headers, int timeoutMs = 60000);

// Creates the users (through the administrator's Basic credentials) and the writers' entries.
// Empty on success, else why it failed.
QString prepareDictLoad(const DictLoadOptions& o, const QString& adminUser, const QString& adminPassword);
// Runs the users in threads of their own until o.seconds have passed; stops by itself.
DictLoadResult runDictLoad(const DictLoadOptions& o);
// Reads every entry and its versions back: empty when every acknowledged update is stored and
// has exactly one version, else one line per difference.
QStringList verifyDictLoad(const DictLoadOptions& o, const DictLoadResult& r);
