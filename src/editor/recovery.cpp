#include "recovery.h"

#include "tempFolder.h"
#include "uiseam.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

namespace {

// "<pid>-<n>.xml": the process that wrote it, so a running program's files are never offered.
qint64 writerOf(const QString& fileName) { return fileName.section(QLatin1Char('-'), 0, 0).toLongLong(); }

bool isRunning(qint64 pid)
{
    if (pid == QCoreApplication::applicationPid())
        return true;
#ifdef Q_OS_UNIX
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
#else
    return false;
#endif
}

bool writeFile(const QString& path, const RecoveredText& t)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QXmlStreamWriter w(&f);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("recovery"));
    w.writeAttribute(QStringLiteral("rest"), t.rest);
    w.writeAttribute(QStringLiteral("dict"), t.dict);
    w.writeAttribute(QStringLiteral("id"), t.id);
    w.writeAttribute(QStringLiteral("type"), t.type);
    w.writeAttribute(QStringLiteral("version"), t.version);
    w.writeAttribute(QStringLiteral("when"), QDateTime::currentDateTime().toString(Qt::ISODate));
    // Base64, so that every character comes back as it was (an XML reader would turn CR LF into LF).
    w.writeCharacters(QString::fromLatin1(t.text.toUtf8().toBase64()));
    w.writeEndElement();
    w.writeEndDocument();
    return f.commit();
}

std::optional<RecoveredText> readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader r(&f);
    if (!r.readNextStartElement() || r.name() != QLatin1String("recovery"))
        return std::nullopt;
    RecoveredText t;
    t.path = path;
    const auto a = r.attributes();
    t.rest = a.value(QStringLiteral("rest")).toString();
    t.dict = a.value(QStringLiteral("dict")).toString();
    t.id = a.value(QStringLiteral("id")).toString();
    t.type = a.value(QStringLiteral("type")).toString();
    t.version = a.value(QStringLiteral("version")).toString();
    t.when = QDateTime::fromString(a.value(QStringLiteral("when")).toString(), Qt::ISODate);
    t.text = QString::fromUtf8(QByteArray::fromBase64(r.readElementText().toLatin1()));
    if (r.hasError())
        return std::nullopt;
    return t;
}

} // namespace

QString recoveryFolder()
{
    const QString dir = fallbackTempFolder() + QStringLiteral("/recovery");
    if (!QDir(dir).exists()) {
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return dir;
}

RecoveryKeeper::RecoveryKeeper(QObject* parent, Snapshot snapshot) : QObject(parent), snapshot_(std::move(snapshot))
{
    static int n = 0;
    path_ = QStringLiteral("%1-%2.xml").arg(QCoreApplication::applicationPid()).arg(++n);
    timer_.setSingleShot(true);
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &RecoveryKeeper::sync);
}

void RecoveryKeeper::changed()
{
    if (!timer_.isActive())
        timer_.start();
}

void RecoveryKeeper::sync()
{
    timer_.stop();
    const QString file = recoveryFolder() + QLatin1Char('/') + path_;
    if (const auto t = snapshot_())
        writeFile(file, *t);
    else if (QFile::exists(file))
        QFile::remove(file);
}

QList<RecoveredText> leftBehind(const QString& rest, const QString& dict)
{
    QList<RecoveredText> found;
    const QDir dir(recoveryFolder());
    for (const QString& name : dir.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        if (isRunning(writerOf(name)))
            continue;
        if (const auto t = readFile(dir.filePath(name)); t && t->rest == rest && t->dict == dict)
            found << *t;
    }
    std::sort(found.begin(), found.end(), [](const RecoveredText& a, const RecoveredText& b) { return a.when < b.when; });
    return found;
}

void forget(const RecoveredText& t)
{
    if (!t.path.isEmpty())
        QFile::remove(t.path);
}

std::optional<RecoveredText> pickRecovered(const QString& rest, const QString& dict)
{
    for (const RecoveredText& t : leftBehind(rest, dict)) {
        if (ui::seam().question(QStringLiteral("Unsaved text of ") + t.id + QStringLiteral(" from ") +
                                t.when.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QStringLiteral(" was recovered. Open it?")))
            return t;
        forget(t);
    }
    return std::nullopt;
}
