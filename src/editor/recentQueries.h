#pragma once
// The recent queries of an editor: newest first, archived to the "logs" folder when the list
// grows past 2000 lines, kept in a UTF-16 file per dictionary between sessions.
#include "strlist.h"

// The recent-queries file of a dictionary: logs/<dict>_lastQueries.
QString recentQueriesFile(const QString& dict);

// Adds s (trimmed, cut before its first CR) at the top unless it equals the top line. Past 2000
// lines the whole list is written to logs/<dict>_lastQueries_<stamp> and the first 201 kept.
// Returns the archive's file name when one was written.
QString addToLBRepeat(StrList& list, const QString& s, const QString& dict, const QString& stamp);

// The saved list (nothing when the file is missing); the file is written only for a non-empty list.
void loadLastQueries(StrList& list, const QString& dict);
bool saveLastQueries(const StrList& list, const QString& dict);
