/*
 * Checks the record-level requests built on HttpClient: the address and method each uses, the
 * autho header it sends, how errors come back and how answers are read. Some calls set the autho
 * header from a user id and hash, while others send whatever header the client already holds. So
 * the order of calls in AddressesAndTheAuthoHeaderOfEachRequest decides each expected header.
 * Lock, user and id-check helpers follow.
 */
#include "locksAndUsers.h"
#include "recordRequests.h"
#include "scriptedHttpServer.h"
#include "scriptedUi.h"
#include "qstringPrinter.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {
// A fixed 64-character uppercase hex value in the form the functions take as a password hash.
const QString HASH = QStringLiteral("5E884898DA28047151D0E56F8DC6292773603D0D6AABBDD62A11EF721D1542D8");
}

TEST(RecordRequests, RecordTypeFromFirstElement)
{
    // The type is the first element's name, read after any XML declaration and comments and
    // keeping a namespace prefix; teiHeader maps to header, a cit of type example to example, and
    // empty input to an empty type.
    const struct {
        const char* xml;
        const char* type;
    } cases[] = {
        {"<cit type=\"example\" xml:id=\"c1\"><quote>x</quote></cit>", "example"},
        {"<teiHeader><fileDesc/></teiHeader>", "header"},
        {"<entry xml:id=\"e1\"/>", "entry"},
        {"<?xml version=\"1.0\"?>\n<!-- c --><entryFree>x</entryFree>", "entryFree"},
        {"<mods:mods xmlns:mods=\"m\"/>", "mods:mods"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recordType(c.xml), c.type) << c.xml;
}

TEST(RecordRequests, AddressesAndTheAuthoHeaderOfEachRequest)
{
    ScriptedHttpServer srv;
    HttpClient http;
    const QString url = srv.baseUrl();
    QString sHTTP, uri;

    // sets autho with the user id untrimmed; the query comes encoded
    getVRNRecords(http, url, "vrn", "dic", "abc%20d", "fa", "//orth,", " anna ", HASH + " ", &sHTTP);
    // sHTTP receives the full address of the request; the query is placed as given, since it
    // arrives encoded already.
    EXPECT_EQ(sHTTP, url + "/vrn/dic?q=abc%20d&resSel=//orth,&langid=fa");
    // carries the header set before
    EXPECT_EQ(createVRNRecord(http, url, "vrn", "dic", "entry", QString::fromUtf8("<entry xml:id=\"e1\">ک</entry>"), "x", "y"), "");
    getVRNRecord(http, url, "vrn", "dic", "entry", "e1", &sHTTP);
    EXPECT_EQ(sHTTP, url + "/vrn/dic/entry/e1");
    QStringList logged;
    // The overload with a callback reports the address to it instead of writing an out parameter.
    getVRNRecord(http, url, "vrn", "dic__prof", "profile", "dictProfile", [&](const QString& l) { logged << l; });
    EXPECT_EQ(logged, QStringList{url + "/vrn/dic__prof/profile/dictProfile"});
    // set autho, trimmed
    updateVRNRecord(http, url, "vrn", "dic", "entry", "e1", "<entry/>", " bob ", " " + HASH, &uri);
    EXPECT_EQ(uri, url + "/vrn/dic/entry/e1");
    deleteVRNRecord(http, url, "vrn", "dic", "entry", "e1", "carl", HASH);
    // getFullVRNRecords puts the given service name first and only q in the query string.
    getFullVRNRecords(http, url, "dict_complete_recs", "dic", "q1", " dora ", HASH, &sHTTP);
    // getTEIHeader trims the user id but keeps the blank before the hash, as its expected header
    // shows; the four calls after it set no header and carry this one on.
    getTEIHeader(http, url, "dic", " eve ", " " + HASH, &sHTTP);
    EXPECT_EQ(sHTTP, url + "/vrn/dic/header/dictHeader");
    getVRNHistRecord(http, url, "vrn", "dic__hist", "entry", "e1", "2020-01-02T03:04:05", &uri);
    // The history search word is percent-encoded into the path.
    getVRNHistoryStrings(http, url, "vrn_hist", "dic__hist", QString::fromUtf8("a b'ک"));
    validateSnippet(http, url, "vrn_validate", "<entry/>");
    getHeaderStatistics(http, url, "dic");
    // checkBasexUserForTable sets the header with both parts trimmed, and the two lock calls carry
    // it on.
    checkBasexUserForTable(http, url, "vrn_user", "dic", " fay ", HASH + " ", &uri);
    EXPECT_EQ(uri, url + "/vrn_user/dic");
    // The lock is posted under the table name with __lcks appended, in an XML body naming the
    // trimmed user and a timestamp to the second; the unlock path holds the user and the id.
    lockRecord(http, url, "vrn_lock", "dic", "e1", " fay ");
    unLockRecord(http, url, "vrn_lock", "dic", " fay ", "e1");

    const auto r = srv.requests();
    ASSERT_EQ(r.size(), 15);
    // (Blanks at the very start of a header value are not part of it in HTTP; the blank before
    // the ":" shows that the user id was sent untrimmed.)
    const struct {
        const char* method;
        QString target;
        QString autho;
    } expected[] = {
        {"GET", "/vrn/dic?q=abc%20d&resSel=//orth,&langid=fa", "anna :" + HASH},
        {"POST", "/vrn/dic/entry", "anna :" + HASH},
        {"GET", "/vrn/dic/entry/e1", "anna :" + HASH},
        {"GET", "/vrn/dic__prof/profile/dictProfile", "anna :" + HASH},
        {"PUT", "/vrn/dic/entry/e1", "bob:" + HASH},
        {"DELETE", "/vrn/dic/entry/e1", "carl:" + HASH},
        {"GET", "/dict_complete_recs/dic?q=q1", "dora:" + HASH},
        {"GET", "/vrn/dic/header/dictHeader", "eve: " + HASH},
        {"GET", "/vrn/dic__hist/entry/e1/2020-01-02T03:04:05", "eve: " + HASH},
        {"GET", "/vrn_hist/dic__hist/a%20b%27%DA%A9", "eve: " + HASH},
        {"POST", "/vrn_validate", "eve: " + HASH},
        {"GET", "/vrn_stats/dic", "eve: " + HASH},
        {"GET", "/vrn_user/dic", "fay:" + HASH},
        {"POST", "/vrn_lock/dic__lcks/e1", "fay:" + HASH},
        {"DELETE", "/vrn_lock/dic__lcks/fay/e1", "fay:" + HASH},
    };
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(r[i].method, expected[i].method) << i;
        EXPECT_EQ(r[i].target, expected[i].target) << i;
        EXPECT_EQ(r[i].header("autho"), expected[i].autho) << i;
    }
    EXPECT_EQ(r[1].header("Content-Type"), "text/*");
    EXPECT_EQ(r[1].text(), QString::fromUtf8("<entry xml:id=\"e1\">ک</entry>"));
    EXPECT_TRUE(r[4].header("Content-Type").isNull());  // the create's content type was not kept
    EXPECT_EQ(r[13].header("Content-Type"), "application/xml");
    EXPECT_TRUE(QRegularExpression("^<lock id=\"e1\" user=\"fay\" dt=\"\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\"/>$")
                    .match(r[13].text()).hasMatch())
        << r[13].text().toStdString();
}

