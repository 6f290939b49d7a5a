/*
 * Builds a new dictionary on the server from a TEI file in a fixed order. run reads the profile
 * and the three companion templates, parses the import file, gives missing ids, links superEntry
 * groups and checks it. Then, under administrator credentials, it puts the profile, history, lock
 * and skeleton databases, sets an unfinished-import mark, bulk-loads each pass's records through
 * loadPasses, optimises, and finally removes the mark. start runs this sequence on a worker thread
 * that reports through signals; cancelled_ is shared with the caller's thread and is read by
 * loadPasses between records. A profile made from the template is then refitted to a sample of the
 * stored records that fetchRecordSample returns.
 */
#include "dictionaryImport.h"

#include "dbList.h"
#include "dictionaryShape.h"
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
#include <QUrl>

namespace {

// toHtmlEscaped turns &, <, > and " into entities, which is enough for element text and
// double-quoted attribute values; apostrophes stay as they are.
QString xmlEscaped(const QString& s) { return s.toHtmlEscaped(); }

QString hostOf(const NewDictionary& d) { return hostAddress(d.host); }

QString templatePath(const QString& programDir, const QString& name)
{
    // cleanPath collapses doubled slashes, so "/opt/app/" + "/templates/x.xml" gives
    // "/opt/app/templates/x.xml".
    return QDir::cleanPath(programDir + QStringLiteral("/templates/") + name);
}

// At most n items of a list, for a message.
QString firstOf(const QStringList& list, int n = 5)
{
    // Seven names give the first five joined by ", " followed by ", ..."; five or fewer are listed
    // whole.
    return list.mid(0, n).join(QStringLiteral(", ")) + (list.size() > n ? QStringLiteral(", ...") : QString());
}


} // namespace

// The checks run in this order and the first failing one is returned. A negative bulk size passes
// here and is treated as 1 later. The user name is trimmed for the test; the password is not.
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
    // "{table}" is not a substring of "{tableName}" because of its closing brace, so the later
    // replacement does not touch this placeholder.
    t.replace(QStringLiteral("{tableName}"), table);
    t.replace(QStringLiteral("{table}"), xmlEscaped(trimmed));
    return t;
}

QString prepareSkeletonText(const QString& templ, const QString& dictName, const QString& header)
{
    QString t = templ;
    t.replace(QStringLiteral("{dict_name}"), xmlEscaped(dictName));
    // The header is inserted unescaped because it is already serialised XML; only the name is
    // escaped.
    t.replace(QStringLiteral("{header}"), header);
    return t;
}

// A batch closes whenever i % b == 0, so the first one holds a single element. For example, count
// 250 with bulk 100 gives 1, 100, 100, 49. A bulk below 1 gives one element per batch, and count 0
// gives an empty list. loadPasses batches the same way.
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
    if (pending > 0)
        sizes << pending;
    return sizes;
}

const QList<ImportPass>& importPasses()
{
    // The order of this list fixes the index of ImportCheck::counts and ImportOutcome::loaded.
    // Entries nested in another entry are not records of their own, and an example is a cit
    // directly inside a div of type "examples".
    static const QList<ImportPass> passes{
        {QStringLiteral("//tei:text//tei:entry[@xml:id][not(ancestor::tei:entry or ancestor::tei:entryFree)]"),
         QStringLiteral("entry"), QStringLiteral("entries")},
        {QStringLiteral("//tei:text//tei:entryFree[@xml:id][not(ancestor::tei:entry or ancestor::tei:entryFree)]"),
         QStringLiteral("entryFree"), QStringLiteral("entries")},
        {QStringLiteral("//tei:div[@type=\"examples\"]/tei:cit[@xml:id]"), QStringLiteral("cit"), QStringLiteral("examples")},
    };
    return passes;
}

QStringList ImportPreparation::notes() const
{
    QStringList n;
    // Both counts at zero give an empty list.
    if (idsGiven > 0)
        n << QStringLiteral("%1 entries had no xml:id and got one from their position and headword (the first: %2)")
                 .arg(idsGiven)
                 .arg(firstIdGiven);
    if (groups > 0)
        n << QStringLiteral("%1 superEntry groups: their entries are loaded one by one and point to each other"
                            " (<xr type=\"superEntry\">)").arg(groups);
    return n;
}

