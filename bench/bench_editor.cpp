// The entry editor window against a real dictionary server: what a lexicographer waits for when
// choosing an entry from the result list, and when a query fills the list with 1,000 results.
// Every window figure has a "Server…" twin that sends the same HTTP requests on their own through
// the repository client; the client's share is the window figure minus its twin.
//
// Run by hand from the build folder (not part of the test run):
//   cmake --build build -j2 --target bench_editor varnel-server-front resources
//   build/bench/bench_editor [--benchmark_filter=Select] [--benchmark_repetitions=3]
// Environment: BENCH_EDITOR_ENTRIES (default 2000, half of them match the list query),
// BENCH_EDITOR_SPLIT (records per entry database, default 10000: one database),
// BENCH_EDITOR_WARMUP (seconds of requests before measuring, default 60; the server's Java code
// is compiled while it runs).
//
// At the start it starts a private server (bin/varnel-server of the build folder, data and a copy
// of the program folder in a temporary folder, a free loopback port), creates a dictionary from
// the sample profile with generated Persian entries (bulk load + optimize), opens a TfrEditor on
// it offscreen, and stops the server at the end. "Time" is wall time, "CPU" the CPU time of this
// program (all its threads); the counter server_cpu_ms is the CPU time the server's processes
// used per iteration. On a busy machine wall times wait for the processor too; the CPU figures
// stay steady.
#include "TfrEditor.h"
#include "editorHost.h"
#include "locksAndUsers.h"
#include "privateServer.h"
#include "queryTemplates.h"
#include "recordRequests.h"
#include "resultList.h"
#include "resultListBox.h"
#include "sha256.h"
#include "uiseam.h"
#include "xmlformat.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

const QString teiNs = QStringLiteral("http://www.tei-c.org/ns/1.0");
const QString dict = QStringLiteral("edbench");
const QString listQuery = QStringLiteral("sar.*");  // the lemma query of the "lem" template

// Nothing may wait for a person: messages are collected and reported as benchmark errors.
class QuietSeam : public ui::Seam {
public:
    QStringList messages;
    QStringList questions;   // answered Yes
    void message(const QString& text) override { messages << text; }
    bool question(const QString& text) override
    {
        questions << text;
        return true;
    }
    ui::Answer yesNoCancel(const QString& text) override
    {
        questions << text;
        return ui::Answer::Yes;
    }
    QString openFileName(const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&) override { return {}; }
    QString directoryName(const QString&) override { return {}; }
    QColor chooseColour(const QColor&) override { return {}; }
    QString inputText(const QString&, const QString&, const QString& value, bool* ok) override
    {
        if (ok)
            *ok = false;
        return value;
    }
    QString clipboardText() override { return clipboard_; }
    void setClipboardText(const QString& text) override { clipboard_ = text; }

private:
    QString clipboard_;
};

class Host : public EditorHost {
public:
    QString user, pw;
    QString userId() const override { return user; }
    QString password() const override { return pw; }
    TfrEditor* getEditor(int) const override { return nullptr; }
    void killEditor(const QString&) override {}
};

// Latin transliteration and Persian spelling of the syllables lemmas are made of.
struct Syllable {
    const char16_t* latin;
    const char16_t* persian;
};
const Syllable syllables[] = {
    {u"bā", u"با"},  {u"dan", u"دن"}, {u"ka", u"که"}, {u"mi", u"می"}, {u"nar", u"نر"}, {u"pu", u"پو"},
    {u"ta", u"ته"},  {u"zu", u"زو"},  {u"ḫā", u"خا"}, {u"šir", u"شیر"}, {u"ǧa", u"جه"}, {u"ro", u"رو"},
};
constexpr int syllableCount = int(sizeof syllables / sizeof *syllables);

QString entryId(int i) { return QStringLiteral("b%1").arg(i, 5, 10, QLatin1Char('0')); }

