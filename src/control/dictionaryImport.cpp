/*
 * Creates a new dictionary on a BaseX REST server from a TEI import file, and checks that file
 * first. The free functions refuse bad form input, fill the profile and skeleton templates, and
 * count what an import file holds. DictionaryImport runs the creation on its own thread. run reads
 * the profile and three companion templates, parses and checks the import file, and PUTs the four
 * parts. loadPasses then posts each pass's records in batches, and the dictionary is optimized.
 * Log lines, progress and batch answers go out as signals from that thread, and finished carries
 * the ImportOutcome.
 */
#include "dictionaryImport.h"

#include "dbList.h"
#include "fileutil.h"
#include "httpClient.h"
#include "xmlDoc.h"

#include <libxml/tree.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

namespace {

// toHtmlEscaped escapes &, <, > and double quotes, which covers XML text and double-quoted
// attribute values.
QString xmlEscaped(const QString& s) { return s.toHtmlEscaped(); }

QString hostOf(const NewDictionary& d) { return hostAddress(d.host); }

// cleanPath folds doubled separators, so a program folder given with a trailing slash still yields
// one clean path.
QString templatePath(const QString& programDir, const QString& name)
{
    return QDir::cleanPath(programDir + QStringLiteral("/templates/") + name);
}

// At most n items of a list, for a message.
QString firstOf(const QStringList& list, int n = 5)
{
    // With 7 items and n = 5 this gives "a, b, c, d, e, ..."; with n or fewer items no ellipsis is
    // added.
    return list.mid(0, n).join(QStringLiteral(", ")) + (list.size() > n ? QStringLiteral(", ...") : QString());
}


} // namespace

// The checks run in this order and only the first failing one is reported. The name and ID are
// judged trimmed and the password as typed. A negative bulk size passes here and is treated as 1
// later.
QString newDictionaryRefusal(const NewDictionary& d)
{
    if (d.bulkSize == 0)
        return QStringLiteral("A \"Bulk Upload Size\" of 0 sends nothing. Enter the number of entries per request (100, say).");
    if (!isDatabaseName(d.name.trimmed()))
        return QStringLiteral("A dictionary name takes letters, digits, \"_\", \".\" and \"-\": ") + d.name.trimmed();
    if (d.adminUser.trimmed().isEmpty() || d.adminPassword.isEmpty())
        return QStringLiteral("ID and Password needed");
    return QString();
}

// The label and element text keep the name as typed, while the database patterns use the trimmed
// name: for " lex" find-dbs is "lex_\d+" and generate-db-prefix is "lex_". {tableName} gets the
// built element unescaped because it is markup; every other value is escaped.
QString prepareProfileText(const QString& templ, const NewDictionary& d)
{
    const QString trimmed = d.name.trimmed();
    // The part names are database names: they come from the trimmed name, as the addresses do.
    const QString table = QStringLiteral("<tableName label=\"%1\" find-dbs=\"%2\" generate-db-prefix=\"%3\" split-every=\"%4\">%5</tableName>")
                              .arg(xmlEscaped(d.name), xmlEscaped(trimmed + QStringLiteral("_\\d+")),
                                   xmlEscaped(trimmed + QLatin1Char('_')), xmlEscaped(d.splitEvery.trimmed()),
                                   xmlEscaped(d.name));
    QString t = templ;
    t.replace(QStringLiteral("{basexRest}"), xmlEscaped(d.host));
    t.replace(QStringLiteral("{requestContentType}"), xmlEscaped(d.contentType));
    t.replace(QStringLiteral("{isoVal}"), xmlEscaped(d.isoLabel));
    t.replace(QStringLiteral("{requestTransferEncoding}"), xmlEscaped(d.transferEncoding));
    t.replace(QStringLiteral("{tableName}"), table);
    t.replace(QStringLiteral("{table}"), xmlEscaped(trimmed));
    return t;
}

// {header} goes in unescaped because it is the serialised teiHeader markup; only the dictionary
// name is escaped.
QString prepareSkeletonText(const QString& templ, const QString& dictName, const QString& header)
{
    QString t = templ;
    t.replace(QStringLiteral("{dict_name}"), xmlEscaped(dictName));
    t.replace(QStringLiteral("{header}"), header);
    return t;
}

// Gives the batch sizes loadPasses sends. A batch closes whenever the 0-based index is a multiple
// of the bulk size, so the first batch holds one record. For count 5 and bulk 2, indexes 0, 2 and
// 4 close batches, giving [1, 2, 2]. A bulk below 1 counts as 1, and count 0 gives an empty list.
QList<int> bulkBatchSizes(int count, qint64 bulk)
{
    const qint64 b = bulk < 1 ? 1 : bulk;
    QList<int> sizes;
    int pending = 0;
    for (int i = 0; i < count; ++i) {
        ++pending;
        if (i % b == 0) {
            sizes << pending;
            pending = 0;
        }
    }
    // Records after the last closing index form a shorter final batch, like loadPasses's closing
    // send: count 4 with bulk 2 gives [1, 2, 1].
    if (pending > 0)
        sizes << pending;
    return sizes;
}

