// The entry preview on the sample dictionary: pointed examples fetched from the server and
// shown inline, back-links of the rendered page selecting elements in the XML editor, the entry
// viewer's pages and the reasons given when a style does not give XML.
#include "TfrDisplay.h"
#include "editorCommands.h"
#include "editorWindowTest.h"
#include "entryPreview.h"
#include "fileutil.h"
#include "linkCache.h"
#include "linkPage.h"
#include "pageScript.h"
#include "previewPane.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QWebEngineView>

namespace {

// Waits until the page shows text (the rendering has arrived).
bool shows(QWebEnginePage* page, const QString& text)
{
    return QTest::qWaitFor([&] { return runJs(page, "document.body ? document.body.innerText : ''").toString().contains(text); },
                           20000);
}

// Follows the first link of the page whose text is text, as a click would.
void click(QWebEnginePage* page, const QString& text)
{
    runJs(page, "for (const a of document.querySelectorAll('a')) if (a.textContent == '" + text + "') { a.click(); break; }");
}

QString selection(TfrEditor* ed)
{
    return ed->smXML->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n');
}

const QString exampleQuote = QString::fromUtf8("āb-e īn čašma sard ast.");

class EntryPreviewTest : public EditorWindow {
protected:
    TfrEditor* openWith(const QString& option)
    {
        TfrEditor* ed = open(0);
        // Only the preview named: the sample as shipped shows the pane.
        QString text = sample::profileText().replace("<browseInMainEditor>true", "<browseInMainEditor>false");
        text.replace("<" + option + ">false", "<" + option + ">true");
        EXPECT_TRUE(ed->dealWithProfileText(text, makeTempDir() + "/p.xml", "1", false));
        return ed;
    }
};

} // namespace

TEST_F(EntryPreviewTest, paneShowsPointedExamplesInlineAndBackLinksSelectTheirElements)
{
    TfrDisplay display;  // where a clicked element goes on to (the disambiguation window's node memo)
    QStringList found;
    display.onElementFound = [&](const QString& node) { found << node; };
    TfrEditor* ed = open(0);  // the sample profile as shipped
    ASSERT_TRUE(ed->loadBasexEntry("ab_001", "entry", sample::dict));
    PreviewPane* pane = ed->entryPreview()->pane();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(shows(pane->page(), exampleQuote)) << runJs(pane->page(), "document.body.innerHTML").toString().toStdString();
    EXPECT_TRUE(scriptedUi().messages.isEmpty()) << scriptedUi().messages.join('|').toStdString();
    EXPECT_EQ(ed->entryPreview()->linkCache().size(), 1);

    click(pane->page(), QString::fromUtf8("آب"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !selection(ed).isEmpty(); }, 10000));
    EXPECT_EQ(selection(ed), QString::fromUtf8("<orth xml:lang=\"fa-Arab\">آب</orth>"));
    EXPECT_EQ(found, QStringList(selection(ed)));
    EXPECT_EQ(display.lastEditorCaption, ed->windowTitle());

    // A line of the inline example stands for the pointer it replaced.
    click(pane->page(), exampleQuote);
    ASSERT_TRUE(QTest::qWaitFor([&] { return selection(ed).startsWith("<ptr"); }, 10000)) << selection(ed).toStdString();
    EXPECT_EQ(selection(ed), "<ptr type=\"example\" target=\"#ex_ab_01\"/>");
    EXPECT_FALSE(ed->hasUnsavedChanges());  // selecting is no edit
    shot(ed, "preview_pane");

    // Foreign addresses are handed on and never opened in the pane.
    QList<QUrl> handed;
    setForeignLinkHandler([&](const QUrl& u) { handed << u; });
    runJs(pane->page(), "location.href = 'https://example.org/word'");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !handed.isEmpty(); }, 10000));
    EXPECT_EQ(handed.first(), QUrl("https://example.org/word"));
    EXPECT_TRUE(shows(pane->page(), exampleQuote));
    setForeignLinkHandler(nullptr);
}

