// The web application builder end to end: a site generated for a dictionary on the private
// server, served by its front, queried in the browser engine like a visitor would.
#include "appBuilder.h"
#include "appBuilderPage.h"
#include "dictionaryImport.h"
#include "pageScript.h"
#include "scriptedUi.h"
#include "testEnv.h"
#include "testServer.h"

#include <Qsci/qsciscintilla.h>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

// Wraps the given entry elements in a minimal TEI document in a temporary folder, imports it into
// a new dictionary on the test server as the server's administrator, and reports whether the
// import created it.
bool importEntries(const QString& dict, const QString& entries)
{
    const QString file = makeTempDir() + QStringLiteral("/site.xml");
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(QStringLiteral("<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><teiHeader/><text><body><div type=\"entries\">%1</div></body></text></TEI>")
                .arg(entries)
                .toUtf8());
    f.close();
    TestServer& s = TestServer::instance();
    NewDictionary d;
    d.host = s.baseUrl();
    d.name = dict;
    d.importFile = file;
    d.splitEvery = QStringLiteral("1000");
    d.adminUser = s.adminUser();
    d.adminPassword = s.adminPassword();
    d.programDir = testProgramDir();
    DictionaryImport import;
    QSignalSpy done(&import, &DictionaryImport::finished);
    import.start(d);
    // The spy is checked before waiting because finished may already have been emitted inside
    // start; wait would then look only for a later emission and time out after 60 seconds. The
    // outcome's created flag is the result.
    return (!done.isEmpty() || done.wait(60000)) && done.first().first().value<ImportOutcome>().created;
}

bool importSmallDictionary(const QString& dict)
{
    // Forty entries, neno1 to neno40, with English translations "word 1" to "word 40".
    QString entries;
    // neno2 alone is released
    for (int i = 1; i <= 40; ++i)
        entries += QStringLiteral("<entry xml:id=\"s%1\"><form type=\"lemma\"><orth>neno%1</orth></form><gramGrp><gram type=\"pos\">noun</gram>"
                                  "</gramGrp><sense><cit type=\"translation\" xml:lang=\"en\"><quote>word %1</quote></cit></sense>%2</entry>")
                       .arg(i)
                       .arg(i == 2 ? QStringLiteral("<fs><f name=\"status\"><symbol value=\"released\"/></f></fs>") : QString());
    return importEntries(dict, entries);
}

// A site built by the builder's own functions, without the page.
QStringList buildSite(const QString& name, const QString& table)
{
    // Fills in the settings the page would collect, derives the standard fields from them and
    // writes the site into the server's webapp folder under its name; the returned list holds the
    // errors and is empty on success. The message from standardFields is not examined.
    SiteSettings s;
    s.interfaceName = name;
    s.table = table;
    s.title = QStringLiteral("Test");
    s.sourceLangName = QStringLiteral("Swahili");
    s.sourceIso = QStringLiteral("sw");
    s.targetLangNames = QStringLiteral("English");
    s.targetIsos = QStringLiteral("en");
    QString message;
    s.fields = standardFields(s, &message);
    const QString templates = testProgramDir() + QStringLiteral("/templates/basex");
    return createWebsite(templates, sitePaths(TestServer::instance().webappDir() + QLatin1Char('/') + name, name), s,
                         createSiteTexts(templates, s, QDate::currentDate()));
}

} // namespace

