#pragma once
// Tag scanning and caret navigation on raw XML text. Nothing here parses a document: the
// functions read tags with a small scanner, so they keep working while an entry is not
// well-formed, and they are cheap enough to run on every key stroke.
//
// Positions are 1-based character positions (UTF-16 units). Caret positions are a 1-based
// column x (the caret stands before character x) and a line index y, 0-based unless a function
// says otherwise. No function throws; bad input gives empty text, -1 or false.
#include <QString>
#include <QStringList>

// Tag kinds returned by tagType.
enum TagKind : int {
    tkNoTag = 0,
    tkEndTag = 1,
    tkEmptyTag = 2,
    tkSpecialTag = 3, // comment, declaration or processing instruction
    tkStartTag = 4,
};

// ---- tag scanning -----------------------------------------------------------------------

// The tag starting at position j: up to and including the next ">". A second "<" before the
// ">" gives empty text; "<!--" is read through its "-->"; an unterminated tag is returned with
// ">" added. The last character of s is never read.
QString getTagFromInitialPos(const QString& s, int j);
// The tag containing position j (nearest "<" at or before j to the next ">"), or empty.
QString tagFromPos(const QString& s, int j);
// "<" + the text between the first "<" and the following ">" + ">", or empty.
QString firstTagInStr(const QString& s);
// The TagKind of a tag text (spaces ignored).
int tagType(const QString& tag);
// The element name of a tag: from its second character to the first blank, ">", CR, LF or TAB,
// without "/" and "?".
QString elementName(const QString& tag);
// The tag cut at its first space, with ">" added when missing.
QString delAttributes(const QString& tag);
// "</name>" for a start tag.
QString endTag(const QString& tag);
// "<name>" + s + "</name>".
QString ele(const QString& s, const QString& name);
// The text from position start through the end tag of name that begins at position end.
QString extractElement(int start, int end, const QString& name, const QString& s);
// s inside TEI/text/body, the root in the TEI namespace.
QString teiFrameNamespace(const QString& s);
// Start of the tag around position x (-1 when x is not inside a tag); its length in len.
int isInTag(const QString& s, int x, int& len);

// ---- navigation ---------------------------------------------------------------------------

// The XPath of the element at the caret, e.g. "TEI[1]/text[1]/body[1]/entry[1]/sense[2]";
// empty before the first open element. y is the 0-based line, x the 1-based column.
QString getXPath_(const QString& s, int x, int y);
// The element around absolute position x: its start tag through the first matching end tag
// (no nesting count), the start tag alone when there is none, empty when no start tag precedes.
QString getActTagFrame(const QString& s, int x);
// The element whose start tag is at position j, nesting counted, line breaks turned into single
// spaces and trimmed; empty when the element does not end.
QString getEleFromInitialPos(const QString& s, int j);
// The position just before the (n+1)-th "<" that is not followed by "/" (node numbers from 0).
int posFromNodeNum(const QString& xml, int n);
// The absolute position of column x on line y (1-based), counting CR LF per line break.
int xy2abs(const QStringList& lines, int x, int y);
// From the caret (column x, line y, both 1-based) back to the start tag of the element that
// encloses it (closed elements on the way are skipped). On success x/y receive the column and
// line (1-based) of its "<" and name the element name.
bool getFrameStart(const QStringList& lines, QString& name, int& x, int& y);
// From the caret forward to the end tag of name that closes the current level; x/y receive the
// column and line (1-based) of its "<".
bool getFrameEnd(const QStringList& lines, const QString& name, int& x, int& y);

// ---- text edits ----------------------------------------------------------------------------

// s without every element called name (start, empty and end tags and all content).
QString delElement(const QString& s, const QString& name);
// s without any "<" ... ">" stretch.
QString delTags(const QString& s);
// Every empty-element tag <x .../> becomes <x ...> + content + </x>.
QString unfoldEmptyTags(const QString& s, const QString& content);