// Three passes in a fixed order: entry and entryFree of the entries div, then cit of the examples
// div, each with an xml:id. The second field names the bulk-load type in the address and the third
// is the noun for log lines. ImportCheck::counts and ImportOutcome::loaded follow this order.
const QList<ImportPass>& importPasses()
{
    static const QList<ImportPass> passes{
        {QStringLiteral("//tei:div[@type=\"entries\"]/tei:entry[@xml:id]"), QStringLiteral("entry"), QStringLiteral("entries")},
        {QStringLiteral("//tei:div[@type=\"entries\"]/tei:entryFree[@xml:id]"), QStringLiteral("entryFree"), QStringLiteral("entries")},
        {QStringLiteral("//tei:div[@type=\"examples\"]/tei:cit[@xml:id]"), QStringLiteral("cit"), QStringLiteral("examples")},
    };
    return passes;
}

int ImportCheck::total() const
{
    int n = 0;
    for (int c : counts)
        n += c;
    return n;
}

// Only nonzero counts and non-empty lists give a line; an empty result means no problem was found.
QStringList ImportCheck::problems() const
{
    QStringList p;
    if (withoutId > 0)
        p << QStringLiteral("%1 records have no xml:id and are not imported (the first: %2)").arg(withoutId).arg(firstWithoutId);
    if (outsideDiv > 0)
        p << QStringLiteral("%1 entries are not inside <div type=\"entries\"> and are not imported"
                            " (templates/prepare_tei_import.xslt puts them there and gives them ids)").arg(outsideDiv);
    if (!danglingRefs.isEmpty())
        p << QStringLiteral("%1 cross-references point to no xml:id of the file: %2").arg(danglingRefs.size()).arg(firstOf(danglingRefs));
    if (!refsWithoutHash.isEmpty())
        p << QStringLiteral("%1 cross-references name an id without \"#\": %2").arg(refsWithoutHash.size()).arg(firstOf(refsWithoutHash));
    return p;
}

// For a document that did not parse, only parsed is set (to false) and counts stays empty, so
// total() is 0.
ImportCheck checkImportDocument(const XmlDoc& doc)
{
    ImportCheck c;
    c.parsed = doc.ok();
    if (!c.parsed)
        return c;
    for (const ImportPass& p : importPasses())
        c.counts << int(doc.select(p.xpath).size());
    // The records the passes leave out because they lack an xml:id.
    const QList<xmlNode*> noId = doc.select(QStringLiteral(
        "//tei:div[@type='entries']/tei:entry[not(@xml:id)] | //tei:div[@type='entries']/tei:entryFree[not(@xml:id)]"
        " | //tei:div[@type='examples']/tei:cit[not(@xml:id)]"));
    c.withoutId = int(noId.size());
    if (!noId.isEmpty()) {
        // The first of them is named by its orth or quote text, or by its first 60 characters of
        // markup when it has neither.
        const QString hw = doc.text(QStringLiteral(".//tei:orth | .//tei:quote"), noId.first()).simplified();
        c.firstWithoutId = hw.isEmpty() ? XmlDoc::serialise(noId.first()).left(60) : hw;
    }
    // Counts entry elements not directly inside the entries div, leaving out entries nested in
    // another entry, plus entryFree elements in the same position.
    c.outsideDiv = int(doc.select(QStringLiteral("//tei:entry[not(parent::tei:div[@type='entries'])][not(ancestor::tei:entry)]"
                                                 " | //tei:entryFree[not(parent::tei:div[@type='entries'])]"))
                           .size());
    QSet<QString> ids;
    for (xmlNode* a : doc.select(QStringLiteral("//@xml:id")))
        ids.insert(XmlDoc::textOf(a));
    // A target may hold several whitespace-separated pointers. "#x" with no id x is dangling. A
    // bare "x" with no ":" or "/" that names an existing id is reported as lacking "#". Any other
    // bare target is ignored.
    for (xmlNode* a : doc.select(QStringLiteral("//tei:ref/@target | //tei:ptr/@target"))) {
        for (const QString& target : XmlDoc::textOf(a).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            if (target.startsWith(QLatin1Char('#'))) {
                if (!ids.contains(target.mid(1)))
                    c.danglingRefs << target;
            } else if (!target.contains(QLatin1Char(':')) && !target.contains(QLatin1Char('/')) && ids.contains(target)) {
                c.refsWithoutHash << target;
            }
        }
    }
    return c;
}