TEST(AppBuilderServer, generatedSiteIsServedAndAnswersAQueryInTheBrowser)
{
    TestServer& s = TestServer::instance();
    ASSERT_TRUE(s.ok()) << qPrintable(s.error());
    // The dictionary is imported first, because the site queries it by table name.
    ASSERT_TRUE(importSmallDictionary(QStringLiteral("site_dict")));

    AppBuilderPage page;
    page.edInterfaceName->setText(QStringLiteral("test_site"));
    page.edBasexTable->setText(QStringLiteral("site_dict"));
    page.edWebsiteTitle->setText(QStringLiteral("Swahili Test Dictionary"));
    page.edSourceLangName->setText(QStringLiteral("Swahili"));
    page.edIsoLabelSource->setText(QStringLiteral("sw"));
    page.edTargetLangName->setText(QStringLiteral("English"));
    page.edISOLabelTarget->setText(QStringLiteral("en"));
    page.edWebappFolder->setText(s.webappDir());
    page.cbWithCharTable->setChecked(true);
    page.cbHelpTab->setChecked(true);
    // F2 in the field selector fills it with the fields for the entered languages, the English
    // translation among them.
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(page.smFieldSelector, &f2);
    EXPECT_TRUE(page.smFieldSelector->toPlainText().contains(QStringLiteral("Trans. English (=en)")));
    // createFiles fills the editors from the templates; with the help tab chosen, no {help}
    // placeholder remains in the HTML.
    page.createFiles();
    EXPECT_TRUE(page.smHTML->text().contains(QStringLiteral("<option value=\"lem\">Swahili</option>")));
    EXPECT_FALSE(page.smHTML->text().contains(QStringLiteral("{help}")));
    scriptedUi().reset();
    ASSERT_TRUE(page.createWebsite()) << scriptedUi().messages.join(QLatin1Char('|')).toStdString();
    // Each generated file is named from the interface name, the table, or both.
    for (const char* f : {"index.html", "test_site_dict_funcs.js", "test_site_dict.css", "test_site_dict.csstempl", "test_site.xslt",
                          "dict_rest.xqm", "http.xqm", "test_site_create_token_lists.xq"})
        EXPECT_TRUE(QFile::exists(s.webappDir() + QStringLiteral("/test_site/") + QString::fromLatin1(f))) << f;

    // The front reads the new module within a second or two.
    TestHttpReply answer;
    // The request is repeated until it answers 200 or 10 seconds pass; the assertion after it
    // reports the last answer.
    QTest::qWaitFor([&] {
        answer = s.request("GET", QStringLiteral("/test_site/api/query?field=lem&q=neno1"));
        return answer.status == 200;
    }, 10000);
    ASSERT_EQ(answer.status, 200) << answer.text().toStdString();
    EXPECT_TRUE(answer.text().contains(QStringLiteral("class=\"lemma\" lang=\"sw\">neno1<"))) << answer.text().toStdString();
    EXPECT_TRUE(answer.text().contains(QStringLiteral("1 entry for")));
    // the site reads its own dictionary only, whatever a visitor sends
    const TestHttpReply other = s.request("GET", QStringLiteral("/test_site/api/query?field=any&q=*&dict=vrn__users"));
    EXPECT_FALSE(other.text().contains(QStringLiteral("pw=")));

    QWebEngineView view;
    view.resize(1000, 700);
    view.show();
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.load(QUrl(s.baseUrl() + QStringLiteral("/test_site/index.html")));
    ASSERT_TRUE(loaded.wait(20000));
    ASSERT_TRUE(loaded.first().first().toBool());
    EXPECT_EQ(view.title(), QStringLiteral("Swahili Test Dictionary"));
    // Opens the query form, chooses the English field and searches for "word 1*" through the
    // page's own controls.
    runJs(view.page(), QStringLiteral("document.getElementById('btnQuery').click();"
                                      "document.getElementById('slFieldSelect').value='en';"
                                      "document.getElementById('edQuery').value='word 1*';"
                                      "document.getElementById('btnSearch').click();"));
    // If nothing appears within 15 seconds, the failure message is the text of the results area.
    ASSERT_TRUE(QTest::qWaitFor([&] { return runJs(view.page(), QStringLiteral("document.querySelectorAll('.entry').length")).toInt() > 0; },
                                15000))
        << runJs(view.page(), QStringLiteral("document.getElementById('dvResults').textContent")).toString().toStdString();
    // "word 1", "word 10" ... "word 19"
    EXPECT_EQ(runJs(view.page(), QStringLiteral("document.querySelectorAll('.entry').length")).toInt(), 11);
    EXPECT_EQ(runJs(view.page(), QStringLiteral("document.querySelector('.entry .lemma').textContent")).toString(), QStringLiteral("neno1"));
    QTest::qWait(300);
    // The screenshot goes to VARNEL_BUILD_DIR, or to the temporary folder when that is unset.
    view.grab().save(qEnvironmentVariable("VARNEL_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/tests/app_builder_site.png"));

    // A site for released entries shows no other, whatever the visitor's address asks for.
    page.edInterfaceName->setText(QStringLiteral("test_released"));
    // A second site is built from the same page with the released-only option; each query,
    // including those asking for released=0 or false, must find neno2 alone.
    page.cbReleasedOnly->setChecked(true);
    page.createFiles();
    ASSERT_TRUE(page.createWebsite()) << scriptedUi().messages.join(QLatin1Char('|')).toStdString();
    for (const char* query : {"field=lem&q=neno*", "field=lem&q=neno*&released=0", "field=lem&q=neno*&released=false"}) {
        TestHttpReply r;
        QTest::qWaitFor([&] {
            r = s.request("GET", QStringLiteral("/test_released/api/query?") + QString::fromLatin1(query));
            return r.status == 200;
        }, 10000);
        ASSERT_EQ(r.status, 200) << query << r.text().toStdString();
        EXPECT_TRUE(r.text().contains(QStringLiteral("1 entry for"))) << query << r.text().toStdString();
        EXPECT_TRUE(r.text().contains(QStringLiteral(">neno2<"))) << query;
        EXPECT_FALSE(r.text().contains(QStringLiteral(">neno1<"))) << query;
    }
}

