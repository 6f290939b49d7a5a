#pragma once
// What the INFO page says about this build: the version of the source it was built from and
// when the program file was made.
#include <QString>

// The project version, "0.1".
QString versionText();
// The date and time the program file at path was written (linked), "yyyy-MM-dd HH:mm"; empty
// when it cannot be read.
QString buildTimeText(const QString& programFile);
