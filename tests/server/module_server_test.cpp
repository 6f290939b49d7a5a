// The server module (templates/basex/rest.xqm) through HTTP on a private server: records,
// versions, locks, users, queries, validation, bulk loading and statistics.
#include "dictRequests.h"
#include "testServer.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace {

// The TEI namespace as bytes, so a reply body can be compared with the exact start tag the server
// writes, default namespace declaration first.
const QByteArray teiNs = "http://www.tei-c.org/ns/1.0";

// One matched element: its local name, its attributes, and the text of all its descendants joined
// together.
struct Element {
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
    // An attribute that is missing reads as an empty string, so a missing id and an empty id look
    // the same to the tests.
    QString attribute(const QString& n) const { return attributes.value(n).toString(); }
};

// The elements of a document with a local name ("" for the root only), with their text
// content; nullopt when the text is not well-formed XML.
std::optional<QList<Element>> elementsOf(const QByteArray& xml, const QString& name)
{
    // Elements found so far, in document order.
    QList<Element> out;
    QXmlStreamReader r(xml);
    // Stays true only until the first start element, so an empty name picks out the document
    // element and nothing else.
    bool root = true;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        // Names are compared by local name only; "result" matches whatever namespace the element
        // is in.
        const bool take = name.isEmpty() ? root : r.name() == name;
        root = false;
        if (take) {
            // The attributes are copied before the text is read, because reading the text moves
            // the reader to the end tag, where the attributes are no longer there.
            Element e{r.name().toString(), r.attributes(), {}};
            // Reads through to the matching end tag, so elements of the same name nested inside
            // one that was taken are not reported again on their own.
            e.text = r.readElementText(QXmlStreamReader::IncludeChildElements);
            out << e;
        }
    }
    // An error anywhere, even after some matches, discards them all; callers can then tell an
    // unreadable body from an empty list.
    if (r.hasError())
        return std::nullopt;
    return out;
}

// Gives each test the shared server, helpers that send requests as the server administrator or as
// a dictionary's users "ed" and "bob", and small readers for id counts and result lists. Each test
// makes dictionaries whose names no other test uses, so one test's records never show in another's
// counts or lists.
class ModuleTest : public ::testing::Test {
protected:
    // Every test reaches the server through this one reference, so all tests share the server's
    // state.
    TestServer& srv = TestServer::instance();

    // Stops the test before any request when the server failed to start, and shows the server's
    // own error text.
    void SetUp() override { ASSERT_TRUE(srv.ok()) << srv.error().toStdString(); }

    TestHttpReply asAdmin(const QByteArray& method, const QString& path, const QByteArray& body = {},
                          const QByteArray& contentType = "application/xml")
    {
        // The Content-Type header is always sent, even when the body is empty, as it is for GET
        // and DELETE.
        return srv.request(method, path, body, {{"Content-Type", contentType}}, srv.adminUser(), srv.adminPassword());
    }

    // An empty type makes an ordinary editor and "su" makes an administrator of the dictionary, as
    // makeDict shows. Sending a name that already exists replaces that user's type and password.
    void addUser(const QString& dict, const QString& name, const QString& pw, const QString& type = {})
    {
        // A failed ASSERT here ends only this helper; the calling test goes on to its next step.
        ASSERT_TRUE(addDictUser(srv, dict, name, pw, type));
    }

    // A dictionary with an administrator "ed" (su) and an editor "bob".
    void makeDict(const QString& dict)
    {
        // The su account is the one that may write the profile and clear other users' locks in the
        // tests below.
        addUser(dict, "ed", "pw-ed", "su");
        addUser(dict, "bob", "pw-bob");
    }

    // Sends only the autho header built for ed, with no Content-Type header; tests that need a
    // content type build the headers with autho themselves.
    TestHttpReply ed(const QByteArray& method, const QString& path, const QByteArray& body = {})
    {
        return srv.request(method, path, body, autho("ed", "pw-ed"));
    }
    TestHttpReply bob(const QByteArray& method, const QString& path, const QByteArray& body = {})
    {
        return srv.request(method, path, body, autho("bob", "pw-bob"));
    }

    // Sends a query to a dictionary by GET and answers the raw reply. resSel and langid are sent
    // together or not at all, so a selector always comes with its language.
    TestHttpReply query(const QString& dict, const QString& q, const QString& resSel = {}, const QString& langid = {},
                        const TestHeaders& h = {})
    {
        // For dict "qry" and q "db:list()" the path is "/vrn/qry?q=" followed by the URL-encoded
        // query.
        QString path = QStringLiteral("/vrn/%1?q=%2").arg(dict, TestServer::encode(q));
        if (!resSel.isEmpty())
            path += QStringLiteral("&resSel=%1&langid=%2").arg(TestServer::encode(resSel), TestServer::encode(langid));
        // An empty header list means ed's credentials, so this helper cannot send a query without
        // credentials; the tests that need that call srv.request directly.
        return srv.request("GET", path, {}, h.isEmpty() ? autho("ed", "pw-ed") : h);
    }

