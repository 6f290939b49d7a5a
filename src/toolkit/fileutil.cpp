/*
 * Path and file helpers: building paths from parts, taking names, folders and extensions apart,
 * checking and creating files and folders, reading, writing and copying files, listing files by
 * extension, and asking the user for a file through the UI seam. Parsing accepts both '/' and '\'
 * as separators; mkPath and mkps return '/' while startDir returns native separators.
 */
#include "fileutil.h"

#include "apputil.h"
#include "uiseam.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

namespace {
bool isSep(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

// The part of fn after its last separator.
int nameStart(const QString& fn)
{
    for (int i = int(fn.size()) - 1; i >= 0; --i)
        if (isSep(fn.at(i)))
            return i + 1;
    return 0;
}

bool isExtensionPart(const QString& p)
{
    return p.startsWith(QLatin1Char('.')) && p != QLatin1String(".") && p != QLatin1String("..")
        && !p.startsWith(QLatin1String("./")) && !p.startsWith(QLatin1String(".\\"))
        && !p.startsWith(QLatin1String("../")) && !p.startsWith(QLatin1String("..\\"));
}
} // namespace

QString startDir()
{
    // The environment variable overrides the application folder; the result is absolute, cleaned
    // and ends in a separator so parts can be appended directly.
    QString dir = qEnvironmentVariable("VARNEL_HOME");
    if (dir.trimmed().isEmpty())
        dir = QCoreApplication::applicationDirPath();
    dir = QDir::cleanPath(QDir(dir).absolutePath());
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return QDir::toNativeSeparators(dir);
}

QString buildNewPath(const QStringList& parts)
{
    QString out;
    for (const QString& part : parts) {
        if (part.isEmpty())
            continue;
        if (out.isEmpty()) {
            out = part;
            continue;
        }
        QString p = part;
        // One backslash is dropped when both sides carry one, and '/' is inserted only when
        // neither side has a separator: {"a", "b"} gives "a/b", {"a\", "\b"} gives "a\b".
        if (out.endsWith(QLatin1Char('\\')) && p.startsWith(QLatin1Char('\\')))
            p.remove(0, 1);
        if (!isSep(out.back()) && !(p.size() && isSep(p.front())))
            out += QLatin1Char('/');
        out += p;
    }
    return out;
}

QString mkPath(const QStringList& parts)
{
    // Glue extension parts to the part before them, then join.
    QStringList joined;
    for (const QString& part : parts) {
        if (part.isEmpty())
            continue;
        // A part like ".txt" joins the previous part with its trailing separators removed: {"dir",
        // "file", ".txt"} gives "dir/file.txt". ".", ".." and relative parts starting with them
        // stay separate.
        if (isExtensionPart(part) && !joined.isEmpty()) {
            QString& prev = joined.last();
            while (!prev.isEmpty() && isSep(prev.back()))
                prev.chop(1);
            prev += part;
        } else {
            joined.append(part);
        }
    }
    QString p = buildNewPath(joined);
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Collapse doubled separators, keeping "scheme://" intact.
    QString out;
    out.reserve(p.size());
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p.at(i);
        if (c == QLatin1Char('/') && out.endsWith(QLatin1Char('/')) && !out.endsWith(QLatin1String(":/")))
            continue;
        out += c;
    }
    return out;
}

QString mkps(const QStringList& parts)
{
    QStringList all{startDir()};
    all.append(parts);
    return mkPath(all);
}

QString efn_(const QString& fn)
{
    if (fn.startsWith(QLatin1String("http:"), Qt::CaseInsensitive)
        || fn.startsWith(QLatin1String("https:"), Qt::CaseInsensitive)) {
        int i = int(fn.size()) - 1;
        while (i >= 0 && fn.at(i) != QLatin1Char('/') && fn.at(i) != QLatin1Char(':') && fn.at(i) != QLatin1Char('\\'))
            --i;
        return fn.mid(i + 1);
    }
    // For plain paths, "C:\a\b.txt" gives "b.txt"; a name without separators is returned whole.
    return fn.mid(nameStart(fn));
}

QString efd_(const QString& fn)
{
    const int start = nameStart(fn);
    if (start == 0)
        return QString();
    QString dir = fn.left(start);
    // Trailing separators go but a lone root character stays: "/x" gives "/", while a bare name
    // has no folder and gives an empty string.
    while (dir.size() > 1 && isSep(dir.back()))
        dir.chop(1);
    return dir;
}

QString efe_(const QString& fn)
{
    QString f = fn;
    const qsizetype q = f.indexOf(QLatin1Char('?'));
    // The query part is cut first, so "page.htm?x=a.b" gives ".htm"; a dot only in the folder
    // part, as in "a.b/c", gives an empty string.
    if (q >= 0)
        f.truncate(q);
    const int start = nameStart(f);
    const qsizetype dot = f.lastIndexOf(QLatin1Char('.'));
    if (dot < start)
        return QString();
    return f.mid(dot);
}

