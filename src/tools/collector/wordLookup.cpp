/*
 * Decides whether a query is worth running, turns a page selection into query text, and cycles the
 * wildcard suffix.
 */
#include "wordLookup.h"

#include <QStringList>

bool queryWanted(const QString& query, const QString& lastQuery)
{
    const QString q = query.trimmed();
    // "a b c d e" has four blanks and gives false.
    return q != lastQuery.trimmed() && q.count(QLatin1Char(' ')) < 4;
}

QString selectionQuery(const QString& selection, const QString& queryText, const QString& deleteStrings, bool autoDelete,
                       const QString& suffix)
{
    QString s = selection.trimmed();
    // With query "ab.*", bare is "ab", so selecting "ab" again gives a null text.
    const QString bare = QString(queryText).remove(QLatin1Char('.')).remove(QLatin1Char('*'));
    if (s.isEmpty() || s == bare || s.count(QLatin1Char(' ')) >= 2)
        return QString();
    if (autoDelete)
        for (const QString& d : deleteStrings.split(QLatin1Char(',')))
            if (!d.isEmpty())
                s.remove(d);
    return s + suffix;
}

QString nextWildcardSuffix(const QString& s)
{
    if (s.isEmpty())
        return QStringLiteral(".*");
    if (s == QLatin1String(".*"))
        return QStringLiteral("*");
    if (s == QLatin1String("*"))
        return QString();
    return s;
}
