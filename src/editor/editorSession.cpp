/*
 * Talks to the dictionary server for one editor: it turns queries into result list lines, locks
 * and reads records, saves them by update or by create-and-move, deletes them, and fetches
 * history, validation, header and profile. Every request goes through http_ with user and pwHash,
 * and a refused request arrives as an HttpError that each method either shows, logs, returns as
 * text or lets through. lastLoadedID and lastLockedByOther name the one record this session locks,
 * so a new record is locked only after the last one is released. version_ holds the hash of the
 * server's text of the record last read or saved, and the next update sends it along.
 */
#include "editorSession.h"

#include "lemmaString.h"
#include "locksAndUsers.h"
#include "profileRecord.h"
#include "queryTemplates.h"
#include "resultList.h"
#include "tsomod.h"
#include "uiseam.h"
#include "versionList.h"
#include "xmlDoc.h"
#include "xmltext.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QUrl>

namespace {

// An answer that starts with <error type="user…">: the server refused the credentials.
bool isAuthenticationError(const QString& answer)
{
    const QString a = answer.trimmed();
    if (!a.startsWith(QStringLiteral("<error")))
        return false;
    // t > 0 holds whenever the attribute exists, since the text starts with "<error"; the close
    // check keeps it inside the first tag, so <error type="user_x"> counts and <error><p
    // type="user"> does not.
    const int t = a.indexOf(QStringLiteral("type=\""));
    const int close = a.indexOf(QLatin1Char('>'));
    return t > 0 && (close < 0 || t < close) && a.mid(t + 6).startsWith(QStringLiteral("user"));
}

// The answer of a request, or its refusal shown to the user.
std::optional<QString> shownOnRefusal(const std::function<QString()>& request)
{
    // Only HttpError is caught; any other exception reaches the caller.
    try {
        return request();
    } catch (const HttpError& e) {
        ui::seam().message(e.reason());
        return std::nullopt;
    }
}

// The refusal reason comes back in place of the answer, so the caller sees one string either way
// and cannot tell them apart by type.
QString reasonOnRefusal(const std::function<QString()>& request)
{
    try {
        return request();
    } catch (const HttpError& e) {
        return e.reason();
    }
}

} // namespace

QString addressType(const QString& type, const QString& tablename)
{
    // The table name wins over the type: type "cit" in table "a_mods_b" gives "mods", in table "a"
    // gives "example".
    if (tablename.contains(QStringLiteral("_mods_")))
        return QStringLiteral("mods");
    if (type == QStringLiteral("cit"))
        return QStringLiteral("example");
    return type;
}

QString entryXmlId(const QString& text)
{
    XmlDoc doc;
    if (!doc.parse(text))
        return QString();
    // The first xml:id anywhere in the document, trimmed; empty both for text that does not parse
    // and for text without one.
    return doc.evaluate(QStringLiteral("string((//@xml:id)[1])")).trimmed();
}

bool isWellFormed(const QString& text)
{
    XmlDoc doc;
    return doc.parse(text);
}

QString NotWellFormed::describe() const
{
    return reason.trimmed() + QStringLiteral(" (line %1, column %2)").arg(line).arg(column);
}

std::optional<NotWellFormed> wellFormednessError(const QString& text)
{
    if (isWellFormed(text))
        return std::nullopt;
    if (text.trimmed().isEmpty())
        return NotWellFormed{QStringLiteral("The entry is empty"), 1, 1};
    const XmlDocument doc = cxd(text);
    const XmlParseError& e = doc.parseError();
    return NotWellFormed{e.reason.isEmpty() ? QStringLiteral("Not wellformed") : e.reason, qMax(1, e.line),
                         qMax(1, e.linePos)};
}