// Entry i: even ones begin with "sar", odd ones with "dar", so "sar.*" matches half of them.
QString generatedEntry(int i)
{
    QString latin = i % 2 ? QStringLiteral("dar") : QStringLiteral("sar");
    QString persian = i % 2 ? QStringLiteral("در") : QStringLiteral("سر");
    for (int k = i / 2, n = 0; n < 3; ++n, k /= syllableCount) {
        const Syllable& s = syllables[k % syllableCount];
        latin += QString::fromUtf16(s.latin);
        persian += QString::fromUtf16(s.persian);
    }
    const QString id = entryId(i);
    static const QStringList pos{QStringLiteral("noun"), QStringLiteral("verb"), QStringLiteral("adj")};
    return QStringLiteral(
               "<entry xmlns=\"%1\" xml:id=\"%2\">"
               "<form type=\"lemma\"><orth xml:lang=\"fa-Latn-x-dmg\">%3</orth><orth xml:lang=\"fa-Arab\">%4</orth></form>"
               "<gramGrp><gram type=\"pos\">%5</gram></gramGrp>"
               "<sense xml:id=\"%2_s1\" n=\"1\">"
               "<cit type=\"translation\" xml:lang=\"en\"><quote>meaning %6 of %3</quote></cit>"
               "<cit type=\"translation\" xml:lang=\"de\"><quote>Bedeutung %6 von %3</quote></cit>"
               "<cit type=\"example\"><quote xml:lang=\"fa-Arab\">این %4 است و آن %4 نیست</quote>"
               "<cit type=\"translation\" xml:lang=\"en\"><quote>this is a %3 and that is not a %3</quote></cit></cit>"
               "</sense>"
               "<fs type=\"change\"><f name=\"who\"><symbol value=\"bench\"/></f><f name=\"when\"><symbol value=\"2026-12-13\"/></f></fs>"
               "</entry>")
        .arg(teiNs, id, latin, persian, pos.at(i % 3), QString::number(i));
}

void copyFolders(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& fi : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + fi.fileName();
        if (fi.isDir() && !fi.isSymLink())
            copyFolders(fi.absoluteFilePath(), target);
        else if (fi.isFile())
            QFile::copy(fi.absoluteFilePath(), target);
    }
}

// The private server, the dictionary and the editor window the benchmarks share.
struct World : PrivateServer {
    QTemporaryDir root;
    Host host;
    QString userHash;
    QString profileText;
    std::unique_ptr<TfrEditor> editor;
    QStringList listIds;   // ids of the list query's results, in list order
    QString listAnswer;    // the server's answer to the list query
    QuietSeam seam;

    QString programDir() const { return root.path() + QStringLiteral("/program"); }

