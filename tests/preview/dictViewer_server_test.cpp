// The dictionary viewer page against the server: a word looked up in several dictionaries,
// outside text kept out of the query, refusals named, and "dict:" links followed from the
// rendered page into the entry viewer.
#include "TfrDisplay.h"
#include "dictViewerPage.h"
#include "fileutil.h"
#include "pageScript.h"
#include "qstringPrinter.h"
#include "scriptedUi.h"
#include "sha256.h"
#include "testServer.h"
#include "xmlTextEdit.h"
#include "xmltext.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

// Pastes its arguments into the markup unescaped, so callers pass text that is already escaped, as
// the "R&amp;B" sense is; `more` goes after the sense and before the closing tag, which is where
// the extra ptr and note elements sit.
QString entry(const QString& id, const QString& orth, const QString& pos, const QString& sense, const QString& more = {})
{
    return "<entry xml:id=\"" + id + "\"><form type=\"lemma\"><orth>" + orth + "</orth></form><gramGrp><gram type=\"pos\">" + pos
           + "</gram></gramGrp><sense><cit type=\"translation\"><quote>" + sense + "</quote></cit></sense>" + more + "</entry>";
}

// A dictionary with its entries and the user "vera" (password "pw").
void makeDictionary(TestServer& s, const QString& dict, const QString& entries)
{
    // The entries go inside a TEI root that declares the TEI namespace as default, so every pasted
    // entry falls into that namespace.
    const QString doc = "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text><body>" + entries + "</body></text></TEI>";
    // Stores the document under /rest/<dict> as the admin; any status below 300 counts as
    // accepted. A failing ASSERT here returns only from this helper, but the failure is still
    // recorded for the suite.
    ASSERT_LT(s.request("PUT", "/rest/" + dict, doc.toUtf8(), {}, s.adminUser(), s.adminPassword()).status, 300);
    // One user record per call: each dictionary gets its own "vera" element carrying that
    // dictionary's name and the sha256Encrypt result of "pw", which is the same value the page's
    // login sends in SetUp.
    const QByteArray user =
        QStringLiteral("<user name=\"vera\" dict=\"%1\" pw=\"%2\" dt=\"\"/>").arg(dict, sha256Encrypt("pw")).toUtf8();
    ASSERT_LT(s.request("POST", "/vrn_users", user, {{"Content-Type", "application/xml"}}, s.adminUser(), s.adminPassword()).status,
              300);
}

// Server data is written once for the whole suite, while each test gets a fresh page and a cleared
// scripted UI, so results and messages never carry over between tests.
class DictViewerTest : public ::testing::Test {
protected:
    // Runs once before the first test. The two dictionaries are linked on purpose: c_rb's ptr
    // targets t_dar with anchor f2, which matches the note marked ana="#f2". Likewise ex_1 is a
    // loose example whose quote is marked "#f1".
    static void SetUpTestSuite()
    {
        TestServer& s = TestServer::instance();
        // Without a running server every test would fail on its first request, so the suite stops
        // here with the server's own error.
        ASSERT_TRUE(s.ok()) << qPrintable(s.error());
        makeDictionary(s, "arz_eng_006",
                       entry("c_bet", QString::fromUtf8("bēt"), "noun", "house, home")
                           + entry("c_bayyit", "bayyit", "verb", "to house; to lodge")
                           + entry("c_star", "*bēt", "noun", "house")
                           + entry("c_rb", "ar-bi", "noun", "R&amp;B music, don't",
                                   "<ptr target=\"dict:aeb_eng_001__v001/sid=t_dar#f2\"/>")
                           + "<cit type=\"example\" xml:id=\"ex_1\"><quote ana=\"#f1\">il-bēt kibīr</quote></cit>");
        makeDictionary(s, "aeb_eng_001__v001",
                       entry("t_dar", "dār", "noun", "house", "<note ana=\"#f2\">plural dyār</note>")
                           + entry("t_dwira", "dwīra", "noun", "small house"));
    }

    // The login callback captures the base URL by value and hands out the same user and hash that
    // makeDictionary stored, so every look-up runs as "vera".
    void SetUp() override
    {
        scriptedUi().reset();
        const QString rest = TestServer::instance().baseUrl();
        page = std::make_unique<DictViewerPage>([rest] { return ViewerLogin{rest, "vera", sha256Encrypt("pw")}; }, nullptr);
        page->widget()->resize(900, 600);
    }
    // The widget was made without a parent, so it is deleted explicitly here, before the page
    // object itself goes.
    void TearDown() override
    {
        delete page->widget();
        page.reset();
        scriptedUi().reset();
    }

