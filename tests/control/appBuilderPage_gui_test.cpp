// The site builder's style sheet tools as the user reaches them: colours under the caret, the
// stricter unused check from the list's menu, F5 to the site.
#include "appBuilderPage.h"
#include "cssColourPanel.h"
#include "scriptedUi.h"

#include <Qsci/qsciscintilla.h>
#include <QAction>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(AppBuilderPage, colourUnderTheCaretIsShownAndReplacedInItsLine)
{
    AppBuilderPage page;
    page.show();
    const QString css = QStringLiteral("h1 { color: rgb(10, 20, 30); border-color: rgb(10, 20, 30) }\np { color: rgb(10, 20, 30) }");
    page.smCSS->setText(css);
    // Column 2 of the first line is inside "h1 {", where there is no colour, so the panel stays
    // hidden.
    page.smCSS->setCursorPosition(0, 2);
    page.cssColours->caretMoved();
    EXPECT_TRUE(page.cssColours->isHidden());

    // Column 18 counts past "h1 { color: rgb(10" and lands on the comma inside the first rgb(...),
    // which the panel reads and presets in the palette.
    page.smCSS->setCursorPosition(0, 18);
    page.cssColours->caretMoved();
    ASSERT_FALSE(page.cssColours->isHidden());
    EXPECT_EQ(page.cssColours->colourText->text(), QStringLiteral("rgb(10, 20, 30)"));
    EXPECT_EQ(page.cssColours->palette->currentColor(), QColor(10, 20, 30));
    EXPECT_EQ(page.smCSS->text(), css); // presetting the palette changes nothing
    // The screenshot is taken only when VARNEL_SCREENSHOTS names a folder.
    if (qEnvironmentVariableIsSet("VARNEL_SCREENSHOTS")) {
        page.resize(1300, 750);
        page.pcSite->setCurrentIndex(2);
        QTest::qWait(100);
        page.grab().save(qEnvironmentVariable("VARNEL_SCREENSHOTS") + QStringLiteral("/app_builder_css.png"));
    }

    // Choosing a colour replaces every copy of the shown text in the caret's line only, written
    // without spaces; the same colour on the p line stays.
    page.cssColours->palette->setCurrentColor(QColor(200, 100, 0));
    EXPECT_EQ(page.smCSS->text(),
              QStringLiteral("h1 { color: rgb(200,100,0); border-color: rgb(200,100,0) }\np { color: rgb(10, 20, 30) }"));
    EXPECT_EQ(page.cssColours->colourText->text(), QStringLiteral("rgb(200,100,0)"));
    // a second pick replaces the new text
    page.cssColours->pick(QColor(1, 2, 3));
    EXPECT_TRUE(page.smCSS->text().startsWith(QStringLiteral("h1 { color: rgb(1,2,3); border-color: rgb(1,2,3) }\n")));

    // a key release moves the panel with the caret
    page.smCSS->setCursorPosition(1, 0);
    QTest::keyRelease(page.smCSS, Qt::Key_Home);
    EXPECT_TRUE(page.cssColours->isHidden());
}

TEST(AppBuilderPage, findUnusedClassesAndF5ToTheSite)
{
    AppBuilderPage page;
    page.edInterfaceName->setText(QStringLiteral("my_site"));
    page.smHTML->setText(QStringLiteral("<html><body><h1 class=\"big lemma\">T</h1></body></html>"));
    page.smCSS->setText(QStringLiteral("h1, .lemma {\n color: red; }\n"));
    page.lbClasses->addItems({QStringLiteral(".lemma"), QStringLiteral("h1")});
    // The list's only action runs the check; of .lemma and h1, the test expects .lemma alone to be
    // reported.
    ASSERT_EQ(page.lbClasses->actions().size(), 1);
    EXPECT_EQ(page.lbClasses->actions().first()->text(), QStringLiteral("Find unused classes"));
    page.lbClasses->actions().first()->trigger();
    ASSERT_EQ(page.lbUnusedClasses->count(), 1);
    EXPECT_EQ(page.lbUnusedClasses->item(0)->text(), QStringLiteral(".lemma"));

    scriptedUi().reset();
    // F5 in the style sheet editor emits sitePreviewRequested with the site address and copies
    // that address to the clipboard.
    QSignalSpy shown(&page, &AppBuilderPage::sitePreviewRequested);
    QTest::keyClick(page.smCSS, Qt::Key_F5);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().first().toString(), page.siteAddress());
    EXPECT_TRUE(page.siteAddress().endsWith(QStringLiteral("/my_site/index.html")));
    EXPECT_EQ(scriptedUi().clipboard, page.siteAddress());
}
