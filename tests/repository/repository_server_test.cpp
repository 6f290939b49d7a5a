// The client's requests against the private dictionary server: records, versions, header,
// validation, locks, users and the queries of the sample profile.
#include "lemmaString.h"
#include "locksAndUsers.h"
#include "profile.h"
#include "qstringPrinter.h"
#include "queryTemplates.h"
#include "recordRequests.h"
#include "scriptedUi.h"
#include "resultList.h"
#include "testEnv.h"
#include "testServer.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString DICT = QStringLiteral("clientdict");

// Uppercase hex SHA-256 of the password's UTF-8 bytes, 64 characters, the form the request
// functions take as the hash.
QString hashOf(const QString& pw)
{
    return QString::fromLatin1(QCryptographicHash::hash(pw.toUtf8(), QCryptographicHash::Sha256).toHex().toUpper());
}

QString entry(const QString& id, const QString& dmg, const QString& arab, const QString& pos, const QString& en)
{
    // All five values go in through one multi-argument arg call, so a value containing %1 or %2 is
    // not substituted a second time.
    return QStringLiteral("<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"%1\"><form type=\"lemma\">"
                          "<orth xml:lang=\"fa-Latn-x-dmg\">%2</orth><orth xml:lang=\"fa-Arab\">%3</orth></form>"
                          "<gramGrp><gram type=\"pos\">%4</gram></gramGrp><sense n=\"1\"><cit type=\"translation\" "
                          "xml:lang=\"en\"><quote>%5</quote></cit></sense></entry>")
        .arg(id, dmg, arab, pos, en);
}

class RepositoryServer : public ::testing::Test {
protected:
    // Runs once before the suite. It needs the shared TestServer, registers a superuser and a
    // plain user through the admin account, and creates three entries for the query tests.
    static void SetUpTestSuite()
    {
        TestServer& s = TestServer::instance();
        ASSERT_TRUE(s.ok()) << s.error().toStdString();
        base = s.baseUrl();
        HttpClient admin;
        QStringList log;
        for (const auto& [name, type] : {std::pair<QString, QString>{"ann", "su"}, {"bob", ""}}) {
            // Either answer is accepted, so the setup also succeeds when the users already exist
            // on the server.
            const QString answer = addDictUser(admin, base, "vrn_users", DICT, name, hashOf(name + "-pw"), type,
                                               [&](const QString& l) { log << l; }, s.adminUser(), s.adminPassword());
            ASSERT_TRUE(answer.startsWith("user created") || answer.startsWith("user changed")) << answer.toStdString();
        }
        // The logged request body must carry the hash masked.
        ASSERT_FALSE(log.join(' ').contains(hashOf("ann-pw")));
        HttpClient http;
        // Besides checking the status, this sets the client's autho header, which the creates
        // below rely on.
        ASSERT_EQ(getUserStatusforTable(http, base, DICT, "ann", hashOf("ann-pw")), "su");
        const QStringList entries = {
            entry("ketab_1", QString::fromUtf8("ketāb"), QString::fromUtf8("کتاب"), "n", "book"),
            entry("ketabxane_1", QString::fromUtf8("ketābxāne"), QString::fromUtf8("کتابخانه"), "n", "library"),
            entry("raftan_1", "raftan", QString::fromUtf8("رفتن"), "v", "to go"),
        };
        // Two lemmas beginning with ketāb and one verb, used by the wildcard, exact-value and
        // full-record queries.
        for (const QString& e : entries)
            ASSERT_TRUE(createVRNRecord(http, base, "vrn", DICT, "entry", e, "ann", hashOf("ann-pw")).startsWith("created"));
    }
    // Base address of the server, shared by all tests of the suite.
    static QString base;
};
QString RepositoryServer::base;

} // namespace

TEST_F(RepositoryServer, UserStatus)
{
    HttpClient http;
    // The user id is trimmed; the superuser gets su, the plain user ok, and isAdmin is true only
    // for su.
    EXPECT_EQ(getUserStatusforTable(http, base, DICT, " ann ", hashOf("ann-pw")), "su");
    EXPECT_EQ(getUserStatusforTable(http, base, DICT, "bob", hashOf("bob-pw")), "ok");
    EXPECT_TRUE(isAdmin(http, base, DICT, "ann", hashOf("ann-pw")));
    EXPECT_FALSE(isAdmin(http, base, DICT, "bob", hashOf("bob-pw")));
    // a wrong hash and an unknown dictionary: some other text, which closes the editor
    for (const auto& [dict, hash] : {std::pair<QString, QString>{DICT, hashOf("wrong")}, {"nosuchdict", hashOf("ann-pw")}}) {
        const QString status = getUserStatusforTable(http, base, dict, "ann", hash);
        EXPECT_FALSE(status.isEmpty() || status == "su" || status == "ok" || isErrorStatus(status)) << status.toStdString();
    }
}

