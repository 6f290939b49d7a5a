// Creating dictionaries through the "New Dictionary" import against a private server: a
// generated dictionary (132,000 entries by default, BENCH_IMPORT_ENTRIES) and, when the folder
// VARNEL_TESTDATA (dictionaries/<name>/<name>.tei) is given, each real dictionary prepared with
// templates/prepare_tei_import.xslt beside BaseX storing the same prepared file as one document
// (PUT /rest/...). The import runs on its own thread while this thread turns its event loop as
// the control window does; "gui_gap_ms" is the longest time the loop was kept from turning.
#include "privateServer.h"

#include "dictionaryImport.h"
#include "httpClient.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Times dictionary creation against a private server and checks that the event loop keeps turning
// meanwhile. main fills the global World (a temporary program folder with the build's templates
// copied in, a generated TEI file, the started server) before it registers any benchmark. Each
// benchmark runs one iteration with manual time: importFile drives a DictionaryImport through a
// nested event loop while a 10 ms timer records the longest stall, and report turns the outcome
// into counters. The serial field gives every created dictionary a fresh name.
struct World : PrivateServer {
    QTemporaryDir root;
    QString programDir() const { return root.path() + QStringLiteral("/program"); }
    QString generated;   // the generated TEI file
    QString testdata;    // VARNEL_TESTDATA
    // Incremented before each import, so names never repeat within one run: gen1, gen2, and so on.
    int serial = 0;
};
// Set in main before any benchmark runs; the benchmark functions dereference it without checking.
World* world = nullptr;

// Returns the path, or an empty string if the file cannot be opened. Entry i gets the id g<i> and
// the lemma kalima<i>, so a count of 3 writes g1 to g3, and a count of 0 writes a body with no
// entries.
QString writeGenerated(const QString& path, int count)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><teiHeader><fileDesc>"
            "<titleStmt><title>Generated</title></titleStmt></fileDesc></teiHeader><text><body><div type=\"entries\">\n");
    for (int i = 1; i <= count; ++i)
        f.write(QStringLiteral("<entry xml:id=\"g%1\"><form type=\"lemma\"><orth xml:lang=\"fa-x-modDMG\">kalima%1</orth></form>"
                               "<gramGrp><gram type=\"pos\">noun</gram></gramGrp><sense><cit type=\"translation\" xml:lang=\"en\">"
                               "<quote>word number %1</quote></cit></sense></entry>\n")
                    .arg(i)
                    .toUtf8());
    f.write("</div></body></text></TEI>\n");
    return path;
}

struct Timing {
    ImportOutcome outcome;
    double seconds = 0;
    double maxGapMs = 0;
};

// Blocks until the import emits finished, so the wall time and the largest loop stall cover the
// whole import.
Timing importFile(const QString& file, const QString& name)
{
    NewDictionary d;
    d.host = world->base;
    d.name = name;
    d.importFile = file;
    d.isoLabel = QStringLiteral("xx");
    d.splitEvery = QStringLiteral("10000");
    d.bulkSize = 100;
    d.adminUser = QStringLiteral("admin");
    d.adminPassword = world->adminPassword;
    d.programDir = world->programDir();
    Timing t;
    DictionaryImport import;
    QEventLoop loop;
    // Quitting the loop here is the only way loop.exec() returns.
    QObject::connect(&import, &DictionaryImport::finished, &loop, [&](const ImportOutcome& o) {
        t.outcome = o;
        loop.quit();
    });
    QElapsedTimer gap;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        // Subtracts the 10 ms interval from the time since the previous tick. A tick arriving 35
        // ms late records 25 ms, and the value only ever grows.
        t.maxGapMs = std::max(t.maxGapMs, double(gap.nsecsElapsed()) / 1e6 - 10);
        gap.restart();
    });
    QElapsedTimer clock;
    clock.start();
    // Started just before the timer, so the first tick is measured from the import's start.
    gap.start();
    tick.start();
    import.start(d);
    loop.exec();
    t.seconds = clock.elapsed() / 1000.0;
    return t;
}

// A failed import is marked as an error, but its time and counters are still recorded.
void report(benchmark::State& state, const Timing& t, int entries)
{
    if (!t.outcome.created)
        state.SkipWithError(t.outcome.error.toStdString().c_str());
    // The benchmarks are registered with UseManualTime, so only this value counts as the iteration
    // time.
    state.SetIterationTime(t.seconds);
    state.counters["entries"] = entries;
    state.counters["entries_per_s"] = entries / t.seconds;
    state.counters["gui_gap_ms"] = t.maxGapMs;
}

