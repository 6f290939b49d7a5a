/*
 * GUI tests for the external browser's collector page, its word-form page and the image viewer,
 * each working against a real editor placed in a slot host. scriptedUi() collects the messages
 * shown and holds the clipboard text, so tests check both directly and seed pasted input through
 * it. The fixture registers the host, builds the editor with entry templates and then the browser
 * window, and points the collector at target editor "1". It also gives the collector
 * field-to-XPath mappings. Tests then drive the widgets with key clicks and direct calls, reading
 * the results from fields, the record text, the editor or the clipboard.
 */
#include "TfrEditor.h"
#include "TfrExternalBrowser.h"
#include "TfrImage.h"
#include "TfrPart.h"
#include "collector/collectorPage.h"
#include "collector/wordFormPage.h"
#include "editorCommands.h"
#include "editorHost.h"
#include "qstringPrinter.h"
#include "scriptedUi.h"
#include "slotHost.h"
#include "xmlTextEdit.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <memory>

namespace {
// Entry template whose name attribute is lookupDict; the {placeholders} are filled from form
// fields when a record is created.
const QString templates = QStringLiteral(
    "<templates>\n"
    "<biblStruct xmlns=\"http://www.tei-c.org/ns/1.0\" name=\"lookupDict\" xml:id=\"{id_01}\" type=\"lookupDict\">\n"
    "  <monogr>\n    <title xml:lang=\"{titleLang}\">{title1}</title>\n    <title xml:lang=\"eng\">{etitle}</title>\n"
    "    <author>{author1}</author>\n    <textLang mainLang=\"{mainLang}\" otherLangs=\"{otherIsos}\">{langs}</textLang>\n"
    "    <ref type=\"interface\" target=\"{urlInterface}\"/>\n  </monogr>\n"
    "  <note type=\"hasCommercials\">{hasCommercials}</note>\n  <note type=\"hasAudioData\">{hasAudioData}</note>\n"
    "</biblStruct>\n</templates>");

// Fixture shared by every test in this file: the host, the editor and the window live for one
// test, and c points into the window.
struct Collector : ::testing::Test {
    SlotHost host;
    std::unique_ptr<TfrEditor> ed;
    std::unique_ptr<TfrExternalBrowser> w;
    CollectorPage* c = nullptr;
    void SetUp() override
    {
        // Reset first so messages and clipboard text from an earlier test do not leak into this
        // one.
        scriptedUi().reset();
        // The host is registered before the editor and window are built, and TearDown unregisters
        // it only after both are gone.
        setEditorHost(&host);
        ed = std::make_unique<TfrEditor>();
        // The collector reads its templates from this editor's commands, so a test can swap them
        // here.
        ed->commands()->smEntryTemplates->setPlainText(templates);
        // Target editor "1", set below, reaches this slot; a later test sets "4" and gets no
        // editor.
        host.editorSlots[0] = ed.get();
        w = std::make_unique<TfrExternalBrowser>();
        c = w->collector;
        c->clearForm();
        c->meDelete->clear();
        // Each line maps a field name to an XPath after " # "; fromEditor uses these mappings to
        // fill the form back from a record.
        c->meAssign->setPlainText(QStringLiteral("edMainTitle # //tei:monogr/tei:title[1]\nedCreator1 # //tei:author\n"
                                                 "edURIInterface # //tei:ref[@type='interface']/@target\nedDictID # /tei:biblStruct/@xml:id\n"
                                                 "cbDictType # /tei:biblStruct/@type\n"));
        c->edTargetEditor2->setText(QStringLiteral("1"));
    }
    void TearDown() override
    {
        // The window is destroyed before the editor it refers to.
        w.reset();
        ed.reset();
        setEditorHost(nullptr);
    }
    // fields maps names to widgets; these helpers are called only with names of line edits.
    void set(const char* name, const QString& v) { static_cast<QLineEdit*>(c->fields.value(QLatin1String(name)))->setText(v); }
    QString get(const char* name) { return static_cast<QLineEdit*>(c->fields.value(QLatin1String(name)))->text(); }
};
} // namespace

