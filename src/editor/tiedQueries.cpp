/*
 * Turns a profile's tieTo text into distinct editor numbers, and cuts a query down to the text
 * handed on to the tied editors.
 */
#include "tiedQueries.h"

#include <QStringList>

QList<int> tiedEditorNumbers(const QString& tieTo)
{
    QList<int> numbers;
    for (const QString& piece : tieTo.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = piece.trimmed().toInt(&ok);
        // Duplicates keep their first place: "3,2,3,9" gives [3, 2].
        if (ok && n >= 1 && n <= 6 && !numbers.contains(n))
            numbers << n;
    }
    return numbers;
}

QString tiedQueryText(const QString& q)
{
    QString s = q.trimmed();
    int i = s.indexOf(QLatin1Char('['));
    if (i >= 0)
        s = s.left(i);
    i = s.indexOf(QLatin1Char('('));
    if (i >= 0)
        s = s.left(i);
    return s;
}
