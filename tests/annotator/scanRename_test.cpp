/*
 * Tests renameFiles, which renames files in a folder to new names. Cases cover shifts and circles
 * among the names, names that are refused, rollback when a step fails, and finishing or undoing
 * from a journal after the process was killed midway. Results are compared as name-to-digest maps
 * before and after. renameKilledMidway forks a child that kills itself once a given number of
 * files have their new names; finishRename or undoRename then complete the rename from the
 * journal.
 */
#include "scanImages.h"
#include "scanNames.h"
#include "scanRename.h"
#include "testEnv.h"

#include <gtest/gtest.h>

namespace {

// Where each image should be after renaming files[i] to names[i]: the contents before, moved.
QMap<QString, QByteArray> expectedContents(const QMap<QString, QByteArray>& before, const QStringList& files,
                                           const QStringList& names)
{
    // Every old name is removed first and then each new name gets its file's content, so a file
    // that keeps its name is removed and then added back.
    QMap<QString, QByteArray> out = before;
    for (const QString& f : files)
        out.remove(f);
    for (int i = 0; i < files.size(); ++i)
        out.insert(names[i], before.value(files[i]));
    return out;
}

} // namespace

TEST(ScanRename, AnyShiftOrPermutationOfTheNamesWorks)
{
    const QStringList five{"scan_001.jpg", "scan_002.jpg", "scan_003.jpg", "scan_004.jpg", "scan_005.jpg"};
    struct Case {
        const char* what;
        QStringList names;
    };
    // From 2 the series runs 002…006 and from 0 it runs 000…004; the reversal counts down from the
    // file count, 005…001.
    const Case cases[] = {
        {"shift up by one", numberedNames(QStringLiteral("scan_{rn,3}.jpg"), 5, 2, false)},
        {"shift down by one", numberedNames(QStringLiteral("scan_{rn,3}.jpg"), 5, 0, false)},
        {"reversal", numberedNames(QStringLiteral("scan_{rn,3}.jpg"), 5, 0, true)},
        {"rotation", {"scan_002.jpg", "scan_003.jpg", "scan_004.jpg", "scan_005.jpg", "scan_001.jpg"}},
        {"two swaps and a file that keeps its name",
         {"scan_002.jpg", "scan_001.jpg", "scan_003.jpg", "scan_005.jpg", "scan_004.jpg"}},
        {"into a subfolder and across names",
         {"sub/scan_001.jpg", "scan_001.jpg", "scan_002.jpg", "sub/x.jpg", "scan_003.jpg"}},
    };
    for (const Case& c : cases) {
        const QString dir = makeTempDir();
        makeJpegs(dir, five);
        // Files in sub are merged into the map as "sub/name" so that the subfolder case can be
        // compared.
        QDir(dir).mkdir(QStringLiteral("sub"));
        const QMap<QString, QByteArray> before = folderContents(dir);
        QList<int> steps;
        const RenameResult r = renameFiles(dir, five, c.names, [&](int i, int n) { steps << i << n; });
        // A file whose name stays the same still counts as done, so every case reaches 5.
        EXPECT_EQ(r.done, 5) << c.what;
        EXPECT_FALSE(r.restored) << c.what << r.failure.toStdString();
        QMap<QString, QByteArray> after = folderContents(dir);
        for (const QString& fn : folderFiles(dir + "/sub"))
            after.insert("sub/" + fn, folderContents(dir + "/sub").value(fn));
        EXPECT_EQ(after, expectedContents(before, five, c.names)) << c.what; // no temporary file is left
        // renamed lists only files whose name changed.
        for (int i = 0; i < 5; ++i)
            if (five[i] != c.names[i])
                EXPECT_EQ(r.renamed.value(five[i]), c.names[i]) << c.what;
        // The last progress call reports i equal to n.
        EXPECT_EQ(steps.value(steps.size() - 2), steps.value(steps.size() - 1)) << c.what; // progress reaches the end
    }
}

