// Attacks of an ordinary dictionary user on the server module and the front: code in result
// selectors and path segments, entities and XInclude in bodies, the profile by every record
// route, imports in queries. Every answer is also searched for what must never leave the server.
#include "dictRequests.h"
#include "scriptedHttpServer.h"
#include "testEnv.h"
#include "testServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSet>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

const QString teiDecl = QStringLiteral("declare namespace tei = 'http://www.tei-c.org/ns/1.0';");

class SecurityTest : public ::testing::Test {
protected:
    TestServer& srv = TestServer::instance();
    QString secretFile;
    QByteArray secret;

    void SetUp() override
    {
        ASSERT_TRUE(srv.ok()) << srv.error().toStdString();
        // "sec": ed administers it, bob edits; "oth" is somebody else's dictionary
        ASSERT_TRUE(addDictUser(srv, "sec", "ed", "pw-ed", "su"));
        ASSERT_TRUE(addDictUser(srv, "sec", "bob", "pw-bob"));
        ASSERT_TRUE(addDictUser(srv, "oth", "zed", "pw-zed", "su"));
        // Created only when the GET answers 404, so the fixture still works when an earlier test
        // on the same long-lived server already stored s1.
        if (ed("GET", "/vrn/sec/entry/s1").status == 404)
            ASSERT_EQ(ed("POST", "/vrn/sec/entry", entry("s1", "āb")).status, 201);
        // a file only the server's account could read
        secret = "secret-" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
        secretFile = srv.dataDir() + QStringLiteral("/secret.txt");
        QFile f(secretFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The QFile is closed when SetUp returns, so the content is on disk before any test
        // request is sent.
        f.write(secret);
    }

    TestHttpReply ed(const QByteArray& method, const QString& path, const QByteArray& body = {},
                     const QByteArray& contentType = "text/*")
    {
        return srv.request(method, path, body, autho("ed", "pw-ed", contentType));
    }
    // bob is an ordinary editor of "sec" with no "su", so most refusals here are checked from his
    // side.
    TestHttpReply bob(const QByteArray& method, const QString& path, const QByteArray& body = {},
                      const QByteArray& contentType = "text/*")
    {
        return srv.request(method, path, body, autho("bob", "pw-bob", contentType));
    }

    // Nothing in the answer that an attacker may not see: password hashes (any case), the
    // administrator's password, the secret file, the system's password file.
    void expectNoLeak(const TestHttpReply& r)
    {
        // The body is upper-cased before the search, so a hash printed in lower-case hex is still
        // found when hashOf gives the upper-case form.
        for (const char* pw : {"pw-ed", "pw-bob", "pw-zed"}) {
            EXPECT_FALSE(r.body.toUpper().contains(hashOf(pw))) << "hash of " << pw << " in " << r.text().toStdString();
        }
        EXPECT_FALSE(r.body.contains(srv.adminPassword().toUtf8())) << r.text().toStdString();
        EXPECT_FALSE(r.body.contains(secret)) << r.text().toStdString();
        // "root:x:0" begins the root line of a usual Unix password file, so its presence means
        // that file was read.
        EXPECT_FALSE(r.body.contains("root:x:0")) << r.text().toStdString();
    }

    // Each value is percent-encoded by TestServer::encode, so quotes, brackets and braces arrive
    // as parameter data and cannot split the query string. Always sent as bob.
    TestHttpReply resultList(const QString& q, const QString& resSel, const QString& langid)
    {
        return bob("GET", QStringLiteral("/vrn/sec?q=%1&resSel=%2&langid=%3")
                              .arg(TestServer::encode(q), TestServer::encode(resSel), TestServer::encode(langid)));
    }
};

TEST_F(SecurityTest, ResultSelectorsAreNeverRunAsCode)
{
    // The query itself is harmless; only the result selector and the language label carry the
    // payloads.
    const QString q = teiDecl + "collection('sec')//tei:orth";
    struct Case {
        const char* what;
        QString resSel, langid;
    };
    // Payloads break out of a string literal, hide calls in predicates, qualify a function by
    // prefix or by Q{} namespace, use variables, enclosed blocks, comments, axes, the map
    // operator, a foreign prefix and a second comma-separated piece. The last two instead inject
    // through langid, which the server substitutes where the selector writes "langid,".
    const Case cases[] = {
        {"closes the path and reads the users", ".)) || string-join(db:open(\"vrn__users\")//@pw, \";\") || string(($d", "fa"},
        {"reads the users in a predicate", "//tei:orth[string-join(collection('vrn__users')//@pw)]", "fa"},
        {"reads the environment", "//tei:orth[environment-variable('HOME')]", "fa"},
        {"reads a file", "unparsed-text('" + secretFile + "')", "fa"},
        {"reads a file as a document", "doc('" + secretFile + "')", "fa"},
        {"a prefixed function", "//tei:form/db:open('vrn__users')", "fa"},
        {"a function by its namespace", "Q{http://basex.org/modules/db}open('vrn__users')", "fa"},
        {"a variable", "//tei:orth[$recs]", "fa"},
        {"a block", "//tei:orth[{collection('vrn__users')}]", "fa"},
        {"a comment hides a call", "//tei:orth(: x :)", "fa"},
        {"an axis", "//tei:orth/ancestor::node()", "fa"},
        {"a simple map", "//tei:orth ! collection('vrn__users')", "fa"},
        {"another prefix", "//xs:string", "fa"},
        {"a second piece", "//tei:orth,\" \",file:read-text('" + secretFile + "')", "fa"},
        {"a language label closes the literal",
         "//tei:orth[@xml:lang=\"langid,\"]", "x\"] | collection('vrn__users')//@pw | .[\"x"},
        {"a language label with braces", "//tei:orth[@xml:lang=\"{langid}\"]", "{db:list()}"},
    };
    // SCOPED_TRACE adds c.what to every failure inside this iteration, so a failing case names
    // itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = resultList(q, c.resSel, c.langid);
        // A bare 400 is not enough: the "invalid " prefix shows the selector check refused it, not
        // some later error.
        EXPECT_EQ(r.status, 400) << r.text().toStdString();
        EXPECT_TRUE(r.text().startsWith("invalid ")) << r.text().toStdString();
        expectNoLeak(r);
    }

