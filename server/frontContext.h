#pragma once
#include "sessionPool.h"

class CredentialCheck;
class DatabasePins;

#include <QString>

// What every request handler shares: the sessions, the databases kept open, the administrator account the RESTXQ
// functions run as, the webapp folder and the time limit of one request.
struct FrontContext {
    SessionPool* pool = nullptr;
    DatabasePins* pins = nullptr;  // databases kept open between requests (may be null)
    CredentialCheck* credentials = nullptr;  // checks credentials without a login of their user
    QString adminUser;
    QString adminPassword;
    QString webappDir;
    int requestTimeoutSec = 60;
    int siteTimeoutSec = 15;   // routes of modules outside the program's own folder
    int maxQueries = 8;        // routes that evaluate a user's query, running at once
    int maxUserQueries = 4;    // ... of one user
};

// Error texts of the database server without the names of server files and folders.
QString withoutFileNames(const QString& text);

// Escapes a text for an XQuery string literal in single quotes.
QString xqString(const QString& s);
// The media type for a serialization method, as BaseX chooses it.
QString mediaTypeForMethod(const QString& method);
