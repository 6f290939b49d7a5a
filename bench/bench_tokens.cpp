// Loading and searching a generated corpus of 200,000 tokens, as a TEI document and as a token
// list.
#include "tokenCorpus.h"
#include "tokenSearch.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Each benchmark below reports this count as items processed, so Google Benchmark prints tokens
// per second.
constexpr int kTokens = 200000;
const char* const words[] = {"river", "miller", "walked", "bridge", "grain", "carried", "boat", "old", "the", "waited"};
const char* const pos[] = {"NOUN", "NOUN", "VERB", "NOUN", "NOUN", "VERB", "NOUN", "ADJ", "DET", "VERB"};

struct Files {
    QTemporaryDir dir;
    QString xml, list;
    Files()
    {
        xml = dir.filePath(QStringLiteral("corpus.xml"));
        list = dir.filePath(QStringLiteral("corpus.tks"));
        QByteArray x = "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text><body><p><s>";
        QByteArray l;
        for (int i = 0; i < kTokens; ++i) {
            // Word and part of speech share the index k, so each token's pair stays fixed. For
            // example, i=0 gives k=0 (river NOUN), i=1 gives 7 (old ADJ), and i=13 gives
            // (91+1)%10=2 (walked VERB). The i/13 term shifts the cycle of ten every 13 tokens.
            const int k = (i * 7 + i / 13) % 10;
            x += "<w xml:id=\"tk_" + QByteArray::number(i) + "\" pos=\"" + pos[k] + "\">" + words[k] + "</w>";
            // Closes a sentence after tokens 11, 23, 35 and so on, so each s element holds 12 w
            // elements.
            if (i % 12 == 11)
                x += "</s><s>";
            // The token list holds the same tokens in the same order as the TEI document, one per
            // line: word, tab, part of speech, then CRLF.
            l += QByteArray(words[k]) + '\t' + pos[k] + "\r\n";
        }
        x += "</s></p></body></text></TEI>";
        QFile f(xml);
        f.open(QIODevice::WriteOnly);
        f.write(x);
        QFile g(list);
        g.open(QIODevice::WriteOnly);
        g.write(l);
    }
};

// Built on its first call and kept until the program ends. The temporary folder, and both files in
// it, live exactly that long.
Files& files()
{
    static Files f;
    return f;
}

// Tokens are the w elements found by //tei:w, and s marks the sentences.
TokenLoadOptions teiOptions()
{
    TokenLoadOptions o;
    o.tokenPath = QStringLiteral("//tei:w");
    o.sentenceElement = QStringLiteral("s");
    return o;
}

void BM_LoadTei(benchmark::State& state)
{
    for (auto _ : state) {
        TokenCorpus c;
        c.load({files().xml}, teiOptions());
        benchmark::DoNotOptimize(c.count());
    }
    state.SetItemsProcessed(state.iterations() * kTokens);
}
BENCHMARK(BM_LoadTei)->Unit(benchmark::kMillisecond);

void BM_LoadList(benchmark::State& state)
{
    for (auto _ : state) {
        TokenCorpus c;
        c.load({files().list}, TokenLoadOptions());
        benchmark::DoNotOptimize(c.count());
    }
    state.SetItemsProcessed(state.iterations() * kTokens);
}
BENCHMARK(BM_LoadList)->Unit(benchmark::kMillisecond);

// arg 0: TEI document, 1: token list; the patterns: a contains search, and a pair at distance 3.
void search(benchmark::State& state, const TokenQuery& q)
{
    // Loading happens before the timed loop, so only searchTokens is measured.
    TokenCorpus c;
    if (state.range(0) == 0)
        c.load({files().xml}, teiOptions());
    else
        c.load({files().list}, TokenLoadOptions());
    int found = 0;
    for (auto _ : state)
        found = int(searchTokens(c, q).tokens.size());
    state.counters["results"] = found;
    state.SetItemsProcessed(state.iterations() * kTokens);
}

void BM_SearchContains(benchmark::State& state) { search(state, TokenQuery{QStringLiteral("*ill*")}); }
BENCHMARK(BM_SearchContains)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SearchPair(benchmark::State& state)
{
    search(state, TokenQuery{QStringLiteral("the"), QStringLiteral("(2)VERB"), 3});
}
// Runs only on the token list (argument 1).
BENCHMARK(BM_SearchPair)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SearchPairTei(benchmark::State& state)
{
    search(state, TokenQuery{QStringLiteral("the"), QStringLiteral("wa*"), 3});
}
// The TEI counterpart of the pair search uses "wa*" as its second term and runs only on the TEI
// document (argument 0).
BENCHMARK(BM_SearchPairTei)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
