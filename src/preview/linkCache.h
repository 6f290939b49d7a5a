#pragma once
// The records that an entry's pointers name, fetched from the dictionary server before a
// preview so the rendered entry shows them inline. One cache per editor window, rebuilt for each
// entry.
#include <QHash>
#include <QString>
#include <QStringList>

class HttpClient;

class LinkCache {
public:
    void clear() { records_.clear(); }
    void insert(const QString& target, const QString& record) { records_.insert(target, record); }
    // The record cached for a pointer target (as linkTarget gives it); empty when there is none.
    QString record(const QString& target) const { return records_.value(target); }
    bool contains(const QString& target) const { return records_.contains(target); }
    int size() const { return int(records_.size()); }

private:
    QHash<QString, QString> records_;
};

// The record id a pointer's target attribute names: every ".xml" removed and, when it begins
// with "#", everything through the first "#" dropped ("#ex_01" -> "ex_01").
QString linkTarget(const QString& targetAttribute);

// What became of the pointers of an entry that are not in the cache.
struct UnresolvedLinks {
    QStringList missing;  // example and multi-word-unit records the server did not give
    QStringList other;    // pointers of other types (and any without a BaseX connection): never fetched
};

// Rebuilds cache for entry: each "example" pointer (//tei:ptr, else //ptr) is read as an
// "example" record and each "multiWordUnit" pointer as an "entry" record from table at rest,
// with the headers the client carries. Fetched entries are marked as examples
// (<entry type="example"). The targets not cached are returned in the order of the pointers.
UnresolvedLinks cacheLinks(LinkCache& cache, const QString& entry, const QString& rest, const QString& table,
                           bool isBasexConnection, HttpClient& http);
