#pragma once
// The server side of one entry editor: the dictionary it works on, the user's credentials, the
// record it locked last, and the query, load, save, delete and version operations with their
// lock rules. No widgets here: the editor window reads its controls, calls these and shows the
// results. Messages to the user go through the UI seam, log lines to the given log.
#include "httpClient.h"
#include "recordRequests.h"
#include "strlist.h"

#include <QString>

class EditorSession {
public:
    explicit EditorSession(HttpClient& http) : http_(http) {}

    // Where and as whom.
    QString rest;        // REST base address (no trailing "/")
    QString dict;        // dictionary (table) name
    QString user;        // user id as typed
    QString pwHash;      // password hash
    RequestLog log;      // log lines (may be empty)
    bool debug = false;  // the log window's debug box: query answers are logged, errors not caught

    // The record whose lock this editor asked for last; not cleared on unlock.
    QString lastLoadedID;
    // The lock of lastLoadedID belongs to another user (the entry is shown read-only).
    bool lastLockedByOther = false;

    // --- querying ---
    struct QueryResult {
        bool filled = false;        // the list got results
        bool authRefused = false;   // the server refused the user's credentials
        QString requestAddress;     // the address sent
    };
    // Sends the encoded query with the template and fills lb (kept when keepData). type
    // "complete" asks for whole records whose lines are built from displayString.
    QueryResult retrieveResults(const QString& templ, const QString& type, const QString& encodedQuery,
                                const QString& langid, const QString& displayString, bool keepData, StrList& lb);

    // --- loading ---
    struct Loaded {
        bool ok = false;         // a record came back
        QString text;            // the record as the server sent it
        bool readOnly = false;   // locked by another user
        QString address;         // the read request
    };
    // The list load: nothing for a blank sid or "tempID"; the last record is unlocked only when
    // releaseLast (the editor could edit it); lock errors show "Error 8146: "/"Error 8147: ".
    Loaded loadBasexEntry_syn(const QString& sid, const QString& type, const QString& tablename, bool releaseLast);
    // Loading by id: only a blank sid is refused; the last record is always unlocked; lock errors
    // show "Error (pos 8146): ".
    Loaded loadBasexEntry(const QString& sid, const QString& type, const QString& tablename);

    // Releases the lock of lastLoadedID (errors are logged, never raised).
    void unLockLastRecord();

    // --- saving ---
    struct Saved {
        QString id;              // the id saved under, empty when nothing was saved
        bool clean = false;      // the server accepted everything: the unsaved mark may go
        int selectIndex = -1;    // the list item that stands for the saved record now
    };
    // Writes txt under sid (the id it was loaded or last saved under). A new, changed or
    // "tempID" id creates the record (after an id check; the old one is unlocked and deleted,
    // its list item takes the new id); the same id updates it. lemmaXPath builds the line of a
    // brand-new list item.
    Saved saveBasexRecord(const QString& txt, const QString& sid, StrList& lb, const QString& lemmaXPath);

    // --- deleting ---
    // Deletes the record and its lock; removes the last list item with sid. Returns the index
    // that should be selected and loaded next, or -1 when the list is empty now.
    int deleteBasexRecord(const QString& type, const QString& sid, StrList& lb);

    // --- versions, validation, header ---
    // The version list of id into lb; false when the server gave no versions.
    bool getVersions_basex(const QString& id, StrList& lb);
    // One older version (type, id, dt of a version item); address receives the request.
    QString getVersion(const QString& type, const QString& id, const QString& dt, QString* address = nullptr);
    // The server's validation report, empty when valid.
    QString validate(const QString& text);
    QString getHeader();
    QString putHeader(const QString& text);
    QString getStatistics();

    // True when id is taken on the server.
    bool idExists(const QString& id);

private:
    void logLine(const QString& s) const
    {
        if (log)
            log(s);
    }
    QString lockAndCheck(const QString& sid, const QString& errorPrefix, bool& readOnly);
    Loaded read(const QString& sid, const QString& type, const QString& tablename, bool syn);

    HttpClient& http_;
};

// A type as the record addresses need it: "cit" becomes "example"; a dictionary whose name
// contains "_mods_" holds "mods" records.
QString addressType(const QString& type, const QString& tablename);
// The first xml:id of an entry text ("//@xml:id"); empty when the text does not parse or has none.
QString entryXmlId(const QString& text);
// True when text is well-formed XML.
bool isWellFormed(const QString& text);
