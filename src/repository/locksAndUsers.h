#pragma once
// Record locks and dictionary users on the server. A record loaded for editing is locked in the
// user's name in the collection dict + "__lcks"; another user who loads it gets it read-only.
#include "recordRequests.h"

// The lock record: <lock id="ID" user="USER" dt="DT"/> (user trimmed, dt local ISO time).
QString lockRecordBody(const QString& id, const QString& user, const QString& dt);
// The user record: <user name=".." dict=".." [type=".."] pw=".." dt=".."/>.
QString userRecordBody(const QString& name, const QString& dict, const QString& type, const QString& pw,
                       const QString& dt);

// POST {url}/{path}/{dict}__lcks/{id} with the lock record (application/xml); carries headers.
QString lockRecord(HttpClient& http, const QString& url, const QString& path, const QString& dict,
                   const QString& id, const QString& user);
// True when a lock answer says another user holds the lock (the answer begins "id is locked").
bool isLockedAnswer(const QString& answer);

// DELETE {url}/{path}/{dict}__lcks/{trimmed user}/{id}.
QString unLockRecord(HttpClient& http, const QString& url, const QString& path, const QString& dict,
                     const QString& user, const QString& id);

// GET {url}/{path}/{dict}, setting autho from the trimmed user id and hash: the user's status.
QString checkBasexUserForTable(HttpClient& http, const QString& url, const QString& path, const QString& dict,
                               const QString& user, const QString& pw, QString* uri = nullptr);

// POST {url}/{path} with the user record (application/xml). The server requires its
// administrator's Basic credentials for this; they are sent with this request only. The log gets
// "Post: " + url + "/" + path and "Post: " + the record with the password hash masked.
QString addDictUser(HttpClient& http, const QString& url, const QString& path, const QString& dict,
                    const QString& name, const QString& pw, const QString& type, const RequestLog& log,
                    const QString& adminUser, const QString& adminPassword);

// The user's status for a dictionary as the editor asks for it when a profile is opened:
// "su", "ok", empty, another text for an unknown user or wrong hash, or — when the request
// failed — "error_basexStatus:" + rest (some answer received) or "error_basexStatus:noResult".
// An editor without a REST address gets an empty status without a request. Never raises.
QString getUserStatusforTable(HttpClient& http, const QString& rest, const QString& table, const QString& user,
                              const QString& pwHash, const RequestLog& log = {});
// Where and why the last status request of getUserStatusforTable reached no server (an empty
// address when it reached one), for the message that tells the user what was tried.
struct UnreachableServer {
    QString address;  // the REST base address
    QString reason;   // such as "connection refused"
};
UnreachableServer lastUnreachableServer();
// True when the status request answers "su"; the request's address goes to the log.
bool isAdmin(HttpClient& http, const QString& rest, const QString& table, const QString& user,
             const QString& pwHash, const RequestLog& log = {});
// A status that means the request itself failed.
bool isErrorStatus(const QString& status);

// True when the read-only marker (the mark panel's caption) is not blank.
bool isLockedByOther(const QString& markCaption);
