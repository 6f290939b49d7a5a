/*
 * GUI tests that drive the image, document and main windows of scanlet through their widgets, on
 * temporary folders of generated JPEGs. scriptedUi() is a shared queue of answers, choices and
 * file names that the windows take instead of asking the user, and a record of the questions,
 * messages and clipboard text they raise. Each fixture test resets it before and after, and loops
 * reset it again per case. A typical test builds a Scanlet, points it at a folder, clicks buttons
 * or sends keys, and then compares folder contents, content digests, list entries and document
 * text. One test starts the built program as a process and ends it with SIGTERM.
 */
#include "filtercombobox.h"
#include "frImage.h"
#include "frMain.h"
#include "frMetafile.h"
#include "scanDocument.h"
#include "scanImages.h"
#include "recoveryFiles.h"
#include "scriptedUi.h"
#include "testEnv.h"
#include "winutil.h"

#include <Qsci/qsciscintilla.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The three windows of a scanlet run, on a folder of generated page images.
struct Scanlet {
    std::unique_ptr<TfrImage> image;
    std::unique_ptr<TfrMetafile> meta;
    std::unique_ptr<TfrMain> main;

    Scanlet()
    {
        // Set before any window is built, so every window made below uses this name;
        // SettingsAndPlacesAreRemembered relies on a second Scanlet reading what the first one
        // stored.
        RegistryProgID = QStringLiteral("scanlet");
        image = std::make_unique<TfrImage>();
        meta = std::make_unique<TfrMetafile>();
        // The main window gets raw pointers to the other two, so they must exist first. Members
        // are destroyed in reverse declaration order, so main goes before the windows it points
        // to.
        main = std::make_unique<TfrMain>(image.get(), meta.get());
    }
    // Returns the texts of the main file list in row order, which is the order the rename and
    // document steps use.
    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < main->flb1->count(); ++i)
            out << main->flb1->item(i)->text();
        return out;
    }
};

// A failed open records a fatal failure and returns from this helper only; the calling test keeps
// running.
void writeFile(const QString& fn, const QByteArray& bytes)
{
    QFile f(fn);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class ScanletWindows : public ::testing::Test {
protected:
    // Queued answers or recorded questions from one test must not reach the next one.
    void SetUp() override { scriptedUi().reset(); }
    void TearDown() override { scriptedUi().reset(); }
};

} // namespace

// Digests are compared as a set, which ignores names, so equal sets before and after show that no
// image content was lost or duplicated by a rename.
TEST_F(ScanletWindows, RenameInFilesNumbersTheFolderAndNeverLosesAnImage)
{
    struct Case {
        const char* tmpl;
        const char* countFrom;
        bool invert;
        QStringList expected;
        // Whether exactly one message is expected instead of none.
        bool reported;
    };
    const Case cases[] = {
        {"p{rn,3}.jpg", "7", false, {"p007.jpg", "p008.jpg", "p009.jpg"}, false},
        {"p{rn,3}.jpg", "7", true, {"p001.jpg", "p002.jpg", "p003.jpg"}, false},
        // Without a placeholder every file would get the same name: only the first move is made.
        {"page.jpg", "1", false, {"page.jpg", "scan_b.jpg", "scan_c.jpg"}, true},
    };
    for (const Case& c : cases) {
        scriptedUi().reset();
        const QString dir = makeTempDir();
        makeJpegs(dir, {"scan_a.jpg", "scan_b.jpg", "scan_c.jpg"});
        // Taken before any rename so it can later be compared with the renamed folder.
        const QSet<QByteArray> before = folderDigests(dir);
        Scanlet s;
        s.main->setFolder(dir);
        // All three generated files must be listed, or the expected names below would not match.
        ASSERT_EQ(s.listed().size(), 3);
        s.main->edTemplate->setText(QString::fromLatin1(c.tmpl));
        s.main->edCountFrom->setText(QString::fromLatin1(c.countFrom));
        s.main->cbInvert->setChecked(c.invert);
        s.main->btRename->click();
        // Case one: count from 7 with width 3 gives p007, p008, p009 in list order. Case two: the
        // inverted run is expected to yield p001 to p003.
        EXPECT_EQ(folderFiles(dir), c.expected) << c.tmpl;
        EXPECT_EQ(s.listed(), c.expected);
        // The folder must hold the same three image contents under whatever names the case gives.
        EXPECT_EQ(folderDigests(dir), before);
        // Only the placeholder-free template reports, because two of the three moves cannot happen
        // without clashing with page.jpg.
        EXPECT_EQ(scriptedUi().messages.size(), c.reported ? 1 : 0);
        if (c.reported) {
            // The message and the status bar must both give the count of files left unrenamed.
            EXPECT_TRUE(scriptedUi().messages.value(0).contains(QStringLiteral("2 left as they are")));
            EXPECT_TRUE(s.main->sbMain->currentMessage().contains(QStringLiteral("2 left as they are")));
        }
    }
    // The inverted order gives the first file the highest number.
    const QString dir = makeTempDir();
    makeJpegs(dir, {"scan_a.jpg", "scan_b.jpg"});
    // Copies scan_a alone into a second temp folder and takes its digest set, so it can be
    // compared with a folder holding a single file.
    const QSet<QByteArray> firstOnly = [&] {
        QDir tmp(makeTempDir());
        QFile::copy(dir + "/scan_a.jpg", tmp.filePath("a.jpg"));
        return folderDigests(tmp.path());
    }();
    Scanlet s;
    s.main->setFolder(dir);
    s.main->edTemplate->setText(QStringLiteral("p{rn,3}.jpg"));
    s.main->cbInvert->setChecked(true);
    s.main->btRename->click();
    // Two files inverted get p001 and p002. Removing p001 must leave only scan_a's content, which
    // shows scan_a took p002, the higher number.
    QFile::remove(dir + "/p001.jpg");
    EXPECT_EQ(folderDigests(dir), firstOnly);
}

