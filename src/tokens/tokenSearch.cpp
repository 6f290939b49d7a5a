/*
 * Scans every corpus token once, in order, and tests its item text against the first pattern; in
 * pair mode it also tests the following tokens against the second pattern.
 */
#include "tokenSearch.h"

#include "tokenCorpus.h"
#include "tokenPattern.h"

TokenSearchResult searchTokens(const TokenCorpus& corpus, const TokenQuery& q, const std::function<void(int, int)>& progress)
{
    TokenSearchResult r;
    const TokenPattern first = TokenPattern::parse(q.first);
    const bool pair = !q.second.trimmed().isEmpty();
    // A blank second pattern parses as zero terms, which is always valid, so only the first
    // pattern can fail.
    const TokenPattern second = TokenPattern::parse(pair ? q.second : QString());
    if (!first.isValid() || !second.isValid()) {
        r.error = first.isValid() ? second.error() : first.error();
        return r;
    }
    const int n = corpus.count();
    for (int i = 0; i < n; ++i) {
        if (progress && i % 1000 == 0 && i > 0)
            progress(i, int(r.tokens.size()));
        // Tokens with blank text never match, and skipDone skips only done tokens that have an
        // element.
        if (corpus.text(i).trimmed().isEmpty())
            continue;
        if (q.skipDone && corpus.element(i) && corpus.isDone(i))
            continue;
        if (!first.matches(corpus.itemText(i), q.caseSensitive))
            continue;
        if (!pair) {
            r.tokens.append(i);
            continue;
        }
        // With distance 2 the tokens i+1 and i+2 are tried, and distance 0 tries none; each token
        // is recorded at most once.
        for (int d = 1; d <= q.distance && i + d < n; ++d) {
            if (second.matches(corpus.itemText(i + d), q.caseSensitive)) {
                r.tokens.append(i);
                break;
            }
        }
    }
    return r;
}
