/*
 * Exercises the editor's text helpers and the guards around replacing an entry by calling them
 * directly on strings, StrList objects and files, with no window involved. The stamp tests pass an
 * entry through addStatus and confirm with wf__ that it is still well-formed. The list tests drive
 * StrList through the recent-query, version and sorting helpers. The recovery tests build a
 * RecoveryKeeper whose callback returns the text currently held, then inspect the files it leaves
 * in recoveryFolder(). Tests that change that folder's mode or owner restore both at the end of
 * each row, and the last check relies on that.
 */
#include "editorSession.h"
#include "entryStamp.h"
#include "headerTools.h"
#include "listOrder.h"
#include "savedEntry.h"
#include "recentQueries.h"
#include "tiedQueries.h"
#include "versionList.h"
#include "tsomod.h"
#include "xmltext.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// The sample entry uses CRLF line breaks and a three-space indent. The first stamp test expects
// the change record to go just before the closing tag with that same indent and line break.
const QString entry = QStringLiteral("<entry xml:id=\"e1\">\r\n"
                                     "   <form><orth>kitāb</orth></form>\r\n"
                                     "</entry>");
// The same response template is passed to every addStatus call, and the tests check only its
// result.
const QString templ = defaultRespString();
} // namespace

// Stamping twice with the same user, day and status must return the same record and leave the text
// untouched. A different status must add a second record.
TEST(Stamp, InsertsChangeRecordOncePerUserDayAndStatus)
{
    QString text = entry;
    const QString r = addStatus(true, templ, text, QStringLiteral("(status)"), QStringLiteral("anna"),
                                QStringLiteral("2026_12_13"));
    EXPECT_EQ(r, QStringLiteral("<fs type=\"change\"><f name=\"who\"><symbol value=\"anna\"/></f>"
                                "<f name=\"when\"><symbol value=\"2026_12_13\"/></f></fs>"));
    EXPECT_TRUE(text.endsWith(QStringLiteral("   ") + r + QStringLiteral("\r\n</entry>")));
    EXPECT_TRUE(wf__(text));

    const QString once = text;
    // The repeated call still returns the record even though it inserts nothing, so callers cannot
    // use an empty result to detect the duplicate.
    EXPECT_EQ(addStatus(true, templ, text, QStringLiteral("(status)"), QStringLiteral("anna"),
                        QStringLiteral("2026_12_13")), r);
    EXPECT_EQ(text, once);

    // Another day or another status is a new change record.
    addStatus(true, templ, text, QStringLiteral("released"), QStringLiteral("anna"), QStringLiteral("2026_12_13"));
    EXPECT_TRUE(text.contains(QStringLiteral("<f name=\"status\"><symbol value=\"released\"/></f></fs>")));
    EXPECT_EQ(text.count(QStringLiteral("<fs type=\"change\">")), 2);
}

TEST(Stamp, CasesWithoutChangeRecord)
{
    // Each row must leave the text exactly as given. The rows cover a cleared flag, "(no status)",
    // a blank status, a teiHeader root, editingPage set to false, and a closing tag more than 20
    // lines from the end.
    struct Case {
        bool flag;
        QString status;
        QString text;
        bool editingPage;
    } cases[] = {
        {false, QStringLiteral("(status)"), entry, true},
        {true, QStringLiteral("(no status)"), entry, true},
        {true, QStringLiteral("  "), entry, true},
        {true, QStringLiteral("*"), QStringLiteral("<teiHeader>\r\n<fileDesc/>\r\n</teiHeader>"), true},
        {true, QStringLiteral("*"), entry, false},
        // The closing tag must be within the last 20 lines.
        {true, QStringLiteral("*"), QStringLiteral("<entry>\r\n") + QStringLiteral("<x/>\r\n").repeated(25) + QStringLiteral("</entry><!--") + QStringLiteral("\r\n").repeated(22) + QStringLiteral("-->"), true},
    };
    for (const Case& c : cases) {
        QString text = c.text;
        addStatus(c.flag, templ, text, c.status, QStringLiteral("anna"), QStringLiteral("2026_12_13"), c.editingPage);
        // The status is streamed into the failure message so a failing row can be identified.
        EXPECT_EQ(text, c.text) << c.status.toStdString();
    }
}

