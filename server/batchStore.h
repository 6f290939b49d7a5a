#pragma once
// Record batches of a request stored through the client protocol's ADD. A module stores a batch
// through its function PREFIX:db-store-batch($db, $recs, $path, $options); for a request with a
// body the front replaces that function: when the records are elements of the request body, the
// query only names database, path and the records' positions (after the module's checks), and
// the front then adds the batch built from the request's own text, so BaseX parses it once
// instead of copying every record inside the query. Database and path always come from the
// module; the request text only provides the records.
#include <QList>
#include <QString>
#include <QStringList>

class BasexSession;

// What a module's query asked the front to store: the records (1-based positions among the
// children of the body's root element, with their local names and xml:ids, checked against the
// body) as <records n="count">…</records> at path in db; created: the query created db for it.
struct BatchStore {
    struct Record {
        int position = 0;
        QString name;
        QString id;
    };
    QString db;
    QString path;
    bool created = false;
    QList<Record> records;
};

// Stand for the request's key, and for whether the query was given the body's outline, in the
// declaration a route keeps.
inline constexpr const char* batchStoreKeyPlaceholder = "vf-batch-store-key";
inline constexpr const char* batchStoreOutlinePlaceholder = "vf-batch-store-outline";

// The front's version of the module's store function (declaration text as in the module), or ""
// when it has another form. key: a secret of the request that marks its store requests.
QString batchStoreDeclaration(const QString& moduleDeclaration, const QString& key);

// The front's store function (as batchStoreDeclaration made it with batchStoreKeyPlaceholder) for
// one request: its key, and whether the query reads the body's outline. Without a key (a request
// that stores no batches) the declaration is returned as it is.
QString batchStoreForRequest(const QString& declaration, const QString& key, bool outline);

// The functions the front's version of the store function calls, for the route's prolog.
QString batchStoreHelperDeclarations();

// Whether a module declaration is the store function a request replaces.
bool isBatchStoreDeclaration(const QString& declarationText, const QString& modulePrefix);

// Reads a store request from a result item; false when the item is not one made with key.
bool parseBatchStore(const QByteArray& itemXml, const QString& key, BatchStore* out);

// The batch document for the store built from the body text the query parsed: the records'
// texts as they are in the body, each start tag given the namespace declarations of the root
// element it does not make itself. "" with *error when the body does not hold those records.
QByteArray batchDocument(const QString& bodyText, const BatchStore& store, QString* error);

// The outline of a request body for a route that reads of its body only the root element and
// the names and attributes of the root's element children, and stores those children through the
// store function: the root's start tag with each child as an empty element of its own start tag
// (children that are not stored by position make the query fail rather than store an outline).
// Parsing the outline instead of the body saves the query most of its time. "" with *error when
// the body is not well-formed XML.
QString bodyOutline(const QString& bodyText, QString* error);

// Adds the batches (in order) through the session; on a failure removes what this call added and
// drops the databases the query created for them, so that no part is left half stored. The
// session has no database open afterwards.
bool storeBatches(BasexSession& session, const QList<BatchStore>& stores, const QString& bodyText, QString* error);