    // The dictionary as an administrator makes one: user, profile, companion databases, then
    // the entries through the bulk-load route and an optimize.
    QString createDictionary(int entries, int splitEvery)
    {
        host.user = QStringLiteral("bencher");
        host.pw = QStringLiteral("bench-pw-1");
        userHash = sha256Encrypt(host.pw);
        try {
            HttpClient admin;
            admin.setBasicAuthentication(true);
            admin.setCredentials(QStringLiteral("admin"), adminPassword);
            admin.setContentType(QStringLiteral("application/xml"));
            admin.post(base + QStringLiteral("/vrn_users"),
                       userRecordBody(host.user, dict, QStringLiteral("su"), userHash, QString()));

            QString text = readFile(programDir() + QStringLiteral("/profiles/fa_sample.xml"));
            if (text.isEmpty())
                return QStringLiteral("no sample profile");
            const int a = text.indexOf(QStringLiteral("<basexRest>"));
            const int b = text.indexOf(QStringLiteral("</basexRest>"));
            text.replace(a, b - a, QStringLiteral("<basexRest>") + base);
            text.replace(QStringLiteral(">fa_sample<"), QLatin1Char('>') + dict + QLatin1Char('<'));
            text.replace(QStringLiteral("\"fa_sample"), QLatin1Char('"') + dict);
            text.replace(QRegularExpression(QStringLiteral("split-every=\"\\d+\"")), QStringLiteral("split-every=\"%1\"").arg(splitEvery));
            // The profile's temporary folder inside ours rather than the shared fallback.
            const QString temp = root.path() + QStringLiteral("/dicttemp");
            QDir().mkpath(temp);
            text.replace(QStringLiteral("<tempPath></tempPath>"), QStringLiteral("<tempPath>%1</tempPath>").arg(temp));
            profileText = text;
            HttpClient user;
            user.setContentType(QStringLiteral("application/xml"));
            setAutho(user, host.user, userHash);
            user.put(base + QStringLiteral("/vrn/%1__prof/profile/dictProfile").arg(dict), profileText);

            const QString templates = programDir() + QStringLiteral("/templates/");
            admin.put(base + QStringLiteral("/rest/%1__hist").arg(dict), readFile(templates + QStringLiteral("hist_template.xml")));
            admin.put(base + QStringLiteral("/rest/%1__lcks").arg(dict), readFile(templates + QStringLiteral("locks_template.xml")));
            QString skel = readFile(templates + QStringLiteral("skel_template_no_header.xml"));
            skel.replace(QStringLiteral("{dict_name}"), dict);
            skel.replace(QStringLiteral("{header}"),
                         QStringLiteral("<teiHeader><fileDesc><titleStmt><title>bench</title></titleStmt>"
                                        "<publicationStmt><p/></publicationStmt><sourceDesc><p/></sourceDesc></fileDesc></teiHeader>"));
            admin.put(base + QStringLiteral("/rest/%1__skel").arg(dict), skel);

            admin.setContentType(QStringLiteral("text/plain; charset=UTF-8"));
            for (int from = 0; from < entries; from += 500) {
                QString body = QStringLiteral("<entries xmlns=\"%1\">").arg(teiNs);
                for (int i = from; i < qMin(entries, from + 500); ++i)
                    body += generatedEntry(i);
                body += QStringLiteral("</entries>");
                const QString answer = admin.post(base + QStringLiteral("/vrn_bulk_load/%1/entry").arg(dict), body);
                if (!answer.startsWith(QStringLiteral("loaded")) || answer.contains(QStringLiteral("skipped")))
                    return QStringLiteral("bulk load: ") + answer;
            }
            admin.post(base + QStringLiteral("/vrn_optimize/") + dict, QString());
        } catch (const HttpError& e) {
            return QStringLiteral("%1: %2 %3").arg(e.url(), e.statusLine(), e.body());
        }
        return QString();
    }

    QString openEditor()
    {
        setEditorHost(&host);
        editor = std::make_unique<TfrEditor>();
        if (!editor->dealWithProfileText(profileText, root.path() + QStringLiteral("/edbench.xml"), QStringLiteral("1"), false))
            return QStringLiteral("the profile was refused");
        editor->cbKeepData->setChecked(false);   // "Don't Empty" off: every query replaces the list
        editor->resize(1150, 680);
        editor->show();
        QApplication::processEvents();
        editor->queryFromEdit(QStringLiteral("lem: ") + listQuery);
        QApplication::processEvents();
        for (int i = 0; i < editor->resultList->count(); ++i)
            listIds << editor->resultList->items().object(i)->s2;
        if (!seam.messages.isEmpty())
            return QStringLiteral("the editor said: ") + seam.messages.join(QStringLiteral(" | "));
        if (listIds.size() < 1000)
            return QStringLiteral("the list query found %1 entries, 1000 wanted").arg(listIds.size());
        return QString();
    }

    // The list query as the editor sends it.
    QString templ, templType, encodedQuery, langid, displayString;
    void prepareListQuery()
    {
        templ = getQueryTemplateFromPrefix(QStringLiteral("lem"), &templType, editor->smQueryTemplates->toPlainText()).trimmed();
        encodedQuery = encodeQuery(listQuery);
        langid = editor->profile.mainLangLabel;
        displayString = editor->profile.displayString;
    }
    QString sendListQuery(HttpClient& http) const
    {
        return getVRNRecords(http, base, QStringLiteral("vrn"), dict, createBasexQuery(encodedQuery, templ, dict), langid,
                             resultSelectorFromDisplayString(displayString), host.user, userHash);
    }