TEST_F(RepositoryServer, RecordRoundTripWithVersionsAndHeader)
{
    HttpClient http;
    http.setContentType("application/xml");
    // Sets the autho header for the create, update, header and delete calls that follow.
    ASSERT_EQ(getUserStatusforTable(http, base, DICT, "ann", hashOf("ann-pw")), "su");
    const QString id = "dast_1";
    const QString first = entry(id, "dast", QString::fromUtf8("دست"), "n", "hand");
    EXPECT_FALSE(isExistingBasexID(http, base, "vrn_idcheck", id, DICT));
    // recordType gives entry from the first element, and the server answers created: with the id.
    EXPECT_EQ(createVRNRecord(http, base, "vrn", DICT, recordType(first), first, "ann", hashOf("ann-pw")), "created: " + id);
    EXPECT_TRUE(isExistingBasexID(http, base, "vrn_idcheck", id, DICT));

    QString address;
    const QString read = getVRNRecord(http, base, "vrn", DICT, "entry", id, &address);
    EXPECT_EQ(address, base + "/vrn/" + DICT + "/entry/" + id);
    EXPECT_TRUE(read.contains(QString::fromUtf8("<orth xml:lang=\"fa-Arab\">دست</orth>"))) << read.toStdString();
    // getSID reads the xml:id back from the returned record.
    EXPECT_EQ(getSID(read), id);

    const QString second = entry(id, "dast", QString::fromUtf8("دست"), "n", "hand; arm");
    EXPECT_EQ(updateVRNRecord(http, base, "vrn", DICT, "entry", id, second, "ann", hashOf("ann-pw")), "");
    // The read still finds the record when the type segment is any.
    EXPECT_TRUE(getVRNRecord(http, base, "vrn", DICT, "any", id).contains("hand; arm"));

    // Versions are listed with dt attributes; the first one found must be the version before the
    // update, which holds only hand.
    const QString versions = getVRNHistoryStrings(http, base, "vrn_hist", DICT + "__hist", id);
    const QRegularExpression dtRe("dt=\"([^\"]+)\"");
    const auto m = dtRe.match(versions);
    ASSERT_TRUE(m.hasMatch()) << versions.toStdString();
    const QString old = getVRNHistRecord(http, base, "vrn", DICT + "__hist", "entry", id, m.captured(1));
    EXPECT_TRUE(old.contains(">hand<")) << old.toStdString();
    EXPECT_FALSE(old.contains("arm"));

    // Validation returns an empty string for a valid snippet and the server's message for an
    // unknown element.
    EXPECT_EQ(validateSnippet(http, base, "vrn_validate", second), "");
    EXPECT_FALSE(validateSnippet(http, base, "vrn_validate", "<entry xmlns=\"http://www.tei-c.org/ns/1.0\"><bogus/></entry>").isEmpty());

    const QString header = "<teiHeader xmlns=\"http://www.tei-c.org/ns/1.0\"><fileDesc><titleStmt><title>Client test</title>"
                           "</titleStmt><publicationStmt><p>x</p></publicationStmt><sourceDesc><p>y</p></sourceDesc>"
                           "</fileDesc></teiHeader>";
    EXPECT_EQ(putTEIHeader(http, base, DICT, header, "ann", hashOf("ann-pw")), "");
    EXPECT_TRUE(getTEIHeader(http, base, DICT, "ann", hashOf("ann-pw")).contains("<title>Client test</title>"));
    // a refused header comes back as the server's text
    EXPECT_FALSE(putTEIHeader(http, base, DICT, "<notAHeader/>", "ann", hashOf("ann-pw")).isEmpty());

    // After deleting, the id check is false again and a read raises HttpError.
    EXPECT_TRUE(deleteVRNRecord(http, base, "vrn", DICT, "entry", id, "ann", hashOf("ann-pw")).startsWith("deleted"));
    EXPECT_FALSE(isExistingBasexID(http, base, "vrn_idcheck", id, DICT));
    EXPECT_THROW(getVRNRecord(http, base, "vrn", DICT, "entry", id), HttpError);
}

