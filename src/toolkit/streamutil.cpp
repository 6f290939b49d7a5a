/*
 * Small helpers that open a file for writing or reading, close and free it, and write bytes or
 * UTF-8 text to a device.
 */
#include "streamutil.h"

#include "fileutil.h"

std::unique_ptr<QFile> cfs(const QString& fn)
{
    auto f = std::make_unique<QFile>(fn);
    if (!f->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return nullptr;
    return f;
}

std::unique_ptr<QFile> cfsr(const QString& fn)
{
    // A file that fe_ does not report is not opened at all.
    if (!fe_(fn))
        return nullptr;
    auto f = std::make_unique<QFile>(fn);
    if (!f->open(QIODevice::ReadOnly))
        return nullptr;
    return f;
}

void dfs(std::unique_ptr<QFile>& stream)
{
    if (stream)
        stream->close();
    stream.reset();
}

bool u2fs(const QByteArray& bytes, QIODevice* stream)
{
    // A short write counts as failure.
    return stream && stream->write(bytes) == bytes.size();
}

bool utf8toFS_(const QString& s, QIODevice* stream)
{
    QString t = s;
    // Only this exact declaration is removed; one that has an encoding attribute stays.
    t.remove(QStringLiteral("<?xml version=\"1.0\"?>"));
    return u2fs(t.toUtf8(), stream);
}

QString ss2s(QBuffer* stream)
{
    if (!stream)
        return QString();
    // data() is the whole buffer, whatever the read position.
    return QString::fromUtf8(stream->data());
}
