#pragma once
// The text rewrites that editor actions and macros apply to an entry, a line or a selection.
// Pure functions on text; the dispatcher reads the editor, calls one and writes the result back.
#include <QString>
#include <QStringList>

// "\r", "\n", "\b", "\t" as CR, LF, blank and tab, then the x,y convention of splitReplace;
// every x in text becomes y (text unchanged for an empty x).
QString replaceStringInEntry(const QString& text, const QString& args);
// The x,y convention without the backslash letters (the caret line's replacement).
QString replaceStringInLine(const QString& line, const QString& args);
// Every attribute-less start tag of element x becomes "<" + y + ">", every end tag of x the end
// tag of y's first word; an empty y removes both tags and keeps the content.
QString replaceElement(const QString& text, const QString& args);
// Without every line containing s, and without every blank line.
QString deleteLineWith(const QString& text, const QString& s);

// Cuts or rewrites the text between two markers (args: x,y,head,tail,action). "add2Clipboard"
// and "clipboard" remove every occurrence of the match and collect the replacement in
// clipboardTemp (appended / set); "replace" writes the replacement over each occurrence, left
// to right. Always ends: any other action changes nothing, and a replacement is never searched
// again.
QString extractTextBetween(const QString& text, const QString& args, QString& clipboardTemp);

// The end tag of the innermost element open before position pos (0-based); empty when none.
QString openEndTagBefore(const QString& text, int pos);
// The element whose start tag holds position pos (0-based), through its end tag (an empty-element
// tag alone): start and length; false when pos is not in a start tag or the element does not end.
bool elementRangeAt(const QString& text, int pos, int& start, int& length);
// The text between the nearest ">" before pos and the nearest "<" after it.
bool textRangeAt(const QString& text, int pos, int& start, int& length);

// Going down, each line containing a is swapped with the following one when that contains b.
QString invertLinesIf(const QString& text, const QString& args);
// The TEI namespace declarations (default and "tei" prefix) and xmlns="" removed with the blank
// before them; "ignoreFirstLine" in args leaves the first line alone.
QString deleteNamespace(const QString& text, const QString& args);
// The clipboard into the first element of the line after the caret line, or else the line before
// it, when that line contains one of the names ("quote|orth"). False when neither line does.
bool insertCBInNextLine(QStringList& lines, int caretLine, const QString& names, const QString& clip);
// Exchanges the texts of the first nodes of two XPaths ("xp1::xp2"); ok false when text does not
// parse (nothing changes).
QString copyFromTo(const QString& text, const QString& args, bool* ok);
// The first node's value of an XPath on the entry ("tei" bound when the XPath names it).
QString xPathValue(const QString& text, const QString& xpath);
// The value of attribute name in a line ("" when absent).
QString attributeInLine(const QString& line, const QString& name);
// The caret line without its tags.
QString lineWithoutTags(const QString& line);

// Selection rewrites.
QString splitSelectedCitQuote(const QString& selection, const QString& lang);
QString doSpecialAction(const QString& selection);
QString p2Entry(const QString& selection);
QString p22Entry(const QString& selection);
QString exampleFromLine(const QString& selection);