TEST_F(EntryPreviewTest, linkCacheFetchesExamplesAndUnitsOnly)
{
    TfrEditor* ed = openWith("browseInMainEditor");
    ASSERT_TRUE(ed->loadBasexEntry("ab_001", "entry", sample::dict));
    const QString entry = "<entry xmlns=\"http://www.tei-c.org/ns/1.0\">"
                          "<ptr type=\"example\" target=\"#ex_ab_01\"/>"
                          "<ptr type=\"example\" target=\"ex_atas_02.xml\"/>"
                          "<ptr type=\"multiWordUnit\" target=\"#atas_002\"/>"
                          "<ptr type=\"related\" target=\"#asman_003\"/>"
                          "<ptr type=\"example\" target=\"#no_such_example\"/>"
                          "<ptr type=\"example\" target=\"../../rest/" + sample::dict + "\"/></entry>";
    LinkCache cache;
    const UnresolvedLinks u = cacheLinks(cache, entry, ed->FRestInterface, sample::dict, true, ed->http);
    EXPECT_EQ(cache.size(), 3);
    EXPECT_TRUE(cache.record("ex_ab_01").contains(exampleQuote));
    EXPECT_TRUE(cache.record("ex_atas_02").startsWith("<cit"));
    EXPECT_TRUE(cache.record("atas_002").startsWith("<entry type=\"example\"")) << cache.record("atas_002").toStdString();
    EXPECT_EQ(u.other, QStringList({"asman_003"}));
    // A target is one id: it cannot lead the request to another route.
    EXPECT_EQ(u.missing, QStringList({"no_such_example", "../../rest/" + sample::dict}));

    // Without a BaseX connection nothing is fetched.
    const UnresolvedLinks none = cacheLinks(cache, entry, ed->FRestInterface, sample::dict, false, ed->http);
    EXPECT_EQ(cache.size(), 0);
    EXPECT_EQ(none.other.size(), 6);
}

TEST_F(EntryPreviewTest, styleWhoseOutputIsNotXmlReportsTheParsersReason)
{
    TfrEditor* ed = openWith("browseInMainEditor");
    ed->profile.entryStyle = R"X(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/><xsl:template match="/">just words</xsl:template></xsl:stylesheet>)X";
    ASSERT_TRUE(ed->loadBasexEntry("ab_001", "entry", sample::dict));
    ASSERT_EQ(scriptedUi().messages.size(), 1);
    EXPECT_TRUE(scriptedUi().messages.first().contains("Start tag expected")) << scriptedUi().messages.first().toStdString();
}

TEST_F(EntryPreviewTest, viewerShowsThePagesAndItsLinksActOnTheEditor)
{
    TfrDisplay display;
    TfrEditor* ed = openWith("browseInBrowserForm");
    query(ed, "lem: ā*");
    ASSERT_TRUE(ed->loadBasexEntry("ab_001", "entry", sample::dict));
    EXPECT_EQ(ed->entryPreview()->pane(), nullptr);  // the pane only when the profile asks for it
    QWebEnginePage* page = display.wbDisplay->page();
    ASSERT_TRUE(shows(page, exampleQuote));
    EXPECT_EQ(display.lastEditorCaption, ed->windowTitle());
    EXPECT_TRUE(display.smDisplayXML->text().contains("cnt=\"0\"")) << display.smDisplayXML->text().toStdString();
    EXPECT_TRUE(display.smXSL->text().contains("gotoid:"));
    EXPECT_TRUE(display.smHTML->text().contains(exampleQuote));

    click(page, QString::fromUtf8("آب"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !selection(ed).isEmpty(); }, 10000));
    EXPECT_EQ(selection(ed), QString::fromUtf8("<orth xml:lang=\"fa-Arab\">آب</orth>"));

    // The disambiguation editor's Up and Down step through the numbered elements.
    display.stepNode(-1);
    EXPECT_EQ(selection(ed), QString::fromUtf8("<orth xml:lang=\"fa-Latn-x-dmg\">āb</orth>"));
    display.stepNode(1);
    EXPECT_EQ(selection(ed), QString::fromUtf8("<orth xml:lang=\"fa-Arab\">آب</orth>"));

    // Its memo written back replaces the element, which stays selected and is shown again.
    const QString original = ed->getActText();
    const QString edited = QString::fromUtf8("<orth xml:lang=\"fa-Arab\">آبها</orth>");
    display.writeBackNode(edited);
    EXPECT_EQ(selection(ed), edited);
    EXPECT_TRUE(ed->getActText().contains(edited));
    ASSERT_TRUE(shows(page, QString::fromUtf8("آبها")));
    // Never into an entry that may not be edited.
    ed->setEditorToReadOnly(QStringLiteral("test"));
    const QString before = ed->getActText();
    display.writeBackNode(QStringLiteral("<orth>x</orth>"));
    EXPECT_EQ(ed->getActText(), before);
    EXPECT_TRUE(scriptedUi().messages.last().contains("could not be written back"));
    ed->setActText(original);
    ed->setEditorToLocked();
    display.stepNode(0);
    scriptedUi().messages.clear();

    runJs(page, "location.href = 'gotoid:'");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scriptedUi().messages.isEmpty(); }, 10000));
    EXPECT_EQ(scriptedUi().messages.last(), "gotoID is empty. Check your style.");
    display.findInEditor(999);  // beyond the entry: the editor stays as it was
    EXPECT_EQ(selection(ed), QString::fromUtf8("<orth xml:lang=\"fa-Arab\">آب</orth>"));

    // navtoid loads a listed entry; an id no editor lists does nothing.
    runJs(page, "location.href = 'navtoid:nobody_999'");
    runJs(page, "location.href = 'navtoid:atas_002'");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ed->sbID->text() == "atas_002"; }, 10000)) << ed->sbID->text().toStdString();
    display.resize(760, 560);
    display.pcDisplay->setCurrentIndex(0);
    ASSERT_TRUE(shows(page, QString::fromUtf8("آتش")));
    shot(&display, "entry_viewer");
}

