#pragma once
// RESTXQ routes read from the annotations of the modules in the webapp folder (through BaseX's
// inspect:module), and the matching of a request against them.
#include "httpMessage.h"
#include "literalDatabases.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <memory>

class BasexSession;

struct RestxqLiteral {
    QString value;
    QString type; // xs:string, xs:integer, ...
};

struct RestxqParam {
    QString name;       // query/header/form/cookie name
    QString var;        // bound variable
    QList<RestxqLiteral> defaults;
};

struct RestxqArg {
    QString name;
    QString type;
    QString occurrence;
};

struct RestxqRoute {
    QString file;
    QString moduleUri;
    QString localName;
    QString displayName;            // prefix:local, for messages
    QList<RestxqArg> args;
    QString pathTemplate;
    QRegularExpression pathRe;
    QStringList pathVars;           // group i+1 of pathRe binds pathVars[i]
    QList<bool> segmentLiteral;     // for ranking
    QSet<QString> methods;          // empty: any
    QString bodyVar;
    QList<RestxqParam> queryParams, headerParams, formParams, cookieParams;
    QStringList produces, consumes;
    QList<QPair<QString, QString>> output;
    bool updating = false;
    // %front:outline-body: the function reads of its body only what bodyOutline keeps
    // (batchStore.h), so a request that stores record batches gives it the outline.
    bool outlineBody = false;
    // The declarations the function needs, as the prolog of a main module that calls it under
    // the module's own prefix (callPrefix); empty: the query imports the whole module instead.
    QString prolog;
    QString callPrefix;
    // The module's database access functions the route reaches, kept out of the prolog: each
    // request adds them rewritten to name its databases literally (literalDatabases.h), or as
    // they are.
    QStringList databaseAccess;
    bool storesBatches = false;         // one of them is the front's store function (batchStore.h)
    bool listsParts = false;            // one of them lists databases (RequestScope::listsParts)
    // The code may optimize with all, drop, rename or restore a database: BaseX refuses that while
    // another session has the database open, so the front closes what it keeps open first
    // (databasePins.h).
    bool rebuildsDatabases = true;
    CodeDatabases codeDatabases;        // what the prolog tells about the databases it reaches
    // Whether the answer may start with a rest:response (false when the route's own prolog shows
    // that it builds none).
    bool mayRespond = true;
    // Evaluates query text it is given (a user's query): such requests are counted (restxqService).
    bool runsQueries = false;
    // A route of a web site's module (any but the program's own in vrn/): a shorter time limit.
    bool site = false;
};

struct RestxqModule {
    QDateTime modified;
    qint64 size = -1;
    QList<std::shared_ptr<const RestxqRoute>> routes;
    QString error;                  // why the module or one of its functions was not loaded
};

class RestxqRegistry {
public:
    explicit RestxqRegistry(QString webappDir) : webapp_(std::move(webappDir)) {}

    // Re-reads changed modules (at most once a second unless forced). session: an admin session.
    void refresh(BasexSession* session, bool force = false);
    // The best route for the request. Without one, *loadErrors receives the modules that could not
    // be loaded, or (with *ambiguous set) the functions that match equally well.
    std::shared_ptr<const RestxqRoute> match(const HttpRequest& req, QStringList* pathValues, QString* loadErrors,
                                             bool* ambiguous) const;
    int routeCount() const;

    // Parses the <module> element of inspect:module into routes (exposed for checks).
    static QList<std::shared_ptr<const RestxqRoute>> parseModule(const QString& file, const QByteArray& xml, QString* error);

private:
    // The routes with the prolog of their own declarations (see RestxqRoute::prolog).
    static QList<std::shared_ptr<const RestxqRoute>> withOwnPrologs(BasexSession* session, const QString& file, bool site,
                                                                   const QList<std::shared_ptr<const RestxqRoute>>& routes);
    QString webapp_;
    mutable QMutex mutex_;
    QHash<QString, RestxqModule> modules_;
    qint64 lastRefresh_ = 0;
};

// Media range matching ("text/*" against "text/xml").
bool mediaMatches(const QString& range, const QString& type);
