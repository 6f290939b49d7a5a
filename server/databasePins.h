#pragma once
// Databases kept open between requests.
//
// BaseX opens every database a query names while it compiles the query and closes it again when
// the query ends, unless another session still has it open. For a dictionary part of 10,000
// records that open and close costs several times the read itself. So the front keeps, for each
// recently used database, an idle session that has opened it (the protocol's OPEN); the queries
// of requests then find it open.
//
// BaseX refuses to optimize with all, drop, rename or replace a database that another session has
// open ("… is opened by another process"). Work that may do so first takes a Hold: it closes the
// databases it may touch and keeps them from being opened again until it is done.
#include "basexSession.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QWaitCondition>

#include <map>
#include <memory>
#include <vector>

class DatabasePins {
public:
    DatabasePins(QString host, int port, QString user, QString password, int timeoutMs, int limit = 48);
    ~DatabasePins();
    DatabasePins(const DatabasePins&) = delete;
    DatabasePins& operator=(const DatabasePins&) = delete;

    // Opens those of the databases that are not open yet and not held back. A database that
    // cannot be opened (gone, or the server away) is simply not kept open: queries open it
    // themselves as before. Beyond the limit the least recently used one is closed.
    void keepOpen(const QStringList& names);

    // Closes and holds back the databases of these dictionaries: a name equal to one of them or
    // starting with it and "_" (parts and companions); with no names, every database.
    class Hold {
    public:
        Hold(DatabasePins* pins, QStringList bases);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        DatabasePins* pins_;
        QStringList bases_;
    };

    // The databases kept open now, sorted.
    QStringList openNames() const;
    // Closes the databases no request has used for idleMs: tools outside the front (a BaseX
    // client) can then drop or rebuild them.
    void closeIdle(qint64 idleMs);
    // Closes every database kept open (the database server went away or the front stops).
    void clear();

private:
    struct Pin {
        enum State { Opening, Open, Closing } state = Opening;
        std::unique_ptr<BasexSession> session;  // set while Open
        quint64 used = 0;      // for the least recently used
        qint64 usedAtMs = 0;   // on clock()
    };
    static qint64 clock();
    bool heldBack(const QString& name) const;
    std::pair<QString, std::unique_ptr<BasexSession>> take(std::map<QString, Pin>::iterator it);
    void closeTaken(QMutexLocker<QMutex>& lock, std::vector<std::pair<QString, std::unique_ptr<BasexSession>>> taken);
    std::unique_ptr<BasexSession> sessionFor(std::unique_ptr<BasexSession> spare);
    void keepSpare(std::unique_ptr<BasexSession> s);

    const QString host_;
    const int port_;
    const QString user_, password_;
    const int timeoutMs_;
    const int limit_;
    mutable QMutex mutex_;
    QWaitCondition changed_;  // a pin was opened, closed or dropped
    std::map<QString, Pin> pins_;
    std::vector<std::unique_ptr<BasexSession>> spare_;  // logged in, nothing open
    QHash<QString, int> heldBases_;
    int holdAll_ = 0;
    quint64 clock_ = 0;
};

// Whether XQuery code may rebuild (optimize with all), drop, rename or restore a database: it names
// such a function (db:optimize unless its second argument is false() or missing), or runs code it
// does not show (evaluated text, looked-up functions). With countCreate, db:create counts too (it
// replaces an existing database); code that creates a database only where none exists, as the
// server module does, leaves it out.
bool mayRebuildDatabases(const QString& code, bool countCreate);