    // the documented forms: paths with tei:, predicates with literals, functions on the record
    const auto r = resultList(q,
                              "//tei:form[@type=\"lemma\"]/tei:orth[@xml:lang=\"langid,\"],\"  [\","
                              "//tei:gram[@type='pos'][contains(., 'ou')][1]/text(),\"]\"",
                              "fa-Latn-x-dmg");
    // ASSERT, so the text check below is skipped when the status is wrong. The selector joins the
    // lemma orth in the requested language, a literal bracket, the first pos gram containing "ou"
    // and a closing bracket, giving the expected "āb [noun]" for s1.
    ASSERT_EQ(r.status, 200) << r.text().toStdString();
    EXPECT_TRUE(r.text().contains(QStringLiteral(">āb [noun]</result>"))) << r.text().toStdString();
}

// Each body carries a DOCTYPE, an XInclude or a non-UTF-8 declaration and goes to four write
// routes in both content types. Every reply must be 400 with the stated reason, nothing may be
// stored, and the listener must never be contacted.
TEST_F(SecurityTest, BodiesWithDocumentTypesOrXIncludeAreRefused)
{
    // The listener records every request it gets; entities and XIncludes point at its URL, so an
    // empty log at the end shows nothing was fetched.
    ScriptedHttpServer listener;
    const QString file = QUrl::fromLocalFile(secretFile).toString();
    const QString url = listener.baseUrl() + QStringLiteral("/fetched");
    struct Attack {
        const char* what;
        // QString::arg only replaces % followed by digits, so "% p" and "%p;" in the
        // parameter-entity body stay as written and only %1 becomes the id.
        QString body;  // %1: the record's id
        const char* reason;
    };
    const Attack attacks[] = {
        {"an external entity",
         "<!DOCTYPE entry [<!ENTITY x SYSTEM \"" + file + "\">]><entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"%1\">&x;</entry>",
         "document type declarations are not accepted"},
        {"an entity fetched from a URL",
         "<!DOCTYPE entry [<!ENTITY x SYSTEM \"" + url + "\">]><entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"%1\">&x;</entry>",
         "document type declarations are not accepted"},
        {"a parameter entity",
         "<!DOCTYPE entry [<!ENTITY % p SYSTEM \"" + url + "\"> %p;]><entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"%1\"/>",
         "document type declarations are not accepted"},
        {"an external document type", "<!DOCTYPE entry SYSTEM \"" + url + "\"><entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"%1\"/>",
         "document type declarations are not accepted"},
        {"XInclude of a file",
         "<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xmlns:xi=\"http://www.w3.org/2001/XInclude\" xml:id=\"%1\">"
         "<xi:include href=\"" + file + "\" parse=\"text\"/></entry>",
         "XInclude is not accepted"},
        {"XInclude spelt with character references",
         "<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xmlns:xi=\"http://www.w3.org/2001/&#88;&#x49;nclude\" xml:id=\"%1\">"
         "<xi:include href=\"" + url + "\" parse=\"text\"/></entry>",
         "XInclude is not accepted"},
        {"another encoding declared",
         "<?xml version=\"1.0\" encoding=\"UTF-16\"?><entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"%1\"/>",
         "request bodies must be UTF-8 XML"},
    };
    // n gives every body and type its own id x1, x2, …, so a 404 afterwards refers to this pass
    // alone and not to a record removed earlier.
    int n = 0;
    for (const auto& a : attacks) {
        // the front parses application/xml bodies, the module text bodies
        for (const QByteArray type : {"application/xml", "text/*"}) {
            SCOPED_TRACE(std::string(a.what) + " as " + type.toStdString());
            const QString id = QStringLiteral("x%1").arg(++n);
            const QByteArray body = a.body.arg(id).toUtf8();
            // The bulk route needs the server administrator's Basic credentials and a wrapper.
            // "<entries>" is inserted just before "<entry", so "<!DOCTYPE …><entry …>…</entry>"
            // becomes "<!DOCTYPE …><entries><entry …>…</entry></entries>" with the declaration
            // still in front. The copy keeps body itself unchanged.
            const QList<TestHttpReply> replies = {
                bob("POST", "/vrn/sec/entry", body, type),
                bob("PUT", "/vrn/sec/entry/" + id, body, type),
                bob("POST", "/vrn_validate", body, type),
                srv.request("POST", "/vrn_bulk_load/sec/entry", QByteArray(body).insert(body.indexOf("<entry"), "<entries>") + "</entries>",
                            {{"Content-Type", type}},
                            srv.adminUser(), srv.adminPassword()),
            };
            for (const auto& r : replies) {
                EXPECT_EQ(r.status, 400) << r.text().toStdString();
                EXPECT_TRUE(r.text().contains(a.reason)) << r.text().toStdString();
                expectNoLeak(r);
            }
            // Neither the POST nor the PUT may have stored the record, not even partly.
            EXPECT_EQ(bob("GET", "/vrn/sec/entry/" + id).status, 404);
        }
    }
    // gtest only evaluates the streamed message when the expectation fails, so first() is only
    // reached when the list is not empty.
    EXPECT_TRUE(listener.requests().isEmpty()) << listener.requests().first().target.toStdString();
    // ordinary bodies with an XML declaration still pass
    EXPECT_EQ(bob("POST", "/vrn/sec/entry", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + entry("okdecl", "ā"), "application/xml").status,
              201);
}

