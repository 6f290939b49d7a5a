#pragma once
// What a request's texts must be before they reach the database server. Every value the front
// hands on becomes an XQuery string literal, and an XML body is parsed from that literal: a
// character XML cannot hold is refused, never dropped (dropping one could join "<!DOC" and
// "TYPE" behind the checks). BaseX's parser resolves entities declared in a document type
// declaration (server files, URLs) and processes XInclude, so neither may reach it.
#include <QByteArray>
#include <QString>
#include <QStringView>

// Index of the first character an XML text cannot hold (controls other than tab, LF and CR,
// U+FFFE, U+FFFF, a surrogate without its pair), or -1.
qsizetype firstNonXmlChar(QStringView text);
// Decodes UTF-8 strictly: false when the bytes are not UTF-8.
bool decodeUtf8(const QByteArray& bytes, QString* text);
// The refusal for a value holding the character at index i (for messages).
QString nonXmlCharMessage(const QString& what, QStringView text, qsizetype i);
// Decodes a request body and checks its characters; empty when it may be used, otherwise the
// reason it is refused.
QString refusedBodyText(const QByteArray& body, QString* text);
// Empty when the (decoded, checked) body may be parsed as XML; otherwise the reason it is refused.
QString refusedXmlBody(const QString& text);
