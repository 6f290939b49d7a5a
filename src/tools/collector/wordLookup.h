#pragma once
// Looking a word of a web page up in the own dictionary: when a typed or selected word is
// worth a query, and how a page selection becomes the query text. No widgets here.
#include <QString>

// The trimmed query differs from the last one and has fewer than four blanks.
bool queryWanted(const QString& query, const QString& lastQuery);

// The query text for a page selection, or a null text when the selection is not taken over
// (empty, the same as the query without "." and "*", or two blanks or more). With autoDelete
// every comma-separated text of deleteStrings is removed from it; the suffix is appended.
QString selectionQuery(const QString& selection, const QString& queryText, const QString& deleteStrings, bool autoDelete,
                       const QString& suffix);

// F2 in the wildcard suffix: "" -> ".*" -> "*" -> "", anything else stays.
QString nextWildcardSuffix(const QString& s);