TEST(RecordRequests, BlankCreateNeverReachesTheServer)
{
    ScriptedHttpServer srv;
    HttpClient http;
    // Content made only of blanks and line breaks is refused with the text Empty string before any
    // request is made.
    EXPECT_EQ(createVRNRecord(http, srv.baseUrl(), "vrn", "dic", "entry", " \r\n ", "u", "p"), "Empty string");
    EXPECT_TRUE(srv.requests().isEmpty());
}

TEST(RecordRequests, HttpErrorsRaiseWithTheServersReason)
{
    ScriptedHttpServer srv;
    HttpClient http;
    scriptedUi().reset();
    // Each row scripts one error reply; the expected reason is the body when there is one and the
    // status line when the body is empty.
    const struct {
        int status;
        const char* body;
        std::function<void()> call;
        QString reason;
    } rows[] = {
        {409, "id exists: e1", [&] { createVRNRecord(http, srv.baseUrl(), "vrn", "dic", "entry", "<entry/>", "u", "p"); },
         "id exists: e1"},
        {404, "", [&] { deleteVRNRecord(http, srv.baseUrl(), "vrn", "dic", "entry", "e9", "u", "p"); },
         "HTTP/1.1 404 Not Found"},
        {500, "broken", [&] { updateVRNRecord(http, srv.baseUrl(), "vrn", "dic", "entry", "e1", "<entry/>", "u", "p"); },
         "broken"},
        {404, "gone", [&] { getVRNRecord(http, srv.baseUrl(), "vrn", "dic", "entry", "e1"); }, "gone"},
    };
    for (const auto& r : rows) {
        srv.enqueue(r.status, r.body);
        try {
            r.call();
            ADD_FAILURE() << "no error for " << r.status;
        } catch (const HttpError& e) {
            EXPECT_EQ(e.status(), r.status);
            EXPECT_EQ(e.reason(), r.reason);
        }
    }
    EXPECT_TRUE(scriptedUi().messages.isEmpty());  // the caller decides what to show

    // Short timeouts bound the wait on the unused port; failed connections raise HttpError too.
    http.setTimeouts(2000, 5000);
    const QString dead = ScriptedHttpServer::unusedBaseUrl();
    EXPECT_THROW(createVRNRecord(http, dead, "vrn", "dic", "entry", "<entry/>", "u", "p"), HttpError);
    EXPECT_THROW(deleteVRNRecord(http, dead, "vrn", "dic", "entry", "e1", "u", "p"), HttpError);
}