EditorSession::QueryResult EditorSession::retrieveResults(const QString& templ, const QString& type,
                                                          const QString& encodedQuery, const QString& langid,
                                                          const QString& displayString, bool keepData, StrList& lb)
{
    QueryResult r;
    // Complete query types fetch whole records from "dict_complete_recs"; the others use "vrn"
    // with the language and the result selector.
    const bool complete = isCompleteQueryType(type);
    const QString query = createBasexQuery(encodedQuery, templ, dict);
    const QString resSel = resultSelectorFromDisplayString(displayString);
    logLine(QUrl::fromPercentEncoding(query.toUtf8()));
    QString answer;
    // Writes both answer and r.requestAddress, the latter through the out-pointer, so the catch
    // below can overwrite the address.
    auto send = [&] {
        answer = complete ? getFullVRNRecords(http_, rest, QStringLiteral("dict_complete_recs"), dict, query, user,
                                              pwHash, &r.requestAddress)
                          : getVRNRecords(http_, rest, QStringLiteral("vrn"), dict, query, langid, resSel, user, pwHash,
                                          &r.requestAddress);
    };
    try {
        send();
        logLine(r.requestAddress);
        if (debug)
            logLine(answer);
    } catch (const HttpError& e) {
        r.requestAddress = e.url();
        logLine(QStringLiteral("Query:"));
        logLine(QUrl::fromPercentEncoding(query.toUtf8()));
        logLine(QStringLiteral("Result Selector:"));
        logLine(QUrl::fromPercentEncoding(resSel.toUtf8()));
        logLine(QStringLiteral("Server Returned:"));
        logLine(e.reason());
        r.refusal = e.reason();
        // With the debug box on, the user wants to see the refusal at once.
        if (debug)
            ui::seam().message(e.reason());
        // After a refusal the answer is empty, so the list is still filled below, from nothing,
        // and r.refusal carries the reason.
        answer.clear();
    }
    // Only an answer body is checked here: credentials refused in a normal answer stop before the
    // list is touched.
    if (isAuthenticationError(answer)) {
        r.authRefused = true;
        ui::seam().message(QStringLiteral("Error: no authentication for ") + user +
                           QStringLiteral(" with the used password."));
        return r;
    }
    r.filled = complete ? basexCompleteResults2LB(answer, dict, displayStringForLanguage(displayString, langid), lb,
                                                  keepData)
                        : basexResults2LB(answer, dict, lb, keepData);
    return r;
}

QString recordVersion(const QString& serverText)
{
    // 64 uppercase hex digits of the SHA-256 of the UTF-8 text, so any change in the server's
    // serialisation gives a new version.
    return QString::fromLatin1(QCryptographicHash::hash(serverText.toUtf8(), QCryptographicHash::Sha256).toHex().toUpper());
}

QString EditorSession::lockAndCheck(const QString& sid, const QString& errorPrefix, bool& readOnly)
{
    readOnly = false;
    QString answer;
    try {
        setAutho(http_, user, pwHash);
        answer = lockRecord(http_, rest, QStringLiteral("vrn_lock"), dict, sid, user);
        // readOnly is set only from a lock answer; when the request throws, the reason is shown
        // and readOnly stays false.
        readOnly = isLockedAnswer(answer);
    } catch (const HttpError& e) {
        answer = e.reason();
        ui::seam().message(errorPrefix + answer);
    }
    // Named at once, so the lock is released later even when the read fails.
    lastLoadedID = sid;
    lastLockedByOther = readOnly;
    return answer;
}

EditorSession::Loaded EditorSession::read(const QString& sid, const QString& type, const QString& tablename, bool syn)
{
    Loaded r;
    // Taken from the last lockAndCheck, so the record must be locked before it is read.
    r.readOnly = lastLockedByOther;
    try {
        setAutho(http_, user, pwHash);
        r.text = getVRNRecord(http_, rest, QStringLiteral("vrn"), tablename, type, sid, &r.address);
    } catch (const HttpError& e) {
        r.address = e.url();
        logLine(r.address);
        logLine(e.reason());
        r.text.clear();
    }
    if (syn) {
        logLine(QStringLiteral("9541: GET: ") + r.address);
        if (!r.text.trimmed().isEmpty())
            logLine(QStringLiteral("9541: GET (res): ") + r.text);
    } else {
        logLine(r.address);
        if (!r.text.trimmed().isEmpty())
            logLine(r.address);
    }
    // Blank text counts as a failed read: the message is shown and version_ is cleared, so a later
    // update sends no version.
    r.ok = !r.text.trimmed().isEmpty();
    if (!r.ok)
        ui::seam().message(QStringLiteral("No data returned (id: ") + sid + QLatin1Char(')'));
    version_ = r.ok ? recordVersion(r.text) : QString();
    return r;
}

