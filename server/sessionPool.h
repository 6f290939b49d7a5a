#pragma once
// Logged-in BaseX sessions kept for reuse, one set per user and password, so a request normally
// costs no login. A session that failed on the wire or had options changed is not returned.
// Callers log in only with credentials already checked (credentialCheck.h), so every set of
// sessions kept here belongs to a verified pair.
#include "basexSession.h"

#include <map>
#include <vector>
#include <QMutex>
#include <QSemaphore>
#include <memory>

class SessionPool {
public:
    SessionPool(QString host, int port, int timeoutMs) : host_(std::move(host)), port_(port), timeoutMs_(timeoutMs) {}

    // A session for these credentials: from the pool or freshly logged in. On failure returns null
    // and sets *result (Denied: the server refused the credentials).
    std::unique_ptr<BasexSession> acquire(const QString& user, const QString& password,
                                          BasexSession::LoginResult* result, QString* error);
    // Gives a session back; broken sessions are dropped.
    void release(const QString& user, const QString& password, std::unique_ptr<BasexSession> s);
    // Drops every idle session (the database server went away).
    void clear();
    int timeoutMs() const { return timeoutMs_; }

private:
    static QByteArray key(const QString& user, const QString& password);
    QString host_;
    int port_;
    int timeoutMs_;
    QMutex mutex_;
    struct Idle {
        std::unique_ptr<BasexSession> session;
        qint64 since;
    };
    std::map<QByteArray, std::vector<Idle>> idle_;
    // BaseX handles logins one at a time and delays them after a refusal: a few at once are
    // enough, the others wait here instead of holding the server's login queue.
    QSemaphore logins_{4};
    static constexpr size_t maxIdlePerKey = 8;
    static constexpr int maxKeys = 200;
};

// Borrows a session for one request and hands it back at the end of the scope.
class PooledSession {
public:
    PooledSession(SessionPool& pool, QString user, QString password)
        : pool_(pool), user_(std::move(user)), password_(std::move(password))
    {
        session_ = pool_.acquire(user_, password_, &result_, &error_);
    }
    ~PooledSession()
    {
        if (session_)
            pool_.release(user_, password_, std::move(session_));
    }
    BasexSession* operator->() { return session_.get(); }
    explicit operator bool() const { return bool(session_); }
    BasexSession::LoginResult loginResult() const { return result_; }
    QString error() const { return error_; }
    // The session had its options changed: close it instead of pooling it.
    void discard() { session_.reset(); }
    // The session failed on the wire (it is not pooled again).
    bool broken() const { return session_ && session_->broken(); }

private:
    SessionPool& pool_;
    QString user_, password_;
    std::unique_ptr<BasexSession> session_;
    BasexSession::LoginResult result_ = BasexSession::LoginResult::Ok;
    QString error_;
};
