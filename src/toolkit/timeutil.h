#pragma once
// Date and time stamps from the local clock; every field but the year has two digits.
#include <QDateTime>
#include <QString>

QString NormalizedNow();                          // 2019_01_28_09_05_00
QString NormalizedNow_iso();                      // 2019-01-28T09:05:00
QString NormalizedDTISO(const QDateTime& dt);     // 2019-01-28T09:05:00
QString normalizedNow1();                         // 2019-01-28 09:05:00
QString normalizedNow_();                         // 09_05_00
QString NormalizedToday();                        // 2019_01_28
QString NormalizedDate(const QDateTime& dt);      // 2019_01_28
QString normalizedDate_(const QDateTime& dt);     // 2019-01-28
