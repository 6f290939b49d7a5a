#pragma once
// Exclusive locks on names (here: dictionaries), taken all at once so that two holders never wait
// for each other. A request that stores a batch in two steps (the module's query, then the
// protocol's ADD) holds its dictionary for both, so no other such request of the dictionary
// counts its parts in between.
#include <QMutex>
#include <QSet>
#include <QStringList>
#include <QWaitCondition>

class KeyedLocks {
public:
    class Guard {
    public:
        Guard(KeyedLocks& locks, QStringList keys);
        ~Guard();
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        KeyedLocks& locks_;
        QStringList keys_;
    };

private:
    QMutex mutex_;
    QWaitCondition released_;
    QSet<QString> held_;
};