TEST(Stamp, RootNameOfTagsWithoutAttributesAndDeclarations)
{
    // The XML declaration and a comment holding a tag-like "<x>" are skipped, so the name comes
    // from the first real element. Text with no element gives an empty name.
    EXPECT_EQ(rootElementName(QStringLiteral("<?xml version=\"1.0\"?>\n<!-- <x> -->\n<entry>\n<form/></entry>")),
              QStringLiteral("entry"));
    EXPECT_EQ(rootElementName(QStringLiteral("<cit type=\"example\">")), QStringLiteral("cit"));
    EXPECT_EQ(rootElementName(QStringLiteral("no xml")), QString());

    // A root without attributes is stamped too.
    QString text = QStringLiteral("<entry>\n<form/>\n</entry>");
    // Only a non-empty result is asserted here; the placeholder user and day do not matter.
    EXPECT_FALSE(addStatus(true, templ, text, QStringLiteral("*"), QStringLiteral("u"), QStringLiteral("d")).isEmpty());
    EXPECT_TRUE(wf__(text));
}

TEST(Stamp, DoubleCitClosingIsSplit)
{
    // The inner and outer cit close back to back on one line.
    QString text = QStringLiteral("<cit xml:id=\"c\"><cit><quote>x</quote></cit></cit>");
    addStatus(true, templ, text, QStringLiteral("(status)"), QStringLiteral("u"), QStringLiteral("d"));
    // The two closing tags are expected to be split with a CRLF and the three-space indent,
    // leaving room for the record before the outer tag.
    EXPECT_TRUE(text.contains(QStringLiteral("</cit>\r\n   ")));
    EXPECT_TRUE(wf__(text));
}

TEST(RecentQueries, TopInsertTrimAndArchive)
{
    StrList list;
    // Only the first line of the query is kept, trimmed, so the second call is a duplicate and the
    // count stays at 1.
    addToLBRepeat(list, QStringLiteral("  lem: kitāb \r\nrest"), QStringLiteral("dict"), QStringLiteral("s"));
    addToLBRepeat(list, QStringLiteral("lem: kitāb"), QStringLiteral("dict"), QStringLiteral("s"));
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.at(0), QStringLiteral("lem: kitāb"));

    // After 2000 distinct queries, the newest is at the top and the list is cut to 201 items. The
    // overflow goes to a file named dict_lastQueries_ plus the time stamp, next to the
    // recent-queries file.
    for (int i = 0; i < 2000; ++i)
        addToLBRepeat(list, QStringLiteral("q%1").arg(i), QStringLiteral("dict"), QStringLiteral("2026_12_13_10_00_00"));
    EXPECT_EQ(list.count(), 201);
    EXPECT_EQ(list.at(0), QStringLiteral("q1999"));
    EXPECT_TRUE(QFile::exists(QFileInfo(recentQueriesFile(QStringLiteral("dict"))).path()
                              + QStringLiteral("/dict_lastQueries_2026_12_13_10_00_00")));

    // Saving and loading must round-trip the exact strings in order.
    EXPECT_TRUE(saveLastQueries(list, QStringLiteral("dict")));
    StrList back;
    loadLastQueries(back, QStringLiteral("dict"));
    EXPECT_EQ(back.strings(), list.strings());

    StrList none;
    // Loading for an unknown dictionary leaves the list empty, and saving an empty list reports
    // failure.
    loadLastQueries(none, QStringLiteral("no-such-dictionary"));
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(saveLastQueries(none, QStringLiteral("empty")));
}

TEST(TiedQueries, NumbersAndQueryText)
{
    // Parsing drops 0, 7 and non-numbers, so "0,7,x, 6" yields only 6. Spaces after commas are
    // accepted.
    EXPECT_EQ(tiedEditorNumbers(QStringLiteral("2, 3")), (QList<int>{2, 3}));
    EXPECT_EQ(tiedEditorNumbers(QStringLiteral("0,7,x, 6")), (QList<int>{6}));
    // The query text is everything before the first " (", with leading spaces removed and the
    // space before the parenthesis kept. For example, "  kitāb (n.) [2] " gives "kitāb ".
    EXPECT_EQ(tiedQueryText(QStringLiteral("  kitāb (n.) [2] ")), QStringLiteral("kitāb "));
    EXPECT_EQ(tiedQueryText(QStringLiteral("a (b [c])")), QStringLiteral("a "));
}

