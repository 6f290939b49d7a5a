/*
 * Administers a BaseX HTTP server over its REST interface: listing databases, dropping one and
 * fetching dictionary statistics. listDatabases sends an authenticated GET of /rest/ and turns
 * each database element into a line of a right-aligned size and a name. A second query then marks
 * lines that belong to dictionaries whose import is unfinished. AdminAuth puts the user's
 * credentials on the shared HttpClient only for the scope of one operation. Later functions
 * recover names from those lines with dbNameOfLine.
 */
#include "dbList.h"

#include "xmlDoc.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

#include <libxml/tree.h>

QString hostAddress(const QString& host)
{
    QString h = host.trimmed();
    // Trailing slashes are removed so that appending "/rest/" gives "host/rest/" rather than
    // "host//rest/".
    while (h.endsWith(QLatin1Char('/')))
        h.chop(1);
    return h;
}

bool isDatabaseName(const QString& name)
{
    // The first character may not be a dot, so "dict_1" matches while ".x", "a b" and the empty
    // name do not.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9_.-]*$"));
    return re.match(name).hasMatch();
}

AdminAuth::AdminAuth(HttpClient& http, const QString& user, const QString& password) : http_(http)
{
    // The client is shared: credentials stay set until the destructor clears them, so every
    // request made while an AdminAuth is alive is sent with them.
    http_.setCredentials(user, password);
    http_.setBasicAuthentication(true);
}

AdminAuth::~AdminAuth()
{
    http_.setBasicAuthentication(false);
    http_.setCredentials(QString(), QString());
}

QString formatDbSize(qint64 bytes)
{
    // Negative sizes show as 0. Dots are inserted from the right every three digits, so 1234567
    // becomes "1234.567" and then "1.234.567".
    QString digits = QString::number(bytes < 0 ? 0 : bytes);
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char('.'));
    return digits;
}

QString dbListLine(qint64 bytes, const QString& name)
{
    // Longer sizes are not cut, because rightJustified only pads and never truncates.
    return formatDbSize(bytes).rightJustified(15, QLatin1Char(' ')) + QLatin1Char(' ') + name;
}

QString dbNameOfLine(const QString& line)
{
    const QString t = line.trimmed();
    const int blank = t.indexOf(QLatin1Char(' '));
    // A line with no space is taken whole; otherwise the name is the first word after the size, so
    // a mark appended after it is ignored. For example, "  1.234 dict   [import unfinished]" gives
    // "dict".
    return blank < 0 ? t : t.mid(blank + 1).trimmed().section(QLatin1Char(' '), 0, 0);
}

QString unfinishedImportDocument() { return QStringLiteral("import-unfinished.xml"); }

QString unfinishedImportMark() { return QStringLiteral("   [import unfinished]"); }

namespace {

// The dictionaries whose skeleton database holds the unfinished-import document (one query).
QStringList unfinishedImports(HttpClient& http, const QString& host)
{
    // Keeps the "__skel" databases holding the document and drops their last 6 characters (the
    // length of "__skel") to get dictionary names, joined by spaces.
    const QString query = QStringLiteral("string-join(db:list()[ends-with(., '__skel')][db:exists(., '%1')]"
                                         " ! substring(., 1, string-length(.) - 6), ' ')")
                              .arg(unfinishedImportDocument());
    try {
        return http.get(hostAddress(host) + QStringLiteral("/rest/?query=") + QString::fromLatin1(QUrl::toPercentEncoding(query)))
            .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    } catch (const HttpError&) {
        return {};  // the list is shown without the marks
    }
}

// Whether a database belongs to dictionary dict: D, D__skel and the parts D_1, D_2, ...
bool belongsTo(const QString& name, const QString& dict)
{
    static const QRegularExpression part(QStringLiteral("^_\\d+$"));
    // Examples with dict "d": "d", "d__skel", "d_1" and "d_12" belong; "d_a" and "dx" do not.
    if (name == dict || name == dict + QStringLiteral("__skel"))
        return true;
    return name.startsWith(dict) && part.match(name.mid(dict.size())).hasMatch();
}

} // namespace

bool hasAdminSuffix(const QString& name)
{
    // These are substring tests anywhere in the name, with one underscore, so "d__skel" matches
    // and so does a name like "my_index".
    for (const char* s : {"_hist", "_ind", "_skel", "_lcks", "_prof"})
        if (name.contains(QLatin1String(s)))
            return true;
    return false;
}