// New names overlap the old ones here: scan_001 becomes scan_002 while scan_002 still exists. The
// rename must move every image without overwriting any of them.
TEST_F(ScanletWindows, ShiftAndReversalOfANumberedFolderMoveEveryImageAndTheDocumentFollows)
{
    // Tracks the document's facs values when the template numbers a folder whose names already fit
    // it.
    const QStringList scans{"scan_001.jpg", "scan_002.jpg", "scan_003.jpg", "scan_004.jpg", "scan_005.jpg"};
    struct Case {
        const char* countFrom;
        bool invert;
        QStringList expected; // the new name of each scan, in list order
        // Status-line fragment expected after the rename. In the reversal scan_003 keeps its name,
        // so four names change there instead of five.
        const char* followed;
    };
    const Case cases[] = {
        {"2", false, {"scan_002.jpg", "scan_003.jpg", "scan_004.jpg", "scan_005.jpg", "scan_006.jpg"}, "(5 facs values)"},
        {"0", true, {"scan_005.jpg", "scan_004.jpg", "scan_003.jpg", "scan_002.jpg", "scan_001.jpg"}, "(4 facs values)"},
    };
    for (const Case& c : cases) {
        scriptedUi().reset();
        const QString dir = makeTempDir();
        makeJpegs(dir, scans);
        const QMap<QString, QByteArray> before = folderContents(dir);
        Scanlet s;
        s.main->setFolder(dir);
        // The document is built from the old names before the rename, so the rename has page lines
        // to update.
        s.main->btCreateDoc->click();
        s.main->edTemplate->setText(QStringLiteral("scan_{rn,3}.jpg"));
        s.main->edCountFrom->setText(QString::fromLatin1(c.countFrom));
        s.main->cbInvert->setChecked(c.invert);
        s.main->btRename->click();

        // Maps each new name to the bytes of the scan in the same list position, so content must
        // follow position and not the old name.
        QMap<QString, QByteArray> expected;
        for (int i = 0; i < scans.size(); ++i)
            expected.insert(c.expected[i], before.value(scans[i]));
        EXPECT_EQ(folderContents(dir), expected) << c.countFrom;
        EXPECT_TRUE(scriptedUi().messages.isEmpty()) << scriptedUi().messages.join('|').toStdString();
        EXPECT_EQ(s.listed().size(), 5);
        // Each page line still names its own image.
        EXPECT_EQ(s.meta->text(), createDocumentText(c.expected));
        EXPECT_TRUE(s.main->sbMain->currentMessage().startsWith(QStringLiteral("Renamed 5 of 5 files.")));
        EXPECT_TRUE(s.main->sbMain->currentMessage().contains(QString::fromLatin1(c.followed)))
            << s.main->sbMain->currentMessage().toStdString();
        // The followed names are unsaved: closing asks, and No keeps the program open.
        scriptedUi().answers.enqueue(false);
        EXPECT_FALSE(s.main->close());
        EXPECT_EQ(scriptedUi().questions.size(), 1);
    }
}