TEST(VersionList, OnlyResultsWithTimeStamp)
{
    StrList list;
    // The stale "old" line must be gone after parsing, so versions2LB replaces the list rather
    // than appending to it.
    list.add(QStringLiteral("old"));
    const QString answer = QStringLiteral("<results><result type=\"entry\" id=\"e1\" dt=\"2026-12-13T10:11:12\"/>"
                                          "<result type=\"entry\" id=\"e1\" dt=\" \"/>"
                                          "<result type=\"entry\" id=\"e1\" dt=\"2026-12-12T09:00:00\" user=\"ana\"/></results>");
    // The result with a blank dt is skipped. The others become "id: date time", with the T
    // replaced by a space and the user appended after two spaces when present.
    ASSERT_TRUE(versions2LB(answer, list));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.at(0), QStringLiteral("e1: 2026-12-13 10:11:12"));
    EXPECT_EQ(list.at(1), QStringLiteral("e1: 2026-12-12 09:00:00  ana"));
    // The object keeps the type, the id and the unformatted dt in s1, s2 and s3.
    EXPECT_EQ(list.object(0)->s1, QStringLiteral("entry"));
    EXPECT_EQ(list.object(0)->s2, QStringLiteral("e1"));
    EXPECT_EQ(list.object(0)->s3, QStringLiteral("2026-12-13T10:11:12"));

    // Input that is not XML returns false and leaves the earlier two lines untouched.
    EXPECT_FALSE(versions2LB(QStringLiteral("not xml"), list));
    EXPECT_EQ(list.count(), 2);
}

TEST(WellFormedness, PlaceIsCountedInCharactersOnTheRightLine)
{
    // the caret goes to line/column: Persian letters before the fault count one each
    const struct { const char* text; int line, column; } cases[] = {
        {"<a>\nab <1</a>", 2, 5},
        {"<a>\r\n\u0622\u0628 <1</a>", 2, 5},
        {"<a>\n  <b>\u0622\u0628\u0622\u0628</c></a>", 2, 14},
    };
    for (const auto& c : cases) {
        const auto e = wellFormednessError(QString::fromUtf8(c.text));
        ASSERT_TRUE(e) << c.text;
        EXPECT_EQ(e->line, c.line) << c.text;
        EXPECT_EQ(e->column, c.column) << c.text << " " << e->describe().toStdString();
    }
    EXPECT_FALSE(wellFormednessError("<a>\u0622</a>"));
    EXPECT_EQ(wellFormednessError("  ")->describe(), "The entry is empty (line 1, column 1)");
}

TEST(HeaderTools, StatisticsGoAfterTheLastChange)
{
    // An empty when is filled with the given date, and a trailing Z is stripped from an existing
    // date, so "2026-12-01Z" becomes "2026-12-01".
    const QString stats = prepareStatistics(
        QStringLiteral("<change when=\"\">120 entries</change>\n<change when=\"2026-12-01Z\">x</change>"),
        QStringLiteral("2026-12-13"));
    EXPECT_EQ(stats, QStringLiteral("<change when=\"2026-12-13\">120 entries</change>\n<change when=\"2026-12-01\">x</change>"));

    // The skeleton's change element sits on one line: no place to insert, the caller uses the clipboard.
    QString skeleton = emptyTeiHeader();
    ASSERT_TRUE(wf__(skeleton));
    // Insertion fails when the header's change element sits on a single line.
    EXPECT_FALSE(insertStatistics(skeleton, stats));

    QString header = QStringLiteral("<teiHeader>\r\n<revisionDesc>\r\n<change>\r\nfirst\r\n</change>\r\n"
                                    "<change>\r\nsecond\r\n</change>\r\n</revisionDesc>\r\n</teiHeader>");
    // The statistics go after the last "</change>" line and before "</revisionDesc>". Each
    // inserted line ends in CRLF to match the header.
    ASSERT_TRUE(insertStatistics(header, stats));
    EXPECT_TRUE(header.contains(QStringLiteral("second\r\n</change>\r\n<change when=\"2026-12-13\">120 entries</change>\r\n"
                                               "<change when=\"2026-12-01\">x</change>\r\n</revisionDesc>")));
    EXPECT_TRUE(wf__(header));

    QString broken = QStringLiteral("<teiHeader><revisionDesc>\n</change>\n</revisionDesc>");
    // A stray closing tag with no opening one, or a header with no revisionDesc, also gives false.
    EXPECT_FALSE(insertStatistics(broken, stats));
    QString noPlace = QStringLiteral("<teiHeader/>");
    EXPECT_FALSE(insertStatistics(noPlace, stats));
    // The user name is prefixed with "#" in the who attribute, and the element is left empty for
    // the caller to fill.
    EXPECT_EQ(changeElement(QStringLiteral("2026-12-13"), QStringLiteral("anna")),
              QStringLiteral("<change when=\"2026-12-13\" who=\"#anna\"></change>"));
}

