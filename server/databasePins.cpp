#include "databasePins.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QRegularExpression>

#include <algorithm>

namespace {
constexpr size_t maxSpare = 4;
}

DatabasePins::DatabasePins(QString host, int port, QString user, QString password, int timeoutMs, int limit)
    : host_(std::move(host)), port_(port), user_(std::move(user)), password_(std::move(password)), timeoutMs_(timeoutMs),
      limit_(qMax(1, limit))
{
}

DatabasePins::~DatabasePins() { clear(); }

bool DatabasePins::heldBack(const QString& name) const
{
    if (holdAll_ > 0)
        return true;
    for (auto it = heldBases_.cbegin(); it != heldBases_.cend(); ++it)
        if (name == it.key() || (name.startsWith(it.key()) && name.size() > it.key().size() && name.at(it.key().size()) == QLatin1Char('_')))
            return true;
    return false;
}

// Closes the database of an open session and keeps the session spare. Called without the lock:
// CLOSE waits while another request writes to the database.
void DatabasePins::closeAndKeep(std::unique_ptr<BasexSession> s)
{
    if (!s || !s->command(QStringLiteral("CLOSE")))
        return;
    QMutexLocker lock(&mutex_);
    if (spare_.size() < maxSpare)
        spare_.push_back(std::move(s));
}

std::unique_ptr<BasexSession> DatabasePins::sessionFor(std::unique_ptr<BasexSession> spare)
{
    if (spare && spare->stillConnected())
        return spare;
    auto s = std::make_unique<BasexSession>();
    if (s->open(host_, port_, user_, password_, timeoutMs_) != BasexSession::LoginResult::Ok)
        return nullptr;
    return s;
}

void DatabasePins::keepOpen(const QStringList& names)
{
    std::vector<std::unique_ptr<BasexSession>> closing;
    QMutexLocker lock(&mutex_);
    for (const QString& name : names) {
        if (heldBack(name))
            continue;
        auto it = pins_.find(name);
        if (it != pins_.end()) {
            if (!it->second.session)
                continue;  // another request opens it
            if (it->second.session->stillConnected()) {
                it->second.used = ++clock_;
                it->second.usedAtMs = clock();
                continue;
            }
            pins_.erase(it);  // the database server went away meanwhile
        }
        // Opened outside the lock: OPEN waits while another request writes to the database.
        pins_[name] = Pin{nullptr, ++clock_, clock()};
        std::unique_ptr<BasexSession> spare;
        if (!spare_.empty()) {
            spare = std::move(spare_.back());
            spare_.pop_back();
        }
        lock.unlock();
        std::unique_ptr<BasexSession> s = sessionFor(std::move(spare));
        const bool ok = s && s->command(QStringLiteral("OPEN ") + name);
        lock.relock();
        opened_.wakeAll();
        it = pins_.find(name);
        if (!ok || it == pins_.end() || heldBack(name)) {
            // not opened, or held back meanwhile (the holder waits for this)
            if (it != pins_.end() && !it->second.session)
                pins_.erase(it);
            if (s && !ok && !s->broken() && spare_.size() < maxSpare)
                spare_.push_back(std::move(s));
            else if (ok)
                closing.push_back(std::move(s));
            continue;
        }
        it->second.session = std::move(s);
        while (pins_.size() > size_t(limit_)) {
            auto oldest = pins_.end();
            for (auto p = pins_.begin(); p != pins_.end(); ++p)
                if (p->second.session && (oldest == pins_.end() || p->second.used < oldest->second.used))
                    oldest = p;
            if (oldest == pins_.end())
                break;
            closing.push_back(std::move(oldest->second.session));
            pins_.erase(oldest);
        }
    }
    lock.unlock();
    for (auto& s : closing)
        closeAndKeep(std::move(s));
}

DatabasePins::Hold::Hold(DatabasePins* pins, QStringList bases) : pins_(pins), bases_(std::move(bases))
{
    if (!pins_)
        return;
    bases_.removeDuplicates();
    bases_.removeAll(QString());
    QMutexLocker lock(&pins_->mutex_);
    if (bases_.isEmpty())
        ++pins_->holdAll_;
    for (const QString& b : bases_)
        ++pins_->heldBases_[b];
    // A database being opened right now is closed again by its opener once it sees the hold.
    auto opening = [&] {
        return std::any_of(pins_->pins_.cbegin(), pins_->pins_.cend(),
                           [&](const auto& p) { return !p.second.session && pins_->heldBack(p.first); });
    };
    while (opening())
        pins_->opened_.wait(&pins_->mutex_);
    std::vector<std::unique_ptr<BasexSession>> closing;
    for (auto it = pins_->pins_.begin(); it != pins_->pins_.end();) {
        if (it->second.session && pins_->heldBack(it->first)) {
            closing.push_back(std::move(it->second.session));
            it = pins_->pins_.erase(it);
        } else {
            ++it;
        }
    }
    lock.unlock();
    // closed before the holder goes on: BaseX counts a session's open database until it is closed
    for (auto& s : closing)
        pins_->closeAndKeep(std::move(s));
}

DatabasePins::Hold::~Hold()
{
    if (!pins_)
        return;
    QMutexLocker lock(&pins_->mutex_);
    if (bases_.isEmpty())
        --pins_->holdAll_;
    for (const QString& b : bases_)
        if (--pins_->heldBases_[b] <= 0)
            pins_->heldBases_.remove(b);
}

QStringList DatabasePins::openNames() const
{
    QMutexLocker lock(&mutex_);
    QStringList out;
    for (const auto& [name, pin] : pins_)
        if (pin.session)
            out << name;
    out.sort();
    return out;
}

qint64 DatabasePins::clock()
{
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

void DatabasePins::closeIdle(qint64 idleMs)
{
    std::vector<std::unique_ptr<BasexSession>> closing;
    QMutexLocker lock(&mutex_);
    const qint64 now = clock();
    for (auto it = pins_.begin(); it != pins_.end();) {
        if (it->second.session && now - it->second.usedAtMs > idleMs) {
            closing.push_back(std::move(it->second.session));
            it = pins_.erase(it);
        } else {
            ++it;
        }
    }
    lock.unlock();
    for (auto& s : closing)
        closeAndKeep(std::move(s));
}

void DatabasePins::clear()
{
    QMutexLocker lock(&mutex_);
    while (std::any_of(pins_.cbegin(), pins_.cend(), [](const auto& p) { return !p.second.session; }))
        opened_.wait(&mutex_);
    pins_.clear();
    spare_.clear();
}

bool mayRebuildDatabases(const QString& code, bool countCreate)
{
    static const QRegularExpression rebuilds(QStringLiteral(
        "\\b(db:(optimize|drop|alter|restore|copy)|xquery:(eval|eval-update|update|invoke)|function-lookup|load-xquery-module)\\s*\\("));
    static const QRegularExpression creates(QStringLiteral("\\bdb:create\\s*\\("));
    return rebuilds.match(code).hasMatch() || (countCreate && creates.match(code).hasMatch());
}
