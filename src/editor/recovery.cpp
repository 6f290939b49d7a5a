/*
 * Maps RecoveredText onto the recovery store's generic KeptText under the kind "entry". path, when
 * and text map directly, and the other fields travel in the about map. rest and dict also form the
 * map that selects the files of one dictionary.
 */
#include "recovery.h"

namespace {

const QString kEntry = QStringLiteral("entry");

KeptText toKept(const RecoveredText& t)
{
    // These keys must match those read in fromKept; a key missing from a stored file reads back as
    // an empty string.
    return KeptText{t.path,
                    kEntry,
                    {{QStringLiteral("rest"), t.rest},
                     {QStringLiteral("dict"), t.dict},
                     {QStringLiteral("id"), t.id},
                     {QStringLiteral("type"), t.type},
                     {QStringLiteral("version"), t.version}},
                    t.when,
                    t.text};
}

RecoveredText fromKept(const KeptText& k)
{
    return RecoveredText{k.path,
                         k.about.value(QStringLiteral("rest")),
                         k.about.value(QStringLiteral("dict")),
                         k.about.value(QStringLiteral("id")),
                         k.about.value(QStringLiteral("type")),
                         k.about.value(QStringLiteral("version")),
                         k.when,
                         k.text};
}

// Only rest and dict are given, so the files of every record of that dictionary match.
QMap<QString, QString> dictionary(const QString& rest, const QString& dict)
{
    return {{QStringLiteral("rest"), rest}, {QStringLiteral("dict"), dict}};
}

} // namespace

RecoveryKeeper::RecoveryKeeper(QObject* parent, Snapshot snapshot)
    : TextKeeper(parent, kEntry, [snapshot = std::move(snapshot)]() -> std::optional<KeptText> {
          if (const auto t = snapshot())
              return toKept(*t);
          return std::nullopt;
      })
{
}

QList<RecoveredText> leftBehind(const QString& rest, const QString& dict)
{
    QList<RecoveredText> found;
    for (const KeptText& k : recovery::leftBehind(kEntry, dictionary(rest, dict)))
        found << fromKept(k);
    return found;
}

void forget(const RecoveredText& t) { recovery::forget(toKept(t)); }

std::optional<RecoveredText> pickRecovered(const QString& rest, const QString& dict)
{
    // The record id is the label the store uses for each file it offers.
    if (const auto k = recovery::offer(kEntry, dictionary(rest, dict), [](const KeptText& t) { return t.about.value(QStringLiteral("id")); }))
        return fromKept(*k);
    return std::nullopt;
}
