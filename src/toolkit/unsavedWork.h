#pragma once
// The question asked before unsaved work is closed or replaced: Yes saves it and lets it go only
// when the save succeeded (a failed save says why itself), No lets it go unsaved, Cancel keeps it.
#include <QString>
#include <functional>

// True when the work may go. save returns true when the work was written.
bool mayLetGo(const QString& question, const std::function<bool()>& save);
