// The varnel program itself, started as a user starts it: ended by a signal (Ctrl+C, a closed
// terminal), it still writes its log into the program folder's "logs" folder, and nothing but the
// start-up trace and the last profile's name lands in the program folder itself.
#include "testEnv.h"

#include <QDir>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>
#include <csignal>

TEST(VarnelProgram, endedBySignalItWritesItsLogIntoTheLogsFolder)
{
    const QString program = qEnvironmentVariable("VARNEL_BUILD_DIR") + QStringLiteral("/bin/varnel");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    const QString home = testProgramDir();
    const QString logs = home + QStringLiteral("/logs");
    QDir(logs).removeRecursively();
    QFile::remove(home + QStringLiteral("/globProt.txt"));
    const QStringList before = QDir(home).entryList(QDir::Files);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VARNEL_HOME"), home);
    // settings and browser data apart from the user's
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        env.insert(QString::fromLatin1(var), makeTempDir());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, {});
    ASSERT_TRUE(p.waitForStarted(10000));
    // the windows after the control window are being made: its signal handling is in place
    const auto traced = [&] {
        QFile f(home + QStringLiteral("/globProt.txt"));
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("FrDisplay: 1");
    };
    ASSERT_TRUE(QTest::qWaitFor(traced, 60000));
    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(60000)) << p.readAll().toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAll().toStdString();

    const QStringList written = QDir(logs).entryList({QStringLiteral("qel_prot_*.txt")}, QDir::Files);
    EXPECT_EQ(written.size(), 1) << QDir(logs).entryList().join(QLatin1Char(' ')).toStdString();
    QStringList stray;
    for (const QString& f : QDir(home).entryList(QDir::Files)) {
        if (!before.contains(f) && f != QLatin1String("globProt.txt") && f != QLatin1String("lastProfile"))
            stray << f;
    }
    EXPECT_TRUE(stray.isEmpty()) << stray.join(QLatin1Char(' ')).toStdString();
}