namespace {

const xmlChar* xc(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

void setXmlId(xmlNode* n, const QString& id)
{
    // The attribute is placed in the XML namespace so that it reads as xml:id and is matched by
    // the @xml:id selections.
    xmlNs* ns = xmlSearchNsByHref(n->doc, n, xc("http://www.w3.org/XML/1998/namespace"));
    xmlSetNsProp(n, ns, xc("id"), xc(id.toUtf8().constData()));
}

// The letters, digits, "_", "-" and "." (ASCII) of a headword.
QString idLetters(const QString& headword)
{
    // Non-ASCII letters are dropped, so "café" yields "caf".
    QString out;
    for (QChar c : headword)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') || c == QLatin1Char('-') ||
            c == QLatin1Char('.'))
            out += c;
    return out;
}

} // namespace

ImportPreparation prepareImportDocument(XmlDoc& doc)
{
    ImportPreparation p;
    if (!doc.ok())
        return p;
    // Every id in the file is collected first, so a made-up id also avoids ids that appear later
    // in the document.
    QSet<QString> ids;
    for (xmlNode* a : doc.select(QStringLiteral("//@xml:id")))
        ids.insert(XmlDoc::textOf(a));
    // i counts every entry and entryFree in document order, including those skipped below, so the
    // position in an id is the element's place among all of them.
    const QList<xmlNode*> all = doc.select(QStringLiteral("//tei:entry | //tei:entryFree"));
    for (int i = 0; i < all.size(); ++i) {
        xmlNode* e = all[i];
        // Skipped: entries that already have an id, entries nested in another entry, and entries
        // inside the teiHeader.
        if (!XmlDoc::attribute(e, QStringLiteral("xml:id")).isEmpty() ||
            !doc.select(QStringLiteral("ancestor::tei:entry | ancestor::tei:entryFree | ancestor::tei:teiHeader"), e).isEmpty())
            continue;
        // Example: the third element whose first orth is "  Haus " gets "e3_Haus", or "e3_Haus_2"
        // when that id is taken.
        const QString base = QStringLiteral("e%1_").arg(i + 1) + idLetters(doc.text(QStringLiteral("(.//tei:orth)[1]"), e).simplified());
        QString id = base;
        for (int n = 2; ids.contains(id); ++n)
            id = base + QStringLiteral("_%1").arg(n);
        ids.insert(id);
        setXmlId(e, id);
        // The post-increment makes this true only for the first id given.
        if (p.idsGiven++ == 0)
            p.firstIdGiven = id;
    }
    // This runs after the ids are given, so entries that just received one count as members. Only
    // direct entry or entryFree children with an id count. In a group of three, each member gets
    // one xr with two ptrs; groups with fewer than two such members are neither linked nor
    // counted.
    for (xmlNode* group : doc.select(QStringLiteral("//tei:text//tei:superEntry"))) {
        const QList<xmlNode*> members = doc.select(QStringLiteral("tei:entry[@xml:id] | tei:entryFree[@xml:id]"), group);
        if (members.size() < 2)
            continue;
        ++p.groups;
        for (xmlNode* m : members) {
            xmlNode* xr = xmlNewChild(m, m->ns, xc("xr"), nullptr);
            xmlSetProp(xr, xc("type"), xc("superEntry"));
            for (xmlNode* other : members)
                if (other != m) {
                    xmlNode* ptr = xmlNewChild(xr, m->ns, xc("ptr"), nullptr);
                    const QString target = QLatin1Char('#') + XmlDoc::attribute(other, QStringLiteral("xml:id"));
                    xmlSetProp(ptr, xc("target"), xc(target.toUtf8().constData()));
                }
        }
    }
    return p;
}

int ImportCheck::total() const
{
    int n = 0;
    // This is 0 for an unparsed document, since counts is then empty.
    for (int c : counts)
        n += c;
    return n;
}

