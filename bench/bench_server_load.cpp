// The dictionary server under several lexicographers at once: writers cycle lock -> read ->
// update -> unlock over entries of their own while readers run the sample's lemma query (result
// list and complete records) and read records. Each case runs on a dictionary of its own:
//   users:1   one writer alone
//   users:2   one writer and one reader
//   users:6   three writers and three readers
//   users:12  six writers and six readers
// Counters: requests_per_s, failed (requests that did not answer as expected), updates
// (acknowledged), lost (updates not stored, or a version count that differs from the updates).
//
//   cmake --build build -j2 --target bench_server_load varnel-server-front resources
//   BENCH_LOAD_SECONDS=600 build/bench/bench_server_load --benchmark_filter='users:6/'
//
// BENCH_LOAD_SECONDS is the duration of each case (default 120). The program starts a private
// server (bin/varnel-server of the build folder) on a free loopback port in a temporary folder and
// stops it at the end.
#include "dictLoad.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

#ifndef VARNEL_BUILD_DIR_DEFAULT
#define VARNEL_BUILD_DIR_DEFAULT ""
#endif

namespace {

struct Server {
    QTemporaryDir root;
    QString script = QStringLiteral(VARNEL_BUILD_DIR_DEFAULT "/bin/varnel-server");
    int port = 0;
    QString adminPassword;
    bool started = false;

    int run(const QStringList& args, QString* out = nullptr)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"), QStringList{script} + args);
        p.waitForFinished(180000);
        if (out)
            *out = QString::fromUtf8(p.readAll());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    QString start()
    {
        QTcpServer probe;
        port = probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
        probe.close();
        QString out;
        if (run({QStringLiteral("start"), QStringLiteral("--data"), root.path(), QStringLiteral("--port"), QString::number(port)}, &out) != 0)
            return out;
        started = true;
        QFile f(root.path() + QStringLiteral("/admin-credentials"));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (line.startsWith("password="))
                    adminPassword = QString::fromUtf8(line.mid(9).trimmed());
        return adminPassword.isEmpty() ? QStringLiteral("no administrator password") : QString();
    }
    ~Server()
    {
        if (started)
            run({QStringLiteral("stop"), QStringLiteral("--data"), root.path()});
    }
};

Server* server = nullptr;

void BM_Users(benchmark::State& state)
{
    const int users = int(state.range(0));
    DictLoadOptions o;
    o.port = server->port;
    o.dict = QStringLiteral("load%1").arg(users);
    o.writers = users == 1 ? 1 : users / 2;
    o.readers = users - o.writers;
    o.entriesPerWriter = 10;
    o.seconds = qEnvironmentVariableIntValue("BENCH_LOAD_SECONDS") > 0 ? qEnvironmentVariableIntValue("BENCH_LOAD_SECONDS") : 120;
    const QString prepared = prepareDictLoad(o, QStringLiteral("admin"), server->adminPassword);
    if (!prepared.isEmpty()) {
        state.SkipWithError(prepared.toUtf8().constData());
        return;
    }
    DictLoadResult r;
    for (auto _ : state) {
        r = runDictLoad(o);
        state.SetIterationTime(r.seconds);
    }
    const QStringList lost = verifyDictLoad(o, r);
    state.counters["requests"] = double(r.requests);
    state.counters["requests_per_s"] = r.requests / r.seconds;
    state.counters["failed"] = double(r.failures);
    state.counters["updates"] = double(r.updates);
    state.counters["lost"] = double(lost.size());
    for (const QString& f : r.failureTexts.mid(0, 5) + lost.mid(0, 5))
        std::fprintf(stderr, "  %s\n", qPrintable(f));
}
BENCHMARK(BM_Users)->ArgName("users")->Arg(1)->Arg(2)->Arg(6)->Arg(12)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Server s;
    const QString error = s.start();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "cannot start the server: %s\n", qPrintable(error));
        return 1;
    }
    server = &s;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
