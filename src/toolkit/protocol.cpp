/*
 * Keeps the log lines, counter, progress and options of ProtocolLog in memory and tells a deriving
 * window about each change through virtual hooks. prot() returns the log installed with setProt or
 * a function-static fallback. Installing a log moves what the fallback collected into it, and a
 * destroyed log uninstalls itself. Files are written through QSaveFile as UTF-8 with CRLF line
 * ends.
 */
#include "protocol.h"

#include "fileutil.h"
#include "apputil.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace {

// Not owned; cleared by the destructor of the log it points to.
ProtocolLog* installed = nullptr;

ProtocolLog& fallbackLog()
{
    static ProtocolLog log;
    return log;
}

// Every line, the last included, ends in CRLF; false when the file cannot be opened or committed,
// and the old file then stays.
bool writeLines(const QString& path, const QStringList& lines)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray data;
    for (const QString& l : lines) {
        data += l.toUtf8();
        data += "\r\n";
    }
    f.write(data);
    return f.commit();
}

} // namespace

QString protSeparator() { return QString(39, QLatin1Char('*')); }

QString protTimeStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy_MM_dd_HH_mm_ss"));
}

QString protDecode(const QString& s)
{
    QString r = s;
    r.replace(QStringLiteral("%20"), QStringLiteral(" "));
    r.replace(QStringLiteral("%27"), QStringLiteral("'"));
    return r;
}

ProtocolLog::~ProtocolLog()
{
    if (installed == this)
        installed = nullptr;
}

void ProtocolLog::letEventsRun() { QCoreApplication::processEvents(); }

void ProtocolLog::append(const QString& line)
{
    m_lines.append(line);
    lineInserted(m_lines.size() - 1);
}

void ProtocolLog::writeAutoSave() const
{
    writeLines(startDir() + QStringLiteral("autoSaveProt.txt"), m_lines);
}

// Even the separator line gets a stamp. Each call selects the new bottom line and raises the
// counter, and the counter label then shows the new count.
void ProtocolLog::addLogString(const QString& s, bool bemb)
{
    if (noProt)
        return;
    const QString msg = s == QLatin1String("*") ? protSeparator() : s;
    append(protTimeStamp() + QStringLiteral(": ") + msg);
    m_selected = m_lines.size() - 1;
    lineSelected(m_selected);
    ++m_cnt;
    // Rewrites the whole autosave file with every line, not only the new one.
    if (autoSave)
        writeAutoSave();
    if (bemb)
        emb_(s);
    m_label = QString::number(m_cnt);
    counterLabelChanged();
}

void ProtocolLog::addLogString(const QString& prefString, const QString& s, bool bemb)
{
    if (noProt)
        return;
    const QString pref = prefString == QLatin1String("*") ? protSeparator() : prefString;
    letEventsRun();
    append(protTimeStamp() + QStringLiteral(": ") + pref);
    addLogString(s, bemb);
}

void ProtocolLog::addLogString(const QString& s, bool bemb, bool isEnd)
{
    addLogString(s, bemb);
    if (isEnd) {
        m_label.clear();
        counterLabelChanged();
        m_pbPos = 0;
        progressChanged();
    }
}

void ProtocolLog::addStrings(const QString& s)
{
    if (noProt)
        return;
    QString text = s;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList parts = text.split(QLatin1Char('\n'));
    // A trailing line break ends the last line; it does not start an empty one.
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    for (const QString& line : parts) {
        // Each line is prepended, so for "a\nb" row 0 ends as b; a gets the counter n and b gets
        // n+1.
        m_lines.prepend(QString::number(m_cnt) + QStringLiteral(": ") + line);
        lineInserted(0);
        ++m_cnt;
    }
    if (!m_lines.isEmpty()) {
        m_selected = m_lines.size() - 1;
        lineSelected(m_selected);
    }
}

void ProtocolLog::debugProt(const QString& s)
{
    if (debugOn)
        addLogString(s, false);
}

void ProtocolLog::showUrl(const QString& s)
{
    // Does not check noProt, and neither selects the line nor updates the counter label.
    if (!showUrlOn)
        return;
    append(QString::number(m_cnt) + QStringLiteral(": ") + s);
    ++m_cnt;
}

void ProtocolLog::showLog()
{
    showWindow();
    letEventsRun();
}

void ProtocolLog::spb(int i, int ilen)
{
    if (ilen != m_pbMax)
        m_pbMax = ilen;
    m_pbPos = i;
    // For example, spb(5, 20) sets the label to "5 of 20".
    m_label = QString::number(i) + QStringLiteral(" of ") + QString::number(ilen);
    progressChanged();
    counterLabelChanged();
    letEventsRun();
}

QString ProtocolLog::saveProt()
{
    // A log of only blank lines is not saved, because the joined text trims to nothing.
    if (m_lines.join(QString()).trimmed().isEmpty())
        return QString();
    const QString dir = startDir() + QStringLiteral("logs");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + QStringLiteral("qel_prot_") + protTimeStamp() + QStringLiteral(".txt");
    return writeLines(path, m_lines) ? QDir::toNativeSeparators(path) : QString();
}

void ProtocolLog::clear()
{
    m_lines.clear();
    m_selected = -1;
    linesReset();
}

QString ProtocolLog::detailsOf(const QString& line)
{
    const int blank = line.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : line.mid(blank + 1);
}

void ProtocolLog::adopt(ProtocolLog& other)
{
    if (&other == this)
        return;
    // The other log's lines come first, so the fallback's earlier lines precede the window's own.
    m_lines = other.m_lines + m_lines;
    m_cnt += other.m_cnt;
    m_selected = m_lines.isEmpty() ? -1 : m_lines.size() - 1;
    other.m_lines.clear();
    other.m_cnt = 0;
    other.m_selected = -1;
    linesReset();
    counterLabelChanged();
}

ProtocolLog& prot() { return installed ? *installed : fallbackLog(); }

void setProt(ProtocolLog* log)
{
    // Adopting first moves every line logged so far into the new log; passing the fallback or
    // nullptr adopts nothing.
    if (log && log != &fallbackLog())
        log->adopt(fallbackLog());
    installed = log;
}

QStringList& slGlobProt()
{
    static QStringList list;
    return list;
}

void writeGlobProt() { writeLines(startDir() + QStringLiteral("globProt.txt"), slGlobProt()); }

void addGlobProt(const QString& marker)
{
    slGlobProt().append(marker);
    writeGlobProt();
}

void startGlobProt(const QString& marker)
{
    slGlobProt().clear();
    addGlobProt(marker);
}
