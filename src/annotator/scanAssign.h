#pragma once
// "Assign From act. pos": fills in a value at an XPath on every line from a start line on.
#include "scanDocument.h"

#include <QStringList>

// For each line from the 0-based line from to the last: the trimmed line wrapped in <r>…</r> is
// parsed, the first node xpath selects gets value as its text, and the line becomes the
// serialised result without the r tags, nine spaces in front. Lines that do not parse or where
// nothing is selected stay. After each line the value moves on as mode says. Returns the lines.
QStringList assignFromPos(const QStringList& lines, int from, const QString& xpath, const QString& value,
                          IncMode mode);
// Sets the text of one line; false when it stays (no parse, nothing selected).
bool assignToLine(const QString& line, const QString& xpath, const QString& value, QString* result);