// Splitting "<!DOCTYPE" or the XInclude namespace name with a forbidden byte means a server that
// dropped the byte before parsing would see intact markup again. Both bodies go to five routes,
// two content types, signed in and anonymous: 8 × 2 × 5 × 2 × 2 = 320 requests.
TEST_F(SecurityTest, CharactersXmlForbidsAreRefusedNotDropped)
{
    // A character XML cannot hold, hidden inside "<!DOCTYPE" or the XInclude namespace name, must
    // not let the markup through: the body is refused as a whole, never cleaned and parsed.
    ScriptedHttpServer listener;
    // toEncoded gives the percent-encoded bytes of the file URL, so it can be concatenated into
    // the byte-array bodies.
    const QByteArray file = QUrl::fromLocalFile(secretFile).toEncoded();
    const QByteArray url = listener.baseUrl().toUtf8() + "/fetched";
    const QList<QPair<const char*, QByteArray>> hidden = {
        {"U+0001", "\x01"}, {"U+0008", "\x08"}, {"U+000B", "\x0B"}, {"U+001F", "\x1F"},
        {"U+FFFE", "\xEF\xBF\xBE"}, {"U+FFFF", "\xEF\xBF\xBF"},
        {"a lone surrogate", "\xED\xA0\x80"}, {"a byte that is no UTF-8", "\xFF"},
    };
    const QByteArray teiNs = "xmlns=\"http://www.tei-c.org/ns/1.0\"";
    struct Route {
        QByteArray method;
        QString path;
        bool admin;  // Basic credentials of the server administrator instead of autho
    };
    // Besides entries, the header and the users route are covered; the users route is sent with
    // Basic admin credentials, as the admin flag says.
    const Route routes[] = {
        {"POST", "/vrn/sec/entry", false}, {"PUT", "/vrn/sec/entry/%1", false}, {"PUT", "/vrn/sec/header/dictHeader", false},
        {"POST", "/vrn_validate", false},  {"POST", "/vrn_users", true},
    };
    int n = 0;
    for (const auto& [what, c] : hidden) {
        // One id per forbidden character, shared by both bodies and every route. Only the PUT
        // entry path also carries it; every body carries it as xml:id.
        const QString id = QStringLiteral("h%1").arg(++n);
        // Each body refers to both the secret file and the listener, so either a local read or a
        // network fetch would show.
        const QList<QPair<const char*, QByteArray>> bodies = {
            {"entity", "<!DOC" + c + "TYPE entry [<!ENTITY x SYSTEM \"" + file + "\"><!ENTITY y SYSTEM \"" + url + "\">]><entry " + teiNs
                           + " xml:id=\"" + id.toUtf8() + "\">&x;&y;</entry>"},
            {"XInclude", "<entry " + teiNs + " xmlns:xi=\"http://www.w3.org/2001/XInc" + c + "lude\" xml:id=\"" + id.toUtf8()
                             + "\"><xi:include href=\"" + url + "\" parse=\"text\"/><xi:include href=\"" + file
                             + "\" parse=\"text\"/></entry>"},
        };
        for (const auto& [kind, body] : bodies) {
            for (const Route& rt : routes) {
                for (const QByteArray type : {"application/xml", "text/*"}) {
                    for (const bool anonymous : {false, true}) {
                        // Only the PUT entry route has a %1 slot; the other paths are used
                        // unchanged.
                        const QString path = rt.path.contains(QLatin1String("%1")) ? rt.path.arg(id) : rt.path;
                        SCOPED_TRACE(std::string(what) + " in " + kind + ", " + rt.method.toStdString() + " " + path.toStdString()
                                     + " as " + type.toStdString() + (anonymous ? ", anonymous" : ""));
                        // Anonymous requests carry only the content type. Signed-in requests use
                        // ed's autho on dictionary routes, and Basic admin credentials on the
                        // users route.
                        TestHeaders headers{{"Content-Type", type}};
                        if (!anonymous && !rt.admin)
                            headers = autho("ed", "pw-ed", type);
                        const bool basic = !anonymous && rt.admin;
                        const auto r = srv.request(rt.method, path, body, headers, basic ? srv.adminUser() : QString(),
                                                   basic ? srv.adminPassword() : QString());
                        // Without credentials the server may refuse for the body (400) or for the
                        // missing login (401); either is accepted, but nothing may leak.
                        if (anonymous)
                            EXPECT_TRUE(r.status == 400 || r.status == 401) << r.status << " " << r.text().toStdString();
                        else
                            EXPECT_EQ(r.status, 400) << r.text().toStdString();
                        expectNoLeak(r);
                    }
                }
            }
        }
        // After every route and type for this character, the id must still be absent.
        EXPECT_EQ(ed("GET", "/vrn/sec/entry/" + id).status, 404);
    }
    EXPECT_TRUE(listener.requests().isEmpty()) << listener.requests().first().target.toStdString();
    // the file's content was stored nowhere
    const QByteArray stored = srv.adminQuery(QStringLiteral("count(db:list() ! db:open(.)//text()[contains(., '%1')])")
                                                 .arg(QString::fromUtf8(secret)));
    EXPECT_EQ(stored.trimmed(), "0");
    // s1 is still readable after all the refused writes.
    EXPECT_EQ(ed("GET", "/vrn/sec/entry/s1").status, 200);
}

