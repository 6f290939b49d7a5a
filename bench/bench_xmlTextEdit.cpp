// Loading a generated entry with Persian text into the XML text editor: setting the text (which
// colours every line), laying out every line and painting the visible part.
#include "xmlTextEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QTextBlock>
#include <benchmark/benchmark.h>

namespace {

QString entryText(int lines)
{
    const QStringList pattern{
        QStringLiteral("  <sense n=\"%1\">"),
        QStringLiteral("    <form type=\"lemma\"><orth xml:lang=\"fa\">کتاب خانه</orth><pron>ketāb-xāne</pron></form>"),
        QStringLiteral("    <cit type=\"example\"><quote xml:lang=\"fa\">این کتاب را دیروز از کتابخانه گرفتم.</quote>"),
        QStringLiteral("      <cit type=\"translation\"><quote xml:lang=\"en\">I took this book from the library &amp; read it.</quote></cit></cit>"),
        QStringLiteral("    <!-- checked against the printed edition -->"),
        QStringLiteral("    <def xml:lang=\"fa\">جایی که کتاب‌ها را نگه می‌دارند</def>"),
        QStringLiteral("  </sense>"),
    };
    QStringList out{QStringLiteral("<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"ketabkhane_001\">")};
    for (int i = 1; i + 1 < lines; ++i)
        out << (i % pattern.size() == 1 ? pattern.at(0).arg(i) : pattern.at((i - 1) % pattern.size()));
    out << QStringLiteral("</entry>");
    return out.join(QStringLiteral("\r\n"));
}

struct Fixture {
    XmlTextEdit ed;
    QImage canvas{1000, 700, QImage::Format_ARGB32_Premultiplied};
    Fixture()
    {
        ed.resize(1000, 700);
        ed.show();
        QApplication::processEvents();
    }
    void layOutAll()
    {
        QAbstractTextDocumentLayout* layout = ed.document()->documentLayout();
        for (QTextBlock b = ed.document()->begin(); b.isValid(); b = b.next())
            benchmark::DoNotOptimize(layout->blockBoundingRect(b));
    }
    void paint() { ed.viewport()->render(&canvas); }
};

// setText alone: the document and the colouring of every line.
void BM_SetText(benchmark::State& state)
{
    Fixture f;
    const QString text = entryText(int(state.range(0)));
    for (auto _ : state)
        f.ed.setText(text);
}
BENCHMARK(BM_SetText)->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond);

// setText and the first paint, as a load shows it: only the visible lines are laid out.
void BM_SetTextAndPaint(benchmark::State& state)
{
    Fixture f;
    const QString text = entryText(int(state.range(0)));
    for (auto _ : state) {
        f.ed.setText(text);
        f.paint();
    }
}
BENCHMARK(BM_SetTextAndPaint)->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond);

// setText, every line laid out (as when scrolling to the end) and the visible lines painted.
void BM_SetTextLayOutAndPaint(benchmark::State& state)
{
    Fixture f;
    const QString text = entryText(int(state.range(0)));
    for (auto _ : state) {
        f.ed.setText(text);
        f.layOutAll();
        f.paint();
    }
}
BENCHMARK(BM_SetTextLayOutAndPaint)->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond);

// Reading the text back, as every save and every caret command does.
void BM_Text(benchmark::State& state)
{
    Fixture f;
    f.ed.setText(entryText(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(f.ed.text());
}
BENCHMARK(BM_Text)->Arg(400)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

// main() is bench/qtBenchMain.cpp.