    // Sets all four inputs before pressing Return in the query field, because the look-up reads
    // the places, field, part of speech and word together. The defaults "sense" and "noun" are
    // what most expectations rely on.
    void lookUp(const QString& places, const QString& word, const QString& field = "sense", const QString& pos = "noun")
    {
        page->edCrossDictSelector->setText(places);
        page->cbFields->setCurrentText(field);
        page->cbPos->setCurrentText(pos);
        page->cmQuery->setText(word);
        QTest::keyClick(page->cmQuery, Qt::Key_Return);
    }
    // Collects "tablename/entryid" from every child of each dict element with this name. A place
    // named twice therefore yields its entries twice; for example "Tunis, Tunis" gives four items
    // from two entries.
    QStringList ids(const QString& place) const
    {
        QStringList out;
        for (const XmlNode& e : sns(page->chXMLResult->text(), "/doc/dict[@name='" + place + "']/*"))
            out << e.attribute("tablename") + "/" + e.attribute("entryid");
        return out;
    }

    std::unique_ptr<DictViewerPage> page;
};

// Polls the page's visible text for up to 20 s and returns false on timeout. Only containment is
// checked, so the text can sit anywhere on the page.
bool shows(QWebEnginePage* p, const QString& text)
{
    return QTest::qWaitFor([&] { return runJs(p, "document.body ? document.body.innerText : ''").toString().contains(text); },
                           20000);
}

} // namespace

TEST_F(DictViewerTest, aWordIsLookedUpInEveryNamedDictionaryAndRendered)
{
    page->cbMultiDictsStyle->setCurrentText("styles/single_feature__v001.xsl");  // nothing to render yet
    page->cbMultiDictsStyle->setCurrentText("styles/multi_dicts__v001.xsl");
    // With no result yet, style changes must not report anything.
    EXPECT_TRUE(scriptedUi().messages.isEmpty());
    // "Nowhere" matches no place and is dropped without a message, while Tunis is queried once per
    // mention.
    lookUp("Cairo, Nowhere, Tunis, Tunis", "house");
    EXPECT_TRUE(scriptedUi().messages.isEmpty()) << qPrintable(scriptedUi().messages.join("|"));
    // Verb and starred headwords are left out; "small house" has the word too.
    EXPECT_EQ(ids("Cairo"), QStringList({"arz_eng_006/c_bet"}));
    // Three dict elements: one for Cairo and one for each Tunis; Nowhere gives none.
    EXPECT_EQ(sns(page->chXMLResult->text(), "/doc/dict").size(), 3);
    EXPECT_EQ(ids("Tunis"), QStringList({"aeb_eng_001__v001/t_dar", "aeb_eng_001__v001/t_dwira",
                                         "aeb_eng_001__v001/t_dar", "aeb_eng_001__v001/t_dwira"}));
    // Either of two numeric character references is accepted for the headword in the HTML text.
    EXPECT_TRUE(page->chHTMLResult->text().contains("&#x1E13;") || page->chHTMLResult->text().contains("&#x113;"))
        << qPrintable(page->chHTMLResult->text().left(400));  // bēt, written as references
    // The web view loads asynchronously, so the test waits until the rendered body shows the
    // headword.
    EXPECT_TRUE(shows(page->wbDictViewer->page(), QString::fromUtf8("bēt")));
    // Another style renders the same result again; a name that is no file changes nothing.
    const QString html = page->chHTMLResult->text();
    // A style path that names no file leaves the previous HTML exactly as it was.
    page->cbMultiDictsStyle->setCurrentText("styles/none.xsl");
    EXPECT_EQ(page->chHTMLResult->text(), html);
    page->cbMultiDictsStyle->setCurrentText(mkps({"styles", "single_feature__v001.xsl"}));
    EXPECT_NE(page->chHTMLResult->text(), html);
    EXPECT_FALSE(page->chHTMLResult->text().contains("<h2>"));  // that style knows no places

    // With the part of speech set to "verb", only c_bayyit remains, because its sense "to house;
    // to lodge" contains "house" as a whole word.
    lookUp("Cairo", "house", "sense", "verb");
    EXPECT_EQ(ids("Cairo"), QStringList({"arz_eng_006/c_bayyit"}));
    lookUp("Cairo", "hous", "sense", "verb");  // found in the field, but no word of the entry
    EXPECT_TRUE(ids("Cairo").isEmpty());
    // The "lemma" field searches the headword instead of the sense, so "bayyit" finds the same
    // verb entry.
    lookUp("Cairo", "bayyit", "lemma", "verb");
    EXPECT_EQ(ids("Cairo"), QStringList({"arz_eng_006/c_bayyit"}));
}

TEST_F(DictViewerTest, theWordNeverBecomesQueryCode)
{
    // The stored sense is escaped as "R&amp;B" in the markup, but the plain word "R&B" typed by
    // the user must still match it.
    lookUp("Cairo", "R&B");
    EXPECT_EQ(ids("Cairo"), QStringList({"arz_eng_006/c_rb"}));
    lookUp("Cairo", "don't");
    EXPECT_EQ(ids("Cairo"), QStringList({"arz_eng_006/c_rb"}));
    // Each word tries to close the string literal early, either to make the condition always true
    // or to reach the other collection. If any of them ran as query code, the Cairo result would
    // not be empty.
    for (const QString& word : {QString("x\") or true() or (\""), QString("x')]|collection('aeb_eng_001__v001')//*[('"),
                                QString("\"]/..//*[\"\"=\"")}) {
        lookUp("Cairo", word);
        EXPECT_TRUE(scriptedUi().messages.isEmpty()) << qPrintable(word + ": " + scriptedUi().messages.join("|"));
        EXPECT_TRUE(ids("Cairo").isEmpty()) << qPrintable(word);
    }
}