// Covers the create, close and choose-file paths that can replace edited document text. Each must
// ask first, and No must keep the text.
TEST_F(ScanletWindows, UnsavedDocumentTextIsDroppedOnlyWhenTheUserSaysSo)
{
    const QString dir = makeTempDir();
    makeJpegs(dir, {"p1.jpg", "p2.jpg"});
    Scanlet s;
    // With an empty file name the created document is named after the folder, as ABC.xml there.
    s.meta->edFilename->clear();
    s.main->setFolder(dir);
    // Shown so that isVisible can later prove that a refused close left it open.
    s.main->show();
    // A made document holds nothing typed: making it again asks nothing.
    s.main->btCreateDoc->click();
    s.main->btCreateDoc->click();
    EXPECT_TRUE(scriptedUi().questions.isEmpty());

    // Caret placed inside the generated text, so the typed comment lands in the document body.
    s.meta->smMeta->setCursorPosition(21, 0);
    QTest::keyClicks(s.meta->smMeta, QStringLiteral("<!-- typed -->"));
    const QString typed = s.meta->text();
    // The same question text is expected from all three paths, with the path in native separators.
    const QString question = QStringLiteral("The document ") + QDir::toNativeSeparators(dir + "/ABC.xml")
        + QStringLiteral(" has unsaved changes. Discard them?");

    // Answering No means the new document is not made and the typed text stays.
    scriptedUi().answers.enqueue(false);
    s.main->btCreateDoc->click();
    EXPECT_EQ(s.meta->text(), typed);
    scriptedUi().answers.enqueue(false);
    EXPECT_FALSE(s.main->close());
    EXPECT_TRUE(s.main->isVisible());
    EXPECT_EQ(s.meta->text(), typed);
    // Choosing another document asks too.
    const QString other = dir + "/other.xml";
    // A different, existing document to choose, so the choice would really replace the text.
    writeFile(other, "<TEI/>");
    scriptedUi().fileNames.enqueue(other);
    scriptedUi().answers.enqueue(false);
    s.meta->chooseFile();
    EXPECT_EQ(s.meta->text(), typed);
    EXPECT_EQ(scriptedUi().questions, QStringList({question, question, question}));

    // Saved text goes without a question; Yes lets typed text go.
    s.meta->btSaveDoc->click();
    s.main->btCreateDoc->click();
    EXPECT_EQ(scriptedUi().questions.size(), 3);
    EXPECT_EQ(s.meta->text(), createDocumentText({"p1.jpg", "p2.jpg"}));
    // A single key makes the text unsaved again. The Yes answer lets close succeed and records a
    // fourth question.
    QTest::keyClicks(s.meta->smMeta, QStringLiteral("x"));
    scriptedUi().answers.enqueue(true);
    EXPECT_TRUE(s.main->close());
    EXPECT_EQ(scriptedUi().questions.size(), 4);
}

// The template's number field takes the digits already in each name instead of a running count.
TEST_F(ScanletWindows, KeepExistingNumber)
{
    const QString dir = makeTempDir();
    makeJpegs(dir, {"IMG 7.jpg", "IMG 12.jpg", "cover.jpg"});
    Scanlet s;
    s.main->setFolder(dir);
    s.main->edTemplate->setText(QStringLiteral("book_{rn}.jpg"));
    // {rn} without a width pads to four digits: "IMG 7" gives book_0007 and "IMG 12" gives
    // book_0012.
    s.main->btKeepNumber->click();
    EXPECT_EQ(folderFiles(dir), QStringList({"book_0007.jpg", "book_0012.jpg", "cover.jpg"}));
    // cover.jpg has no digits, so it keeps its name and produces the one message.
    EXPECT_EQ(scriptedUi().messages.size(), 1); // the cover has no number to keep
}

TEST_F(ScanletWindows, CreateDocumentFillsTheDocumentWindow)
{
    const QString dir = makeTempDir();
    makeJpegs(dir, {"p1.jpg", "p2.jpg", "p3.jpg"});
    // A .bmp sits in the folder, but the document is expected to list only the three .jpg pages.
    makeJpegs(dir, {"other.bmp"});
    Scanlet s;
    s.meta->edFilename->clear();
    s.main->setFolder(dir);
    s.main->btCreateDoc->click();
    EXPECT_TRUE(s.meta->isVisible());
    EXPECT_EQ(s.meta->text(), createDocumentText({"p1.jpg", "p2.jpg", "p3.jpg"}));
    // The file name is filled in even though nothing is written, so Save doc has a target.
    EXPECT_EQ(s.meta->edFilename->text(), QDir::toNativeSeparators(dir + "/ABC.xml"));
    EXPECT_FALSE(QFileInfo::exists(dir + "/ABC.xml")); // nothing is written before "Save doc"

    // The next document goes beside the current one, also for an empty folder.
    const QString empty = makeTempDir();
    // The current document's folder, here a sub folder not yet created, decides where the next
    // ABC.xml goes. The chosen image folder does not.
    s.meta->edFilename->setText(empty + "/sub/mine.xml");
    s.main->setFolder(empty);
    s.main->btCreateDoc->click();
    EXPECT_EQ(s.meta->text(), createDocumentText({}));
    // An empty folder still gives a full document, with an empty div of CRLF lines.
    EXPECT_TRUE(s.meta->text().contains(QStringLiteral("<div>\r\n\r\n\r\n</div>")));
    EXPECT_EQ(s.meta->edFilename->text(), QDir::toNativeSeparators(empty + "/sub/ABC.xml"));
}