EditorSession::Loaded EditorSession::loadBasexEntry_syn(const QString& sid, const QString& type,
                                                        const QString& tablename)
{
    // No request is made for an empty id or the unsaved "tempID"; a default Loaded comes back.
    if (sid.trimmed().isEmpty() || sid == QStringLiteral("tempID"))
        return {};
    const QString t = addressType(type, tablename);
    // Reading the same record again keeps the lock it already has; the error code only tells
    // whether a previous record was released first.
    if (sid != lastLoadedID) {
        const bool hadLast = !lastLoadedID.trimmed().isEmpty();
        unLockLastRecord();
        bool ro = false;
        lockAndCheck(sid, hadLast ? QStringLiteral("Error 8146: ") : QStringLiteral("Error 8147: "), ro);
    }
    return read(sid, t, tablename, true);
}

EditorSession::Loaded EditorSession::loadBasexEntry(const QString& sid, const QString& type, const QString& tablename)
{
    if (sid.trimmed().isEmpty())
        return {};
    const QString t = addressType(type, tablename);
    if (sid != lastLoadedID) {
        unLockLastRecord();
        bool ro = false;
        lockAndCheck(sid, QStringLiteral("Error (pos 8146): "), ro);
    }
    return read(sid, t, tablename, false);
}

void EditorSession::unLockLastRecord()
{
    // With no server or nothing loaded, nothing changes; otherwise the state below is cleared even
    // when no unlock is sent or it fails.
    if (rest.isEmpty() || lastLoadedID.trimmed().isEmpty())
        return;
    // Another user's lock is not ours to release, nor one another editor of ours still works under.
    if (!lastLockedByOther && !(heldElsewhere && heldElsewhere(lastLoadedID))) {
        try {
            setAutho(http_, user, pwHash);
            unLockRecord(http_, rest, QStringLiteral("vrn_lock"), dict, user, lastLoadedID);
        } catch (const HttpError& e) {
            logLine(QStringLiteral("Unlock failed: ") + e.reason());
        }
    }
    lastLoadedID.clear();
    lastLockedByOther = false;
}

bool EditorSession::relock(const QString& id)
{
    // For the same id the lock is requested again without releasing it first.
    if (id != lastLoadedID)
        unLockLastRecord();
    bool ro = false;
    const QString answer = lockAndCheck(id, QStringLiteral("Error (pos 8146): "), ro);
    // Another user holds the record: their answer is shown and false is returned.
    if (ro) {
        ui::seam().message(answer);
        return false;
    }
    return lastLoadedID == id;
}

QString EditorSession::adoptCurrent(const QString& type, const QString& id)
{
    setAutho(http_, user, pwHash);
    const auto text =
        shownOnRefusal([&] { return getVRNRecord(http_, rest, QStringLiteral("vrn"), dict, addressType(type, dict), id); });
    if (text)
        version_ = recordVersion(*text);
    return text.value_or(QString());
}

void EditorSession::rememberVersionOf(const QString& type, const QString& id)
{
    // The server stores the record in its own serialisation; the next save builds on that.
    try {
        setAutho(http_, user, pwHash);
        version_ = recordVersion(getVRNRecord(http_, rest, QStringLiteral("vrn"), dict, type, id));
    } catch (const HttpError& e) {
        logLine(e.reason());
        // A failed fetch leaves no version, so the next update is sent without one.
        version_.clear();
    }
}

bool EditorSession::idExists(const QString& id)
{
    return isExistingBasexID(http_, rest, QStringLiteral("vrn_idcheck"), id, dict);
}

namespace {

// "changed by USER at DT", the server's answer when the record changed since it was loaded.
bool isChangedAnswer(const HttpError& e, QString& by, QString& at)
{
    // Only a 409 whose trimmed body matches counts; ".*" is greedy, so "changed by a at b at c"
    // gives by "a at b" and at "c".
    static const QRegularExpression re(QStringLiteral("^changed by (.*) at (\\S*)$"));
    const auto m = re.match(e.body().trimmed());
    if (e.status() != 409 || !m.hasMatch())
        return false;
    by = m.captured(1);
    at = m.captured(2);
    return true;
}

} // namespace

