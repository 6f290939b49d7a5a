#pragma once
// Display texts and ids taken from a record's XML.
#include <QString>

// The display text of a record from a display pattern: "{xpath}{xpath} [{xpath}]" (brace form:
// text outside braces is literal) or "\"[\",//orth,\"]\"" (comma form: double-quoted pieces are
// literal, other pieces XPaths). Each XPath contributes the text of the first node it finds.
// An evaluation error ends the text with what was built so far.
QString createLemString_basex(const QString& xml, const QString& pattern);
// The display text of a record from a template with XPaths in braces ("{//orth} ({//gram})");
// when that comes out blank: "[" + fallback + "]", a blank fallback replaced by the record's
// first @numID.
QString createLemString_(const QString& xml, const QString& templ, const QString& fallback);

// The result list line of a record the client builds itself (a new or edited entry): from the
// profile's display string with langid put in for "{langid}", as the server builds the lines of
// a query; when there is no display string or it gives nothing, from lemmaXPath as
// createLemString_ does.
QString listLineOf(const QString& xml, const QString& displayString, const QString& langid, const QString& lemmaXPath,
                   const QString& fallback);

// The xml:id of the first element, else its id, else empty (reads the tag; needs no
// well-formed text).
QString getSID(const QString& xml);
// The first xml:id of the text; also put on the clipboard.
QString id2CB(const QString& xml);
// Who created the record (its "create" feature structure); empty when absent. A first line
// "true…" is skipped.
QString getCreator(const QString& xml);
