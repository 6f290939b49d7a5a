#pragma once
// The server's database list as the administration pages show it ("size name" lines), dropping a
// database and the dictionary statistics. All requests use the server administrator's Basic
// credentials for that request only.
#include "httpClient.h"

#include <QDate>
#include <QString>
#include <QStringList>

// A server's base address as typed: trimmed, without a trailing "/".
QString hostAddress(const QString& host);

// A name the server takes for a dictionary or database: letters, digits, "_", "." and "-", not
// starting with "." (it goes into addresses as it is).
bool isDatabaseName(const QString& name);

// Basic credentials on a client for the requests of one operation: switched off and cleared
// again when it ends, also by an error.
class AdminAuth {
public:
    AdminAuth(HttpClient& http, const QString& user, const QString& password);
    ~AdminAuth();
    AdminAuth(const AdminAuth&) = delete;
    AdminAuth& operator=(const AdminAuth&) = delete;

private:
    HttpClient& http_;
};

// 1234567 -> "1.234.567".
QString formatDbSize(qint64 bytes);
// The size right-aligned in 15 characters, a blank and the name.
QString dbListLine(qint64 bytes, const QString& name);
// The database name of a list line: the word after the size.
QString dbNameOfLine(const QString& line);
// Names that "No Suffixes" hides: they contain "_hist", "_ind", "_skel", "_lcks" or "_prof".
bool hasAdminSuffix(const QString& name);
// Companion databases of a dictionary, which are never dropped on their own.
bool isCompanionName(const QString& name);

// An import that has not loaded all its records yet keeps this document in the dictionary's
// skeleton database (D__skel); the import removes it when every record is in and indexed.
QString unfinishedImportDocument();
// The line mark of the databases of a dictionary whose import is unfinished.
QString unfinishedImportMark();

struct DbListing {
    QStringList lines;   // "size name" lines; those of an unfinished import end in unfinishedImportMark()
    QStringList unfinished;  // dictionaries whose import is unfinished
    bool denied = false; // the server refused the credentials
    bool failed = false; // no server, an HTTP error or an answer that is not a list
    // The text to show for an empty list (empty when there are lines).
    QString emptyMessage() const;
};

// GET host/rest/ with Basic user:password; the log gets the address.
DbListing listDatabases(HttpClient& http, const QString& host, const QString& user, const QString& password,
                        bool noSuffixes, const std::function<void(const QString&)>& log = {});
// The names of the listing that start with prefix (case-sensitive).
QStringList namesStartingWith(const DbListing& listing, const QString& prefix);

// DELETE host/rest/name; the answer (or the error's reason) is returned for the log.
QString dropDatabase(HttpClient& http, const QString& host, const QString& name, const QString& user,
                     const QString& password);

// GET host/statsPath/db without credentials; empty `when` attributes filled with the date.
QString dictionaryStatistics(HttpClient& http, const QString& host, const QString& statsPath, const QString& db,
                             const QDate& today);
QString fillEmptyWhen(const QString& text, const QDate& date);