QString newProfilePath(const QString& programDir, const QString& dictName)
{
    // fileName() keeps only the last path part of the trimmed name, so "a/b" yields
    // programDir/profiles/b.xml.
    return QDir::cleanPath(programDir + QStringLiteral("/profiles/") + QFileInfo(dictName.trimmed()).fileName()
                           + QStringLiteral(".xml"));
}

// ---------------------------------------------------------------------------------------------

DictionaryImport::DictionaryImport(QObject* parent) : QObject(parent)
{
    // Registration lets ImportOutcome be carried by finished, which is emitted from the worker
    // thread.
    qRegisterMetaType<ImportOutcome>();
}

DictionaryImport::~DictionaryImport()
{
    // The flag makes loadPasses stop at its next record; the thread is waited for before deletion
    // because its lambda uses this object.
    cancelled_ = true;
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
}

bool DictionaryImport::running() const { return thread_ && !thread_->isFinished(); }

bool DictionaryImport::start(const NewDictionary& d)
{
    // Refuses while a creation runs. A previous, finished thread is deleted here, and d is
    // captured by copy, so the caller's struct may change afterwards.
    if (running())
        return false;
    delete thread_;
    cancelled_ = false;
    thread_ = QThread::create([this, d] {
        const ImportOutcome out = run(d);
        emit finished(out);
    });
    thread_->start();
    return true;
}

ImportOutcome DictionaryImport::run(const NewDictionary& d)
{
    // Runs on the worker thread. Every early return sets error and leaves created false.
    ImportOutcome out;
    QElapsedTimer clock;
    clock.start();
    const QString dict = d.name.trimmed();
    const QString host = hostOf(d);

    // The profile.
    const QString profileFn = QFileInfo(d.profileFile.trimmed()).isFile()
        ? d.profileFile.trimmed()
        : templatePath(d.programDir, QStringLiteral("profile_template_basex_v001.xml"));
    bool ok = false;
    // A profile field naming no existing file falls back to the template in the program's
    // templates folder.
    const QString profileTempl = readTextFile(profileFn, &ok);
    if (!ok) {
        out.error = QStringLiteral("Could not find ") + profileFn;
        return out;
    }
    const QString profile = prepareProfileText(profileTempl, d);
    if (!profile.contains(QLatin1String("xml:id=\"dictProfile\""))) {
        out.error = QStringLiteral("Profile doesn't have xml:id=\"dictProfile\"");
        return out;
    }

    // The companion templates; a missing one stops the creation before any request.
    QStringList texts;
    // texts keeps the order hist, locks, skeleton; the indexes 0, 1 and 2 below depend on it.
    for (const char* name : {"hist_template.xml", "locks_template.xml", "skel_template_no_header.xml"}) {
        const QString fn = templatePath(d.programDir, QString::fromLatin1(name));
        texts << readTextFile(fn, &ok);
        if (!ok) {
            out.error = QStringLiteral("Could not find ") + fn;
            return out;
        }
    }

    // The import file, parsed once.
    emit logLine(QStringLiteral("Reading ") + d.importFile.trimmed(), false);
    XmlDoc doc;
    // An unreadable file leaves doc unparsed, so the check finds no records and the creation stops
    // below.
    const QString importText = readTextFile(d.importFile.trimmed(), &ok);
    if (ok)
        doc.parse(importText);
    const ImportCheck check = checkImportDocument(doc);
    out.problems = check.problems();
    for (const QString& p : out.problems)
        emit logLine(p, false);
    if (!ok || !doc.ok() || check.total() == 0) {
        // The well-formedness line is added only when the file was read but did not parse. The
        // problems stay in out.problems even when the creation stops.
        out.error = (ok && !doc.ok() ? QStringLiteral("The import file is not well-formed XML: ") + d.importFile.trimmed() + QStringLiteral("\r\n")
                                     : QString())
            + QStringLiteral("Nothing to import: the file has no entry or entryFree in a <div type=\"entries\"> and no cit in a "
                             "<div type=\"examples\"> with an xml:id (TEI namespace).");
        return out;
    }
    const QString header = XmlDoc::serialise(doc.first(QStringLiteral("//tei:teiHeader")));
    // The skeleton gets the import file's teiHeader and the name as typed.
    const QString skeleton = prepareSkeletonText(texts[2], d.name, header);
    writeTextFile(QDir::cleanPath(d.programDir + QStringLiteral("/tmp_profile_del.xml")), profile);
    writeTextFile(QDir::cleanPath(d.programDir + QStringLiteral("/tmp_del.xml")), skeleton);

    HttpClient http;
    {
        // The block ends the AdminAuth object's lifetime after the optimize request. The form's
        // content type and transfer encoding apply to the four PUTs.
        AdminAuth auth(http, d.adminUser, d.adminPassword);
        http.setContentType(d.contentType);
        http.setTransferEncoding(d.transferEncoding);
        const QStringList suffixes{QStringLiteral("__prof"), QStringLiteral("__hist"), QStringLiteral("__lcks"), QStringLiteral("__skel")};
        const QStringList bodies{profile, texts[0], texts[1], skeleton};
        // The parts are created in order; a failed PUT stops with its address and reason, and the
        // parts created before it stay on the server.
        for (int i = 0; i < suffixes.size(); ++i) {
            const QString url = host + QStringLiteral("/rest/") + dict + suffixes[i];
            try {
                http.put(url, bodies[i]);
                emit logLine(QStringLiteral("Created ") + dict + suffixes[i], false);
            } catch (const HttpError& e) {
                out.error = QStringLiteral("Unexpected error: ") + url + QStringLiteral("\r\n") + e.reason();
                return out;
            }
        }
        // loadPasses returns false only when cancelled; failed batches do not stop the creation.
        if (!loadPasses(d, doc, http, out))
            return out;
        try {
            emit logLine(http.post(host + QStringLiteral("/vrn_optimize/") + dict, QString()), false);
        } catch (const HttpError& e) {
            // A failed optimize is only logged, and the creation still counts as done.
            emit logLine(QStringLiteral("Optimizing failed: ") + e.reason(), false);
        }
    }
    if (out.skipped > 0)
        out.problems << QStringLiteral("%1 records were skipped by the server (their xml:id is taken)").arg(out.skipped);
    out.created = true;
    // Milliseconds to seconds: 12345 ms gives 12.345.
    out.seconds = clock.elapsed() / 1000.0;
    return out;
}

