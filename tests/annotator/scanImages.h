#pragma once
// Small real JPEG page images for the scanlet tests.
#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QSet>
#include <QStringList>

#include "scanRename.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

// Writes one distinct JPEG per name into folder.
inline void makeJpegs(const QString& folder, const QStringList& names)
{
    QDir().mkpath(folder);
    int n = 0;
    for (const QString& name : names) {
        QImage img(48, 64, QImage::Format_RGB32);
        img.fill(QColor::fromHsv((n * 47) % 360, 200, 230));
        QPainter p(&img);
        p.drawText(img.rect(), Qt::AlignCenter, QString::number(++n));
        p.end();
        img.save(QDir(folder).filePath(name), "JPG");
    }
}

// The digests of every file in folder: the same set before and after means no image was lost.
inline QSet<QByteArray> folderDigests(const QString& folder)
{
    QSet<QByteArray> out;
    for (const QString& fn : QDir(folder).entryList(QDir::Files)) {
        QFile f(QDir(folder).filePath(fn));
        f.open(QIODevice::ReadOnly);
        out.insert(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    return out;
}

// Name -> digest of every file in folder: where each image is after a rename.
inline QMap<QString, QByteArray> folderContents(const QString& folder)
{
    QMap<QString, QByteArray> out;
    for (const QString& fn : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        QFile f(QDir(folder).filePath(fn));
        f.open(QIODevice::ReadOnly);
        out.insert(fn, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    return out;
}

inline QStringList folderFiles(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Renames files to names in folder in a child process that is killed (SIGKILL) once stopAfter
// files have their new names. True when the child died by that kill.
inline bool renameKilledMidway(const QString& folder, const QStringList& files, const QStringList& names, int stopAfter)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        renameFiles(folder, files, names, [stopAfter](int i, int) {
            if (i == stopAfter)
                ::kill(::getpid(), SIGKILL);
        });
        ::_exit(0);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
