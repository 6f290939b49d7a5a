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
const char* kScript = R"SH(
set -u
VARNEL=$1 PW=$2 ID=$3 SHOTS=$4
RECOVERY="$XDG_DATA_HOME/varnel/recovery"
PID=
trap '[ -n "$PID" ] && kill -9 $PID 2>/dev/null' EXIT
say() { echo "$(date +%T) $*"; }  # the steps, shown when the test fails
win() { timeout 60 xdotool search --sync --onlyvisible --name "$1" | head -1; }
login() {
  "$VARNEL" > /dev/null 2>&1 &
  PID=$!
  C=$(win '^varnel$') || exit 11
  # A loaded display may drop a typed key: a wrong password closes the editor with a "Message",
  # which is answered, and the password typed again.
  # A slow start of the editor is waited for (up to 90 s) rather than taken for a slip.
  for try in 1 2 3; do
    xdotool windowfocus --sync "$C"; sleep 1
    xdotool key ctrl+a; xdotool type --delay 40 "$PW"; xdotool key Return
    for i in $(seq 180); do
      M=$(xdotool search --onlyvisible --name '^Message$' | head -1)
      if [ -n "$M" ]; then xdotool windowfocus --sync "$M"; xdotool key Return; sleep 1; break; fi
      E=$(xdotool search --onlyvisible --name '^Editor 1' | head -1)
      if [ -n "$E" ]; then
        sleep 2
        [ -z "$(xdotool search --onlyvisible --name '^Message$' | head -1)" ] \
          && xdotool getwindowname "$E" > /dev/null 2>&1 && return 0
      fi
      sleep 0.5
    done
  done
  exit 16
}
say first start; login
E=$(win '^Editor 1') || exit 12
say query
xdotool windowfocus --sync "$E"; sleep 0.5
xdotool type --delay 40 "sid: $ID"; xdotool key Return; sleep 3
xdotool windowfocus --sync "$E"; sleep 0.3   # the entry viewer may have come up in front
# before the closing tag on the line above the empty last one: text of the entry, wherever the
# narrow window wraps its lines
xdotool key ctrl+End; sleep 0.2; xdotool key Up; sleep 0.2; xdotool key Home; sleep 0.2; xdotool type --delay 40 "crash-kept"
# killed only once the text is kept aside (a loaded machine may take a while)
kept() {  # the recovery file holds its text in base64
  for f in "$RECOVERY"/*.xml; do
    [ -f "$f" ] && tr -d '\n' < "$f" | sed 's/^.*<recovery[^>]*>//; s/<\/recovery>.*$//' | base64 -d 2>/dev/null \
      | grep -q crash-kept && return 0
  done
  return 1
}
for i in $(seq 60); do kept && break; sleep 0.5; done
[ -n "$SHOTS" ] && import -window root "$SHOTS/before_kill.png"
kept || { ls -l "$RECOVERY"; exit 15; }
say kill; kill -9 $PID; wait $PID 2>/dev/null
say second start; login
Q=$(win '^Confirm$') || exit 13
say question
sleep 1.5
[ -n "$SHOTS" ] && import -window root "$SHOTS/recovery_question.png"
xdotool windowfocus --sync "$Q"; xdotool key alt+y; sleep 1.5
E=$(win '^Editor 1') || exit 14
sleep 1
[ -n "$SHOTS" ] && import -window root "$SHOTS/recovery_editor.png"
xdotool windowfocus --sync "$E"; sleep 0.3
say save
# saved: the text kept aside goes (the key is pressed again if the display dropped it)
for try in 1 2; do
  xdotool key ctrl+s
  for i in $(seq 20); do [ -z "$(ls "$RECOVERY" | grep '\.xml$')" ] && break 2; sleep 0.5; done
done
[ -n "$SHOTS" ] && import -window root "$SHOTS/recovery_saved.png"
exit 0
)SH";

} // namespace

TEST(CrashRecovery, killedWithUnsavedTextAndStartedAgainTheTextIsBack)
{
    // Run by its own test entry, alone (see tests/control/CMakeLists.txt).
    if (qEnvironmentVariable("VARNEL_CRASH_TEST") != QLatin1String("1"))
        GTEST_SKIP() << "runs as control_crash_recovery";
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
        // The preview stays off: the typed keys must reach the entry's XML, not a page beside it.
        f.write(sample::profileText().replace(QStringLiteral("<browseInMainEditor>true"), QStringLiteral("<browseInMainEditor>false")).toUtf8());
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
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("TMPDIR"), home + QStringLiteral("/tmp"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xvfb-run"),
            {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1400x900x24"), QStringLiteral("bash"),
             QStringLiteral("-c"), QString::fromLatin1(kScript), QStringLiteral("crash"), varnel, sample::demo.password, id,
             qEnvironmentVariable("VARNEL_SCREENSHOTS")});
    // Generous: a display shared with a loaded machine starts the program slowly.
    ASSERT_TRUE(p.waitForFinished(540000)) << "the script did not end: " << p.readAll().toStdString();
    const std::string out = p.readAll().toStdString();  // what the script saw, for a failure
    EXPECT_EQ(p.exitCode(), 0) << out;

    EXPECT_TRUE(sample::stored(id).contains(QStringLiteral("crash-kept"))) << out;
    EXPECT_TRUE(QDir(home + QStringLiteral("/data/varnel/recovery")).entryList({QStringLiteral("*.xml")}, QDir::Files).isEmpty());
    sample::dropLocks({id});
}
