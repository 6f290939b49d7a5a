#pragma once
// The BaseX accounts RESTXQ functions run as: one account per request in progress. BaseX 9 puts
// the permission an xquery:eval call asks for (the module runs user queries at read permission)
// on the account's user object, which every session of that account shares; two requests on one
// account would see each other's lowered rights, and overlapping restores can leave the account
// lowered for good. An account of its own per request confines a lowered permission to the
// request that asked for it.
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <vector>

class BasexSession;

class RestxqAccounts {
public:
    struct Account {
        int index = -1;
        QString user, password;
    };

    // count accounts named "<prefix><random tag>-<n>"; an account whose session broke (its query
    // may still run on the server) rests for restMs before it serves again.
    RestxqAccounts(QString prefix, int count, int restMs);

    // Creates the accounts with global admin permission and fresh random passwords, through an
    // administrator session (again after reset()). False with *error when BaseX refused.
    bool ensure(BasexSession* admin, QString* error);
    bool ready() const;
    // Forget the accounts (BaseX refused one's login): the next ensure() sets up new ones.
    void reset();

    // A free account, waiting up to waitMs; index -1 when none became free.
    Account acquire(int waitMs);
    void release(const Account& a, bool sessionBroken);

private:
    const QString prefix_;
    const int restMs_;
    mutable QMutex mutex_;
    QWaitCondition freed_;
    bool ready_ = false;
    struct Slot {
        QString name, password;
        bool busy = false;
        qint64 restUntil = 0;
    };
    std::vector<Slot> slots_;
};

// Holds an account for one request and gives it back at the end of the scope.
class AccountLease {
public:
    AccountLease(RestxqAccounts& accounts, int waitMs) : accounts_(accounts), account_(accounts.acquire(waitMs)) {}
    ~AccountLease()
    {
        if (account_.index >= 0)
            accounts_.release(account_, broken_);
    }
    AccountLease(const AccountLease&) = delete;
    AccountLease& operator=(const AccountLease&) = delete;
    explicit operator bool() const { return account_.index >= 0; }
    const QString& user() const { return account_.user; }
    const QString& password() const { return account_.password; }
    // The session on this account broke off mid-request.
    void setBroken(bool broken) { broken_ = broken; }

private:
    RestxqAccounts& accounts_;
    RestxqAccounts::Account account_;
    bool broken_ = false;
};
