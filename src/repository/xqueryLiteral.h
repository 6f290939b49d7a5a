#pragma once
// Outside text (a typed word, an id from a link) inside a query sent to the server: always as a
// string literal of its own, so no character of it can end the literal and become query code.
#include <QString>

// s as an XQuery string literal in double quotes: a quote is doubled and "&" written "&amp;"
// (in a literal it would start a reference).
QString xqueryStringLiteral(const QString& s);