TEST_F(EntryPreviewTest, transformStylesToClipboardEditorAndPage)
{
    TfrEditor* ed = open(0);
    query(ed, "sid: ab_001");
    ASSERT_TRUE(ed->getActText().contains("ab_001"));
    QFile f(mkps({"styles", "senses_only.xsl"}));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"X(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:tei="http://www.tei-c.org/ns/1.0">
  <xsl:template match="/"><tei:entry xml:id="{//tei:entry/@xml:id}"><xsl:copy-of select="//tei:sense"/></tei:entry></xsl:template>
</xsl:stylesheet>)X");
    f.close();
    ActionDispatcher& d = ed->commands()->dispatcher();

    d.dealWithActions(KeySource::XmlEditor, Qt::NoModifier, "no_such.xsl", Action::transformActEntry2Clipboard);
    EXPECT_EQ(scriptedUi().messages, QStringList{"no_such.xsl not found"});
    EXPECT_EQ(scriptedUi().clipboard, mkps({"styles", "no_such.xsl"}));

    d.dealWithActions(KeySource::XmlEditor, Qt::NoModifier, "senses_only.xsl", Action::transformActEntry2Clipboard);
    const QString result = scriptedUi().clipboard;
    // Laid out, and in the entry's default namespace as the entry is.
    EXPECT_TRUE(result.startsWith("<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"ab_001\">\r\n")) << result.toStdString();
    EXPECT_FALSE(result.contains("<form"));
    EXPECT_FALSE(ed->hasUnsavedChanges());
    auto* page = ed->findChild<QWidget*>("tsTransformStyle");
    ASSERT_NE(page, nullptr);
    auto* field = page->findChild<QLineEdit*>("edTransformStyle");
    EXPECT_EQ(field->text(), mkps({"styles", "senses_only.xsl"}));  // the page shows the style used

    d.dealWithActions(KeySource::XmlEditor, Qt::NoModifier, "", Action::applyStyle);  // the page's style
    EXPECT_EQ(ed->getActText().trimmed(), result.trimmed());
    EXPECT_TRUE(ed->hasUnsavedChanges());
    EXPECT_EQ(scriptedUi().messages.size(), 1);
}

