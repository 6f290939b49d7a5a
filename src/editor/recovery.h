#pragma once
// Unsaved entry text kept on disk, so that a crash or a killed program loses nothing. Each
// editor keeps one file in the program's temporary folder ("<temp dir>/dicttemp/recovery", for
// the user's eyes only), written atomically within a second of a change and removed as soon as
// the text is saved or dropped. Files left behind by a program that ended are offered again when
// their dictionary is next opened.
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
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

// The folder of the recovery files; created on demand, readable by the user only.
QString recoveryFolder();

// Keeps one editor's file in step with its text. snapshot gives the unsaved text, or nothing
// when there is none (then the file goes).
class RecoveryKeeper : public QObject {
public:
    using Snapshot = std::function<std::optional<RecoveredText>()>;
    RecoveryKeeper(QObject* parent, Snapshot snapshot);
    // The text changed: it is written within a second.
    void changed();
    // Writes or removes the file now.
    void sync();
    QString path() const { return path_; }

private:
    Snapshot snapshot_;
    QString path_;
    QTimer timer_;
};

// The files that programs no longer running left behind for the dictionary at rest, oldest first.
QList<RecoveredText> leftBehind(const QString& rest, const QString& dict);
// Removes the file of t.
void forget(const RecoveredText& t);
// Asks for each file left behind for the dictionary, oldest first: "Unsaved text of ID from
// DATE was recovered. Open it?". A No removes the file; the first Yes ends the questions and
// returns that text (its file is the caller's to forget once the text is safe elsewhere).
std::optional<RecoveredText> pickRecovered(const QString& rest, const QString& dict);
