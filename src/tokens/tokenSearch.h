#pragma once
// Searching the token list: every token whose item text matches the first pattern and, when a
// second pattern is given, that has a token matching it within the distance after it.
#include <QList>
#include <QString>
#include <functional>

class TokenCorpus;

struct TokenQuery {
    QString first;
    QString second;
    int distance = 0;
    bool skipDone = false;      // "No green items"
    bool caseSensitive = false; // "Case"
};

struct TokenSearchResult {
    QList<int> tokens; // indexes of the matching tokens, in order
    QString error;     // an invalid pattern
};

// progress(index, results so far) is called every 1000 tokens.
TokenSearchResult searchTokens(const TokenCorpus& corpus, const TokenQuery& query,
                               const std::function<void(int, int)>& progress = {});
