#pragma once
// File operations on a folder of scanned images: listing, renaming by a list of new names and
// copying to new names. No operation ever overwrites an image that is still needed.
#include <QString>
#include <QStringList>
#include <functional>

// The names (without folder) of the files in folder that match one of masks ("*.jpg"),
// sorted by name; empty for a missing folder.
QStringList listFiles(const QString& folder, const QStringList& masks);

struct MoveResult {
    int done = 0;      // files now under their new name (a file already named so counts)
    int skipped = 0;   // moves not made because the new name belongs to another file
    int failed = 0;    // moves the file system refused (missing folder, no right, …)
};

// Moves folder/files[i] to folder/newNames[i] for as many pairs as both lists have. A new name
// that is blank or names an existing file other than the one being moved is skipped, so no
// image is ever overwritten. progress(i, n) is called after each file.
MoveResult moveFiles(const QString& folder, const QStringList& files, const QStringList& newNames,
                     const std::function<void(int, int)>& progress = {});

struct CopyResult {
    int copied = 0;
    int skipped = 0;   // targets that are themselves source files of the list
    int failed = 0;
};

// Copies sources[i] (full names) to targets[i] (full names) for as many pairs as both lists
// have; folders are created and existing targets replaced, except a target that is one of the
// sources, which would be lost before it is copied.
CopyResult copyFiles(const QStringList& sources, const QStringList& targets,
                     const std::function<void(int, int)>& progress = {});

// A short report of a rename or copy for the status bar and, when something was left out, for
// the user: "Renamed 3 of 3 files." / "… 2 skipped: the new name belongs to another file."
QString moveReport(const MoveResult& r, int total);
QString copyReport(const CopyResult& r, int total);
