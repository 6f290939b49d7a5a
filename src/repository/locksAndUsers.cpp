/*
 * Builds lock and user records and sends them to the REST server through the caller's HttpClient.
 * Lock calls post to or delete from the dictionary's __lcks path, and user calls read or post
 * under the given path. Calls that change the client's content type or authentication put them
 * back afterwards, also when the request throws. Status lookups turn HttpError into
 * error_basexStatus texts and keep the last unreachable server in a static record.
 */
#include "locksAndUsers.h"

#include "xmlentities.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

QString isoNow()
{
    // Local time to the second, with no zone.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss"));
}

UnreachableServer& unreachable()
{
    // getUserStatusforTable resets and fills this record, and lastUnreachableServer copies it out.
    static UnreachableServer last;
    return last;
}

} // namespace

QString lockRecordBody(const QString& id, const QString& user, const QString& dt)
{
    // Values are escaped for use in attributes, and the user is trimmed.
    return QStringLiteral("<lock id=\"%1\" user=\"%2\" dt=\"%3\"/>").arg(escapeXmlAttribute(id), escapeXmlAttribute(user.trimmed()), escapeXmlAttribute(dt));
}

QString userRecordBody(const QString& name, const QString& dict, const QString& type, const QString& pw,
                       const QString& dt)
{
    // The type attribute is written only when given; name and pw are trimmed, while dict and type
    // are not.
    QString s = QStringLiteral("<user name=\"%1\" dict=\"%2\"").arg(escapeXmlAttribute(name.trimmed()), escapeXmlAttribute(dict));
    if (!type.isEmpty())
        s += QStringLiteral(" type=\"%1\"").arg(escapeXmlAttribute(type));
    s += QStringLiteral(" pw=\"%1\" dt=\"%2\"/>").arg(escapeXmlAttribute(pw.trimmed()), escapeXmlAttribute(dt));
    return s;
}

QString lockRecord(HttpClient& http, const QString& url, const QString& path, const QString& dict,
                   const QString& id, const QString& user)
{
    // application/xml applies to this post only; both paths restore the caller's type, the catch
    // path before rethrowing.
    const QString saved = http.contentType();
    http.setContentType(QStringLiteral("application/xml"));
    try {
        // Given dict d and id e1, the address is <url>/<path>/d__lcks/e1.
        const QString answer = http.post(url + QLatin1Char('/') + path + QLatin1Char('/') + dict + QStringLiteral("__lcks/") + id,
                                         lockRecordBody(id, user, isoNow()));
        http.setContentType(saved);
        return answer;
    } catch (...) {
        http.setContentType(saved);
        throw;
    }
}

bool isLockedAnswer(const QString& answer)
{
    // Only an answer that begins with "id is locked" counts; any other answer is not a lock.
    return answer.startsWith(QLatin1String("id is locked"));
}

QString unLockRecord(HttpClient& http, const QString& url, const QString& path, const QString& dict,
                     const QString& user, const QString& id)
{
    // The unlock address puts the trimmed user before the id:
    // <url>/<path>/<dict>__lcks/<user>/<id>.
    return http.del(url + QLatin1Char('/') + path + QLatin1Char('/') + dict + QStringLiteral("__lcks/") + user.trimmed()
                    + QLatin1Char('/') + id);
}

QString checkBasexUserForTable(HttpClient& http, const QString& url, const QString& path, const QString& dict,
                               const QString& user, const QString& pw, QString* uri)
{
    setAutho(http, user, pw);
    const QString address = url + QLatin1Char('/') + path + QLatin1Char('/') + dict;
    // Filled before the request, so callers can log the address even when get throws.
    if (uri)
        *uri = address;
    return http.get(address);
}

QString addDictUser(HttpClient& http, const QString& url, const QString& path, const QString& dict,
                    const QString& name, const QString& pw, const QString& type, const RequestLog& log,
                    const QString& adminUser, const QString& adminPassword)
{
    const QString body = userRecordBody(name, dict, type, pw, isoNow());
    if (log) {
        log(QStringLiteral("Post: ") + url + QLatin1Char('/') + path);
        QString masked = body;
        // The password is masked only in the log; the posted body keeps it.
        masked.replace(QRegularExpression(QStringLiteral(" pw=\"[^\"]*\"")), QStringLiteral(" pw=\"***\""));
        log(QStringLiteral("Post: ") + masked);
    }
    const QString savedType = http.contentType();
    const bool savedAuth = http.basicAuthentication();
    http.setContentType(QStringLiteral("application/xml"));
    // The admin credentials apply to this post only. restore puts back the type and the auth
    // switch, but it clears the credentials.
    http.setCredentials(adminUser, adminPassword);
    http.setBasicAuthentication(true);
    auto restore = [&] {
        http.setContentType(savedType);
        http.setBasicAuthentication(savedAuth);
        http.setCredentials(QString(), QString());
    };
    try {
        const QString answer = http.post(url + QLatin1Char('/') + path, body);
        restore();
        return answer;
    } catch (...) {
        restore();
        throw;
    }
}

QString getUserStatusforTable(HttpClient& http, const QString& rest, const QString& table, const QString& user,
                              const QString& pwHash, const RequestLog& log)
{
    // A blank REST address skips the check and returns empty text, not an error status.
    if (rest.trimmed().isEmpty())
        return QString();
    QString uri;
    // Cleared on each check, so lastUnreachableServer reports only a failure of the latest one.
    unreachable() = {};
    try {
        return checkBasexUserForTable(http, rest, QStringLiteral("vrn_user"), table, user, pwHash, &uri);
    } catch (const HttpError& e) {
        const QString received = e.body();
        if (log) {
            log(QStringLiteral("uri: ") + uri);
            log(QStringLiteral("result: ") + received);
        }
        // Only connection failures (status 0) record the server and its cause; HTTP error statuses
        // leave the record empty.
        if (e.isConnectionError()) {
            unreachable() = {rest.trimmed(), e.reason()};
            if (log)
                log(QStringLiteral("error: ") + e.statusLine());
        }
        // A connection failure without a body gives error_basexStatus:noResult; every other
        // failure gives error_basexStatus: plus the REST address. isErrorStatus matches both.
        return received.isEmpty() && e.isConnectionError() ? QStringLiteral("error_basexStatus:noResult")
                                                            : QStringLiteral("error_basexStatus:") + rest;
    }
}

UnreachableServer lastUnreachableServer() { return unreachable(); }

bool isAdmin(HttpClient& http, const QString& rest, const QString& table, const QString& user,
             const QString& pwHash, const RequestLog& log)
{
    QString uri;
    QString status;
    try {
        status = checkBasexUserForTable(http, rest, QStringLiteral("vrn_user"), table, user, pwHash, &uri);
    } catch (const HttpError&) {
        status.clear();
    }
    // The address is logged whether or not the request succeeded.
    if (log)
        log(uri);
    return status == QLatin1String("su");
}

bool isErrorStatus(const QString& status)
{
    return status.startsWith(QLatin1String("error_basexStatus"));
}

bool isLockedByOther(const QString& markCaption)
{
    // Any non-blank caption counts as a lock held by another user.
    return !markCaption.trimmed().isEmpty();
}
