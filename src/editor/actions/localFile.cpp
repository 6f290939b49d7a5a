/*
 * Finds the local document a line of an entry points to and the path it has on this machine.
 * localFileTarget chains localDocumentPath and localNavPath and checks that a file exists there.
 */
#include "localFile.h"

#include "fileutil.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

QString localDocumentPath(const QString& line)
{
    // Only attributes after whitespace count; a double-quoted value is group 2, a single-quoted
    // one group 3.
    static const QRegularExpression attr(QStringLiteral("\\s(?:url|target|facs|source)\\s*=\\s*(\"([^\"]*)\"|'([^']*)')"));
    // A scheme needs at least two letters before ":", so a drive path such as "C:\x" is not taken
    // for a web address.
    static const QRegularExpression web(QStringLiteral("^[a-zA-Z][a-zA-Z0-9+.-]+:"));
    for (auto it = attr.globalMatch(line); it.hasNext();) {
        const auto m = it.next();
        QString v = (m.capturedLength(2) ? m.captured(2) : m.captured(3)).trimmed();
        v.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        if (v.isEmpty() || v.startsWith(QLatin1Char('#')))
            continue;
        // "file:" addresses go through QUrl, which also decodes their percent escapes.
        if (v.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
            return QUrl(v).toLocalFile();
        if (web.match(v).hasMatch())
            continue;
        return v;
    }
    return QString();
}

QString localNavPath(const QString& path, const QString& replace, const QString& by)
{
    QString p = path;
    if (!replace.trimmed().isEmpty())
        p.replace(replace, by);
    // Empty and absolute paths come back as they are; only relative ones are passed on to mkps.
    if (p.isEmpty() || QFileInfo(p).isAbsolute())
        return p;
    return mkps({p});
}

LocalFileTarget localFileTarget(const QString& caretLine, const QString& replace, const QString& by)
{
    const QString named = localDocumentPath(caretLine);
    if (named.trimmed().isEmpty())
        return {QString(), QStringLiteral("The caret line names no local file (a url, target, facs or source attribute).")};
    const QString path = localNavPath(named, replace, by);
    // isFile is false both for a missing path and for a folder.
    if (!QFileInfo(path).isFile())
        return {QString(), QStringLiteral("Could not find the local file ") + path + QLatin1Char('.')};
    return {path, QString()};
}
