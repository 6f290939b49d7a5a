/*
 * Lists and copies the image files of a folder. copyFiles compares names in one form, canonical
 * where the file exists and the cleaned absolute path otherwise, so that a target naming any
 * source is skipped instead of overwritten. copyReport turns the counts into a message.
 */
#include "scanFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

QStringList listFiles(const QString& folder, const QStringList& masks)
{
    if (folder.isEmpty() || !QDir(folder).exists())
        return {};
    return QDir(folder).entryList(masks.isEmpty() ? QStringList{QStringLiteral("*")} : masks,
                                  QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

namespace {

QString canonicalOrAbsolute(const QString& fn)
{
    const QFileInfo fi(fn);
    const QString c = fi.canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist yet, so new targets fall back to
    // the cleaned absolute path.
    return c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c;
}

} // namespace

CopyResult copyFiles(const QStringList& sources, const QStringList& targets,
                     const std::function<void(int, int)>& progress)
{
    CopyResult r;
    QSet<QString> sourceSet;
    for (const QString& s : sources)
        sourceSet.insert(canonicalOrAbsolute(s));
    const int n = int(qMin(sources.size(), targets.size()));
    for (int i = 0; i < n; ++i) {
        const QString target = canonicalOrAbsolute(targets[i]);
        // The target is checked against all sources, not just sources[i]: with a.jpg -> b.jpg and
        // b.jpg -> c.jpg the first is skipped, since b.jpg would be replaced before it is copied.
        if (targets[i].trimmed().isEmpty() || sourceSet.contains(target)) {
            ++r.skipped;
        } else {
            QDir().mkpath(QFileInfo(targets[i]).absolutePath());
            // QFile::copy does not overwrite an existing file, so the old target is removed first.
            if (QFileInfo::exists(targets[i]))
                QFile::remove(targets[i]);
            if (QFile::copy(sources[i], targets[i]))
                ++r.copied;
            else
                ++r.failed;
        }
        // Skipped pairs report progress as well, so the count always reaches n.
        if (progress)
            progress(i + 1, n);
    }
    return r;
}

QString copyReport(const CopyResult& r, int total)
{
    QString s = QStringLiteral("Copied %1 of %2 files.").arg(r.copied).arg(total);
    if (r.skipped > 0)
        s += QStringLiteral(" %1 skipped: the target is one of the files to copy.").arg(r.skipped);
    if (r.failed > 0)
        s += QStringLiteral(" %1 could not be copied.").arg(r.failed);
    return s;
}
