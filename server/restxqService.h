#pragma once
// Serves RESTXQ requests: picks the route, puts its parameters into a query that calls the
// function (one protocol command for a reading route), runs it in a session of an administrator
// account of its own (restxqAccounts.h) and turns the result (or the error) into the HTTP answer.
// Static files of the webapp folder are served when no route matches.
#include "frontContext.h"
#include "httpMessage.h"
#include "keyedLocks.h"
#include "literalDatabases.h"
#include "queryGate.h"
#include "restxqAccounts.h"
#include "restxqRoutes.h"

#include <atomic>

class RestxqService {
public:
    explicit RestxqService(const FrontContext& ctx);
    HttpResponse handle(const HttpRequest& req);
    // Loads the modules now (at start-up), so the first request needn't.
    void warmUp();
    RestxqRegistry& registry() { return registry_; }

private:
    // Loads the modules and sets up the accounts the functions run as, once.
    bool prepare(QString* error);
    HttpResponse route(const HttpRequest& req, PooledSession& s);
    // How a request names its databases: literally from the folder's names (as last listed, or
    // listed again), or through the module's own functions (BaseX then locks every database).
    enum class Databases { Listed, Relisted, AsWritten };
    // *unlisted: the request needed a database it did not name literally (nothing was changed).
    HttpResponse call(const RestxqRoute& route, const QStringList& pathValues, const HttpRequest& req, PooledSession& s,
                      Databases databases, bool* unlisted);
    HttpResponse staticFile(const HttpRequest& req, bool* found);
    // The comment a request's query text starts with, which finds its job again.
    static QString jobMark(const QString& token);
    // Stops the server's job of the request (one over its time limit) and waits a little for it
    // to end; false when it keeps running.
    bool stopJob(const QString& token);

    const FrontContext& ctx_;
    RestxqRegistry registry_;
    RestxqAccounts accounts_;
    DatabaseFolder databaseFolder_;
    KeyedLocks writeLocks_;
    QueryGate queries_;
    std::atomic<quint64> nextRequest_{1};
};