    // Answers how many records of the dictionary carry the id, or -1 when the reply holds no
    // numeric result element.
    int count(const QString& dict, const QString& id)
    {
        const auto r = ed("GET", QStringLiteral("/vrn_idcheck/%1/%2").arg(dict, id));
        // The status is checked without stopping the test, so a refused check fails here and also
        // yields -1, which no expected count equals.
        EXPECT_EQ(r.status, 200) << r.text().toStdString();
        // Takes the first number between result tags anywhere in the reply text.
        QRegularExpressionMatch m = QRegularExpression("<result>(\\d+)</result>").match(r.text());
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    // id attributes of the result elements of a result list, in order
    static QStringList resultIds(const QByteArray& xml)
    {
        // Ids in document order; a result element without an id adds an empty string.
        QStringList ids;
        const auto rs = elementsOf(xml, QStringLiteral("result"));
        // A body that is not XML gives a one-item list whose text names the problem, so the
        // comparison fails with a readable message.
        if (!rs)
            return {QStringLiteral("<not xml>")};
        for (const auto& e : *rs)
            ids << e.attribute(QStringLiteral("id"));
        return ids;
    }
};

// Tests the administrator-only user routes: credentials, checks on user records, changing and
// deleting users, and lists that leave out password hashes.
TEST_F(ModuleTest, UserRoutesNeedTheServerAdministratorAndNeverShowHashes)
{
    // The record is well formed and carries a hash, so any refusal in the loop below comes from
    // the credentials alone.
    const QByteArray user = "<user name=\"eve\" dict=\"usr\" pw=\"" + hashOf("x") + "\" dt=\"\"/>";
    struct Case {
        const char* what;
        QString user, password;
        int status;
    };
    // Missing credentials, a wrong password and an unknown name must each get 401.
    const Case cases[] = {
        {"no credentials", {}, {}, 401},
        {"wrong password", srv.adminUser(), QStringLiteral("wrong"), 401},
        {"unknown user", QStringLiteral("nobody"), QStringLiteral("x"), 401},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same three credential failures are tried on adding a user, listing users and bulk
        // loading.
        auto r = srv.request("POST", "/vrn_users", user, {{"Content-Type", "application/xml"}}, c.user, c.password);
        EXPECT_EQ(r.status, c.status);
        // Only the first route's answer is checked for the word "denied"; the other two are
        // checked by status only.
        EXPECT_TRUE(r.text().contains("denied"));
        r = srv.request("GET", "/vrn_users/usr", {}, {}, c.user, c.password);
        EXPECT_EQ(r.status, c.status);
        r = srv.request("POST", "/vrn_bulk_load/usr/entry", "<entries>" + entry("u1", "a") + "</entries>",
                        {{"Content-Type", "text/*"}}, c.user, c.password);
        EXPECT_EQ(r.status, c.status);
    }

    // Makes ed (su) and bob; the checks above stored nothing in this dictionary.
    makeDict("usr");
    // a bad user record is refused and stores nothing
    EXPECT_EQ(asAdmin("POST", "/vrn_users", "<user name=\"x\" dict=\"usr\" pw=\"short\"/>").status, 400);
    EXPECT_EQ(asAdmin("POST", "/vrn_users", "<user name=\"x\" dict=\"usr\" type=\"boss\" pw=\"" + hashOf("x") + "\"/>").status, 400);
    EXPECT_EQ(asAdmin("POST", "/vrn_users", "<user name=\"x\" dict=\"usr\"").status, 400);

    // An autho header list paired with the exact text the user route should answer for it.
    struct Status {
        TestHeaders headers;
        QString answer;
    };
    // The user route answers 200 in every case and puts the verdict in the body: "su" for an
    // administrator, "ok" for an editor, or a denial that names the dictionary.
    const Status statuses[] = {
        {autho("ed", "pw-ed"), "su"},
        {autho("bob", "pw-bob"), "ok"},
        {{{"autho", "  bob : " + hashOf("pw-bob").toLower() + " "}}, "ok"},  // trimmed, hash case-insensitive
        {autho("bob", "wrong"), "denied: unknown user or wrong password for usr"},
        {autho("carl", "pw-bob"), "denied: unknown user or wrong password for usr"},
        {{}, "denied: unknown user or wrong password for usr"},
    };
    // A client has to read the body, not the status, to find out whether a login worked.
    for (const auto& s : statuses) {
        const auto r = srv.request("GET", "/vrn_user/usr", {}, s.headers);
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.text(), s.answer);
    }
    // ed is no user of another dictionary
    EXPECT_EQ(srv.request("GET", "/vrn_user/other", {}, autho("ed", "pw-ed")).text(),
              "denied: unknown user or wrong password for other");

    // changing a user replaces type and password
    addUser("usr", "bob", "new-pw", "su");
    // After bob is added again with type su and a new password, the new password gives "su".
    EXPECT_EQ(srv.request("GET", "/vrn_user/usr", {}, autho("bob", "new-pw")).text(), "su");
    // The old password is refused, so re-adding a user replaces the stored hash instead of keeping
    // both.
    EXPECT_TRUE(srv.request("GET", "/vrn_user/usr", {}, autho("bob", "pw-bob")).text().startsWith("denied"));

    // The list of the dictionary's users, read with the administrator's credentials.
    const auto list = asAdmin("GET", "/vrn_users/usr");
    ASSERT_EQ(list.status, 200);
    EXPECT_TRUE(list.text().contains("name=\"ed\""));
    EXPECT_TRUE(list.text().contains("name=\"bob\""));
    // hashOf gives bytes, so the raw body is searched; neither hash nor any pw attribute may
    // appear in the list.
    EXPECT_FALSE(list.body.contains(hashOf("pw-ed")));
    EXPECT_FALSE(list.body.contains(hashOf("new-pw")));
    EXPECT_FALSE(list.text().contains("pw="));

    // Deleting the user is followed by a login with bob's newest password, which must now be
    // refused.
    EXPECT_EQ(asAdmin("DELETE", "/vrn_users/usr/bob").status, 200);
    EXPECT_TRUE(srv.request("GET", "/vrn_user/usr", {}, autho("bob", "new-pw")).text().startsWith("denied"));
}