TEST(RecordRequests, PutTEIHeaderTurnsErrorsIntoItsResult)
{
    ScriptedHttpServer srv;
    HttpClient http;
    srv.enqueue(500, "Header is not valid: line 3");
    // putTEIHeader catches the HttpError itself and returns the server's body. It returns an empty
    // string on success and the status line when the refusal has no body.
    EXPECT_EQ(putTEIHeader(http, srv.baseUrl(), "dic", "<teiHeader/>", "u", "p"), "Header is not valid: line 3");
    srv.enqueue(200, "");
    EXPECT_EQ(putTEIHeader(http, srv.baseUrl(), "dic", "<teiHeader/>", "u", "p"), "");
    // a refusal without text must not read as success
    srv.enqueue(500, "");
    EXPECT_EQ(putTEIHeader(http, srv.baseUrl(), "dic", "<teiHeader/>", "u", "p"), "HTTP/1.1 500 Internal Server Error");
    const auto r = srv.requests();
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].method, "PUT");
    EXPECT_EQ(r[0].header("Content-Type"), "application/xml");
    EXPECT_EQ(r[0].text(), "<teiHeader/>");
}

TEST(RecordRequests, IdCheckReadsTheResultNumber)
{
    // 1 and 3 in a result element, blanks allowed, count as taken; 0, text, an empty element, an
    // empty answer and malformed XML all read as free.
    const struct {
        const char* answer;
        bool taken;
    } cases[] = {
        {"<result>1</result>", true},
        {"<results><result> 3 </result></results>", true},
        {"<result>0</result>", false},
        {"<result>x</result>", false},
        {"<result/>", false},
        {"", false},
        {"not xml <", false},
    };
    ScriptedHttpServer srv;
    HttpClient http;
    for (const auto& c : cases) {
        srv.enqueue(200, c.answer);
        EXPECT_EQ(isExistingBasexID(http, srv.baseUrl(), "vrn_idcheck", "e1", "dic"), c.taken) << c.answer;
    }
    // value(0) yields an empty request instead of failing if nothing was received.
    EXPECT_EQ(srv.requests().value(0).target, "/vrn_idcheck/dic/e1");
}

TEST(Locks, OnlyAnAnswerBeginningWithTheWordsMeansLocked)
{
    // The match is case-sensitive and anchored at the first character, so a leading blank or words
    // before it do not count.
    EXPECT_TRUE(isLockedAnswer("id is locked"));
    EXPECT_TRUE(isLockedAnswer("id is locked by anna since 2020-01-01T10:00:00"));
    EXPECT_FALSE(isLockedAnswer(" id is locked"));
    EXPECT_FALSE(isLockedAnswer("the id is locked"));
    EXPECT_FALSE(isLockedAnswer("ID IS LOCKED"));
    EXPECT_FALSE(isLockedAnswer(""));
    // A text such as Read only counts as a lock by another user; blanks alone do not.
    EXPECT_TRUE(isLockedByOther("Read only"));
    EXPECT_FALSE(isLockedByOther("  "));
}

