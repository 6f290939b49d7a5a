// varnel itself, as the user runs it, killed while an entry has unsaved text: started again, it
// offers the text, and the text reaches the server. Driven under a private X display with
// xdotool, as a user would: the login, a query, typing, SIGKILL, the question, Ctrl+S.
#include "../editor/sampleDictionary.h"
#include "testEnv.h"
#include "testServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// The steps, as a user at the keyboard takes them. $1 varnel, $2 password, $3 record id,
// $4 screenshot folder (may be empty).
const char* kScript = R"(
set -u
VARNEL=$1 PW=$2 ID=$3 SHOTS=$4
PID=
trap '[ -n "$PID" ] && kill -9 $PID 2>/dev/null' EXIT
win() { timeout 60 xdotool search --sync --onlyvisible --name "$1" | head -1; }
login() {
  "$VARNEL" > /dev/null 2>&1 &
  PID=$!
  C=$(win '^varnel$') || exit 11
  xdotool windowfocus --sync "$C"; sleep 0.5
  xdotool type --delay 15 "$PW"; xdotool key Return
}
login
E=$(win '^Editor 1') || exit 12
xdotool getwindowgeometry $E; xdotool getwindowname $E
[ -n "$SHOTS" ] && import -window root "$SHOTS/first_editor.png"
xdotool windowfocus --sync "$E"; sleep 0.5
xdotool type --delay 15 "sid: $ID"; xdotool key Return; sleep 1.5
xdotool windowfocus --sync "$E"; sleep 0.3   # the entry viewer may have come up in front
# before the closing tag on the line above the empty last one: text of the entry, wherever the
# narrow window wraps its lines
xdotool key ctrl+End; sleep 0.2; xdotool key Up; sleep 0.2; xdotool key Home; sleep 0.2; xdotool type --delay 15 "crash-kept"
sleep 2.5
kill -9 $PID; wait $PID 2>/dev/null
login
Q=$(win '^Confirm$') || exit 13
xdotool getwindowgeometry $Q; xdotool getwindowname $Q; sleep 1.5
[ -n "$SHOTS" ] && import -window root "$SHOTS/recovery_question.png"
xdotool windowfocus --sync "$Q"; xdotool key alt+y; sleep 1.5
E=$(win '^Editor 1') || exit 14
xdotool getwindowgeometry $E; xdotool getwindowname $E; sleep 1
[ -n "$SHOTS" ] && import -window root "$SHOTS/recovery_editor.png"
xdotool windowfocus --sync "$E"; sleep 0.3
xdotool key ctrl+s; sleep 2
[ -n "$SHOTS" ] && import -window root "$SHOTS/recovery_saved.png"
exit 0
)";

} // namespace

TEST(CrashRecovery, killedWithUnsavedTextAndStartedAgainTheTextIsBack)
{
    const QString err = sample::ensure();
    ASSERT_TRUE(err.isEmpty()) << err.toStdString();
    const QString varnel = testProgramDir() + QStringLiteral("/varnel");
    ASSERT_TRUE(QFile::exists(varnel));
    for (const char* tool : {"xvfb-run", "xdotool"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is missing (scripts/setup installs it)";

    // The user and the last profile, where varnel keeps them; its own temporary folder.
    const QString home = makeTempDir();
    const QString profile = testProgramDir() + QStringLiteral("/profiles/crash_sample.xml");
    {
        QFile f(profile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(sample::profileText().toUtf8());
    }
    {
        QSettings s(home + QStringLiteral("/config/varnel/varnel.conf"), QSettings::IniFormat);
        s.setValue(QStringLiteral("frControl.edUser"), sample::demo.name);
        s.setValue(QStringLiteral("frControl.cbRecentProfiles"), profile);
        s.setValue(QStringLiteral("frControl.cbRecentProfiles_items"), profile);
    }
    QDir().mkpath(home + QStringLiteral("/tmp/dicttemp"));  // no question about a missing temporary folder
    const QString id = QStringLiteral("ab_001");
    ASSERT_FALSE(sample::stored(id).contains(QStringLiteral("crash-kept")));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VARNEL_HOME"), testProgramDir());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("TMPDIR"), home + QStringLiteral("/tmp"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xvfb-run"),
            {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1400x900x24"), QStringLiteral("bash"),
             QStringLiteral("-c"), QString::fromLatin1(kScript), QStringLiteral("crash"), varnel, sample::demo.password, id,
             qEnvironmentVariable("VARNEL_SCREENSHOTS")});
    ASSERT_TRUE(p.waitForFinished(240000)) << "the script did not end";
    const std::string out = p.readAll().toStdString();  // what the script saw, for a failure
    EXPECT_EQ(p.exitCode(), 0) << out;

    EXPECT_TRUE(sample::stored(id).contains(QStringLiteral("crash-kept"))) << out;
    EXPECT_TRUE(QDir(home + QStringLiteral("/tmp/dicttemp/recovery")).entryList(QDir::Files).isEmpty());
    sample::dropLocks({id});
}
