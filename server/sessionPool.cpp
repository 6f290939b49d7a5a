/*
 * Keeps logged-in sessions keyed by user name plus a SHA-256 digest of the password. acquire first
 * reuses the most recently returned idle session of that key that is under four minutes old and
 * still connected. Otherwise it logs in anew while holding one of the login semaphore's slots.
 * release files a healthy session back under the same key, within per-key and key-count limits.
 */
#include "sessionPool.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QMutexLocker>

QByteArray SessionPool::key(const QString& user, const QString& password)
{
    // Only a hash of the password is kept as key.
    return user.toUtf8() + '\0' + QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256);
}

std::unique_ptr<BasexSession> SessionPool::acquire(const QString& user, const QString& password,
                                                   BasexSession::LoginResult* result, QString* error)
{
    {
        QMutexLocker lock(&mutex_);
        // Stale entries popped here are discarded for good; the loop stops at the first usable one
        // or when the list runs out.
        auto it = idle_.find(key(user, password));
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        while (it != idle_.end() && !it->second.empty()) {
            Idle idle = std::move(it->second.back());
            it->second.pop_back();
            // The server drops sessions idle for long (KEEPALIVE); don't hand out one that may be gone.
            if (now - idle.since > 240000 || !idle.session->stillConnected())
                continue;
            *result = BasexSession::LoginResult::Ok;
            return std::move(idle.session);
        }
    }
    // The mutex is already released here, so a slow login never blocks handing out pooled
    // sessions; this waits up to the session timeout for a free login slot.
    if (!logins_.tryAcquire(1, timeoutMs_)) {
        *result = BasexSession::LoginResult::Unreachable;
        *error = QStringLiteral("too many logins at once");
        return nullptr;
    }
    // Gives the slot back on both return paths below, whether the login succeeded or failed.
    QSemaphoreReleaser loggingIn(logins_);
    auto s = std::make_unique<BasexSession>();
    *result = s->open(host_, port_, user, password, timeoutMs_);
    if (*result != BasexSession::LoginResult::Ok) {
        *error = s->error();
        return nullptr;
    }
    return s;
}

void SessionPool::release(const QString& user, const QString& password, std::unique_ptr<BasexSession> s)
{
    if (!s || s->broken() || !s->isOpen())
        return;
    QMutexLocker lock(&mutex_);
    const QByteArray k = key(user, password);
    // A key not yet held, arriving when 200 keys are already present, empties the whole pool
    // instead of evicting a single key.
    if (!idle_.count(k) && idle_.size() >= size_t(maxKeys))
        idle_.clear();
    auto& list = idle_[k];
    // A ninth idle session for a key is not stored; it is destroyed when s goes out of scope.
    if (list.size() < maxIdlePerKey)
        list.push_back(Idle{std::move(s), QDateTime::currentMSecsSinceEpoch()});
}

void SessionPool::clear()
{
    QMutexLocker lock(&mutex_);
    idle_.clear();
}
