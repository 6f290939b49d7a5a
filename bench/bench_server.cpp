// The dictionary server at dictionary scale, each figure beside what BaseX itself needs for the
// same work through the same front:
//   import       vrn_bulk_load (100 entries a request) + vrn_optimize  |  PUT /rest/{db} of the same entries
//                (both after an untimed warm-up import of 5,000 entries)
//   record read  GET /vrn/{dict}/entry/{id}                             |  REST query through the attribute index
//   prefix query the sample profile's "lem" template, as the editor fills it  |  index:texts + db:text on orth
//   trivial      GET /vrn_user/{dict}                                   |  REST query "1"
//   busy read    record reads while another dictionary is imported     |  the same reads idle, at the same pace
//
// Run by hand from the build folder (not part of the test run):
//   cmake --build build -j2 --target bench_server varnel-server-front resources
//   build/bench/bench_server
// Environment: VARNEL_BUILD_DIR (whose bin folder holds the server and the program folder; default
// the build folder of this program), BENCH_SERVER_ENTRIES (default 132000), BENCH_SERVER_SPLIT (records per entry
// database; default: the sample profile's split-every), BENCH_SERVER_BUSY_ENTRIES (entries of the
// import that runs beside the busy reads, default 20000), BENCH_SERVER_BULK (entries a bulk-load
// request, default 100, the program's default), BENCH_SERVER_WILDCARD (what follows the
// prefix in the lemma query, default "*"; ".*" for profiles whose templates take full-text wildcards).
//
// It starts a private server (bin/varnel-server of the build folder, data in a temporary folder,
// a free loopback port), generates the dictionary itself (no outside data), and stops the server
// at the end. After Google Benchmark's table it prints the comparison table with the ratios.
#include "httpClient.h"
#include "locksAndUsers.h"
#include "privateServer.h"
#include "queryTemplates.h"
#include "recordRequests.h"
#include "sha256.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

