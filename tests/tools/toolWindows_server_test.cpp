// The tool windows beside real editors on the sample dictionary of the private test server.
#include "../editor/editorWindowTest.h"
#include "TfrExternalBrowser.h"
#include "TfrImage.h"
#include "TfrText.h"
#include "collector/collectorPage.h"
#include "toolWindows.h"
#include "editorCommands.h"
#include "protocol.h"
#include "qstringPrinter.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace {
// Counts the protocol lines that announce a BaseX query. Tests compare this count before and after
// an action to see whether a server query ran.
int queriesRun()
{
    return int(prot().lines().filter(QStringLiteral("Starting Basex query")).size());
}
} // namespace

TEST_F(EditorWindow, aWordSelectedInTheBrowserIsLookedUpOnceInTheTargetEditor)
{
    TfrEditor* ed = open(0);
    TfrExternalBrowser w;
    // Editor number 1 addresses the editor opened at index 0.
    w.edDefaultEditorNum->setText(QStringLiteral("1"));
    w.edWildcardSuffix->clear();
    w.cbAutoDelete->setChecked(false);
    w.edDictQuery->clear();
    // The selection is trimmed into the query field and immediately shows that record in the
    // target editor.
    w.takeOverSelection(QStringLiteral(" sid: amuhtan_006 "));
    EXPECT_EQ(w.edDictQuery->text(), QStringLiteral("sid: amuhtan_006"));
    EXPECT_EQ(ed->sbID->text(), QStringLiteral("amuhtan_006"));
    const int before = queriesRun();
    // Pressing Return on an unchanged query starts no new query.
    QTest::keyClick(w.edDictQuery, Qt::Key_Return);
    EXPECT_EQ(queriesRun(), before);
    // Setting different text alone runs exactly one query and loads the new record.
    w.edDictQuery->setText(QStringLiteral("sid: asman_003"));
    EXPECT_EQ(queriesRun(), before + 1);
    EXPECT_EQ(ed->sbID->text(), QStringLiteral("asman_003"));
}

TEST_F(EditorWindow, theTextEditorQueriesItsSelectionAndStartsEntriesFromLabelBlocks)
{
    TfrEditor* ed = open(1);
    TfrText t;
    // Target "2" reaches the editor opened at index 1. F6 then sends the selected text as a query.
    t.edTargetEditor->setText(QStringLiteral("2"));
    t.smText->setPlainText(QStringLiteral("sid: asman_003"));
    t.smText->selectAll();
    QTest::keyClick(t.smText, Qt::Key_F6);
    EXPECT_EQ(ed->sbID->text(), QStringLiteral("asman_003"));

    ed->commands()->smEntryTemplates->setPlainText(
        QStringLiteral("<entry xmlns=\"http://www.tei-c.org/ns/1.0\" name=\"example\" xml:id=\"{xmlid}\"><form type=\"lemma\"><orth>{quote}</orth></form>"
                       "<sense><cit type=\"translation\"><quote>{trans}</quote></cit></sense></entry>"));
    // F7 fills the template named "example" from the target editor's entry templates with the
    // selected label block. It opens the result as a new entry whose id field reads "tempID".
    t.edInsertTemplate->setText(QStringLiteral("example"));
    t.smSecondary->setPlainText(QStringLiteral("{quote}kitab\n{trans}book"));
    t.smSecondary->selectAll();
    QTest::keyClick(t.smSecondary, Qt::Key_F7);
    EXPECT_EQ(ed->sbID->text(), QStringLiteral("tempID"));
    EXPECT_TRUE(ed->getActText().contains(QStringLiteral("<orth>kitab</orth>"))) << ed->getActText().toStdString();
    EXPECT_TRUE(ed->getActText().contains(QStringLiteral("<quote>book</quote>")));
}

TEST_F(EditorWindow, aCitationFromTheImageViewerIsSavedWithTheEntry)
{
    TfrEditor* ed = open(0);
    query(ed, QStringLiteral("sid: amuhtan_006"));
    ASSERT_EQ(ed->sbID->text(), QStringLiteral("amuhtan_006"));
    // The citation goes into a lemma form written over several lines.
    QString text = ed->getActText();
    // The citation is inserted into a lemma form that spans several lines. If the record keeps
    // that form on one line, line breaks are added after its opening tag and before the first
    // following </form>.
    if (!text.contains(QStringLiteral("<form type=\"lemma\">\n"))) {
        const int at = text.indexOf(QStringLiteral("<form type=\"lemma\">"));
        ASSERT_GE(at, 0) << text.toStdString();
        text.insert(at + int(strlen("<form type=\"lemma\">")), QLatin1Char('\n'));
        text.insert(text.indexOf(QStringLiteral("</form>"), at), QLatin1Char('\n'));
        ed->smXML->setText(text);
    }
    TfrImage image;
    image.edTargetEditor->setText(QStringLiteral("0"));
    image.cbSaveAfterBibl->setChecked(true);
    // Each book line is "title : path", where the path may use the {books} placeholder.
    image.meBooks->setPlainText(QStringLiteral("Book 1 : {books}/sample/sampleBook.xml"));
    image.loadBooks();
    // Double-clicking the first title inserts its citation. Because cbSaveAfterBibl is checked,
    // the entry is also saved, which both the unsaved flag and the server copy confirm.
    QTest::mouseDClick(image.books[0].title, Qt::LeftButton);
    EXPECT_TRUE(ed->getActText().contains(QStringLiteral("<bibl>Sample Dict. p. 12</bibl>"))) << ed->getActText().toStdString();
    EXPECT_FALSE(ed->hasUnsavedChanges());
    EXPECT_TRUE(sample::stored(QStringLiteral("amuhtan_006")).contains(QStringLiteral("<bibl>Sample Dict. p. 12</bibl>")));
}

TEST_F(EditorWindow, entriesShownInAnEditorReachTheCollectorWhileItAsks)
{
    TfrEditor* ed = open(2);
    // Connecting the tool windows sets the editor's onEntryShown hook, which the collector relies
    // on.
    connectToolWindows(ed);
    TfrExternalBrowser w;
    ASSERT_TRUE(ed->onEntryShown);
    const QString bibl = QStringLiteral("<biblStruct xmlns=\"http://www.tei-c.org/ns/1.0\" type=\"lookupDict\"><monogr><author>Bea</author></monogr></biblStruct>");
    w.collector->clearForm();
    // Maps the collector field edCreator1 to the author found by the XPath //tei:author.
    w.collector->meAssign->setPlainText(QStringLiteral("edCreator1 # //tei:author\n"));
    auto* creator = qobject_cast<QLineEdit*>(w.collector->fields.value(QStringLiteral("edCreator1")));
    ASSERT_NE(creator, nullptr);
    // While cbLoadWithEntry is unchecked, a shown entry leaves the form untouched.
    ed->onEntryShown(ed, bibl);
    EXPECT_EQ(creator->text(), QString());
    w.collector->cbLoadWithEntry->setChecked(true);
    ed->onEntryShown(ed, bibl);
    EXPECT_EQ(creator->text(), QStringLiteral("Bea"));
    // a record the editor loads from the server goes there too: the form now shows that record,
    // which names no author
    query(ed, QStringLiteral("sid: ab_001"));
    EXPECT_EQ(ed->sbID->text(), QStringLiteral("ab_001"));
    EXPECT_EQ(creator->text(), QString());
}
