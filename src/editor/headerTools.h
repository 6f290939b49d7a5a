#pragma once
// Helpers of the "Header" page: statistics from the server put into the revision description,
// a new change element, and the empty header skeleton.
#include <QString>

// The statistics answer made ready for the header: empty when attributes get today
// (year-month-day) and a "Z" right before a closing double quote is dropped.
QString prepareStatistics(const QString& answer, const QString& today);

// Inserts the lines of stats after the last "</change" line that is directly followed by the
// "</revisionDesc" line. False (header unchanged) when the header is not well-formed or has no
// such place.
bool insertStatistics(QString& header, const QString& stats);

// An empty change element: <change when="TODAY" who="#USER"></change>.
QString changeElement(const QString& today, const QString& user);

// The skeleton of an empty TEI header, indented by three blanks per level.
QString emptyTeiHeader();