// Tests that every record route refuses bad autho headers and changes nothing, that queries report
// the refusal inside a 200 reply, and that the profile needs an su.
TEST_F(ModuleTest, RecordRoutesRefuseMissingOrWrongAutho)
{
    // Makes ed and bob in a dictionary of its own.
    makeDict("auth");
    // The record a1 exists, so a refused read or write is not a 404 in disguise.
    ASSERT_EQ(ed("POST", "/vrn/auth/entry", entry("a1", "āb")).status, 201);
    // Covers no header, a wrong password, an unknown user, and an autho value with no name and
    // password in it.
    const TestHeaders bad[] = {{}, autho("ed", "wrong"), autho("nobody", "pw-ed"), {{"autho", "garbage"}}};
    struct Route {
        QByteArray method;
        QString path;
        QByteArray body;
    };
    // Covers reads by type and by "any", writes, history, id checks, locks, validation, the header
    // and the profile.
    const Route routes[] = {
        {"GET", "/vrn/auth/entry/a1", {}},
        {"GET", "/vrn/auth/any/a1", {}},
        {"POST", "/vrn/auth/entry", entry("a2", "x")},
        {"PUT", "/vrn/auth/entry/a1", entry("a1", "changed")},
        {"DELETE", "/vrn/auth/entry/a1", {}},
        {"GET", "/vrn_hist/auth__hist/a1", {}},
        {"GET", "/vrn_idcheck/auth/a1", {}},
        {"POST", "/vrn_lock/auth__lcks/a1", "<lock id=\"a1\" user=\"ed\" dt=\"\"/>"},
        {"DELETE", "/vrn_lock/auth__lcks/ed/a1", {}},
        {"POST", "/vrn_validate", entry("a1", "x")},
        {"GET", "/vrn/auth/header/dictHeader", {}},
        {"PUT", "/vrn/auth__prof/profile/dictProfile", "<profile xml:id=\"dictProfile\"/>"},
    };
    for (const auto& h : bad) {
        for (const auto& r : routes) {
            // The trace shows the autho value, taken from the first header, and nothing for the
            // empty header list.
            SCOPED_TRACE((r.method + " " + r.path.toUtf8() + " autho=" + (h.isEmpty() ? QByteArray() : h[0].second))
                             .toStdString());
            const auto a = srv.request(r.method, r.path, r.body, h);
            // Every route must answer exactly 401 for every bad header.
            EXPECT_EQ(a.status, 401) << a.text().toStdString();
            EXPECT_TRUE(a.text().startsWith("denied")) << a.text().toStdString();
        }
    }
    // nothing changed
    EXPECT_EQ(count("auth", "a1"), 1);
    EXPECT_EQ(count("auth", "a2"), 0);
    EXPECT_TRUE(ed("GET", "/vrn/auth/entry/a1").text().contains("āb"));

    // a refused query answers an error element whose type starts with "user"
    for (const auto& h : bad) {
        // Queries answer differently: status 200 with a single error element at the root.
        for (const QString& path : {QStringLiteral("/vrn/auth?q=1"), QStringLiteral("/dict_complete_recs/auth?q=1")}) {
            const auto a = srv.request("GET", path, {}, h);
            EXPECT_EQ(a.status, 200);
            // An empty name returns only the root element, so size 1 means a single top-level
            // element.
            const auto root = elementsOf(a.body, {});
            ASSERT_TRUE(root && root->size() == 1) << a.text().toStdString();
            EXPECT_EQ(root->at(0).name, "error");
            // A type starting with "user" lets a client tell a login failure from a query error.
            EXPECT_TRUE(root->at(0).attribute("type").startsWith("user"));
        }
    }
    // the profile needs an su of the dictionary
    const auto r = bob("PUT", "/vrn/auth__prof/profile/dictProfile", "<profile xml:id=\"dictProfile\"/>");
    // bob's credentials are correct, so this 403, not 401, means he is known but not an su of the
    // dictionary.
    EXPECT_EQ(r.status, 403);
    // ed is an su of the dictionary, so the same profile is stored.
    EXPECT_EQ(ed("PUT", "/vrn/auth__prof/profile/dictProfile", "<profile xml:id=\"dictProfile\"/>").status, 200);
}

// Tests creating and reading records, how updates and deletes keep versions, and the 404 and 409
// answers.
TEST_F(ModuleTest, RecordsKeepTheirVersionsOnUpdateAndDelete)
{
    // Makes ed and bob in a dictionary of its own.
    makeDict("rec");
    auto r = ed("POST", "/vrn/rec/entry", entry("r1", "āb"));
    ASSERT_EQ(r.status, 201) << r.text().toStdString();
    // Creating an id that already exists is a conflict (409), not an overwrite.
    EXPECT_EQ(ed("POST", "/vrn/rec/entry", entry("r1", "again")).status, 409);
    ASSERT_EQ(ed("POST", "/vrn/rec/example",
                 "<cit xmlns=\"http://www.tei-c.org/ns/1.0\" type=\"example\" xml:id=\"x1\"><quote>āb sard ast.</quote></cit>")
                  .status,
              201);

    // reading by type, by "any", and a type that does not fit
    r = bob("GET", "/vrn/rec/entry/r1");
    ASSERT_EQ(r.status, 200);
    // The stored entry comes back starting with the TEI default namespace and then xml:id, with no
    // XML declaration before it.
    EXPECT_TRUE(r.body.startsWith("<entry xmlns=\"" + teiNs + "\" xml:id=\"r1\">")) << r.text().toStdString();
    EXPECT_TRUE(r.text().contains("</form> <gramGrp>"));  // whitespace kept, no indentation added
    // The "any" route finds a record whatever its type.
    EXPECT_TRUE(bob("GET", "/vrn/rec/any/x1").text().contains("āb sard ast."));
    EXPECT_TRUE(bob("GET", "/vrn/rec/example/x1").text().contains("<cit"));
    // An existing id read as the wrong type is a 404, the same answer as an unknown id.
    EXPECT_EQ(bob("GET", "/vrn/rec/example/r1").status, 404);
    EXPECT_EQ(bob("GET", "/vrn/rec/entry/nope").status, 404);
    // The idcheck route counts records by id, so the read-only checks above changed nothing.
    EXPECT_EQ(count("rec", "r1"), 1);
    EXPECT_EQ(count("rec", "nope"), 0);

    // two updates: empty answers, two versions in order
    r = bob("PUT", "/vrn/rec/entry/r1", entry("r1", "changed once"));
    // A successful update answers 200 with an empty body.
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.body.isEmpty()) << r.text().toStdString();
    // 1100 ms rather than 1000 makes sure the second update falls in a later second than the
    // first.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // versions are stamped to the second
    ASSERT_TRUE(ed("PUT", "/vrn/rec/entry/r1", entry("r1", "changed twice")).body.isEmpty());
    EXPECT_TRUE(ed("GET", "/vrn/rec/entry/r1").text().contains("changed twice"));
    // an update whose id differs from the address is refused
    r = ed("PUT", "/vrn/rec/entry/r1", entry("r9", "x"));
    // The id in the address must match the record's own xml:id; r9 under r1 is refused with a
    // reason in the body.
    EXPECT_EQ(r.status, 400);
    EXPECT_FALSE(r.body.isEmpty());

    // The history lists one result for each update, oldest first. A version holds the state an
    // update replaced and names the user who replaced it.
    r = ed("GET", "/vrn_hist/rec__hist/r1");
    ASSERT_EQ(r.status, 200);
    auto results = elementsOf(r.body, "result");
    // Two results after one create and two updates, so creating a record stores no version.
    ASSERT_TRUE(results && results->size() == 2) << r.text().toStdString();
    const QString dt1 = results->at(0).attribute("dt");
    // A version stamp is a local date and time to the second, with no fraction and no time zone.
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$").match(dt1).hasMatch()) << dt1.toStdString();
    EXPECT_EQ(results->at(0).attribute("type"), "entry");
    EXPECT_EQ(results->at(0).attribute("user"), "bob");
    // The second version was made by ed's update.
    EXPECT_EQ(results->at(1).attribute("user"), "ed");

    // the oldest version is the created record
    r = ed("GET", QStringLiteral("/vrn/rec__hist/entry/r1/%1").arg(dt1));
    // The oldest version, fetched by its stamp, holds the text the record was created with.
    ASSERT_EQ(r.status, 200);
    EXPECT_TRUE(r.text().contains("āb"));
    // A stamp that matches no version is a 404.
    EXPECT_EQ(ed("GET", "/vrn/rec__hist/entry/r1/1999-01-01T00:00:00").status, 404);

    // delete keeps the last state as a version
    r = ed("DELETE", "/vrn/rec/entry/r1");
    // The delete answers 200, after which the record is gone from reads and from the id count.
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(ed("GET", "/vrn/rec/entry/r1").status, 404);
    EXPECT_EQ(count("rec", "r1"), 0);
    // Deleting again finds nothing and answers 404.
    EXPECT_EQ(ed("DELETE", "/vrn/rec/entry/r1").status, 404);
    // The history can be asked by the dictionary name as well as by its __hist database.
    r = ed("GET", "/vrn_hist/rec/r1");
    results = elementsOf(r.body, "result");
    ASSERT_TRUE(results);
    // Three versions: two updates plus the state the delete removed.
    EXPECT_EQ(results->size(), 3);
    // Without a stamp the version route answers the newest version, here the deleted state.
    EXPECT_TRUE(ed("GET", "/vrn/rec__hist/entry/r1").text().contains("changed twice"));
}