TEST_F(RepositoryServer, LockByOneUserMakesTheRecordReadOnlyForAnother)
{
    // Two clients, so each keeps its own user's autho header.
    HttpClient annClient, bobClient;
    ASSERT_EQ(getUserStatusforTable(annClient, base, DICT, "ann", hashOf("ann-pw")), "su");
    ASSERT_EQ(getUserStatusforTable(bobClient, base, DICT, "bob", hashOf("bob-pw")), "ok");
    const QString id = "raftan_1";
    // Locking a record the same user already holds does not read as locked.
    EXPECT_FALSE(isLockedAnswer(lockRecord(annClient, base, "vrn_lock", DICT, id, "ann")));
    EXPECT_FALSE(isLockedAnswer(lockRecord(annClient, base, "vrn_lock", DICT, id, "ann")));  // again: still hers
    // The second user gets a locked answer even with blanks around the user id, which is trimmed.
    EXPECT_TRUE(isLockedAnswer(lockRecord(bobClient, base, "vrn_lock", DICT, id, " bob ")));
    // bob may still read it (read-only)
    EXPECT_TRUE(getVRNRecord(bobClient, base, "vrn", DICT, "entry", id).contains("raftan"));
    // Unlocking takes the owner's id, given here with blanks. After it the second user can lock,
    // then releases the lock so the record is left unlocked.
    unLockRecord(annClient, base, "vrn_lock", DICT, " ann ", id);
    EXPECT_FALSE(isLockedAnswer(lockRecord(bobClient, base, "vrn_lock", DICT, id, "bob")));
    unLockRecord(bobClient, base, "vrn_lock", DICT, "bob", id);
}

TEST_F(RepositoryServer, QueriesFromTheSampleProfileTemplates)
{
    QFile f(testProgramDir() + "/profiles/fa_sample.xml");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    Profile p;
    ASSERT_TRUE(readProfile(QString::fromUtf8(f.readAll()), p));
    HttpClient http;
    ASSERT_EQ(getUserStatusforTable(http, base, DICT, "bob", hashOf("bob-pw")), "ok");

    QString type;
    const QString lem = getQueryTemplateFromPrefix("lem", &type, p.queryTemplates);
    ASSERT_FALSE(lem.isEmpty());
    // The profile's display string becomes the result selector sent with each query.
    const QString resSel = resultSelectorFromDisplayString(p.displayString);
    QString sHTTP;
    // With the lem template, ketāb.* matches ketāb and ketābxāne but not raftan.
    const QString answer = getVRNRecords(http, base, "vrn", DICT, createBasexQuery(encodeQuery(QString::fromUtf8("ketāb.*")), lem, DICT),
                                         p.mainLangLabel, resSel, "bob", hashOf("bob-pw"), &sHTTP);
    StrList lb;
    ASSERT_TRUE(basexResults2LB(answer, DICT, lb, false)) << answer.toStdString() << "\n" << sHTTP.toStdString();
    ASSERT_EQ(lb.count(), 2) << answer.toStdString();
    // s1 holds the record type, s2 the id and s3 the dictionary, as the checks below expect.
    EXPECT_EQ(lb.object(0)->s1, "entry");
    EXPECT_EQ(lb.object(0)->s3, DICT);
    // The ids are sorted because the order of results is not fixed here.
    QStringList ids = {lb.object(0)->s2, lb.object(1)->s2};
    ids.sort();
    EXPECT_EQ(ids, QStringList({"ketab_1", "ketabxane_1"}));
    EXPECT_TRUE(lb.strings().join('|').contains(QString::fromUtf8("ketāb"))) << lb.strings().join('|').toStdString();
    EXPECT_GE(findLBEntryFromString(QString::fromUtf8("ketāb"), lb), 0);

    // the exact-value template with {noSubstQuery}
    const QString pos = getQueryTemplateFromPrefix("pos", &type, p.queryTemplates);
    // pos compares the whole value, so only the verb entry matches v.
    ASSERT_TRUE(basexResults2LB(getVRNRecords(http, base, "vrn", DICT, createBasexQuery(encodeQuery("v"), pos, DICT),
                                              p.mainLangLabel, resSel, "bob", hashOf("bob-pw")),
                                DICT, lb, false));
    ASSERT_EQ(lb.count(), 1);
    EXPECT_EQ(lb.object(0)->s2, "raftan_1");

    // complete records, lines built on the client
    const QString full = getQueryTemplateFromPrefix("full", &type, p.queryTemplates);
    // Only a complete-type template is used with getFullVRNRecords; basexCompleteResults2LB
    // formats each line from the display string for the main language, so the line starts with the
    // transliterated lemma.
    ASSERT_TRUE(isCompleteQueryType(type));
    const QString records = getFullVRNRecords(http, base, "dict_complete_recs", DICT,
                                              createBasexQuery(encodeQuery("raftan"), full, DICT), "bob", hashOf("bob-pw"));
    ASSERT_TRUE(basexCompleteResults2LB(records, DICT, displayStringForLanguage(p.displayString, p.mainLangLabel), lb, false))
        << records.toStdString();
    ASSERT_EQ(lb.count(), 1);
    EXPECT_EQ(lb.object(0)->s2, "raftan_1");
    EXPECT_TRUE(lb.at(0).startsWith("raftan")) << lb.at(0).toStdString();

    // nothing found: false, empty list
    EXPECT_FALSE(basexResults2LB(getVRNRecords(http, base, "vrn", DICT, createBasexQuery(encodeQuery("zzz"), lem, DICT),
                                               p.mainLangLabel, resSel, "bob", hashOf("bob-pw")),
                                 DICT, lb, false));
    // No hit makes basexResults2LB return false and leaves the list empty, clearing what the
    // previous query put there.
    EXPECT_EQ(lb.count(), 0);
}

