#pragma once
// Counts the requests that evaluate a user's query text. BaseX runs such queries under locks
// that other requests wait for, so one user's long queries could hold everybody up: each user
// may have a few running and all users together a few more; a request beyond that is refused
// at once (503) instead of waiting for a worker.
#include <QHash>
#include <QMutex>
#include <QString>

class QueryGate {
public:
    QueryGate(int total, int perUser) : total_(total), perUser_(perUser) {}
    // A place for a query of the user; false when the user or all users have as many running
    // as allowed (*why then tells which).
    bool enter(const QString& user, QString* why);
    void leave(const QString& user);

    class Pass {
    public:
        Pass(QueryGate& gate, QString user, QString* why) : gate_(gate), user_(std::move(user)), in_(gate.enter(user_, why)) {}
        ~Pass()
        {
            if (in_)
                gate_.leave(user_);
        }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        explicit operator bool() const { return in_; }

    private:
        QueryGate& gate_;
        QString user_;
        bool in_;
    };

private:
    QMutex mutex_;
    QHash<QString, int> running_;
    int all_ = 0;
    const int total_, perUser_;
};
