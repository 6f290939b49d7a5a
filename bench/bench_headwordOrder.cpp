// Sorting a large result list: in the dictionary's alphabet and, for comparison, by code points.
#include "headwordOrder.h"
#include "strlist.h"

#include <benchmark/benchmark.h>

namespace {

// 100,000 display lines of a Persian dictionary: romanised headwords with numbers and signs.
QStringList headwords()
{
    static const QStringList stems{QString::fromUtf8("ketāb"), QString::fromUtf8("ḫāne"), QString::fromUtf8("ʿAlī"),
                                   QString::fromUtf8("šahr"), QString::fromUtf8("soʾāl"), QString::fromUtf8("tamaddon"),
                                   QString::fromUtf8("کتاب"), QString::fromUtf8("پدر"), QString::fromUtf8("گل")};
    QStringList out;
    for (int i = 0; i < 100000; ++i)
        out << stems[i % stems.size()] + QStringLiteral(" %1 [n.]").arg((i * 7919) % 100000);
    return out;
}

void sortList(benchmark::State& state, bool alphabet)
{
    const QStringList words = headwords();
    const HeadwordOrder order(QStringLiteral("fa-Latn-x-dmg"));
    for (auto _ : state) {
        StrList lb(words);
        if (alphabet)
            lb.setOrder([order](const QString& a, const QString& b) { return order.compare(a, b); });
        lb.setSorted(true);
        benchmark::DoNotOptimize(lb.first());
    }
}

void BM_sortInTheAlphabet(benchmark::State& state) { sortList(state, true); }
void BM_sortByCodePoints(benchmark::State& state) { sortList(state, false); }

} // namespace

BENCHMARK(BM_sortInTheAlphabet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sortByCodePoints)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
