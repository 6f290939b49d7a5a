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
