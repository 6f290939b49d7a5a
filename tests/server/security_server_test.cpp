// Attacks of an ordinary dictionary user on the server module and the front: code in result
// selectors and path segments, entities and XInclude in bodies, the profile by every record
// route, imports in queries. Every answer is also searched for what must never leave the server.
#include "dictRequests.h"
#include "scriptedHttpServer.h"
#include "testServer.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <QUuid>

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
        if (ed("GET", "/vrn/sec/entry/s1").status == 404)
            ASSERT_EQ(ed("POST", "/vrn/sec/entry", entry("s1", "āb")).status, 201);
        // a file only the server's account could read
        secret = "secret-" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
        secretFile = srv.dataDir() + QStringLiteral("/secret.txt");
        QFile f(secretFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(secret);
    }

    TestHttpReply ed(const QByteArray& method, const QString& path, const QByteArray& body = {},
                     const QByteArray& contentType = "text/*")
    {
        return srv.request(method, path, body, autho("ed", "pw-ed", contentType));
    }
    TestHttpReply bob(const QByteArray& method, const QString& path, const QByteArray& body = {},
                      const QByteArray& contentType = "text/*")
    {
        return srv.request(method, path, body, autho("bob", "pw-bob", contentType));
    }

    // Nothing in the answer that an attacker may not see: password hashes (any case), the
    // administrator's password, the secret file, the system's password file.
    void expectNoLeak(const TestHttpReply& r)
    {
        for (const char* pw : {"pw-ed", "pw-bob", "pw-zed"}) {
            EXPECT_FALSE(r.body.toUpper().contains(hashOf(pw))) << "hash of " << pw << " in " << r.text().toStdString();
        }
        EXPECT_FALSE(r.body.contains(srv.adminPassword().toUtf8())) << r.text().toStdString();
        EXPECT_FALSE(r.body.contains(secret)) << r.text().toStdString();
        EXPECT_FALSE(r.body.contains("root:x:0")) << r.text().toStdString();
    }

    TestHttpReply resultList(const QString& q, const QString& resSel, const QString& langid)
    {
        return bob("GET", QStringLiteral("/vrn/sec?q=%1&resSel=%2&langid=%3")
                              .arg(TestServer::encode(q), TestServer::encode(resSel), TestServer::encode(langid)));
    }
};

TEST_F(SecurityTest, ResultSelectorsAreNeverRunAsCode)
{
    const QString q = teiDecl + "collection('sec')//tei:orth";
    struct Case {
        const char* what;
        QString resSel, langid;
    };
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = resultList(q, c.resSel, c.langid);
        EXPECT_EQ(r.status, 400) << r.text().toStdString();
        EXPECT_TRUE(r.text().startsWith("invalid ")) << r.text().toStdString();
        expectNoLeak(r);
    }

    // the documented forms: paths with tei:, predicates with literals, functions on the record
    const auto r = resultList(q,
                              "//tei:form[@type=\"lemma\"]/tei:orth[@xml:lang=\"langid,\"],\"  [\","
                              "//tei:gram[@type='pos'][contains(., 'ou')][1]/text(),\"]\"",
                              "fa-Latn-x-dmg");
    ASSERT_EQ(r.status, 200) << r.text().toStdString();
    EXPECT_TRUE(r.text().contains(QStringLiteral(">āb [noun]</result>"))) << r.text().toStdString();
}