TEST(SavedEntry, ConcordanceLanguagesFromTheProfile)
{
    const struct {
        const char* labels;
        const char* first;
        const char* rest;
    } rows[] = {
        {"fa-x-DMG,fa", "fa-x-DMG", "fa"},
        {" ar-x-DMG , ar, ar-Latn ", "ar-x-DMG", "ar, ar-Latn"},
        {"de", "de", ""},
        {"", "", ""},
        {",fa", "", "fa"},
    };
    Profile p;
    p.concordPath = QStringLiteral("fa_concord.xml");
    // The label list is split on commas and trimmed. The first label becomes romanisationLang and
    // the rest are joined with ", ". A leading comma, as in ",fa", leaves the first empty rather
    // than promoting "fa".
    for (const auto& r : rows) {
        p.concordLangLabels = QString::fromUtf8(r.labels);
        const SavedEntry s = savedEntry(QStringLiteral("<entry/>"), p);
        EXPECT_EQ(s.text, QStringLiteral("<entry/>"));
        EXPECT_EQ(s.concordPath, QStringLiteral("fa_concord.xml"));
        EXPECT_EQ(s.romanisationLang, QString::fromUtf8(r.first)) << r.labels;
        EXPECT_EQ(s.otherLangs, QString::fromUtf8(r.rest)) << r.labels;
    }
}

TEST(ListOrder, SortedAndBackToTheOrderTheItemsCameIn)
{
    StrList lb;
    for (const char* s : {"kitāb", "Ab", "zeit", "ab", "Mann"})
        lb.add(QString::fromUtf8(s), new tso(QStringLiteral("entry"), QString::fromUtf8(s) + QStringLiteral("_1"), QString()));
    lb.add(QStringLiteral("bare"));  // an item without an object

    setListSorted(lb, true);
    // In the sorted order, case is ignored apart from "ab" coming before "Ab", even though "Ab"
    // was added first.
    EXPECT_EQ(lb.strings(), QStringList({"ab", "Ab", "bare", QString::fromUtf8("kitāb"), "Mann", "zeit"}));
    lb.add(QStringLiteral("dorf"), new tso(QStringLiteral("entry"), QStringLiteral("dorf_1"), QString()));
    // Index 3 follows "ab", "Ab" and "bare".
    EXPECT_EQ(lb.at(3), QStringLiteral("dorf")) << "additions go to their sorted place";
    lb.removeAt(lb.indexOf(QStringLiteral("zeit")));

    // Switching sorting off restores insertion order. The later addition "dorf" comes last and the
    // removed "zeit" stays gone.
    setListSorted(lb, false);
    EXPECT_FALSE(lb.sorted());
    EXPECT_EQ(lb.strings(), QStringList({QString::fromUtf8("kitāb"), "Ab", "ab", "Mann", "bare", "dorf"}));
    for (int i = 0; i < lb.count(); ++i)
        EXPECT_EQ(lb.object(i)->s2.isEmpty(), lb.at(i) == "bare") << "objects travel with their lines";
    lb.add(QStringLiteral("aaa"));
    EXPECT_EQ(lb.last(), QStringLiteral("aaa")) << "unsorted again: appended";
    // A second call with false must not reorder anything, so "aaa" stays last.
    setListSorted(lb, false);  // no change when already off
    EXPECT_EQ(lb.last(), QStringLiteral("aaa"));
}

// ---- the guard before an entry is replaced ----

