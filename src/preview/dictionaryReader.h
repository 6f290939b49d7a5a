#pragma once
// Reading dictionaries of the server for the dictionary viewer, with the logged-in user's
// credentials: the records of a look-up and single records by id.
#include <QString>
#include <QStringList>

class HttpClient;

class DictionaryReader {
public:
    // rest is the server's address; pwHash the user's password hash.
    DictionaryReader(HttpClient& http, const QString& rest, const QString& user, const QString& pwHash);

    // The records the query (from fieldQuery) finds in dict, each a text that parses on its own.
    // False, with error() set, when the server refused or could not be reached.
    bool findRecords(const QString& dict, const QString& query, QStringList& records);
    // The record with id in dict, whatever its kind; empty, with error() set, when there is none.
    QString record(const QString& dict, const QString& id);

    QString error() const { return error_; }

private:
    HttpClient& http_;
    QString rest_;
    QString user_;
    QString pwHash_;
    QString error_;
};
