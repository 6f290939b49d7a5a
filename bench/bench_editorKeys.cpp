// The entry editor's keyboard path on a large entry (2,000 lines), offscreen and without a server:
// a typed letter (and its Backspace) going through the key lines, the translation of the element
// at the caret and the key-release rules; a key whose line is the last of a 60-line key list and
// runs an action; and a 200-line macro rewriting the whole entry.
//
// Run by hand from the build folder: build/bench/bench_editorKeys
#include "TfrEditor.h"
#include "editorCommands.h"
#include "xmlTextEdit.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

QString bigEntry()
{
    QStringList l;
    l << "<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"bench_001\">";
    for (int i = 0; l.size() < 1999; ++i) {
        l << QString("   <sense xml:id=\"bench_001_s%1\" n=\"%1\">").arg(i + 1)
          << "      <cit type=\"translation\" xml:lang=\"en\">"
          << QString("         <quote>word foo %1, another foo</quote>").arg(i) << "      </cit>"
          << "   </sense>";
    }
    l << "</entry>";
    return l.join("\r\n");
}

QString keyList()
{
    QStringList l;
    for (int i = 0; i < 59; ++i)
        l << QString("CTRL+SHIFT+%1=formatEntry").arg(QChar('A' + i % 26)) + (i >= 26 ? QString::number(i) : QString());
    l << "ALT+CTRL+Q=selectText";
    return l.join("\n");
}

struct Fixture {
    TfrEditor ed;
    QTemporaryDir dir;
    Fixture()
    {
        ed.dealWithProfileText("<profile><tableName>bench</tableName><keyTranslations>//xml:lang=fa\nk=&#x6A9;"
                               "</keyTranslations></profile>",
                               dir.path() + "/p.xml", QString(), false);
        ed.commands()->smKeys->setPlainText(keyList());
        ed.setActText(bigEntry());
        ed.smXML->setCursorPosition(1000, 20);
    }
};

// Lives until the program ends (its window must not outlive the application object).
Fixture& fixture()
{
    static Fixture* f = new Fixture;
    return *f;
}

void BM_TypedLetterAndBackspace(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        QTest::keyClick(f.ed.smXML, Qt::Key_X);
        QTest::keyClick(f.ed.smXML, Qt::Key_Backspace);
    }
}
BENCHMARK(BM_TypedLetterAndBackspace)->Unit(benchmark::kMillisecond);

void BM_KeyOnTheLastOfSixtyLines(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        f.ed.smXML->setCursorPosition(1000, 20);
        QTest::keyClick(f.ed.smXML, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
    }
}
BENCHMARK(BM_KeyOnTheLastOfSixtyLines)->Unit(benchmark::kMillisecond);

void BM_MacroOf200Lines(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString fn = f.dir.path() + "/bench_macro.txt";
    QFile file(fn);
    file.open(QIODevice::WriteOnly);
    for (int i = 0; i < 100; ++i)
        file.write("replaceStringInEntry(foo,bar)\nreplaceStringInEntry(bar,foo)\n");
    file.close();
    for (auto _ : state)
        f.ed.commands()->dispatcher().execMacro(fn);
}
BENCHMARK(BM_MacroOf200Lines)->Unit(benchmark::kMillisecond);

} // namespace