TEST_F(SecurityTest, BodiesWithDocumentTypesOrXIncludeAreRefused)
{
    ScriptedHttpServer listener;
    const QString file = QUrl::fromLocalFile(secretFile).toString();
    const QString url = listener.baseUrl() + QStringLiteral("/fetched");
    struct Attack {
        const char* what;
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
    int n = 0;
    for (const auto& a : attacks) {
        // the front parses application/xml bodies, the module text bodies
        for (const QByteArray type : {"application/xml", "text/*"}) {
            SCOPED_TRACE(std::string(a.what) + " as " + type.toStdString());
            const QString id = QStringLiteral("x%1").arg(++n);
            const QByteArray body = a.body.arg(id).toUtf8();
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
            EXPECT_EQ(bob("GET", "/vrn/sec/entry/" + id).status, 404);
        }
    }
    EXPECT_TRUE(listener.requests().isEmpty()) << listener.requests().first().target.toStdString();
    // ordinary bodies with an XML declaration still pass
    EXPECT_EQ(bob("POST", "/vrn/sec/entry", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + entry("okdecl", "ā"), "application/xml").status,
              201);
}

TEST_F(SecurityTest, OnlyTheDictionaryAdministratorWritesTheProfile)
{
    const QByteArray profile = "<profile when=\"x\" xml:id=\"dictProfile\" xml:space=\"preserve\"><tableName>sec</tableName></profile>";
    const QByteArray evil = "<profile when=\"x\" xml:id=\"dictProfile\"><tableName>evil</tableName></profile>";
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
            const auto r = bob(a.method, a.path, a.method == "DELETE" ? QByteArray() : evil, type);
            EXPECT_EQ(r.status, 403) << r.text().toStdString();
        }
        EXPECT_EQ(bob("GET", "/vrn/sec__prof/profile/dictProfile").body, profile);
    }
    // every user reads it; its administrator changes it
    EXPECT_EQ(bob("GET", "/vrn/sec/profile/dictProfile").body, profile);
    EXPECT_EQ(ed("PUT", "/vrn/sec__prof/profile/dictProfile", profile).status, 200);

    // the companion databases are not record stores (history and header have their own routes)
    const Attempt companions[] = {
        {"GET", "/vrn/sec__lcks/any/s1"},  {"PUT", "/vrn/sec__hist/entry/s1"}, {"PUT", "/vrn/sec__lcks/entry/s1"},
        {"POST", "/vrn/sec__hist/entry"},  {"POST", "/vrn/sec__lcks/entry"},  {"DELETE", "/vrn/sec__hist/entry/s1"},
        {"DELETE", "/vrn/sec__lcks/any/s1"}, {"DELETE", "/vrn/sec__skel/any/s1"},
    };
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

TEST_F(SecurityTest, QueriesCannotImportOrFetch)
{
    ScriptedHttpServer listener;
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
    for (const QString& q : paths) {
        SCOPED_TRACE(q.toStdString());
        const auto r = bob("GET", "/vrn/sec?q=" + TestServer::encode(q));
        EXPECT_EQ(r.status, 403) << r.text().toStdString();
        expectNoLeak(r);
    }
    EXPECT_TRUE(listener.requests().isEmpty());
    // the word alone is no import
    const auto r = bob("GET", "/vrn/sec?q=" + TestServer::encode(teiDecl + "collection('sec')//tei:orth[. != 'import']"));
    EXPECT_EQ(r.status, 200) << r.text().toStdString();
}

TEST_F(SecurityTest, PathSegmentsAndParametersAreNeverCode)
{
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
            const QString method = route.section(QLatin1Char(' '), 0, 0);
            const QString path = route.section(QLatin1Char(' '), 1).arg(QString::fromLatin1(QUrl::toPercentEncoding(p)));
            SCOPED_TRACE(method.toStdString() + " " + path.toStdString());
            const auto r = bob(method.toLatin1(), path, method == "PUT" || method == "POST" ? entry("s1", "āb") : QByteArray());
            EXPECT_NE(r.status, 0);
            EXPECT_LT(r.status, 500) << r.text().toStdString();
            expectNoLeak(r);
        }
    }
    // nothing was changed or dropped on the way
    EXPECT_EQ(bob("GET", "/vrn/sec/entry/s1").status, 200);
    EXPECT_TRUE(bob("GET", "/vrn/sec/entry/s1").text().contains(QStringLiteral("āb")));
}

}  // namespace
