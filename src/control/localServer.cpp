#include "localServer.h"

#include "fileutil.h"
#include "protocol.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

QString localServerDataDir()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    return (xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : xdg) + QStringLiteral("/varnel/server");
}

QString defaultServerStartScript() { return startDir() + QStringLiteral("varnel-server"); }

bool startLocalServer(const QString& script, QString* error)
{
    if (!QFileInfo(script).isFile()) {
        if (error)
            *error = QStringLiteral("Can not find BaseX bat file. ");
        return false;
    }
    prot().addLogString(QStringLiteral("Starting local server: ") + script + QStringLiteral(" start"), false);
    qint64 pid = 0;
    if (!QProcess::startDetached(script, {QStringLiteral("start")}, startDir(), &pid)) {
        if (error)
            *error = QStringLiteral("Could not run ") + script;
        return false;
    }
    return true;
}
