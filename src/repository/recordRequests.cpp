/*
 * Builds the REST addresses for records by joining the base, path, database, index and id with
 * "/", and sends them through a shared HttpClient. Requests made for a user first replace all
 * custom headers with a single "autho" header of "user:password". That header then stays on the
 * client for later requests, such as getVRNRecord, until another call replaces it. A request that
 * needs its own content type sets it for that call only through ContentTypeFor. Answers come back
 * as text, and several calls also hand back the address they used, through an out-parameter or a
 * log callback.
 */
#include "recordRequests.h"

#include "apputil.h"
#include "xmlDoc.h"

namespace {

QString join(std::initializer_list<QString> parts)
{
    QStringList l(parts);
    return l.join(QLatin1Char('/'));
}

// Sets a content type for one request and restores the client's own afterwards.
class ContentTypeFor {
public:
    ContentTypeFor(HttpClient& http, const QString& type)
        : http_(http)
        , saved_(http.contentType())
    {
        http_.setContentType(type);
    }
    ~ContentTypeFor() { http_.setContentType(saved_); }

private:
    HttpClient& http_;
    QString saved_;
};

void setAuthoRaw(HttpClient& http, const QString& user, const QString& pw)
{
    // Every other custom header is dropped, so only this autho header is sent. User and password
    // are used exactly as passed; each caller decides what to trim.
    http.clearCustomHeaders();
    http.addCustomHeader(QStringLiteral("autho"), user + QLatin1Char(':') + pw);
}

} // namespace

