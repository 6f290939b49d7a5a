#pragma once
// Percentages and the progress step of long loops.
#include <QString>

// "0%" when part is 0; otherwise part*100/total with two decimals and "%" ("7.50%");
// a total of 0 or less gives "0.00%".
QString sPercent_(qint64 total, qint64 part);
// The same rounded to an integer; -1 when part is 0 or total <= 0.
int iPercent_(qint64 total, qint64 part);
// How many positions a long loop goes between two progress reports: 10000 for len >= 10,000,001,
// 5000 for >= 100,001, 1000 for >= 10,001, 100 for 1001..10,000, min for len <= 1000.
int getdivFactor(qint64 len, int min);