// For each pass, serialises the matching records and posts them in batches to
// host/vrn_bulk_load/dict/type. A leading "loaded N" in an answer adds N to that pass's count, and
// "skipped N" anywhere in it adds to out.skipped. A failed batch is counted and its first reason
// kept; its records are dropped and loading goes on.
bool DictionaryImport::loadPasses(const NewDictionary& d, const XmlDoc& doc, HttpClient& http, ImportOutcome& out)
{
    const QString dict = d.name.trimmed();
    const qint64 bulk = d.bulkSize < 1 ? 1 : d.bulkSize;
    const QFileInfo file(d.importFile.trimmed());
    emit logLine(QStringLiteral("Uploading file: ") + file.fileName(), false);
    emit logLine(QStringLiteral("From path: ") + file.absolutePath(), false);
    emit logLine(QStringLiteral("This may take a while"), false);
    http.setContentType(QStringLiteral("text/*"));
    http.setTransferEncoding(QString());
    static const QRegularExpression skippedRe(QStringLiteral("skipped (\\d+)"));
    static const QRegularExpression loadedRe(QStringLiteral("^loaded (\\d+)"));
    for (int p = 0; p < importPasses().size(); ++p) {
        const ImportPass& pass = importPasses()[p];
        const QList<xmlNode*> nodes = doc.select(pass.xpath);
        const int count = int(nodes.size());
        // Every pass gets a count, empty ones too, so loaded[p] matches importPasses()[p].
        out.loaded << 0;
        emit logLine(QStringLiteral("Processing %1 %2").arg(count).arg(pass.noun), false);
        if (count == 0) {
            // Only an empty first pass is logged with its XPath.
            if (p == 0)
                emit logLine(QStringLiteral("No entries with ") + pass.xpath, false);
            continue;
        }
        const QString address = hostOf(d) + QStringLiteral("/vrn_bulk_load/") + dict + QLatin1Char('/') + pass.type;
        QString batch;
        // position is the index of the record that closes the batch, or count for the final one.
        auto send = [&](int position) {
            emit progress(position, count);
            try {
                const QString answer = http.post(address, QStringLiteral("<entries>") + batch + QStringLiteral("</entries>"));
                emit batchAnswer(answer);
                const auto m = loadedRe.match(answer);
                if (m.hasMatch())
                    out.loaded[p] += m.captured(1).toInt();
                const auto s = skippedRe.match(answer);
                if (s.hasMatch())
                    out.skipped += s.captured(1).toInt();
            } catch (const HttpError& e) {
                ++out.failedBatches;
                if (out.firstFailure.isEmpty())
                    out.firstFailure = e.reason();
                emit logLine(QStringLiteral("Bulk load failed: ") + e.reason(), false);
            }
            // Cleared after a failure too, so the next batch starts empty.
            batch.clear();
        };
        for (int i = 0; i < count; ++i) {
            // Checked before each record; the batch built so far is not sent.
            if (cancelled_) {
                out.error = QStringLiteral("Import stopped");
                return false;
            }
            batch += XmlDoc::serialiseStandalone(nodes[i]);
            if (i % bulk == 0)
                send(i);
        }
        // A leftover batch that is only whitespace is not sent.
        if (!batch.trimmed().isEmpty())
            send(count);
    }
    return true;
}
