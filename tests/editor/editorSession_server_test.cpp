// The editor's server operations against the sample dictionary: queries, loads with their lock
// rules, saves (same id, changed id, new record), deletion, versions and validation.
#include "editorSession.h"
#include "entryStamp.h"
#include "lemmaString.h"
#include "profile.h"
#include "qstringPrinter.h"
#include "queryTemplates.h"
#include "recordRequests.h"
#include "resultList.h"
#include "sampleDictionary.h"
#include "scriptedUi.h"
#include "tsomod.h"

#include <gtest/gtest.h>

namespace {

// Fixture for the EditorSession server tests. SetUp reads the sample profile, and each test
// connects its own sessions through connect(), so the profile supplies the REST address, the query
// templates and the display settings.
class SessionServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // sample::ensure returns an error text, which is empty on success. A non-empty text stops
        // the test before any request is sent and prints the reason.
        const QString err = sample::ensure();
        ASSERT_TRUE(err.isEmpty()) << err.toStdString();
        ASSERT_TRUE(readProfile(sample::profileText(), profile));
        // scriptedUi keeps its messages and questions between tests. Resetting it here lets each
        // test compare the whole message list with equality.
        scriptedUi().reset();
    }
    void connect(EditorSession& s, const sample::User& u)
    {
        // Every server call below depends on these fields: the address, the dictionary, the user
        // name and the hash of that user's password. Log lines go into the fixture's log, so a
        // failed query can print them.
        s.rest = profile.restInterface();
        s.dict = sample::dict;
        s.user = u.name;
        s.pwHash = u.hash();
        s.log = [this](const QString& l) { log << l; };
    }
    // Turns a prefix such as "lem", "full" or "sid" into the profile's query template and its
    // type. retrieveResults then fills lb with the encoded query text, using the profile's
    // language label and display string.
    EditorSession::QueryResult query(EditorSession& s, const QString& prefix, const QString& q, StrList& lb)
    {
        QString type;
        // getQueryTemplateFromPrefix writes the template type through the pointer. The template
        // text is trimmed before use.
        const QString templ = getQueryTemplateFromPrefix(prefix, &type, profile.queryTemplates);
        return s.retrieveResults(templ.trimmed(), type, encodeQuery(q), profile.mainLangLabel, profile.displayString,
                                 false, lb);
    }
    Profile profile;
    QStringList log;
};

// Builds a minimal TEI entry with the given xml:id and lemma. It has a noun gram and one
// translation sense, which is enough for the lemma XPath and the display string to find something.
QString entryText(const QString& id, const QString& lemma)
{
    return QStringLiteral("<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"%1\">\r\n"
                          "   <form type=\"lemma\"><orth xml:lang=\"fa-Latn-x-dmg\">%2</orth></form>\r\n"
                          "   <gramGrp><gram type=\"pos\">noun</gram></gramGrp>\r\n"
                          "   <sense n=\"1\"><cit type=\"translation\" xml:lang=\"en\"><quote>test</quote></cit></sense>\r\n"
                          "</entry>")
        .arg(id, lemma);
}

} // namespace

TEST_F(SessionServer, queryFillsTheListAndRefusedCredentialsSayWhy)
{
    HttpClient http;
    EditorSession s(http);
    connect(s, sample::demo);
    StrList lb;
    // The lemma "āb" is expected to find the record ab_001.
    const auto r = query(s, "lem", QString::fromUtf8("āb"), lb);
    ASSERT_TRUE(r.filled) << log.join('\n').toStdString();
    // The request address is the REST address, then the /vrn/ path with the dictionary name, then
    // the encoded query as the q parameter.
    EXPECT_TRUE(r.requestAddress.startsWith(profile.restInterface() + "/vrn/" + sample::dict + "?q="));
    // basex_lbItemFromSID returns the index of the line whose object carries that id, or a
    // negative value when there is none. So a value of 0 or more means the record is listed.
    EXPECT_GE(basex_lbItemFromSID("ab_001", lb), 0) << lb.strings().join('|').toStdString();
    // Field s3 of each list object holds the dictionary the record came from.
    EXPECT_EQ(lb.object(0)->s3, sample::dict);

    // complete records: the lines are built here
    StrList full;
    ASSERT_TRUE(query(s, "full", QString::fromUtf8("āb"), full).filled);
    EXPECT_GE(basex_lbItemFromSID("ab_001", full), 0);

    // This session shares the HttpClient with s and differs only in the password.
    EditorSession wrong(http);
    connect(wrong, {sample::demo.name, "not the password"});
    const auto w = query(wrong, "lem", QString::fromUtf8("āb"), lb);
    EXPECT_TRUE(w.authRefused);
    EXPECT_FALSE(w.filled);
    // The refusal reaches the user as exactly one message, naming the user.
    EXPECT_EQ(scriptedUi().messages,
              QStringList{"Error: no authentication for " + sample::demo.name + " with the used password."});
    EXPECT_GE(basex_lbItemFromSID("ab_001", lb), 0);  // the list is left alone
}

