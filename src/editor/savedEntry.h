#pragma once
// What the concordance of the quick query window needs from a saved entry. The editor window
// hands one of these to its onEntrySaved hook after every successful save.
#include "profile.h"

#include <QString>

struct SavedEntry {
    QString text;           // the entry as saved (change record included)
    QString concordPath;    // the profile's concordance file name
    QString romanisationLang; // the first code of the profile's concordLangLabels (before the first ",")
    QString otherLangs;     // the codes after that first ",", as written (empty when there is one code)
};

// The saved entry with the concordance settings of a profile.
SavedEntry savedEntry(const QString& text, const Profile& profile);