// Tests the optional version check on updates: a stale or unknown version is refused with 409 and
// names who changed the record; the current version goes through.
TEST_F(ModuleTest, AnUpdateBuiltOnAnOlderVersionIsRefusedAndNamesTheWriter)
{
    makeDict("ver");
    ASSERT_EQ(ed("POST", "/vrn/ver/entry", entry("v1", "first")).status, 201);
    // A version is the uppercase hex SHA-256 of the record's bytes exactly as a GET returns them.
    const auto versionOf = [](const QByteArray& text) {
        return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().toUpper();
    };
    // bob's copy as read before ed's change.
    const QByteArray loaded = versionOf(bob("GET", "/vrn/ver/entry/v1").body);
    // ed saves in between, as an old client does: no version, written as before
    ASSERT_TRUE(ed("PUT", "/vrn/ver/entry/v1", entry("v1", "ed's")).body.isEmpty());

    // bob's update is based on the old bytes, so the server refuses it and names the last writer
    // and the time of the change.
    auto r = bob("PUT", "/vrn/ver/entry/v1?version=" + loaded, entry("v1", "bob's"));
    EXPECT_EQ(r.status, 409);
    EXPECT_TRUE(QRegularExpression("^changed by ed at \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$").match(r.text().trimmed()).hasMatch())
        << r.text().toStdString();
    // versions that are not the current one, however made, write nothing
    for (const QString& junk : {QStringLiteral("x"), QStringLiteral("' or '1'='1"), QStringLiteral("%27)) or true() or ((%27")})
        EXPECT_EQ(bob("PUT", "/vrn/ver/entry/v1?version=" + TestServer::encode(junk), entry("v1", "bob's")).status, 409);
    // None of bob's refused updates reached the record.
    EXPECT_TRUE(ed("GET", "/vrn/ver/entry/v1").text().contains("ed's"));

    // built on the current version (hex digits in either case) it goes through
    const QByteArray current = versionOf(bob("GET", "/vrn/ver/entry/v1").body);
    // A version in lowercase hex is accepted just as the uppercase form.
    r = bob("PUT", "/vrn/ver/entry/v1?version=" + current.toLower(), entry("v1", "bob's"));
    EXPECT_EQ(r.status, 200) << r.text().toStdString();
    EXPECT_TRUE(ed("GET", "/vrn/ver/entry/v1").text().contains("bob's"));
}

// Tests that bodies which are not well-formed XML, and entries without a usable id, are refused on
// create, update and bulk load.
TEST_F(ModuleTest, MalformedBodiesAreRefusedAndStoreNothing)
{
    // Makes a dictionary with one good record, b1.
    makeDict("bad");
    ASSERT_EQ(ed("POST", "/vrn/bad/entry", entry("b1", "good")).status, 201);
    // An unclosed element, plain text, a mismatched end tag and an empty body.
    const QByteArray broken[] = {"<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"b2\"><form>", "not xml at all",
                                 "<entry xml:id=\"b2\"></entri>", ""};
    for (const auto& body : broken) {
        SCOPED_TRACE(body.toStdString());
        for (const QByteArray ct : {QByteArray("text/*"), QByteArray("application/xml"), QByteArray()}) {
            // The third argument sets the Content-Type header sent with the autho header.
            TestHeaders h = autho("ed", "pw-ed", ct);
            auto r = srv.request("POST", "/vrn/bad/entry", body, h);
            EXPECT_EQ(r.status, 400) << ct.toStdString() << " " << r.text().toStdString();
            // Every refusal carries a reason in its body.
            EXPECT_FALSE(r.body.isEmpty());
            r = srv.request("PUT", "/vrn/bad/entry/b1", body, h);
            EXPECT_EQ(r.status, 400) << ct.toStdString() << " " << r.text().toStdString();
            EXPECT_FALSE(r.body.isEmpty());
        }
    }
    // an entry without a usable id
    EXPECT_EQ(ed("POST", "/vrn/bad/entry", "<entry xmlns=\"http://www.tei-c.org/ns/1.0\"/>").status, 400);
    // An xml:id with a space in it cannot be used as an id and is refused like a missing one.
    EXPECT_EQ(ed("POST", "/vrn/bad/entry", "<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"1 2\"/>").status, 400);
    EXPECT_EQ(count("bad", "b2"), 0);
    EXPECT_TRUE(ed("GET", "/vrn/bad/entry/b1").text().contains("good"));
    // The history of b1 is exactly an empty results element, so none of the refused updates left a
    // version.
    EXPECT_EQ(ed("GET", "/vrn_hist/bad/b1").text(), "<results/>");

    // A batch whose root is never closed is refused as a whole, so b3, though complete, is not
    // stored.
    auto r = asAdmin("POST", "/vrn_bulk_load/bad/entry", "<entries>" + entry("b3", "x"), "text/*");
    EXPECT_EQ(r.status, 400);
    EXPECT_EQ(count("bad", "b3"), 0);
}

