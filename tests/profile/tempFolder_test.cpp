/*
 * Checks how a temporary folder path is resolved. A folder that exists is used as given. A missing
 * or blank one leads to a question about creating dicttemp under TMPDIR, and a refusal keeps the
 * given path without creating anything. TMPDIR is restored at the end.
 */
#include "qstringPrinter.h"
#include "scriptedUi.h"
#include "tempFolder.h"
#include "testEnv.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(TempFolder, ExistingFolderElseFallbackAfterAsking)
{
    const QByteArray savedTmp = qgetenv("TMPDIR");
    const QString tmp = makeTempDir();
    // Pointing TMPDIR at a fresh folder makes the fallback path known in advance and absent at
    // first.
    qputenv("TMPDIR", tmp.toUtf8());
    const QString fallback = tmp + "/dicttemp";
    ASSERT_EQ(fallbackTempFolder(), fallback);
    scriptedUi().reset();

    const QString existing = makeTempDir();
    EXPECT_EQ(resolveTempPath(existing), existing);
    EXPECT_TRUE(scriptedUi().questions.isEmpty());

    scriptedUi().answers.enqueue(false);
    EXPECT_EQ(resolveTempPath(tmp + "/missing"), tmp + "/missing");
    ASSERT_EQ(scriptedUi().questions.size(), 1);
    EXPECT_EQ(scriptedUi().questions[0], "I need a temporary  directory.\r\n    May I create \"" + fallback + "\"?");
    EXPECT_FALSE(QDir(fallback).exists());

    scriptedUi().answers.enqueue(true);
    EXPECT_EQ(resolveTempPath(""), fallback);
    EXPECT_TRUE(QDir(fallback).exists());
    EXPECT_EQ(resolveTempPath("  "), fallback);  // now it exists: no question
    EXPECT_EQ(scriptedUi().questions.size(), 2);

    scriptedUi().reset();
    if (savedTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTmp);
}
