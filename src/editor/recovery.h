#pragma once
// The entry editor's unsaved text, kept with the program's recovery store (recoveryStore.h): one
// file per editor, offered again when its dictionary is next opened.
#include "recoveryStore.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

struct RecoveredText {
    QString path;      // the file it came from (empty for a text not yet written)
    QString rest;      // REST base address of the dictionary
    QString dict;      // dictionary name
    QString id;        // record id
    QString type;      // record type
    QString version;   // the version digest of the record the text was loaded from
    QDateTime when;    // when it was written
    QString text;      // the unsaved entry text
};

// The folder of the recovery files (empty when it is not the user's own).
inline QString recoveryFolder() { return recovery::folder(); }

// Keeps one editor's file in step with its text. snapshot gives the unsaved text, or nothing
// when there is none (then the file goes).
class RecoveryKeeper : public TextKeeper {
public:
    using Snapshot = std::function<std::optional<RecoveredText>()>;
    RecoveryKeeper(QObject* parent, Snapshot snapshot);
};

// The files that programs no longer running left behind for the dictionary at rest, oldest first.
QList<RecoveredText> leftBehind(const QString& rest, const QString& dict);
// Removes the file of t.
void forget(const RecoveredText& t);
// Asks for each file left behind for the dictionary, oldest first: "Unsaved text of ID from
// DATE was recovered. Open it?". A No removes the file; the first Yes ends the questions and
// returns that text (its file is the caller's to forget once the text is safe elsewhere).
std::optional<RecoveredText> pickRecovered(const QString& rest, const QString& dict);