// Tests locks: one user's lock blocks another's updates, deletes and unlocks, and an su may clear
// anyone's lock.
TEST_F(ModuleTest, LocksSeparateUsers)
{
    makeDict("lck");
    ASSERT_EQ(ed("POST", "/vrn/lck/entry", entry("k1", "āb")).status, 201);
    // The lock body names ed, but the holder is taken from the credentials: when bob later posts
    // this same body he gets the lock, and ed deletes it under bob's name.
    const QByteArray lockBody = "<lock id=\"k1\" user=\"ed\" dt=\"2026-12-13T08:00:00\"/>";

    auto r = ed("POST", "/vrn_lock/lck__lcks/k1", lockBody);
    EXPECT_EQ(r.status, 200);
    EXPECT_FALSE(r.text().startsWith("id is locked"));
    // Locking again by the same user is not refused.
    EXPECT_FALSE(ed("POST", "/vrn_lock/lck__lcks/k1", lockBody).text().startsWith("id is locked"));  // same user again

    r = bob("POST", "/vrn_lock/lck__lcks/k1", lockBody);
    EXPECT_EQ(r.status, 200);
    // The refusal names the holder.
    EXPECT_TRUE(r.text().startsWith("id is locked")) << r.text().toStdString();
    EXPECT_TRUE(r.text().contains("ed"));

    // bob cannot change, delete or unlock what ed holds
    r = bob("PUT", "/vrn/lck/entry/k1", entry("k1", "bob's change"));
    // A locked record refuses updates from others with 409, and the text says why.
    EXPECT_EQ(r.status, 409);
    EXPECT_TRUE(r.text().startsWith("id is locked"));
    EXPECT_EQ(bob("DELETE", "/vrn/lck/entry/k1").status, 409);
    // Unlocking under another user's name needs an su; for bob that is 403.
    EXPECT_EQ(bob("DELETE", "/vrn_lock/lck__lcks/ed/k1").status, 403);
    EXPECT_TRUE(ed("GET", "/vrn/lck/entry/k1").text().contains("āb"));
    // ed, holding the lock, can
    EXPECT_TRUE(ed("PUT", "/vrn/lck/entry/k1", entry("k1", "ed's change")).body.isEmpty());

    // the lock shows once, and unlocking frees it for bob
    r = ed("GET", "/vrn_lock/lck__lcks/k1");
    // ed locked twice, yet the lock is listed once.
    EXPECT_EQ(r.text().count("<lock "), 1) << r.text().toStdString();
    EXPECT_TRUE(ed("DELETE", "/vrn_lock/lck__lcks/ed/k1").text().startsWith("unlocked"));
    // With no locks left the list is an empty locks element.
    EXPECT_EQ(ed("GET", "/vrn_lock/lck__lcks/k1").text(), "<locks/>");
    EXPECT_FALSE(bob("POST", "/vrn_lock/lck__lcks/k1", lockBody).text().startsWith("id is locked"));
    // The lock now belongs to bob, so ed is refused.
    EXPECT_TRUE(ed("POST", "/vrn_lock/lck__lcks/k1", lockBody).text().startsWith("id is locked"));
    // an su of the dictionary may clear another user's stale lock
    EXPECT_EQ(ed("DELETE", "/vrn_lock/lck__lcks/bob/k1").status, 200);
    EXPECT_EQ(ed("GET", "/vrn_lock/lck__lcks/k1").text(), "<locks/>");
}

