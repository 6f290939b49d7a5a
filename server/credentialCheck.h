#pragma once
// Checks the credentials a request carries without logging in as its user. A refused BaseX login
// makes BaseX delay every later login from the address, and all of the front's logins come from
// 127.0.0.1: one client trying passwords would stall everybody. So Basic credentials are
// checked with user:check in an administrator's session, and only pairs that passed are ever
// used to log in. The dictionary server module's "autho" header (name:SHA-256 of the password)
// is checked against its users' database the way the module does it.
#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

class SessionPool;

class CredentialCheck {
public:
    enum class Verdict { Granted, Denied, Unavailable };

    CredentialCheck(SessionPool& pool, QString adminUser, QString adminPassword)
        : pool_(pool), adminUser_(std::move(adminUser)), adminPassword_(std::move(adminPassword)) {}

    // A BaseX user and password; with needAdmin the user must hold the global admin permission.
    Verdict basic(const QString& user, const QString& password, bool needAdmin, QString* error = nullptr);
    // An "Authorization: Basic …" header value, checked as above.
    Verdict basicHeader(const QByteArray& header, bool needAdmin, QString* error = nullptr);
    // An "autho" header value that names a user of some dictionary with the right hash.
    Verdict dictionaryUser(const QByteArray& autho, QString* error = nullptr);

    // Splits "Basic base64(user:password)"; false when the header is not that.
    static bool splitBasic(const QByteArray& header, QString* user, QString* password);

private:
    Verdict ask(const QByteArray& cacheKey, const QString& query, const QList<QPair<QString, QString>>& vars,
                const QString& expected, QString* error);

    SessionPool& pool_;
    QString adminUser_, adminPassword_;
    QMutex mutex_;
    QHash<QByteArray, qint64> granted_;  // pairs that passed lately (key holds a hash, never a password)
    static constexpr qint64 keepMs = 30000;
};
