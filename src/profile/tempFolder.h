#pragma once
#include <QString>

// The folder for temporary and export files after a profile is loaded: the profile's folder when
// it exists, else "<temp dir>/dicttemp" when that exists, else — after asking the user — that
// folder newly created. When the user says no, the profile's value stays.
QString resolveTempPath(const QString& tempPath);
// "<temp dir>/dicttemp"
QString fallbackTempFolder();