// Tests a dictionary split into numbered parts: loading, how parts are filled, reads and queries
// through the dictionary name, and statistics.
TEST_F(ModuleTest, SplitDictionaryIsReadQueriedAndCountedAsOne)
{
    makeDict("spl");
    // With split-every 3, each part named spl_N holds at most three records.
    auto r = ed("PUT", "/vrn/spl__prof/profile/dictProfile",
                "<profile xml:id=\"dictProfile\"><tableName label=\"spl\" find-dbs=\"spl_\\d+\" generate-db-prefix=\"spl_\""
                " split-every=\"3\">spl</tableName></profile>");
    ASSERT_EQ(r.status, 200) << r.text().toStdString();
    // The profile can be read through the dictionary's own name as well as through its __prof
    // database.
    EXPECT_TRUE(ed("GET", "/vrn/spl/profile/dictProfile").text().contains("split-every=\"3\""));

    // 1 + 5 entries as the client sends them (the first request carries one record), a duplicate
    // and a record without id
    QByteArray first = "<entries xmlns=\"http://www.tei-c.org/ns/1.0\">" + entry("s1", "ab1") + "</entries>";
    // The first request brings a single record.
    r = asAdmin("POST", "/vrn_bulk_load/spl/entry", first, "text/*");
    ASSERT_EQ(r.status, 200) << r.text().toStdString();
    QByteArray batch = "<entries>";
    for (int i = 2; i <= 6; ++i)
        batch += entry(QStringLiteral("s%1").arg(i), QStringLiteral("ab%1").arg(i));
    // The duplicate s1 and the entry without an xml:id are the two skipped records; s2 to s6 are
    // the five loaded.
    batch += entry("s1", "duplicate") + "<entry xmlns=\"http://www.tei-c.org/ns/1.0\"><form/></entry></entries>";
    r = asAdmin("POST", "/vrn_bulk_load/spl/entry", batch, "text/*");
    ASSERT_EQ(r.status, 200) << r.text().toStdString();
    EXPECT_TRUE(r.text().startsWith("loaded 5 entry records into spl")) << r.text().toStdString();
    EXPECT_TRUE(r.text().contains("skipped 2"));
    // An example loaded by type "cit" goes into the same parts as the entries.
    r = asAdmin("POST", "/vrn_bulk_load/spl/cit",
                "<entries xmlns=\"http://www.tei-c.org/ns/1.0\"><cit type=\"example\" xml:id=\"sx1\"><quote>ab1 ast</quote>"
                "</cit></entries>",
                "text/*");
    ASSERT_EQ(r.status, 200) << r.text().toStdString();
    // A record type the loader does not accept is refused with 400.
    EXPECT_EQ(asAdmin("POST", "/vrn_bulk_load/spl/superEntry", "<entries/>", "text/*").status, 400);

    // three parts of at most three records
    r = asAdmin("GET", "/rest/");
    for (const char* part : {"spl_1", "spl_2", "spl_3"})
        EXPECT_TRUE(r.text().contains(QStringLiteral(">%1<").arg(part))) << part;
    EXPECT_FALSE(r.text().contains(">spl_4<"));


    // every part is seen through the dictionary name
    EXPECT_TRUE(bob("GET", "/vrn/spl/entry/s6").text().contains("ab6"));
    EXPECT_TRUE(bob("GET", "/vrn/spl/any/sx1").text().contains("ab1 ast"));
    EXPECT_EQ(count("spl", "s1"), 1);
    EXPECT_EQ(count("spl", "s6"), 1);
    // new records fill up the last part (the example took its first place), the next one opens
    // a new part
    ASSERT_EQ(ed("POST", "/vrn/spl/entry", entry("s7", "ab7")).status, 201);
    ASSERT_EQ(ed("POST", "/vrn/spl/entry", entry("s8", "ab8")).status, 201);
    EXPECT_FALSE(asAdmin("GET", "/rest/").text().contains(">spl_4<"));
    ASSERT_EQ(ed("POST", "/vrn/spl/entry", entry("s9", "ab9")).status, 201);
    EXPECT_TRUE(asAdmin("GET", "/rest/").text().contains(">spl_4<"));
    // An id already taken in any part is a 409.
    EXPECT_EQ(ed("POST", "/vrn/spl/entry", entry("s2", "taken")).status, 409);

    const QString q = "declare namespace tei = 'http://www.tei-c.org/ns/1.0';collection('spl')//tei:orth[starts-with(., 'ab')]";
    r = query("spl", q);
    ASSERT_EQ(r.status, 200) << r.text().toStdString();
    // Results come in part order, spl_1 to spl_4, and records in order within each part.
    EXPECT_EQ(resultIds(r.body), QStringList({"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9"}));
    // the runs for the parts are checked as one is
    EXPECT_EQ(query("spl", q + ", db:open('vrn__users')//*:user").status, 403);
    // the body runs once for each part, in order, whether the parts run as one query or (when the
    // declarations cannot be told apart that simply) one by one: the first lemma of each part
    const QString tei = "declare namespace tei = 'http://www.tei-c.org/ns/1.0';";
    // The [1] is taken in each part separately: spl_1 gives s1, spl_2 gives s4, spl_3 gives s7
    // (sx1 has no orth), and spl_4 gives s9.
    const QString firstOrth = "(collection('spl')//tei:orth)[1]";
    QString manyDeclarations;
    // 900 declarations, each with a ';' inside a string.
    for (int i = 0; i < 900; ++i)
        manyDeclarations += QStringLiteral("declare variable $v%1 := 'a;b';").arg(i);
    const struct {
        const char* what;
        QString q;
    } shapes[] = {
        {"declarations and body", tei + firstOrth},
        {"no declarations", "(collection('spl')//*:orth)[1]"},
        {"a ';' in a declared string", tei + "declare variable $p := 'a;b';(collection('spl')//tei:orth[starts-with(., substring-before($p, ';') || 'b')])[1]"},
        {"a comment in a declaration", "declare (: ; :) namespace tei = 'http://www.tei-c.org/ns/1.0';" + firstOrth},
        {"a '<' in a declaration", tei + "declare function local:first($n) { $n[position() < 2] }; local:first(collection('spl')//tei:orth)"},
        {"a declaration naming the dictionary", tei + "declare variable $c := collection('spl');($c//tei:orth)[1]"},
        {"an element constructor with ';' in the body", tei + "(collection('spl')//tei:orth)[1][<x>;</x> = ';']"},
        {"many declarations", tei + manyDeclarations + firstOrth},
    };
    // Every shape must give the first lemma of each part, and in part order.
    for (const auto& c : shapes) {
        r = query("spl", c.q);
        ASSERT_EQ(r.status, 200) << c.what << ": " << r.text().toStdString();
        EXPECT_EQ(resultIds(r.body), QStringList({"s1", "s4", "s7", "s9"})) << c.what;
    }
    // a body that would only parse between the parentheses the parts are joined with
    r = query("spl", tei + "collection('spl')//tei:orth[1]), (collection('spl')//tei:orth[2]");
    // The body closes and reopens parentheses that the query never opened, so it is refused with
    // 400.
    EXPECT_EQ(r.status, 400) << r.text().toStdString();
    // The complete-records route answers the whole records, nine entries, for bob as well as for
    // ed.
    r = srv.request("GET", "/dict_complete_recs/spl?q=" + TestServer::encode(q), {}, autho("bob", "pw-bob"));
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.text().count("<entry "), 9);

    // statistics need no credentials
    r = srv.request("GET", "/vrn_stats/spl");
    // No credentials are sent to the statistics route.
    EXPECT_EQ(r.status, 200);
    // Nine entries, all of type entry, and the one example.
    EXPECT_EQ(r.text().trimmed(), "<change when=\"\">9 entries (9 entry, 0 entryFree), 1 examples</change>");
    // The older statistics count each part: 3 + 3 + 3 + 1 = 10, the example included.
    r = srv.request("GET", "/vrn_stats_old/spl");
    EXPECT_EQ(r.status, 200);
    for (const char* line : {"spl_1: 3 records", "spl_2: 3 records", "spl_3: 3 records", "spl_4: 1 records"})
        EXPECT_TRUE(r.text().contains(QStringLiteral("<change when=\"\">%1</change>").arg(line))) << r.text().toStdString();
    // Seven change lines in all, four of them the counts of the parts.
    EXPECT_EQ(r.text().count("<change when=\"\">"), 7);
}

