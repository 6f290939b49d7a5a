/*
 * Admits or refuses a user's query under one mutex, counting running queries per user and in
 * total; leave undoes a successful enter, and QueryGate::Pass pairs the two calls.
 */
#include "queryGate.h"

#include <QMutexLocker>

bool QueryGate::enter(const QString& user, QString* why)
{
    QMutexLocker lock(&mutex_);
    // operator[] inserts a zero count for a new user, and a refusal removes that entry again
    // below.
    int& mine = running_[user];
    if (mine >= perUser_) {
        *why = QStringLiteral("Too many queries at once: %1 of yours are still running (at most %2). "
                              "Try again when one has finished.").arg(mine).arg(perUser_);
    } else if (all_ >= total_) {
        *why = QStringLiteral("Too many queries at once: the server runs %1 queries, its most. "
                              "Try again in a moment.").arg(all_);
    } else {
        ++mine;
        ++all_;
        return true;
    }
    if (mine == 0)
        running_.remove(user);
    return false;
}

void QueryGate::leave(const QString& user)
{
    QMutexLocker lock(&mutex_);
    --all_;
    auto it = running_.find(user);
    if (it != running_.end() && --*it <= 0)
        running_.erase(it);
}
