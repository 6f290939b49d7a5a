#include "scanRename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QUrl>

namespace {

struct Pair {
    QString fromName, toName;   // as given
    QString from, to;           // absolute, cleaned: the keys names are compared by
    QString at;                 // where the file is now (its old name or a temporary one)
    bool active = true;
};

struct Step {
    QString from, to; // absolute
    bool final = true; // the file reaches its new name (not a temporary one)
};

const QString kJournalName = QStringLiteral(".scanlet-rename.journal");
const QByteArray kJournalHeader = "scanlet rename journal 1";

QString absoluteName(const QDir& dir, const QString& name) { return QDir::cleanPath(dir.absoluteFilePath(name)); }

// A name in folder that no file has and no step uses, for a file on its way round a circle of
// names. It is no hidden name and keeps the file's own name and ending: should the program stop
// right there, the page still shows in the list, and by its old name.
QString temporaryName(const QDir& dir, const QString& fileName, const QSet<QString>& used)
{
    for (int k = 1;; ++k) {
        const QString fn = absoluteName(dir, QStringLiteral("~scanlet-%1-%2").arg(k).arg(fileName));
        if (!used.contains(fn) && !QFileInfo::exists(fn))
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

// The steps that bring every active pair to its name. Each file moves as soon as its new name
// is free. The one waiting for a name is found by that name; when only circles are left, one
// file steps aside to a temporary name.
QList<Step> planSteps(const QDir& dir, QList<Pair>& pairs)
{
    QList<int> order;
    QHash<QString, int> waitingFor;
    QSet<QString> used; // every name a step moves to or from
    for (int i = 0; i < pairs.size(); ++i) {
        if (!pairs[i].active)
            continue;
        order << i;
        waitingFor.insert(pairs[i].to, i);
        used << pairs[i].from << pairs[i].to;
    }
    QSet<QString> held; // the old names of the files that move
    for (int i : order)
        held.insert(pairs[i].from);

    QList<Step> steps;
    QList<int> ready;
    for (int i : order)
        if (!held.contains(pairs[i].to))
            ready << i;
    QSet<int> pending(order.begin(), order.end());
    int next = 0; // the first pair in list order that may still be pending
    const auto freed = [&](const QString& name) {
        if (auto w = waitingFor.constFind(name); w != waitingFor.constEnd() && pending.contains(*w))
            ready << *w;
    };
    while (!pending.isEmpty()) {
        if (ready.isEmpty()) {
            while (!pending.contains(order[next]))
                ++next;
            Pair& p = pairs[order[next]];
            const QString tmp = temporaryName(dir, QFileInfo(p.from).fileName(), used);
            used << tmp;
            steps << Step{p.at, tmp, false};
            freed(p.at);
            p.at = tmp;
            continue;
        }
        const int i = ready.takeFirst();
        Pair& p = pairs[i];
        steps << Step{p.at, p.to, true};
        pending.remove(i);
        freed(p.at);
    }
    return steps;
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

QString stepText(const QString& from, const QString& to, const QString& error)
{
    return QStringLiteral("%1 -> %2: %3").arg(QFileInfo(from).fileName(), QFileInfo(to).fileName(), error);
}

QByteArray encoded(const QString& name) { return QUrl::toPercentEncoding(name, "/"); }

// The journal of one folder: the planned steps, written in one piece before the first of them,
// then one line per step made ("at N": N steps in effect) and a line at each change of
// direction. Lines reach the file at once, so a killed program leaves them behind.
class JournalWriter {
public:
    explicit JournalWriter(const QString& folder) : file_(renameJournalFile(folder)) {}

    bool create(const QDir& dir, const QList<Step>& steps, int files, QString* error)
    {
        QSaveFile f(file_.fileName());
        QByteArray text = kJournalHeader + "\nfiles " + QByteArray::number(files) + '\n';
        for (const Step& s : steps)
            text += "move " + encoded(dir.relativeFilePath(s.from)) + ' ' + encoded(dir.relativeFilePath(s.to)) + '\n';
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit()) {
            *error = f.errorString();
            return false;
        }
        return open(error);
    }
    bool open(QString* error)
    {
        if (file_.open(QIODevice::WriteOnly | QIODevice::Append))
            return true;
        *error = file_.errorString();
        return false;
    }
    void direction(bool back) { line(back ? "back" : "forward"); }
    void made(int n) { line("at " + QByteArray::number(n)); }
    void remove()
    {
        file_.close();
        file_.remove();
    }

private:
    void line(const QByteArray& s)
    {
        file_.write(s + '\n');
        file_.flush();
    }
    QFile file_;
};

// Makes steps[made..] forward (back = false) or takes steps[..made) back, recording each.
// Forward, a step that fails turns round and takes every step back. Back, the first step that
// fails stops: the journal then tells exactly where the folder stands.
// Returns the number of steps in effect at the end.
int runSteps(const QList<Step>& steps, int made, bool back, JournalWriter& journal, RenameResult& r,
             const std::function<void(int, int)>& progress = {}, int files = 0)
{
    journal.direction(back);
    int reached = 0;
    if (!back) {
        for (const Step& s : steps.mid(0, made))
            reached += s.final ? 1 : 0;
        for (; made < steps.size(); ++made) {
            const Step& s = steps[made];
            QString error;
            if (!renameStep(s.from, s.to, &error)) {
                r.failure = stepText(s.from, s.to, error);
                back = true;
                journal.direction(true);
                break;
            }
            journal.made(made + 1);
            if (s.final && progress)
                progress(++reached, files);
        }
        if (!back)
            return made;
    }
    r.restored = true;
    for (; made > 0; --made) {
        const Step& s = steps[made - 1];
        QString error;
        if (!renameStep(s.to, s.from, &error)) {
            r.unrestored << stepText(s.to, s.from, error);
            break;
        }
        journal.made(made - 1);
    }
    return made;
}

// Old name -> new name of every file that the steps move (temporary names come and go).
QHash<QString, QString> movedNames(const QDir& dir, const QList<Step>& steps)
{
    QHash<QString, QString> origin; // where a file is now -> its name before the steps
    for (const Step& s : steps) {
        const QString was = origin.take(s.from);
        origin.insert(s.to, was.isEmpty() ? s.from : was);
    }
    QHash<QString, QString> out;
    for (auto it = origin.cbegin(); it != origin.cend(); ++it)
        if (it.key() != it.value())
            out.insert(dir.relativeFilePath(it.value()), dir.relativeFilePath(it.key()));
    return out;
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
    const QList<Step> steps = planSteps(dir, pairs);
    if (steps.isEmpty())
        return r;
    int total = 0;
    for (const Pair& p : pairs)
        total += p.active ? 1 : 0;

    JournalWriter journal(folder);
    QString error;
    if (!journal.create(dir, steps, total, &error)) {
        r.restored = true;
        r.failure = QStringLiteral("the list of planned moves (%1): %2").arg(kJournalName, error);
        return r;
    }
    const int made = runSteps(steps, 0, false, journal, r, progress, total);
    // A step back that failed leaves the journal for the next opening of the folder.
    if (made == 0 || made == steps.size())
        journal.remove();
    if (!r.failure.isEmpty())
        return r;
    for (const Pair& p : pairs)
        if (p.active)
            r.renamed.insert(p.fromName, p.toName);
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
            s += QStringLiteral(" These files could not get their old names back: ") + r.unrestored.join(QStringLiteral("; "))
                 + QStringLiteral(". Open the folder again to finish or undo the rename.");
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

QString renameJournalFile(const QString& folder) { return QDir(folder).filePath(kJournalName); }

bool hasRenameJournal(const QString& folder) { return QFileInfo(renameJournalFile(folder)).isFile(); }

RenameJournal readRenameJournal(const QString& folder)
{
    RenameJournal j;
    QFile f(renameJournalFile(folder));
    if (!f.open(QIODevice::ReadOnly)) {
        j.error = f.errorString();
        return j;
    }
    const QList<QByteArray> lines = f.readAll().split('\n');
    const auto bad = [&j] {
        j = RenameJournal{};
        j.error = QStringLiteral("the list of planned moves is damaged");
        return j;
    };
    if (lines.value(0) != kJournalHeader)
        return bad();
    bool back = false;
    for (const QByteArray& line : lines.mid(1)) {
        const QList<QByteArray> w = line.split(' ');
        bool ok = true;
        if (w.size() == 3 && w[0] == "move")
            j.moves << RenameJournal::Move{QUrl::fromPercentEncoding(w[1]), QUrl::fromPercentEncoding(w[2])};
        else if (w.size() == 2 && w[0] == "files")
            j.files = w[1].toInt(&ok);
        else if (w.size() == 2 && w[0] == "at")
            j.made = w[1].toInt(&ok);
        else if (line == "back" || line == "forward")
            back = line == "back";
        else if (!line.isEmpty())
            ok = false;
        if (!ok || j.made < 0 || j.made > j.moves.size())
            return bad();
    }
    if (j.moves.isEmpty())
        return bad();
    // The stop may have come between a step and its line: the files tell whether it was made.
    const QDir dir(folder);
    const auto exists = [&dir](const QString& name) { return QFileInfo::exists(absoluteName(dir, name)); };
    if (!back && j.made < j.moves.size()) {
        const RenameJournal::Move& m = j.moves[j.made];
        if (!exists(m.from) && exists(m.to))
            ++j.made;
    } else if (back && j.made > 0) {
        const RenameJournal::Move& m = j.moves[j.made - 1];
        if (exists(m.from) && !exists(m.to))
            --j.made;
    }
    return j;
}

namespace {

RenameResult resume(const QString& folder, bool finish)
{
    RenameResult r;
    const RenameJournal j = readRenameJournal(folder);
    if (!j.error.isEmpty()) {
        r.failure = j.error;
        return r;
    }
    const QDir dir(folder);
    QList<Step> steps;
    for (const RenameJournal::Move& m : j.moves)
        steps << Step{absoluteName(dir, m.from), absoluteName(dir, m.to), true};
    // A step to a name that a later step leaves again is a step aside to a temporary name.
    QSet<QString> leftLater;
    for (int i = int(steps.size()) - 1; i >= 0; --i) {
        steps[i].final = !leftLater.contains(steps[i].to);
        leftLater.insert(steps[i].from);
    }
    JournalWriter journal(folder);
    QString error;
    if (!journal.open(&error)) {
        r.failure = QStringLiteral("the list of planned moves (%1): %2").arg(kJournalName, error);
        return r;
    }
    const int made = runSteps(steps, j.made, !finish, journal, r);
    if (made == 0 || made == steps.size())
        journal.remove();
    if (finish && r.failure.isEmpty()) {
        r.renamed = movedNames(dir, steps);
        r.done = j.files;
    }
    if (!finish && r.unrestored.isEmpty())
        r.done = j.files;
    return r;
}

} // namespace

RenameResult finishRename(const QString& folder) { return resume(folder, true); }

RenameResult undoRename(const QString& folder) { return resume(folder, false); }

QString resumeRenameQuestion(const RenameJournal& j)
{
    return QStringLiteral("A rename of %1 files in this folder was stopped after %2 of its %3 steps: some files have "
                          "their new names, others their old ones.\n\nYes: finish the rename (every file gets its new "
                          "name).\nNo: undo it (every file gets its old name back).\nCancel: leave the folder as it is "
                          "for now.")
        .arg(j.files)
        .arg(j.made)
        .arg(j.moves.size());
}

QString resumeReport(const RenameResult& r, bool finished)
{
    if (!r.failure.isEmpty() && !r.restored)
        return QStringLiteral("The stopped rename is left as it is: %1.").arg(r.failure);
    if (!r.unrestored.isEmpty()) {
        QStringList steps = r.unrestored;
        if (!r.failure.isEmpty())
            steps.prepend(r.failure);
        return QStringLiteral("The stopped rename could not be %1: %2. The folder keeps its list of planned moves: "
                              "open it again to finish or undo the rename.")
            .arg(finished ? QStringLiteral("finished") : QStringLiteral("undone"), steps.join(QStringLiteral("; ")));
    }
    if (finished && r.restored)
        return QStringLiteral("The stopped rename could not be finished: it stopped at %1. Every file has its old name "
                              "again.")
            .arg(r.failure);
    if (finished)
        return QStringLiteral("The stopped rename is finished: %1 files have their new names.").arg(r.done);
    return QStringLiteral("The stopped rename is undone: %1 files have their old names again.").arg(r.done);
}