TEST_F(ScanletWindows, WalkingTheImagesFollowsTheDocument)
{
    const QString dir = makeTempDir();
    makeJpegs(dir, {"p1.jpg", "p2.jpg", "p3.jpg"});
    Scanlet s;
    s.main->setFolder(dir);
    s.main->btCreateDoc->click();

    // Without a list the viewer's buttons do nothing.
    s.image->btNext->click();
    EXPECT_TRUE(s.image->html().isEmpty());

    s.main->flb1->setCurrentRow(1);
    // Showing a row fills the viewer with an img tag on the absolute path and selects that page's
    // line in the document.
    s.main->showSelectedImage();
    EXPECT_EQ(s.image->html(), QStringLiteral("<img width=\"100%\" src=\"") + dir + QStringLiteral("/p2.jpg\"/>"));
    EXPECT_EQ(s.image->laFile->text(), QStringLiteral("p2.jpg"));
    EXPECT_TRUE(s.meta->smMeta->selectedText().contains(QStringLiteral("facs=\"p2.jpg\"")));

    s.main->btNext->click();
    EXPECT_EQ(s.image->laFile->text(), QStringLiteral("p3.jpg"));
    // Next on the last row of any window is ignored, so the row stays at 2.
    s.main->btNext->click(); // at the last file: nothing changes
    s.image->btNext->click();
    s.meta->btNext->click();
    EXPECT_EQ(s.main->flb1->currentRow(), 2);
    EXPECT_EQ(s.image->laFile->text(), QStringLiteral("p3.jpg"));
    EXPECT_TRUE(s.image->html().contains(QStringLiteral("p3.jpg")));

    // The percentage box sets the img width for the next image shown.
    s.image->edPerc->setText(QStringLiteral("50"));
    s.meta->btPrev->click();
    EXPECT_EQ(s.main->flb1->currentRow(), 1);
    EXPECT_TRUE(s.image->html().startsWith(QStringLiteral("<img width=\"50%\"")));
    s.image->btPrev->click();
    // Prev on the first row is ignored, so two Prevs from row 1 end at row 0.
    s.image->btPrev->click(); // at the first file
    EXPECT_EQ(s.main->flb1->currentRow(), 0);

    // A key in the document on a page line selects its image in the file list.
    s.meta->smMeta->setCursorPosition(22, 10);
    QTest::keyClick(s.meta->smMeta, Qt::Key_Right);
    EXPECT_EQ(s.main->flb1->currentRow(), 2);
}

// Save must refuse text that is not well-formed XML and must create missing folders for
// well-formed text.
TEST_F(ScanletWindows, SaveDocWritesOnlyWellFormedText)
{
    const QString dir = makeTempDir();
    Scanlet s;
    const QString fn = dir + "/new/pages.xml";
    // Unclosed text element, and a target inside a folder "new" that does not exist yet.
    s.meta->setDocument(QStringLiteral("<TEI><text>broken</TEI>"), fn);
    s.meta->btSaveDoc->click();
    EXPECT_FALSE(QFileInfo::exists(fn));
    ASSERT_EQ(scriptedUi().messages.size(), 1);
    // Exactly one message, and it must not be the success message.
    EXPECT_FALSE(scriptedUi().messages[0].startsWith(QStringLiteral("Saved to ")));

    scriptedUi().reset();
    s.meta->smMeta->setText(createDocumentText({"p1.jpg"}));
    // Ctrl+S in the editor saves. The file's existence shows the missing folder was created.
    QTest::keyClick(s.meta->smMeta, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo::exists(fn));
    EXPECT_EQ(scriptedUi().messages, QStringList({QStringLiteral("Saved to ") + fn}));

    // Choosing another file loads it; choosing the same one keeps the text.
    const QString other = dir + "/other.xml";
    writeFile(other, "<TEI><text>other</text></TEI>");
    scriptedUi().fileNames.enqueue(other);
    // A double-click on the file name box opens the chooser, which takes the queued name.
    QTest::mouseDClick(s.meta->edFilename, Qt::LeftButton);
    EXPECT_EQ(s.meta->edFilename->text(), other);
    EXPECT_TRUE(s.meta->text().contains(QStringLiteral("<text>other</text>")));
    s.meta->smMeta->setText(QStringLiteral("<changed/>"));
    scriptedUi().fileNames.enqueue(other);
    // Choosing the file already open must not reload it, so the edited text stays.
    s.meta->chooseFile();
    EXPECT_EQ(s.meta->text(), QStringLiteral("<changed/>"));
}