void BM_CreateGeneratedDictionary(benchmark::State& state)
{
    const int entries = int(state.range(0));
    for (auto _ : state) {
        const Timing t = importFile(world->generated, QStringLiteral("gen%1").arg(++world->serial));
        report(state, t, t.outcome.loaded.value(0));
    }
}

// One real dictionary: the import, then BaseX storing the same file through REST.
void importTestdata(benchmark::State& state, const QString& name)
{
    // For example, dan-eng resolves to <testdata>/dictionaries/dan-eng/dan-eng.tei.
    const QString source = world->testdata + QStringLiteral("/dictionaries/%1/%1.tei").arg(name);
    const QString prepared = world->root.path() + QLatin1Char('/') + name + QStringLiteral(".xml");
    // The xsltproc output is written once per run into the temporary root and reused by later
    // iterations.
    if (!QFileInfo::exists(prepared)) {
        QProcess p;
        p.setStandardOutputFile(prepared);
        p.start(QStringLiteral("xsltproc"), {world->programDir() + QStringLiteral("/templates/prepare_tei_import.xslt"), source});
        p.waitForFinished(120000);
    }
    for (auto _ : state) {
        // Hyphens become underscores and the next serial is appended: dan-eng with serial 2
        // becomes dan_eng2.
        const QString dict = QString(name).replace(QLatin1Char('-'), QLatin1Char('_')) + QString::number(++world->serial);
        const Timing t = importFile(prepared, dict);
        report(state, t, t.outcome.loaded.value(0) + t.outcome.loaded.value(1));
        HttpClient http;
        http.setBasicAuthentication(true);
        http.setCredentials(QStringLiteral("admin"), world->adminPassword);
        http.setContentType(QStringLiteral("application/xml"));
        QFile f(prepared);
        f.open(QIODevice::ReadOnly);
        const QString text = QString::fromUtf8(f.readAll());
        QElapsedTimer clock;
        clock.start();
        // Stores the same prepared file as one document under <dict>_whole, timed apart from the
        // import.
        http.put(world->base + QStringLiteral("/rest/") + dict + QStringLiteral("_whole"), text);
        state.counters["basex_put_s"] = clock.elapsed() / 1000.0;
        state.counters["import_s"] = t.seconds;
        state.counters["problems"] = t.outcome.problems.size();
    }
}

void registerTestdata()
{
    // Registers one single-iteration, manually timed benchmark for each named dictionary.
    for (const char* name : {"dan-eng", "lat-deu", "swh-eng"})
        benchmark::RegisterBenchmark((std::string("BM_ImportTestdata/") + name).c_str(),
                                     [name](benchmark::State& s) { importTestdata(s, QString::fromLatin1(name)); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
}

} // namespace

int main(int argc, char** argv)
{
    // Removes the benchmark's own flags from argv before the application object sees the
    // arguments.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Needed for the event loops and timers that importFile runs.
    QCoreApplication app(argc, argv);
    World w;
    world = &w;
    w.buildDir = qEnvironmentVariable("VARNEL_BUILD_DIR", QStringLiteral(VARNEL_BUILD_DIR_DEFAULT));
    w.testdata = qEnvironmentVariable("VARNEL_TESTDATA");
    QDir().mkpath(w.programDir() + QStringLiteral("/templates"));
    // The import's program folder takes its templates from here, including the XSLT used by
    // importTestdata.
    for (const QFileInfo& fi : QDir(w.buildDir + QStringLiteral("/bin/templates")).entryInfoList(QDir::Files))
        QFile::copy(fi.absoluteFilePath(), w.programDir() + QStringLiteral("/templates/") + fi.fileName());
    const int entries = envInt("BENCH_IMPORT_ENTRIES", 132000);
    std::fprintf(stderr, "generating %d entries ...\n", entries);
    w.generated = writeGenerated(w.root.path() + QStringLiteral("/generated.xml"), entries);
    // An empty string means the server started. Otherwise nothing is registered and the program
    // exits with 1.
    QString error = w.startServer(w.root.path() + QStringLiteral("/server"));
    if (error.isEmpty()) {
        benchmark::RegisterBenchmark("BM_CreateGeneratedDictionary", BM_CreateGeneratedDictionary)
            ->Arg(entries)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
        if (!w.testdata.isEmpty())
            registerTestdata();
        benchmark::RunSpecifiedBenchmarks();
    } else {
        std::fprintf(stderr, "bench_import: %s\n", qPrintable(error));
    }
    // The server is stopped only after the benchmark library has shut down.
    benchmark::Shutdown();
    w.stopServer();
    return error.isEmpty() ? 0 : 1;
}