QStringList ImportCheck::problems() const
{
    QStringList p;
    if (withoutId > 0)
        p << QStringLiteral("%1 records have no xml:id and are not imported (the first: %2)").arg(withoutId).arg(firstWithoutId);
    if (!danglingRefs.isEmpty())
        p << QStringLiteral("%1 cross-references point to no xml:id of the file: %2").arg(danglingRefs.size()).arg(firstOf(danglingRefs));
    if (!refsWithoutHash.isEmpty())
        p << QStringLiteral("%1 cross-references name an id without \"#\": %2").arg(refsWithoutHash.size()).arg(firstOf(refsWithoutHash));
    return p;
}

ImportCheck checkImportDocument(const XmlDoc& doc)
{
    ImportCheck c;
    c.parsed = doc.ok();
    if (!c.parsed)
        return c;
    // The xpaths are the same ones loadPasses sends, so the counts match what is uploaded.
    for (const ImportPass& p : importPasses())
        c.counts << int(doc.select(p.xpath).size());
    // run prepares the document before checking it, so entries given an id there are not counted;
    // cit examples never get an id.
    const QList<xmlNode*> noId = doc.select(QStringLiteral(
        "//tei:text//tei:entry[not(@xml:id)][not(ancestor::tei:entry or ancestor::tei:entryFree)]"
        " | //tei:text//tei:entryFree[not(@xml:id)][not(ancestor::tei:entry or ancestor::tei:entryFree)]"
        " | //tei:div[@type='examples']/tei:cit[not(@xml:id)]"));
    c.withoutId = int(noId.size());
    if (!noId.isEmpty()) {
        const QString hw = doc.text(QStringLiteral(".//tei:orth | .//tei:quote"), noId.first()).simplified();
        // When the record has no orth or quote text, the first 60 characters of its serialised
        // form are used.
        c.firstWithoutId = hw.isEmpty() ? XmlDoc::serialise(noId.first()).left(60) : hw;
    }
    QSet<QString> ids;
    for (xmlNode* a : doc.select(QStringLiteral("//@xml:id")))
        ids.insert(XmlDoc::textOf(a));
    // A target attribute may hold several whitespace-separated targets. "#x" is reported when x is
    // no id of the file. A bare target is reported only when it has no ":" or "/" and names an
    // existing id, so URLs and prefixed references pass. For "#a b" with no id a but an id b, "#a"
    // is dangling and "b" lacks its "#".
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

QString unfinishedImportMessage(const QString& dict, int present, int total)
{
    return QStringLiteral("%1 not created: %2 of %3 entries loaded; Create again with the same name to load the rest")
        .arg(dict)
        .arg(present)
        .arg(total);
}

QString newProfilePath(const QString& programDir, const QString& dictName)
{
    // fileName drops any directory part, so "../x/Lex " becomes profiles/Lex.xml.
    return QDir::cleanPath(programDir + QStringLiteral("/profiles/") + QFileInfo(dictName.trimmed()).fileName()
                           + QStringLiteral(".xml"));
}

// ---------------------------------------------------------------------------------------------

DictionaryImport::DictionaryImport(QObject* parent) : QObject(parent)
{
    // ImportOutcome travels from the worker thread to receivers in other threads through queued
    // signals, which needs this registration.
    qRegisterMetaType<ImportOutcome>();
}

DictionaryImport::~DictionaryImport()
{
    // This only makes loadPasses stop at its next check; wait blocks until run has returned,
    // including any request already under way.
    cancelled_ = true;
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
}

bool DictionaryImport::running() const { return thread_ && !thread_->isFinished(); }

bool DictionaryImport::start(const NewDictionary& d)
{
    if (running())
        return false;
    // Only a finished thread reaches this line (deleting null is a no-op). Resetting cancelled_
    // keeps a cancel aimed at the previous import from stopping this one.
    delete thread_;
    cancelled_ = false;
    // d is captured by value, so the thread works on its own copy; finished is emitted from the
    // worker thread.
    thread_ = QThread::create([this, d] {
        const ImportOutcome out = run(d);
        emit finished(out);
    });
    thread_->start();
    return true;
}

ImportOutcome DictionaryImport::run(const NewDictionary& d)
{
    ImportOutcome out;
    QElapsedTimer clock;
    clock.start();
    const QString dict = d.name.trimmed();
    const QString host = hostOf(d);

    // The profile.
    const bool fromTemplate = !QFileInfo(d.profileFile.trimmed()).isFile();
    const QString profileFn = QFileInfo(d.profileFile.trimmed()).isFile()
        ? d.profileFile.trimmed()
        : templatePath(d.programDir, QStringLiteral("profile_template_basex_v001.xml"));
    bool ok = false;
    const QString profileTempl = readTextFile(profileFn, &ok);
    if (!ok) {
        out.error = QStringLiteral("Could not find ") + profileFn;
        return out;
    }
    const QString profile = prepareProfileText(profileTempl, d);
    // The test runs on the substituted text, so it applies to user profiles and the template
    // alike.
    if (!profile.contains(QLatin1String("xml:id=\"dictProfile\""))) {
        out.error = QStringLiteral("Profile doesn't have xml:id=\"dictProfile\"");
        return out;
    }

    // The companion templates; a missing one stops the creation before any request.
    QStringList texts;
    // The order matters: texts[0] is history, texts[1] locks and texts[2] the skeleton.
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
    // When the file cannot be read, doc stays unparsed: preparation does nothing and the check
    // reports it unparsed, so the test below catches both cases.
    const QString importText = readTextFile(d.importFile.trimmed(), &ok);
    if (ok)
        doc.parse(importText);
    for (const QString& n : prepareImportDocument(doc).notes())
        emit logLine(n, false);
    const ImportCheck check = checkImportDocument(doc);
    out.problems = check.problems();
    for (const QString& p : out.problems)
        emit logLine(p, false);
    if (!ok || !doc.ok() || check.total() == 0) {
        // The well-formedness line is added only when the file was read but did not parse.
        out.error = (ok && !doc.ok() ? QStringLiteral("The import file is not well-formed XML: ") + d.importFile.trimmed() + QStringLiteral("\r\n")
                                     : QString())
            + QStringLiteral("Nothing to import: the file has no entry or entryFree in a <div type=\"entries\"> and no cit in a "
                             "<div type=\"examples\"> with an xml:id (TEI namespace).");
        return out;
    }
    const QString header = XmlDoc::serialise(doc.first(QStringLiteral("//tei:teiHeader")));
    // The skeleton gets the name as typed, with the serialised teiHeader of the first header in
    // the file.
    const QString skeleton = prepareSkeletonText(texts[2], d.name, header);
    writeTextFile(QDir::cleanPath(d.programDir + QStringLiteral("/tmp_del.xml")), skeleton);

    out.total = check.total();
    HttpClient http;
    {
        // The credentials hold until the closing brace of this block, for every request including
        // the profile fitting; the early returns inside the block clear them too.
        AdminAuth auth(http, d.adminUser, d.adminPassword);
        http.setContentType(d.contentType);
        http.setTransferEncoding(d.transferEncoding);
        // The marker document lives in the dictionary's __skel database.
        const QString marker = host + QStringLiteral("/rest/") + dict + QStringLiteral("__skel/") + unfinishedImportDocument();
        try {
            // (a resource that is not there is answered with an empty listing)
            out.resumed = http.get(marker).contains(QLatin1String("<importUnfinished"));
            if (out.resumed)
                emit logLine(QStringLiteral("Continuing the unfinished import of ") + dict, false);
        } catch (const HttpError&) {
            // no unfinished import of this name (or no answer: the first PUT below says so)
        }
        const QStringList suffixes{QStringLiteral("__prof"), QStringLiteral("__hist"), QStringLiteral("__lcks"), QStringLiteral("__skel")};
        const QStringList bodies{profile, texts[0], texts[1], skeleton};
        // The mark goes on right after the skeleton and comes off only when the load is complete.
        const QString mark = QStringLiteral("<importUnfinished file=\"%1\" records=\"%2\"/>")
                                 .arg(xmlEscaped(QFileInfo(d.importFile.trimmed()).fileName()))
                                 .arg(out.total);
        auto put = [&](const QString& url, const QString& body, const QString& what) {
            try {
                http.put(url, body);
                emit logLine(what, false);
                return true;
            } catch (const HttpError& e) {
                out.error = QStringLiteral("Unexpected error: ") + url + QStringLiteral("\r\n") + e.reason();
                return false;
            }
        };
        // The order is profile, history, locks, skeleton; the first failing PUT stops the run and
        // the rest are not sent. A resumed import sends all four again.
        for (int i = 0; i < suffixes.size(); ++i)
            if (!put(host + QStringLiteral("/rest/") + dict + suffixes[i], bodies[i], QStringLiteral("Created ") + dict + suffixes[i]))
                return out;
        // The marker's address lies inside __skel, so it can only follow that PUT. It records the
        // file name and the record total.
        if (!put(marker, mark, QStringLiteral("Marked ") + dict + QStringLiteral(" as unfinished until every record is loaded")))
            return out;
        // From here on, every return reports the import as unfinished until the mark is removed.
        out.unfinished = true;
        const bool loaded = loadPasses(d, doc, http, out);
        // Records the server answers as skipped count as present. Example: 600 records already
        // stored and 400 loaded now give present 1000.
        out.present = out.skipped;
        for (int n : out.loaded)
            out.present += n;
        if (!loaded) {
            out.error = (cancelled_ ? QStringLiteral("Import cancelled.\r\n") : out.firstFailure + QStringLiteral("\r\n"))
                + unfinishedImportMessage(dict, out.present, out.total);
            return out;
        }
        try {
            // The marker is deleted only after optimisation succeeds; if either request fails, the
            // mark stays on the server.
            emit logLine(http.post(host + QStringLiteral("/vrn_optimize/") + dict, QString()), false);
            http.del(marker);
        } catch (const HttpError& e) {
            out.error = QStringLiteral("Building the indexes failed: ") + e.reason() + QStringLiteral("\r\n")
                + unfinishedImportMessage(dict, out.present, out.total);
            return out;
        }
        out.unfinished = false;
        // A profile made from the program's template follows what the stored records hold (a
        // profile file of the user's own is kept as it is).
        if (fromTemplate) {
            try {
                const QString sampleText = fetchRecordSample(http, host, dict, 300);
                XmlDoc sample(sampleText);
                QStringList records;
                for (xmlNode* r : sample.select(QStringLiteral("/*/*")))
                    records << XmlDoc::serialiseStandalone(r);
                const DictionaryShape shape = findDictionaryShape(records, header);
                out.fitted = shape.report;
                for (const QString& l : shape.report)
                    emit logLine(QStringLiteral("Profile: ") + l, false);
                const QString fitted = fitProfileText(profile, shape);
                http.setContentType(d.contentType);
                http.setTransferEncoding(d.transferEncoding);
                http.put(host + QStringLiteral("/rest/") + dict + QStringLiteral("__prof"), fitted);
                out.profileText = fitted;
            } catch (const HttpError& e) {
                // A failed fit is only logged; profileText stays empty, and the unfitted profile
                // is used below.
                emit logLine(QStringLiteral("The profile could not be fitted to the records: ") + e.reason(), false);
            }
        }
    }
    if (out.profileText.isEmpty())
        out.profileText = profile;
    writeTextFile(QDir::cleanPath(d.programDir + QStringLiteral("/tmp_profile_del.xml")), out.profileText);
    // On a resumed import, skipped records are the ones stored earlier; otherwise they are
    // reported as taken ids.
    if (out.skipped > 0 && out.resumed)
        emit logLine(QStringLiteral("%1 records were on the server already").arg(out.skipped), false);
    else if (out.skipped > 0)
        out.problems << QStringLiteral("%1 records were skipped by the server (their xml:id is taken)").arg(out.skipped);
    out.created = true;
    out.seconds = clock.elapsed() / 1000.0;
    return out;
}

// The query takes the databases named dict or dict_<digits> and, in each, every root with an
// xml:id or else the root's children that have one. It picks m = min(n, count) of them at
// positions floor((i-1)n/m)+1; n 1000 and count 300 give 1, 4, 7, .... With no records the sample
// is empty.
QString fetchRecordSample(HttpClient& http, const QString& host, const QString& dict, int count)
{
    // The name is bound as a variable, never put into the query text.
    static const QString query = QStringLiteral(
        "declare variable $d external; declare variable $k external;"
        "let $parts := db:list()[. = $d or (starts-with(., $d || '_') and matches(substring(., string-length($d) + 2), '^[0-9]+$'))]"
        "let $recs := for $p in $parts for $root in db:open($p)/* return if ($root/@xml:id) then $root else $root/*[@xml:id] "
        "let $n := count($recs) let $m := min(($n, xs:integer($k))) "
        "return <sample n='{ $n }'>{ for $i in 1 to $m return $recs[xs:integer(($i - 1) * $n div $m) + 1] }</sample>");
    // Percent-encoding the query and the name keeps any "&", "=" or "#" in them from splitting the
    // parameters.
    return http.get(hostAddress(host) + QStringLiteral("/rest/?query=") + QString::fromLatin1(QUrl::toPercentEncoding(query))
                    + QStringLiteral("&$d=") + QString::fromLatin1(QUrl::toPercentEncoding(dict))
                    + QStringLiteral("&$k=") + QString::number(count));
}

// Returns false on cancellation or when a batch fails twice; batches sent before that stay on the
// server.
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
    // The regexes are compiled once: "loaded N" counts only at the start of the answer, "skipped
    // N" anywhere in it.
    static const QRegularExpression skippedRe(QStringLiteral("skipped (\\d+)"));
    static const QRegularExpression loadedRe(QStringLiteral("^loaded (\\d+)"));
    for (int p = 0; p < importPasses().size(); ++p) {
        const ImportPass& pass = importPasses()[p];
        const QList<xmlNode*> nodes = doc.select(pass.xpath);
        const int count = int(nodes.size());
        // Each pass gets a slot, even an empty one, so indices follow importPasses().
        out.loaded << 0;
        emit logLine(QStringLiteral("Processing %1 %2").arg(count).arg(pass.noun), false);
        if (count == 0) {
            if (p == 0)
                emit logLine(QStringLiteral("No entries with ") + pass.xpath, false);
            continue;
        }
        const QString address = hostOf(d) + QStringLiteral("/vrn_bulk_load/") + dict + QLatin1Char('/') + pass.type;
        QString batch;
        // One request, sent a second time when it fails; false when the second try fails too.
        // A retried batch whose first try reached the server is not stored twice: the server
        // skips ids it has.
        auto send = [&](int position) {
            emit progress(position, count);
            // The batch is cleared before the attempts, so a retry resends the same body and the
            // next records start a fresh batch.
            const QString body = QStringLiteral("<entries>") + batch + QStringLiteral("</entries>");
            batch.clear();
            for (int attempt = 0; attempt < 2; ++attempt) {
                try {
                    const QString answer = http.post(address, body);
                    emit batchAnswer(answer);
                    const auto m = loadedRe.match(answer);
                    if (m.hasMatch())
                        out.loaded[p] += m.captured(1).toInt();
                    const auto s = skippedRe.match(answer);
                    if (s.hasMatch())
                        out.skipped += s.captured(1).toInt();
                    return true;
                } catch (const HttpError& e) {
                    emit logLine(QStringLiteral("Bulk load failed: ") + e.reason(), false);
                    // The first failure counts a retry; a second failure ends the batch as failed.
                    if (attempt == 0) {
                        ++out.retries;
                        continue;
                    }
                    ++out.failedBatches;
                    out.firstFailure = e.reason();
                }
            }
            return false;
        };
        // With bulk 100, sends happen at i = 0 (one record), i = 100 (records 1 to 100) and so on;
        // progress reports i.
        for (int i = 0; i < count; ++i) {
            // Cancellation is checked before each record; a batch built but not yet sent is
            // dropped.
            if (cancelled_)
                return false;
            batch += XmlDoc::serialiseStandalone(nodes[i]);
            if (i % bulk == 0 && !send(i))
                return false;
        }
        if (cancelled_)
            return false;
        // The remaining records go out with position count, so progress ends at count of count.
        if (!batch.trimmed().isEmpty() && !send(count))
            return false;
    }
    return true;
}
