#pragma once
// Creating a dictionary on the server from a TEI file: the profile, history, lock and skeleton
// databases, then the entries in bulk load requests of "Bulk Upload Size" elements (the server
// spreads them over the entry databases). The work runs on a thread of its own, so the window
// that started it stays responsive; progress, log lines and the outcome arrive as signals.
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>

class QThread;
class XmlDoc;
class HttpClient;

// What the "New Dictionary" page hands over.
struct NewDictionary {
    QString host;
    QString name;            // as typed: trimmed in addresses, as it is in the profile and skeleton
    QString importFile;
    QString profileFile;     // an existing file, else the program's BaseX profile template
    QString isoLabel;
    QString contentType;
    QString transferEncoding;
    QString splitEvery;
    QString adminUser;
    QString adminPassword;
    qint64 bulkSize = 100;   // a number below 1 other than 0 sends each entry alone
    QString programDir;      // templates below it; tmp_profile_del.xml and tmp_del.xml written there
};

// Why the page refuses to start; empty when it may.
QString newDictionaryRefusal(const NewDictionary& d);

// The profile template with the dictionary's values put in.
QString prepareProfileText(const QString& templ, const NewDictionary& d);
// The skeleton template with the dictionary name and the import file's teiHeader put in.
QString prepareSkeletonText(const QString& templ, const QString& dictName, const QString& header);
// Elements per request of one pass: 1, then bulk, ..., then the rest.
QList<int> bulkBatchSizes(int count, qint64 bulk);

// One pass over the import file's records of one kind.
struct ImportPass {
    QString xpath;
    QString type;    // the record type in the bulk load address
    QString noun;    // "entries" or "examples" in the log
};
const QList<ImportPass>& importPasses();

// What preparing the import file did to it (in memory; the file stays as it is).
struct ImportPreparation {
    int idsGiven = 0;              // entries that had no xml:id and got one
    QString firstIdGiven;
    int groups = 0;                // superEntry groups whose entries now point to each other
    // One line per change, for the log.
    QStringList notes() const;
};
// Takes a TEI dictionary as it is published: the records are the entry and entryFree elements
// anywhere in the text (directly in the body, in divs of any type, in superEntry groups), not
// those nested in another entry. A record without xml:id gets "e<position>_<headword>" (its
// position among the file's entries, the letters, digits, "_", "-" and "." of its first orth;
// an id the file uses already gets "_2", "_3", ...), the same ids as
// templates/prepare_tei_import.xslt gives. The entries of a superEntry are loaded as records of
// their own; each gets <xr type="superEntry"> with a ptr to every other entry of its group.
ImportPreparation prepareImportDocument(XmlDoc& doc);

// What the import file holds beside the records that can be loaded.
struct ImportCheck {
    bool parsed = false;
    QList<int> counts;             // per pass
    int withoutId = 0;             // records that carry no xml:id (examples: ids are not made for them)
    QString firstWithoutId;        // the headword of the first of them
    QStringList danglingRefs;      // "#id" targets naming no xml:id of the file
    QStringList refsWithoutHash;   // targets naming an id but without the "#"
    int total() const;
    // One line per problem, for the log and the closing message.
    QStringList problems() const;
};
ImportCheck checkImportDocument(const XmlDoc& doc);

// The profile file for a new dictionary: profiles/<name>.xml below the program folder.
QString newProfilePath(const QString& programDir, const QString& dictName);

// "D not created: N of M entries loaded; Create again with the same name to load the rest".
QString unfinishedImportMessage(const QString& dict, int present, int total);

struct ImportOutcome {
    bool created = false;          // every record of the file is on the server and indexed
    QString error;                 // why nothing (more) was done; shown to the user
    bool unfinished = false;       // stopped midway: the server marks the dictionary unfinished
    bool resumed = false;          // an unfinished import of the same name was taken up
    int present = 0;               // records of the file on the server (loaded now or before)
    int total = 0;                 // records of the file to load
    QStringList problems;          // from checkImportDocument and the server's skipped records
    QList<int> loaded;             // records the server took, per pass
    int skipped = 0;               // records the server skipped (duplicate or taken ids)
    int retries = 0;               // bulk load requests sent a second time
    QStringList fitted;            // what the profile fitted to the stored records found
    QString profileText;           // the dictionary's profile as stored on the server
    int failedBatches = 0;
    QString firstFailure;
    double seconds = 0;
};

class DictionaryImport : public QObject {
    Q_OBJECT
public:
    explicit DictionaryImport(QObject* parent = nullptr);
    // Stops a running import after its current request and waits for it.
    ~DictionaryImport() override;

    // Starts the work on its own thread; false when an import is still running. The caller
    // opens the log section ("Creating dictionary: "). A bulk load request that fails is sent
    // once more; when it fails again the import stops there, and the dictionary stays marked
    // unfinished on the server until an import of the same name has loaded the rest.
    bool start(const NewDictionary& d);
    bool running() const;
    // Stops a running import before its next request; it ends as an unfinished import.
    void cancel() { cancelled_ = true; }

signals:
    void logLine(const QString& line, bool isEnd);
    void progress(int position, int count);
    // The server's answer to one bulk load request.
    void batchAnswer(const QString& answer);
    void finished(const ImportOutcome& outcome);

private:
    ImportOutcome run(const NewDictionary& d);
    bool loadPasses(const NewDictionary& d, const XmlDoc& doc, class HttpClient& http, ImportOutcome& out);

    QThread* thread_ = nullptr;
    std::atomic<bool> cancelled_{false};
};

// Up to count records of the dictionary's entry databases as stored, spread evenly over them,
// as one <sample n="all records"> element (administrator credentials on http). Raises HttpError.
QString fetchRecordSample(HttpClient& http, const QString& host, const QString& dict, int count);

Q_DECLARE_METATYPE(ImportOutcome)
