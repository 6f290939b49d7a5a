/*
 * Keeps a fixed pool of BaseX accounts and hands out one per request. ensure() creates them
 * through an administrator session, and acquire() blocks on freed_ until a slot is neither busy
 * nor resting. release() frees the slot, makes it rest after a broken session and wakes one
 * waiter. All slot and flag state is guarded by mutex_. reset() only clears ready_, so the next
 * ensure() writes new names and passwords over the same slots.
 */
#include "restxqAccounts.h"

#include "basexSession.h"
#include "frontContext.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QRandomGenerator>

RestxqAccounts::RestxqAccounts(QString prefix, int count, int restMs)
    : prefix_(std::move(prefix)), restMs_(restMs), slots_(size_t(qMax(1, count)))
{
}

bool RestxqAccounts::ensure(BasexSession* admin, QString* error)
{
    QMutexLocker lock(&mutex_);
    if (ready_)
        return true;
    // Fresh names and passwords at every setup: they live only in this process, and an account of
    // another front on the same database server (or of an earlier run) is never taken over.
    quint32 words[7];
    QRandomGenerator::system()->fillRange(words);
    // Seven 32-bit words give 28 bytes, which is 56 hex characters; the tag keeps the first 8 of
    // them.
    const QByteArray random = QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
    const QString tag = QString::fromLatin1(random.left(8));
    QStringList names, passwords;
    for (size_t i = 0; i < slots_.size(); ++i) {
        QRandomGenerator::system()->fillRange(words);
        slots_[i].name = prefix_ + tag + QLatin1Char('-') + QString::number(i + 1);
        // Each password is 56 hex characters made from seven freshly drawn words, so no two slots
        // share one.
        slots_[i].password = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
        names << xqString(slots_[i].name);
        passwords << xqString(slots_[i].password);
    }
    // Accounts of fronts that are gone (no session logged in) are removed; a front whose idle
    // account was removed sets up new ones at its next login.
    const QString q = QStringLiteral("let $names := (%1) let $passwords := (%2) let $live := admin:sessions()/@user/string()\n"
                                     "return (\n"
                                     "  for $u in user:list()[starts-with(., %3)][not(. = $live)] return user:drop($u),\n"
                                     "  for $n at $i in $names return user:create($n, $passwords[$i], 'admin'))")
                          .arg(names.join(QLatin1Char(',')), passwords.join(QLatin1Char(',')), xqString(prefix_));
    QList<BasexItem> none;
    // On failure ready_ stays false, so the next ensure() draws new names and tries again.
    if (!admin->query(q, {}, &none)) {
        *error = admin->error();
        return false;
    }
    ready_ = true;
    return true;
}

bool RestxqAccounts::ready() const
{
    QMutexLocker lock(&mutex_);
    return ready_;
}

void RestxqAccounts::reset()
{
    QMutexLocker lock(&mutex_);
    ready_ = false;
}

RestxqAccounts::Account RestxqAccounts::acquire(int waitMs)
{
    QMutexLocker lock(&mutex_);
    QDeadlineTimer deadline(waitMs);
    for (;;) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        qint64 nextRest = 0;
        for (size_t i = 0; i < slots_.size(); ++i) {
            Slot& s = slots_[i];
            if (s.busy)
                continue;
            if (s.restUntil > now) {
                // nextRest holds the earliest restUntil among free but resting slots; 0 means none
                // is resting.
                nextRest = nextRest ? qMin(nextRest, s.restUntil) : s.restUntil;
                continue;
            }
            s.busy = true;
            return Account{int(i), s.name, s.password};
        }
        if (deadline.hasExpired())
            return {};
        // Sleep until the deadline or until the first resting slot may serve, whichever comes
        // first. For example, with 500 ms left and a slot resting until now+120, the wait is 120
        // ms.
        const qint64 wait = nextRest ? qMin(deadline.remainingTime(), nextRest - now) : deadline.remainingTime();
        // The wait gives up mutex_ while sleeping. It is woken by release() or by the timeout,
        // after which the slots are scanned again.
        freed_.wait(&mutex_, QDeadlineTimer(qMax<qint64>(1, wait)));
    }
}

void RestxqAccounts::release(const Account& a, bool sessionBroken)
{
    QMutexLocker lock(&mutex_);
    Slot& s = slots_[size_t(a.index)];
    s.busy = false;
    if (sessionBroken)
        s.restUntil = QDateTime::currentMSecsSinceEpoch() + restMs_;
    freed_.wakeOne();
}
