#pragma once
// What the entry gets from a recording of the recording panel: the length of the WAV file and
// a TEI media element that points to it.
#include <QString>

// The length of a PCM WAV file in milliseconds (from its "fmt " and "data" chunks); -1 when the
// file cannot be read or is not one.
qint64 wavDurationMs(const QString& path);
// The length as TEI's dur attributes take it (a W3C duration): 2350 ms gives "PT2.35S".
QString w3cDuration(qint64 ms);
// The caret line with the duration: an empty dur="" of the line is filled; without one the
// duration goes in at column (0-based, clamped to the line).
QString durationInLine(const QString& line, int column, const QString& dur);
// A media element for the recording fileName (a name in the "sounds" folder, or a full path),
// with its duration when dur is not empty.
QString mediaElement(const QString& fileName, const QString& dur);