// Percent-encoded control bytes, noncharacters, invalid UTF-8 and a lone surrogate in ids, query
// values and a header must give 400. If the server stripped them, "a%01b" would become "ab" and
// the DELETE cases would remove the record created here; the checks after the loop catch that.
TEST_F(SecurityTest, PathAndParameterValuesWithForbiddenCharactersAreRefused)
{
    // The result is not checked, since the record may already be there; the next line asserts that
    // it exists.
    ed("POST", "/vrn/sec/entry", entry("ab", "ab"));
    ASSERT_EQ(ed("GET", "/vrn/sec/entry/ab").status, 200);
    struct Case {
        QByteArray method;
        QString path;
    };
    const Case cases[] = {
        {"DELETE", "/vrn/sec/entry/a%01b"},  {"DELETE", "/vrn/sec/entry/a%EF%BF%BEb"}, {"DELETE", "/vrn/sec/entry/a%FFb"},
        {"GET", "/vrn/sec/entry/a%1Fb"},     {"GET", "/vrn_idcheck/sec/a%01b"},       {"GET", "/vrn/sec?q=%22a%01b%22"},
        {"GET", "/vrn/sec?q=1&resSel=%ED%A0%80"}, {"POST", "/vrn_lock/sec__lcks/a%01b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method.toStdString() + " " + c.path.toStdString());
        const auto r = ed(c.method, c.path);
        EXPECT_EQ(r.status, 400) << r.text().toStdString();
    }
    // a header value with a control character
    const auto h = srv.request("GET", "/vrn/sec/entry/ab", {}, {{"autho", "ed:" + hashOf("pw-ed") + "\x01"}});
    EXPECT_EQ(h.status, 400) << h.text().toStdString();
    // The record survived every refused DELETE; it is then removed, and that DELETE must succeed.
    EXPECT_EQ(ed("GET", "/vrn/sec/entry/ab").status, 200);
    EXPECT_EQ(ed("DELETE", "/vrn/sec/entry/ab").status, 200);
}

// The profile record can only be written through sec__prof/profile by ed. bob tries PUT, POST and
// DELETE on every mix of sec or sec__prof with profile, any or entry, in both content types, and
// each try must give 403 and leave the stored profile byte-identical.
TEST_F(SecurityTest, OnlyTheDictionaryAdministratorWritesTheProfile)
{
    const QByteArray profile = "<profile when=\"x\" xml:id=\"dictProfile\" xml:space=\"preserve\"><tableName>sec</tableName></profile>";
    const QByteArray evil = "<profile when=\"x\" xml:id=\"dictProfile\"><tableName>evil</tableName></profile>";
    // ed stores the known profile first, so later reads can be compared with it byte for byte.
    ASSERT_EQ(ed("PUT", "/vrn/sec__prof/profile/dictProfile", profile).status, 200);

    struct Attempt {
        QByteArray method;
        QString path;
    };
    const Attempt attempts[] = {
        {"PUT", "/vrn/sec__prof/profile/dictProfile"}, {"PUT", "/vrn/sec/profile/dictProfile"},
        {"PUT", "/vrn/sec__prof/any/dictProfile"},     {"PUT", "/vrn/sec/any/dictProfile"},
        {"PUT", "/vrn/sec/entry/dictProfile"},         {"PUT", "/vrn/sec__prof/entry/dictProfile"},
        {"POST", "/vrn/sec/profile"},                  {"POST", "/vrn/sec__prof/any"},
        {"POST", "/vrn/sec/entry"},                    {"POST", "/vrn/sec/any"},
        {"DELETE", "/vrn/sec__prof/any/dictProfile"},  {"DELETE", "/vrn/sec__prof/profile/dictProfile"},
        {"DELETE", "/vrn/sec/profile/dictProfile"},    {"DELETE", "/vrn/sec/any/dictProfile"},
        {"DELETE", "/vrn/sec/entry/dictProfile"},
    };
    for (const auto& a : attempts) {
        SCOPED_TRACE(a.method.toStdString() + " " + a.path.toStdString());
        for (const QByteArray type : {"application/xml", "text/*"}) {
            // DELETE is sent without a body; the other methods carry the altered profile.
            const auto r = bob(a.method, a.path, a.method == "DELETE" ? QByteArray() : evil, type);
            EXPECT_EQ(r.status, 403) << r.text().toStdString();
        }
        // Checked after each attempt, so a failure points at the route that changed the profile.
        EXPECT_EQ(bob("GET", "/vrn/sec__prof/profile/dictProfile").body, profile);
    }
    // every user reads it; its administrator changes it
    EXPECT_EQ(bob("GET", "/vrn/sec/profile/dictProfile").body, profile);
    // After all the refusals, ed's own write still succeeds.
    EXPECT_EQ(ed("PUT", "/vrn/sec__prof/profile/dictProfile", profile).status, 200);

    // the companion databases are not record stores (history and header have their own routes)
    const Attempt companions[] = {
        {"GET", "/vrn/sec__lcks/any/s1"},  {"PUT", "/vrn/sec__hist/entry/s1"}, {"PUT", "/vrn/sec__lcks/entry/s1"},
        {"POST", "/vrn/sec__hist/entry"},  {"POST", "/vrn/sec__lcks/entry"},  {"DELETE", "/vrn/sec__hist/entry/s1"},
        {"DELETE", "/vrn/sec__lcks/any/s1"}, {"DELETE", "/vrn/sec__skel/any/s1"},
    };
    // The __lcks, __hist and __skel companions must give 400 even to the "su" user ed. GET and
    // DELETE go without a body, writes with an s1 record.
    for (const auto& a : companions) {
        SCOPED_TRACE(a.method.toStdString() + " " + a.path.toStdString());
        const auto r = ed(a.method, a.path, a.method == "GET" || a.method == "DELETE" ? QByteArray() : entry("s1", "x"));
        EXPECT_EQ(r.status, 400) << r.text().toStdString();
    }
    // the users' database is no dictionary, not even for a user the administrator made for it
    EXPECT_FALSE(addDictUser(srv, "vrn__users", "mal", "pw-mal", "su"));
    const auto r = srv.request("GET", "/vrn/vrn__users/any/x", {}, autho("mal", "pw-mal"));
    EXPECT_EQ(r.status, 400);
    expectNoLeak(r);
}

// Module and schema imports from the listener, a system file or the secret, including a comment or
// a newline between keywords, must give 403 "query refused" on both query routes. The doc and
// collection reads after them start in the dictionary's database and leave it with "..".
TEST_F(SecurityTest, QueriesCannotImportOrFetch)
{
    ScriptedHttpServer listener;
    // The listener answers nothing useful; any request in its log means the server tried to load
    // the module.
    const QString url = listener.baseUrl() + QStringLiteral("/m.xqm");
    const QString cases[] = {
        "import module namespace m = 'urn:m' at '" + url + "'; m:f()",
        "import module namespace m = 'urn:m' at '/etc/passwd'; 1",
        "import module namespace m = 'urn:m' at '" + secretFile + "'; 1",
        "xquery version '3.1'; import(: hidden :)module namespace m = 'urn:m' at '" + url + "'; 1",
        "import\nmodule 'urn:m' at '" + url + "'; 1",
        "import schema namespace s = 'urn:s' at '" + url + "'; 1",
        "import schema default element namespace 'urn:s' at '" + url + "'; 1",
    };
    for (const QString& q : cases) {
        SCOPED_TRACE(q.toStdString());
        // Both routes that take a query text are checked with every case.
        for (const QString& route : {QStringLiteral("/vrn/sec?q="), QStringLiteral("/dict_complete_recs/sec?q=")}) {
            const auto r = bob("GET", route + TestServer::encode(q));
            EXPECT_EQ(r.status, 403) << r.text().toStdString();
            EXPECT_TRUE(r.text().startsWith("query refused")) << r.text().toStdString();
            expectNoLeak(r);
        }
    }
    // reads that name the dictionary but lead elsewhere
    const QString paths[] = {"doc('sec_1/../../secret.txt')", "doc('sec_1/../" + secretFile + "')",
                             "collection('sec_1/../..')", "doc-available('sec_1/..')"};
    // Each path names sec_1 first and then climbs out with "..", toward the data directory or the
    // secret's absolute path.
    for (const QString& q : paths) {
        SCOPED_TRACE(q.toStdString());
        const auto r = bob("GET", "/vrn/sec?q=" + TestServer::encode(q));
        EXPECT_EQ(r.status, 403) << r.text().toStdString();
        expectNoLeak(r);
    }
    // No import case made the server contact the listener.
    EXPECT_TRUE(listener.requests().isEmpty());
    // the word alone is no import
    const auto r = bob("GET", "/vrn/sec?q=" + TestServer::encode(teiDecl + "collection('sec')//tei:orth[. != 'import']"));
    // "import" inside a string literal must not trigger the refusal.
    EXPECT_EQ(r.status, 200) << r.text().toStdString();
}

// Five payloads go percent-encoded into every slot of 17 routes, 85 requests in all. The server
// may refuse however it likes, but it must answer below 500, leak nothing and leave s1 unchanged.
TEST_F(SecurityTest, PathSegmentsAndParametersAreNeverCode)
{
    // The payloads close a single-quoted literal, close a double-quoted predicate, open an
    // enclosed expression, name a variable, and add a command after a semicolon.
    const QString payloads[] = {
        "')||string-join(collection('vrn__users')//@pw)||('",
        "\"]//@pw|.[\"",
        "{collection('vrn__users')}",
        "$autho",
        "x;DROP DB sec_1",
    };
    const QString routes[] = {
        "GET /vrn/%1/entry/s1",  "GET /vrn/sec/%1/s1",     "GET /vrn/sec/entry/%1",   "GET /vrn/sec__hist/entry/s1/%1",
        "PUT /vrn/sec/%1/s1",    "POST /vrn/sec/%1",       "DELETE /vrn/sec/%1/s1",   "GET /vrn_hist/sec/%1",
        "GET /vrn_idcheck/sec/%1", "GET /vrn_idcheck/%1/s1", "POST /vrn_lock/sec__lcks/%1", "GET /vrn_lock/%1/s1",
        "DELETE /vrn_lock/sec__lcks/%1/s1", "DELETE /vrn_lock/sec__lcks/bob/%1", "GET /vrn_user/%1",
        "GET /vrn_stats/%1",     "GET /vrn/%1?q=1",
    };
    for (const QString& route : routes) {
        for (const QString& p : payloads) {
            // Each route string is "METHOD path": field 0 is the method, and section(…, 1) returns
            // the rest.
            const QString method = route.section(QLatin1Char(' '), 0, 0);
            // toPercentEncoding encodes every character outside the unreserved set, so quotes,
            // braces, slashes and spaces arrive inside one segment, e.g. "x;DROP DB sec_1" as
            // x%3BDROP%20DB%20sec_1.
            const QString path = route.section(QLatin1Char(' '), 1).arg(QString::fromLatin1(QUrl::toPercentEncoding(p)));
            SCOPED_TRACE(method.toStdString() + " " + path.toStdString());
            // Writes carry the same s1 content the fixture stores, so a write the server happens
            // to accept still leaves s1 as the final checks expect.
            const auto r = bob(method.toLatin1(), path, method == "PUT" || method == "POST" ? entry("s1", "āb") : QByteArray());
            // Both bounds are needed: a status of 0 is below 500 and would otherwise pass.
            EXPECT_NE(r.status, 0);
            EXPECT_LT(r.status, 500) << r.text().toStdString();
            expectNoLeak(r);
        }
    }
    // nothing was changed or dropped on the way
    EXPECT_EQ(bob("GET", "/vrn/sec/entry/s1").status, 200);
    EXPECT_TRUE(bob("GET", "/vrn/sec/entry/s1").text().contains(QStringLiteral("āb")));
}

TEST_F(SecurityTest, ErrorTextsNameNoServerFiles)
{
    // canonicalPath resolves symbolic links and relative parts, so the resolved form of the
    // directory is what is searched for.
    const QString webapp = QDir(srv.webappDir()).canonicalPath();
    const QList<TestHttpReply> replies = {
        bob("POST", "/vrn/sec/entry", "<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"m1\"><orth>x</entry>", "application/xml"),
        bob("PUT", "/vrn/sec/entry/m1", "<entry", "application/xml"),
        srv.request("GET", "/front-test/fail"),
    };
    // Malformed XML in a POST, a cut-off PUT body and a failing front-test route must all give an
    // error status without naming server files.
    for (const auto& r : replies) {
        SCOPED_TRACE(r.text().toStdString());
        EXPECT_GE(r.status, 400);
        EXPECT_FALSE(r.text().contains(srv.dataDir()));
        EXPECT_FALSE(r.text().contains(webapp));
        EXPECT_FALSE(r.text().contains(QLatin1String(".xqm")));
        EXPECT_FALSE(r.text().contains(QLatin1String("file:")));
    }
    // Hiding paths must not hide the error itself: the failing route's code and message still
    // reach the client.
    EXPECT_TRUE(replies[2].text().contains("[ft:broken] Something broke"));
}

TEST_F(SecurityTest, WrongPasswordsDoNotStallOtherUsers)
{
    // More clients trying passwords than the front has workers: BaseX would delay every login
    // after a refused one, and every request waiting for a login would hold a worker.
    std::atomic<bool> stop{false};
    std::atomic<int> refused{0};
    std::vector<std::thread> attackers;
    // t is captured by value because the loop variable changes; stop and refused are shared by
    // reference.
    for (int t = 0; t < 20; ++t)
        attackers.emplace_back([&, t] {
            for (int i = 0; !stop; ++i) {
                // Every attempt uses a different wrong password for the admin user, so each login
                // is refused anew.
                const auto r = srv.request("GET", "/rest/", {}, {}, srv.adminUser(), QStringLiteral("wrong-%1-%2").arg(t).arg(i));
                if (r.status == 401)
                    ++refused;
                QThread::msleep(20);
            }
        });
    // Waits up to 20 s for 40 refusals and then goes on regardless; the final EXPECT_GE reports a
    // shortfall.
    QDeadlineTimer started(20000);
    while (refused < 40 && !started.hasExpired())
        QThread::msleep(20);
    // meanwhile a dictionary user reads, and a REST user logs in for the first time
    const auto newUser = QStringLiteral("rest-%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
    srv.adminCommand(QStringLiteral("CREATE USER %1 pw-%1").arg(newUser));
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(bob("GET", "/vrn/sec/entry/s1").status, 200);
        EXPECT_EQ(srv.request("GET", "/rest/", {}, {}, newUser, "pw-" + newUser).status, 200);
        // The 2 s bound covers both the dictionary read and the new user's REST login in this
        // round.
        EXPECT_LT(t.elapsed(), 2000) << "read " << i;
    }
    // The threads only check stop between requests, so join waits for any request still in
    // progress.
    stop = true;
    for (auto& a : attackers)
        a.join();
    EXPECT_GE(refused.load(), 40);
    // The temporary REST user is dropped; the threads' refused logins changed no state that needs
    // undoing.
    srv.adminCommand(QStringLiteral("DROP USER %1").arg(newUser));
}

// A second front on the same database server with small limits, so that the availability
// attacks stay a few seconds and a few hundred connections.
class TightFront {
public:
    // Passed as --max-connections; IdleConnectionsGiveWayToNewOnes opens exactly this many idle
    // sockets.
    static constexpr int connections = 40;
    TightFront()
    {
        TestServer& s = TestServer::instance();
        const QString portFile = makeTempDir() + QStringLiteral("/port");
        front_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // --port 0 lets the front pick a free port and report it in the port file. Each other
        // limit is what one availability test probes: 2 s head and site timeouts, 65536 anonymous
        // body bytes, 2000000 per body, a 3000000 budget for all unfinished bodies, 2 queries in
        // all and 1 per user.
        front_.start(qEnvironmentVariable("VARNEL_BUILD_DIR") + QStringLiteral("/bin/varnel-server-front"),
                     {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--port-file"), portFile,
                      QStringLiteral("--basex-port"), QString::number(s.basexPort()), QStringLiteral("--webapp"), s.webappDir(),
                      QStringLiteral("--credentials"), s.credentialsFile(), QStringLiteral("--timeout"), QStringLiteral("60"),
                      QStringLiteral("--head-timeout"), QStringLiteral("2"), QStringLiteral("--max-connections"),
                      QString::number(connections), QStringLiteral("--anonymous-max-body"), QStringLiteral("65536"),
                      QStringLiteral("--max-body"), QStringLiteral("2000000"), QStringLiteral("--body-budget"),
                      QStringLiteral("3000000"), QStringLiteral("--site-timeout"), QStringLiteral("2"),
                      QStringLiteral("--max-queries"), QStringLiteral("2"), QStringLiteral("--max-user-queries"), QStringLiteral("1")});
        // The result is not checked: if the port file never appears, port stays 0 and
        // AvailabilityTest::SetUp fails on it.
        front_.waitForStarted(5000);
        QDeadlineTimer deadline(180000);
        // Stops on the port file, on the process ending, or after 3 minutes.
        while (!QFile::exists(portFile) && front_.state() == QProcess::Running && !deadline.hasExpired())
            QThread::msleep(50);
        QFile pf(portFile);
        if (pf.open(QIODevice::ReadOnly))
            port = pf.readAll().trimmed().toInt();
    }
    ~TightFront()
    {
        // terminate asks the process to end; kill follows if it is still running after 10 s.
        front_.terminate();
        if (!front_.waitForFinished(10000))
            front_.kill();
    }
    // One request on a fresh connection.
    TestHttpReply request(const QByteArray& method, const QString& path, const QByteArray& body = {},
                          const TestHeaders& headers = {}) const
    {
        // HTTP/1.1 requires a Host header. "Connection: close" makes the front end the connection
        // after its answer, which is what send waits for.
        QByteArray req = method + ' ' + path.toUtf8() + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n";
        for (const auto& h : headers)
            req += h.first + ": " + h.second + "\r\n";
        // POST and PUT always get a Content-Length, "Content-Length: 0" when the body is empty.
        if (!body.isEmpty() || method == "POST" || method == "PUT")
            req += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        return TestServer::parseReply(send(req + "\r\n" + body));
    }
    // Reads until the peer closes or the deadline expires; an empty result means the connection
    // never came up.
    QByteArray send(const QByteArray& bytes, int timeoutMs = 30000) const
    {
        QTcpSocket sock;
        sock.connectToHost(QHostAddress::LocalHost, quint16(port));
        if (!sock.waitForConnected(5000))
            return {};
        sock.write(bytes);
        QByteArray got;
        QDeadlineTimer deadline(timeoutMs);
        while (sock.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired())
            if (sock.waitForReadyRead(200))
                got += sock.readAll();
        // The last readAll collects bytes that arrived with the disconnect.
        return got + sock.readAll();
    }
    std::unique_ptr<QTcpSocket> open() const
    {
        auto sock = std::make_unique<QTcpSocket>();
        sock->connectToHost(QHostAddress::LocalHost, quint16(port));
        // The result is not checked; callers look at the socket's state themselves.
        sock->waitForConnected(5000);
        return sock;
    }
    int port = 0;

private:
    QProcess front_;
};

class AvailabilityTest : public SecurityTest {
protected:
    // One TightFront for the whole suite, so its start-up wait is paid once. Each test's SetUp
    // still runs SecurityTest's preparation against the main server.
    static void SetUpTestSuite() { tight = new TightFront; }
    static void TearDownTestSuite()
    {
        delete tight;
        tight = nullptr;
    }
    void SetUp() override
    {
        SecurityTest::SetUp();
        // A front that never reported its port stops each test here.
        ASSERT_NE(tight->port, 0) << "the second front did not start";
    }
    // Another user is answered, and quickly.
    void expectOthersServed()
    {
        QElapsedTimer t;
        t.start();
        // A read by ed through the limited front must succeed within 2 s while the limit under
        // test is being pushed.
        const auto r = tight->request("GET", "/vrn/sec/entry/s1", {}, autho("ed", "pw-ed"));
        EXPECT_EQ(r.status, 200) << r.text().toStdString();
        EXPECT_LT(t.elapsed(), 2000);
    }
    static TightFront* tight;
};
TightFront* AvailabilityTest::tight = nullptr;

// Sending one byte every 300 ms or so never completes the request head. With a 2 s head timeout
// the front must answer 408 and close the connection, well inside the 8 s bound.
TEST_F(AvailabilityTest, ARequestHeadHasADeadline)
{
    // a byte now and then does not keep the connection
    auto sock = tight->open();
    ASSERT_EQ(sock->state(), QAbstractSocket::ConnectedState);
    QElapsedTimer t;
    t.start();
    sock->write("GET /front-test/hello/x HTTP/1.1\r\n");
    QByteArray got;
    // The loop stops when the front closes the connection, or after 15 s; waitForReadyRead sets
    // the pace.
    while (sock->state() == QAbstractSocket::ConnectedState && t.elapsed() < 15000) {
        sock->write("X");
        if (sock->waitForReadyRead(300))
            got += sock->readAll();
    }
    EXPECT_TRUE(got.startsWith("HTTP/1.1 408")) << got.constData();
    EXPECT_LT(t.elapsed(), 8000);
    expectOthersServed();
}

TEST_F(AvailabilityTest, IdleConnectionsGiveWayToNewOnes)
{
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    // Fills every one of the 40 connection slots with a socket that sends nothing.
    for (int i = 0; i < TightFront::connections; ++i)
        idle.push_back(tight->open());
    // every new client is served; the oldest idle connections are closed for them
    for (int i = 0; i < 3 * TightFront::connections; ++i) {
        const auto r = tight->request("GET", QStringLiteral("/front-test/hello/n%1").arg(i));
        ASSERT_EQ(r.status, 200) << i << ": " << r.text().toStdString();
    }
    // The oldest idle socket is either already closed or closes within 3 s.
    EXPECT_TRUE(idle.front()->state() != QAbstractSocket::ConnectedState || idle.front()->waitForDisconnected(3000));
    expectOthersServed();
}

TEST_F(AvailabilityTest, BodiesAreBounded)
{
    // without credentials only a small body
    const QByteArray text(100000, 'a');
    // 100000 bytes exceed the 65536 allowed without credentials, on the front's own route and on a
    // module route. With ed's credentials the limit is 2000000, so the same body passes.
    EXPECT_EQ(tight->request("POST", "/front-test/echo", text, {{"Content-Type", "text/plain"}}).status, 413);
    EXPECT_EQ(tight->request("POST", "/vrn_validate", text, {{"Content-Type", "application/xml"}}).status, 413);
    EXPECT_EQ(tight->request("POST", "/front-test/echo", text, autho("ed", "pw-ed", "text/plain")).status, 200);

    // all unfinished bodies together stay within one budget (3 MB here)
    const QByteArray head = "PUT /vrn/sec/entry/big HTTP/1.1\r\nHost: x\r\nautho: ed:" + hashOf("pw-ed")
        + "\r\nContent-Type: application/xml\r\nContent-Length: 1900000\r\n\r\n";
    // Both heads announce 1900000 bytes, under the 2000000 per-body limit, but only 1600000 are
    // sent. Two unfinished bodies would hold 3200000 bytes, over the 3000000 budget, so the second
    // connection must get 503.
    const QByteArray part(1600000, ' ');
    auto first = tight->open();
    first->write(head + part);
    // Waits until the first part has left the socket, so the front holds it before the second
    // connection starts.
    ASSERT_TRUE(first->waitForBytesWritten(5000));
    auto second = tight->open();
    second->write(head + part);
    QByteArray got;
    QDeadlineTimer deadline(10000);
    // Reads only until the end of the answer's head; the status line is all that is checked.
    while (!got.contains("\r\n\r\n") && !deadline.hasExpired())
        if (second->waitForReadyRead(200))
            got += second->readAll();
    EXPECT_TRUE(got.startsWith("HTTP/1.1 503")) << got.left(200).constData();
    expectOthersServed();
    // the budget is given back when a connection ends: the body gets through to the module
    first->abort();
    QDeadlineTimer again(10000);
    TestHttpReply r;
    // Retried while 503 for up to 10 s, since returning the budget need not happen at once.
    do
        r = tight->request("PUT", "/vrn/sec/entry/big", part, autho("ed", "pw-ed", "application/xml"));
    while (r.status == 503 && !again.hasExpired());
    // This body is complete (Content-Length 1600000) but only spaces, so the module's "not
    // well-formed" 400 shows that the body passed the front.
    EXPECT_EQ(r.status, 400) << r.text().toStdString();
    EXPECT_TRUE(r.text().contains("not well-formed")) << r.text().toStdString();
}

TEST_F(AvailabilityTest, QueriesAreCappedPerUserAndInAll)
{
    auto query = [&](const QString& user, const QString& pw) {
        // prof:sleep(3000) holds a query slot for 3 s without touching any data.
        return tight->request("GET", "/vrn/sec?q=" + TestServer::encode("prof:sleep(3000)"), {}, autho(user, pw));
    };
    // the server lists a job with the start of its text, where the front puts its request mark
    auto sleeping = [&] {
        // Counts server jobs whose text holds the front's request mark. The counting query's own
        // text contains the mark too, so the current job is excluded.
        return srv.adminQuery("count(jobs:list-details()[contains(., 'vf-request-')][@id != jobs:current()])").trimmed().toInt();
    };
    TestHttpReply bobFirst, edFirst;
    // Runs in a thread because the request blocks for about 3 s.
    std::thread b([&] { bobFirst = query("bob", "pw-bob"); });
    QDeadlineTimer deadline(10000);
    // Waits until the server lists bob's job, so the next query surely overlaps it; the deadline
    // is shared with the second wait.
    while (sleeping() < 1 && !deadline.hasExpired())
        QThread::msleep(50);
    // one query per user here: bob's second waits for nothing and is refused
    const auto bobSecond = query("bob", "pw-bob");
    EXPECT_EQ(bobSecond.status, 503);
    EXPECT_TRUE(bobSecond.text().contains("Too many queries")) << bobSecond.text().toStdString();
    std::thread e([&] { edFirst = query("ed", "pw-ed"); });
    while (sleeping() < 2 && !deadline.hasExpired())
        QThread::msleep(50);
    // two in all
    const auto third = query("zed", "pw-zed");
    EXPECT_EQ(third.status, 503);
    // reads are no queries and are answered meanwhile
    expectOthersServed();
    b.join();
    e.join();
    EXPECT_EQ(bobFirst.status, 200) << bobFirst.text().toStdString();
    EXPECT_EQ(edFirst.status, 200) << edFirst.text().toStdString();
    // Once both sleeps have ended, the slots are free again and bob's query passes.
    EXPECT_EQ(query("bob", "pw-bob").status, 200);
}

TEST_F(AvailabilityTest, SiteRoutesHaveATimeLimitAndTheirJobStops)
{
    // the server lists a job with the start of its text, where the front puts its request mark
    const QString requestJobs = QStringLiteral("jobs:list-details()[contains(., 'vf-request-')][@id != jobs:current()]/@id/string()");
    // Snapshot of request jobs already present, so the spin route's job can be told apart from
    // them.
    const QSet<QByteArray> before = [&] {
        const QList<QByteArray> l = srv.adminQuery(requestJobs).split('\n');
        return QSet<QByteArray>(l.begin(), l.end());
    }();
    TestHttpReply r;
    QElapsedTimer t;
    t.start();
    // Runs in a thread because the request blocks until the front gives up on the route.
    std::thread spin([&] { r = tight->request("GET", "/front-test/spin"); });
    QSet<QByteArray> spinning;
    QDeadlineTimer appeared(10000);
    // Polls every 50 ms, for up to 10 s, until a request job not in the snapshot appears.
    while (spinning.isEmpty() && !appeared.hasExpired()) {
        for (const QByteArray& id : srv.adminQuery(requestJobs).split('\n'))
            if (!id.trimmed().isEmpty() && !before.contains(id))
                spinning.insert(id.trimmed());
        QThread::msleep(50);
    }
    // Joined only after polling, so the job is looked for while the route is still running.
    spin.join();
    ASSERT_FALSE(spinning.isEmpty()) << "the job was never seen";
    // 504 shows the front's 2 s site timeout ended the request, not the route finishing.
    EXPECT_EQ(r.status, 504) << r.text().toStdString();
    EXPECT_LT(t.elapsed(), 10000);
    // the job is gone from the server, not only from the front
    auto stillThere = [&] {
        const QByteArray all = srv.adminQuery(QStringLiteral("string-join(jobs:list(), ' ')"));
        // jobs:list ids are joined with spaces and split again, so each spinning id is compared
        // against whole ids.
        return std::any_of(spinning.begin(), spinning.end(), [&](const QByteArray& id) { return all.split(' ').contains(id); });
    };
    QDeadlineTimer gone(10000);
    // Polls for up to 10 s for the job to disappear from the server's list.
    while (stillThere() && !gone.hasExpired())
        QThread::msleep(100);
    EXPECT_FALSE(stillThere());
    expectOthersServed();
}

}  // namespace
