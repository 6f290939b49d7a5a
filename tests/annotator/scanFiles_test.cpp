/*
 * Tests listing files by name masks and copying files to new paths, using the JPEG helpers on a
 * temporary folder.
 */
#include "scanFiles.h"
#include "scanImages.h"
#include "testEnv.h"

#include <gtest/gtest.h>

TEST(ScanFiles, ListsTheFilesOfTheMaskSortedByName)
{
    const QString dir = makeTempDir();
    makeJpegs(dir, {"p2.jpg", "p1.jpg", "p3.bmp"});
    QDir(dir).mkdir(QStringLiteral("sub.jpg"));
    // The folder named sub.jpg is left out, and names come sorted regardless of the order they
    // were made in.
    EXPECT_EQ(listFiles(dir, {"*.jpg"}), QStringList({"p1.jpg", "p2.jpg"}));
    EXPECT_EQ(listFiles(dir, {"*.jpg", "*.bmp"}).size(), 3);
    EXPECT_TRUE(listFiles(dir + QStringLiteral("/missing"), {"*.jpg"}).isEmpty());
}

TEST(ScanFiles, CopiesCreateFoldersReplaceOldTargetsButKeepSources)
{
    const QString dir = makeTempDir();
    makeJpegs(dir, {"a.jpg", "b.jpg"});
    const QString out = dir + QStringLiteral("/out/deeper");
    makeJpegs(out, {"old.jpg"});
    const QStringList sources{dir + "/a.jpg", dir + "/b.jpg"};
    const QSet<QByteArray> sourceDigests = folderDigests(dir);

    // Three targets for two sources: the unpaired target is ignored, missing folders are created,
    // and old.jpg is replaced.
    CopyResult r = copyFiles(sources, {out + "/old.jpg", out + "/n2.jpg", out + "/unpaired.jpg"});
    EXPECT_EQ(r.copied, 2);
    EXPECT_EQ(folderDigests(out), sourceDigests);          // old.jpg now holds a.jpg
    EXPECT_EQ(folderFiles(out), QStringList({"n2.jpg", "old.jpg"}));

    // b.jpg is still to be copied when a.jpg would overwrite it: that copy is left out.
    r = copyFiles(sources, {dir + "/b.jpg", out + "/n3.jpg"});
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(r.copied, 1);
    EXPECT_EQ(folderDigests(dir).size(), 2);
}