TEST_F(Collector, aDescriptionBecomesARecordInTheEditorAndReadsBack)
{
    c->cbDictType->setCurrentText(QStringLiteral("lookupDict"));
    set("edMainTitle", QStringLiteral("Ferhenga Kurdî"));
    set("edEnglishTitle", QStringLiteral("Kurdish Dictionary"));
    set("edCreator1", QStringLiteral("Ann Author"));
    set("edURIInterface", QStringLiteral("https://example.org/ferheng"));
    c->languages[0]->setCurrentText(QStringLiteral("kmr Northern Kurdish"));
    c->languages[1]->setCurrentText(QStringLiteral("eng English"));
    c->features[QStringLiteral("hasCommercials")].first->setChecked(true);
    // F5 in the record pane builds the record from the form.
    QTest::keyClick(c->smRecord, Qt::Key_F5);
    const QString record = c->smRecord->toPlainText();
    EXPECT_TRUE(scriptedUi().messages.isEmpty()) << scriptedUi().messages.join('|').toStdString();
    // The ID is derived from the main title: lower case, the accent dropped, spaces turned to
    // underscores and _001 appended, giving "ferhenga_kurdi_001".
    EXPECT_EQ(get("edDictID"), QStringLiteral("ferhenga_kurdi_001"));
    EXPECT_TRUE(record.contains(QStringLiteral("<note type=\"hasCommercials\">false</note>")));
    // The hasAudioData note, left unset, is removed from the record entirely.
    EXPECT_FALSE(record.contains(QStringLiteral("hasAudioData")));
    // The first language box gives mainLang and the rest give otherLangs; the codes go into the
    // attributes and the names are joined with "; ".
    EXPECT_TRUE(record.contains(QStringLiteral("mainLang=\"kmr\" otherLangs=\"eng\">Northern Kurdish; English<")));

    c->toEditor();
    // The editor receives the trimmed record and is marked as having unsaved changes.
    EXPECT_EQ(ed->getActText(), record.trimmed());
    EXPECT_TRUE(ed->hasUnsavedChanges());

    c->clearForm();
    // Reading back through the assign mappings restores the fields, the type, the languages and
    // the features, and rebuilds an identical record.
    c->fromEditor();
    EXPECT_EQ(get("edMainTitle"), QStringLiteral("Ferhenga Kurdî"));
    EXPECT_EQ(get("edCreator1"), QStringLiteral("Ann Author"));
    EXPECT_EQ(c->cbDictType->currentText(), QStringLiteral("lookupDict"));
    EXPECT_EQ(c->languages[1]->currentText(), QStringLiteral("eng English"));
    EXPECT_TRUE(c->features[QStringLiteral("hasCommercials")].first->isChecked());
    EXPECT_EQ(c->smRecord->toPlainText(), record);

    // Entries loaded in an editor fill the form only while asked to.
    c->entryShown(QStringLiteral("<biblStruct xmlns=\"http://www.tei-c.org/ns/1.0\" type=\"lookupDict\"><monogr><author>Bea</author></monogr></biblStruct>"));
    // With cbLoadWithEntry off, a shown entry leaves the form unchanged.
    EXPECT_EQ(get("edCreator1"), QStringLiteral("Ann Author"));
    c->cbLoadWithEntry->setChecked(true);
    c->entryShown(QStringLiteral("<biblStruct xmlns=\"http://www.tei-c.org/ns/1.0\" type=\"lookupDict\"><monogr><author>Bea</author></monogr></biblStruct>"));
    EXPECT_EQ(get("edCreator1"), QStringLiteral("Bea"));
}

TEST_F(Collector, missingEditorTemplateOrIdAreSaid)
{
    c->cbDictType->setCurrentText(QStringLiteral("printDict"));
    // The templates contain no printDict entry, so this create gives the first message.
    c->create();
    // No ID has been made, so toEditor gives the second message.
    c->toEditor();
    c->edTargetEditor2->setText(QStringLiteral("4"));
    // Target "4" has no editor in the host, so this create reports the missing editor.
    c->create();
    EXPECT_EQ(scriptedUi().messages, QStringList({QStringLiteral("Could not find a template."), QStringLiteral("Missing ID or Resource Type"),
                                                  QStringLiteral("Can't find editor")}));
}