QString recordType(const QString& xml)
{
    // The name of the first start tag; declarations, comments and processing instructions skipped.
    qsizetype i = 0;
    QString name;
    while ((i = xml.indexOf(QLatin1Char('<'), i)) >= 0) {
        const QChar next = i + 1 < xml.size() ? xml.at(i + 1) : QChar();
        // "<?", "<!" and "</" are skipped one character at a time, and the search for the next '<'
        // continues.
        if (next == QLatin1Char('?') || next == QLatin1Char('!') || next == QLatin1Char('/')) {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        // The name ends at whitespace, '>' or '/', so "<entry/>" gives "entry". A namespace prefix
        // is kept, as in "tei:entry".
        while (j < xml.size() && !xml.at(j).isSpace() && xml.at(j) != QLatin1Char('>') && xml.at(j) != QLatin1Char('/'))
            ++j;
        name = xml.mid(i + 1, j - i - 1);
        break;
    }
    if (name == QLatin1String("teiHeader"))
        return QStringLiteral("header");
    if (name == QLatin1String("cit"))
        return QStringLiteral("example");
    // A text with no start tag gives an empty type.
    return name;
}

void setAutho(HttpClient& http, const QString& user, const QString& pw)
{
    setAuthoRaw(http, user.trimmed(), pw.trimmed());
}

QString getVRNRecord(HttpClient& http, const QString& url, const QString& path, const QString& dict,
                     const QString& index, const QString& id, QString* sURL)
{
    const QString address = join({url, path, dict, index, id});
    // The address is stored before the request, so the caller has it even when get raises.
    if (sURL)
        *sURL = address;
    return http.get(address);
}

QString getVRNRecord(HttpClient& http, const QString& url, const QString& path, const QString& dict,
                     const QString& index, const QString& id, const RequestLog& log)
{
    const QString address = join({url, path, dict, index, id});
    if (log)
        log(address);
    return http.get(address);
}

QString createVRNRecord(HttpClient& http, const QString& url, const QString& path, const QString& dict,
                        const QString& index, const QString& data, const QString&, const QString&)
{
    // Blank data is refused without sending a request.
    if (data.trimmed().isEmpty())
        return QStringLiteral("Empty string");
    ContentTypeFor ct(http, QStringLiteral("text/*"));
    return http.post(join({url, path, dict, index}), data);
}

QString updateVRNRecord(HttpClient& http, const QString& url, const QString& path, const QString& dict,
                        const QString& index, const QString& id, const QString& data, const QString& user,
                        const QString& pw, QString* uri, const QString& version)
{
    setAutho(http, user, pw);
    QString address = join({url, path, dict, index, id});
    // The version is added unencoded as a query parameter, and uri receives the address with it
    // included.
    if (!version.isEmpty())
        address += QStringLiteral("?version=") + version;
    if (uri)
        *uri = address;
    return http.put(address, data);
}

QString deleteVRNRecord(HttpClient& http, const QString& url, const QString& path, const QString& dict,
                        const QString& index, const QString& id, const QString& user, const QString& pw)
{
    setAutho(http, user, pw);
    return http.del(join({url, path, dict, index, id}));
}

QString getVRNHistRecord(HttpClient& http, const QString& url, const QString& path, const QString& dict,
                         const QString& index, const QString& id, const QString& dt, QString* uri)
{
    const QString address = join({url, path, dict, index, id, dt});
    if (uri)
        *uri = address;
    return http.get(address);
}

QString getVRNHistoryStrings(HttpClient& http, const QString& url, const QString& path, const QString& dict,
                             const QString& id)
{
    return http.get(ownEncodeUrl_(join({url, path, dict, id})));
}

QString getVRNRecords(HttpClient& http, const QString& url, const QString& path, const QString& dict,
                      const QString& query, const QString& langid, const QString& resSel, const QString& user,
                      const QString& pw, QString* sHTTP)
{
    // Only the password is trimmed here. The query and resSel are placed as given, so they must
    // already be encoded, as createBasexQuery and resultSelectorFromDisplayString make them; only
    // langid is encoded here.
    setAuthoRaw(http, user, pw.trimmed());
    const QString address = join({url, path, dict}) + QStringLiteral("?q=") + query + QStringLiteral("&resSel=") + resSel
                            + QStringLiteral("&langid=") + encodeQueryValue(langid);
    if (sHTTP)
        *sHTTP = address;
    return http.get(address);
}

QString getFullVRNRecords(HttpClient& http, const QString& url, const QString& path, const QString& dict,
                          const QString& query, const QString& user, const QString& pw, QString* sHTTP)
{
    setAutho(http, user, pw);
    const QString address = join({url, path, dict}) + QStringLiteral("?q=") + query;
    if (sHTTP)
        *sHTTP = address;
    return http.get(address);
}

QString getTEIHeader(HttpClient& http, const QString& url, const QString& dict, const QString& user,
                     const QString& pw, QString* sHTTP)
{
    // The header always lives at vrn/<dict>/header/dictHeader. The user is trimmed here but the
    // password is not.
    setAuthoRaw(http, user.trimmed(), pw);
    const QString address = join({url, QStringLiteral("vrn"), dict, QStringLiteral("header"), QStringLiteral("dictHeader")});
    if (sHTTP)
        *sHTTP = address;
    return http.get(address);
}

QString putTEIHeader(HttpClient& http, const QString& url, const QString& dict, const QString& data,
                     const QString& user, const QString& pw, QString* sHTTP)
{
    setAutho(http, user, pw);
    const QString address = join({url, QStringLiteral("vrn"), dict, QStringLiteral("header"), QStringLiteral("dictHeader")});
    if (sHTTP)
        *sHTTP = address;
    ContentTypeFor ct(http, QStringLiteral("application/xml"));
    try {
        return http.put(address, data);
    } catch (const HttpError& e) {
        // Connection failures still raise. Any other refusal returns its reason, so callers can
        // tread an empty result as success.
        if (e.isConnectionError())
            throw;
        // An empty answer would read as success to the caller.
        return e.reason();
    }
}

bool isExistingBasexID(HttpClient& http, const QString& url, const QString& path, const QString& id,
                       const QString& dict)
{
    // The database comes before the id in the address, although the parameters are in the other
    // order.
    const QString answer = http.get(join({url, path, dict, id}));
    if (answer.trimmed().isEmpty())
        return false;
    XmlDoc doc;
    if (!doc.parse(answer))
        return false;
    bool ok = false;
    // True only when //result holds an integer above zero: "<result>3</result>" gives true, while
    // 0, an answer that is not a number, or one that does not parse gives false.
    const qlonglong n = doc.text(QStringLiteral("//result")).trimmed().toLongLong(&ok);
    return ok && n > 0;
}

QString validateSnippet(HttpClient& http, const QString& url, const QString& path, const QString& s)
{
    // The snippet goes out with whatever content type the client has at that moment.
    return http.post(join({url, path}), s);
}

QString getHeaderStatistics(HttpClient& http, const QString& url, const QString& dict)
{
    return http.get(join({url, QStringLiteral("vrn_stats"), dict}));
}