// Parts whose documents sit at the same places (one record a request, as a client with a bulk size
// of 1 loads them) are still told apart when a query reads them all.
TEST_F(ModuleTest, PartsAlikeInShapeAreEachQueriedForThemselves)
{
    // Six records sent one per request, each in a document of the same shape.
    makeDict("twin");
    // No generate-db-prefix this time; parts hold at most two records.
    ASSERT_EQ(ed("PUT", "/vrn/twin__prof/profile/dictProfile",
                 "<profile xml:id=\"dictProfile\"><tableName label=\"twin\" find-dbs=\"twin_\\d+\" split-every=\"2\">twin</tableName></profile>")
                  .status,
              200);
    for (int i = 1; i <= 6; ++i) {
        const QByteArray one = "<entries xmlns=\"http://www.tei-c.org/ns/1.0\">" + entry(QStringLiteral("t%1").arg(i), QStringLiteral("tw%1").arg(i)) + "</entries>";
        ASSERT_EQ(asAdmin("POST", "/vrn_bulk_load/twin/entry", one, "text/*").status, 200);
    }
    // One query with the TEI namespace declared and one with a wildcard prefix.
    for (const QString& q : {QStringLiteral("declare namespace tei = 'http://www.tei-c.org/ns/1.0';collection('twin')//tei:entry"),
                             QStringLiteral("collection('twin')//*:orth")}) {
        const auto r = query("twin", q);
        ASSERT_EQ(r.status, 200) << r.text().toStdString();
        // Each record appears once, in load order, so records from parts alike in shape are
        // neither lost nor repeated.
        EXPECT_EQ(resultIds(r.body), QStringList({"t1", "t2", "t3", "t4", "t5", "t6"})) << q.toStdString();
    }
}

TEST_F(ModuleTest, ResultListsCarryDisplayTextsFromTheSelector)
{
    // Tests the display text that a result selector builds for each result, and the 400 answer to
    // a selector that does not parse.
    makeDict("dsp");
    // d1 has lemmas in two scripts, a part of speech and an English translation with a straight
    // apostrophe.
    ASSERT_EQ(ed("POST", "/vrn/dsp/entry",
                 "<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"d1\"><form type=\"lemma\"><orth xml:lang=\"fa-Latn-x-dmg\">"
                 "ḫāna</orth><orth xml:lang=\"fa-Arab\">خانه</orth></form><gramGrp><gram type=\"pos\">noun</gram></gramGrp>"
                 "<sense><cit type=\"translation\" xml:lang=\"en\"><quote>house's</quote></cit></sense></entry>")
                  .status,
              201);
    ASSERT_EQ(ed("POST", "/vrn/dsp/entry", "<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"d2\"><form type=\"lemma\">"
                                         "<orth xml:lang=\"en\">other</orth></form></entry>")
                  .status,
              201);
    // Several nodes of d1 match, yet there are two results in all, one per record.
    const QString q = "declare namespace tei = 'http://www.tei-c.org/ns/1.0';collection('dsp')//tei:entry/.//node()[contains(., 'ā') or . = 'other']";
    // the display string of the profile as the client sends it: "{" removed, "}" turned into ","
    const QString sel =
        "//tei:form/tei:orth[@xml:lang=\"langid,\"],\"  \",//tei:form/tei:orth[@xml:lang=\"fa-Arab\"],  "
        "[//tei:gramGrp/tei:gram[@type=\"pos\"],],\" \",//tei:cit[@type=\"translation\"]/tei:quote,";
    // "langid," in the selector stands for the langid parameter, so fa-Latn-x-dmg selects the
    // romanised lemma.
    auto r = query("dsp", q, sel, "fa-Latn-x-dmg");
    ASSERT_EQ(r.status, 200) << r.text().toStdString();
    const auto rs = elementsOf(r.body, "result");
    ASSERT_TRUE(rs && rs->size() == 2) << r.text().toStdString();
    const auto& e1 = rs->at(0);
    EXPECT_EQ(e1.attribute("type"), "entry");
    EXPECT_EQ(e1.attribute("id"), "d1");
    EXPECT_EQ(e1.attribute("dict"), "dsp");
    // The text joins the romanised lemma, the Arabic-script lemma, the bracketed part of speech
    // and the translation; its apostrophe comes back as a typographic one.
    EXPECT_EQ(e1.text, QStringLiteral("ḫāna خانه [noun] house’s"));
    EXPECT_EQ(rs->at(1).text, "");  // nothing of the selector found: the client shows [d2]

    // a selector that is not a path answers 400 with the reason
    r = query("dsp", q, "//tei:orth[", "x");
    // The reason is given in the body, which starts with "invalid result selector".
    EXPECT_EQ(r.status, 400);
    EXPECT_TRUE(r.text().startsWith("invalid result selector")) << r.text().toStdString();
}

