#pragma once
// The REST subset under /rest: database list, resource list, resource read, ?query=, PUT and
// DELETE of databases and resources. Every request runs in a session logged in with the
// request's Basic credentials, so BaseX itself decides what the user may see and do.
#include "frontContext.h"
#include "httpMessage.h"

HttpResponse handleRest(const FrontContext& ctx, const HttpRequest& req);
