// The runner of every test program: an offscreen application, settings and the program folder
// in temporary places, and the scripted user installed, so tests never touch the real user's
// settings and no dialog can block.
#include "guardedApplication.h"
#include "scriptedUi.h"
#include "testEnv.h"
#include "urlschemes.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QTemporaryDir* root = nullptr;

void copyTree(const QString& from, const QString& to)
{
    QDir src(from);
    QDir().mkpath(to);
    for (const QFileInfo& fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        // A link to a folder may point back up the tree: copying it would never end.
        if (fi.isSymLink() && fi.isDir())
            continue;
        if (fi.isDir())
            copyTree(fi.absoluteFilePath(), to + QLatin1Char('/') + fi.fileName());
        else
            QFile::copy(fi.absoluteFilePath(), to + QLatin1Char('/') + fi.fileName());
    }
}
} // namespace

QString testProgramDir() { return root->path() + QStringLiteral("/program"); }

QString makeTempDir()
{
    static int n = 0;
    QString dir = root->path() + QStringLiteral("/tmp%1").arg(++n);
    QDir().mkpath(dir);
    return dir;
}

QString fixturePath(const QString& name)
{
    return qEnvironmentVariable("VARNEL_SOURCE_DIR") + QStringLiteral("/tests/fixtures/") + name;
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QTemporaryDir tmp;
    root = &tmp;
    // The resources are copied next to the executables by the build; tests get their own copy.
    // Run by hand (without ctest's environment) the build folder is the one this runner was built in.
    QString buildDir = qEnvironmentVariable("VARNEL_BUILD_DIR");
    if (buildDir.isEmpty())
        buildDir = QStringLiteral(VARNEL_BUILD_DIR_DEFAULT);
    const QString built = buildDir + QStringLiteral("/bin");
    copyTree(built, testProgramDir());
    qputenv("VARNEL_HOME", testProgramDir().toUtf8());
    qputenv("XDG_CONFIG_HOME", (tmp.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (tmp.path() + QStringLiteral("/data")).toUtf8());
    // The programs' temporary folder (recovery files among them) is private to the test run too.
    // Its "dicttemp" exists, as on a machine where the program has run before: the question whether
    // it may be created is tested on its own.
    QDir().mkpath(tmp.path() + QStringLiteral("/temp/dicttemp"));
    qputenv("TMPDIR", (tmp.path() + QStringLiteral("/temp")).toUtf8());

    registerUrlSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    GuardedApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("varnel-tests"));
    QCoreApplication::setApplicationName(QStringLiteral("varnel"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.path() + QStringLiteral("/settings"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, tmp.path() + QStringLiteral("/settings"));
    ui::setSeam(&scriptedUi());

    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    ui::setSeam(nullptr);
    // A test that made the program start its local server (a profile on 127.0.0.1 that did not
    // answer in time) leaves it running in the private data folder: it ends with the run.
    const QString serverData = tmp.path() + QStringLiteral("/data/varnel/server");
    if (QFile::exists(serverData + QStringLiteral("/front.pid")) || QFile::exists(serverData + QStringLiteral("/basex.pid")))
        QProcess::execute(QStringLiteral("bash"), {testProgramDir() + QStringLiteral("/varnel-server"), QStringLiteral("stop"),
                                                   QStringLiteral("--data"), serverData});
    return rc;
}
