// Typing into and repainting TUniEditor with a 2,000-line entry text (XML with transliteration,
// Persian lines and stacked diacritics).
#include "uniEditor.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <benchmark/benchmark.h>

namespace {

QString sampleText(int lines)
{
    const QStringList pattern{
        QStringLiteral("<entry xml:id=\"e%1\" type=\"lemma\">"),
        QStringLiteral("\t<form><orth xml:lang=\"ar\">\u0643\u0650\u062A\u064E\u0627\u0628</orth><orth xml:lang=\"ar-x-DMG\">kit\u0101b</orth></form>"),
        QStringLiteral("\t<sense n=\"1\"><def>a\u0301\u0323 \u1E25a\u1E0Fr\u0101 \u0161a\u1E93\u0101 q\u0304\u0331 d\u0323\u0304</def></sense>"),
        QStringLiteral("\u06A9\u062A\u0627\u0628\u0647\u0627\u06CC \u0645\u0646 \u0631\u0648\u06CC \u0645\u06CC\u0632 \u0627\u0633\u062A"),
        QStringLiteral("</entry>"),
    };
    QStringList out;
    for (int i = 0; i < lines; ++i)
        out << (i % pattern.size() == 0 ? pattern.at(0).arg(i) : pattern.at(i % pattern.size()));
    return out.join(QStringLiteral("\r\n"));
}

struct Fixture {
    TUniEditor ed;
    QImage canvas{1000, 700, QImage::Format_ARGB32_Premultiplied};
    // Paints the visible lines the way a screen update does.
    void paint() { ed.viewport()->render(&canvas); }
    Fixture()
    {
        ed.resize(1000, 700);
        ed.setWithNumbers(true);
        ed.show();
        ed.loadFromString_(sampleText(2000));
        ed.SetActPos(14, 1002); // inside the <def> text of an entry in the middle
        QApplication::processEvents();
        paint();
    }
};

void BM_TypeKeyAndRepaint(benchmark::State& state)
{
    Fixture f;
    int n = 0;
    for (auto _ : state) {
        const char c = "abcdefgh"[n++ % 8];
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
        QApplication::sendEvent(&f.ed, &press);
        f.paint();
        if (n % 200 == 0) { // keep the line from growing without end
            state.PauseTiming();
            f.ed.undo();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_TypeKeyAndRepaint)->Unit(benchmark::kMillisecond);

void BM_EnterKeyAndRepaint(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&f.ed, &press);
        f.paint();
        state.PauseTiming();
        f.ed.undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EnterKeyAndRepaint)->Unit(benchmark::kMillisecond);

// A full repaint of the visible lines with their measurements cached (scrolling, caret blink).
void BM_FullRepaintCached(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state)
        f.paint();
}
BENCHMARK(BM_FullRepaintCached)->Unit(benchmark::kMillisecond);

// A full repaint right after loading: every visible line is shaped anew.
void BM_LoadAndFirstRepaint(benchmark::State& state)
{
    Fixture f;
    const QString text = sampleText(2000);
    for (auto _ : state) {
        f.ed.loadFromString_(text);
        f.paint();
    }
}
BENCHMARK(BM_LoadAndFirstRepaint)->Unit(benchmark::kMillisecond);

// Paging through the whole text: each page shapes the lines it shows for the first time.
void BM_PageDownThroughText(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        state.PauseTiming();
        f.ed.loadFromString_(sampleText(2000));
        state.ResumeTiming();
        for (int i = 0; i < 60; ++i) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
            QApplication::sendEvent(&f.ed, &press);
            f.paint();
        }
    }
}
BENCHMARK(BM_PageDownThroughText)->Unit(benchmark::kMillisecond);

} // namespace

// main() is bench/qtBenchMain.cpp.