bool EditorSession::createMoving(const QString& txt, const QString& sid, const QString& newID, StrList& lb,
                                 const QString& lemmaXPath, Saved& r)
{
    const QString type = recordType(txt);
    if (idExists(newID)) {
        ui::seam().message(QStringLiteral("ID exists"));
        return false;
    }
    // A refused create throws out to the caller's catch before anything is deleted.
    const QString created = createVRNRecord(http_, rest, QStringLiteral("vrn"), dict, type, txt, user, pwHash);
    logLine(created);
    // The new record exists: only now may the old one go.
    const bool isTemp = sid == QStringLiteral("tempID");
    // "tempID" and an empty sid never had a server record, so only a real old id is deleted.
    const bool moved = !sid.trimmed().isEmpty() && !isTemp;
    if (moved) {
        try {
            setAutho(http_, user, pwHash);
            deleteVRNRecord(http_, rest, QStringLiteral("vrn"), dict, type, sid, user, pwHash);
        } catch (const HttpError& e) {
            ui::seam().message(QStringLiteral("Saved as ") + newID + QStringLiteral(", but ") + sid +
                               QStringLiteral(" could not be deleted: ") + e.reason());
        }
    }
    // A renamed or temporary entry keeps its list item, which gets the new id; an entry saved for
    // the first time gets a new line.
    if (moved || isTemp) {
        if (tso* o = lb.object(basex_lbItemFromSID(sid, lb)))
            o->s2 = newID;
    } else {
        lb.add(listLineOf(txt, displayString, langid, lemmaXPath, newID), new tso(type, newID, dict));
    }
    // The lock moves with the record.
    if (lastLoadedID == sid)
        unLockLastRecord();
    else if (moved) {
        try {
            unLockRecord(http_, rest, QStringLiteral("vrn_lock"), dict, user, sid);
        } catch (const HttpError& e) {
            logLine(QStringLiteral("Unlock failed: ") + e.reason());
        }
    }
    // Any other record still named as loaded is released before the new id is locked, so the
    // session holds one lock.
    if (lastLoadedID != newID)
        unLockLastRecord();
    bool ro = false;
    lockAndCheck(newID, QStringLiteral("Error (pos 8146): "), ro);
    r.selectIndex = basex_lbItemFromSID(newID, lb);
    r.id = newID;
    r.clean = true;
    // The new record's version is read back from the server, so the next update matches its
    // serialisation.
    rememberVersionOf(type, newID);
    return true;
}

EditorSession::Saved EditorSession::saveBasexRecord(const QString& txt, const QString& sid, StrList& lb,
                                                    const QString& lemmaXPath)
{
    Saved r;
    const QString newID = entryXmlId(txt);
    if (newID.isEmpty()) {
        ui::seam().message(QStringLiteral("Can't save without ID"));
        return r;
    }
    const QString type = recordType(txt);
    // Without a record type the save stops without a message and r.id stays empty.
    if (type.isEmpty())
        return r;
    try {
        setAutho(http_, user, pwHash);
        // A changed xml:id is a move: sid "a1" with text id "a2" creates "a2" and deletes "a1".
        if (sid.trimmed().isEmpty() || sid == QStringLiteral("tempID") || sid != newID) {
            createMoving(txt, sid, newID, lb, lemmaXPath, r);
            return r;
        }
        QString uri;
        const QString answer =
            updateVRNRecord(http_, rest, QStringLiteral("vrn"), dict, type, newID, txt, user, pwHash, &uri, version_);
        logLine(uri);
        r.id = newID;
        r.selectIndex = basex_lbItemFromSID(newID, lb);
        // A non-empty answer is the server's refusal; r.id and selectIndex are set but r.clean is
        // not.
        if (!answer.isEmpty()) {
            logLine(answer);
            ui::seam().message(notSavedMessage(answer, newID));
            return r;
        }
        r.clean = true;
        rememberVersionOf(type, newID);
    } catch (const HttpError& e) {
        logLine(e.url());
        // A 409 "changed by" answer leaves the message to the caller, which asks the user what to
        // do.
        if (isChangedAnswer(e, r.changedBy, r.changedAt)) {
            r.conflict = true;  // the caller asks the user
            r.id.clear();
            return r;
        }
        logLine(QStringLiteral("Save refused: ") + e.reason());
        ui::seam().message(notSavedMessage(e.reason(), newID));
        r.id.clear();
        r.clean = false;
    }
    return r;
}

QString notSavedMessage(const QString& reason, const QString& id)
{
    return reason.trimmed() + QStringLiteral("\r\n\r\n") + id +
           QStringLiteral(" was not saved. Your text stays in the editor, marked as unsaved.");
}

