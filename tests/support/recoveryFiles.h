#pragma once
// The recovery files of this test run, and making them look as a run that ended left them.
#include "recoveryStore.h"

#include <QDir>
#include <QTest>

namespace recoveryFiles {

// The files this run keeps now.
inline QStringList ofThisRun()
{
    return QDir(recovery::folder()).entryList({recovery::runToken() + QStringLiteral("-*.xml")}, QDir::Files);
}

// Waits until this run keeps count files (a keeper writes about a second after a change).
inline bool waitFor(int count)
{
    return QTest::qWaitFor([count] { return ofThisRun().size() == count; }, 15000);
}

// Renames this run's files to a run that no longer runs, as a crash leaves them.
inline void endRun()
{
    static int n = 0;
    const QDir dir(recovery::folder());
    for (const QString& f : ofThisRun())
        QFile::rename(dir.filePath(f), dir.filePath(QStringLiteral("ended%1%2").arg(++n).arg(f.mid(f.indexOf(QLatin1Char('-'))))));
}

// Removes what earlier tests of this program left (their windows are gone).
inline void clear()
{
    QDir dir(recovery::folder());
    for (const QString& f : dir.entryList({QStringLiteral("*.xml")}, QDir::Files))
        dir.remove(f);
}

// Files of runs that ended, still waiting in the folder.
inline QStringList ofEndedRuns() { return QDir(recovery::folder()).entryList({QStringLiteral("ended*.xml")}, QDir::Files); }

} // namespace recoveryFiles
