#pragma once
// The token list of the quick query window: word lists made from text or from the nodes of an
// XML document, thinning them out with stop words and with the target editor's result list,
// and how a token line becomes a query.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// A token line and the XML of the node it came from (empty for plain words).
struct TokenLine {
    QString text;
    QString xml;
};

// The words of text: blanks break lines, punctuation and quotation marks stand on lines of their
// own. Sorted: ignoring case, each line once.
QStringList wordListFromText(const QString& text, bool sorted);
// "<doc>" CR LF + the lines + CR LF + "</doc>".
QString wrapInDoc(const QStringList& lines);

// The nodes of loadXPath in the parsed file fileText: their displayXPath text (with "-at "
// removed), sorted ignoring case, each text once (the first node wins), each with its XML.
// Nothing when the text does not parse.
QList<TokenLine> tokensFromDocument(const QString& fileText, const QString& loadXPath, const QString& displayXPath);

// Empties every line (not blank, not starting with "<") that is a stop word (ignoring case);
// returns how many. after runs after each line (to let the window breathe on long lists).
int deleteStopWords(QStringList& lines, const QStringList& stopWords, const std::function<void()>& after = {});
// The stop word list's words (non-blank, not starting with "<") sorted ignoring case, each once,
// wrapped in "<doc>" … "</doc>".
QString sortedStopWords(const QString& text);
// The stop word text with line inserted at index (line count − 2), but after a first "<doc>".
QString addStopWord(const QString& text, const QString& line);
// A stop word text ready to write: wrapped in "<doc>" … "</doc>" unless it starts with "<doc>".
QString stopWordDocument(const QString& text);

// Arabic yeh and alef maksura become Persian yeh, Arabic kaf Persian kaf.
QString persianLetters(const QString& s);

// Empties every line that, with "-at" read as "a", is one of the result list's lemmas: the items
// without "*" and cut before "[" (case ignored). Returns how many.
int deleteLeftMatches(QStringList& lines, const QStringList& resultItems);

// A token line read as a query: the text before the first blank, and a "label:" in front of it
// as the query prefix.
struct TokenQuery {
    QString prefix;
    QString token;
};
TokenQuery tokenQuery(const QString& s);