// Assigning writes values into the nodes the XPath box selects, starting at the caret's page and
// counting both ways.
TEST_F(ScanletWindows, AssignFromActPosAndTheValueBox)
{
    Scanlet s;
    s.meta->setDocument(createDocumentText({"p1.jpg", "p2.jpg", "p3.jpg"}), QString());
    s.meta->edXPath->setText(QStringLiteral("//pb/@n"));
    EXPECT_EQ(s.meta->incMode(), IncMode::None);
    // The value box holds 30 preset entries, of which entry 2 is an Arabic letter.
    EXPECT_EQ(s.meta->cbValue->count(), 30);
    EXPECT_EQ(s.meta->cbValue->itemText(2), QStringLiteral("ب"));

    s.meta->cbValue->setEditText(QStringLiteral("3"));
    // A numeric value switches the increment mode to one step. The next line changes it to two.
    s.meta->valueChosen(QStringLiteral("3"));
    EXPECT_TRUE(s.meta->rbIncOne->isChecked());
    s.meta->rbIncTwo->setChecked(true);
    // Caret on p2.jpg's page line, so p2 gets the chosen value 3.
    s.meta->smMeta->setCursorPosition(21, 0);
    s.meta->btAssign->click();
    const QString text = s.meta->text();
    // Expected values are -1 for p1 above the caret, 3 for p2 and 5 for p3 below it. p2's line
    // also gains an fw element and deeper indentation.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n      <ab><pb n=\"-1\" facs=\"p1.jpg\"/>"))); // above the caret
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n         <ab><pb n=\"3\" facs=\"p2.jpg\"/><fw type=\"descriptor\"/></ab>\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("<pb n=\"5\" facs=\"p3.jpg\"/>")));
    // The document's closing lines must remain after the assignment.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n</div>\r\n   </body></text>\r\n</TEI>")));

    // Letters: "Don't inc." and "Next char." walks the code points.
    s.meta->cbValue->setCurrentIndex(2);
    // A letter value switches to no increment.
    s.meta->valueChosen(s.meta->cbValue->currentText());
    EXPECT_TRUE(s.meta->rbNoInc->isChecked());
    // Next char moves the value to the following code point, from U+0628 to U+0629.
    s.meta->btNextChar->click();
    EXPECT_EQ(s.meta->cbValue->currentText(), QString(QChar(0x0629)));
}