TEST_F(RepositoryServer, QueryTextReachesTheServerAsTyped)
{
    // A template holding "<" goes through the profile file and back before it is used.
    Profile p;
    ASSERT_TRUE(readProfile("<profile><tableName>t</tableName></profile>", p));
    // &lt; in the stored template is an escaped <; after writing and reading the profile the
    // template must hold < itself.
    p.queryTemplates = "<queryTemplates><queryTemplate label=\"q\" type=\"\">declare namespace tei='http://www.tei-c.org/ns/1.0';"
                       "collection('{dict}')//tei:quote[string-length(.) &lt; 100][. = {noSubstQuery}]</queryTemplate>"
                       "<queryTemplate label=\"w\" type=\"\">declare namespace tei='http://www.tei-c.org/ns/1.0';"
                       "collection('{dict}')//tei:quote[{subQuery}]</queryTemplate></queryTemplates>";
    Profile back;
    // createProfileString writes the profile with a timestamp, and readProfile reads it back into
    // a fresh Profile.
    ASSERT_TRUE(readProfile(createProfileString(p, QDateTime::currentDateTime()), back));
    QString type;
    const QString exact = getQueryTemplateFromPrefix("q", &type, back.queryTemplates);
    const QString words = getQueryTemplateFromPrefix("w", &type, back.queryTemplates);
    ASSERT_TRUE(exact.contains("string-length(.) < 100")) << exact.toStdString();

    // The quote holds &, +, #, %, an apostrophe and angle brackets, each of which could change the
    // address or the query literal if sent unencoded.
    const QString quote = QStringLiteral("salt & pepper + 1# 50% o'clock <raw>");
    HttpClient http;
    ASSERT_EQ(getUserStatusforTable(http, base, DICT, "ann", hashOf("ann-pw")), "su");
    // The quote is escaped for the entry's XML, so the stored text equals the quote as typed.
    const QString created = createVRNRecord(http, base, "vrn", DICT, "entry",
                                            entry("odd_1", "odd", QString::fromUtf8("عجیب"), "adj", quote.toHtmlEscaped()),
                                            "ann", hashOf("ann-pw"));
    ASSERT_TRUE(created.startsWith("created")) << created.toStdString() << scriptedUi().messages.join('|').toStdString();
    // One exact match and two wildcard matches, by beginning and by ending, each of which must
    // find only the odd_1 entry.
    const struct {
        QString templ;
        QString query;
    } cases[] = {{exact, quote}, {words, "salt & pepper + 1# 50% o'clock*"}, {words, "*<raw>"}};
    for (const auto& c : cases) {
        QString sHTTP, answer;
        try {
            answer = getVRNRecords(http, base, "vrn", DICT, createBasexQuery(encodeQuery(c.query), c.templ, DICT), "en",
                                   resultSelectorFromDisplayString("{//tei:orth}"), "bob", hashOf("bob-pw"), &sHTTP);
        } catch (const HttpError& e) {
            // FAIL ends the test here, so no list is read after a raised error; the message
            // includes the address that was sent.
            FAIL() << e.statusLine().toStdString() << " " << e.body().toStdString() << "\n" << sHTTP.toStdString();
        }
        StrList lb;
        ASSERT_TRUE(basexResults2LB(answer, DICT, lb, false)) << answer.toStdString() << "\n" << sHTTP.toStdString();
        ASSERT_EQ(lb.count(), 1) << c.query.toStdString();
        EXPECT_EQ(lb.object(0)->s2, "odd_1");
    }
}
