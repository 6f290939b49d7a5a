#pragma once
// Record identifiers: made from the lemma the ID XPath finds (or a running counter), increased
// ("kitab_001" -> "kitab_002"), numbered sub-element ids, and the date-time stamp.
#include <QDateTime>
#include <QString>

struct NewId {
    QString id;          // empty when none could be made
    QString idCount;     // the counter after the call
    QString message;     // to show the user, empty when none
    QString text;        // the entry with the root's xml:id set (empty when nothing was set)
};

// idXPath: "{auto}" or XPaths separated by "|" tried in turn (prefixes tei and mds bound); the
// lemma makes the id (createIDString_ with doubled long vowels and a number suffix, "_001" alone
// counting as none); without one the counter gives "sid_" + (idCount + 1).
NewId createNewID(const QString& entryText, const QString& idXPath, const QString& idCount, int maxUnderscores,
                  bool newEntry = false);
// The entry with the root element's xml:id set to id (in the text, layout kept). With
// renameParts (a new entry not saved yet), ids that begin with the old id and "_" ("tempID_s1")
// take the new id as their prefix. Empty when it does not parse.
QString setEntryId(const QString& entryText, const QString& id, bool renameParts = false);
// The first xml:id's number after its last "_" plus one, at least three digits; empty when the
// value does not end in "_" and a number (nothing to change).
QString increaseID(const QString& entryText);
// The i-th node the XPath selects gets the xml:id "id_" + i in four digits; empty when the entry
// does not parse.
QString createElementIDs(const QString& entryText, const QString& xpath);
// "yyyy-MM-dd hh:mm:ss".
QString createDateTime(const QDateTime& when = QDateTime::currentDateTime());
