// The style composer page: a style made from the shipped template, linked, checked, saved,
// loaded and tried in the entry viewer; the template box and the colour field.
#include "TfrDisplay.h"
#include "entryNumbers.h"
#include "fileutil.h"
#include "pageScript.h"
#include "qstringPrinter.h"
#include "scriptedUi.h"
#include "styleComposer.h"
#include "styleComposerPage.h"
#include "testEnv.h"
#include "xmlTextEdit.h"
#include "xmltext.h"

#include <Qsci/qsciscintilla.h>
#include <QColor>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

// Unlike the dictionary fixture, this one shows the widget before each test, and the page and
// scripted UI are fresh for every test.
class StyleComposerPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scriptedUi().reset();
        page = std::make_unique<StyleComposerPage>(nullptr);
        page->widget()->resize(800, 600);
        page->widget()->show();
    }
    void TearDown() override
    {
        delete page->widget();
        page.reset();
        scriptedUi().reset();
    }
    void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(w, k, m); }
    QString text() const { return page->cmStyleComposer->text(); }

    std::unique_ptr<StyleComposerPage> page;
};

// Returns an empty string when the file cannot be opened, so a missing file compares as empty
// text.
QString fileText(const QString& fn)
{
    QFile f(fn);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST_F(StyleComposerPageTest, aStyleIsMadeLinkedCheckedAndSaved)
{
    EXPECT_EQ(page->cbStyleTemplate->currentText(), defaultStyleTemplate());
    // Each comma-separated language becomes an xml:lang test. "#pl=plural" gives a value with a
    // label, while "#du" alone is expected to show as "du".
    page->edXMLlang->setText("ar,en");
    page->meInflectedAnas->setPlainText("#pl=plural\n#du");
    page->btCreateNewStyle->click();
    EXPECT_TRUE(text().contains("[@xml:lang='ar']"));
    EXPECT_TRUE(text().contains("<xsl:when test=\"@ana='#du'\">du</xsl:when>"));
    EXPECT_TRUE(text().contains(".tr + .tr"));  // the CSS file
    page->btAssignAutoLinks->click();
    // Linking must add more than three internal links to the created style.
    EXPECT_GT(text().count("class=\"aInternal\""), 3);
    page->btCheckWellformedness->click();
    EXPECT_EQ(scriptedUi().messages, QStringList({"Is wellformed ..."}));

    // The folders do not exist yet, so the save must create them before the file exists.
    const QString fn = makeTempDir() + "/new/folder/my_style.xsl";
    page->edLocStyle->setText(fn);
    key(page->cmStyleComposer, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFile::exists(fn));
    EXPECT_TRUE(wf__(fileText(fn)));
    const QString saved = fileText(fn);

    // Ill-formed text is not written; the file keeps the last good style.
    page->cmStyleComposer->append("<broken>");
    page->btCheckWellformedness->click();
    key(page->cmStyleComposer, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(scriptedUi().messages.mid(1), QStringList({"is not wellformed ...", "Not wellformed (" + fn + ")"}));
    EXPECT_EQ(fileText(fn), saved);

    // Enter loads the file; a wrong name keeps the style being composed.
    key(page->edLocStyle, Qt::Key_Return);
    EXPECT_TRUE(wf__(text()));
    // A name with no file reports "not found" and leaves the loaded style in the editor.
    page->edLocStyle->setText(fn + ".none");
    key(page->edLocStyle, Qt::Key_Return);
    EXPECT_EQ(scriptedUi().messages.last(), fn + ".none not found");
    EXPECT_TRUE(wf__(text()));

    page->edLocStyle->clear();
    key(page->cmStyleComposer, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(scriptedUi().messages.last(), "I need a file name!");

    // A double-click chooses another file and loads it.
    scriptedUi().fileNames.enqueue(fn);
    QTest::mouseDClick(page->edLocStyle, Qt::LeftButton);
    EXPECT_EQ(page->edLocStyle->text(), fn);
}

TEST_F(StyleComposerPageTest, f6LinksTheCaretLineAndF5RendersTheViewersEntry)
{
    TfrDisplay display;
    // omd_ sends its argument as a navigation, which is how a rendered link reaches the viewer.
    page->cmStyleComposer->setText(
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
        "<xsl:template match=\"/\"><html><head><script>function omd_(a) { location.href = a; }</script></head><body>\n"
        "    <xsl:value-of select=\"//orth\"/>\n"
        "</body></html></xsl:template>\n</xsl:stylesheet>\n");
    page->cmStyleComposer->setCursorPosition(2, 6);
    key(page->cmStyleComposer, Qt::Key_F6);
    int line = -1, index = -1;
    page->cmStyleComposer->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 3);
    EXPECT_EQ(index, 6);
    EXPECT_EQ(page->cmStyleComposer->text(line), "       <xsl:value-of select=\"//orth\"/>\n");
    EXPECT_EQ(page->cmStyleComposer->text(4), "    </a>\n");

    // After numbering, entry is 0, form is 1 and orth is 2, so the value of orth must link to
    // gotoid:2.
    display.smDisplayXML->setText(addNodeNumbers("<entry><form><orth>bēt</orth></form></entry>"));
    // F5 hands the composer's text to the viewer as its style and renders the viewer's entry with
    // it.
    key(page->cmStyleComposer, Qt::Key_F5);
    EXPECT_TRUE(display.isVisible());
    EXPECT_EQ(display.smXSL->text(), page->cmStyleComposer->text());
    EXPECT_TRUE(display.smHTML->text().contains("onMouseDown=\"omd_('gotoid:2')\">bēt</a>")) << qPrintable(display.smHTML->text());
    // Pressing the rendered value asks the viewer for its element.
    QWebEnginePage* p = display.wbDisplay->page();
    ASSERT_TRUE(QTest::qWaitFor([&] { return runJs(p, "document.querySelectorAll('a.aInternal').length").toInt() == 1; }, 20000));
    // The link reacts to onMouseDown rather than to click, so a bubbling mousedown is dispatched.
    // Its gotoid:2 must end in the viewer's lastNodeNum.
    runJs(p, "document.querySelector('a.aInternal').dispatchEvent(new MouseEvent('mousedown', {bubbles: true}))");
    EXPECT_TRUE(QTest::qWaitFor([&] { return display.lastNodeNum == 2; }, 10000));
}

TEST_F(StyleComposerPageTest, templateBoxAndColourField)
{
    QWidget* box = page->cbStyleTemplate->lineEdit();
    page->cbStyleTemplate->setCurrentText("mine.xsl");
    // Return adds the typed name only once: two presses leave the default template plus
    // "mine.xsl".
    key(box, Qt::Key_Return);
    key(box, Qt::Key_Return);
    EXPECT_EQ(page->cbStyleTemplate->count(), 2);
    // Delete removes the current item from the box.
    key(box, Qt::Key_Delete);
    EXPECT_EQ(page->cbStyleTemplate->count(), 1);
    EXPECT_EQ(page->cbStyleTemplate->findText("mine.xsl"), -1);

    // The choose dialog must open in the styles folder, and the queued name becomes the box's
    // text.
    scriptedUi().fileNames.enqueue(mkps({"styles", "other.xsl"}));
    QTest::mouseDClick(box, Qt::LeftButton);
    EXPECT_EQ(scriptedUi().dialogDirs.value(0), mkps({"styles"}));
    EXPECT_EQ(page->cbStyleTemplate->currentText(), mkps({"styles", "other.xsl"}));
    // A template that does not load makes nothing, silently.
    page->cmStyleComposer->setText("kept");
    page->btCreateNewStyle->click();
    EXPECT_EQ(text(), "kept");
    EXPECT_TRUE(scriptedUi().messages.isEmpty());

    EXPECT_EQ(page->edLemmaLabelTextColor->text(), "rgb(0,0,0)");
    scriptedUi().colours.enqueue(QColor(10, 200, 30));
    QTest::mouseDClick(page->edLemmaLabelTextColor, Qt::LeftButton);
    // The colour dialog starts from the field's current colour, black.
    EXPECT_EQ(scriptedUi().colourStarts, QList<QColor>({QColor(0, 0, 0)}));
    EXPECT_EQ(page->edLemmaLabelTextColor->text(), "rgb(10,200,30)");
    // No colour is queued, so the dialog counts as cancelled and the field keeps its last value.
    QTest::mouseDClick(page->edLemmaLabelTextColor, Qt::LeftButton);  // cancelled
    EXPECT_EQ(page->edLemmaLabelTextColor->text(), "rgb(10,200,30)");
}
