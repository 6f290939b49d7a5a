/*
 * Builds a single TEI file from a dictionary kept on a BaseX REST server. There are two ways to do
 * it. downloadDictionary lists the databases with administrator credentials and keeps dict and
 * dict_<n> through dictionaryDatabases. It saves every resource under a "<dict>_download" folder,
 * fetches the skeleton last and passes the saved files to mergeDictionaryFiles. That function
 * takes the teiHeader from the skeleton file and the top-level entries and examples from the
 * others. exportRecords instead reads the header and each listed record with the user's autho.
 * Both functions report to the optional log and progress callbacks and return an ExportCount whose
 * error says why nothing was written.
 */
#include "dictExport.h"

#include "dbList.h"
#include "fileutil.h"
#include "recordRequests.h"
#include "xmlDoc.h"

#include <libxml/tree.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kCrlf = QStringLiteral("\r\n");

QString teiOpening() { return QStringLiteral("<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">") + kCrlf; }

// Writes text as UTF-8; false when the file cannot be written.
bool writeUtf8(const QString& fn, const QString& text)
{
    // Creates the target folder first, so writing into a fresh "<dict>_download/<db>" subfolder
    // can succeed.
    QDir().mkpath(QFileInfo(fn).absolutePath());
    QFile f(fn);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0 && f.flush();
}

// Only outermost entry or entryFree elements are taken, so nested entries travel inside their
// parent and are not counted twice.
const QString kEntriesXPath = QStringLiteral("//tei:entry[not(ancestor::tei:entry or ancestor::tei:entryFree)]"
                                             " | //tei:entryFree[not(ancestor::tei:entry or ancestor::tei:entryFree)]");
// Examples are cit elements of type example that are outside any entry and outside another cit;
// examples inside entries stay with their entry.
const QString kExamplesXPath = QStringLiteral("//tei:cit[@type='example'][not(ancestor::tei:entry or ancestor::tei:entryFree"
                                              " or ancestor::tei:cit)]");

} // namespace

QString shortHostName(const QString& rest)
{
    QString h = rest;
    h.remove(QStringLiteral("http:"));
    h.remove(QStringLiteral("//"));
    h.remove(QStringLiteral("\\\\"));
    h.replace(QLatin1Char('-'), QLatin1Char('_'));
    h.remove(QStringLiteral("https:"));
    while (h.endsWith(QLatin1Char('/')))
        h.chop(1);
    for (const char* local : {"127.0.0.1:8984", "localhost:8984"})
        if (h == QLatin1String(local))
            return QStringLiteral("local");
    const int dot = h.indexOf(QLatin1Char('.'));
    return dot >= 0 ? h.left(dot) : h;
}

QString createNameFromTable(const QString& dict, const QString& rest, const QString& currentFile, const QDate& today,
                            const QString& fallbackFolder)
{
    const QString name = dict.trimmed() + QLatin1Char('_') + shortHostName(rest) + QLatin1Char('_')
        + today.toString(QStringLiteral("yyyy_MM_dd")) + QStringLiteral("_a.xml");
    QString folder = currentFile.trimmed().isEmpty() ? QString() : QFileInfo(currentFile.trimmed()).absolutePath();
    // Falls back when currentFile is blank, relative, or in a folder whose path is shorter than 5
    // characters. For example "C:/x.xml" has the path "C:", so the file goes to fallbackFolder.
    if (currentFile.trimmed().isEmpty() || QFileInfo(currentFile.trimmed()).path().size() < 5 || !QDir::isAbsolutePath(currentFile.trimmed()))
        folder = fallbackFolder;
    return QDir::cleanPath(folder + QLatin1Char('/') + name);
}

QStringList dictionaryDatabases(const QStringList& listed, const QString& dict)
{
    // dict is escaped and anchored, so for "lex" the names "lex" and "lex_12" match, while
    // "lex__skel", "lex_hist" and "lexicon" do not.
    const QRegularExpression part(QStringLiteral("^") + QRegularExpression::escape(dict) + QStringLiteral("(_\\d+)?$"));
    QStringList out;
    for (const QString& name : listed)
        if (part.match(name).hasMatch())
            out << name;
    return out;
}

ExportCount mergeDictionaryFiles(const QStringList& files, const QString& outFile, const ExportLog& log,
                                 const ExportProgress& progress)
{
    // files is recorded even when nothing is written, so the caller sees what was downloaded;
    // entries and examples stay 0 on a write failure.
    ExportCount c;
    c.files = files;
    QString header;
    QStringList entries, examples;
    if (log)
        log(QStringLiteral("Starting to merge"));
    for (int i = 0; i < files.size(); ++i) {
        if (log)
            log(QStringLiteral("Reading ") + QFileInfo(files[i]).fileName());
        if (progress)
            progress(i, int(files.size()));
        bool ok = false;
        XmlDoc doc(readTextFile(files[i], &ok));
        // A file that cannot be read or parsed is skipped without a log line or an error.
        if (!ok || !doc.ok())
            continue;
        // Any file whose path contains "_skel" contributes only its teiHeader, and a later such
        // file replaces an earlier one. When no such file is given, the header is empty.
        if (files[i].contains(QLatin1String("_skel"))) {
            header = XmlDoc::serialise(doc.first(QStringLiteral("//tei:teiHeader")));
            continue;
        }
        for (xmlNode* n : doc.select(kEntriesXPath))
            entries << XmlDoc::serialiseStandalone(n);
        for (xmlNode* n : doc.select(kExamplesXPath))
            examples << XmlDoc::serialiseStandalone(n);
        if (log) {
            log(QStringLiteral("      Currently %1 entries").arg(entries.size()));
            log(QStringLiteral("      Currently %1 examples").arg(examples.size()));
        }
    }
    if (log)
        log(QStringLiteral("Writing data to ") + outFile);
    // Lines are joined with CRLF. The entries div is written before the examples div, each in file
    // order.
    QString out = teiOpening() + header + kCrlf + QStringLiteral("   <text>") + kCrlf + kCrlf + QStringLiteral("      <body>") + kCrlf
        + QStringLiteral("         <div type=\"entries\">") + kCrlf;
    for (const QString& e : entries)
        out += e + kCrlf;
    out += QStringLiteral("         </div>") + kCrlf + kCrlf + QStringLiteral("         <div type=\"examples\">") + kCrlf;
    for (const QString& e : examples)
        out += e + kCrlf;
    out += QStringLiteral("         </div>") + kCrlf + QStringLiteral("      </body>") + kCrlf + QStringLiteral("   </text>") + kCrlf
        + QStringLiteral("</TEI>");
    if (!writeUtf8(outFile, out)) {
        c.error = QStringLiteral("Could not write ") + outFile;
        return c;
    }
    c.entries = int(entries.size());
    c.examples = int(examples.size());
    if (log)
        log(QStringLiteral("Merging done"));
    return c;
}

ExportCount downloadDictionary(HttpClient& http, const QString& rest, const QString& dict, const QString& adminUser,
                               const QString& adminPassword, const QString& outFile, const ExportLog& log,
                               const ExportProgress& progress)
{
    ExportCount c;
    const QString host = hostAddress(rest);
    const QString folder = QFileInfo(outFile).absolutePath() + QLatin1Char('/') + dict + QStringLiteral("_download");
    if (log) {
        log(QStringLiteral("Downloading path: ") + folder);
        log(QStringLiteral("Filename: ") + QFileInfo(outFile).fileName());
    }
    // Credentials are checked only after the folder is logged, and before any request is made.
    if (adminUser.trimmed().isEmpty() || adminPassword.isEmpty()) {
        c.error = QStringLiteral("ID and Password needed");
        return c;
    }
    QStringList names;
    const DbListing listing = listDatabases(http, host, adminUser, adminPassword, false, log);
    for (const QString& line : listing.lines)
        names << dbNameOfLine(line);
    QStringList files;
    const QStringList dbs = dictionaryDatabases(names, dict);
    // The AdminAuth object lives until the function returns, so it spans every request below.
    const AdminAuth auth(http, adminUser, adminPassword);
    // Saves one resource. A failed request is logged, and a blank answer is dropped.
    auto fetch = [&](const QString& db, const QString& resource) {
        QString text;
        try {
            text = http.get(host + QStringLiteral("/rest/") + db + QLatin1Char('/') + resource);
        } catch (const HttpError& e) {
            if (log)
                log(e.url() + QStringLiteral(": ") + e.statusLine());
            return;
        }
        if (text.trimmed().isEmpty())
            return;
        const QString path = QDir::cleanPath(folder + QLatin1Char('/') + db + QLatin1Char('/') + resource);
        // The cleaned path must stay under the download folder, so a resource name such as "../x"
        // is not written. A write failure also drops the file from the merge list.
        if (!path.startsWith(folder + QLatin1Char('/')) || !writeUtf8(path, text))
            return;
        if (log)
            log(QStringLiteral("Saving ") + path);
        files << path;
    };
    for (int i = 0; i < dbs.size(); ++i) {
        if (progress)
            progress(i, int(dbs.size()));
        QString answer;
        try {
            answer = http.get(host + QStringLiteral("/rest/") + dbs[i]);
        } catch (const HttpError&) {
            continue;
        }
        // Answers that are not a REST listing of the database's resources are skipped.
        if (!answer.startsWith(QLatin1String("<rest:")))
            continue;
        XmlDoc list(answer);
        for (xmlNode* r : list.select(QStringLiteral("//*[local-name()='resource']"))) {
            const QString name = XmlDoc::textOf(r).trimmed();
            if (!name.isEmpty())
                fetch(dbs[i], name);
        }
    }
    // The skeleton database is fetched after all others. Its file name contains "_skel", so the
    // merge takes the header from it.
    fetch(dict + QStringLiteral("__skel"), dict + QStringLiteral("__skel.xml"));
    if (log)
        log(QStringLiteral("Download done"));
    // The merge reports progress again from position 0, over the downloaded files.
    return mergeDictionaryFiles(files, outFile, log, progress);
}

ExportCount exportRecords(HttpClient& http, const QString& rest, const QString& dict, const QString& user,
                          const QString& pwHash, const QList<ListedRecord>& records, const QString& outFile,
                          const ExportLog& log, const ExportProgress& progress)
{
    ExportCount c;
    const QString host = hostAddress(rest);
    QString header;
    try {
        header = getTEIHeader(http, host, dict, user, pwHash);
    } catch (const HttpError& e) {
        // Without a header nothing is exported; the error carries the HTTP reason.
        c.error = e.reason();
        return c;
    }
    if (log)
        log(QStringLiteral("Downloading data "));
    QStringList entries, examples;
    for (int i = 0; i < records.size(); ++i) {
        if (progress)
            progress(i, int(records.size()));
        // "cit" in the result list is read as "example", and any type other than entry or example
        // is skipped.
        const QString type = records[i].type == QLatin1String("cit") ? QStringLiteral("example") : records[i].type;
        if (type != QLatin1String("entry") && type != QLatin1String("example"))
            continue;
        QString text;
        try {
            // The autho is set again before each record request.
            setAutho(http, user, pwHash);
            text = getVRNRecord(http, host, QStringLiteral("vrn"), dict, type, records[i].id);
        } catch (const HttpError& e) {
            if (log)
                log(e.url() + QStringLiteral(": ") + e.reason());
            continue;
        }
        if (text.trimmed().isEmpty())
            continue;
        (type == QLatin1String("entry") ? entries : examples) << text.trimmed();
    }
    if (log)
        log(QStringLiteral("Saving entries"));
    // This layout differs from the merge: text and body share a line, and each record is followed
    // by a blank line.
    QString out = teiOpening() + header.trimmed() + kCrlf + kCrlf + QStringLiteral("<text><body>") + kCrlf + QStringLiteral("<div type=\"entries\">");
    for (const QString& e : entries)
        out += e + kCrlf + kCrlf;
    if (log)
        log(QStringLiteral("Saving examples"));
    out += kCrlf + QStringLiteral("</div>") + kCrlf + kCrlf + QStringLiteral("<div type=\"examples\">");
    for (const QString& e : examples)
        out += e + kCrlf + kCrlf;
    out += kCrlf + QStringLiteral("</div>") + kCrlf + kCrlf + QStringLiteral("</body></text></TEI>");
    if (!writeUtf8(outFile, out)) {
        c.error = QStringLiteral("Could not write ") + outFile;
        return c;
    }
    c.entries = int(entries.size());
    c.examples = int(examples.size());
    return c;
}
