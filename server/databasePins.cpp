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

std::unique_ptr<BasexSession> DatabasePins::sessionFor(std::unique_ptr<BasexSession> spare)
{
    if (spare && spare->stillConnected())
        return spare;
    auto s = std::make_unique<BasexSession>();
    if (s->open(host_, port_, user_, password_, timeoutMs_) != BasexSession::LoginResult::Ok)
        return nullptr;
    return s;
}

// Closes the databases of these pins (state Closing, sessions taken out) without the lock, since
// CLOSE waits while another request writes to the database, and then removes the pins. Until
// then a Hold on them waits: BaseX counts the database as open until CLOSE has answered.
void DatabasePins::closeTaken(QMutexLocker<QMutex>& lock, std::vector<std::pair<QString, std::unique_ptr<BasexSession>>> taken)
{
    if (taken.empty())
        return;
    lock.unlock();
    for (auto& [name, s] : taken)
        if (s && !s->command(QStringLiteral("CLOSE")))
            s.reset();
    lock.relock();
    for (auto& [name, s] : taken) {
        const auto it = pins_.find(name);
        if (it != pins_.end() && it->second.state == Pin::Closing)
            pins_.erase(it);
        keepSpare(std::move(s));
    }
    changed_.wakeAll();
}

// Keeps a logged-in session with nothing open for the next database to open (lock held).
void DatabasePins::keepSpare(std::unique_ptr<BasexSession> s)
{
    if (s && !s->broken() && spare_.size() < maxSpare)
        spare_.push_back(std::move(s));
}

// Takes the session out of an open pin, marking it Closing.
std::pair<QString, std::unique_ptr<BasexSession>> DatabasePins::take(std::map<QString, Pin>::iterator it)
{
    it->second.state = Pin::Closing;
    return {it->first, std::move(it->second.session)};
}

void DatabasePins::keepOpen(const QStringList& names)
{
    QMutexLocker lock(&mutex_);
    for (const QString& name : names) {
        if (heldBack(name))
            continue;
        auto it = pins_.find(name);
        if (it != pins_.end()) {
            if (it->second.state != Pin::Open)
                continue;  // another request opens or closes it
            if (it->second.session->stillConnected()) {
                it->second.used = ++clock_;
                it->second.usedAtMs = clock();
                continue;
            }
            pins_.erase(it);  // the database server went away meanwhile
        }
        // Opened without the lock: OPEN waits while another request writes to the database.
        pins_[name] = Pin{Pin::Opening, nullptr, ++clock_, clock()};
        std::unique_ptr<BasexSession> spare;
        if (!spare_.empty()) {
            spare = std::move(spare_.back());
            spare_.pop_back();
        }
        lock.unlock();
        std::unique_ptr<BasexSession> s = sessionFor(std::move(spare));
        const bool ok = s && s->command(QStringLiteral("OPEN ") + name);
        lock.relock();
        it = pins_.find(name);
        if (!ok) {
            pins_.erase(it);
            keepSpare(std::move(s));
            changed_.wakeAll();
            continue;
        }
        it->second.session = std::move(s);
        it->second.state = Pin::Open;
        std::vector<std::pair<QString, std::unique_ptr<BasexSession>>> taken;
        if (heldBack(name)) {
            // held back while it was opened: the holder waits for this close
            taken.push_back(take(it));
        } else {
            // pins being closed no longer count
            auto kept = [&] {
                return std::count_if(pins_.cbegin(), pins_.cend(), [](const auto& p) { return p.second.state != Pin::Closing; });
            };
            while (kept() > limit_) {
                auto oldest = pins_.end();
                for (auto p = pins_.begin(); p != pins_.end(); ++p)
                    if (p->second.state == Pin::Open && (oldest == pins_.end() || p->second.used < oldest->second.used))
                        oldest = p;
                if (oldest == pins_.end())
                    break;
                taken.push_back(take(oldest));
            }
        }
        changed_.wakeAll();
        closeTaken(lock, std::move(taken));
    }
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
    // Pins of these databases being opened or closed by others are waited for, so that each of
    // them is closed once this returns.
    auto inMotion = [&] {
        return std::any_of(pins_->pins_.cbegin(), pins_->pins_.cend(),
                           [&](const auto& p) { return p.second.state != Pin::Open && pins_->heldBack(p.first); });
    };
    while (inMotion())
        pins_->changed_.wait(&pins_->mutex_);
    std::vector<std::pair<QString, std::unique_ptr<BasexSession>>> taken;
    for (auto it = pins_->pins_.begin(); it != pins_->pins_.end(); ++it)
        if (pins_->heldBack(it->first))
            taken.push_back(pins_->take(it));
    pins_->closeTaken(lock, std::move(taken));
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
        if (pin.state == Pin::Open)
            out << name;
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
    QMutexLocker lock(&mutex_);
    const qint64 now = clock();
    std::vector<std::pair<QString, std::unique_ptr<BasexSession>>> taken;
    for (auto it = pins_.begin(); it != pins_.end(); ++it)
        if (it->second.state == Pin::Open && now - it->second.usedAtMs > idleMs)
            taken.push_back(take(it));
    closeTaken(lock, std::move(taken));
}

void DatabasePins::clear()
{
    QMutexLocker lock(&mutex_);
    while (std::any_of(pins_.cbegin(), pins_.cend(), [](const auto& p) { return p.second.state != Pin::Open; }))
        changed_.wait(&mutex_);
    pins_.clear();
    spare_.clear();
}

bool mayRebuildDatabases(const QString& code, bool countCreate)
{
    static const QRegularExpression rebuilds(QStringLiteral(
        "\\b(db:(drop|alter|restore|copy)|xquery:(eval|eval-update|update|invoke)|function-lookup|load-xquery-module)\\s*\\("));
    static const QRegularExpression creates(QStringLiteral("\\bdb:create\\s*\\("));
    // db:optimize rebuilds the database unless it is called without "all" or with false()
    static const QRegularExpression optimize(QStringLiteral("\\bdb:optimize\\s*\\("));
    static const QRegularExpression inPlace(
        QStringLiteral("\\bdb:optimize\\s*\\(\\s*(?:\\$[\\w.\\-]+|'[^']*')\\s*(?:\\)|,\\s*false\\s*\\(\\s*\\))"));
    auto count = [&](const QRegularExpression& re) {
        int n = 0;
        for (auto it = re.globalMatch(code); it.hasNext(); it.next())
            ++n;
        return n;
    };
    return rebuilds.match(code).hasMatch() || (countCreate && creates.match(code).hasMatch()) || count(optimize) > count(inPlace);
}
