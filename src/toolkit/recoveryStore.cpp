/*
 * Keeps unsaved editor text in XML files in the user's recovery folder, one file per editor per
 * run, and offers the files of runs that ended. A TextKeeper waits on a one-second single-shot
 * timer after a change, then sync takes a snapshot and either writes it atomically through
 * writeFile or removes its file. folder checks the folder's owner and mode on every call and takes
 * this run's lock, retrying on later calls until it has it. leftBehind skips files whose run still
 * holds its lock, reads the rest with readFile and filters them by kind and about. offer asks
 * about each, and forget deletes a declined file and, once nothing of an ended run remains, that
 * run's lock file.
 */
#include "recoveryStore.h"

#include "uiseam.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace recovery {

// Drawn once per run: files carry it in their names, "<token>-<n>.xml".
QString runToken()
{
    // Two 32-bit values from the system generator, each as 8 zero-padded hex digits, make a
    // 16-character token; the static lambda runs once, so every call in a run returns the same
    // token.
    static const QString token = [] {
        QString t;
        for (int i = 0; i < 2; ++i)
            t += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
        return t;
    }();
    return token;
}

} // namespace recovery

namespace {

using recovery::runToken;

const QString kKind = QStringLiteral("kind");
const QString kWhen = QStringLiteral("when");

// The part of a file name before the first '-', so "<token>-3.xml" gives "<token>"; a name without
// '-' comes back whole.
QString tokenOf(const QString& fileName) { return fileName.section(QLatin1Char('-'), 0, 0); }

QString userDataFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset or empty XDG_DATA_HOME falls back to ~/.local/share.
    return xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : xdg;
}

#ifdef Q_OS_UNIX
// A run holds a lock on "<token>.lock" while it runs; the system lets go of it when the run ends
// however it ends, so a writer is live exactly as long as its lock is held.
void holdRunLock(const QString& dir)
{
    // The descriptor stays open for the whole run, because closing it would release the lock; once
    // it is held, later calls return at once.
    static int fd = -1;
    if (fd >= 0)
        return;
    const QByteArray name = QFile::encodeName(dir + QLatin1Char('/') + runToken() + QStringLiteral(".lock"));
    // O_NOFOLLOW refuses a symbolic link placed at the lock's name, and 0600 keeps a newly created
    // lock file to its owner.
    fd = ::open(name.constData(), O_CREAT | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
    // If the lock cannot be taken at once, the descriptor is closed and fd goes back to -1, so the
    // next call to folder tries again.
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        fd = -1;
    }
    if (fd >= 0) {
        // The name is kept in a static because the post routine is a lambda without captures; the
        // routine deletes the lock file when the application shuts down normally, and after a
        // crash forget removes it later.
        static QByteArray lockName = name;
        qAddPostRoutine([] { ::unlink(lockName.constData()); });
    }
}

bool writerRuns(const QString& dir, const QString& token)
{
    // This run's own files always count as live.
    if (token == runToken())
        return true;
    const QByteArray name = QFile::encodeName(dir + QLatin1Char('/') + token + QStringLiteral(".lock"));
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // No lock file at all counts as a run that ended.
    if (fd < 0)
        return false;
    // A non-blocking shared lock fails while another descriptor holds the exclusive lock; when it
    // succeeds, close releases it again at once.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

bool ownedByUser(const QString& path)
{
    struct stat st {};
    // lstat, not stat: a symbolic link fails S_ISREG, so a link is treated as not owned and its
    // target is never read. The file must also belong to the effective user.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}
#else
// Without flock, only this run's token counts as live, and every file counts as owned.
void holdRunLock(const QString&) {}
bool writerRuns(const QString&, const QString& token) { return token == runToken(); }
bool ownedByUser(const QString&) { return true; }
#endif

// QSaveFile writes to a temporary file and replaces path only in commit, so a crash while writing
// leaves the previous file whole; the function returns false when open or commit fails.
bool writeFile(const QString& path, const KeptText& t)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QXmlStreamWriter w(&f);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("recovery"));
    w.writeAttribute(kKind, t.kind);
    for (auto it = t.about.cbegin(); it != t.about.cend(); ++it)
        w.writeAttribute(it.key(), it.value());
    // Local time in ISO form; leftBehind sorts by it and ask shows it.
    w.writeAttribute(kWhen, QDateTime::currentDateTime().toString(Qt::ISODate));
    // Base64, so that every character comes back as it was (an XML reader would turn CR LF into LF).
    w.writeCharacters(QString::fromLatin1(t.text.toUtf8().toBase64()));
    w.writeEndElement();
    w.writeEndDocument();
    return f.commit();
}

// Returns nothing when the file cannot be opened, its root element is not "recovery", or the
// reader reports an error once the text has been read.
std::optional<KeptText> readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader r(&f);
    if (!r.readNextStartElement() || r.name() != QLatin1String("recovery"))
        return std::nullopt;
    KeptText t;
    t.path = path;
    t.kind = QStringLiteral("entry"); // files of entry texts were written before there were others
    for (const QXmlStreamAttribute& a : r.attributes()) {
        const QString name = a.qualifiedName().toString();
        if (name == kKind)
            t.kind = a.value().toString();
        else if (name == kWhen)
            t.when = QDateTime::fromString(a.value().toString(), Qt::ISODate);
        else
            t.about.insert(name, a.value().toString());
    }
    // readElementText consumes the rest of the root element; Latin-1 is enough because base64
    // output is plain ASCII.
    t.text = QString::fromUtf8(QByteArray::fromBase64(r.readElementText().toLatin1()));
    if (r.hasError())
        return std::nullopt;
    return t;
}

