#pragma once
// Writing an edited token back into the corpus: onto one token or onto every search result.
// List tokens take the first line of the text; element tokens are replaced by the edited XML
// (keeping their identifying attributes), or, with copy paths, only the listed attributes and
// texts are copied. With keepTokenText each token keeps its own text: an element token takes
// only the attributes of the edited XML, a list token only the fields after its first one.
// Every assigned token is marked done.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TokenCorpus;

struct TokenAssignOptions {
    bool onlyCopyPaths = false; // "Only copy the following xPaths (Attributes and text)"
    QStringList copyPaths;      // "@name" for an attribute, otherwise an XPath (prefix tei bound)
    QString fixedRootArguments; // comma-separated attribute names kept from the replaced token
    bool keepTokenText = false; // the token keeps its text (and what the edit does not name)
};

// "id", "xml:id", "surface", "corresp" and the names of fixedRootArguments, sorted, once each.
QStringList fixedArguments(const QString& fixedRootArguments);

// Assigns editorText to token i. Empty on success, otherwise why nothing was changed (an
// editor text that does not parse, a token whose element is gone). A blank text does nothing.
QString assignToken(TokenCorpus& corpus, int i, const QString& editorText, const TokenAssignOptions& options);

// Assigns to every token of tokens in order; progress(k) is called before the k-th (0-based).
// The reasons of the tokens that were not changed, one per failed token.
QStringList assignTokens(TokenCorpus& corpus, const QList<int>& tokens, const QString& editorText,
                         const TokenAssignOptions& options, const std::function<void(int)>& progress = {});

// The question asked before assigning to count tokens: how many are rewritten, and whether
// their texts change.
QString multipleAssignQuestion(int count, const TokenAssignOptions& options);

// Sets attribute name of token i's element to value (no change for list tokens); true when set.
bool setTokenAttribute(TokenCorpus& corpus, int i, const QString& name, const QString& value);
