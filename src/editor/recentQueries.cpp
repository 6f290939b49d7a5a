/*
 * Keeps an editor's recent queries in files under the "logs" folder of startDir. Files are written
 * as UTF-16 after the FF FE byte order mark; a reading accepts that form and otherwise decodes the
 * bytes as UTF-8.
 */
#include "recentQueries.h"

#include "fileutil.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {
QString logsFile(const QString& name)
{
    const QString dir = startDir() + QStringLiteral("logs");
    // The folder is created on every call, before the name is returned.
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

bool writeUtf16(const QString& fn, const QString& text)
{
    QFile f(fn);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The mark is followed by the text's code units, copied in the machine's byte order. The
    // result is true only when every byte was written.
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return f.write(bytes) == bytes.size();
}
} // namespace

QString recentQueriesFile(const QString& dict) { return logsFile(dict + QStringLiteral("_lastQueries")); }

QString addToLBRepeat(StrList& list, const QString& s, const QString& dict, const QString& stamp)
{
    QString line = s.trimmed();
    const int cr = line.indexOf(QLatin1Char('\r'));
    if (cr >= 0)
        line = line.left(cr);
    line = line.trimmed();
    // Only a repeat of the top line is skipped; an older equal line stays, and an empty line is
    // inserted too.
    if (list.count() == 0 || list.at(0) != line)
        list.insert(0, line);
    // At 2001 lines the archive is written and the list is cut to 201.
    if (list.count() <= 2000)
        return {};
    const QString archive = logsFile(dict + QStringLiteral("_lastQueries_") + stamp);
    // A failed archive write does not stop the cut, and the name is still returned.
    writeUtf16(archive, list.text());
    while (list.count() > 201)
        list.removeAt(list.count() - 1);
    return archive;
}

void loadLastQueries(StrList& list, const QString& dict)
{
    QFile f(recentQueriesFile(dict));
    // The list is cleared only after the file opens, so a missing file leaves it as it was.
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = f.readAll();
    QString text;
    if (bytes.startsWith("\xFF\xFE"))
        text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    else
        text = QString::fromUtf8(bytes);
    list.clear();
    // Any line ending splits the text, and empty lines are dropped.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString& l : lines)
        if (!l.isEmpty())
            list.add(l);
}

bool saveLastQueries(const StrList& list, const QString& dict)
{
    // An empty list leaves the old file in place.
    if (list.isEmpty())
        return false;
    return writeUtf16(recentQueriesFile(dict), list.text());
}
