#pragma once
// Serves RESTXQ requests: picks the route, binds its parameters, calls the function in an
// administrator session and turns the result (or the error) into the HTTP answer. Static files
// of the webapp folder are served when no route matches.
#include "frontContext.h"
#include "httpMessage.h"
#include "restxqRoutes.h"

class RestxqService {
public:
    explicit RestxqService(const FrontContext& ctx) : ctx_(ctx), registry_(ctx.webappDir) {}
    HttpResponse handle(const HttpRequest& req);
    // Loads the modules now (at start-up), so the first request needn't.
    void warmUp();
    RestxqRegistry& registry() { return registry_; }

private:
    HttpResponse call(const RestxqRoute& route, const QStringList& pathValues, const HttpRequest& req, PooledSession& s);
    HttpResponse staticFile(const HttpRequest& req, bool* found);

    const FrontContext& ctx_;
    RestxqRegistry registry_;
};