bool isCompanionName(const QString& name)
{
    // Unlike hasAdminSuffix this needs a double underscore, so "d_hist" is not a companion name.
    for (const char* s : {"__hist", "__lcks", "__prof", "__skel", "__ind"})
        if (name.contains(QLatin1String(s)))
            return true;
    return false;
}

QString DbListing::emptyMessage() const
{
    if (!lines.isEmpty())
        return QString();
    // A refusal (denied without failed) gets the same text as an empty but successful listing.
    return failed ? QStringLiteral("Is Basex-http running?") : QStringLiteral("No results!\r\n   Check address and credentials.");
}

DbListing listDatabases(HttpClient& http, const QString& host, const QString& user, const QString& password,
                        bool noSuffixes, const std::function<void(const QString&)>& log)
{
    DbListing out;
    const QString url = hostAddress(host) + QStringLiteral("/rest/");
    if (log) {
        log(QStringLiteral("Trying to get list of dictionaries"));
        log(url);
    }
    AdminAuth auth(http, user, password);
    QString answer;
    try {
        answer = http.get(url);
    } catch (const HttpError& e) {
        // An HTTP error whose body mentions "denied" in any case is a refusal; any other error,
        // including no connection, sets failed.
        if (e.body().contains(QLatin1String("denied"), Qt::CaseInsensitive))
            out.denied = true;
        else
            out.failed = true;
        return out;
    }
    // This test on a successful answer is case-sensitive, unlike the one on the error body above.
    if (answer.contains(QLatin1String("denied"))) {
        out.denied = true;
        return out;
    }
    XmlDoc doc;
    if (!doc.parse(answer)) {
        out.failed = true;
        return out;
    }
    // Matching by local-name() finds database elements whether or not the answer puts them in a
    // namespace.
    for (xmlNode* db : doc.select(QStringLiteral("//*[local-name()='database']"))) {
        const QString name = XmlDoc::textOf(db).trimmed();
        if (name.isEmpty() || (noSuffixes && hasAdminSuffix(name)))
            continue;
        out.lines << dbListLine(XmlDoc::attribute(db, QStringLiteral("size")).toLongLong(), name);
    }
    // auth is still in scope, so this query also runs with the user's credentials; its failure
    // only leaves the marks out.
    out.unfinished = unfinishedImports(http, host);
    for (QString& line : out.lines) {
        const QString name = dbNameOfLine(line);
        if (std::any_of(out.unfinished.cbegin(), out.unfinished.cend(), [&](const QString& d) { return belongsTo(name, d); }))
            line += unfinishedImportMark();
    }
    return out;
}

QStringList namesStartingWith(const DbListing& listing, const QString& prefix)
{
    QStringList names;
    for (const QString& line : listing.lines) {
        // Compares bare names, so size columns and unfinished-import marks do not affect the
        // prefix test.
        const QString name = dbNameOfLine(line);
        if (name.startsWith(prefix))
            names << name;
    }
    return names;
}

QString dropDatabase(HttpClient& http, const QString& host, const QString& name, const QString& user,
                     const QString& password)
{
    AdminAuth auth(http, user, password);
    try {
        // Returns the server's answer body on success and the error's reason on failure, so the
        // caller gets text in either case.
        return http.del(hostAddress(host) + QStringLiteral("/rest/") + name.trimmed());
    } catch (const HttpError& e) {
        return e.reason();
    }
}

QString fillEmptyWhen(const QString& text, const QDate& date)
{
    QString t = text;
    // Every empty when attribute is filled, e.g. when="" becomes when="2024-05-01" in yyyy-MM-dd
    // form; non-empty ones are left as they are.
    return t.replace(QStringLiteral("when=\"\""), QStringLiteral("when=\"") + date.toString(QStringLiteral("yyyy-MM-dd"))
                                                       + QLatin1Char('"'));
}

QString dictionaryStatistics(HttpClient& http, const QString& host, const QString& statsPath, const QString& db,
                             const QDate& today)
{
    // The path is host/statsPath/db with the name trimmed, and no AdminAuth is set up here.
    return fillEmptyWhen(http.get(hostAddress(host) + QLatin1Char('/') + statsPath + QLatin1Char('/') + db.trimmed()), today);
}