TEST_F(SessionServer, loadingMovesTheLockAndAnotherUserReadsOnly)
{
    HttpClient h1, h2;
    EditorSession ann(h1), other(h2);
    connect(ann, sample::demo);
    connect(other, sample::bob);

    // The demo user's load succeeds and takes the record's lock on the server.
    auto a = ann.loadBasexEntry_syn("atas_002", "entry", sample::dict);
    ASSERT_TRUE(a.ok);
    EXPECT_FALSE(a.readOnly);
    EXPECT_EQ(getSID(a.text), "atas_002");
    EXPECT_EQ(sample::lockHolder("atas_002"), sample::demo.name);

    // Loading another record releases the lock on the one before. lastLoadedID then names the new
    // record.
    auto b = ann.loadBasexEntry_syn("asman_003", "entry", sample::dict);
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(sample::lockHolder("atas_002"), "");
    EXPECT_EQ(sample::lockHolder("asman_003"), sample::demo.name);
    EXPECT_EQ(ann.lastLoadedID, "asman_003");

    // A second user loading a locked record still gets its text, flagged readOnly, and the lock
    // stays with its owner.
    auto ro = other.loadBasexEntry_syn("asman_003", "entry", sample::dict);
    ASSERT_TRUE(ro.ok);
    EXPECT_TRUE(ro.readOnly);
    // the read-only editor moves on without releasing the owner's lock
    other.loadBasexEntry_syn("aftab_004", "entry", sample::dict);
    EXPECT_EQ(sample::lockHolder("asman_003"), sample::demo.name);
    EXPECT_EQ(sample::lockHolder("aftab_004"), sample::bob.name);

    // placeholder and blank ids load nothing by list; a missing record says so
    EXPECT_FALSE(ann.loadBasexEntry_syn("tempID", "entry", sample::dict).ok);
    // The placeholder id and blank ids are turned away without showing any message, as the empty
    // message list checks.
    EXPECT_FALSE(ann.loadBasexEntry_syn("  ", "entry", sample::dict).ok);
    EXPECT_TRUE(scriptedUi().messages.isEmpty());
    // The non-_syn load reports a missing record with one message naming the id.
    EXPECT_FALSE(ann.loadBasexEntry("no_such_id", "entry", sample::dict).ok);
    EXPECT_EQ(scriptedUi().messages, QStringList{"No data returned (id: no_such_id)"});
    // its lock is still named, so it is released when the editor goes
    EXPECT_EQ(ann.lastLoadedID, "no_such_id");
    // unLockLastRecord releases whatever lastLoadedID names. Both sessions release, so this test
    // leaves no locks behind.
    ann.unLockLastRecord();
    other.unLockLastRecord();
    EXPECT_EQ(sample::lockHolder("no_such_id"), "");
    EXPECT_EQ(sample::lockHolder("aftab_004"), "");
}

TEST_F(SessionServer, savingTheSameIdUpdatesAndKeepsAVersion)
{
    HttpClient http;
    EditorSession s(http);
    connect(s, sample::demo);
    auto l = s.loadBasexEntry("amadan_005", "entry", sample::dict);
    ASSERT_TRUE(l.ok);
    QString text = l.text;
    // addStatus writes a status stamp into text in place and returns the stamp, which is empty
    // when none could be added.
    const QString stamp = addStatus(true, profile.respString, text, "released", sample::demo.name, "2026_12_13");
    ASSERT_FALSE(stamp.isEmpty());
    StrList lb;
    // A single list line for amadan_005, so the save can report the index of its line.
    lb.add("amadan", new tso("entry", "amadan_005", sample::dict));
    // Saving under the unchanged id updates the record. The result gives the id, a clean flag and
    // selectIndex, the index of the record's line (0 here).
    const auto saved = s.saveBasexRecord(text, "amadan_005", lb, profile.lemmaXPath);
    EXPECT_EQ(saved.id, "amadan_005");
    EXPECT_TRUE(saved.clean);
    EXPECT_EQ(saved.selectIndex, 0);
    EXPECT_TRUE(s.loadBasexEntry("amadan_005", "entry", sample::dict).text.contains("<symbol value=\"released\"/>"));

    StrList versions;
    // getVersions_basex fills versions with one object per stored version. s2 is the record id; s1
    // and s3 are passed back to getVersion to fetch that version's text.
    ASSERT_TRUE(s.getVersions_basex("amadan_005", versions));
    ASSERT_GE(versions.count(), 1);
    const tso* v = versions.object(0);
    EXPECT_EQ(v->s2, "amadan_005");
    const QString old = s.getVersion(v->s1, v->s2, v->s3);
    EXPECT_TRUE(old.contains("amadan_005"));
    // This version holds the text from before the save, so it has no "released" status.
    EXPECT_FALSE(old.contains("released"));
    s.unLockLastRecord();
}

