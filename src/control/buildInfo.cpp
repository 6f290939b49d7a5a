/*
 * Gives the version built in through VARNEL_VERSION, or "unknown" without it, and the program
 * file's modification time as "yyyy-MM-dd HH:mm", empty when the file is missing.
 */
#include "buildInfo.h"

#include <QDateTime>
#include <QFileInfo>

#ifndef VARNEL_VERSION
#define VARNEL_VERSION "unknown"
#endif

QString versionText() { return QStringLiteral(VARNEL_VERSION); }

QString buildTimeText(const QString& programFile)
{
    const QFileInfo fi(programFile);
    if (!fi.exists())
        return QString();
    return fi.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}
