/*
 * Reads records from the dictionary server through the shared HTTP client and turns the answers
 * into record texts. Both readers clear error_ first, turn an HttpError into its reason, then
 * treat an unparsable answer or an "error" root element as failure, so after each call error()
 * describes only that call and is empty on success.
 */
#include "dictionaryReader.h"

#include "apputil.h"
#include "httpClient.h"
#include "recordRequests.h"
#include "xmltext.h"

#include <QUrl>

DictionaryReader::DictionaryReader(HttpClient& http, const QString& rest, const QString& user, const QString& pwHash)
    : http_(http), rest_(rest.trimmed()), user_(user.trimmed()), pwHash_(pwHash)
{
    while (rest_.endsWith(QLatin1Char('/')))
        rest_.chop(1);
}

namespace {

// The server answers a refused "autho" with an error element instead of an error status.
QString refusal(const XmlDocument& doc)
{
    const XmlNode root = doc.documentElement();
    return root && root.name() == QLatin1String("error") ? root.text() : QString();
}

} // namespace

bool DictionaryReader::findRecords(const QString& dict, const QString& query, QStringList& records)
{
    // Cleared first, so a failed call leaves no records from an earlier one.
    records.clear();
    error_.clear();
    QString answer;
    try {
        answer = getFullVRNRecords(http_, rest_, QStringLiteral("dict_complete_recs"), dict, encodeQueryValue(query),
                                   user_, pwHash_);
    } catch (const HttpError& e) {
        error_ = e.reason();
        return false;
    }
    const XmlDocument doc = cxd(answer);
    if (doc.hasParseError()) {
        error_ = parseError(doc);
        return false;
    }
    error_ = refusal(doc);
    if (!error_.isEmpty())
        return false;
    // Each child of the root element is one record, kept as its own serialized text.
    for (const XmlNode& rec : sns(doc, QStringLiteral("/*/*")))
        records << rec.xml();
    return true;
}

QString DictionaryReader::record(const QString& dict, const QString& id)
{
    error_.clear();
    QString answer;
    try {
        setAutho(http_, user_, pwHash_);
        // The id comes from a link in a page: as one path segment it cannot reach another route.
        answer = getVRNRecord(http_, rest_, QStringLiteral("vrn"), QString::fromLatin1(QUrl::toPercentEncoding(dict)),
                              QStringLiteral("any"), QString::fromLatin1(QUrl::toPercentEncoding(id)));
    } catch (const HttpError& e) {
        error_ = e.reason();
        return {};
    }
    const XmlDocument doc = cxd(answer);
    // An unparsable answer or one without a root element counts as no such record.
    if (doc.hasParseError() || !doc.documentElement()) {
        error_ = QStringLiteral("no record ") + id + QStringLiteral(" in ") + dict;
        return {};
    }
    error_ = refusal(doc);
    return error_.isEmpty() ? doc.documentElement().xml() : QString();
}