namespace {

const QString teiNs = QStringLiteral("http://www.tei-c.org/ns/1.0");
const QString dict = QStringLiteral("srvbench");
const QString rawDb = QStringLiteral("srvbench_raw");
const QString busyDict = QStringLiteral("srvbusy");

// Lemmas are made of consonant-vowel syllables: 70 first syllables, so a two-letter prefix finds
// about 1/70 of the dictionary (1,886 of 132,000) and a four-letter one about 1/4,900 (27).
const char consonants[] = "bdfghklmnprstz";  // 14
const char vowels[] = "aeiou";               // 5
constexpr int syllableCount = 70;

QString syllable(int k) { return QString(QChar(consonants[k / 5])) + QChar(vowels[k % 5]); }

QString lemma(int i)
{
    return syllable(i % syllableCount) + syllable(i / syllableCount % syllableCount)
        + syllable(i / (syllableCount * syllableCount) % syllableCount) + QStringLiteral("r");
}

QString entryId(int i) { return QStringLiteral("e%1").arg(i); }

// About 650 bytes, the size of an entry of a real dictionary of this kind.
QString generatedEntry(int i)
{
    static const QStringList pos{QStringLiteral("noun"), QStringLiteral("verb"), QStringLiteral("adj")};
    const QString l = lemma(i);
    return QStringLiteral(
               "<entry xmlns=\"%1\" xml:id=\"%2\">"
               "<form type=\"lemma\"><orth xml:lang=\"fa-Latn-x-dmg\">%3</orth></form>"
               "<gramGrp><gram type=\"pos\">%4</gram></gramGrp>"
               "<sense xml:id=\"%2_s1\" n=\"1\">"
               "<cit type=\"translation\" xml:lang=\"en\"><quote>meaning %5 of %3</quote></cit>"
               "<cit type=\"translation\" xml:lang=\"de\"><quote>Bedeutung %5 von %3</quote></cit>"
               "<cit type=\"example\"><quote xml:lang=\"fa-Latn-x-dmg\">in %3 ast va ān %3 nist</quote>"
               "<cit type=\"translation\" xml:lang=\"en\"><quote>this is a %3 and that is not a %3</quote></cit></cit>"
               "</sense>"
               "<fs type=\"change\"><f name=\"who\"><symbol value=\"bench\"/></f><f name=\"when\"><symbol value=\"2026-12-13\"/></f></fs>"
               "</entry>")
        .arg(teiNs, entryId(i), l, pos.at(i % 3), QString::number(i));
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Figures in milliseconds by name, for the comparison table.
std::map<std::string, std::vector<double>> figures;

struct World : PrivateServer {
    QTemporaryDir root;
    int entries = 132000;
    int split = 0;
    int busyEntries = 20000;
    int bulk = 100;  // entries a bulk-load request
    QString user = QStringLiteral("bencher"), userHash;
    QString lemTemplate;
    QString wildcard = QStringLiteral("*");  // what the user types after a prefix

    void admin(HttpClient& http, const QString& contentType = QStringLiteral("application/xml")) const
    {
        http.setBasicAuthentication(true);
        http.setCredentials(QStringLiteral("admin"), adminPassword);
        http.setContentType(contentType);
    }

    // User and profile (the sample's, with its query templates) of the dictionary.
    QString prepareDictionary()
    {
        userHash = sha256Encrypt(QStringLiteral("bench-pw-1"));
        QString text = readFile(buildDir + QStringLiteral("/bin/profiles/fa_sample.xml"));
        if (text.isEmpty())
            return QStringLiteral("no sample profile in the build folder");
        text.replace(QStringLiteral(">fa_sample<"), QLatin1Char('>') + dict + QLatin1Char('<'));
        text.replace(QStringLiteral("\"fa_sample"), QLatin1Char('"') + dict);
        if (split > 0)
            text.replace(QRegularExpression(QStringLiteral("split-every=\"\\d+\"")), QStringLiteral("split-every=\"%1\"").arg(split));
        const auto m = QRegularExpression(QStringLiteral("<queryTemplate label=\"lem\"[^>]*>([^<]*)</queryTemplate>")).match(text);
        if (!m.hasMatch())
            return QStringLiteral("no lem template in the sample profile");
        lemTemplate = m.captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        try {
            HttpClient http;
            admin(http);
            http.post(base + QStringLiteral("/vrn_users"), userRecordBody(user, dict, QStringLiteral("su"), userHash, QString()));
            HttpClient u;
            u.setContentType(QStringLiteral("application/xml"));
            setAutho(u, user, userHash);
            u.put(base + QStringLiteral("/vrn/%1__prof/profile/dictProfile").arg(dict), text);
        } catch (const HttpError& e) {
            return QStringLiteral("%1: %2 %3").arg(e.url(), e.statusLine(), e.body());
        }
        return QString();
    }

    // Loads entries [0, n) into a dictionary through the bulk-load route, bulk a request, and ends
    // the load with vrn_optimize. Returns an error text or "".
    QString bulkLoad(const QString& d, int n) const
    {
        try {
            HttpClient http;
            admin(http, QStringLiteral("text/plain; charset=UTF-8"));
            for (int from = 0; from < n; from += bulk) {
                QString body = QStringLiteral("<entries xmlns=\"%1\">").arg(teiNs);
                for (int i = from; i < qMin(n, from + bulk); ++i)
                    body += generatedEntry(i);
                body += QStringLiteral("</entries>");
                const QString answer = http.post(base + QStringLiteral("/vrn_bulk_load/%1/entry").arg(d), body);
                if (!answer.startsWith(QStringLiteral("loaded")) || answer.contains(QStringLiteral("skipped")))
                    return QStringLiteral("bulk load: ") + answer;
            }
            http.post(base + QStringLiteral("/vrn_optimize/") + d, QString());
        } catch (const HttpError& e) {
            return QStringLiteral("%1: %2 %3").arg(e.url(), e.statusLine(), e.body());
        }
        return QString();
    }

    QString wholeDocument(int n) const
    {
        QString doc = QStringLiteral("<TEI xmlns=\"%1\"><text><body>").arg(teiNs);
        doc.reserve(n * 700);
        for (int i = 0; i < n; ++i)
            doc += generatedEntry(i);
        return doc + QStringLiteral("</body></text></TEI>");
    }

    QString restQuery(const QString& db, const QString& query) const
    {
        return base + QStringLiteral("/rest/%1?query=").arg(db) + QString::fromLatin1(QUrl::toPercentEncoding(query));
    }

    // The lemma query as the editor sends it for what the user typed.
    QString lemQuery(const QString& typed) const { return createBasexQuery(encodeQuery(typed), lemTemplate, dict); }
};

World* world = nullptr;

double msSince(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// One timed call per iteration, after an untimed pause; the times go to the comparison table under
// the name.
template <typename F>
void timed(benchmark::State& state, const std::string& name, F&& call, std::chrono::milliseconds pause = {})
{
    for (auto _ : state) {
        if (pause.count() > 0)
            std::this_thread::sleep_for(pause);
        QElapsedTimer t;
        t.start();
        const QString error = call();
        const double ms = msSince(t);
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        state.SetIterationTime(ms / 1000);
        figures[name].push_back(ms);
    }
}

QString countHits(const QString& answer, const QString& element, int* hits)
{
    *hits = answer.count(QStringLiteral("<") + element);
    return *hits > 0 ? QString() : QStringLiteral("no hits: ") + answer.left(300);
}

void BM_ImportRoute(benchmark::State& state)
{
    timed(state, "import route", [] { return world->bulkLoad(dict, world->entries); });
    state.counters["entries_per_s"] = world->entries / (figures["import route"].back() / 1000);
}

// Both kinds of import once, small and untimed, so that neither timed import pays for the
// server's Java code being compiled while it runs.
void BM_WarmupImport(benchmark::State& state)
{
    const QString doc = world->wholeDocument(5000);
    timed(state, "warm-up import", [&] {
        const QString error = world->bulkLoad(QStringLiteral("srvwarm"), 5000);
        if (!error.isEmpty())
            return error;
        HttpClient http;
        world->admin(http);
        try {
            http.put(world->base + QStringLiteral("/rest/srvwarm_raw?chop=false&ftindex=true&updindex=true"), doc);
        } catch (const HttpError& e) {
            return e.body();
        }
        return QString();
    });
}

void BM_ImportRestPut(benchmark::State& state)
{
    const QString doc = world->wholeDocument(world->entries);
    state.counters["MB"] = doc.toUtf8().size() / 1e6;
    timed(state, "import rest", [&] {
        HttpClient http;
        world->admin(http);
        try {
            http.put(world->base + QStringLiteral("/rest/%1?chop=false&ftindex=true&updindex=true").arg(rawDb), doc);
        } catch (const HttpError& e) {
            return e.body();
        }
        return QString();
    });
}

int readId(int n) { return (n * 7919) % world->entries; }

QString readRoute(HttpClient& http, int n)
{
    setAutho(http, world->user, world->userHash);
    const QString r = getVRNRecord(http, world->base, QStringLiteral("vrn"), dict, QStringLiteral("entry"), entryId(readId(n)));
    return r.contains(QStringLiteral("xml:id=\"%1\"").arg(entryId(readId(n)))) ? QString() : QStringLiteral("wrong record: ") + r.left(200);
}

// Reads as fast as they come, or (pause) one every so often like the reads beside an import.
void readRouteAs(benchmark::State& state, const std::string& name, std::chrono::milliseconds pause = {})
{
    HttpClient http;
    int n = 0;
    timed(state, name, [&] { return readRoute(http, n++); }, pause);
}

constexpr std::chrono::milliseconds busyReadPause{20};

void BM_ReadRoute(benchmark::State& state) { readRouteAs(state, "read route"); }
// The idle counterpart of the reads during an import: the same reads at the same pace.
void BM_ReadPaused(benchmark::State& state) { readRouteAs(state, "paused read", busyReadPause); }
void BM_WarmupRead(benchmark::State& state) { readRouteAs(state, "warm-up"); }

void BM_ReadRest(benchmark::State& state)
{
    HttpClient http;
    world->admin(http);
    int n = 0;
    timed(state, "read rest", [&] {
        const QString id = entryId(readId(n++));
        const QString r = http.get(world->restQuery(rawDb,
            QStringLiteral("declare namespace tei = '%1'; //tei:entry[@xml:id = '%2']").arg(teiNs, id)));
        return r.contains(id) ? QString() : QStringLiteral("wrong record: ") + r.left(200);
    });
}

// Two-letter prefix (about 1/70 of the entries) and four-letter prefix (about 1/4,900).
const QString widePrefix = QStringLiteral("ka");
const QString narrowPrefix = QStringLiteral("kaba");

void prefixRoute(benchmark::State& state, const QString& prefix, const std::string& name)
{
    HttpClient http;
    const QString q = world->lemQuery(prefix + world->wildcard);
    int hits = 0;
    timed(state, name, [&] {
        setAutho(http, world->user, world->userHash);
        return countHits(getVRNRecords(http, world->base, QStringLiteral("vrn"), dict, q, QStringLiteral("fa-Latn-x-dmg"), QString(),
                                       world->user, world->userHash),
                         QStringLiteral("result "), &hits);
    });
    state.counters["hits"] = hits;
}

void prefixRest(benchmark::State& state, const QString& prefix, const std::string& name)
{
    HttpClient http;
    world->admin(http);
    const QString url = world->restQuery(rawDb,
        QStringLiteral("declare namespace tei = '%1'; db:text('%2', index:texts('%2', '%3') ! string())"
                       "/parent::tei:orth[parent::tei:form/@type = 'lemma']")
            .arg(teiNs, rawDb, prefix));
    int hits = 0;
    timed(state, name, [&] { return countHits(http.get(url), QStringLiteral("orth "), &hits); });
    state.counters["hits"] = hits;
}

void BM_PrefixRoute(benchmark::State& state) { prefixRoute(state, widePrefix, "prefix route"); }
void BM_WarmupPrefix(benchmark::State& state) { prefixRoute(state, widePrefix, "warm-up"); }
void BM_PrefixRest(benchmark::State& state) { prefixRest(state, widePrefix, "prefix rest"); }
void BM_NarrowPrefixRoute(benchmark::State& state) { prefixRoute(state, narrowPrefix, "narrow prefix route"); }
void BM_NarrowPrefixRest(benchmark::State& state) { prefixRest(state, narrowPrefix, "narrow prefix rest"); }

void BM_TrivialRoute(benchmark::State& state)
{
    HttpClient http;
    timed(state, "trivial route", [&] {
        setAutho(http, world->user, world->userHash);
        const QString r = http.get(world->base + QStringLiteral("/vrn_user/") + dict);
        return r == QLatin1String("su") ? QString() : QStringLiteral("unexpected: ") + r;
    });
}

void BM_TrivialRest(benchmark::State& state)
{
    HttpClient http;
    world->admin(http);
    timed(state, "trivial rest", [&] {
        const QString r = http.get(world->base + QStringLiteral("/rest?query=1"));
        return r.trimmed() == QLatin1String("1") ? QString() : QStringLiteral("unexpected: ") + r;
    });
}

// Record reads while another dictionary is bulk loaded: a fixed number of reads, which the import
// (BENCH_SERVER_BUSY_ENTRIES) must outlast; the benchmark then waits for the import to end.
void BM_ReadDuringImport(benchmark::State& state)
{
    QString importError;
    std::thread importer([&] { importError = world->bulkLoad(busyDict, world->busyEntries); });
    // a read every 20 ms or so; the pause between reads is not part of their time
    readRouteAs(state, "busy read", busyReadPause);
    importer.join();
    if (!importError.isEmpty())
        state.SkipWithError(importError.toStdString().c_str());
}

void printComparison()
{
    auto med = [](const char* name) { return median(figures[name]); };
    std::printf("\n%-44s %14s %14s %8s\n", "work", "our routes", "BaseX", "ratio");
    auto row = [&](const char* what, const char* ours, const char* theirs, const char* unit) {
        const double a = med(ours), b = med(theirs);
        if (a <= 0 || b <= 0)
            return;
        const bool secs = std::string(unit) == "s";
        std::printf("%-44s %11.1f %-2s %11.1f %-2s %7.2fx\n", what, secs ? a / 1000 : a, unit, secs ? b / 1000 : b, unit, a / b);
    };
    const std::string importLine = "import " + std::to_string(world->entries) + " entries (" + std::to_string(world->bulk) + " a request)";
    row(importLine.c_str(), "import route", "import rest", "s");
    row("read one record by id (median)", "read route", "read rest", "ms");
    row("lem prefix query, 2 letters (median)", "prefix route", "prefix rest", "ms");
    row("lem prefix query, 4 letters (median)", "narrow prefix route", "narrow prefix rest", "ms");
    row("trivial route vrn_user vs REST query 1", "trivial route", "trivial rest", "ms");
    row("read during an import vs idle, same pace", "busy read", "paused read", "ms");
    std::printf("load average at the end: %s\n", readFile(QStringLiteral("/proc/loadavg")).section(QLatin1Char(' '), 0, 2).toUtf8().constData());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    World w;
    world = &w;
    w.buildDir = qEnvironmentVariableIsEmpty("VARNEL_BUILD_DIR") ? QStringLiteral(VARNEL_BUILD_DIR_DEFAULT)
                                                                 : qEnvironmentVariable("VARNEL_BUILD_DIR");
    w.entries = envInt("BENCH_SERVER_ENTRIES", w.entries);
    w.split = qEnvironmentVariableIntValue("BENCH_SERVER_SPLIT");
    if (!qEnvironmentVariableIsEmpty("BENCH_SERVER_WILDCARD"))
        w.wildcard = qEnvironmentVariable("BENCH_SERVER_WILDCARD");
    w.busyEntries = envInt("BENCH_SERVER_BUSY_ENTRIES", w.busyEntries);
    w.bulk = qMax(1, envInt("BENCH_SERVER_BULK", w.bulk));
    QString error = w.startServer(w.root.path() + QStringLiteral("/server"));
    if (error.isEmpty())
        error = w.prepareDictionary();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        w.stopServer();
        return 1;
    }
    struct Run {
        const char* name;
        void (*fn)(benchmark::State&);
        int iterations;
    };
    // The imports first (the dictionary for the rest), then warm-up rounds: the server compiles
    // its Java code while the first requests come in.
    const Run runs[] = {
        {"Warmup/Import", BM_WarmupImport, 1},
        {"Import/Route", BM_ImportRoute, 1},          {"Import/RestPut", BM_ImportRestPut, 1},
        {"Warmup/ReadRoute", BM_WarmupRead, 200},     {"Warmup/PrefixRoute", BM_WarmupPrefix, 5},
        {"Read/Route", BM_ReadRoute, 50},             {"Read/Rest", BM_ReadRest, 50},
        {"Prefix/Route", BM_PrefixRoute, 10},         {"Prefix/Rest", BM_PrefixRest, 10},
        {"NarrowPrefix/Route", BM_NarrowPrefixRoute, 30}, {"NarrowPrefix/Rest", BM_NarrowPrefixRest, 30},
        {"Trivial/Route", BM_TrivialRoute, 100},      {"Trivial/Rest", BM_TrivialRest, 100},
        {"Read/Paused", BM_ReadPaused, 100},          {"Read/DuringImport", BM_ReadDuringImport, 100},
    };
    for (const Run& r : runs)
        benchmark::RegisterBenchmark(r.name, r.fn)->Iterations(r.iterations)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printComparison();
    w.stopServer();
    return 0;
}
