// The entry preview: what a lexicographer waits for between loading an entry and seeing it
// rendered. A generated entry of about 400 laid-out lines with 10 example pointers, their records
// in the link cache (fetching them is a server round trip each, measured by bench_editor's
// record reads), rendered through the sample dictionary's style.
//
//   Numbering+Inline  element numbers and the 10 records put in place of their pointers
//   Transform         the same plus the style (XSLT), the result parsed and serialised
//   Render            the same plus the HTML shown in an offscreen browser page, until the page
//                     reports it loaded
//
// Run by hand: cmake --build build -j2 --target bench_preview resources && build/bench/bench_preview
// (offscreen; as root the browser's sandbox is switched off as the program does).
#include "linkCache.h"
#include "linkPage.h"
#include "previewRender.h"
#include "urlschemes.h"
#include "webSandbox.h"
#include "xmlformat.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

const QString teiNs = QStringLiteral("http://www.tei-c.org/ns/1.0");

QString exampleRecord(int i)
{
    return QStringLiteral("<cit xmlns=\"%1\" type=\"example\" xml:id=\"ex_%2\"><quote xml:lang=\"fa-Latn-x-dmg\">jomla-ye "
                          "nemūna-ye %2 dar īn ǧā ast.</quote><quote xml:lang=\"fa-Arab\">جملهٔ نمونهٔ %2 در اینجا است.</quote>"
                          "<cit type=\"translation\" xml:lang=\"en\"><quote>Example sentence %2 is here.</quote></cit>"
                          "<cit type=\"translation\" xml:lang=\"de\"><quote>Beispielsatz %2 steht hier.</quote></cit></cit>")
        .arg(teiNs)
        .arg(i);
}

// Senses with two translations and a note each; every fourth one points to an example.
QString bigEntry(int senses)
{
    QString s = QStringLiteral("<entry xmlns=\"%1\" xml:id=\"big_001\"><form type=\"lemma\"><orth xml:lang=\"fa-Latn-x-dmg\">"
                               "dast</orth><orth xml:lang=\"fa-Arab\">دست</orth></form><gramGrp><gram type=\"pos\">noun</gram>"
                               "</gramGrp>")
                    .arg(teiNs);
    for (int i = 1; i <= senses; ++i) {
        s += QStringLiteral("<sense xml:id=\"big_001_s%1\" n=\"%1\"><cit type=\"translation\" xml:lang=\"en\"><quote>hand "
                            "%1</quote></cit><cit type=\"translation\" xml:lang=\"de\"><quote>Hand %1</quote></cit>"
                            "<note>usage note %1</note>")
                 .arg(i);
        if (i % 4 == 0 && i / 4 <= 10)
            s += QStringLiteral("<ptr type=\"example\" target=\"#ex_%1\"/>").arg(i / 4);
        s += QStringLiteral("</sense>");
    }
    return s + QStringLiteral("</entry>");
}

struct Fixture {
    QString entry;
    QString style;
    LinkCache cache;
    Fixture()
    {
        redoFormatSLs(QStringLiteral("form,orth,gramGrp,cit,quote,xr,ptr,fs,note"), QStringLiteral("entry,sense"));
        entry = formatXMLText(bigEntry(40));
        for (int i = 1; i <= 10; ++i)
            cache.insert(QStringLiteral("ex_%1").arg(i), exampleRecord(i));
        QFile f(QStringLiteral(VARNEL_SOURCE_DIR_DEFAULT "/resources/styles/fa_sample_entry.xslt"));
        if (f.open(QIODevice::ReadOnly))
            style = QString::fromUtf8(f.readAll());
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void report(benchmark::State& state)
{
    state.counters["lines"] = double(fixture().entry.count(QLatin1Char('\n')));
    state.counters["inline_records"] = double(fixture().cache.size());
}

void BM_PreviewNumberingInline(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(previewEntryText(f.entry, f.cache));
    report(state);
}
BENCHMARK(BM_PreviewNumberingInline)->Unit(benchmark::kMillisecond);

void BM_PreviewTransform(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        const RenderedPreview r = renderPreview(previewEntryText(f.entry, f.cache), f.style);
        if (r.html.isEmpty()) {
            state.SkipWithError(qPrintable(QStringLiteral("no HTML: ") + r.error));
            break;
        }
    }
    report(state);
}
BENCHMARK(BM_PreviewTransform)->Unit(benchmark::kMillisecond);

void BM_PreviewRender(benchmark::State& state)
{
    Fixture& f = fixture();
    LinkPage page;
    QEventLoop loop;
    bool ok = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, &loop, [&](bool done) {
        ok = done;
        loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        ok = false;
        loop.quit();
    });
    for (auto _ : state) {
        const RenderedPreview r = renderPreview(previewEntryText(f.entry, f.cache), f.style);
        page.showHtml(r.html);
        limit.start(30000);
        loop.exec();
        if (!ok) {
            state.SkipWithError("the page did not load");
            break;
        }
    }
    report(state);
}
BENCHMARK(BM_PreviewRender)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    allowWebViewsAsRoot("bench_preview");
    registerUrlSchemes();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
