#pragma once
#include "sessionPool.h"

class DatabasePins;

#include <QString>

// What every request handler shares: the sessions, the databases kept open, the administrator account the RESTXQ
// functions run as, the webapp folder and the time limit of one request.
struct FrontContext {
    SessionPool* pool = nullptr;
    DatabasePins* pins = nullptr;  // databases kept open between requests (may be null)
    QString adminUser;
    QString adminPassword;
    QString webappDir;
    int requestTimeoutSec = 60;
};

// Escapes a text for an XQuery string literal in single quotes.
QString xqString(const QString& s);
// The media type for a serialization method, as BaseX chooses it.
QString mediaTypeForMethod(const QString& method);