TEST_F(ScanletWindows, FileListKeysAndTheSorter)
{
    const QString root = makeTempDir();
    // A space in the folder name, so the sorter's suggested path below has it replaced by an
    // underscore.
    const QString dir = root + "/my scans";
    makeJpegs(dir, {"a.jpg", "b.jpg", "c.jpg"});
    Scanlet s;
    s.main->setFolder(dir);
    s.main->flb1->setCurrentRow(1);

    // F3 puts the full path of the current file on the clipboard.
    QTest::keyClick(s.main->flb1, Qt::Key_F3);
    EXPECT_EQ(scriptedUi().clipboard, dir + "/b.jpg");

    EXPECT_FALSE(s.main->pcMain->isTabVisible(s.main->pcMain->indexOf(s.main->tsDocHandler)));
    // Ctrl+F5 shows the document handler tab, which starts hidden.
    QTest::keyClick(s.main->flb1, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_TRUE(s.main->pcMain->isTabVisible(s.main->pcMain->indexOf(s.main->tsDocHandler)));

    makeJpegs(dir, {"d.jpg"});
    // F5 reads the folder again: the new d.jpg appears and the selected row stays at 1.
    QTest::keyClick(s.main->flb1, Qt::Key_F5);
    EXPECT_EQ(s.main->flb1->count(), 4);
    EXPECT_EQ(s.main->flb1->currentRow(), 1);

    // F6 opens the sorter tab with all four files.
    QTest::keyClick(s.main->flb1, Qt::Key_F6);
    EXPECT_EQ(s.main->pcMain->currentWidget(), s.main->tsSorter);
    EXPECT_EQ(s.main->lbSorter->count(), 4);
    EXPECT_EQ(s.main->edPath->text(), QDir::toNativeSeparators(root + "/my_scans"));

    s.main->edPath->setText(root + "/out");
    // Five name parts are joined per file: prefix, separator, number, suffix and extension.
    const char* parts[] = {"book", "_", "{rn}", "", ".jpg"};
    for (int i = 0; i < 5; ++i)
        s.main->edComp[i]->setText(QString::fromLatin1(parts[i]));
    s.main->btNewFNs->click();
    ASSERT_EQ(s.main->lbTargets->count(), 4);
    // The fourth target is numbered 4 with the default four-digit width.
    EXPECT_EQ(s.main->lbTargets->item(3)->text(), root + "/out/book_0004.jpg");

    s.main->lbTargets->setCurrentRow(2);
    s.main->edComp[3]->setText(QStringLiteral("_plate"));
    // Renumbering starts again at 1 from the selected row with the new suffix. Row 2 becomes
    // book_0001_plate and row 3 book_0002_plate, while row 1 keeps book_0002.
    s.main->btNewFromPos->click();
    EXPECT_EQ(s.main->lbTargets->item(1)->text(), root + "/out/book_0002.jpg");
    EXPECT_EQ(s.main->lbTargets->item(2)->text(), root + "/out/book_0001_plate.jpg");
    // The name box shows the selected target.
    EXPECT_EQ(s.main->edFN->text(), root + "/out/book_0001_plate.jpg");
    s.main->lbTargets->setCurrentRow(3);
    // Typing in the name box edits the selected target directly.
    QTest::keyClicks(s.main->edFN, QStringLiteral("x"));
    EXPECT_EQ(s.main->lbTargets->item(3)->text(), root + "/out/book_0002_plate.jpgx");

    s.main->btCopy->click();
    EXPECT_EQ(folderFiles(root + "/out"),
              QStringList({"book_0001.jpg", "book_0001_plate.jpg", "book_0002.jpg", "book_0002_plate.jpgx"}));
    // Copying keeps every image's content under its target name, and the source folder keeps all
    // four files.
    EXPECT_EQ(folderDigests(root + "/out"), folderDigests(dir));
    EXPECT_EQ(folderFiles(dir).size(), 4);

    // Enter in a sorter list shows that image; the common list keys move and remove entries.
    s.main->lbTargets->setCurrentRow(0);
    // Enter on a target shows the source image of that row.
    QTest::keyClick(s.main->lbTargets, Qt::Key_Return);
    EXPECT_EQ(s.image->laFile->text(), QStringLiteral("a.jpg"));
    s.main->lbSorter->setCurrentRow(0);
    // Alt+PageDown moves the entry down, so a.jpg is now in row 1 and Enter there still shows it.
    QTest::keyClick(s.main->lbSorter, Qt::Key_PageDown, Qt::AltModifier);
    EXPECT_EQ(s.main->lbSorter->currentRow(), 1);
    QTest::keyClick(s.main->lbSorter, Qt::Key_Return);
    EXPECT_EQ(s.image->laFile->text(), QStringLiteral("a.jpg"));
    s.main->lbTargets->setCurrentRow(3);
    // Delete removes the selected target.
    QTest::keyClick(s.main->lbTargets, Qt::Key_Delete);
    EXPECT_EQ(s.main->lbTargets->count(), 3);
}

TEST_F(ScanletWindows, NameListEntries)
{
    Scanlet s;
    s.main->cbNames->clear();
    QLineEdit* typed = s.main->cbNames->lineEdit();
    s.main->cbNames->setEditText(QStringLiteral("plate"));
    // Return adds the typed name to the list.
    QTest::keyClick(typed, Qt::Key_Return);
    s.main->cbNames->setEditText(QStringLiteral("map"));
    QTest::keyClick(typed, Qt::Key_Return);
    // Pressing Return again on the same text must not add a second entry.
    QTest::keyClick(typed, Qt::Key_Return); // no duplicates
    EXPECT_EQ(s.main->cbNames->count(), 2);

    s.main->edComp[3]->setText(QStringLiteral("_plate"));
    // A double-click puts the current name, with an underscore, in front of the suffix part:
    // _plate becomes _map_plate.
    QTest::mouseDClick(typed, Qt::LeftButton);
    EXPECT_EQ(s.main->edComp[3]->text(), QStringLiteral("_map_plate"));

    s.main->cbNames->setCurrentIndex(0);
    // Delete removes the selected entry, here plate, and leaves map.
    QTest::keyClick(typed, Qt::Key_Delete);
    EXPECT_EQ(s.main->cbNames->count(), 1);
    EXPECT_EQ(s.main->cbNames->itemText(0), QStringLiteral("map"));
}

TEST_F(ScanletWindows, SettingsAndPlacesAreRemembered)
{
    const QString dir = makeTempDir();
    makeJpegs(dir, {"p1.jpg"});
    // The only XML file the folder holds. The remembered name ABC.xml does not exist there.
    writeFile(dir + "/XYZ.xml", "<TEI><text>remembered</text></TEI>");
    {
        Scanlet s;
        s.main->setFolder(dir);
        s.main->edTemplate->setText(QStringLiteral("p{rn,3}.jpg"));
        s.main->edComp[0]->setText(QStringLiteral("book"));
        s.main->edPath->setText(QStringLiteral("/out"));
        s.main->cbNames->clear();
        s.main->cbNames->addItems({QStringLiteral("plate"), QStringLiteral("map")});
        s.meta->edFilename->setText(dir + "/ABC.xml");
        s.meta->edXPath->setText(QStringLiteral("//pb/@n"));
        s.main->move(40, 30);
        s.main->resize(320, 500);
        s.image->move(400, 50);
        // The close stores the settings. The block then ends, so the next Scanlet is built after
        // these windows are gone.
        s.main->close();
    }
    // A fresh set of windows must restore folder, list, fields, name list and window geometry.
    Scanlet s;
    EXPECT_EQ(s.main->folder(), dir);
    EXPECT_EQ(s.main->flb1->count(), 1);
    EXPECT_EQ(s.main->edTemplate->text(), QStringLiteral("p{rn,3}.jpg"));
    EXPECT_EQ(s.main->edComp[0]->text(), QStringLiteral("book"));
    EXPECT_EQ(s.main->edPath->text(), QStringLiteral("/out"));
    EXPECT_EQ(s.main->cbNames->count(), 2);
    EXPECT_EQ(s.meta->edXPath->text(), QStringLiteral("//pb/@n"));
    EXPECT_EQ(s.main->pos(), QPoint(40, 30));
    EXPECT_EQ(s.main->size(), QSize(320, 500));
    EXPECT_EQ(s.image->pos(), QPoint(400, 50));

    // The first activation puts the document window beside the main window and opens XYZ.xml.
    s.main->firstActivation();
    EXPECT_TRUE(s.meta->isVisible());
    EXPECT_EQ(s.meta->y(), s.main->y());
    EXPECT_EQ(s.meta->height(), s.main->height());
    EXPECT_GT(s.meta->x(), s.main->x() + 300);
    EXPECT_EQ(s.meta->edFilename->text(), QDir::toNativeSeparators(dir + "/XYZ.xml"));
    EXPECT_TRUE(s.meta->text().contains(QStringLiteral("remembered")));
}

// rotation is a cycle, 001 to 002, 002 to 003, 003 to 004 and 004 to 001, so no direct order of
// moves avoids a clash.
TEST_F(ScanletWindows, AFolderWithAStoppedRenameIsFinishedOrUndoneAsTheUserChooses)
{
    const QStringList scans{"scan_001.jpg", "scan_002.jpg", "scan_003.jpg", "scan_004.jpg"};
    const QStringList rotation{"scan_002.jpg", "scan_003.jpg", "scan_004.jpg", "scan_001.jpg"};
    struct Case {
        ui::Answer answer;
        // Only Yes expects every file to end up with its new name.
        bool renamed;       // every file has its new name
        // Only Cancel expects the journal to remain, so the question comes back later.
        bool journalLeft;   // the rename still waits
    };
    const Case cases[] = {
        {ui::Answer::Yes, true, false},
        {ui::Answer::No, false, false},
        {ui::Answer::Cancel, false, true},
    };
    for (const Case& c : cases) {
        scriptedUi().reset();
        const QString dir = makeTempDir();
        makeJpegs(dir, scans);
        const QMap<QString, QByteArray> before = folderContents(dir);
        // Stops the rename after two steps and leaves its journal, so the folder is half renamed.
        ASSERT_TRUE(renameKilledMidway(dir, scans, rotation, 2));
        const QMap<QString, QByteArray> stopped = folderContents(dir);

        Scanlet s;
        // Start in another folder, so the next setFolder is a change that looks for a stopped
        // rename.
        s.main->setFolder(makeTempDir());
        scriptedUi().choices.enqueue(c.answer);
        s.main->setFolder(dir);
        ASSERT_EQ(scriptedUi().questions.size(), 1);
        EXPECT_TRUE(scriptedUi().questions[0].startsWith(QStringLiteral("A rename of 4 files in this folder was stopped")))
            << scriptedUi().questions[0].toStdString();
        // rotation is a permutation of scans, so the inserts overwrite all four keys. Yes gives
        // each rotated name its old file's bytes, and No keeps the original contents.
        QMap<QString, QByteArray> expected = before;
        if (c.renamed)
            for (int i = 0; i < scans.size(); ++i)
                expected.insert(rotation[i], before.value(scans[i]));
        EXPECT_EQ(folderContents(dir), c.journalLeft ? stopped : expected) << int(c.answer);
        EXPECT_EQ(hasRenameJournal(dir), c.journalLeft);
        if (!c.journalLeft)
            EXPECT_EQ(s.listed(), scans);
        EXPECT_TRUE(scriptedUi().messages.isEmpty()) << scriptedUi().messages.join('|').toStdString();
        // Reading the folder again does not ask again; coming back to it does while the rename waits.
        s.main->readFolder();
        s.main->setFolder(makeTempDir());
        scriptedUi().choices.enqueue(ui::Answer::No);
        s.main->setFolder(dir);
        EXPECT_EQ(scriptedUi().questions.size(), c.journalLeft ? 2 : 1);
        if (c.journalLeft)
            EXPECT_EQ(folderContents(dir), before);
    }
}

// Checks that SIGTERM leads to the same orderly close as the window, stores settings and exits
// with code 0.
TEST(ScanletProgram, EndedBySignalItClosesAsTheWindowDoes)
{
    const QString program = qEnvironmentVariable("VARNEL_BUILD_DIR") + QStringLiteral("/bin/scanlet");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    const QString dir = makeTempDir();
    makeJpegs(dir, {"p1.jpg"});
    const QString config = makeTempDir();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Temporary config, data and cache folders keep the program's settings apart from the user's
    // and let the test read the stored file.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    for (const char* var : {"XDG_DATA_HOME", "XDG_CACHE_HOME"})
        env.insert(QString::fromLatin1(var), makeTempDir());
    // Lets the program run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, {dir});
    ASSERT_TRUE(p.waitForStarted(10000));
    // Wait until the program catches SIGTERM (its handler is in place).
    const auto catchesTerm = [&] {
        QFile f(QStringLiteral("/proc/%1/status").arg(p.processId()));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("SigCgt:"))
                return ((line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1) != 0;
        return false;
    };
    // Waits up to 60 seconds for the handler, and prints the program's output if it never appears.
    ASSERT_TRUE(QTest::qWaitFor(catchesTerm, 60000)) << p.readAll().toStdString();
    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(60000)) << p.readAll().toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAll().toStdString();
    EXPECT_EQ(p.exitCode(), 0);
    // The close stored the settings, among them the folder the program showed.
    QFile settings(config + QStringLiteral("/scanlet/scanlet.conf"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly)) << QDir(config).entryList().join(' ').toStdString();
    // The stored settings must contain the name of the folder passed on the command line.
    EXPECT_TRUE(settings.readAll().contains(QFileInfo(dir).fileName().toUtf8()));
}

