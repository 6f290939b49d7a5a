/*
 * Drives the book image viewer on the sample dictionary. Loading a book line fills a slot's page
 * list, title, image, status bar, header pane and details pane. Paging, copying a citation and the
 * editor link move between pages. Edited page details relabel the page and are saved after a
 * confirmation, and a missing page image is logged. The fixture resets the scripted UI before each
 * test and loads books through the same text field a user types into.
 */
#include "TfrImage.h"
#include "actions/bookCitation.h"
#include "protocol.h"
#include "qstringPrinter.h"
#include "scriptedUi.h"
#include "testEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

namespace {
// A copy of the sample book in a folder of its own, so a test may change and save it.
QString sampleBookCopy()
{
    // Copies every file of the sample folder into a fresh temp folder, so the XML and its page
    // images stay together and the shared sample is never changed.
    const QString from = testProgramDir() + QStringLiteral("/books/sample/");
    const QString to = makeTempDir() + QLatin1Char('/');
    for (const QString& f : QDir(from).entryList(QDir::Files))
        QFile::copy(from + f, to + f);
    return to + QStringLiteral("sampleBook.xml");
}

QStringList labels(QListWidget* lb)
{
    QStringList l;
    for (int r = 0; r < lb->count(); ++r)
        l << lb->item(r)->text();
    return l;
}

struct ImageViewer : ::testing::Test {
    // Resets the scripted UI so that expectations on questions, messages and the clipboard see
    // only this test's dialogs.
    void SetUp() override { scriptedUi().reset(); }
    TfrImage w;
    // Declared after w, so w is constructed before this reference binds to its first slot.
    TfrImage::Slot& b1 = w.books[0];
    void load(const QString& line)
    {
        w.meBooks->setPlainText(line);
        w.loadBooks();
    }
};
} // namespace

TEST_F(ImageViewer, loadsTheSampleBookWithPagesTitleImageAndZoom)
{
    load(QStringLiteral("Book 1 : {books}/sample/sampleBook.xml (80%)"));
    EXPECT_EQ(labels(b1.lb), QStringList({QString::fromUtf8("12: kab\xC4\xABr \xE2\x80\x94 katab"), QString::fromUtf8("13: kit\xC4\x81" "b \xE2\x80\x94 kalb    *(1)"),
                                          QString::fromUtf8("14: kull \xE2\x80\x94 kam\xC4\x81n")}));
    EXPECT_EQ(b1.title->text(), QStringLiteral("A Small Sample Dictionary by Varnel sample data"));
    EXPECT_EQ(b1.image->pixmap().size(), QSize(416, 576));
    EXPECT_EQ(b1.sb->currentMessage(), QStringLiteral("page_12.png : sample_p12"));
    EXPECT_TRUE(b1.header->toPlainText().contains(QStringLiteral("quoteTitle")));
    EXPECT_TRUE(b1.details->toPlainText().contains(QStringLiteral("xml:id=\"sample_p12\"")));
    // Raising the zoom from 80% to 85% scales the image by 85/80 = 1.0625: 416x576 becomes
    // 442x612.
    w.zoomBy(5);
    EXPECT_EQ(b1.image->pixmap().size(), QSize(442, 612));
    EXPECT_EQ(w.books[1].lb->count(), 0);
}

TEST_F(ImageViewer, pagingCitationAndTheEditorsLink)
{
    load(QStringLiteral("Book 1 : {books}/sample/sampleBook.xml"));
    // Going back from the first page stays on row 0 rather than wrapping.
    w.prevPage();
    EXPECT_EQ(b1.lb->currentRow(), 0);
    w.nextPage();
    EXPECT_EQ(b1.sb->currentMessage(), QStringLiteral("page_13.png : sample_p13"));
    // Clicking the title copies a citation for the current page, here page 13, to the scripted
    // clipboard.
    QTest::mouseClick(b1.title, Qt::LeftButton);
    EXPECT_EQ(scriptedUi().clipboard, QStringLiteral("<bibl>Sample Dict. p. 13</bibl>"));
    // Two steps from row 1 end on row 2, the last of three pages, so the second step does not go
    // past it.
    w.nextPage();
    w.nextPage();
    EXPECT_EQ(b1.lb->currentRow(), 2);

    ASSERT_TRUE(bookViewerLink().showPage);
    bookViewerLink().showPage(QStringLiteral("12"), 1);
    EXPECT_EQ(b1.lb->currentRow(), 0);
    EXPECT_EQ(bookViewerLink().quote(), QStringLiteral("<bibl>Sample Dict. p. 12</bibl>"));
    // An unknown page number leaves the current row where it was.
    bookViewerLink().showPage(QStringLiteral("99"), 1);
    EXPECT_EQ(b1.lb->currentRow(), 0);
}

TEST_F(ImageViewer, editedPageDetailsRelabelThePageAndAreSavedOnRequest)
{
    const QString fn = sampleBookCopy();
    load(QStringLiteral("1 : ") + fn);
    QString details = b1.details->toPlainText();
    // Adds a start attribute with two space-separated values; the expected label then ends in
    // *(2), matching those two values.
    details.replace(QStringLiteral("<surface"), QStringLiteral("<surface start=\"qel:a qel:b\""));
    b1.details->setPlainText(details);
    // A key press in the details editor is what triggers the relabel, after the text has been set.
    QTest::keyClick(b1.details, Qt::Key_End);
    EXPECT_EQ(b1.lb->item(0)->text(), QString::fromUtf8("12: kab\xC4\xABr \xE2\x80\x94 katab    *(2)"));

    // Queues the Yes answer for the save question that mayClose asks.
    scriptedUi().answers.enqueue(true);
    ASSERT_TRUE(w.mayClose());
    EXPECT_EQ(scriptedUi().questions, QStringList(QStringLiteral("Do you want to save the book metadata?\r\n    (sampleBook.xml)")));
    EXPECT_EQ(scriptedUi().messages, QStringList(QStringLiteral("Saved to ") + fn));

    // A second viewer reloads the saved file to prove the details were written: the labels, title
    // and quote all match.
    TfrImage again;
    again.meBooks->setPlainText(QStringLiteral("1 : ") + fn);
    again.loadBooks();
    EXPECT_EQ(labels(again.books[0].lb), labels(b1.lb));
    EXPECT_EQ(again.books[0].title->text(), b1.title->text());
    EXPECT_EQ(again.getQuote(), QStringLiteral("<bibl>Sample Dict. p. 12</bibl>"));
}

TEST_F(ImageViewer, aMissingPageImageIsLogged)
{
    const QString fn = makeTempDir() + QStringLiteral("/b.xml");
    QFile f(fn);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><facsimile><surface n=\"1\"><graphic url=\"gone.png\"/></surface></facsimile></TEI>");
    f.close();
    // Slot 2 is books[1]. The page is still listed even though its image file does not exist.
    load(QStringLiteral("2 : ") + fn);
    EXPECT_EQ(w.books[1].lb->count(), 1);
    EXPECT_TRUE(prot().get_Protocol().last().endsWith(QStringLiteral("Not found: gone.png")));
}