    // A fresh server runs its Java code interpreted at first and compiles it while the first
    // requests come in; without this the first benchmarks would time the compiler.
    void warmUpServer(int seconds)
    {
        HttpClient http;
        QElapsedTimer t;
        t.start();
        for (int n = 0; t.elapsed() < seconds * 1000; ++n) {
            const QString& id = listIds.at(100 + n % 50);
            setAutho(http, host.user, userHash);
            lockRecord(http, base, QStringLiteral("vrn_lock"), dict, id, host.user);
            setAutho(http, host.user, userHash);
            getVRNRecord(http, base, QStringLiteral("vrn"), dict, QStringLiteral("entry"), id);
            setAutho(http, host.user, userHash);
            unLockRecord(http, base, QStringLiteral("vrn_lock"), dict, host.user, id);
            if (n % 5 == 0)
                sendListQuery(http);
        }
    }
};

World* world = nullptr;

// Lets the window do what it does after an operation: delayed item layouts and painting.
void settle() { QApplication::processEvents(); }

bool failed(benchmark::State& state)
{
    if (world->seam.messages.isEmpty())
        return false;
    state.SkipWithError(("the editor said: " + world->seam.messages.join(QStringLiteral(" | ")).toStdString()).c_str());
    world->seam.messages.clear();
    return true;
}

// The records an iteration moves between; each step releases one lock and takes another.
constexpr int recordCycle = 4;