QString replExt(const QString& fn, const QString& ext)
{
    const int start = nameStart(fn);
    const qsizetype dot = fn.lastIndexOf(QLatin1Char('.'));
    QString base = dot >= start ? fn.left(dot) : fn;
    QString e = ext;
    // Leading dots of ext and trailing dots of the name are stripped, so ("a.txt", ".md") and
    // ("a.", "md") both give "a.md", and an empty ext just removes the extension.
    while (e.startsWith(QLatin1Char('.')))
        e.remove(0, 1);
    while (base.endsWith(QLatin1Char('.')) && base.size() > start)
        base.chop(1);
    if (e.isEmpty())
        return base;
    return base + QLatin1Char('.') + e;
}

bool hasExt(const QString& fn, const QStringList& exts)
{
    const QString e = efe_(fn);
    for (const QString& x : exts)
        if (QString::compare(e, QLatin1Char('.') + x, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool fe_(const QString& fn)
{
    if (fn.trimmed().isEmpty())
        return false;
    const QFileInfo fi(fn);
    // Relative paths are rejected even when they resolve to an existing file, and so are folders.
    return fi.isAbsolute() && fi.exists() && fi.isFile();
}

bool de_(const QString& dir)
{
    if (dir.trimmed().isEmpty())
        return false;
    return QFileInfo(dir).isDir();
}

bool ensureDirectories(const QString& fn, const QString& options)
{
    if (fn.trimmed().isEmpty())
        return false;
    const QString dir = options.contains(QLatin1String("isDir"), Qt::CaseInsensitive) ? fn : efd_(fn);
    // A bare file name has no folder to create, which counts as success; mkpath also succeeds when
    // the folder already exists.
    if (dir.isEmpty())
        return true;
    return QDir().mkpath(dir);
}

QString readTextFile(const QString& fn, bool* ok)
{
    QFile f(fn);
    const bool good = f.open(QIODevice::ReadOnly);
    // ok reports only whether the file opened; the content is decoded as UTF-8.
    if (ok)
        *ok = good;
    return good ? QString::fromUtf8(f.readAll()) : QString();
}

bool writeTextFile(const QString& fn, const QString& text)
{
    // The folder result is not checked; a failure shows up when the open fails.
    ensureDirectories(fn);
    QFile f(fn);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0 && f.flush();
}

bool copyFile(const QString& from, const QString& to)
{
    QFile src(from);
    if (!src.open(QIODevice::ReadOnly))
        return false;
    // Target folders are made only after the source opened, so a missing source creates nothing.
    ensureDirectories(to);
    QFile dst(to);
    if (!dst.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    while (!src.atEnd()) {
        const QByteArray chunk = src.read(1 << 20);
        if (chunk.isEmpty() && src.error() != QFileDevice::NoError)
            return false;
        if (dst.write(chunk) != chunk.size())
            return false;
    }
    return true;
}

QStringList fns2sl(const QString& path, const QString& ext, int& count)
{
    count = 0;
    QStringList out;
    if (!de_(path))
        return out;
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        // count covers every file visited, not only matches, and triggers pm_ every 200 files so
        // windows stay responsive during long walks.
        ++count;
        if (count % 200 == 0)
            pm_();
        // Unlike hasExt, ext here must include the dot (".xml"), since efe_ returns it with the
        // dot.
        if (QString::compare(efe_(f), ext, Qt::CaseInsensitive) == 0)
            out.append(f);
    }
    return out;
}

QString openDialog2Str(const QString& dir, const QString& filter)
{
    return ui::seam().openFileName(dir.trimmed().isEmpty() ? QString() : dir, filter);
}

QString OpenDialog2Edit(QLineEdit* edit, const QString& dir, const QString& filter)
{
    const QString fn = openDialog2Str(dir, filter);
    // The edit changes only for an existing absolute file, but the chosen name is returned either
    // way.
    if (edit && fe_(fn))
        edit->setText(fn);
    return fn;
}

bool od_(const QString& filter, QString& value, QString* error)
{
    const QString dir = efd_(value);
    // The dialog is offered the folder of the current value only when that folder exists.
    const QString fn = ui::seam().openFileName(de_(dir) ? dir : QString(), filter);
    // An empty name counts as cancelled: false with no error set.
    if (fn.isEmpty())
        return false;
    if (!fe_(fn)) {
        if (error)
            *error = QStringLiteral("File does not exist.");
        return false;
    }
    value = fn;
    return true;
}

bool od_(const QString& filter, QLineEdit* edit, QString* error)
{
    if (!edit)
        return false;
    // The edit's text is the starting value and is written back only when a file was accepted.
    QString v = edit->text();
    if (!od_(filter, v, error))
        return false;
    edit->setText(v);
    return true;
}
