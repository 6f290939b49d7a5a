#include "scanFiles.h"
#include "scanImages.h"
#include "scanNames.h"
#include "testEnv.h"

#include <gtest/gtest.h>

TEST(ScanFiles, ListsTheFilesOfTheMaskSortedByName)
{
    const QString dir = makeTempDir();
    makeJpegs(dir, {"p2.jpg", "p1.jpg", "p3.bmp"});
    QDir(dir).mkdir(QStringLiteral("sub.jpg"));
    EXPECT_EQ(listFiles(dir, {"*.jpg"}), QStringList({"p1.jpg", "p2.jpg"}));
    EXPECT_EQ(listFiles(dir, {"*.jpg", "*.bmp"}).size(), 3);
    EXPECT_TRUE(listFiles(dir + QStringLiteral("/missing"), {"*.jpg"}).isEmpty());
}

TEST(ScanFiles, MovesNeverOverwriteAnotherImage)
{
    const QString dir = makeTempDir();
    const QStringList files{"a.jpg", "b.jpg", "c.jpg", "p0002.jpg"};
    makeJpegs(dir, files);
    const QSet<QByteArray> before = folderDigests(dir);

    // p0002 belongs to a file that is not renamed; a.jpg keeps its own name.
    const MoveResult r = moveFiles(dir, {"a.jpg", "b.jpg", "c.jpg"}, {"a.jpg", "p0002.jpg", "p0003.jpg"});
    EXPECT_EQ(r.done, 2);
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(r.failed, 0);
    EXPECT_EQ(folderFiles(dir), QStringList({"a.jpg", "b.jpg", "p0002.jpg", "p0003.jpg"}));
    EXPECT_EQ(folderDigests(dir), before);

    // A folder that does not exist makes the move fail, not vanish.
    const MoveResult f = moveFiles(dir, {"b.jpg"}, {"missing/b.jpg"});
    EXPECT_EQ(f.failed, 1);
    EXPECT_EQ(folderDigests(dir), before);
    EXPECT_EQ(moveReport(r, 3), QStringLiteral("Renamed 2 of 3 files. 1 skipped: the new name belongs to another file."));
}

TEST(ScanFiles, CopiesCreateFoldersReplaceOldTargetsButKeepSources)
{
    const QString dir = makeTempDir();
    makeJpegs(dir, {"a.jpg", "b.jpg"});
    const QString out = dir + QStringLiteral("/out/deeper");
    makeJpegs(out, {"old.jpg"});
    const QStringList sources{dir + "/a.jpg", dir + "/b.jpg"};
    const QSet<QByteArray> sourceDigests = folderDigests(dir);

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
