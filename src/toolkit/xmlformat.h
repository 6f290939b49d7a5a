#pragma once
// The layout formatter for entry text: line breaks before configured elements, one empty line
// before others, no other blank lines, and three blanks of indentation per open element for
// every line that starts with a tag. Works on the text, so malformed entries are laid out too;
// elements and attributes are never reordered, added or dropped.
#include <QString>
#include <QStringList>

// ---- program-wide element lists ----------------------------------------------------------
// All editor windows format with the lists of the profile loaded or edited last.

// The list of a profile key's text: CR, LF and blanks removed, split at ",", empty pieces dropped.
QStringList formatElementList(const QString& keyText);
// Rebuilds both program-wide lists from the texts of singleNLElements and doubleNLElements.
void redoFormatSLs(const QString& singleNLElementsText, const QString& doubleNLElementsText);
const QStringList& singleNLElements();
const QStringList& doubleNLElements();

// Element names are looked up ignoring case.
bool isSinglenewLineElement(const QString& name, const QStringList& singleNewLineElements);
bool isDoubleNewLineElement(const QString& name, const QStringList& doubleNewLineElements);
bool isSinglenewLineElement(const QString& name); // in the program-wide list
bool isDoubleNewLineElement(const QString& name); // in the program-wide list

// ---- formatting -----------------------------------------------------------------------------

// The laid-out text; every line, the last one included, ends with CR LF. Blank input gives
// empty text.
QString formatXMLText(const QString& s, const QStringList& singleNewLineElements, const QStringList& doubleNewLineElements);
// formatXMLText with the program-wide lists.
QString formatXMLText(const QString& s);

// The line-break pass: TABs removed, line breaks put before configured elements, bare "&"
// written as "&amp;" (entity and character references stay as they are).
QString redo1310_(const QString& s, const QStringList& singleNewLineElements, const QStringList& doubleNewLineElements);
QString redo1310_(const QString& s); // with the program-wide lists

// ---- inner steps ----------------------------------------------------------------------------

// The first character of s that is not a blank, or "#".
QChar firstChar(const QString& s);
// n blanks (none for n <= 0).
QString createBlanks(int n);
// The first tag of the first line after line i that begins with a tag; empty when there is none.
QString nextTag_(const QStringList& lines, int i);
// For each element pair that must not be separated (entry/form, form/gramGrp, sense/cit, ...)
// whose first is name: when the next tag at a line start after line i is a start tag of the
// second, the empty lines directly after line i are deleted.
void nolineBetween_(QStringList& lines, int i, const QString& name);
