/*
 * Drives concurrent users against one dictionary over the HTTP front and checks what the server
 * kept. prepareDictLoad registers the users through the administrator's Basic credentials and
 * stores each writer's entries with value 0; runDictLoad hands the options to a Run, which starts
 * one thread per writer and reader until the deadline. Every request goes through dictLoadRequest
 * on a fresh loopback connection. Run records, under its mutex, each entry's last acknowledged
 * value and update count, and verifyDictLoad reads entries and histories back against them, so the
 * three are called in that order with the same options.
 */
#include "dictLoad.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrl>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

const QString teiNs = QStringLiteral("http://www.tei-c.org/ns/1.0");

// Users and writers in ids are numbered from 1, entries from 0: entryId(0, 2) is "w1e2";
// verifyDictLoad relies on this shape to find an entry's owner.
QString writerName(int i) { return QStringLiteral("w%1").arg(i + 1); }
QString readerName(int i) { return QStringLiteral("r%1").arg(i + 1); }
QString entryId(int writer, int k) { return QStringLiteral("w%1e%2").arg(writer + 1).arg(k); }

// The password is the uppercase hex SHA-256 of "pw-" plus the name, the same hash prepareDictLoad
// registers for that user.
QList<QPair<QByteArray, QByteArray>> autho(const QString& user)
{
    const QByteArray hash = QCryptographicHash::hash(("pw-" + user).toUtf8(), QCryptographicHash::Sha256).toHex().toUpper();
    return {{"autho", user.toUtf8() + ':' + hash}, {"Content-Type", "text/*"}};
}

// The id serves as xml:id and in the lemma text "lemma <id>", which the readers' wildcard query
// 'lemma.*' matches; the rev note carries the value that valueOf reads back.
QByteArray entryXml(const QString& id, int value)
{
    return QStringLiteral("<entry xmlns=\"%1\" xml:id=\"%2\"><form type=\"lemma\"><orth xml:lang=\"fa-Latn-x-dmg\">lemma %2</orth>"
                          "</form><note type=\"rev\">%3</note></entry>")
        .arg(teiNs, id)
        .arg(value)
        .toUtf8();
}

// The value of the rev note of a record text, -1 when there is none.
int valueOf(const QByteArray& xml)
{
    // Only the first rev note with plain digits counts, so a missing or non-numeric note yields
    // -1.
    static const QRegularExpression re(QStringLiteral("<note type=\"rev\">(\\d+)</note>"));
    const auto m = re.match(QString::fromUtf8(xml));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString encode(const QString& s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); }

class Run {
public:
    explicit Run(const DictLoadOptions& o) : o_(o) {}

    // Every entry is seeded with 0 before any thread starts, so verifyDictLoad, which walks
    // lastValue, also checks entries that were never updated.
    DictLoadResult go()
    {
        for (int w = 0; w < o_.writers; ++w)
            for (int k = 0; k < o_.entriesPerWriter; ++k) {
                result_.lastValue[entryId(w, k)] = 0;
                result_.updatesOf[entryId(w, k)] = 0;
            }
        QElapsedTimer t;
        t.start();
        // Threads test the deadline only before a new cycle, so a started cycle runs to its end
        // and the run may last somewhat longer than o.seconds.
        deadline_ = QDeadlineTimer(qint64(o_.seconds * 1000));
        std::vector<std::thread> threads;
        for (int w = 0; w < o_.writers; ++w)
            threads.emplace_back([this, w] { writer(w); });
        for (int r = 0; r < o_.readers; ++r)
            threads.emplace_back([this, r] { reader(r); });
        for (auto& th : threads)
            th.join();
        result_.seconds = t.elapsed() / 1000.0;
        // requests_ is atomic because call counts from every thread without taking the mutex.
        result_.requests = requests_;
        return result_;
    }

private:
    // One request of a user; false (and a failure) when the answer is not what the check wants.
    bool call(const QString& user, const QByteArray& method, const QString& path, const QByteArray& body,
              const std::function<bool(const DictLoadReply&)>& ok, DictLoadReply* out = nullptr)
    {
        // The request is counted and copied to out whether or not the check passes; only failures
        // take the mutex, and at most maxFailuresKept texts are kept, each body cut to 300 bytes
        // and its white space collapsed.
        const DictLoadReply r = dictLoadRequest(o_.port, method, path, body, autho(user));
        ++requests_;
        if (out)
            *out = r;
        if (ok(r))
            return true;
        QMutexLocker lock(&mutex_);
        ++result_.failures;
        if (result_.failureTexts.size() < o_.maxFailuresKept)
            result_.failureTexts << user + QStringLiteral(": ") + QString::fromLatin1(method) + QLatin1Char(' ') + path
                    + QStringLiteral(" -> ") + QString::number(r.status) + QLatin1Char(' ')
                    + QString::fromUtf8(r.body.left(300)).simplified();
        return false;
    }

