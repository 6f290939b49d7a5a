#pragma once
// The server side of one entry editor: the dictionary it works on, the user's credentials, the
// record it locked last, and the query, load, save, delete and version operations with their
// lock rules. No widgets here: the editor window reads its controls, calls these and shows the
// results. Messages to the user go through the UI seam, log lines to the given log.
#include "httpClient.h"
#include "recordRequests.h"
#include "strlist.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class EditorSession {
public:
    explicit EditorSession(HttpClient& http) : http_(http) {}

    // Where and as whom.
    QString rest;        // REST base address (no trailing "/")
    QString dict;        // dictionary (table) name
    QString user;        // user id as typed
    QString pwHash;      // password hash
    RequestLog log;      // log lines (may be empty)
    bool debug = false;  // the log window's debug box: query answers are logged, refusals shown
    // How list lines of new records are built: the profile's display string and main language.
    QString displayString, langid;

    // The record whose lock this editor asked for last; cleared when the lock is released, so the
    // next load of that record takes the lock again.
    QString lastLoadedID;
    // The lock of lastLoadedID belongs to another user (the entry is shown read-only).
    bool lastLockedByOther = false;
    // Tells whether another editor of the same user still holds a record (it shows it, locked
    // for this user): moving on then leaves the lock on the server to that editor.
    std::function<bool(const QString& id)> heldElsewhere;

    // --- querying ---
    struct QueryResult {
        bool filled = false;        // the list got results
        bool authRefused = false;   // the server refused the user's credentials
        QString refusal;            // why the server refused the query (empty when it answered)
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
    // The list load: nothing for a blank sid or "tempID"; lock errors show "Error 8146: " or
    // "Error 8147: ". Loading another record releases the user's lock of the last one (a record
    // locked by another user is left alone).
    Loaded loadBasexEntry_syn(const QString& sid, const QString& type, const QString& tablename);
    // Loading by id: only a blank sid is refused; lock errors show "Error (pos 8146): ".
    Loaded loadBasexEntry(const QString& sid, const QString& type, const QString& tablename);

    // Releases the user's lock of lastLoadedID (errors are logged, never raised) and forgets it.
    void unLockLastRecord();
    // Takes the lock of id for a deliberate write (restoring a version): false, with the reason
    // shown, when another user holds it or the server refuses.
    bool relock(const QString& id);
    // The server's current record under id (as sent), for showing it beside the user's text;
    // empty when it cannot be read. Its version becomes the one the next save builds on.
    QString adoptCurrent(const QString& type, const QString& id);
    // Saves from now on build on no particular version (a deliberate replace).
    void forgetVersion() { version_.clear(); }
    // The version the next save builds on, and setting it (for recovered text).
    QString version() const { return version_; }
    void buildOn(const QString& version) { version_ = version; }

    // --- saving ---
    struct Saved {
        QString id;              // the id saved under, empty when nothing was saved
        bool clean = false;      // the server accepted everything: the unsaved mark may go
        int selectIndex = -1;    // the list item that stands for the saved record now
        // The record changed on the server since this editor loaded it (nothing was written):
        // who changed it and when, as far as the server knows.
        bool conflict = false;
        QString changedBy, changedAt;
    };
    // Writes txt under sid (the id it was loaded or last saved under). A new, changed or
    // "tempID" id creates the record (after an id check); only when the create succeeded is the
    // old record deleted, its lock moved and its list item given the new id. The same id updates
    // the record, carrying the version this editor loaded, so a record changed since is not
    // overwritten. lemmaXPath builds the line of a brand-new list item. Every refusal is shown
    // with the server's reason; nothing raises.
    Saved saveBasexRecord(const QString& txt, const QString& sid, StrList& lb, const QString& lemmaXPath);

    // The entry record id as the server has it, without taking its lock. Raises HttpError.
    QString fetchEntry(const QString& id);

    // --- deleting ---
    // Deletes the record, then its lock, then the last list item with sid. Returns the index that
    // should be selected and loaded next, -1 when the list is empty now. Raises HttpError when
    // the server refuses the delete (the list is untouched then).
    int deleteBasexRecord(const QString& type, const QString& sid, StrList& lb);

    // Deletes the record of every list item. Items whose record the server refuses to delete
    // stay in the list; the result names each with the reason ("id: reason"). tick runs before
    // every request (progress, pending window events).
    QStringList deleteAll(StrList& lb, const std::function<void(int done, int count)>& tick);

    // --- versions, validation, header ---
    // The version list of id into lb; false when the server gave no versions.
    bool getVersions_basex(const QString& id, StrList& lb);
    // One older version (type, id, dt of a version item); address receives the request.
    QString getVersion(const QString& type, const QString& id, const QString& dt, QString* address = nullptr);
    // The server's validation report (or its refusal), empty when valid.
    QString validate(const QString& text);
    // The dictionary's header; nothing, with the reason shown, when the server refuses.
    std::optional<QString> getHeader();
    // Empty when the server took the header, else its reason.
    QString putHeader(const QString& text);
    // The header statistics; nothing, with the reason shown, when the server refuses.
    std::optional<QString> getStatistics();

    // --- the dictionary's profile record ("dictProfile" in <dict>__prof) ---
    // Stores text; only the dictionary's administrators may ("Only for admins"). False, with the
    // reason shown, when it was not stored.
    bool storeProfile(const QString& text);
    // The stored profile; empty, with the reason shown, when it cannot be read.
    QString fetchProfile();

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
    bool createMoving(const QString& txt, const QString& sid, const QString& newID, StrList& lb,
                      const QString& lemmaXPath, Saved& r);
    void rememberVersionOf(const QString& type, const QString& id);

    HttpClient& http_;
    QString version_;   // digest of the record as this editor loaded or last saved it
};

// A type as the record addresses need it: "cit" becomes "example"; a dictionary whose name
// contains "_mods_" holds "mods" records.
QString addressType(const QString& type, const QString& tablename);
// The first xml:id of an entry text ("//@xml:id"); empty when the text does not parse or has none.
QString entryXmlId(const QString& text);
// True when text is well-formed XML.
bool isWellFormed(const QString& text);
// Where and why a text is not a well-formed entry: the parser's reason and the 1-based line and
// column it stopped at. None when the text is well-formed.
struct NotWellFormed {
    QString reason;
    int line = 1;
    int column = 1;
    // "reason (line L, column C)", for messages and the log.
    QString describe() const;
};
std::optional<NotWellFormed> wellFormednessError(const QString& text);
// What a refused save shows: the server's reason, then that the entry was not saved and stays
// marked as unsaved.
QString notSavedMessage(const QString& reason, const QString& id);
// The version digest of a record as the server sent it (what a save carries back).
QString recordVersion(const QString& serverText);
