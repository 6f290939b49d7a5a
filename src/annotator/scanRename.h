#pragma once
// Renames files of one folder as a whole: any permutation or shift of the names works, no file
// outside the rename is ever overwritten, and a step that fails puts every old name back.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

struct RenameResult {
    int done = 0;       // files now under their new name (a file already named so counts)
    int taken = 0;      // left as they are: the new name belongs to a file outside the rename
    int unnamed = 0;    // left as they are: no new name
    int missing = 0;    // left out: the file is no longer in the folder
    // A step failed: every file that had moved has its old name again (see unrestored).
    bool restored = false;
    QString failure;        // the step that failed and why, "a.jpg -> sub/a.jpg: No such file or directory"
    QStringList unrestored; // "new -> old" steps back that failed too (the files keep the left name)
    // Old name -> new name (folder-relative, as given) of every file that now has a new name.
    QHash<QString, QString> renamed;
};

// Renames folder/files[i] to folder/newNames[i] for as many pairs as both lists have. Pairs are
// left out when the new name is blank, when the file is gone, when an earlier pair already
// claims the name, or when the name belongs to a file that keeps its name. Names still held by
// files of the rename are freed first, through temporary names where the new names go round
// in a circle. progress(i, n) is called after each file reaches its name.
RenameResult renameFiles(const QString& folder, const QStringList& files, const QStringList& newNames,
                         const std::function<void(int, int)>& progress = {});

// A short report for the status bar and, when something was left out or undone, for the user:
// "Renamed 3 of 3 files." / "… 2 left as they are: the new name belongs to another file."
QString renameReport(const RenameResult& r, int total);
