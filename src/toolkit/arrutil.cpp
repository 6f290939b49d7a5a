/*
 * Thin helpers over QStringList and QList<int>: splitting text at separator characters and turning
 * the pieces into numbers, copy-and-append, membership, resetting arrays in place, and the stack
 * of open element names kept while scanning tags.
 */
#include "arrutil.h"

#include "apputil.h"

QString sa2s(const QStringList& array, const QString& glue) { return array.join(glue); }

QStringList s2sa(const QString& s, const QStringList& seps)
{
    // chars collects the first character of every separator; keep collects those marked with a
    // following '+', which stay attached to the piece they end.
    QString chars, keep;
    for (const QString& sep : seps) {
        if (sep.isEmpty())
            continue;
        chars += sep.at(0);
        if (sep.size() > 1 && sep.at(1) == QLatin1Char('+'))
            keep += sep.at(0);
    }
    QStringList out;
    QString cur;
    for (QChar c : s) {
        if (!chars.contains(c)) {
            cur += c;
            continue;
        }
        if (keep.contains(c))
            cur += c;
        // Runs of plain separators yield empty pieces, which are dropped here; with a kept
        // separator the piece holds at least that character, so "a;;b" with ";+" gives "a;", ";",
        // "b".
        if (!cur.isEmpty())
            out.append(cur);
        cur.clear();
    }
    if (!cur.isEmpty())
        out.append(cur);
    return out;
}

QList<int> str2IntArr(const QString& s, const QStringList& seps) { return strArr2IntArr(s2sa(s, seps)); }

QList<int> strArr2IntArr(const QStringList& array)
{
    QList<int> out;
    out.reserve(array.size());
    for (const QString& a : array)
        out.append(int(sti(a)));
    return out;
}

QStringList addStr2StrArr(const QString& s, const QStringList& array)
{
    QStringList r = array;
    r.append(s);
    return r;
}

QList<int> addInt2IntArr(int i, const QList<int>& array)
{
    QList<int> r = array;
    r.append(i);
    return r;
}

bool SISA(const QString& s, const QStringList& array) { return array.contains(s); }

void initIntArr(QList<int>& array, int length, const QString& initType)
{
    // A negative length is clamped to an empty array.
    array.resize(qMax(0, length));
    array.fill(initType == QLatin1String("0") ? -1 : 0);
}

void initStringArray(QStringList& array)
{
    for (QString& s : array)
        s.clear();
}

void handleTagList(const QString& eleName, int tagType, QStringList& openTags)
{
    if (tagType == 1) {
        // An end tag that does not match the top leaves the stack unchanged.
        if (!openTags.isEmpty() && openTags.last() == eleName)
            openTags.removeLast();
    } else if (tagType == 4) {
        openTags.append(eleName);
    }
}
