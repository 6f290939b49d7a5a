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
    // Fresh passwords at every start: they live only in this process.
    QStringList names, passwords;
    for (size_t i = 0; i < slots_.size(); ++i) {
        quint32 words[6];
        QRandomGenerator::system()->fillRange(words);
        slots_[i].password = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
        names << xqString(prefix_ + QString::number(i + 1));
        passwords << xqString(slots_[i].password);
    }
    const QString q = QStringLiteral("let $names := (%1) let $passwords := (%2)\n"
                                     "for $n at $i in $names return\n"
                                     "  if (user:exists($n)) then (user:password($n, $passwords[$i]), user:grant($n, 'admin'))\n"
                                     "  else user:create($n, $passwords[$i], 'admin')")
                          .arg(names.join(QLatin1Char(',')), passwords.join(QLatin1Char(',')));
    QList<BasexItem> none;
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
                nextRest = nextRest ? qMin(nextRest, s.restUntil) : s.restUntil;
                continue;
            }
            s.busy = true;
            return Account{int(i), prefix_ + QString::number(i + 1), s.password};
        }
        if (deadline.hasExpired())
            return {};
        const qint64 wait = nextRest ? qMin(deadline.remainingTime(), nextRest - now) : deadline.remainingTime();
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
