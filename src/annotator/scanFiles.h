#pragma once
// File operations on a folder of scanned images: listing and copying to new names (renaming is
// scanRename's). No copy ever overwrites an image that is still needed.
#include <QString>
#include <QStringList>
#include <functional>

// The names (without folder) of the files in folder that match one of masks ("*.jpg"),
// sorted by name; empty for a missing folder.
QStringList listFiles(const QString& folder, const QStringList& masks);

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

// A short report of a copy for the status bar and, when something was left out, for the user.
QString copyReport(const CopyResult& r, int total);
