#pragma once
// The editing rules of the key assignment page: key lines of a profile map key strings ("F4",
// "CTRL+S") to action calls ("F4=saveEntry,nextEntry").
#include <QString>
#include <QStringList>

// Key strings and the key line lookup are createKeyString and getFunctions of the toolkit
// (apputil.h).

// The function box of the key assignment page: a key string beginning with "F", "Alt" or "Ctrl"
// replaces everything through the box text's last "=" by the key string and "=". nullopt-like:
// returns the text unchanged for other keys.
QString functionBoxWithKey(const QString& boxText, const QString& keyString);

// Enter in the function box: the box text becomes the first key line. refused is set (and the
// key list returned unchanged) when a line for the same key exists; otherwise the first line
// that contains the action part is dropped and the lines are rebuilt with one-blank separators
// between an "Alt…" and a following "Ctrl…" line and between a "Ctrl…" and a following "F…"
// line.
struct KeyAssignment {
    QString keyList;
    QString refusedKey;   // non-empty: key + " is already assigned"
    bool changed = false;
};
KeyAssignment assignKeyLine(const QString& keyList, const QString& boxText);
