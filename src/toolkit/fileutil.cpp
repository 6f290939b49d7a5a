#include "fileutil.h"

#include <QCoreApplication>
#include <QDir>

QString startDir()
{
    QString dir = qEnvironmentVariable("VARNEL_HOME");
    if (dir.trimmed().isEmpty())
        dir = QCoreApplication::applicationDirPath();
    dir = QDir::cleanPath(QDir(dir).absolutePath());
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return QDir::toNativeSeparators(dir);
}
