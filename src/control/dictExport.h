#pragma once
// Exporting a dictionary into one TEI document: the whole dictionary downloaded through the
// REST interface with administrator rights and merged, or the records of a result list read
// one by one with the user's credentials.
#include "httpClient.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

using ExportLog = std::function<void(const QString&)>;
using ExportProgress = std::function<void(int position, int count)>;

// The host part of a REST address for a file name: "local" for the local server.
QString shortHostName(const QString& rest);
// dict + "_" + short host + "_" + yyyy_MM_dd + "_a.xml" in the folder of currentFile, or in
// fallbackFolder when that folder name is shorter than 5 characters or not absolute.
QString createNameFromTable(const QString& dict, const QString& rest, const QString& currentFile, const QDate& today,
                            const QString& fallbackFolder);

// The databases that hold the dictionary's records: dict itself and its parts dict_<n> (not its
// history, locks, profile or index), in the order listed, then the skeleton.
QStringList dictionaryDatabases(const QStringList& listed, const QString& dict);

struct ExportCount {
    int entries = 0;
    int examples = 0;
    QStringList files;   // the downloaded files, in merge order
    QString error;       // why nothing was written
};

// Downloads every resource of the dictionary's databases into the folder of outFile, then
// merges them into outFile.
ExportCount downloadDictionary(HttpClient& http, const QString& rest, const QString& dict, const QString& adminUser,
                               const QString& adminPassword, const QString& outFile, const ExportLog& log,
                               const ExportProgress& progress);
// Merges downloaded files: the teiHeader of the skeleton file, the entries and the examples
// (records, not the examples inside entries) of every other file, in file order.
ExportCount mergeDictionaryFiles(const QStringList& files, const QString& outFile, const ExportLog& log,
                                 const ExportProgress& progress);

struct ListedRecord {
    QString type;   // as in the result list: "entry", "example" (or "cit"), ...
    QString id;
};
// Reads the header and each listed record of type entry or example with the user's autho and
// writes them into outFile.
ExportCount exportRecords(HttpClient& http, const QString& rest, const QString& dict, const QString& user,
                          const QString& pwHash, const QList<ListedRecord>& records, const QString& outFile,
                          const ExportLog& log, const ExportProgress& progress);
