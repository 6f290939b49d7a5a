#pragma once
// Tied editors: a query run in one editor is run in the editors its profile ties it to.
#include <QList>
#include <QString>

// The editor numbers (1 to 6) of a tieTo value such as "2, 3"; other numbers are skipped.
QList<int> tiedEditorNumbers(const QString& tieTo);
// The query passed on: trimmed, cut before its first "[" and then before its first "(".
QString tiedQueryText(const QString& q);