    void writer(int w)
    {
        const QString user = writerName(w);
        const QString locks = QStringLiteral("/vrn_lock/%1__lcks/").arg(o_.dict);
        // Each writer cycles its own entries in turn: with 4 entries, n = 5 works on e1.
        for (int n = 0; !deadline_.hasExpired(); ++n) {
            const QString id = entryId(w, n % o_.entriesPerWriter);
            int expected;
            {
                QMutexLocker lock(&mutex_);
                // The map is shared with the other threads' updates, so even a writer's own value
                // is read under the mutex.
                expected = result_.lastValue[id];
            }
            // When the lock is refused the whole cycle is skipped (no read, update or unlock) and
            // the next n moves on to the next entry.
            if (!call(user, "POST", locks + id, {}, [&](const DictLoadReply& r) {
                    return r.status == 200 && r.body.startsWith("locked: " + id.toUtf8());
                }))
                continue;
            // A failed read is counted but the cycle goes on, still writing expected + 1.
            call(user, "GET", QStringLiteral("/vrn/%1/entry/%2").arg(o_.dict, id), {},
                 [&](const DictLoadReply& r) { return r.status == 200 && valueOf(r.body) == expected; });
            const int value = expected + 1;
            // Only a 200 with an empty body counts as acknowledged; a failed update leaves
            // lastValue unchanged, so the next read of that entry still expects the old value.
            if (call(user, "PUT", QStringLiteral("/vrn/%1/entry/%2").arg(o_.dict, id), entryXml(id, value),
                     [](const DictLoadReply& r) { return r.status == 200 && r.body.isEmpty(); })) {
                QMutexLocker lock(&mutex_);
                result_.lastValue[id] = value;
                ++result_.updatesOf[id];
                ++result_.updates;
            }
            // The unlock path names the user, and it is sent whether or not the update was
            // acknowledged.
            call(user, "DELETE", locks + user + QLatin1Char('/') + id, {},
                 [&](const DictLoadReply& r) { return r.status == 200 && r.body == "unlocked: " + id.toUtf8(); });
        }
    }

    void reader(int i)
    {
        const QString user = readerName(i);
        // the sample profile's lemma template and display string
        const QString q = QStringLiteral("declare namespace tei = 'http://www.tei-c.org/ns/1.0';collection('%1')"
                                         "//tei:form[@type='lemma']/tei:orth[. contains text 'lemma.*' using wildcards]")
                              .arg(o_.dict);
        const QString sel = QStringLiteral("//tei:form[@type=\"lemma\"]/tei:orth[@xml:lang=\"langid,\"],\"  [\",//tei:note[@type=\"rev\"],\"]\"");
        const QString list = QStringLiteral("/vrn/%1?q=%2&resSel=%3&langid=fa-Latn-x-dmg").arg(o_.dict, encode(q), encode(sel));
        const QString complete = QStringLiteral("/dict_complete_recs/%1?q=%2").arg(o_.dict, encode(q));
        const int all = o_.writers * o_.entriesPerWriter;
        for (int n = 0; !deadline_.hasExpired(); ++n) {
            // Readers rotate through a result list, complete records and a single record.
            switch (n % 3) {
            case 0:
                call(user, "GET", list, {}, [&](const DictLoadReply& r) {
                    // Every entry must appear once; the selector shows the rev note in brackets,
                    // so "[]" would mean a result without its value.
                    return r.status == 200 && r.body.count("<result ") == all && !r.body.contains("[]");
                });
                break;
            case 1:
                call(user, "GET", complete, {},
                     [&](const DictLoadReply& r) { return r.status == 200 && r.body.count("<entry ") == all; });
                break;
            default: {
                // n / 3 picks the record: with 3 writers and 4 entries, n = 14 gives 4, so w2e0.
                const QString id = entryId((n / 3) % o_.writers, (n / 3) % o_.entriesPerWriter);
                call(user, "GET", QStringLiteral("/vrn/%1/entry/%2").arg(o_.dict, id), {},
                     [](const DictLoadReply& r) { return r.status == 200 && valueOf(r.body) >= 0; });
            }
            }
        }
    }

    const DictLoadOptions o_;
    QDeadlineTimer deadline_;
    QMutex mutex_;
    std::atomic<qint64> requests_{0};
    DictLoadResult result_;
};

} // namespace

