/*
 * Drives the log window TfrProt through its widgets: a new window becomes the log that prot()
 * returns, shows numbered lines, a line counter and a progress bar, and follows its check boxes;
 * closing it stores options and writes a log file. Each test calls emptyFallbackLog first, so the
 * window adopts no lines left over from earlier code.
 */
#include "TfrProt.h"
#include "fileutil.h"
#include "scriptedUi.h"
#include "winutil.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSettings>
#include <gtest/gtest.h>

namespace {
// Empties the program-wide log that a new window would adopt.
void emptyFallbackLog()
{
    // A fresh local sink is installed and then detached again before the function returns, so
    // prot() never refers to the destroyed sink.
    setProt(nullptr);
    ProtocolLog sink;
    setProt(&sink);
    setProt(nullptr);
}
} // namespace

TEST(TfrProtWindow, showsLinesCounterAndProgress)
{
    emptyFallbackLog();
    TfrProt w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Log"));
    EXPECT_EQ(&prot(), &w);
    EXPECT_EQ(w.Label1->text(), QStringLiteral("-"));
    prot().addLogString(QStringLiteral("*"), QStringLiteral("Section"), false);
    // One call with the "*" marker gives two rows, and the selection follows the row that holds
    // the section text.
    ASSERT_EQ(w.lbLog->count(), 2);
    EXPECT_EQ(w.lbLog->currentRow(), 1);
    EXPECT_TRUE(w.lbLog->item(1)->text().endsWith(QStringLiteral(": Section")));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("1"));

    w.addStrings(QStringLiteral("a\nb"));
    EXPECT_EQ(w.lbLog->item(0)->text(), QStringLiteral("2: b"));
    EXPECT_EQ(w.lbLog->item(1)->text(), QStringLiteral("1: a"));

    // Position 5 of maximum 10 is written in Label1 and also set on the bar; addLogString with a
    // third argument of true below clears both.
    w.spb(5, 10);
    EXPECT_EQ(w.Label1->text(), QStringLiteral("5 of 10"));
    EXPECT_EQ(w.pb1->maximum(), 10);
    EXPECT_EQ(w.pb1->value(), 5);
    w.addLogString(QStringLiteral("end"), false, true);
    EXPECT_EQ(w.Label1->text(), QString());
    EXPECT_EQ(w.pb1->value(), 0);

    // The check boxes drive the options.
    w.cbNoProt->setChecked(true);
    scriptedUi().reset();
    w.addLogString(QStringLiteral("silenced"), true);
    EXPECT_TRUE(scriptedUi().messages.isEmpty());
    w.cbNoProt->setChecked(false);
    w.cbShowUrl->setChecked(true);
    const int before = w.lbLog->count();
    w.ShowUrl(QStringLiteral("http://127.0.0.1:8984/vrn/x"));
    EXPECT_EQ(w.lbLog->count(), before + 1);
    w.clear();
    EXPECT_EQ(w.lbLog->count(), 0);
}

TEST(TfrProtWindow, detailsShowTheLineWithoutStampAndDecode)
{
    emptyFallbackLog();
    TfrProt w;
    w.addLogString(QStringLiteral("GET http://h/a%20b%27"), false);
    w.lbLogDblClick(0);
    EXPECT_EQ(w.smDetails->toPlainText(), QStringLiteral("GET http://h/a%20b%27"));
    w.cbDecodeURL->setChecked(true);
    w.lbLogDblClick(0);
    EXPECT_EQ(w.smDetails->toPlainText(), QStringLiteral("GET http://h/a b'"));
    w.logToClipboard();
    EXPECT_EQ(scriptedUi().clipboard, w.lines().join(QStringLiteral("\r\n")));
    scriptedUi().reset();
}

TEST(TfrProtWindow, closingKeepsDebugAndWritesTheLog)
{
    // The control window names the settings key before the log window is made.
    RegistryProgID = QStringLiteral("varnel");
    // The folder is removed first so that the file count after closing counts only this window's
    // log.
    const QString logs = startDir() + QStringLiteral("logs");
    QDir(logs).removeRecursively();
    {
        TfrProt w;
        w.cbDebug->setChecked(true);
        w.cbShowUrl->setChecked(true);
        w.move(40, 60);
        w.debugProt(QStringLiteral("kept"));
    }
    EXPECT_EQ(QDir(logs).entryList(QDir::Files).size(), 1);
    {
        TfrProt w;
        // Only the debug option comes back in a new window; the URL option starts unchecked.
        EXPECT_TRUE(w.cbDebug->isChecked());
        EXPECT_FALSE(w.cbShowUrl->isChecked());
        EXPECT_TRUE(w.GetLogLevelDebug());
    }
    // An empty log writes no file.
    QDir(logs).removeRecursively();
    // With no lines adopted, the window closed below has nothing to write.
    emptyFallbackLog();
    { TfrProt w; }
    EXPECT_TRUE(!QDir(logs).exists() || QDir(logs).entryList(QDir::Files).isEmpty());
}
