#pragma once
// The five predefined XML entities: escaping, unescaping and checks on plain text.
#include <QString>

// Quotation mark, "&", apostrophe, "<" and ">" written as their entities.
QString char2xmlEntity(const QString& s);
// Character data: "&", "<" and ">" written as their entities.
QString escapeXmlText(const QString& s);
// A value for a double-quoted attribute: "&", "<", ">" and the quotation mark escaped.
QString escapeXmlAttribute(const QString& s);
// "&amp;" undone three times (up to three levels of double escaping), then "&lt;", "&gt;",
// "&apos;" and "&quot;" turned into their characters; case-sensitive.
QString xmlEntity2Ansi(const QString& s);
// Every "&" that does not start "&amp;" becomes "&amp;".
QString ensureAmp(const QString& s);
// Every "&" that does not start a predefined entity or a character reference ("&lt;", "&#60;",
// "&#x3C;") becomes "&amp;": markup typed with bare ampersands parses, escaped "<" stays escaped.
QString escapeBareAmpersands(const QString& s);
// s, trimmed and ignoring case, is one of the five entities.
bool isXMLEntity(const QString& s);