// Tests that a query may read only its own dictionary: files, other databases, updates and system
// calls are refused, and a query that runs too long is stopped.
TEST_F(ModuleTest, QueriesMayOnlyReadTheirDictionary)
{
    // Both dictionaries are made so that the one the query must not reach really exists.
    makeDict("qry");
    makeDict("secret");
    ASSERT_EQ(ed("POST", "/vrn/qry/entry", entry("q1", "āb")).status, 201);
    const QString tei = "declare namespace tei = 'http://www.tei-c.org/ns/1.0';";
    struct Case {
        const char* what;
        QString q;
        int status;
    };
    // Every case is refused with 403, except the one that does not parse, which gets 400; all of
    // them answer text starting with "query refused".
    const Case cases[] = {
        {"reads a file", "file:read-text('/etc/passwd')", 403},
        {"reads a file as document", "doc('/etc/passwd')", 403},
        {"reads a file as text", "unparsed-text('/etc/hostname')", 403},
        {"lists a folder", "collection('/etc')", 403},
        {"writes a file", "file:write('/tmp/varnel-module-test.txt', 'x')", 403},
        {"reads the users", "collection('vrn__users')//user", 403},
        {"reads another dictionary", tei + "collection('secret')//tei:entry", 403},
        {"opens a database by a computed name", "db:open(concat('vrn__', 'users'))", 403},
        {"calls through a function item", "db:open#1('vrn__users')", 403},
        {"looks a function up", "function-lookup(xs:QName('db:open'), 1)('vrn__users')", 403},
        {"lists databases", "db:list()", 403},
        {"updates", tei + "delete node collection('qry')//tei:entry", 403},
        {"runs a program", "proc:system('ls')", 403},
        {"is not XQuery", "collection('qry')//", 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = query("qry", c.q);
        EXPECT_EQ(r.status, c.status) << r.text().toStdString();
        EXPECT_TRUE(r.text().startsWith("query refused")) << r.text().toStdString();
    }
    // The refused update deleted nothing.
    EXPECT_EQ(count("qry", "q1"), 1);
    // The refused file write left no file behind.
    EXPECT_FALSE(QFile::exists("/tmp/varnel-module-test.txt"));

    // an endless query is stopped by the time limit
    const auto r = query("qry", "count((1 to 100000000000)[. = -1])");
    // A query that cannot finish in time answers 408.
    EXPECT_EQ(r.status, 408) << r.text().toStdString();
    // a query on the own dictionary works, also through db:open with its name
    EXPECT_EQ(resultIds(query("qry", tei + "db:open('qry')//tei:orth").body), QStringList({"q1"}));
}

// Tests validation of single entries, and reading and writing the dictionary header.
TEST_F(ModuleTest, ValidationHeaderAndProfile)
{
    makeDict("val");
    // A valid entry answers 200 with an empty body.
    auto r = ed("POST", "/vrn_validate", entry("v1", "āb"));
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.body.isEmpty()) << r.text().toStdString();
    // An invalid entry still answers 200; the body names the unknown element and attribute.
    r = ed("POST", "/vrn_validate",
           "<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"v1\"><bogus/><form typo=\"x\"/></entry>");
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.text().contains("bogus")) << r.text().toStdString();
    EXPECT_TRUE(r.text().contains("typo"));
    // Text that is not well-formed XML gets a "not well-formed" message instead.
    EXPECT_TRUE(ed("POST", "/vrn_validate", "<entry").text().startsWith("not well-formed"));

    // the header lives in D__skel; a wrong root is refused
    EXPECT_EQ(ed("GET", "/vrn/val/header/dictHeader").status, 404);
    // A header whose root is teiHeader.
    const QByteArray header = "<teiHeader xmlns=\"http://www.tei-c.org/ns/1.0\"><fileDesc><titleStmt><title>Val</title>"
                              "</titleStmt></fileDesc></teiHeader>";
    // bob, who is no su, may write the header, unlike the profile.
    r = srv.request("PUT", "/vrn/val/header/dictHeader", header, autho("bob", "pw-bob", "application/xml"));
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.body.isEmpty()) << r.text().toStdString();
    // The header comes back byte for byte as it was stored.
    EXPECT_EQ(ed("GET", "/vrn/val/header/dictHeader").body, header);
    // A root other than teiHeader is refused.
    EXPECT_EQ(ed("PUT", "/vrn/val/header/dictHeader", "<title xmlns=\"http://www.tei-c.org/ns/1.0\"/>").status, 400);
    QByteArray h2 = header;
    h2.replace("Val", "Val 2");
    // Storing the header again replaces it and answers an empty body.
    EXPECT_TRUE(ed("PUT", "/vrn/val/header/dictHeader", h2).body.isEmpty());
    EXPECT_EQ(ed("GET", "/vrn/val/header/dictHeader").body, h2);
}

// Tests that a body larger than the server's limit is refused and stores nothing.
TEST_F(ModuleTest, OversizedBodyIsRefusedWithoutStoringAnything)
{
    makeDict("big");
    QByteArray body = "<entries xmlns=\"http://www.tei-c.org/ns/1.0\">";
    int n = 0;
    // Records are added until the body is over the limit, so it is at most one record larger than
    // the limit.
    while (body.size() <= srv.maxBodyBytes())
        body += entry(QStringLiteral("big%1").arg(++n), QString(200, QLatin1Char('x')));
    body += "</entries>";
    const auto r = asAdmin("POST", "/vrn_bulk_load/big/entry", body, "text/*");
    // The whole body is refused with 413.
    EXPECT_EQ(r.status, 413) << r.text().toStdString();
    // Not even the first record, which alone would fit, is stored.
    EXPECT_EQ(count("big", "big1"), 0);
}

// A load that fills several new parts in one request counts every record it stored.
TEST_F(ModuleTest, BulkLoadCountsRecordsSpreadOverSeveralNewParts)
{
    // Counter for the dictionary names many1 and many2, one for each content type.
    int n = 0;
    // The same load is tested with each content type the client may send.
    for (const QByteArray type : {"text/*", "application/xml"}) {
        SCOPED_TRACE(type.toStdString());
        const QString dict = QStringLiteral("many%1").arg(++n);
        makeDict(dict);
        const auto profile = ed("PUT", "/vrn/" + dict + "__prof/profile/dictProfile",
                                QStringLiteral("<profile xml:id=\"dictProfile\"><tableName label=\"%1\" find-dbs=\"%1_\\d+\""
                                               " generate-db-prefix=\"%1_\" split-every=\"3\">%1</tableName></profile>")
                                    .arg(dict)
                                    .toUtf8());
        ASSERT_EQ(profile.status, 200) << profile.text().toStdString();
        QByteArray batch = "<entries>";
        // Seven records with split-every 3 fill two new parts and start a third in a single
        // request.
        for (int i = 1; i <= 7; ++i)
            batch += entry(QStringLiteral("m%1").arg(i), QStringLiteral("ma%1").arg(i));
        const auto r = asAdmin("POST", "/vrn_bulk_load/" + dict + "/entry", batch + "</entries>", type);
        ASSERT_EQ(r.status, 200) << r.text().toStdString();
        // The count covers all seven records, not only those of the last part.
        EXPECT_EQ(r.text(), QStringLiteral("loaded 7 entry records into %1").arg(dict));
        for (int i = 1; i <= 7; ++i)
            EXPECT_EQ(ed("GET", QStringLiteral("/vrn/%1/entry/m%2").arg(dict).arg(i)).status, 200) << i;
        // a second request, into the last part and a new one, with a record of a taken id
        batch = "<entries>" + entry("m1", "again");
        // m8 and m9 fill the third part, which held only m7, and m10 opens a fourth; m1 is skipped
        // as taken.
        for (int i = 8; i <= 10; ++i)
            batch += entry(QStringLiteral("m%1").arg(i), QStringLiteral("ma%1").arg(i));
        const auto again = asAdmin("POST", "/vrn_bulk_load/" + dict + "/entry", batch + "</entries>", type);
        // "loaded 3" counts m8, m9 and m10 across both parts, and the one skipped record is
        // counted separately.
        EXPECT_EQ(again.text(), QStringLiteral("loaded 3 entry records into %1; skipped 1 (wrong type, no xml:id or id taken)").arg(dict));
    }
}

}  // namespace
