// The element form on a 400-line entry (66 senses, three rows each, and the sample profile's
// display lines): building the form model from the entry text, the same with the "Lines" page
// showing the rows (fields reused from the previous build, as when the next entry is loaded),
// and one typed character written back into the entry.
//
// Run by hand from the build folder: build/bench/bench_form
#include "entryForm.h"
#include "formPage.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace {

QString entry400()
{
    QStringList l;
    l << "<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"bench_001\">"
      << "   <form type=\"lemma\"><orth xml:lang=\"fa-Latn-x-dmg\">b\u0101r</orth><orth xml:lang=\"fa-Arab\">\u0628\u0627\u0631</orth></form>"
      << "   <gramGrp><gram type=\"pos\">noun</gram></gramGrp>";
    for (int i = 1; l.size() < 397; ++i)
        l << QString("   <sense xml:id=\"bench_001_s%1\" n=\"%1\">").arg(i)
          << QString("      <cit type=\"translation\" xml:lang=\"en\"><quote>load %1</quote></cit>").arg(i)
          << QString("      <cit type=\"translation\" xml:lang=\"de\"><quote>Last %1</quote></cit>").arg(i)
          << QString("      <ptr type=\"example\" target=\"#ex_%1\"/>").arg(i) << "   </sense>";
    l << "   <fs type=\"change\"><f name=\"who\"><symbol value=\"bench\"/></f></fs>" << "</entry>";
    return l.join("\n");
}

// The display lines of the sample profile, as the editor holds them (inline formats named).
const QString displayLines = QStringLiteral(
    "Id: entry/@xml:id {F01}\n"
    "Lemma: entry/form[@type=\"lemma\"]/orth[@xml:lang=\"fa-Latn-x-dmg\"] {F02}\n"
    "Persian: entry/form[@type=\"lemma\"]/orth[@xml:lang=\"fa-Arab\"] {F02}\n"
    "Part of speech: entry/gramGrp/gram[@type=\"pos\"] {F03}\n"
    "Sense: entry/sense/@n {F04}\n"
    "English: entry/sense/cit[@type=\"translation\"][@xml:lang=\"en\"]/quote {F05}\n"
    "German: entry/sense/cit[@type=\"translation\"][@xml:lang=\"de\"]/quote {F05}\n"
    "[Exclude] pointer: entry/sense/ptr[@type=\"example\"]\n"
    "[Exclude] change record: entry/fs[@type=\"change\"]/f/symbol");
const QString formats = QStringLiteral(
    "F01: color=rgb(110,110,110);lb_color=rgb(110,110,110)\n"
    "F02: bg=rgb(255,250,205);lb_bg=rgb(225,232,245);lb_weight=bold\n"
    "F03: color=rgb(0,0,150);width=260;lb_style=italic\n"
    "F04: color=rgb(0,0,150);width=80;lb_bg=rgb(235,235,235);lb_weight=bold\n"
    "F05: left=20;lb_align=right");

void BM_FormModel(benchmark::State& state)
{
    const QString text = entry400();
    EntryForm f;
    for (auto _ : state)
        benchmark::DoNotOptimize(f.build(text, displayLines, formats));
    state.counters["rows"] = double(f.rows().size());
    state.counters["lines"] = double(text.count('\n') + 1);
}
BENCHMARK(BM_FormModel)->Unit(benchmark::kMillisecond);

void BM_FormPage(benchmark::State& state)
{
    const QString text = entry400();
    EntryForm f;
    FormPage page;
    page.resize(900, 700);
    for (auto _ : state) {
        f.build(text, displayLines, formats);
        page.showRows(f.rows(), false);
    }
    state.counters["rows"] = double(page.rowCount());
}
BENCHMARK(BM_FormPage)->Unit(benchmark::kMillisecond);

void BM_FieldEdit(benchmark::State& state)
{
    EntryForm f;
    f.build(entry400(), displayLines, formats);
    const int row = int(f.rows().size()) - 1;
    const QString texts[2] = {f.rows().at(row).text + QLatin1Char('x'), f.rows().at(row).text};
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(f.fieldChanged(row, texts[i++ % 2], QString()));
}
BENCHMARK(BM_FieldEdit)->Unit(benchmark::kMicrosecond);

} // namespace
