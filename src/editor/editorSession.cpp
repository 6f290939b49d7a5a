#include "editorSession.h"

#include "lemmaString.h"
#include "locksAndUsers.h"
#include "queryTemplates.h"
#include "resultList.h"
#include "tsomod.h"
#include "uiseam.h"
#include "versionList.h"
#include "xmlDoc.h"

#include <QUrl>

namespace {

QString errorText(const HttpError& e)
{
    return e.body().trimmed().isEmpty() ? e.statusLine() : e.body();
}

// An answer that starts with <error type="user…">: the server refused the credentials.
bool isAuthenticationError(const QString& answer)
{
    const QString a = answer.trimmed();
    if (!a.startsWith(QStringLiteral("<error")))
        return false;
    const int t = a.indexOf(QStringLiteral("type=\""));
    const int close = a.indexOf(QLatin1Char('>'));
    return t > 0 && (close < 0 || t < close) && a.mid(t + 6).startsWith(QStringLiteral("user"));
}

} // namespace

QString addressType(const QString& type, const QString& tablename)
{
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
    return doc.evaluate(QStringLiteral("string((//@xml:id)[1])")).trimmed();
}

bool isWellFormed(const QString& text)
{
    XmlDoc doc;
    return doc.parse(text);
}

EditorSession::QueryResult EditorSession::retrieveResults(const QString& templ, const QString& type,
                                                          const QString& encodedQuery, const QString& langid,
                                                          const QString& displayString, bool keepData, StrList& lb)
{
    QueryResult r;
    const bool complete = isCompleteQueryType(type);
    const QString query = createBasexQuery(encodedQuery, templ, dict);
    const QString resSel = resultSelectorFromDisplayString(displayString);
    logLine(QUrl::fromPercentEncoding(query.toUtf8()));
    QString answer;
    auto send = [&] {
        answer = complete ? getFullVRNRecords(http_, rest, QStringLiteral("dict_complete_recs"), dict, query, user,
                                              pwHash, &r.requestAddress)
                          : getVRNRecords(http_, rest, QStringLiteral("vrn"), dict, query, langid, resSel, user, pwHash,
                                          &r.requestAddress);
    };
    if (debug) {
        send();
        logLine(r.requestAddress);
        logLine(answer);
    } else {
        try {
            send();
            logLine(r.requestAddress);
        } catch (const HttpError& e) {
            r.requestAddress = e.url();
            logLine(QStringLiteral("Query:"));
            logLine(QUrl::fromPercentEncoding(query.toUtf8()));
            logLine(QStringLiteral("Result Selector:"));
            logLine(QUrl::fromPercentEncoding(resSel.toUtf8()));
            logLine(QStringLiteral("Server Returned:"));
            logLine(errorText(e));
            answer.clear();
        }
    }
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

QString EditorSession::lockAndCheck(const QString& sid, const QString& errorPrefix, bool& readOnly)
{
    readOnly = false;
    QString answer;
    try {
        setAutho(http_, user, pwHash);
        answer = lockRecord(http_, rest, QStringLiteral("vrn_lock"), dict, sid, user);
        readOnly = isLockedAnswer(answer);
    } catch (const HttpError& e) {
        answer = errorText(e);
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
    r.readOnly = lastLockedByOther;
    try {
        setAutho(http_, user, pwHash);
        r.text = getVRNRecord(http_, rest, QStringLiteral("vrn"), tablename, type, sid, &r.address);
    } catch (const HttpError& e) {
        r.address = e.url();
        logLine(r.address);
        logLine(errorText(e));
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
    r.ok = !r.text.trimmed().isEmpty();
    if (!r.ok)
        ui::seam().message(QStringLiteral("No data returned (id: ") + sid + QLatin1Char(')'));
    return r;
}

EditorSession::Loaded EditorSession::loadBasexEntry_syn(const QString& sid, const QString& type,
                                                        const QString& tablename, bool releaseLast)
{
    if (sid.trimmed().isEmpty() || sid == QStringLiteral("tempID"))
        return {};
    const QString t = addressType(type, tablename);
    if (sid != lastLoadedID) {
        const bool hadLast = !lastLoadedID.trimmed().isEmpty();
        if (hadLast && releaseLast)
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
        if (!lastLoadedID.trimmed().isEmpty())
            unLockLastRecord();
        bool ro = false;
        lockAndCheck(sid, QStringLiteral("Error (pos 8146): "), ro);
    }
    return read(sid, t, tablename, false);
}

void EditorSession::unLockLastRecord()
{
    if (rest.isEmpty() || lastLoadedID.trimmed().isEmpty())
        return;
    try {
        setAutho(http_, user, pwHash);
        unLockRecord(http_, rest, QStringLiteral("vrn_lock"), dict, user, lastLoadedID);
    } catch (const HttpError& e) {
        logLine(QStringLiteral("Unlock failed: ") + errorText(e));
    }
}

bool EditorSession::idExists(const QString& id)
{
    return isExistingBasexID(http_, rest, QStringLiteral("vrn_idcheck"), id, dict);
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
    const bool isTemp = sid == QStringLiteral("tempID");
    if (sid.trimmed().isEmpty() || isTemp || sid != newID) {
        const QString line = createLemString_(txt, lemmaXPath, newID);
        setAutho(http_, user, pwHash);
        if (idExists(newID)) {
            ui::seam().message(QStringLiteral("ID exists"));
            return r;
        }
        if (!sid.trimmed().isEmpty() && !isTemp) {
            try {
                unLockRecord(http_, rest, QStringLiteral("vrn_lock"), dict, user, sid);
            } catch (const HttpError& e) {
                logLine(QStringLiteral("Unlock failed: ") + errorText(e));
            }
            deleteVRNRecord(http_, rest, QStringLiteral("vrn"), dict, type, sid, user, pwHash);
            const int i = basex_lbItemFromSID(sid, lb);
            if (tso* o = lb.object(i))
                o->s2 = newID;
        } else if (isTemp) {
            const int i = basex_lbItemFromSID(sid, lb);
            if (tso* o = lb.object(i))
                o->s2 = newID;
        } else {
            lb.add(line, new tso(type, newID, dict));
        }
        const QString created = createVRNRecord(http_, rest, QStringLiteral("vrn"), dict, type, txt, user, pwHash);
        logLine(created);
        r.selectIndex = basex_lbItemFromSID(newID, lb);
        bool ro = false;
        lockAndCheck(newID, QStringLiteral("Error (pos 8146): "), ro);
        r.id = newID;
        r.clean = !created.isEmpty();
        return r;
    }
    if (type.isEmpty())
        return r;
    QString uri;
    const QString answer = updateVRNRecord(http_, rest, QStringLiteral("vrn"), dict, type, newID, txt, user, pwHash, &uri);
    logLine(uri);
    if (!answer.isEmpty())
        logLine(answer);
    r.id = newID;
    r.clean = answer.isEmpty();
    r.selectIndex = basex_lbItemFromSID(newID, lb);
    return r;
}

int EditorSession::deleteBasexRecord(const QString& type, const QString& sid, StrList& lb)
{
    deleteVRNRecord(http_, rest, QStringLiteral("vrn"), dict, addressType(type, dict), sid, user, pwHash);
    try {
        unLockRecord(http_, rest, QStringLiteral("vrn_lock"), dict, user, sid);
    } catch (const HttpError& e) {
        logLine(QStringLiteral("Unlock failed: ") + errorText(e));
    }
    if (lb.isEmpty())
        return -1;
    const int i = findItemInLB(sid, lb);
    if (i >= 0)
        deleteLBItem(lb, i);
    if (lb.isEmpty())
        return -1;
    return qBound(0, i < 0 ? 0 : i, lb.count() - 1);
}

bool EditorSession::getVersions_basex(const QString& id, StrList& lb)
{
    QString answer;
    try {
        setAutho(http_, user, pwHash);
        answer = getVRNHistoryStrings(http_, rest, QStringLiteral("vrn_hist"), dict + QStringLiteral("__hist"), id);
    } catch (const HttpError& e) {
        logLine(errorText(e));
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
    return validateSnippet(http_, rest, QStringLiteral("vrn_validate"), text);
}

QString EditorSession::getHeader() { return getTEIHeader(http_, rest, dict, user, pwHash); }

QString EditorSession::putHeader(const QString& text) { return putTEIHeader(http_, rest, dict, text, user, pwHash); }

QString EditorSession::getStatistics()
{
    setAutho(http_, user, pwHash);
    return getHeaderStatistics(http_, rest, dict);
}