DictLoadReply dictLoadRequest(int port, const QByteArray& method, const QString& path, const QByteArray& body,
                              const QList<QPair<QByteArray, QByteArray>>& headers, int timeoutMs)
{
    // Each request closes its connection; Content-Length goes out for any body and for PUT and
    // POST even when empty, so a lock POST sends "Content-Length: 0".
    QByteArray req = method + ' ' + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port)
        + "\r\nConnection: close\r\n";
    for (const auto& h : headers)
        req += h.first + ": " + h.second + "\r\n";
    if (!body.isEmpty() || method == "PUT" || method == "POST")
        req += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    req += "\r\n" + body;

    DictLoadReply reply;
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    // No connection within 5 s leaves status 0.
    if (!s.waitForConnected(5000))
        return reply;
    s.write(req);
    QByteArray in;
    QDeadlineTimer deadline(timeoutMs);
    // The front always sends Content-Length and closes the connection after the answer.
    while (!deadline.hasExpired() && (s.state() == QAbstractSocket::ConnectedState || s.bytesAvailable())) {
        // The wait never drops to 0 ms, which would not wait at all.
        if (s.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))) || s.bytesAvailable())
            in += s.readAll();
        const int end = in.indexOf("\r\n\r\n");
        if (end < 0)
            continue;
        // The pattern needs "\r\n" before the header, which the status line's end supplies;
        // without a Content-Length the loop runs until the connection closes or the deadline
        // passes and returns status 0.
        static const QRegularExpression len(QStringLiteral("\r\ncontent-length:\\s*(\\d+)"), QRegularExpression::CaseInsensitiveOption);
        const auto m = len.match(QString::fromLatin1(in.left(end + 2)));
        if (m.hasMatch() && in.size() - end - 4 >= m.captured(1).toLongLong()) {
            // The status code is bytes 9 to 11 of "HTTP/1.1 200 OK", here 200.
            reply.status = in.mid(9, 3).toInt();
            reply.body = in.mid(end + 4, m.captured(1).toLongLong());
            return reply;
        }
    }
    return reply;
}

QString prepareDictLoad(const DictLoadOptions& o, const QString& adminUser, const QString& adminPassword)
{
    const QByteArray basic = "Basic " + (adminUser + QLatin1Char(':') + adminPassword).toUtf8().toBase64();
    QStringList users;
    for (int i = 0; i < o.writers; ++i)
        users << writerName(i);
    for (int i = 0; i < o.readers; ++i)
        users << readerName(i);
    for (const QString& u : users) {
        const QByteArray hash = QCryptographicHash::hash(("pw-" + u).toUtf8(), QCryptographicHash::Sha256).toHex().toUpper();
        const auto r = dictLoadRequest(o.port, "POST", QStringLiteral("/vrn_users"),
                                       "<user name=\"" + u.toUtf8() + "\" dict=\"" + o.dict.toUtf8() + "\" pw=\"" + hash + "\"/>",
                                       {{"Authorization", basic}, {"Content-Type", "application/xml"}});
        // A user may answer 200 or 201, while an entry must be created with 201; preparation stops
        // at the first failure and reports it.
        if (r.status != 200 && r.status != 201)
            return QStringLiteral("user %1: %2 %3").arg(u).arg(r.status).arg(QString::fromUtf8(r.body));
    }
    for (int w = 0; w < o.writers; ++w)
        for (int k = 0; k < o.entriesPerWriter; ++k) {
            const auto r = dictLoadRequest(o.port, "POST", QStringLiteral("/vrn/%1/entry").arg(o.dict), entryXml(entryId(w, k), 0),
                                           autho(writerName(w)));
            if (r.status != 201)
                return QStringLiteral("entry %1: %2 %3").arg(entryId(w, k)).arg(r.status).arg(QString::fromUtf8(r.body));
        }
    return {};
}

DictLoadResult runDictLoad(const DictLoadOptions& o)
{
    return Run(o).go();
}

QStringList verifyDictLoad(const DictLoadOptions& o, const DictLoadResult& r)
{
    QStringList out;
    for (auto it = r.lastValue.cbegin(); it != r.lastValue.cend(); ++it) {
        const QString& id = it.key();
        // The owner comes from the digits between "w" and the first "e": "w12e3" gives "w12".
        const QString owner = QStringLiteral("w") + id.mid(1, id.indexOf(QLatin1Char('e')) - 1);
        const auto rec = dictLoadRequest(o.port, "GET", QStringLiteral("/vrn/%1/entry/%2").arg(o.dict, id), {}, autho(owner));
        if (rec.status != 200 || valueOf(rec.body) != it.value())
            out << QStringLiteral("%1: stored %2, last acknowledged %3").arg(id).arg(valueOf(rec.body)).arg(it.value());
        const auto hist = dictLoadRequest(o.port, "GET", QStringLiteral("/vrn_hist/%1/%2").arg(o.dict, id), {}, autho(owner));
        // Each result in the history is one version, and their count must equal the acknowledged
        // updates of the entry.
        const int versions = int(hist.body.count("<result "));
        if (hist.status != 200 || versions != r.updatesOf.value(id))
            out << QStringLiteral("%1: %2 versions for %3 updates").arg(id).arg(versions).arg(r.updatesOf.value(id));
    }
    return out;
}
