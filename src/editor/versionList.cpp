/*
 * Turns each result element of a history answer, matched by local name in any namespace, into a
 * list line that carries a tso of type, id and dt.
 */
#include "versionList.h"

#include "xmltext.h"

bool versions2LB(const QString& answer, StrList& list)
{
    const XmlNodeList results = sns(answer, QStringLiteral("//*[local-name()='result']"));
    if (results.isEmpty())
        return false;
    list.clear();
    for (const XmlNode& r : results) {
        const QString dt = nt_(r, QStringLiteral("@dt")).trimmed();
        // Results without a dt add no line, but they still count for the true return.
        if (dt.isEmpty())
            continue;
        const QString id = nt_(r, QStringLiteral("@id")).trimmed();
        const QString type = nt_(r, QStringLiteral("@type")).trimmed();
        QString shown = dt;
        // Every T in dt becomes a space, not only the date-time separator.
        shown.replace(QLatin1Char('T'), QLatin1Char(' '));
        const QString who = nt_(r, QStringLiteral("@user")).trimmed();
        if (!who.isEmpty())
            shown += QStringLiteral("  ") + who;
        list.add(id + QStringLiteral(": ") + shown, new tso(type, id, dt));
    }
    return true;
}