// A visitor's wildcard word is matched piece by piece: a word with many stars answers at once,
// and every word finds what the pattern "*" = any letters finds.
TEST(AppBuilderServer, wildcardWordsAnswerQuicklyWithTheSameHits)
{
    TestServer& s = TestServer::instance();
    ASSERT_TRUE(s.ok()) << qPrintable(s.error());
    // Lemmas with repeated letters, regular expression characters, spaces and case differences
    // give the wildcard words below matches to find and matches to miss.
    const QStringList lemmas = {QStringLiteral("qz"), QStringLiteral("aqz"), QStringLiteral("abqz"), QStringLiteral("qzqz"),
                                QStringLiteral("zq"), QStringLiteral("kitabu"), QStringLiteral("Kitabu kitabu"), QStringLiteral("a.b"),
                                QStringLiteral("ab"), QStringLiteral("aab"), QStringLiteral("abab"), QStringLiteral("a(b)+c"),
                                QString(60, QLatin1Char('a')) + QStringLiteral("qy"), QString(45, QLatin1Char('q')) + QStringLiteral("z z")};
    QString entries;
    // Entry ids run w0, w1 and so on in list order, and the lemmas are escaped so they stay text
    // in the XML.
    for (int i = 0; i < lemmas.size(); ++i)
        entries += QStringLiteral("<entry xml:id=\"w%1\"><form type=\"lemma\"><orth>%2</orth></form></entry>").arg(i).arg(lemmas[i].toHtmlEscaped());
    ASSERT_TRUE(importEntries(QStringLiteral("wild_dict"), entries));
    ASSERT_EQ(buildSite(QStringLiteral("wild_site"), QStringLiteral("wild_dict")), QStringList());

    // what the site found when it turned each "*" into ".*" of a regular expression
    auto expected = [&](const QString& word) {
        // The model normalizes the word: spaces are collapsed, letters lowered, every other
        // character escaped, and each "*" turned into ".*", anchored at both ends; a word without
        // "*" must equal the lemma. For "a*b" the pattern is ^a.*b$, which matches ab, aab, abab
        // and a.b but not a(b)+c.
        const QString w = word.simplified().toLower();
        QString pattern = QRegularExpression::escape(w).replace(QStringLiteral("\\*"), QStringLiteral(".*"));
        const QRegularExpression re(QStringLiteral("^") + pattern + QStringLiteral("$"));
        QStringList hits;
        for (const QString& l : lemmas)
            if (w.contains(QLatin1Char('*')) ? re.match(l.simplified().toLower()).hasMatch() : l.simplified().toLower() == w)
                hits << l;
        hits.sort();
        return hits;
    };
    const QString words[] = {"**********qz", "************z z", "*qz", "qz*", "*qz*", "a*b", "ab*ab", "ab*b", "a**b", "*b*a*",
                             "*a.b*", "a(b)+*", "k*t*b*", "KITABU*", "kitabu*kitabu", "ki*bu*ki*bu", "q*z", "qz", "zq*qz"};
    // the front reads the new module within a second or two
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.request("GET", QStringLiteral("/wild_site/api/query?field=lem&q=qz")).status == 200; }, 10000));
    for (const QString& word : words) {
        SCOPED_TRACE(word.toStdString());
        QElapsedTimer timer;
        timer.start();
        const TestHttpReply r = s.request("GET", QStringLiteral("/wild_site/api/query?field=lem&q=") + TestServer::encode(word));
        ASSERT_EQ(r.status, 200) << r.text().toStdString();
        // Each answer must come within 5 seconds, however many stars the word has.
        EXPECT_LT(timer.elapsed(), 5000);
        QStringList hits;
        // The hits are the texts of the elements with class lemma in the answer, sorted the same
        // way as the model's.
        for (auto it = QRegularExpression(QStringLiteral("class=\"lemma\"[^>]*>([^<]*)<")).globalMatch(r.text()); it.hasNext();)
            hits << it.next().captured(1);
        hits.sort();
        EXPECT_EQ(hits, expected(word)) << r.text().toStdString();
    }
    // The model finds something for the many-star word, so the comparison above is not just two
    // empty lists.
    EXPECT_FALSE(expected(QStringLiteral("**********qz")).isEmpty());
}
