#pragma once
// The local document a line of an entry names, and the path it is found under on this machine.
#include <QString>

// The value of the line's first url, target, facs or source attribute that is neither a
// reference inside the dictionary ("#…") nor a web address; a "file:" address gives its path.
// Empty when the line names no local document.
QString localDocumentPath(const QString& line);

// path with every occurrence of replace turned into by (when replace is not blank), as a
// profile moves documents from the folder they were entered under to this machine's; a relative
// path is taken below the program folder.
QString localNavPath(const QString& path, const QString& replace, const QString& by);

// What navigateLocFile does with the caret line: the file to show (empty when there is none),
// or the message that says why not.
struct LocalFileTarget {
    QString path;
    QString message;
};
LocalFileTarget localFileTarget(const QString& caretLine, const QString& replace, const QString& by);
