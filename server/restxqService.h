#pragma once
// Serves RESTXQ requests: picks the route, binds its parameters, calls the function in a session
// of an administrator account of its own (restxqAccounts.h) and turns the result (or the error) into the HTTP answer. Static files
// of the webapp folder are served when no route matches.
#include "frontContext.h"
#include "httpMessage.h"
#include "restxqAccounts.h"
#include "restxqRoutes.h"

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
    HttpResponse call(const RestxqRoute& route, const QStringList& pathValues, const HttpRequest& req, PooledSession& s);
    HttpResponse staticFile(const HttpRequest& req, bool* found);

    const FrontContext& ctx_;
    RestxqRegistry registry_;
    RestxqAccounts accounts_;
};
