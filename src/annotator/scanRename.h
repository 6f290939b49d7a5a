#pragma once
// Renames files of one folder as a whole: any permutation or shift of the names works, no file
// outside the rename is ever overwritten, and a step that fails puts every old name back.
//
// Before the first step the planned moves are written to a journal in the folder, and each step
// is recorded there as it is made; the journal goes when the rename is over. A rename stopped
// midway (the program killed, the machine down) leaves the journal behind: finishRename or
// undoRename then bring the folder to the planned names or back to the old ones.
#include <QHash>
#include <QList>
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

// The journal of a rename that has not ended, as read from a folder.
struct RenameJournal {
    struct Move {
        QString from, to; // folder-relative
    };
    QList<Move> moves; // every step of the rename in order, through temporary names where needed
    int made = 0;      // how many of the steps are in effect now
    int files = 0;     // how many files the rename moves
    QString error;     // why the journal cannot be used (then nothing else is set)
};

// The journal's file in folder (a hidden file; it exists only while a rename is unfinished).
QString renameJournalFile(const QString& folder);
bool hasRenameJournal(const QString& folder);
// Reads the journal of folder and checks it against the files there: a step made just before
// the stop, but not yet recorded, counts as made.
RenameJournal readRenameJournal(const QString& folder);

// Makes the rest of the steps of the journal of folder: every file gets its planned name.
// renamed maps each file's name before the rename to its new name. A step that fails puts every
// old name back, as renameFiles does. The journal goes when the folder is in order again.
RenameResult finishRename(const QString& folder);
// Takes back the steps made: every file has its name from before the rename again.
RenameResult undoRename(const QString& folder);

// The question for a folder with an unfinished rename: Yes finishes, No undoes, Cancel leaves it.
QString resumeRenameQuestion(const RenameJournal& j);
// "Finished …" / "Undid …" or what went wrong.
QString resumeReport(const RenameResult& r, bool finished);