// The refusal is said once a run; the text stays in its window.
void sayRefusedOnce(const QString& why)
{
    // sync runs again after every change, so this flag keeps the message to one per run.
    static bool said = false;
    if (said)
        return;
    said = true;
    ui::seam().message(QStringLiteral("Unsaved text is not kept for crash recovery: ") + why);
}

} // namespace

namespace recovery {

// The checks run on every call, so a folder that gets a wrong owner or mode during a run stops
// further writing from then on.
QString folder(QString* error)
{
    const QString program = QCoreApplication::applicationName().isEmpty() ? QStringLiteral("varnel")
                                                                          : QCoreApplication::applicationName();
    const QString parent = userDataFolder() + QLatin1Char('/') + program;
    const QString dir = parent + QStringLiteral("/recovery");
    // Only the recovery folder itself is created with mode 0700; its parent gets default
    // permissions.
    QDir().mkpath(parent);
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(dir);
    ::mkdir(name.constData(), 0700); // fails harmlessly when it exists; checked below either way
    struct stat st {};
    QString why;
    // lstat, so a symbolic link in place of the folder is reported as not a folder. A mode of
    // 0755, for example, is reported as "its mode is 755".
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        why = QStringLiteral("%1 is not a folder.").arg(dir);
    else if (st.st_uid != ::geteuid())
        why = QStringLiteral("the folder %1 belongs to another user. Remove it; it is created again for you alone.").arg(dir);
    else if ((st.st_mode & 0777) != 0700)
        why = QStringLiteral("other users may use the folder %1 (its mode is %2). Make it yours alone (chmod 700).")
                  .arg(dir)
                  .arg(st.st_mode & 0777, 3, 8, QLatin1Char('0'));
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return QString();
    }
#else
    QDir().mkpath(dir);
#endif
    // The lock is taken only once the folder has passed every check; a refused folder gets no lock
    // file.
    holdRunLock(dir);
    return dir;
}

// An empty about matches every file of kind; otherwise every pair has to be present with the same
// value.
QList<KeptText> leftBehind(const QString& kind, const QMap<QString, QString>& about)
{
    QList<KeptText> found;
    const QString dirPath = folder();
    if (dirPath.isEmpty())
        return found;
    const QDir dir(dirPath);
    for (const QString& name : dir.entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden)) {
        const QString path = dir.filePath(name);
        // Ownership is checked before the file is opened, and files whose run still holds its lock
        // (another instance that is running) are not offered.
        if (!ownedByUser(path) || writerRuns(dirPath, tokenOf(name)))
            continue;
        const auto t = readFile(path);
        if (!t || t->kind != kind)
            continue;
        bool matches = true;
        for (auto it = about.cbegin(); it != about.cend() && matches; ++it)
            matches = t->about.value(it.key()) == it.value();
        if (matches)
            found << *t;
    }
    std::sort(found.begin(), found.end(), [](const KeptText& a, const KeptText& b) { return a.when < b.when; });
    return found;
}

// An empty path belongs to a text that was never written, so there is nothing to remove.
void forget(const KeptText& t)
{
    if (t.path.isEmpty())
        return;
    QFile::remove(t.path);
    // The last file of a run that ended takes its lock file along.
    const QDir dir = QFileInfo(t.path).dir();
    const QString token = tokenOf(QFileInfo(t.path).fileName());
    // For a file of this run writerRuns is true, so this run's own lock is never removed here,
    // only that of an ended run with no "<token>-*.xml" left.
    if (!writerRuns(dir.path(), token) && dir.entryList({token + QStringLiteral("-*.xml")}, QDir::Files).isEmpty())
        QFile::remove(dir.filePath(token + QStringLiteral(".lock")));
}

bool ask(const KeptText& t, const QString& name)
{
    return ui::seam().question(QStringLiteral("Unsaved text of ") + name + QStringLiteral(" from ") +
                               t.when.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QStringLiteral(" was recovered. Open it?"));
}

// Each declined file is deleted at once so it is never offered again; files after the accepted one
// stay untouched and come up on a later call.
std::optional<KeptText> offer(const QString& kind, const QMap<QString, QString>& about,
                              const std::function<QString(const KeptText&)>& name)
{
    for (const KeptText& t : leftBehind(kind, about)) {
        if (ask(t, name(t)))
            return t;
        forget(t);
    }
    return std::nullopt;
}

} // namespace recovery

// The static counter gives each keeper of the run its own name: the first "<token>-1.xml", the
// second "<token>-2.xml". path_ is a bare file name, and sync joins it to the folder.
TextKeeper::TextKeeper(QObject* parent, const QString& kind, Snapshot snapshot)
    : QObject(parent), kind_(kind), snapshot_(std::move(snapshot))
{
    static int n = 0;
    path_ = QStringLiteral("%1-%2.xml").arg(runToken()).arg(++n);
    timer_.setSingleShot(true);
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &TextKeeper::sync);
}

void TextKeeper::changed()
{
    // Starting only when idle means a burst of changes leads to one write, at most a second after
    // the first change, instead of putting it off for as long as typing goes on.
    if (!timer_.isActive())
        timer_.start();
}

void TextKeeper::sync()
{
    // sync may also be called directly; stopping the timer prevents a second write a moment later.
    timer_.stop();
    const auto t = snapshot_();
    QString why;
    const QString dir = recovery::folder(&why);
    // The refusal is reported only when there is text that would have been kept.
    if (dir.isEmpty()) {
        if (t)
            sayRefusedOnce(why);
        return;
    }
    const QString file = dir + QLatin1Char('/') + path_;
    if (t) {
        KeptText kept = *t;
        // The keeper's kind replaces any kind the snapshot set.
        kept.kind = kind_;
        // A failed write is not reported; the next change tries again.
        writeFile(file, kept);
    } else if (QFile::exists(file)) {
        QFile::remove(file);
    }
}