int EditorSession::deleteBasexRecord(const QString& type, const QString& sid, StrList& lb)
{
    // A refused delete throws from here, before the lock or the list is touched; deleteAll relies
    // on that.
    deleteVRNRecord(http_, rest, QStringLiteral("vrn"), dict, addressType(type, dict), sid, user, pwHash);
    if (sid == lastLoadedID) {
        unLockLastRecord();
    } else {
        try {
            unLockRecord(http_, rest, QStringLiteral("vrn_lock"), dict, user, sid);
        } catch (const HttpError& e) {
            logLine(QStringLiteral("Unlock failed: ") + e.reason());
        }
    }
    if (lb.isEmpty())
        return -1;
    const int i = findItemInLB(sid, lb);
    if (i >= 0)
        deleteLBItem(lb, i);
    if (lb.isEmpty())
        return -1;
    // The index to select next stays at the deleted position, clamped: deleting index 4 of 5
    // leaves 4 items and returns 3; an id not in the list returns 0.
    return qBound(0, i < 0 ? 0 : i, lb.count() - 1);
}

QString EditorSession::fetchEntry(const QString& id)
{
    setAutho(http_, user, pwHash);
    return getVRNRecord(http_, rest, QStringLiteral("vrn"), dict, QStringLiteral("entry"), id, log);
}

QStringList EditorSession::deleteAll(StrList& lb, const std::function<void(int, int)>& tick)
{
    QStringList failures;
    const int count = lb.count();
    int next = 0;
    while (next < lb.count()) {
        // Progress counts both deleted and failed items: of 10, with 2 deleted and 1 failed, lb
        // has 8 and next is 1, giving 3.
        if (tick)
            tick(count - lb.count() + next, count);
        const tso* o = lb.object(next);
        const QString sid = o ? o->s2 : QString();
        try {
            deleteBasexRecord(addressType(o ? o->s1 : QString(), dict), sid, lb);
        } catch (const HttpError& e) {
            failures << sid + QStringLiteral(": ") + e.reason().trimmed();
            logLine(failures.last());
            // A failed item stays in the list, so next steps past it; a deleted one leaves the
            // list, so next stays.
            ++next;
        }
    }
    return failures;
}

bool EditorSession::getVersions_basex(const QString& id, StrList& lb)
{
    QString answer;
    try {
        setAutho(http_, user, pwHash);
        // The history lives in the dictionary's "__hist" table; a refusal is logged and gives
        // false.
        answer = getVRNHistoryStrings(http_, rest, QStringLiteral("vrn_hist"), dict + QStringLiteral("__hist"), id);
    } catch (const HttpError& e) {
        logLine(e.reason());
        return false;
    }
    return versions2LB(answer, lb);
}

QString EditorSession::getVersion(const QString& type, const QString& id, const QString& dt, QString* address)
{
    setAutho(http_, user, pwHash);
    return getVRNHistRecord(http_, rest, QStringLiteral("vrn"), dict + QStringLiteral("__hist"), type, id, dt, address);
}

QString EditorSession::validate(const QString& text)
{
    setAutho(http_, user, pwHash);
    // The refusal reason is returned as the validation text.
    return reasonOnRefusal([&] { return validateSnippet(http_, rest, QStringLiteral("vrn_validate"), text); });
}

std::optional<QString> EditorSession::getHeader()
{
    // nullopt after the refusal has been shown to the user.
    return shownOnRefusal([&] { return getTEIHeader(http_, rest, dict, user, pwHash); });
}

QString EditorSession::putHeader(const QString& text)
{
    return reasonOnRefusal([&] { return putTEIHeader(http_, rest, dict, text, user, pwHash); });
}

std::optional<QString> EditorSession::getStatistics()
{
    setAutho(http_, user, pwHash);
    return shownOnRefusal([&] { return getHeaderStatistics(http_, rest, dict); });
}

bool EditorSession::storeProfile(const QString& text)
{
    // Only an admin may store the profile; others get a message and no request.
    if (!isAdmin(http_, rest, dict, user, pwHash, log)) {
        ui::seam().message(QStringLiteral("Only for admins"));
        return false;
    }
    logLine(QStringLiteral("Saving profile to server"));
    const QString answer = reasonOnRefusal([&] { return putDictProfile(http_, rest, dict, text, user, pwHash); });
    if (!answer.isEmpty())
        ui::seam().message(answer);
    logLine(QStringLiteral("3993: ") + answer);
    logLine(QStringLiteral("Saving profile on server done"));
    // Success means an empty answer; any text is the server's or the refusal's reason, already
    // shown.
    return answer.isEmpty();
}

QString EditorSession::fetchProfile()
{
    setAutho(http_, user, pwHash);
    // An empty string both when the server refuses, after the message, and when it returns
    // nothing.
    return shownOnRefusal([&] { return getDictProfile(http_, rest, dict); }).value_or(QString());
}
