// Speed of the XML text helpers that run on every entry load and every key stroke.
#include "xmlformat.h"
#include "xmlnav.h"

#include <benchmark/benchmark.h>

namespace {

// An entry of about the given number of laid-out lines: senses with definitions and examples.
QString makeEntry(int lines)
{
    QString s = QStringLiteral("<entry xml:id=\"bab_001\"><form type=\"lemma\"><orth>bāb</orth>"
                               "<gramGrp><pos>n</pos></gramGrp></form>");
    int made = 4;
    for (int n = 1; made < lines; ++n) {
        s += QStringLiteral("<sense n=\"%1\"><def>door, gate &amp; portal %1</def>"
                            "<cit type=\"example\"><quote>al-bāb maftūḥ %1</quote><bibl>p. %1</bibl></cit></sense>")
                 .arg(n);
        made += 8;
    }
    return s + QStringLiteral("</entry>");
}

void BM_formatXMLText_400_lines(benchmark::State& state)
{
    const QString entry = makeEntry(400);
    const QStringList single = formatElementList(QStringLiteral("form,orth,gramGrp,def,cit,quote,bibl"));
    const QStringList dbl = formatElementList(QStringLiteral("sense"));
    const int lines = int(formatXMLText(entry, single, dbl).count(QStringLiteral("\r\n")));
    for (auto _ : state)
        benchmark::DoNotOptimize(formatXMLText(entry, single, dbl));
    state.counters["lines"] = lines;
}
BENCHMARK(BM_formatXMLText_400_lines)->Unit(benchmark::kMillisecond);

void BM_getXPath_2000_lines(benchmark::State& state)
{
    const QStringList single = formatElementList(QStringLiteral("form,orth,gramGrp,def,cit,quote,bibl"));
    const QStringList dbl = formatElementList(QStringLiteral("sense"));
    const QString text = formatXMLText(makeEntry(2000), single, dbl);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    const int y = int(lines.size()) - 4; // near the end: the walk goes back over the whole text
    const int x = int(lines.at(y).size()) / 2 + 1;
    state.counters["lines"] = int(lines.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(getXPath_(text, x, y));
}
BENCHMARK(BM_getXPath_2000_lines)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
