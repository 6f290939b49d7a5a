/*
 * Picks the folder for temporary files, falling back to a dicttemp folder under the system temp
 * path and creating it only when the user agrees through the UI seam.
 */
#include "tempFolder.h"

#include "uiseam.h"

#include <QDir>

QString fallbackTempFolder()
{
    return QDir::tempPath() + QStringLiteral("/dicttemp");
}

QString resolveTempPath(const QString& tempPath)
{
    if (!tempPath.trimmed().isEmpty() && QDir(tempPath).exists())
        return tempPath;
    const QString fallback = fallbackTempFolder();
    if (QDir(fallback).exists())
        return fallback;
    const QString question = QStringLiteral("I need a temporary  directory.\r\n    May I create ") + QLatin1Char('"')
                             + fallback + QLatin1Char('"') + QLatin1Char('?');
    if (ui::seam().question(question) && QDir().mkpath(fallback))
        return fallback;
    // When the user declines or mkpath fails, the input comes back unchanged, even when it is
    // blank.
    return tempPath;
}