// CPU seconds the server's two processes (basexserver and the HTTP front) have used so far.
double serverCpuSeconds()
{
    double total = 0;
    for (const char* name : {"/front.pid", "/basex.pid"}) {
        const QString pid = readFile(world->serverDir + QLatin1String(name)).trimmed();
        const QString stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
        // After the command name in parentheses: state is field 3, utime 14, stime 15.
        const QStringList f = stat.mid(stat.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
        if (f.size() > 12)
            total += double(f.at(11).toLongLong() + f.at(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
    }
    return total;
}

// The server's CPU time from here to stop(), per iteration: the counter "server_cpu_ms". It does
// not depend on what else the machine runs, unlike the wall time of a request.
class ServerCpu {
public:
    ServerCpu() : start_(serverCpuSeconds()) {}
    void stop(benchmark::State& state) const
    {
        state.counters["server_cpu_ms"] =
            benchmark::Counter((serverCpuSeconds() - start_) * 1000.0, benchmark::Counter::kAvgIterations);
    }

private:
    double start_;
};

// Who holds the lock of id on the server, "" when nobody.
QString lockHolder(const QString& id)
{
    HttpClient http;
    setAutho(http, world->host.user, world->userHash);
    const QString answer = http.get(world->base + QStringLiteral("/vrn_lock/%1__lcks/%2").arg(dict, id));
    const int at = answer.indexOf(QStringLiteral("user=\""));
    return at < 0 ? QString() : answer.mid(at + 6, answer.indexOf(QLatin1Char('"'), at + 6) - at - 6);
}

// After a run of loads: the record shown last is locked for the user, the one before is free.
void checkLocksMoved(benchmark::State& state, const QString& last, const QString& before)
{
    if (state.error_occurred())
        return;
    if (lockHolder(last) != world->host.user || !lockHolder(before).isEmpty())
        state.SkipWithError("the lock did not move with the shown entry");
}

// ---- choosing an entry ---------------------------------------------------------------------

void BM_SelectRecord(benchmark::State& state)
{
    TfrEditor& ed = *world->editor;
    int n = 0;
    const ServerCpu serverCpu;
    for (auto _ : state) {
        const int row = 1 + n++ % recordCycle;
        ed.resultList->setItemIndex(row);
        ed.selectRecord();
        settle();
        if (ed.sbID->text() != world->listIds.at(row)) {
            state.SkipWithError("the chosen entry was not shown");
            break;
        }
    }
    serverCpu.stop(state);
    if (!failed(state) && n >= 2)
        checkLocksMoved(state, world->listIds.at(1 + (n - 1) % recordCycle), world->listIds.at(1 + (n - 2) % recordCycle));
}
BENCHMARK(BM_SelectRecord)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_LoadEntryById(benchmark::State& state)
{
    TfrEditor& ed = *world->editor;
    int n = 0;
    const ServerCpu serverCpu;
    for (auto _ : state) {
        const QString& id = world->listIds.at(20 + n++ % recordCycle);
        ed.loadBasexEntry(id, QStringLiteral("entry"), dict);
        settle();
        if (ed.sbID->text() != id) {
            state.SkipWithError("the entry was not shown");
            break;
        }
    }
    serverCpu.stop(state);
    if (!failed(state) && n >= 2)
        checkLocksMoved(state, world->listIds.at(20 + (n - 1) % recordCycle), world->listIds.at(20 + (n - 2) % recordCycle));
}
BENCHMARK(BM_LoadEntryById)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same requests as a list choice: unlock the previous record, lock the next, read it.
void BM_ServerUnlockLockRead(benchmark::State& state)
{
    HttpClient http;
    http.setContentType(QStringLiteral("application/xml"));
    const QString& user = world->host.user;
    const QString& hash = world->userHash;
    QString prev = world->listIds.at(40);
    setAutho(http, user, hash);
    lockRecord(http, world->base, QStringLiteral("vrn_lock"), dict, prev, user);
    int n = 0;
    const ServerCpu serverCpu;
    for (auto _ : state) {
        const QString& next = world->listIds.at(41 + n++ % recordCycle);
        setAutho(http, user, hash);
        unLockRecord(http, world->base, QStringLiteral("vrn_lock"), dict, user, prev);
        setAutho(http, user, hash);
        const QString lock = lockRecord(http, world->base, QStringLiteral("vrn_lock"), dict, next, user);
        setAutho(http, user, hash);
        const QString text = getVRNRecord(http, world->base, QStringLiteral("vrn"), dict, QStringLiteral("entry"), next);
        if (!lock.startsWith(QStringLiteral("locked")) || !text.contains(next)) {
            state.SkipWithError("lock or read failed");
            break;
        }
        prev = next;
    }
    serverCpu.stop(state);
    setAutho(http, user, hash);
    unLockRecord(http, world->base, QStringLiteral("vrn_lock"), dict, user, prev);
}
BENCHMARK(BM_ServerUnlockLockRead)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The read alone, as loading the record that is already locked does.
void BM_ServerReadRecord(benchmark::State& state)
{
    HttpClient http;
    int n = 0;
    const ServerCpu serverCpu;
    for (auto _ : state) {
        const QString& id = world->listIds.at(60 + n++ % recordCycle);
        setAutho(http, world->host.user, world->userHash);
        if (!getVRNRecord(http, world->base, QStringLiteral("vrn"), dict, QStringLiteral("entry"), id).contains(id)) {
            state.SkipWithError("read failed");
            break;
        }
    }
    serverCpu.stop(state);
}
BENCHMARK(BM_ServerReadRecord)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The layout formatter alone on a record as the server sends it.
void BM_FormatEntry(benchmark::State& state)
{
    HttpClient http;
    setAutho(http, world->host.user, world->userHash);
    const QString text = getVRNRecord(http, world->base, QStringLiteral("vrn"), dict, QStringLiteral("entry"), world->listIds.at(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(formatXMLText(text));
}
BENCHMARK(BM_FormatEntry)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// ---- filling the result list ---------------------------------------------------------------

void BM_QueryFromEdit(benchmark::State& state)
{
    TfrEditor& ed = *world->editor;
    const ServerCpu serverCpu;
    for (auto _ : state) {
        ed.queryFromEdit(QStringLiteral("lem: ") + listQuery);
        settle();
        if (ed.resultList->count() != world->listIds.size() || ed.sbID->text().isEmpty()) {
            state.SkipWithError("the list or the entry is missing");
            break;
        }
    }
    serverCpu.stop(state);
    failed(state);
    state.counters["results"] = double(ed.resultList->count());
}
BENCHMARK(BM_QueryFromEdit)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The list alone: the request and the list shown in the window, without loading an entry.
void BM_RetrieveResults(benchmark::State& state)
{
    TfrEditor& ed = *world->editor;
    const World& w = *world;
    const ServerCpu serverCpu;
    for (auto _ : state) {
        const auto r = ed.session.retrieveResults(w.templ, w.templType, w.encodedQuery, w.langid, w.displayString, false,
                                                  ed.resultList->items());
        settle();
        if (!r.filled || ed.resultList->count() != w.listIds.size()) {
            state.SkipWithError("the list was not filled");
            break;
        }
    }
    serverCpu.stop(state);
    failed(state);
}
BENCHMARK(BM_RetrieveResults)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ServerListQuery(benchmark::State& state)
{
    HttpClient http;
    const ServerCpu serverCpu;
    for (auto _ : state) {
        const QString answer = world->sendListQuery(http);
        if (answer.count(QStringLiteral("<result ")) != world->listIds.size()) {
            state.SkipWithError("unexpected answer");
            break;
        }
    }
    serverCpu.stop(state);
    state.SetBytesProcessed(state.iterations() * world->listAnswer.toUtf8().size());
}
BENCHMARK(BM_ServerListQuery)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The client's part of the list on its own: the answer into the editor's list, which its list
// view shows, and into a list no view shows.
void BM_ResultsToShownList(benchmark::State& state)
{
    ResultListBox& box = *world->editor->resultList;
    for (auto _ : state) {
        basexResults2LB(world->listAnswer, dict, box.items(), false);
        settle();
    }
    if (box.count() != world->listIds.size())
        state.SkipWithError("wrong number of items");
}
BENCHMARK(BM_ResultsToShownList)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ResultsToPlainList(benchmark::State& state)
{
    StrList list;
    for (auto _ : state)
        basexResults2LB(world->listAnswer, dict, list, false);
    if (list.count() != world->listIds.size())
        state.SkipWithError("wrong number of items");
}
BENCHMARK(BM_ResultsToPlainList)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    static int qtArgc = 1;
    static char* qtArgv[] = {argv[0], nullptr};
    World w;
    world = &w;
    w.buildDir = qEnvironmentVariable("VARNEL_BUILD_DIR", QStringLiteral(VARNEL_BUILD_DIR_DEFAULT));
    // A program folder of our own (the data folders next to the executables), settings and logs
    // in the temporary folder, so a run never touches the user's.
    copyFolders(w.buildDir + QStringLiteral("/bin"), w.programDir());
    qputenv("VARNEL_HOME", w.programDir().toUtf8());
    qputenv("XDG_CONFIG_HOME", (w.root.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (w.root.path() + QStringLiteral("/data")).toUtf8());
    QApplication app(qtArgc, qtArgv);
    QCoreApplication::setOrganizationName(QStringLiteral("varnel-bench"));
    QCoreApplication::setApplicationName(QStringLiteral("varnel"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, w.root.path() + QStringLiteral("/settings"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, w.root.path() + QStringLiteral("/settings"));
    ui::setSeam(&w.seam);

    const int entries = envInt("BENCH_EDITOR_ENTRIES", 2000);
    const int split = envInt("BENCH_EDITOR_SPLIT", 10000);
    QString error = w.startServer(w.root.path() + QStringLiteral("/server"));
    if (error.isEmpty()) {
        std::fprintf(stderr, "server at %s; creating %d entries ...\n", qPrintable(w.base), entries);
        error = w.createDictionary(entries, split);
    }
    if (error.isEmpty())
        error = w.openEditor();
    if (error.isEmpty()) {
        w.prepareListQuery();
        HttpClient http;
        w.listAnswer = w.sendListQuery(http);
        std::fprintf(stderr, "dictionary %s: %d entries, the list query \"lem: %s\" finds %lld\n", qPrintable(dict),
                     entries, qPrintable(listQuery), qlonglong(w.listIds.size()));
        const int warmUp = envInt("BENCH_EDITOR_WARMUP", 60);
        std::fprintf(stderr, "warming the server up for %d s ...\n", warmUp);
        try {
            w.warmUpServer(warmUp);
        } catch (const HttpError& e) {
            std::fprintf(stderr, "bench_editor: warm-up: %s %s\n", qPrintable(e.statusLine()), qPrintable(e.body()));
        }
        benchmark::RunSpecifiedBenchmarks();
    } else {
        std::fprintf(stderr, "bench_editor: %s\n", qPrintable(error));
    }
    benchmark::Shutdown();
    w.editor.reset();
    setEditorHost(nullptr);
    ui::setSeam(nullptr);
    w.stopServer();
    return error.isEmpty() ? 0 : 1;
}
