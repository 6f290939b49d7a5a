/*
 * Checks credentials by running fixed queries in a pooled administrator session and remembers
 * those that passed. basic and basicHeader run user:check with the name and password bound as
 * variables, and with needAdmin also require the user's permission to be exactly "admin".
 * dictionaryUser looks the name and upper-case hash up in the vrn__users database. Both go through
 * ask, which serves a key granted within keepMs from granted_ under mutex_ and otherwise queries.
 * Unavailable means the session or the query failed, not that the credentials are wrong.
 */
#include "credentialCheck.h"
#include "sessionPool.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QMutexLocker>
#include <QRegularExpression>

#include <algorithm>

namespace {
// The protocol cannot carry these in a bound value; nobody's password holds them.
bool bindable(const QString& s)
{
    // Any character below 0x20 makes the value unbindable, so such credentials are denied without
    // a query.
    return std::none_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x20; });
}

QByteArray hashed(const QString& s) { return QCryptographicHash::hash(s.toUtf8(), QCryptographicHash::Sha256); }
} // namespace

bool CredentialCheck::splitBasic(const QByteArray& header, QString* user, QString* password)
{
    const QByteArray h = header.trimmed();
    // The scheme is matched case-insensitively; "basic " is six bytes, hence mid(6).
    if (!h.toLower().startsWith("basic "))
        return false;
    const QByteArray decoded = QByteArray::fromBase64(h.mid(6).trimmed());
    // Only the first colon splits, so a password may hold colons: "ann:a:b" gives user "ann" and
    // password "a:b".
    const int colon = decoded.indexOf(':');
    if (colon < 0)
        return false;
    *user = QString::fromUtf8(decoded.left(colon));
    *password = QString::fromUtf8(decoded.mid(colon + 1));
    return true;
}

CredentialCheck::Verdict CredentialCheck::basic(const QString& user, const QString& password, bool needAdmin, QString* error)
{
    if (user.isEmpty() || !bindable(user) || !bindable(password))
        return Verdict::Denied;
    const QString query = QStringLiteral(
        "declare variable $u external; declare variable $p external;\n"
        "if (user:exists($u) and (try { empty(user:check($u, $p)) } catch * { false() }))\n"
        "then string(user:list-details($u)/@permission) else 'denied'");
    // The password enters the key only as its SHA-256, and the admin flag is part of the key, so a
    // plain grant never satisfies an admin check.
    const QByteArray key = QByteArray("basic") + '\0' + user.toUtf8() + '\0' + hashed(password) + (needAdmin ? QByteArray(" admin") : QByteArray());
    return ask(key, query, {{QStringLiteral("u"), user}, {QStringLiteral("p"), password}},
               needAdmin ? QStringLiteral("admin") : QString(), error);
}

CredentialCheck::Verdict CredentialCheck::basicHeader(const QByteArray& header, bool needAdmin, QString* error)
{
    QString user, password;
    if (!splitBasic(header, &user, &password))
        return Verdict::Denied;
    return basic(user, password, needAdmin, error);
}

CredentialCheck::Verdict CredentialCheck::dictionaryUser(const QByteArray& autho, QString* error)
{
    // as the module reads it: name before the first ":", the hash after it, in upper case
    const QString a = QString::fromUtf8(autho);
    const qsizetype colon = a.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return Verdict::Denied;
    const QString name = a.left(colon).simplified();
    // simplified() trims the surrounding whitespace, and upper-casing lets a lower-case hex digest
    // pass the 64-digit check.
    const QString hash = a.mid(colon + 1).simplified().toUpper();
    static const QRegularExpression hex(QStringLiteral("^[0-9A-F]{64}$"));
    if (name.isEmpty() || !bindable(name) || !hex.match(hash).hasMatch())
        return Verdict::Denied;
    const QString query = QStringLiteral(
        "declare variable $n external; declare variable $h external;\n"
        "if (db:exists('vrn__users') and exists(db:open('vrn__users')//user[@name = $n][@pw = $h])) then 'known' else 'denied'");
    return ask(QByteArray("autho") + '\0' + name.toUtf8() + '\0' + hash.toLatin1(), query,
               {{QStringLiteral("n"), name}, {QStringLiteral("h"), hash}}, QString(), error);
}

CredentialCheck::Verdict CredentialCheck::ask(const QByteArray& cacheKey, const QString& query,
                                              const QList<QPair<QString, QString>>& vars, const QString& expected, QString* error)
{
    const QByteArray key = QCryptographicHash::hash(cacheKey, QCryptographicHash::Sha256);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    {
        QMutexLocker lock(&mutex_);
        const auto it = granted_.constFind(key);
        // An entry older than keepMs (30 s) is ignored rather than removed; the next grant for the
        // key overwrites it.
        if (it != granted_.cend() && now - *it < keepMs)
            return Verdict::Granted;
    }
    PooledSession s(pool_, adminUser_, adminPassword_);
    if (!s) {
        if (error)
            *error = s.error();
        return Verdict::Unavailable;
    }
    QList<BasexBinding> bindings;
    for (const auto& [n, v] : vars)
        bindings.append({n, v.toUtf8(), QString()});
    QList<BasexItem> items;
    // Any result other than exactly one item counts as Unavailable, not Denied.
    if (!s->query(query, bindings, &items) || items.size() != 1) {
        if (error)
            *error = s->error();
        return Verdict::Unavailable;
    }
    const QByteArray answer = items.first().data;
    // With expected set, the answer must equal it. Without it, any answer but "denied" grants
    // access.
    if (answer == "denied" || (!expected.isEmpty() && answer != expected.toUtf8()))
        return Verdict::Denied;
    QMutexLocker lock(&mutex_);
    // Clearing the whole cache past 4096 entries bounds its size; the pairs dropped are simply
    // checked by query again.
    if (granted_.size() > 4096)
        granted_.clear();
    granted_.insert(key, now);
    return Verdict::Granted;
}
