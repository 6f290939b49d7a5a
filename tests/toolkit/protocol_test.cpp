/*
 * Tests ProtocolLog: time-stamped lines, the line counter, the selected row and the options that
 * gate lines. It also covers progress display, saving to files, the globally installed log reached
 * through prot and setProt, and the helpers that extract and decode line details. Message boxes go
 * to the scriptedUi message list instead of a window.
 */
#include "protocol.h"
#include "fileutil.h"
#include "scriptedUi.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A stamp is year, month, day, hour, minute and second joined by underscores, then ": " and the
// message.
const QRegularExpression stamped(QStringLiteral("^\\d{4}_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d: (.*)$"));

QString messageOf(const QString& line)
{
    const auto m = stamped.match(line);
    // A line without a stamp is returned with a marker, so a failed comparison shows the raw line.
    return m.hasMatch() ? m.captured(1) : QStringLiteral("<not stamped: %1>").arg(line);
}

} // namespace

TEST(Protocol, linesCarryStampAndSeparatorReplacesStar)
{
    ProtocolLog log;
    log.addLogString(QStringLiteral("hello"), false);
    log.addLogString(QStringLiteral("*"), false);
    ASSERT_EQ(log.lines().size(), 2);
    EXPECT_EQ(messageOf(log.lines()[0]), QStringLiteral("hello"));
    // A lone "*" is written as a separator of 39 stars.
    EXPECT_EQ(messageOf(log.lines()[1]), QString(39, QLatin1Char('*')));
    EXPECT_EQ(log.counter(), 2);
    EXPECT_EQ(log.counterLabel(), QStringLiteral("2"));
    // After each line the newest one, here row 1, is selected.
    EXPECT_EQ(log.selectedRow(), 1);
}

TEST(Protocol, prefixedLineIsNeitherCountedNorSelected)
{
    ProtocolLog log;
    // With a prefix text, "*" gives a separator line followed by the prefix line, but the counter
    // rises only by one.
    log.addLogString(QStringLiteral("*"), QStringLiteral("Upload"), false);
    ASSERT_EQ(log.lines().size(), 2);
    EXPECT_EQ(messageOf(log.lines()[0]), protSeparator());
    EXPECT_EQ(messageOf(log.lines()[1]), QStringLiteral("Upload"));
    EXPECT_EQ(log.counter(), 1);
    EXPECT_EQ(log.selectedRow(), 1);
}

TEST(Protocol, addStringsNumbersLinesAndPutsTheLastOnTop)
{
    ProtocolLog log;
    log.addStrings(QStringLiteral("a\r\nb\r\nc"));
    // Lines are split at CRLF and numbered from the counter, and the newest is listed first.
    EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("2: c"), QStringLiteral("1: b"), QStringLiteral("0: a")}));
    EXPECT_EQ(log.counter(), 3);
    EXPECT_EQ(log.selectedRow(), 2);
    // The counter survives clearing.
    log.clear();
    log.showUrlOn = true;
    log.showUrl(QStringLiteral("http://h/x"));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("3: http://h/x")});
}

TEST(Protocol, optionsGateTheirLines)
{
    scriptedUi().reset();
    ProtocolLog log;
    log.showUrl(QStringLiteral("u"));
    log.debugProt(QStringLiteral("d"));
    // Without their options, URL and debug lines are not written.
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_FALSE(log.GetLogLevelDebug());
    log.debugOn = true;
    log.DebugProt(QStringLiteral("d"));
    EXPECT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.LogLevelDebug());

    log.noProt = true;
    log.addLogString(QStringLiteral("boxed"), true);
    log.addLogString(QStringLiteral("*"), QStringLiteral("t"), true);
    log.AddStrings(QStringLiteral("x"));
    // With noProt set, the three calls add nothing, so only the earlier debug line remains, and no
    // message box is shown.
    EXPECT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(scriptedUi().messages.isEmpty());

    log.noProt = false;
    log.addLogString(QStringLiteral("boxed"), true);
    // With noProt off, a true second argument also shows the text in a message box.
    EXPECT_EQ(scriptedUi().messages, QStringList{QStringLiteral("boxed")});
    scriptedUi().reset();
}

TEST(Protocol, progressAndEndOfOperation)
{
    ProtocolLog log;
    log.spb(5, 10);
    // spb shows the progress as "5 of 10" in the counter label.
    EXPECT_EQ(log.counterLabel(), QStringLiteral("5 of 10"));
    EXPECT_EQ(log.progressPos(), 5);
    EXPECT_EQ(log.progressMax(), 10);
    // The third argument marks the end of an operation and resets the label and the progress.
    log.addLogString(QStringLiteral("done"), false, true);
    EXPECT_EQ(log.counterLabel(), QString());
    EXPECT_EQ(log.progressPos(), 0);
}

TEST(Protocol, savingWritesOneFileOnlyWhenThereAreLines)
{
    const QString logs = startDir() + QStringLiteral("logs");
    QDir(logs).removeRecursively();
    ProtocolLog log;
    // With no lines, saveProt returns an empty path and creates no file.
    EXPECT_TRUE(log.saveProt().isEmpty());
    EXPECT_FALSE(QDir(logs).exists() && !QDir(logs).isEmpty());

    log.addLogString(QStringLiteral("one"), false);
    log.addLogString(QStringLiteral("two"), false);
    const QString path = log.saveProt();
    const QStringList files = QDir(logs).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("qel_prot_")) && files[0].endsWith(QStringLiteral(".txt")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds every line, each ended by CRLF.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), log.lines().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

TEST(Protocol, autoSaveRewritesTheFileAfterEveryLine)
{
    // With autoSave set, the log rewrites autoSaveProt.txt in startDir after each line.
    const QString path = startDir() + QStringLiteral("autoSaveProt.txt");
    QFile::remove(path);
    ProtocolLog log;
    log.autoSave = true;
    log.addLogString(QStringLiteral("first"), false);
    log.addLogString(QStringLiteral("second"), false);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral(": first\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral(": second\r\n")));
}

TEST(Protocol, installedLogAdoptsEarlierLines)
{
    // With nothing installed, prot gives a fallback log. Installing a log moves the fallback's
    // lines and counter into it.
    setProt(nullptr);
    prot().addLogString(QStringLiteral("before the window"), false);
    {
        ProtocolLog window;
        setProt(&window);
        EXPECT_EQ(&prot(), &window);
        ASSERT_EQ(window.lines().size(), 1);
        EXPECT_EQ(messageOf(window.lines()[0]), QStringLiteral("before the window"));
        EXPECT_EQ(window.counter(), 1);
    }
    // A destroyed log uninstalls itself.
    EXPECT_TRUE(prot().lines().isEmpty());
}

TEST(Protocol, detailsAndDecoding)
{
    // detailsOf strips the stamp and its ": " separator.
    EXPECT_EQ(ProtocolLog::detailsOf(QStringLiteral("2019_01_28_09_05_00: GET http://h/a%20b")),
              QStringLiteral("GET http://h/a%20b"));
    // protDecode turns %20 into a space and %27 into an apostrophe.
    EXPECT_EQ(protDecode(QStringLiteral("a%20b%27c%27")), QStringLiteral("a b'c'"));
}