#include "entryGuard.h"
#include "recovery.h"
#include "scriptedUi.h"
#include "testEnv.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <functional>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// A question is expected only for unsaved text without auto-save, and its wording names the entry
// id. When a save is refused, the entry stays; a No drops the changes and lets it go; a Cancel
// does neither.
TEST(EntryGuard, SavesAsksOrLeavesAsTheUserAndTheServerDecide)
{
    using A = ui::Answer;
    const struct {
        bool unsaved, autoSave;
        std::optional<A> answer;  // none: no question expected
        bool saveWorks;
        bool mayGo, saved, dropped;
    } rows[] = {
        {false, false, {}, true, true, false, false},          // nothing to lose
        {false, true, {}, true, true, false, false},
        {true, true, {}, true, true, true, false},             // automatic: saved, then replaced
        {true, true, {}, false, false, true, false},           // automatic, save refused: stays
        {true, false, A::Yes, true, true, true, false},
        {true, false, A::Yes, false, false, true, false},      // Yes, save refused: stays
        {true, false, A::No, false, true, false, true},        // No: changes dropped
        {true, false, A::Cancel, true, false, false, false},   // Cancel: everything stays
    };
    for (const auto& r : rows) {
        // The scripted UI is reset for every row so that answers and recorded questions do not
        // leak between rows.
        scriptedUi().reset();
        if (r.answer)
            scriptedUi().choices.enqueue(*r.answer);
        bool saved = false, dropped = false;
        const bool go = mayLeaveEntry({r.unsaved, r.autoSave, QStringLiteral("ab_001")},
                                      [&] { saved = true; return r.saveWorks; }, [&] { dropped = true; });
        // The row's position is worked out from its address within the table.
        const auto row = testing::Message() << "row " << (&r - rows);
        EXPECT_EQ(go, r.mayGo) << row;
        EXPECT_EQ(saved, r.saved) << row;
        EXPECT_EQ(dropped, r.dropped) << row;
        EXPECT_EQ(scriptedUi().questions, r.answer ? QStringList{QStringLiteral("Save changes to ab_001?")} : QStringList())
            << row;
    }
}

TEST(Recovery, UnsavedTextIsKeptOnDiskAndOfferedOnlyWhenItsProgramEnded)
{
    std::optional<RecoveredText> current;
    QObject owner;
    RecoveryKeeper keeper(&owner, [&] { return current; });
    const QString file = recoveryFolder() + QLatin1Char('/') + keeper.path();
    const QString text = QString::fromUtf8("<entry xml:id=\"r1\">āb &amp; <![CDATA[x]]></entry>\n  ");
    current = RecoveredText{{}, QStringLiteral("http://127.0.0.1:1"), QStringLiteral("dic"), QStringLiteral("r1"),
                            QStringLiteral("entry"), QStringLiteral("ABC"), {}, text};

    keeper.changed();  // written within a second, not at once
    EXPECT_FALSE(QFile::exists(file));
    // The test polls for up to 40 rounds, each processing events for 50 ms and then sleeping 50
    // ms. The write is timer-driven, so events must be processed for it to happen.
    for (int i = 0; i < 40 && !QFile::exists(file); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50), QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(file));
    // Neither the group nor others may read the file.
    EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    EXPECT_TRUE(leftBehind(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("dic")).isEmpty());  // its program runs

    // a file of a program that ended is offered for its own dictionary only
    const QString dead = recoveryFolder() + QStringLiteral("/999999999-1.xml");
    QFile::remove(dead);
    ASSERT_TRUE(QFile::copy(file, dead));
    EXPECT_TRUE(leftBehind(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("other")).isEmpty());
    const QList<RecoveredText> found = leftBehind(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("dic"));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].text, text);
    EXPECT_EQ(found[0].id, QStringLiteral("r1"));
    EXPECT_EQ(found[0].type, QStringLiteral("entry"));
    EXPECT_EQ(found[0].version, QStringLiteral("ABC"));
    // The recovered time must be within five seconds of now, since the file was just written.
    EXPECT_LE(qAbs(found[0].when.secsTo(QDateTime::currentDateTime())), 5);
    // Forgetting a recovered text deletes its file.
    forget(found[0]);
    EXPECT_FALSE(QFile::exists(dead));

    // saved or dropped: the file goes
    current.reset();
    keeper.sync();
    EXPECT_FALSE(QFile::exists(file));
}

// A recovery file planted as a run that ended would have left it: the same text under name.
static QString plant(const QString& from, const QString& name)
{
    const QString to = recoveryFolder() + QLatin1Char('/') + name;
    QFile::remove(to);
    EXPECT_TRUE(QFile::copy(from, to));
    return to;
}

