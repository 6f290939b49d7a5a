/*
 * A Guard waits under the shared mutex until none of its names is held, then takes them all
 * together. On destruction it frees them and wakes every waiter.
 */
#include "keyedLocks.h"

#include <QMutexLocker>

#include <algorithm>

KeyedLocks::Guard::Guard(KeyedLocks& locks, QStringList keys) : locks_(locks), keys_(std::move(keys))
{
    keys_.removeDuplicates();
    QMutexLocker lock(&locks_.mutex_);
    while (std::any_of(keys_.begin(), keys_.end(), [&](const QString& k) { return locks_.held_.contains(k); }))
        locks_.released_.wait(&locks_.mutex_);
    for (const QString& k : keys_)
        locks_.held_.insert(k);
}

KeyedLocks::Guard::~Guard()
{
    QMutexLocker lock(&locks_.mutex_);
    for (const QString& k : keys_)
        locks_.held_.remove(k);
    locks_.released_.wakeAll();
}