TEST_F(DictViewerTest, aDictionaryTheUserMayNotReadIsNamed)
{
    // Only arz_eng_006 and aeb_eng_001__v001 exist on the server. The refusal for Baghdad is
    // reported as one message starting with the place and its dictionary, and Cairo is still
    // answered.
    lookUp("Baghdad, Cairo", "house");
    ASSERT_EQ(scriptedUi().messages.size(), 1);
    EXPECT_TRUE(scriptedUi().messages[0].startsWith("Baghdad (acm_baghdad): ")) << qPrintable(scriptedUi().messages[0]);
    EXPECT_EQ(ids("Cairo"), QStringList({"arz_eng_006/c_bet"}));

    // Without a known place nothing is sent and the empty document is shown.
    scriptedUi().reset();
    // No known place means no request at all, and the result is an empty doc element.
    lookUp("Atlantis", "house");
    EXPECT_EQ(page->chXMLResult->text(), "<doc></doc>");
    EXPECT_TRUE(scriptedUi().messages.isEmpty());

    // F2 names the usual five places; Enter there looks the word up too.
    QTest::keyClick(page->edCrossDictSelector, Qt::Key_F2);
    EXPECT_EQ(page->edCrossDictSelector->text(), QString::fromUtf8("Salé, Tunis, Cairo, Damascus, Baghdad"));
    // The query field still holds "house" from the first look-up, and Return in the place field
    // searches for that word.
    QTest::keyClick(page->edCrossDictSelector, Qt::Key_Return);
    // All five places get a dict element, including the three whose look-up failed.
    EXPECT_EQ(sns(page->chXMLResult->text(), "/doc/dict").size(), 5);
    EXPECT_EQ(ids("Tunis").size(), 2);
    EXPECT_EQ(scriptedUi().messages.size(), 1);  // the three places without a dictionary here, in one message
    // The failing places are Salé, Damascus and Baghdad. Joined into one message, three lines give
    // two "\r\n" separators.
    EXPECT_EQ(scriptedUi().messages.value(0).count("\r\n"), 2);
}

TEST_F(DictViewerTest, dictLinksShowTheirRecordsWithTheFeatureMarked)
{
    // The entry viewer the followed records are expected to appear in; it must exist for the whole
    // test.
    TfrDisplay display;
    // An address that does not start with the dict: scheme is refused with false.
    EXPECT_FALSE(page->followDictLink("http://example.org/"));
    // Two items are joined by "%20": the loose example ex_1 with anchor f1, and t_dar with anchor
    // f2. The document built from them is read back from the scripted clipboard.
    ASSERT_TRUE(page->followDictLink("dict:arz_eng_006/sid=ex_1#f1%20dict:aeb_eng_001__v001/sid=t_dar#f2"));
    const QString doc = scriptedUi().clipboard;
    EXPECT_EQ(sns(doc, "/doc/item").size(), 2) << qPrintable(doc);
    // The element whose ana names the link's anchor gets "#vf_hl" added to its ana.
    EXPECT_TRUE(doc.contains("ana=\"#f1 #vf_hl\""));
    EXPECT_TRUE(doc.contains("ana=\"#f2 #vf_hl\""));
    // No "xml:" text may remain, so the records' xml:id attributes must be gone from the shown
    // document.
    EXPECT_FALSE(doc.contains("xml:"));
    EXPECT_TRUE(shows(display.wbDisplay->page(), QString::fromUtf8("plural dyār")));

    // A record that is not there is named; an id that is no name never reaches another route.
    scriptedUi().reset();
    // Two items: a missing id, and an id shaped like a path. The test expects exactly one message,
    // naming the missing record, and no items in the clipboard.
    page->followDictLink("dict:arz_eng_006/sid=nothing#f1 dict:arz_eng_006/sid=../../rest#x");
    EXPECT_EQ(scriptedUi().messages.size(), 1);
    EXPECT_TRUE(scriptedUi().messages.value(0).contains("Could not resolve arz_eng_006/nothing"));
    EXPECT_EQ(sns(scriptedUi().clipboard, "/doc/item").size(), 0);

    // A click on a dict: link of the rendered result.
    scriptedUi().reset();
    // "music" finds only c_rb, whose ptr becomes the dict: link that the script then clicks in the
    // rendered page.
    lookUp("Cairo", "music");
    QWebEnginePage* p = page->wbDictViewer->page();
    ASSERT_TRUE(shows(p, "ar-bi"));
    runJs(p, "document.querySelector('a[href^=\"dict:\"]').click()");
    // The click goes through the browser page, so the test waits up to 10 s for t_dar to appear in
    // the clipboard.
    ASSERT_TRUE(QTest::qWaitFor([] { return scriptedUi().clipboard.contains("t_dar"); }, 10000));
    EXPECT_TRUE(scriptedUi().clipboard.contains("#f2 #vf_hl"));
}
