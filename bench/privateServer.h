#pragma once
// A private dictionary server for a benchmark: bin/varnel-server of a build folder started on a
// free loopback port with its data in a folder of the benchmark's, and stopped at the end.
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpServer>

// A benchmark's size from the environment: the variable's value when it is a number above 0,
// else fallback.
inline int envInt(const char* name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

inline QString readFile(const QString& fn)
{
    QFile f(fn);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

inline int freePort()
{
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 0;
}

struct PrivateServer {
    QString buildDir;      // its bin folder holds varnel-server
    QString serverDir;     // the server's data folder
    QString base;          // http://127.0.0.1:<port>
    QString adminPassword;
    bool serverStarted = false;

    QString serverScript(const QStringList& args, int* exitCode)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"), QStringList{buildDir + QStringLiteral("/bin/varnel-server")} + args);
        p.waitForFinished(180000);
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return QString::fromUtf8(p.readAll());
    }

    // Returns an error text, empty when the server runs.
    QString startServer(const QString& dataDir)
    {
        serverDir = dataDir;
        const int port = freePort();
        int rc = 0;
        const QString out = serverScript(
            {QStringLiteral("start"), QStringLiteral("--data"), serverDir, QStringLiteral("--port"), QString::number(port)}, &rc);
        if (rc != 0)
            return QStringLiteral("varnel-server start failed: ") + out;
        serverStarted = true;
        base = QStringLiteral("http://127.0.0.1:%1").arg(port);
        for (const QString& line : readFile(serverDir + QStringLiteral("/admin-credentials")).split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("password=")))
                adminPassword = line.mid(9).trimmed();
        return adminPassword.isEmpty() ? QStringLiteral("no administrator password") : QString();
    }

    void stopServer()
    {
        if (!serverStarted)
            return;
        int rc = 0;
        serverScript({QStringLiteral("stop"), QStringLiteral("--data"), serverDir}, &rc);
        serverStarted = false;
    }
};
