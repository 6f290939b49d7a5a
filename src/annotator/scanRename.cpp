#include "scanRename.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

struct Pair {
    QString fromName, toName;   // as given
    QString from, to;           // absolute, cleaned: the keys names are compared by
    QString at;                 // where the file is now (its old name or a temporary one)
    bool active = true;
};

struct Step {
    QString from, to;
};

QString absoluteName(const QDir& dir, const QString& name) { return QDir::cleanPath(dir.absoluteFilePath(name)); }

// A name in folder that no file has, for a file on its way round a circle of names.
QString temporaryName(const QDir& dir, int i)
{
    for (int k = 0;; ++k) {
        const QString fn = dir.absoluteFilePath(QStringLiteral(".scanlet-rename-%1-%2-%3.tmp")
                                                    .arg(QCoreApplication::applicationPid())
                                                    .arg(i)
                                                    .arg(k));
        if (!QFileInfo::exists(fn))
            return fn;
    }
}

// Leaves out the pairs that cannot take part: a claimed name, or one held by a file that keeps
// its name. Leaving a pair out keeps its file's name occupied, which may rule out others: repeat
// until nothing changes.
void leaveOutTakenNames(QList<Pair>& pairs, RenameResult& r)
{
    for (bool changed = true; changed;) {
        changed = false;
        QSet<QString> sources;
        for (const Pair& p : pairs)
            if (p.active)
                sources.insert(p.from);
        QSet<QString> claimed;
        for (Pair& p : pairs) {
            if (!p.active)
                continue;
            if (claimed.contains(p.to) || (QFileInfo::exists(p.to) && !sources.contains(p.to))) {
                p.active = false;
                ++r.taken;
                changed = true;
                continue;
            }
            claimed.insert(p.to);
        }
    }
}

bool renameStep(const QString& from, const QString& to, QString* error)
{
    // QFile::rename never replaces an existing file; a name taken meanwhile fails the step.
    QFile f(from);
    if (f.rename(to))
        return true;
    *error = f.errorString();
    return false;
}

void restore(const QList<Step>& journal, RenameResult& r)
{
    r.restored = true;
    for (auto it = journal.crbegin(); it != journal.crend(); ++it) {
        QString error;
        if (!renameStep(it->to, it->from, &error))
            r.unrestored << QStringLiteral("%1 -> %2: %3")
                                .arg(QFileInfo(it->to).fileName(), QFileInfo(it->from).fileName(), error);
    }
}

} // namespace

RenameResult renameFiles(const QString& folder, const QStringList& files, const QStringList& newNames,
                         const std::function<void(int, int)>& progress)
{
    RenameResult r;
    const QDir dir(folder);
    const int n = int(qMin(files.size(), newNames.size()));

    QList<Pair> pairs;
    for (int i = 0; i < n; ++i) {
        if (newNames[i].trimmed().isEmpty()) {
            ++r.unnamed;
            continue;
        }
        Pair p{files[i], newNames[i], absoluteName(dir, files[i]), absoluteName(dir, newNames[i]), {}};
        p.at = p.from;
        if (!QFileInfo(p.from).isFile())
            ++r.missing;
        else if (p.from == p.to)
            ++r.done;
        else
            pairs << p;
    }
    leaveOutTakenNames(pairs, r);

    // Each file moves as soon as its new name is free. The one waiting for a name is found by
    // that name; when only circles are left, one file steps aside to a temporary name.
    QList<int> order;
    QHash<QString, int> waitingFor;
    for (int i = 0; i < pairs.size(); ++i) {
        if (!pairs[i].active)
            continue;
        order << i;
        waitingFor.insert(pairs[i].to, i);
    }
    QSet<QString> held; // the old names of the files that move
    for (int i : order)
        held.insert(pairs[i].from);
    const int total = int(order.size());

    QList<Step> journal;
    QList<int> ready;
    for (int i : order)
        if (!held.contains(pairs[i].to))
            ready << i;
    QSet<int> pending(order.begin(), order.end());
    int next = 0; // the first pair in list order that may still be pending

    const auto move = [&](const QString& from, const QString& to) {
        QString error;
        if (!renameStep(from, to, &error)) {
            r.failure = QStringLiteral("%1 -> %2: %3").arg(QFileInfo(from).fileName(), QFileInfo(to).fileName(), error);
            return false;
        }
        journal << Step{from, to};
        return true;
    };

    while (!pending.isEmpty()) {
        if (ready.isEmpty()) {
            while (!pending.contains(order[next]))
                ++next;
            Pair& p = pairs[order[next]];
            const QString tmp = temporaryName(dir, order[next]);
            if (!move(p.at, tmp))
                break;
            if (auto w = waitingFor.constFind(p.at); w != waitingFor.constEnd() && pending.contains(*w))
                ready << *w;
            p.at = tmp;
            continue;
        }
        const int i = ready.takeFirst();
        Pair& p = pairs[i];
        if (!move(p.at, p.to))
            break;
        pending.remove(i);
        if (auto w = waitingFor.constFind(p.at); w != waitingFor.constEnd() && pending.contains(*w))
            ready << *w;
        if (progress)
            progress(total - int(pending.size()), total);
    }

    if (!r.failure.isEmpty()) {
        restore(journal, r);
        return r;
    }
    for (int i : order)
        r.renamed.insert(pairs[i].fromName, pairs[i].toName);
    r.done += total;
    return r;
}

QString renameReport(const RenameResult& r, int total)
{
    if (r.restored) {
        QString s = QStringLiteral("Nothing was renamed: the rename stopped at %1.").arg(r.failure);
        if (r.unrestored.isEmpty())
            s += QStringLiteral(" Every file has its old name again.");
        else
            s += QStringLiteral(" These files could not get their old names back: ") + r.unrestored.join(QStringLiteral("; "));
        return s;
    }
    QString s = QStringLiteral("Renamed %1 of %2 files.").arg(r.done).arg(total);
    if (r.taken > 0)
        s += QStringLiteral(" %1 left as they are: the new name belongs to another file.").arg(r.taken);
    if (r.unnamed > 0)
        s += QStringLiteral(" %1 left as they are: no new name.").arg(r.unnamed);
    if (r.missing > 0)
        s += QStringLiteral(" %1 left out: the file is no longer in the folder.").arg(r.missing);
    return s;
}