TEST_F(Collector, bibTexRecordsFromTheClipboard)
{
    // Replacement template named biblStruct, with a {dictType} placeholder filled from the BibTeX
    // entry kind.
    ed->commands()->smEntryTemplates->setPlainText(QStringLiteral(
        "<biblStruct xmlns=\"http://www.tei-c.org/ns/1.0\" name=\"biblStruct\" xml:id=\"{id_01}\" type=\"{dictType}\"><monogr>"
        "<title>{title1}</title><author>{author1}</author></monogr></biblStruct>"));
    // Three entries: a @misc, a @book with an unknown field, and a second, empty entry reusing key
    // d1.
    scriptedUi().clipboard = QStringLiteral("@misc{d1,\n  author = {Ann Author},\n  title = {Online Wb},\n}\n"
                                            "@book{d2,\n  title = {Printed Wb},\n  publisherx = {P},\n}\n@misc{d1,\n}\n");
    c->manyFromClipboard();
    // The repeated d1 entry does not add a third record.
    EXPECT_EQ(c->lbRecords->count(), 2);
    // The created records are put back on the clipboard, joined by CRLF.
    const QStringList records = scriptedUi().clipboard.split(QStringLiteral("\r\n"));
    ASSERT_EQ(records.size(), 2);
    EXPECT_TRUE(records[0].contains(QStringLiteral("type=\"lookupDict\"><monogr><title>Online Wb</title><author>Ann Author</author>")));
    // The template's name attribute is stripped from each created record.
    EXPECT_FALSE(records[0].contains(QStringLiteral("name=\"biblStruct\"")));
    EXPECT_TRUE(records[1].contains(QStringLiteral("type=\"printDict\"")));
    // The unknown field name is reported once, and the record is still created.
    EXPECT_EQ(scriptedUi().messages, QStringList(QStringLiteral("Could not resolve publisherx")));

    scriptedUi().reset();
    scriptedUi().clipboard = QStringLiteral("@misc{d1,\n  author = {Ann Author},\n  title = {Online Wb},\n}\n");
    // fromClipboard fills the form itself from a single entry instead of building records.
    c->fromClipboard();
    EXPECT_EQ(get("edMainTitle"), QStringLiteral("Online Wb"));
    EXPECT_EQ(get("edCreator1"), QStringLiteral("Ann Author"));
}

TEST_F(Collector, fieldKeysFillValues)
{
    set("edCreator1", QStringLiteral("Ann"));
    set("edMainTitle", QStringLiteral("Wb"));
    // F2 in the description field composes its text from the creator and the main title.
    QTest::keyClick(c->fields.value(QStringLiteral("edDescription")), Qt::Key_F2);
    EXPECT_EQ(get("edDescription"), QStringLiteral("Digital Version of Ann's Wb"));
    QTest::keyClick(c->fields.value(QStringLiteral("edAvailability")), Qt::Key_F2);
    EXPECT_EQ(get("edAvailability"), QStringLiteral("Available for academic research purposes only."));
    w->edURL->setText(QStringLiteral("https://example.org/q"));
    // F2 in edURITest copies the browser's URL field into edURIData.
    QTest::keyClick(c->fields.value(QStringLiteral("edURITest")), Qt::Key_F2);
    EXPECT_EQ(get("edURIData"), QStringLiteral("https://example.org/q"));
    QTest::keyClick(c->fields.value(QStringLiteral("edDictID")), Qt::Key_F2);
    EXPECT_EQ(get("edDictID"), QString());
    scriptedUi().clipboard = QStringLiteral("Kurdish Wb\thttps://example.org\tUni\ta@example.org\tIQ\tkmr Northern Kurdish\r\nnext");
    // F3 reads only the first clipboard line, split at tabs: the fourth column fills the contact
    // field and the sixth selects the main language.
    QTest::keyClick(c->fields.value(QStringLiteral("edAbbr")), Qt::Key_F3);
    EXPECT_EQ(get("edContact"), QStringLiteral("a@example.org"));
    EXPECT_EQ(c->languages[0]->currentText(), QStringLiteral("kmr Northern Kurdish"));

    TfrPart part;
    // F2 in a language box opens the part picker; F5 in its edit field puts the selected row back
    // into that box.
    QTest::keyClick(c->languages[2]->lineEdit(), Qt::Key_F2);
    EXPECT_TRUE(part.isVisible());
    part.setPickList({QStringLiteral("deu German"), QStringLiteral("kmr Northern Kurdish")});
    part.lb1->setCurrentRow(1);
    QTest::keyClick(part.Edit1, Qt::Key_F5);
    EXPECT_EQ(c->languages[2]->currentText(), QStringLiteral("kmr Northern Kurdish"));

    QTest::keyClick(w->edWildcardSuffix, Qt::Key_F2);
    EXPECT_EQ(w->edWildcardSuffix->text(), QStringLiteral(".*"));
}