TEST_F(SessionServer, changingTheIdMovesRecordLockAndListItem)
{
    HttpClient http;
    EditorSession s(http);
    connect(s, sample::demo);
    // An empty old id creates the record. The temporary list is thrown away because its contents
    // do not matter here.
    ASSERT_TRUE(s.saveBasexRecord(entryText("idmove_a", "idmove"), "", *std::make_unique<StrList>(), profile.lemmaXPath)
                    .id == "idmove_a");
    StrList lb;
    lb.add("first line", new tso("entry", "other_1", sample::dict));
    lb.add("idmove line", new tso("entry", "idmove_a", sample::dict));
    ASSERT_TRUE(s.loadBasexEntry("idmove_a", "entry", sample::dict).ok);

    // A new xml:id under the old id moves the record: the old id is gone, the lock follows, the
    // line keeps its text, and its object takes the new id. selectIndex 1 is that line.
    const auto saved = s.saveBasexRecord(entryText("idmove_b", "idmove"), "idmove_a", lb, profile.lemmaXPath);
    EXPECT_EQ(saved.id, "idmove_b");
    EXPECT_EQ(saved.selectIndex, 1);
    EXPECT_EQ(lb.at(1), "idmove line");
    EXPECT_EQ(lb.object(1)->s2, "idmove_b");
    EXPECT_FALSE(s.idExists("idmove_a"));
    EXPECT_TRUE(s.idExists("idmove_b"));
    EXPECT_EQ(sample::lockHolder("idmove_a"), "");
    EXPECT_EQ(sample::lockHolder("idmove_b"), sample::demo.name);
    EXPECT_EQ(s.lastLoadedID, "idmove_b");

    // a taken id and a text without id send nothing
    const auto taken = s.saveBasexRecord(entryText("ab_001", "x"), "idmove_b", lb, profile.lemmaXPath);
    EXPECT_TRUE(taken.id.isEmpty());
    EXPECT_TRUE(s.idExists("idmove_b"));
    const auto noId = s.saveBasexRecord("<entry xmlns=\"http://www.tei-c.org/ns/1.0\"/>", "idmove_b", lb, profile.lemmaXPath);
    EXPECT_TRUE(noId.id.isEmpty());
    EXPECT_EQ(scriptedUi().messages, QStringList({"ID exists", "Can't save without ID"}));

    // a brand-new record adds a list line from the lemma XPath
    const auto fresh = s.saveBasexRecord(entryText("idmove_c", QString::fromUtf8("tāze")), "", lb, profile.lemmaXPath);
    EXPECT_EQ(fresh.id, "idmove_c");
    ASSERT_EQ(lb.count(), 3);
    EXPECT_EQ(lb.object(2)->s2, "idmove_c");
    EXPECT_EQ(lb.object(2)->s1, "entry");
    EXPECT_TRUE(lb.at(2).startsWith(QString::fromUtf8("tāze"))) << lb.at(2).toStdString();

    // with the profile's display string the line is the one a query gives for the record
    s.displayString = profile.displayString;
    s.langid = profile.mainLangLabel;
    const auto shown = s.saveBasexRecord(entryText("idmove_d", QString::fromUtf8("nowin")), "", lb, profile.lemmaXPath);
    ASSERT_EQ(shown.id, "idmove_d");
    StrList queried;
    query(s, "sid", "idmove_d", queried);
    ASSERT_EQ(queried.count(), 1);
    EXPECT_TRUE(queried.at(0).contains(" [noun]")) << queried.at(0).toStdString();
    EXPECT_EQ(lb.at(3), queried.at(0));
    s.unLockLastRecord();
}

TEST_F(SessionServer, deletingMovesTheListOnAndValidationReports)
{
    HttpClient http;
    EditorSession s(http);
    connect(s, sample::demo);
    StrList scratch;
    // Three records are created, each using its id as its lemma. scratch is discarded.
    for (const QString id : {"del_1", "del_2", "del_3"})
        ASSERT_EQ(s.saveBasexRecord(entryText(id, id), "", scratch, profile.lemmaXPath).id, id);
    StrList lb;
    for (const QString id : {"del_1", "del_2", "del_3"})
        lb.add(id, new tso("entry", id, sample::dict));
    // deleteBasexRecord removes the line and returns the index to select. With three lines, the
    // following line takes index 1. With the list at [del_1, del_3], deleting the last line gives
    // 0. Deleting the only remaining line gives -1.
    EXPECT_EQ(s.deleteBasexRecord("entry", "del_2", lb), 1);  // the next item
    EXPECT_EQ(lb.strings(), QStringList({"del_1", "del_3"}));
    EXPECT_EQ(s.deleteBasexRecord("entry", "del_3", lb), 0);  // the last one: the new last item
    EXPECT_EQ(s.deleteBasexRecord("entry", "del_1", lb), -1);
    for (const QString id : {"del_1", "del_2", "del_3"})
        EXPECT_FALSE(s.idExists(id)) << id.toStdString();

    // validate returns an empty string for a valid entry and a report otherwise. The unknown bogus
    // element makes the second text invalid.
    EXPECT_EQ(s.validate(entryText("v_1", "v")), "");
    EXPECT_FALSE(s.validate("<entry xmlns=\"http://www.tei-c.org/ns/1.0\"><bogus/></entry>").isEmpty());
}