TEST(Recovery, FilesBelongToARunAndToTheUserAlone)
{
    const QString rest = QStringLiteral("http://127.0.0.1:2"), dict = QStringLiteral("runs");
    const QString folder = recoveryFolder();
    ASSERT_FALSE(folder.isEmpty());
    // the user's own data folder, for the user only
    EXPECT_TRUE(folder.startsWith(qEnvironmentVariable("XDG_DATA_HOME") + QLatin1Char('/'))) << folder.toStdString();
    // The mask takes the owner, group and other bits of Qt's permission flags, so the folder must
    // allow only owner read, write and execute.
    EXPECT_EQ(QFileInfo(folder).permissions() & QFileDevice::Permissions(0x7077),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    std::optional<RecoveredText> current =
        RecoveredText{{}, rest, dict, QStringLiteral("r2"), QStringLiteral("entry"), {}, {}, QStringLiteral("<entry>kept</entry>")};
    QObject owner;
    RecoveryKeeper keeper(&owner, [&] { return current; });
    keeper.sync();
    const QString written = folder + QLatin1Char('/') + keeper.path();
    ASSERT_TRUE(QFile::exists(written));
    // Right after a sync, the keeper's own file is not offered to its own run.
    EXPECT_TRUE(leftBehind(rest, dict).isEmpty());  // this run's own file

    // A restarted program may get the PID of the run that wrote a file: the text is still offered.
    const QString samePid = plant(written, QStringLiteral("%1-1.xml").arg(QCoreApplication::applicationPid()));
    ASSERT_EQ(leftBehind(rest, dict).size(), 1);
    EXPECT_EQ(leftBehind(rest, dict)[0].text, QStringLiteral("<entry>kept</entry>"));
    // This run removes only what it wrote: its own file goes, the other stays.
    current.reset();
    // The sync deletes only the path this keeper wrote, and the planted file survives.
    keeper.sync();
    EXPECT_FALSE(QFile::exists(written));
    EXPECT_TRUE(QFile::exists(samePid));
    QFile::remove(samePid);

    // A file whose writer still runs (it holds its run's lock) is not offered until the run ends.
    const QString live = plant(fixturePath(QStringLiteral("recovery_entry.xml")), QStringLiteral("0badcafe-3.xml"));
    {
        QFile lock(folder + QStringLiteral("/0badcafe.lock"));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        // An exclusive flock on "<prefix>.lock" marks the run with that prefix as still running.
        // Closing the QFile at the end of the block releases the lock, after which the file is
        // offered.
        ASSERT_EQ(::flock(lock.handle(), LOCK_EX | LOCK_NB), 0);
        EXPECT_TRUE(leftBehind(rest, dict).isEmpty());
    }
    ASSERT_EQ(leftBehind(rest, dict).size(), 1);
    forget(leftBehind(rest, dict)[0]);
    EXPECT_FALSE(QFile::exists(live));
    // Forgetting the last file of an ended run also deletes that run's lock file.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/0badcafe.lock")));  // the ended run's lock goes with its last file

    // A file another user put there is neither offered nor removed.
    const QString foreign = plant(fixturePath(QStringLiteral("recovery_entry.xml")), QStringLiteral("0000beef-1.xml"));
    // Changing the file to another owner needs privileges. Such a file must be skipped and left in
    // place.
    ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 4242, 4242), 0) << "the tests run as root";
    EXPECT_TRUE(leftBehind(rest, dict).isEmpty());
    EXPECT_TRUE(QFile::exists(foreign));
    QFile::remove(foreign);
}

TEST(Recovery, AFolderThatIsNotTheUsersOwnIsRefusedWithAMessage)
{
    const QString folder = recoveryFolder();
    const QByteArray name = QFile::encodeName(folder);
    const struct {
        const char* what;
        std::function<void()> spoil;
        const char* says;
    } rows[] = {
        {"open to others", [&] { ::chmod(name.constData(), 0777); }, "other users may use the folder"},
        {"readable by the group", [&] { ::chmod(name.constData(), 0750); }, "other users may use the folder"},
        {"another owner", [&] { (void)::chown(name.constData(), 4242, 4242); }, "belongs to another user"},
    };
    std::optional<RecoveredText> current = RecoveredText{{}, QStringLiteral("r"), QStringLiteral("d"), QStringLiteral("x"), {}, {}, {}, QStringLiteral("t")};
    // Each row spoils the folder and expects recovery::folder to return empty, with a reason that
    // names the folder. The keeper must then write nothing. Owner and mode are restored before the
    // next row.
    for (const auto& r : rows) {
        r.spoil();
        QString why;
        EXPECT_TRUE(recovery::folder(&why).isEmpty()) << r.what;
        EXPECT_TRUE(why.contains(QString::fromUtf8(r.says)) && why.contains(folder)) << r.what << ": " << why.toStdString();
        QObject owner;
        RecoveryKeeper keeper(&owner, [&] { return current; });
        keeper.sync();
        EXPECT_FALSE(QFile::exists(folder + QLatin1Char('/') + keeper.path())) << r.what;
        (void)::chown(name.constData(), ::geteuid(), ::getegid());
        ::chmod(name.constData(), 0700);
    }
    // Once restored, the folder is accepted again and resolves to the same path.
    EXPECT_EQ(recoveryFolder(), folder);
}
