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

// The error a rewritten function raises for a database the request did not name; the front then
// runs the request again with the module's own functions.
inline constexpr const char* unlistedErrorNs = "urn:varnel:front";
inline constexpr const char* unlistedErrorLocal = "unlisted";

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
};

// The databases a request may use: of each of its dictionaries the present databases (with
// listsParts also its parts D_<n> and their profiles), and those of the code's names that exist;
// a write adds what it may create: the dictionary, its companions and the next two parts.
// Compiling a query opens every database it names that exists, so the list stays short.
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
QString listingDeclarations(const QStringList& bases, const QStringList& names, const QString& dbPath, bool withParts,
                            const QDateTime& stamp = {}, const QStringList& present = {});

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