TEST(ScanRename, NeverOverwritesAFileOutsideTheRename)
{
    const QString dir = makeTempDir();
    makeJpegs(dir, {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "f.jpg", "g.jpg", "h.jpg", "p0002.jpg"});
    makeJpegs(dir + "/sub", {"keep.jpg"});
    const QMap<QString, QByteArray> before = folderContents(dir);

    // a already has its name; p0002 belongs to a file outside the rename, so b keeps its name,
    // and c, which wanted b's name, stays with it; d gets no name; e is gone; a folder is no file
    // to overwrite; of two claims on one name the first wins.
    const QStringList files{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg", "g.jpg", "h.jpg"};
    // done 2 = a (already named) and g; taken 4 = b (p0002.jpg exists), c (b stays), f (sub is a
    // folder), h (g claimed p0005.jpg first); unnamed 1 = d (blank); missing 1 = e.
    const QStringList names{"a.jpg", "p0002.jpg", "b.jpg", " ", "p0007.jpg", "sub", "p0005.jpg", "p0005.jpg"};
    const RenameResult r = renameFiles(dir, files, names);
    EXPECT_EQ(r.done, 2);
    EXPECT_EQ(r.taken, 4);
    EXPECT_EQ(r.unnamed, 1);
    EXPECT_EQ(r.missing, 1);
    EXPECT_FALSE(r.restored);
    EXPECT_EQ(folderContents(dir), expectedContents(before, {"g.jpg"}, {"p0005.jpg"}));
    EXPECT_EQ(r.renamed, (QHash<QString, QString>{{"g.jpg", "p0005.jpg"}}));
    EXPECT_EQ(folderFiles(dir + "/sub"), QStringList({"keep.jpg"}));
    EXPECT_EQ(renameReport(r, 8), QStringLiteral("Renamed 2 of 8 files. 4 left as they are: the new name belongs to another "
                                                 "file. 1 left as they are: no new name. 1 left out: the file is no longer "
                                                 "in the folder."));
}

TEST(ScanRename, AStepThatFailsPutsEveryOldNameBack)
{
    const QString dir = makeTempDir();
    const QStringList files{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"};
    makeJpegs(dir, files);
    const QMap<QString, QByteArray> before = folderContents(dir);
    // A name of 304 characters, too long for the file system to accept.
    const QString tooLong = QString(300, QLatin1Char('x')) + QStringLiteral(".jpg");
    struct Case {
        const char* what;
        QStringList names;
    };
    const Case cases[] = {
        // c and d have moved, b waits for c's old name, when e's name cannot exist.
        {"a name the file system refuses", {"a.jpg", "c.jpg", "d2.jpg", "a2.jpg", tooLong}},
        // a and b have moved when the move into a folder that does not exist fails.
        {"a folder that does not exist", {"a1.jpg", "b1.jpg", "missing/c.jpg", "e.jpg", "f.jpg"}},
    };
    // One folder serves both cases; this works only because each case must leave it exactly as
    // before.
    for (const Case& c : cases) {
        const RenameResult r = renameFiles(dir, files, c.names);
        EXPECT_TRUE(r.restored) << c.what;
        // An empty unrestored list means every undo step succeeded.
        EXPECT_TRUE(r.unrestored.isEmpty()) << c.what;
        EXPECT_TRUE(r.renamed.isEmpty()) << c.what;
        EXPECT_EQ(folderContents(dir), before) << c.what;
        EXPECT_TRUE(renameReport(r, 5).startsWith(QStringLiteral("Nothing was renamed: the rename stopped at ")))
            << renameReport(r, 5).toStdString();
        EXPECT_TRUE(renameReport(r, 5).endsWith(QStringLiteral("Every file has its old name again.")));
    }
}

TEST(ScanRename, ARenameKilledMidwayIsFinishedOrUndoneFromItsJournal)
{
    const QStringList five{"scan_001.jpg", "scan_002.jpg", "scan_003.jpg", "scan_004.jpg", "scan_005.jpg"};
    const QStringList rotation{"scan_002.jpg", "scan_003.jpg", "scan_004.jpg", "scan_005.jpg", "scan_001.jpg"};
    const QStringList shift = numberedNames(QStringLiteral("scan_{rn,3}.jpg"), 5, 2, false);
    struct Case {
        const char* what;
        QStringList names;
        int stopAfter;     // files with their new name when the kill comes
        bool lineLost;     // the kill came between the last step and its line in the journal
    };
    const Case cases[] = {
        // a circle: one page waits under a temporary name until the last step
        {"rotation, 1 of 5", rotation, 1, false},
        {"rotation, 4 of 5", rotation, 4, false},
        {"rotation, 3 of 5, last line lost", rotation, 3, true},
        {"shift, 2 of 5", shift, 2, false},
        {"shift, 1 of 5, last line lost", shift, 1, true},
    };
    for (const Case& c : cases) {
        // Each case runs twice: once finishing the stopped rename and once undoing it.
        for (const bool finish : {true, false}) {
            const std::string what = std::string(c.what) + (finish ? ", finished" : ", undone");
            const QString dir = makeTempDir();
            makeJpegs(dir, five);
            const QMap<QString, QByteArray> before = folderContents(dir);
            ASSERT_TRUE(renameKilledMidway(dir, five, c.names, c.stopAfter)) << what;

            // Every page is still in the list (no hidden name), and the folder says a rename is open.
            EXPECT_EQ(folderDigests(dir), QSet<QByteArray>(before.begin(), before.end())) << what;
            ASSERT_TRUE(hasRenameJournal(dir)) << what;
            // Removes the journal's last line to act as a kill between a rename and its record.
            if (c.lineLost) {
                QFile f(renameJournalFile(dir));
                ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                QByteArray text = f.readAll();
                // "h\nm1\nm2\n" becomes "h\nm1\nm2" after the chop, then "h\nm1\n" after the
                // truncate, which keeps the previous line's break.
                text.chop(1);
                text.truncate(text.lastIndexOf('\n') + 1);
                f.resize(0);
                f.write(text);
            }
            const RenameJournal j = readRenameJournal(dir);
            EXPECT_TRUE(j.error.isEmpty()) << what;
            EXPECT_EQ(j.files, 5) << what;
            EXPECT_GT(j.made, 0) << what;
            // The journal can hold more moves than files (a circle needs a temporary name), and
            // made must lie strictly between 0 and that count.
            EXPECT_LT(j.made, j.moves.size()) << what;

            const RenameResult r = finish ? finishRename(dir) : undoRename(dir);
            EXPECT_TRUE(r.failure.isEmpty() && r.unrestored.isEmpty()) << what << resumeReport(r, finish).toStdString();
            // Finishing gives the planned names, undoing gives the originals, and the journal is
            // removed either way.
            EXPECT_EQ(folderContents(dir), finish ? expectedContents(before, five, c.names) : before) << what;
            EXPECT_FALSE(hasRenameJournal(dir)) << what;
            if (finish)
                for (int i = 0; i < 5; ++i)
                    EXPECT_EQ(r.renamed.value(five[i]), c.names[i]) << what;
            EXPECT_EQ(resumeReport(r, finish), finish ? QStringLiteral("The stopped rename is finished: 5 files have their new names.")
                                                      : QStringLiteral("The stopped rename is undone: 5 files have their old names again."))
                << what;
        }
    }
}

TEST(ScanRename, AFinishThatCannotBeDoneBringsBackTheOldNamesAndADamagedJournalIsLeftAlone)
{
    const QStringList files{"a.jpg", "b.jpg", "c.jpg"};
    const QStringList names{"p1.jpg", "p2.jpg", "p3.jpg"};
    const QString dir = makeTempDir();
    makeJpegs(dir, files);
    const QMap<QString, QByteArray> before = folderContents(dir);
    // The kill comes after one of three files has its new name.
    ASSERT_TRUE(renameKilledMidway(dir, files, names, 1));
    // Meanwhile another file took a name the rest of the rename needs.
    makeJpegs(dir + "/other", {"x.jpg"});
    // An outside file now holds p3.jpg, so finishing fails; the old names come back and the
    // intruder stays.
    ASSERT_TRUE(QFile::rename(dir + "/other/x.jpg", dir + "/p3.jpg"));
    const QMap<QString, QByteArray> withIntruder = folderContents(dir);
    const RenameResult r = finishRename(dir);
    EXPECT_TRUE(r.restored);
    EXPECT_TRUE(r.unrestored.isEmpty());
    EXPECT_TRUE(resumeReport(r, true).startsWith(QStringLiteral("The stopped rename could not be finished: it stopped at ")))
        << resumeReport(r, true).toStdString();
    EXPECT_FALSE(hasRenameJournal(dir));
    QMap<QString, QByteArray> expected = before;
    expected.insert("p3.jpg", withIntruder.value("p3.jpg"));
    EXPECT_EQ(folderContents(dir), expected);

    // A journal that cannot be read is neither used nor removed.
    const QString other = makeTempDir();
    // A journal with a header and an incomplete move line.
    QFile f(renameJournalFile(other));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("scanlet rename journal 1\nmove a.jpg\n");
    f.close();
    const RenameResult bad = undoRename(other);
    EXPECT_FALSE(bad.failure.isEmpty());
    // A failed read leaves the journal in place.
    EXPECT_TRUE(hasRenameJournal(other));
    EXPECT_EQ(resumeReport(bad, false), QStringLiteral("The stopped rename is left as it is: the list of planned moves is damaged."));
}
