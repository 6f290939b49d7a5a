#pragma once
// Growable arrays of text (QStringList) and of 32-bit integers (QList<int>), and the stack of
// open element names used while scanning tags.
#include <QList>
#include <QString>
#include <QStringList>

// The texts joined with glue between them.
QString sa2s(const QStringList& array, const QString& glue);
// Splits s at separator characters, each given as a string whose first character separates;
// written with "+" as second character (",+") the separator stays at the end of the piece it
// closes. Empty pieces are dropped. s2sa("a,b;c", {",", ";+"}) -> "a", "b;", "c".
QStringList s2sa(const QString& s, const QStringList& seps);
// Splits as s2sa and converts every piece with sti (-1 for a piece that is not a number).
QList<int> str2IntArr(const QString& s, const QStringList& seps);
QList<int> strArr2IntArr(const QStringList& array);
// The array with one more element at the end.
QStringList addStr2StrArr(const QString& s, const QStringList& array);
QList<int> addInt2IntArr(int i, const QList<int>& array);
// s equals one of the elements.
bool SISA(const QString& s, const QStringList& array);
// Sets the length and fills every element with -1 (initType "0") or 0 (any other initType).
void initIntArr(QList<int>& array, int length, const QString& initType);
// Empties every element (the length stays).
void initStringArray(QStringList& array);
// The stack of open element names: an end tag (tag type 1) pops the top when it equals eleName,
// a start tag (4) pushes eleName, other tag types leave it alone.
void handleTagList(const QString& eleName, int tagType, QStringList& openTags);
