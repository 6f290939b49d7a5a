#pragma once
// Database access functions of a module rewritten for one request so that they name the
// request's databases literally: BaseX locks every database for a query that computes a database
// name, and only the named ones for literal names. A module routes its database access through
// functions named PREFIX:db-… whose first parameter is $db (PREFIX:db-list() lists the
// databases); those are the ones rewritten here.
#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <optional>

// The error a rewritten function raises for a database the request did not name; the front then
// runs the request again with the module's own functions.
inline constexpr const char* unlistedErrorNs = "urn:varnel:front";
inline constexpr const char* unlistedErrorLocal = "unlisted";

// Whether a text is a plain database name (letters, digits, "_", ".", "-"; not starting with ".").
bool isDatabaseName(const QString& v);

// Those of the names that are present, in the order given.
QStringList existingNames(const QStringList& names, const QStringList& present);

// Whether a declaration is a database access function of the module (PREFIX:db-…).
bool isDatabaseAccess(const QString& declarationText, const QString& modulePrefix);

// The dictionaries a request names: the path values that are database names, without a
// __hist/__lcks/__prof/__skel ending, of which some database exists (present: the folder's names).
QStringList requestBases(const QStringList& pathValues, const QStringList& present);

// What a request's code may do with databases.
struct RequestScope {
    bool listsParts = false;    // it lists databases (the only way it finds a dictionary's parts)
    bool writes = false;        // it may create databases
    QStringList codeNames;      // names its code holds as literals (e.g. the users' database)
    bool onlyCodeNames = false; // every access names its database by one of codeNames
    // The companion endings ("hist", "lcks", "prof", "skel") its code may append to a dictionary's
    // name; unset: any. A companion a path value names is reached either way.
    std::optional<QStringList> companions;
};

// What a route's code (its prolog without the access functions) tells about its databases.
struct CodeDatabases {
    QStringList names;          // string literals that could be database names
    // Every call of an access function names its database by a string literal or by a variable
    // declared as one; constantNames are then all the databases the code can reach.
    bool constant = false;
    QStringList constantNames;
    // The companion endings the code may build a name with: those of its literals "__hist", …
    // other than operands of a comparison (which only test a name).
    QStringList companions;
};
CodeDatabases codeDatabases(const QString& code, const QString& modulePrefix);

// The companion endings a request may reach (see RequestScope::companions; with listsParts always
// "prof", which tells parts from other dictionaries).
QStringList requestCompanions(const QStringList& pathValues, const RequestScope& scope);

// The databases a request may use: of each of its dictionaries the present databases (with
// listsParts also its parts D_<n> and their profiles), and those of the code's names that exist;
// a write adds what it may create: the dictionary, its companions and the next two parts. Only
// the companions the request may reach; with onlyCodeNames just the code's names.
// Compiling a query opens every database it names that exists (even in a branch it never takes),
// so the list stays short.
QStringList requestDatabases(const QStringList& pathValues, const QStringList& present, const RequestScope& scope);

// The string literals of a code text that could be database names.
QStringList databaseNamesInCode(const QString& code);

// The declaration rewritten to name the databases literally (a switch with a call per name);
// PREFIX:db-list() (the names that exist) and PREFIX:db-exists() answer from the folder's names
// (listingDeclarations), which needs no lock.
// Empty when the declaration has an unexpected form.
QString literalDeclaration(const QString& declarationText, const QStringList& names);

// What the rewritten declarations need: the folder's names, and a function
// Q{urn:varnel:front}unlisted() that is true when a database of one of the bases exists that is
// not among the names (created after the front listed the folder); withParts as for the names.
// With a stamp (the folder's modification time of the front's listing, see DatabaseFolder) the
// query reads only that time: while it is unchanged, no database was created or dropped and the
// names that exist are the listed ones (present), given as literals. Without a stamp, or when the
// folder changed, the query lists the folder itself.
// companions: the endings of the databases of the bases the request may reach (all by default).
QString listingDeclarations(const QStringList& bases, const QStringList& names, const QString& dbPath, bool withParts,
                            const QDateTime& stamp = {}, const QStringList& present = {},
                            const std::optional<QStringList>& companions = {});

// The names of the database folder, listed again when the folder changed.
class DatabaseFolder {
public:
    void setPath(const QString& path);
    QString path() const;
    // False when the folder cannot be read (then nothing is rewritten). *stamp (when given)
    // receives the folder's modification time when the listing vouches for every later change
    // altering it (the listing began more than a second after it), else an invalid time.
    bool names(QStringList* out, bool forceRefresh = false, QDateTime* stamp = nullptr);

private:
    mutable QMutex mutex_;
    QString path_;
    QDateTime modified_;
    qint64 listedAt_ = 0;
    QStringList names_;
};
