// Replacing in a large text and cutting a long text into tokens.
#include "strlist.h"
#include "strutil.h"

#include <QLabel>
#include <benchmark/benchmark.h>

namespace {

// Each line is one entry with non-ASCII letters and the number i written twice. The replace
// benchmarks get exactly one "<entry" and one "house" per line.
QString entryLine(int i)
{
    return QStringLiteral("<entry xml:id=\"e%1\"><form><orth>dār-e xāne</orth></form>"
                          "<sense><def>the house of %1, ḥāra; Straße</def></sense></entry>")
        .arg(i);
}

// About 10 MB of UTF-16 text.
const QString& bigText()
{
    // Filled once on first use. Lines are appended until there are at least 10*1024*1024 UTF-16
    // units, so the text overshoots that size by less than one line.
    static const QString t = [] {
        QString s;
        int i = 0;
        while (s.size() < 10 * 1024 * 1024)
            s += entryLine(i++) + QLatin1Char('\n');
        return s;
    }();
    return t;
}

const QString& twoThousandLines()
{
    static const QString t = [] {
        QString s;
        for (int i = 0; i < 2000; ++i)
            s += entryLine(i) + QLatin1Char('\n');
        return s;
    }();
    return t;
}

void BM_re_caseSensitive(benchmark::State& state)
{
    const QString& s = bigText();
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(re_(QStringLiteral("<entry"), QStringLiteral("<entry tablename=\"x\""), s, true, &n));
    state.counters["replaced"] = n;
    // s.size() counts UTF-16 code units, which are two bytes each, hence the factor of 2.
    state.SetBytesProcessed(state.iterations() * s.size() * 2);
}

void BM_re_ignoreCaseWithProgress(benchmark::State& state)
{
    const QString& s = bigText();
    // A label is passed to re_ along with a progress text, so the timing includes whatever re_
    // does with it. A QLabel needs a QApplication, which the shared main provides.
    QLabel label;
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(re_(QStringLiteral("HOUSE"), QStringLiteral("home"), s, false, &n,
                                     QStringLiteral("(rn) replaced"), &label));
    state.counters["replaced"] = n;
    state.SetBytesProcessed(state.iterations() * s.size() * 2);
}

void BM_tokenize2SL(benchmark::State& state)
{
    const QString& s = twoThousandLines();
    // These are the separators tokenize2SL splits on, besides the "<" and ">" pair passed beside
    // them.
    const QStringList own{QStringLiteral(" "), QStringLiteral("-"), QStringLiteral("_"), QStringLiteral("~"),
                          QStringLiteral("."), QStringLiteral(":"), QStringLiteral(","), QStringLiteral(";"),
                          QStringLiteral("?"), QStringLiteral("!"), QStringLiteral("\""), QStringLiteral("=")};
    qsizetype tokens = 0;
    for (auto _ : state) {
        auto list = tokenize2SL(s, QStringLiteral("bench"), {QStringLiteral("<")}, {QStringLiteral(">")}, own);
        // Only the last iteration's list size is reported as the tokens counter.
        tokens = list->count();
        benchmark::DoNotOptimize(list);
    }
    state.counters["tokens"] = double(tokens);
}

BENCHMARK(BM_re_caseSensitive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_re_ignoreCaseWithProgress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tokenize2SL)->Unit(benchmark::kMillisecond);

} // namespace

// main() is bench/qtBenchMain.cpp.
