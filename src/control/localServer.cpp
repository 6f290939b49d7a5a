/*
 * Locates the local dictionary server's data folder and HTTP address, and launches its start
 * script detached. Failures are reported through the optional error string; a launch that works is
 * logged first.
 */
#include "localServer.h"

#include "fileutil.h"
#include "protocol.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

QString localServerDataDir()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    return (xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : xdg) + QStringLiteral("/varnel/server");
}

QString localServerAddress(const QString& dataDir)
{
    QFile f(dataDir + QStringLiteral("/front.port"));
    bool ok = false;
    const int port = f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed().toInt(&ok) : 0;
    return QStringLiteral("http://127.0.0.1:%1").arg(ok && port > 0 && port < 65536 ? port : 8984);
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
    // startDetached reports only whether the process could be launched. What the script does after
    // that is not seen here.
    if (!QProcess::startDetached(script, {QStringLiteral("start")}, startDir(), &pid)) {
        if (error)
            *error = QStringLiteral("Could not run ") + script;
        return false;
    }
    return true;
}