TEST(Users, UserRecordAndItsLogging)
{
    // Name and hash are trimmed, an empty type leaves out the type attribute, and quotes and
    // ampersands in values are written as entity references.
    EXPECT_EQ(userRecordBody(" anna ", "dic", "", " H ", "2020-01-02T03:04:05"),
              "<user name=\"anna\" dict=\"dic\" pw=\"H\" dt=\"2020-01-02T03:04:05\"/>");
    EXPECT_EQ(userRecordBody("anna", "dic", "su", "H", "2020-01-02T03:04:05"),
              "<user name=\"anna\" dict=\"dic\" type=\"su\" pw=\"H\" dt=\"2020-01-02T03:04:05\"/>");
    EXPECT_EQ(userRecordBody("a\"b", "d&e", "", "H", "t"), "<user name=\"a&quot;b\" dict=\"d&amp;e\" pw=\"H\" dt=\"t\"/>");

    ScriptedHttpServer srv;
    HttpClient http;
    QStringList log;
    // addDictUser posts with Basic authentication from the admin credentials for this request
    // only; the GET afterwards must not carry it.
    addDictUser(http, srv.baseUrl(), "vrn_users", "dic", "anna", HASH, "su", [&](const QString& l) { log << l; },
                "admin", "adminpw");
    http.get(srv.baseUrl() + "/after");
    const auto r = srv.requests();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].method, "POST");
    EXPECT_EQ(r[0].target, "/vrn_users");
    EXPECT_EQ(r[0].header("Content-Type"), "application/xml");
    EXPECT_EQ(r[0].header("Authorization"), "Basic " + QByteArray("admin:adminpw").toBase64());
    EXPECT_TRUE(r[0].text().contains(" pw=\"" + HASH + "\""));
    EXPECT_TRUE(r[1].header("Authorization").isNull());
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0], "Post: " + srv.baseUrl() + "/vrn_users");
    // The log gets the address and the body with the hash replaced by ***, so the hash never
    // appears in it.
    EXPECT_TRUE(log[1].startsWith("Post: <user name=\"anna\" dict=\"dic\" type=\"su\" pw=\"***\" dt=\""));
    EXPECT_FALSE(log.join(' ').contains(HASH));
}

TEST(Users, StatusForTableNeverRaises)
{
    ScriptedHttpServer srv;
    HttpClient http;
    http.setTimeouts(2000, 5000);
    QStringList log;
    auto logger = [&](const QString& l) { log << l; };

    // Each call uses up one scripted reply; with none queued the server answers with an empty
    // body, which isAdmin reads as not admin.
    srv.enqueue(200, "su");
    EXPECT_EQ(getUserStatusforTable(http, srv.baseUrl(), "dic", " anna ", HASH, logger), "su");
    EXPECT_TRUE(isAdmin(http, srv.baseUrl(), "dic", "anna", HASH, {}) == false);  // empty answer now
    srv.enqueue(200, "su");
    EXPECT_TRUE(isAdmin(http, srv.baseUrl(), "dic", "anna", HASH, {}));
    srv.enqueue(500, "database dic not found");
    // An error status becomes error_basexStatus: plus the base address, and the logger receives
    // the address and the server's text.
    EXPECT_EQ(getUserStatusforTable(http, srv.baseUrl(), "dic", "anna", HASH, logger), "error_basexStatus:" + srv.baseUrl());
    EXPECT_EQ(log, QStringList({"uri: " + srv.baseUrl() + "/vrn_user/dic", "result: database dic not found"}));
    const QString dead = ScriptedHttpServer::unusedBaseUrl();
    // With nothing listening the result is error_basexStatus:noResult, which isErrorStatus
    // recognizes.
    EXPECT_EQ(getUserStatusforTable(http, dead, "dic", "anna", HASH, logger), "error_basexStatus:noResult");
    EXPECT_TRUE(isErrorStatus("error_basexStatus:noResult"));
    EXPECT_FALSE(isErrorStatus("ok"));
    const int before = srv.requests().size();
    // An empty base address gives an empty status without sending anything.
    EXPECT_EQ(getUserStatusforTable(http, "", "dic", "anna", HASH, logger), "");
    EXPECT_EQ(srv.requests().size(), before);
    // The first request's header shows that the user id was trimmed.
    EXPECT_EQ(srv.requests().value(0).header("autho"), "anna:" + HASH);
}