TEST_F(ScanletWindows, UnsavedDocumentTextComesBackAtTheNextStartAndASavedOneLeavesNothing)
{
    // Clears recovery files left from earlier runs, so the counts below see only this test's
    // files.
    recoveryFiles::clear();
    const QString dir = makeTempDir();
    const QString doc = dir + QStringLiteral("/XYZ.xml");
    writeFile(doc, "<TEI><pb facs=\"a.jpg\"/></TEI>\n");
    {
        Scanlet s;
        s.meta->edFilename->setText(doc);
        s.meta->loadStartDocument();
        s.meta->smMeta->append(QStringLiteral("<!-- typed -->"));
        // The test stops here unless recoveryFiles::waitFor(1) succeeds after the edit.
        ASSERT_TRUE(recoveryFiles::waitFor(1));
        recoveryFiles::endRun();  // scanlet ends here without saving
    }
    Scanlet s;
    s.meta->edFilename->setText(doc);
    scriptedUi().answers.enqueue(true);
    // First activation of the new run offers the ended run's text, and the queued Yes takes it
    // back.
    s.main->firstActivation();
    ASSERT_EQ(scriptedUi().questions.size(), 1);
    EXPECT_TRUE(scriptedUi().questions[0].startsWith(QStringLiteral("Unsaved text of the document (") + doc + QStringLiteral(") from ")))
        << scriptedUi().questions[0].toStdString();
    EXPECT_TRUE(s.meta->text().contains(QStringLiteral("<!-- typed -->")));
    EXPECT_EQ(s.meta->edFilename->text(), doc);
    scriptedUi().answers.enqueue(false);
    // Recovered text counts as unsaved, so a discard check asks, and No makes it return false.
    EXPECT_FALSE(s.meta->mayDiscardText());  // it is unsaved: closing asks (answered No here)
    // Taking the text back leaves no recovery file of an ended run.
    EXPECT_TRUE(recoveryFiles::ofEndedRuns().isEmpty());

    // Saving removes this run's recovery file and writes the typed comment into the document.
    ASSERT_TRUE(s.meta->saveDoc());
    EXPECT_TRUE(recoveryFiles::ofThisRun().isEmpty());
    QFile f(doc);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("<!-- typed -->"));
}
