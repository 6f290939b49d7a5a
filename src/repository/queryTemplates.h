#pragma once
// From the user's "prefix: query" to the query text of a request: template look-up by prefix,
// query encoding, placeholder substitution, the result selector, and the legacy query forms.
#include <QString>

// Splits "prefix:query" at the first ":"; without ":" the prefix is currentPrefix.
void splitPrefixAndQuery(const QString& input, const QString& currentPrefix, QString& prefix, QString& query);
// The recent-queries line: prefix + ": " + trimmed query.
QString recentQueryLine(const QString& prefix, const QString& query);

// The template (line breaks removed) of the first queryTemplate labelled prefix, and its type.
// Also reads the old one-line form "label:query".
QString getQueryTemplateFromPrefix(const QString& prefix, QString* type, const QString& templates,
                                   QString* hint = nullptr);
// One line telling the user how the template labelled prefix reads what they type (its wildcards):
// the template's "hint" attribute when it has one, else read from the template's form. Empty when
// there is no such template.
QString queryTemplateHint(const QString& prefix, const QString& templates);
// The rest of the first line whose trimmed text starts with prefix; empty when none.
QString getLineFromPrefix(const QString& prefix, const QString& lines);

// The query for the address: UTF-8, at most 255 bytes (never cut inside a character),
// percent-encoded.
QString encodeQuery(const QString& query);
// A template for the address (UTF-8, percent-encoded).
QString encodeTemplate(const QString& templ);

// The query text of a request from the encoded query, the (raw) template and the dictionary.
QString createBasexQuery(const QString& query, const QString& templ, const QString& dict);
// The predicate made from an encoded query and its wildcards, encoded for the address (the query's
// own text is not encoded again).
QString wildcardPredicate(const QString& query);

// The result selector sent with result-list queries, from the profile's display string.
QString resultSelectorFromDisplayString(const QString& displayString);
// The display string with the main language label put in for "{langid}".
QString displayStringForLanguage(const QString& displayString, const QString& langid);

// A template type that asks for complete records instead of a result list.
bool isCompleteQueryType(const QString& type);

// --- legacy forms, for profiles without a BaseX address ---
QString createQuery(const QString& query, const QString& prefix);
// "Unsupported query." in error (and an empty result) for an XPath template with "//" inside.
QString modifyEntriesQuery(const QString& query, const QString& templ, QString* error = nullptr);
QString modifyEntriesQueryLegacy(const QString& query, const QString& templ);
QString modifyEntriesQueryXPath(const QString& query, const QString& templ);
// The legacy request for a prefix and query: "dict_entries.php?sid=…", "dict_entries.php?id=…",
// or for the prefix "id" the query built from the "id:" template (empty when there is none).
QString legacyQueryAddress(const QString& prefix, const QString& query, const QString& templates,
                           QString* error = nullptr);