TEST_F(Collector, anArchiveItemStartsADescription)
{
    const QString meta = QStringLiteral("<metadata><identifier>wb1898</identifier><title> Handwörterbuch </title></metadata>");
    // A URL not naming a metadata file, or content that is not metadata, makes fromArchiveItem
    // return false.
    EXPECT_FALSE(c->fromArchiveItem(QStringLiteral("https://example.org/x.xml"), meta));
    EXPECT_FALSE(c->fromArchiveItem(QStringLiteral("https://example.org/meta.xml"), QStringLiteral("<html><title>x</title></html>")));
    set("edCreator1", QStringLiteral("left over"));
    // An accepted item clears leftover fields, trims the title, builds the interface URL from the
    // identifier, sets the type to staticText and fills the accessed date.
    ASSERT_TRUE(c->fromArchiveItem(QStringLiteral("https://example.org/wb1898_meta.xml"), meta));
    EXPECT_EQ(get("edMainTitle"), QString::fromUtf8("Handw\xC3\xB6rterbuch"));
    EXPECT_EQ(get("edURIInterface"), QStringLiteral("https://archive.org/details/wb1898"));
    EXPECT_EQ(get("edCreator1"), QString());
    EXPECT_EQ(c->cbDictType->currentText(), QStringLiteral("staticText"));
    EXPECT_FALSE(get("edAccessed").isEmpty());
}

TEST_F(Collector, wordFormsFromTheClipboard)
{
    WordFormPage* p = w->wordForms;
    scriptedUi().clipboard = QStringLiteral("7/x\tn\tkitêb - kitêbên\n8\tn\tmal - malên\n");
    // F1 pastes the tab-separated lines; the two lines land in rows 1 and 2 below row 0.
    QTest::keyClick(p->sgWordForms, Qt::Key_F1);
    ASSERT_EQ(p->sgWordForms->rowCount(), 3);
    EXPECT_EQ(p->sgWordForms->item(2, 2)->text(), QStringLiteral("mal - malên"));
    p->smWordFormTemplate->setPlainText(QStringLiteral("<templates><entry><orth>{form}</orth><form type=\"inflected\" n=\"{formID}\">"
                                                       "<orth>{form1}</orth><note>{source}</note></form></entry></templates>"));
    p->edInformant->setText(QStringLiteral("Ali"));
    p->sgWordForms->setCurrentCell(1, 2);
    // F3 on row 1 fills the template: column 2 is split at " - " into form and form1, the formID
    // "n_pl" comes from column 1 "n", and the source is the informant.
    QTest::keyClick(p->sgWordForms, Qt::Key_F3);
    EXPECT_EQ(scriptedUi().clipboard, QStringLiteral("<entry><orth>kitêb</orth><form type=\"inflected\" n=\"n_pl\"><orth>kitêbên</orth><note>Ali</note></form></entry>"));
    // F4 builds only a form element, taking n from the first column before its "/" ("7/x" gives 7)
    // and the whole third column as orth.
    QTest::keyClick(p->sgWordForms, Qt::Key_F4);
    EXPECT_EQ(scriptedUi().clipboard, QStringLiteral("<form type=\"inflected\" n=\"7\"><orth>kitêb - kitêbên</orth><note>Ali</note></form>"));
}

TEST_F(Collector, theImageViewerCitesItsPageInTheTargetEditorsLemma)
{
    // The image viewer cites into slot 1, so the same editor is placed there as well.
    host.editorSlots[1] = ed.get();
    TfrImage image;
    image.meBooks->setPlainText(QStringLiteral("Book 1 : {books}/sample/sampleBook.xml"));
    image.loadBooks();
    image.nextPage();
    ed->setActText(QStringLiteral("<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"kitab_001\">\n  <form type=\"lemma\">\n"
                                  "    <orth>kitāb</orth>\n  </form>\n</entry>"));
    // Double-clicking the book title inserts a bibl built from the current page label and the
    // book's quote pattern.
    QTest::mouseDClick(image.books[0].title, Qt::LeftButton);
    EXPECT_TRUE(ed->getActText().contains(QStringLiteral("<bibl>Sample Dict. p. 13</bibl>"))) << ed->getActText().toStdString();

    // The first fetch adds the entry id to the current page, and after prevPage the second fetch
    // adds it to the earlier page. The third fetch repeats the id on that page and only produces
    // the duplicate message.
    image.meMacro->setPlainText(QStringLiteral("fetchIDfromTargetEditor\nprevPage\nfetchIDfromTargetEditor\nfetchIDfromTargetEditor"));
    image.execMacro();
    EXPECT_TRUE(image.books[0].lb->item(1)->text().endsWith(QStringLiteral("*(1)")));   // already there
    EXPECT_TRUE(image.books[0].lb->item(0)->text().endsWith(QStringLiteral("*(1)")));
    EXPECT_TRUE(scriptedUi().messages.contains(QStringLiteral("The same ID cannot be added twice.")));
}
