// The preview's browser page: a body replaced in place keeps the document, and a page destroyed
// while a replacement is still under way starts nothing more.
#include "linkPage.h"
#include "pageScript.h"
#include "qstringPrinter.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString bodyText(LinkPage* page) { return runJs(page, "document.body ? document.body.innerText : ''").toString(); }

bool shows(LinkPage* page, const QString& text)
{
    return QTest::qWaitFor([&] { return bodyText(page) == text; }, 20000);
}

} // namespace

TEST(LinkPage, replaceBodyKeepsTheDocumentAndItsScripts)
{
    LinkPage page;
    page.showHtml("<html><head><script>var kept = 'yes';</script></head><body>first</body></html>");
    ASSERT_TRUE(shows(&page, "first"));
    page.replaceBody("<b>second</b>");
    ASSERT_TRUE(shows(&page, "second"));
    EXPECT_EQ(runJs(&page, "kept").toString(), "yes");
}

TEST(LinkPage, aPageDestroyedWhileItsBodyIsReplacedStartsNothingMore)
{
    // The browser answers a script still under way while the page is torn down; a document
    // started then (a large one goes through a temporary file) would outlive the page.
    const QDir temp(QDir::tempPath() + "/dicttemp");
    const auto leftovers = [&] { return temp.entryList({"preview_*.html"}, QDir::Files); };
    const QString large = "<p>" + QString(2 * 1024 * 1024, 'x') + "</p>";
    for (bool loaded : {false, true}) {
        auto* page = new LinkPage;
        if (loaded) {
            page->showHtml("<html><body>first</body></html>");
            ASSERT_TRUE(shows(page, "first"));
        }
        page->replaceBody(large);
        delete page;
        EXPECT_EQ(leftovers(), QStringList()) << loaded;
    }
    LinkPage survivor;
    survivor.showHtml("<html><body>still here</body></html>");
    EXPECT_TRUE(shows(&survivor, "still here"));
}