TEST_F(EntryPreviewTest, resultListThroughTheMultipleEntriesStyleLoadsAClickedEntry)
{
    TfrDisplay display;
    TfrEditor* ed = open(0);
    QFile f(mkps({"styles", "fa_sample_results.xslt"}));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ed->profile.multipleEntriesStyle = QString::fromUtf8(f.readAll());
    query(ed, "lem: ā*");
    ASSERT_GT(ed->resultList->count(), 1);
    QWebEnginePage* page = display.wbDisplay->page();
    ASSERT_TRUE(shows(page, QString::number(ed->resultList->count()) + " records"));
    EXPECT_EQ(display.lastEditorCaption, ed->windowTitle());
    click(page, QString::fromUtf8("ātaš آتش [noun]"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ed->sbID->text() == "atas_002"; }, 10000))
        << runJs(page, "document.body.innerText").toString().toStdString();
}

// Ctrl+O in the viewer's style text changes the caret line's rgb value through a colour chooser;
// a line without one, or a cancelled chooser, changes nothing.
TEST(EntryViewerStyle, ctrlOChoosesTheColourOfTheCaretLine)
{
    scriptedUi().reset();
    TfrDisplay display;
    display.smXSL->setPlainText("a { color: rgb(10, 20, 30); }\nb { color: rgb(1,1,1); }\nc { }");
    QTextCursor c(display.smXSL->document()->findBlockByNumber(1));
    display.smXSL->setTextCursor(c);
    scriptedUi().colours.enqueue(QColor(200, 100, 0));
    QTest::keyClick(display.smXSL, Qt::Key_O, Qt::ControlModifier);
    c.setPosition(display.smXSL->document()->findBlockByNumber(0).position() + 3);
    display.smXSL->setTextCursor(c);
    QTest::keyClick(display.smXSL, Qt::Key_O, Qt::ControlModifier);  // cancelled
    display.smXSL->setTextCursor(QTextCursor(display.smXSL->document()->findBlockByNumber(2)));
    QTest::keyClick(display.smXSL, Qt::Key_O, Qt::ControlModifier);  // nothing to choose
    EXPECT_EQ(display.smXSL->toPlainText(), "a { color: rgb(10, 20, 30); }\nb { color: rgb(200,100,0); }\nc { }");
    EXPECT_EQ(scriptedUi().colourStarts, (QList<QColor>{QColor(1, 1, 1), QColor(10, 20, 30)}));
}

TEST_F(EntryPreviewTest, ctrlF3ShowsTheEntryInTheViewerWhenNoPreviewIsOn)
{
    TfrDisplay display;
    QString text = sample::profileText().replace("<browseInMainEditor>true", "<browseInMainEditor>false");
    TfrEditor* ed = open(0);
    ASSERT_TRUE(ed->dealWithProfileText(text, makeTempDir() + "/p.xml", "1", false));
    ASSERT_TRUE(ed->loadBasexEntry("ab_001", "entry", sample::dict));
    EXPECT_EQ(ed->entryPreview()->pane(), nullptr);
    EXPECT_TRUE(display.lastEditorCaption.isEmpty());  // loading alone shows nothing
    ed->smXML->setFocus();
    QTest::keyClick(ed->smXML, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_TRUE(display.isVisible());
    EXPECT_EQ(display.lastEditorCaption, ed->windowTitle());
    ASSERT_TRUE(shows(display.wbDisplay->page(), exampleQuote));
    EXPECT_EQ(ed->entryPreview()->pane(), nullptr);
}

TEST_F(EntryPreviewTest, thePreviewSwitchesAreReachableFromTheProfilePage)
{
    TfrEditor* ed = open(0);
    QWidget* general = ed->findChild<QWidget*>("tsGeneral");
    ASSERT_TRUE(general);
    const int at = ed->pcEditor->indexOf(general);
    EXPECT_TRUE(ed->pcEditor->isTabVisible(at));  // the sample shows it
    ed->cbShowProfileTabsheet->setChecked(false);
    EXPECT_FALSE(ed->pcEditor->isTabVisible(at));
    ed->cbShowProfileTabsheet->setChecked(true);
    EXPECT_TRUE(ed->pcEditor->isTabVisible(at));
    EXPECT_TRUE(ed->cbBrowseInMainEditor->isChecked());
    ed->cbShowProfileTabsheet->setChecked(false);
    ed->reDoProfile(false);
    EXPECT_TRUE(ed->smProfile->toPlainText().contains("<showProfileTabsheet>false</showProfileTabsheet>"));
}
