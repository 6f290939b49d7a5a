// Several users at once on one dictionary: writers lock, read, update and unlock entries of their
// own while readers query and read. No request may fail and no acknowledged update may be lost.
// The users of the second test are numbered as the load driver names them (w1, r1).
// SOAK_SECONDS changes how long the users work (default 12).
#include "dictLoad.h"
#include "dictRequests.h"
#include "qstringPrinter.h"
#include "testServer.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

namespace {

// A dictionary with its users and entries on the test server; empty error when it is ready.
DictLoadOptions prepared(const QString& dict, int writers, int readers, int entriesPerWriter, QString* error)
{
    TestServer& srv = TestServer::instance();
    DictLoadOptions o;
    o.port = srv.port();
    o.dict = dict;
    o.writers = writers;
    o.readers = readers;
    o.entriesPerWriter = entriesPerWriter;
    *error = srv.ok() ? prepareDictLoad(o, srv.adminUser(), srv.adminPassword()) : srv.error();
    return o;
}

TEST(SoakTest, ConcurrentWritersAndReadersNeverFailAndLoseNothing)
{
    QString error;
    DictLoadOptions o = prepared(QStringLiteral("soak"), 3, 3, 4, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    o.seconds = qEnvironmentVariableIntValue("SOAK_SECONDS") > 0 ? qEnvironmentVariableIntValue("SOAK_SECONDS") : 12;

    const DictLoadResult r = runDictLoad(o);
    std::printf("soak: %lld requests, %lld updates in %.1f s\n", qlonglong(r.requests), qlonglong(r.updates), r.seconds);
    EXPECT_EQ(r.failures, 0) << r.failures << " of " << r.requests << " requests failed, first:\n"
                             << r.failureTexts.join(QLatin1Char('\n')).toStdString();
    // work was done while the others worked (a loaded machine manages few cycles per writer)
    EXPECT_GE(r.updates, o.writers) << r.requests << " requests";
    const QStringList lost = verifyDictLoad(o, r);
    EXPECT_TRUE(lost.isEmpty()) << lost.join(QLatin1Char('\n')).toStdString();
}

// A user query runs at read permission; while it runs, requests of other users must keep their
// full rights (BaseX puts an eval's permission on the account that runs it).
TEST(SoakTest, AQueryAtReadPermissionLowersNoOtherRequest)
{
    QString error;
    const DictLoadOptions o = prepared(QStringLiteral("overlap"), 1, 1, 1, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const auto as = [](const char* user) { return autho(user, QStringLiteral("pw-") + user); };

    QElapsedTimer t;
    t.start();
    qint64 slowDone = 0;
    DictLoadReply slow;
    std::thread reader([&] {
        slow = dictLoadRequest(o.port, "GET", "/vrn/overlap?q=" + TestServer::encode("prof:sleep(8000)"), {}, as("r1"));
        slowDone = t.elapsed();
    });
    QThread::msleep(1000);
    // reads only: a write waits for the query anyway (an eval holds BaseX's global read lock)
    const DictLoadReply read = dictLoadRequest(o.port, "GET", "/vrn/overlap/entry/w1e0", {}, as("w1"));
    const DictLoadReply idcheck = dictLoadRequest(o.port, "GET", "/vrn_idcheck/overlap/w1e0", {}, as("w1"));
    const qint64 othersDone = t.elapsed();
    reader.join();
    EXPECT_EQ(slow.status, 200) << slow.body.toStdString();
    ASSERT_GT(slowDone, othersDone) << "the slow query ended before the other requests: nothing overlapped";
    EXPECT_EQ(read.status, 200) << read.body.toStdString();
    EXPECT_EQ(QString::fromUtf8(idcheck.body), "<result>1</result>") << idcheck.status;
}

}  // namespace
