/*
 * Serves the REST subset under /rest. handleRest splits the path into a database and a resource
 * path, checks Basic credentials, sorts the query parameters and takes a pooled session as that
 * user. restRequest then dispatches on the HTTP method to runQuery, the database listing,
 * getResource, put or del, each working through the session's command, query and streamCommand
 * calls. DiscardIfChanged either restores a session it altered with CLOSE or discards it, and
 * statusForError and serverError map the server's errors to HTTP statuses.
 */
#include "restService.h"
#include "credentialCheck.h"
#include "databasePins.h"

#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <optional>

namespace {

// These names count as serialization parameters; classify and parsePostDocument look them up
// lowercased.
const QSet<QString>& serializationParams()
{
    static const QSet<QString> s = {
        QStringLiteral("method"), QStringLiteral("media-type"), QStringLiteral("indent"), QStringLiteral("encoding"),
        QStringLiteral("omit-xml-declaration"), QStringLiteral("item-separator"), QStringLiteral("standalone"),
        QStringLiteral("doctype-public"), QStringLiteral("doctype-system"), QStringLiteral("cdata-section-elements"),
        QStringLiteral("version"), QStringLiteral("html-version"), QStringLiteral("byte-order-mark"),
        QStringLiteral("escape-uri-attributes"), QStringLiteral("include-content-type"),
        QStringLiteral("normalization-form"), QStringLiteral("suppress-indentation"),
        QStringLiteral("undeclare-prefixes"), QStringLiteral("json"), QStringLiteral("csv"),
        QStringLiteral("newline"), QStringLiteral("limit"), QStringLiteral("tabulator"), QStringLiteral("indents"),
        QStringLiteral("allow-duplicate-names"), QStringLiteral("json-node-output-method")};
    return s;
}

// Main options a request may set for its own session.
const QSet<QString>& mainOptions()
{
    // A URL parameter outside this set becomes a variable binding in classify, while a POST
    // document's unknown option is an error.
    static const QSet<QString> s = {
        QStringLiteral("chop"), QStringLiteral("stripns"), QStringLiteral("mixupdates"), QStringLiteral("intparse"),
        QStringLiteral("dtd"), QStringLiteral("xinclude"), QStringLiteral("stripws"), QStringLiteral("addcache"),
        QStringLiteral("parser"), QStringLiteral("textindex"), QStringLiteral("attrindex"),
        QStringLiteral("tokenindex"), QStringLiteral("ftindex"), QStringLiteral("updindex"),
        QStringLiteral("autooptimize"), QStringLiteral("maxlen"), QStringLiteral("maxcats"),
        QStringLiteral("language"), QStringLiteral("stemming"), QStringLiteral("casesens"),
        QStringLiteral("diacritics"), QStringLiteral("ftinclude"), QStringLiteral("textinclude"),
        QStringLiteral("attrinclude"), QStringLiteral("tokeninclude"), QStringLiteral("splitsize"),
        QStringLiteral("addraw"), QStringLiteral("skipcorrupt"), QStringLiteral("createfilter"),
        QStringLiteral("addarchives"), QStringLiteral("csvparser"), QStringLiteral("jsonparser"),
        QStringLiteral("htmlparser"), QStringLiteral("textparser"), QStringLiteral("queryinfo")};
    return s;
}

// Database names that are safe inside a command: no blanks, separators or wildcards.
bool validDbName(const QString& name)
{
    // For example, "db-1" and "a+b" pass while "a b" and "a/b" fail; an empty name fails because
    // the class needs at least one character.
    static const QRegularExpression re(QStringLiteral("^[\\p{L}\\p{N}_\\-.+=~!#$%^&()\\[\\]{}@']+$"));
    return re.match(name).hasMatch();
}

// Control characters can't travel in the protocol's strings; \x01 and \x02 would split bound values.
QByteArray protocolValue(const QString& v)
{
    QByteArray b = v.toUtf8();
    // Bytes 0, 1 and 2 are dropped, not escaped, so a value that contains them arrives shortened.
    b.removeIf([](char c) { return c == 0 || c == 1 || c == 2; });
    return b;
}

HttpResponse unauthorized(const QString& text)
{
    HttpResponse r = HttpResponse::text(401, text + QLatin1Char('\n'));
    // The challenge header makes clients retry with Basic credentials.
    r.addHeader("WWW-Authenticate", "Basic realm=\"BaseX\"");
    return r;
}

// The status for an error message from the database server.
int statusForError(const QString& msg)
{
    // Matching is on the message text. For example, "Database 'x' was not found." gives 404, "No
    // write permission" gives 403, an interruption or timeout gives 460, and anything else gives
    // 500.
    if (msg.contains(QLatin1String("was not found")) || msg.contains(QLatin1String("not found.")))
        return 404;
    static const QRegularExpression noPermission(QStringLiteral("No \\w+ permission"));
    if (msg.contains(QLatin1String("permission needed")) || msg.contains(noPermission))
        return 403;
    if (msg.contains(QLatin1String("Interrupted")) || msg.contains(QLatin1String("timeout")))
        return 460;
    return 500;
}

HttpResponse serverError(BasexSession* s, const QString& msg)
{
    // For a broken session the message text is not consulted: a timeout gives 504 and anything
    // else 502.
    if (s->broken())
        return HttpResponse::text(s->timedOut() ? 504 : 502, msg + QLatin1Char('\n'));
    return HttpResponse::text(statusForError(msg), msg + QLatin1Char('\n'));
}

bool isXmlType(const QByteArray& contentType)
{
    // Only the media type before ";" counts, lowercased, and a missing Content-Type is taken as
    // XML.
    const QByteArray t = contentType.split(';').first().trimmed().toLower();
    return t.isEmpty() || t == "text/xml" || t == "application/xml" || t.endsWith("+xml");
}

// The parser BaseX uses for a non-XML body, or empty for a binary.
QString parserFor(const QByteArray& contentType)
{
    // For example, "application/ld+json" gives json, "text/plain" gives text, and "image/png"
    // gives empty, i.e. binary.
    const QByteArray t = contentType.split(';').first().trimmed().toLower();
    if (t == "application/json" || t.endsWith("+json"))
        return QStringLiteral("json");
    if (t == "text/csv" || t.endsWith("/comma-separated-values"))
        return QStringLiteral("csv");
    if (t == "text/html")
        return QStringLiteral("html");
    if (t.startsWith("text/"))
        return QStringLiteral("text");
    return {};
}

// Holds everything a REST request asks for, gathered from the URL's query and, for POST, from the
// body's document. A non-empty error stops the request with 400.
struct Params {
    QList<QPair<QString, QString>> serialization;
    QList<QPair<QString, QString>> options;
    QList<BasexBinding> bindings;
    QString operation, operand, context;
    QString error;
};

Params classify(const HttpRequest& req)
{
    Params p;
    QStringList ops;
    for (const auto& [name, value] : req.query) {
        const QString lower = name.toLower();
        // Names match case-insensitively. Each operation parameter overwrites the operation and
        // operand, and more than one of them makes the request an error below.
        if (lower == QLatin1String("query") || lower == QLatin1String("command") || lower == QLatin1String("run")) {
            ops << lower;
            p.operation = lower;
            p.operand = value;
        } else if (lower == QLatin1String("context")) {
            p.context = value;
        } else if (serializationParams().contains(lower)) {
            p.serialization.append({lower, value});
        } else if (mainOptions().contains(lower)) {
            p.options.append({lower, value});
        } else {
            // Any other parameter binds an external variable, with a leading "$" removed and its
            // case kept.
            QString var = name.startsWith(QLatin1Char('$')) ? name.mid(1) : name;
            p.bindings.append({var, protocolValue(value), QString()});
        }
    }
    if (ops.size() > 1)
        p.error = QStringLiteral("Multiple operations supplied: %1.").arg(ops.join(QStringLiteral(", ")));
    return p;
}

// Applies main options with SET; the session must be discarded afterwards.
bool applyOptions(BasexSession* s, const QList<QPair<QString, QString>>& options, bool* changed)
{
    for (const auto& [name, value] : options) {
        *changed = true;
        if (!s->command(QStringLiteral("SET %1 %2").arg(name.toUpper(), QString::fromUtf8(protocolValue(value)))))
            return false;
    }
    return true;
}

// Builds prolog declarations that apply the request's serialization parameters to the listing
// query's output.
QString declareOutput(const QList<QPair<QString, QString>>& ser)
{
    QString out = QStringLiteral("declare namespace output = 'http://www.w3.org/2010/xslt-xquery-serialization';\n");
    for (const auto& [n, v] : ser)
        out += QStringLiteral("declare option output:%1 %2;\n").arg(n, xqString(v));
    return out;
}

QString serializationMap(const QList<QPair<QString, QString>>& ser)
{
    QStringList entries;
    for (const auto& [n, v] : ser)
        entries << QStringLiteral("%1: %2").arg(xqString(n), xqString(v));
    return QStringLiteral("map{") + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// The last occurrence wins, and an absent name gives empty.
QString valueOf(const QList<QPair<QString, QString>>& ser, const QString& name)
{
    QString v;
    for (const auto& [n, val] : ser)
        if (n == name)
            v = val;
    return v;
}

QByteArray contentTypeFor(const QString& method, const QString& mediaType)
{
    // Without a media type the method's default type is used, and UTF-8 is always declared.
    const QString t = mediaType.isEmpty() ? mediaTypeForMethod(method) : mediaType;
    return (t + QStringLiteral("; charset=UTF-8")).toUtf8();
}

// Reads the output options ("method=json,indent=no") the query declared.
QString optionValue(const QString& options, const QString& name)
{
    // For example, "method=json,indent=no" with name method gives "json"; an absent name gives
    // empty.
    for (const QString& part : options.split(QLatin1Char(','))) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq > 0 && part.left(eq).trimmed() == name)
            return part.mid(eq + 1).trimmed();
    }
    return {};
}

// Closes the session instead of pooling it when its options changed; a database the request
// opened is closed again, so the session goes back to the pool as it came (a fresh login costs
// more than the whole request).
struct DiscardIfChanged {
    PooledSession& s;
    bool& changed;
    bool opened = false;
    // The session is discarded when an option changed, or when a database was opened and CLOSE
    // fails; with no session left, no CLOSE is tried.
    ~DiscardIfChanged()
    {
        if (changed || (opened && s && !s->command(QStringLiteral("CLOSE"))))
            s.discard();
    }
};

HttpResponse runQuery(PooledSession& s, const QString& db, const QString& path, const Params& p)
{
    bool changed = false;
    // The guard is declared first so that every return below, error returns included, restores or
    // discards the session.
    DiscardIfChanged guard{s, changed};
    if (!applyOptions(s.operator->(), p.options, &changed))
        return serverError(s.operator->(), s->error());
    if (!p.serialization.isEmpty()) {
        changed = true;
        QStringList parts;
        for (const auto& [n, v] : p.serialization)
            parts << n + QLatin1Char('=') + QString::fromUtf8(protocolValue(v)).replace(QLatin1Char(','), QLatin1String(",,"));
        if (!s->command(QStringLiteral("SET SERIALIZER ") + parts.join(QLatin1Char(','))))
            return serverError(s.operator->(), s->error());
    }
    if (!db.isEmpty()) {
        // A name that validDbName refuses gets the same answer as an absent database.
        if (!validDbName(db))
            return HttpResponse::text(404, QStringLiteral("Database '%1' was not found.\n").arg(db));
        // opened is set before OPEN, so a CLOSE is still attempted when OPEN fails.
        guard.opened = true;
        if (!s->command(QStringLiteral("OPEN ") + db))
            return HttpResponse::text(404, s->error() + QLatin1Char('\n'));
    }
    HttpResponse r;
    if (p.operation == QLatin1String("command")) {
        changed = true; // a command may open a database or set an option: not for the next request
        QByteArray result;
        QString info;
        if (!s->command(p.operand, &result, &info)) {
            // A failed command answers 500 with the server's message, bypassing statusForError.
            return HttpResponse::text(500, s->error() + QLatin1Char('\n'));
        }
        r.addHeader("Content-Type", "text/plain; charset=UTF-8");
        r.body = result;
    } else {
        QList<BasexBinding> bindings = p.bindings;
        if (!p.context.isEmpty())
            bindings.append({QString(), protocolValue(p.context), QStringLiteral("document-node()")});
        Q_UNUSED(path); // the opened database is the context of the whole query
        QByteArray out;
        QString opts;
        if (!s->query(p.operand, bindings, nullptr, &out, &opts)) {
            return serverError(s.operator->(), s->error());
        }
        // The query's own declared output options come first, and the request's parameters
        // override them.
        QString method = optionValue(opts, QStringLiteral("method"));
        QString media = optionValue(opts, QStringLiteral("media-type"));
        if (!valueOf(p.serialization, QStringLiteral("method")).isEmpty())
            method = valueOf(p.serialization, QStringLiteral("method"));
        if (!valueOf(p.serialization, QStringLiteral("media-type")).isEmpty())
            media = valueOf(p.serialization, QStringLiteral("media-type"));
        r.addHeader("Content-Type", contentTypeFor(method, media));
        r.body = out;
    }
    return r;
}

// Lists every database sorted case-insensitively, with its resource count and size; restRequest
// puts output declarations in front of it.
const char* listQuery = R"XQ(
declare namespace rest = 'http://basex.org/rest';
<rest:databases resources="{ count(db:list()) }">{
  for $d in db:list-details() order by lower-case($d)
  return <rest:database resources="{ $d/@resources }">{ $d/@size, string($d) }</rest:database>
}</rest:databases>
)XQ";

// The resource, or the listing under the path. The first item tells which.
const char* getQuery = R"XQ(
declare namespace rest = 'http://basex.org/rest';
declare variable $db external;
declare variable $path external;
try {
  if (not(db:exists($db))) then <m kind="nodb"/>
  else if ($path != '' and db:exists($db, $path)) then
    if (db:is-raw($db, $path)) then (<m kind="raw" type="{ db:content-type($db, $path) }"/>, db:retrieve($db, $path))
    else (<m kind="xml"/>, serialize(db:open($db, $path), %SERIALIZATION%))
  else
    let $res := for $r in db:list-details($db, $path) order by lower-case($r) return $r
    return (<m kind="list"/>, serialize(
      <rest:database name="{ $db }" resources="{ count($res) }">{
        for $r in $res
        return <rest:resource type="{ if ($r/@raw = 'true') then 'raw' else 'xml' }"
                 content-type="{ $r/@content-type }" size="{ $r/@size }">{ string($r) }</rest:resource>
      }</rest:database>, map{ 'indent': 'yes' }))
} catch * { <m kind="error">{ $err:description }</m> }
)XQ";

// Reads an attribute of the first element only, optionally with that element's text; it is used
// for the marker item that getQuery returns first.
QString attr(const QByteArray& xml, const QString& name, QString* text = nullptr)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement) {
            const QString v = r.attributes().value(name).toString();
            if (text)
                *text = r.readElementText(QXmlStreamReader::IncludeChildElements);
            return v;
        }
    }
    return {};
}

HttpResponse getResource(PooledSession& s, const QString& db, const QString& path, const Params& p)
{
    QString q = QString::fromUtf8(getQuery);
    QList<QPair<QString, QString>> ser = p.serialization;
    // The request's serialization parameters become the map passed to serialize(), so they shape
    // an XML resource's output.
    q.replace(QStringLiteral("%SERIALIZATION%"), serializationMap(ser));
    QList<BasexItem> items;
    if (!s->query(q, {{QStringLiteral("db"), protocolValue(db), QString()},
                      {QStringLiteral("path"), protocolValue(path), QString()}}, &items))
        return serverError(s.operator->(), s->error());
    if (items.isEmpty())
        return HttpResponse::text(500, QStringLiteral("No answer from the database server.\n"));
    QString message;
    const QString kind = attr(items[0].data, QStringLiteral("kind"), &message);
    if (kind == QLatin1String("nodb"))
        return HttpResponse::text(404, QStringLiteral("Database '%1' was not found.\n").arg(db));
    // An error from the query reports a permission failure as 404, the same status as a missing
    // database.
    if (kind == QLatin1String("error"))
        return HttpResponse::text(statusForError(message) == 403 ? 404 : statusForError(message), message + QLatin1Char('\n'));
    HttpResponse r;
    if (kind == QLatin1String("raw")) {
        // A raw resource is served with the content type the query reports for it.
        r.addHeader("Content-Type", (attr(items[0].data, QStringLiteral("type")) + QStringLiteral(";charset=UTF-8")).toUtf8());
    } else if (kind == QLatin1String("xml")) {
        r.addHeader("Content-Type", contentTypeFor(valueOf(ser, QStringLiteral("method")), valueOf(ser, QStringLiteral("media-type"))));
    } else {
        r.addHeader("Content-Type", "application/xml; charset=UTF-8");
    }
    // The payload is the second item, so a marker alone gives an empty body.
    if (items.size() > 1)
        r.body = items[1].data;
    return r;
}

HttpResponse put(PooledSession& s, const QString& db, const QString& path, const HttpRequest& req, const Params& p)
{
    // PUT refuses an unusable name with 400, whereas the reads answer 404.
    if (!validDbName(db))
        return HttpResponse::text(400, QStringLiteral("Invalid database name: %1.\n").arg(db));
    bool changed = false;
    DiscardIfChanged guard{s, changed};
    if (!applyOptions(s.operator->(), p.options, &changed))
        return HttpResponse::text(400, s->error() + QLatin1Char('\n'));
    const QByteArray type = req.header("content-type");
    const bool xml = isXmlType(type);
    // For example, "application/json" selects the json parser, "text/xml" or no type stays XML,
    // and "image/png" gets neither, so it is stored as binary.
    const QString parser = xml ? QString() : parserFor(type);
    if (!parser.isEmpty()) {
        // SET PARSER changes the session, so the session is discarded afterwards.
        changed = true;
        if (!s->command(QStringLiteral("SET PARSER ") + parser))
            return serverError(s.operator->(), s->error());
    }
    QString info;
    bool ok;
    // Without a path, the database is created from the body. A binary body instead creates it from
    // an empty body first and then sends the body in a second streamed command.
    if (path.isEmpty()) {
        if (xml || !parser.isEmpty()) {
            ok = s->streamCommand('\x08', db, req.body, &info);
        } else {
            ok = s->streamCommand('\x08', db, QByteArray(), &info);
            QString info2;
            // ok && keeps the second command from running when the first one failed.
            ok = ok && s->streamCommand('\x0D', db, req.body, &info2);
        }
        guard.opened = true; // the new database is open in the session
    } else {
        guard.opened = true;
        ok = s->command(QStringLiteral("OPEN ") + db);
        if (!ok)
            return HttpResponse::text(404, s->error() + QLatin1Char('\n'));
        if (xml || !parser.isEmpty()) {
            ok = s->streamCommand('\x0C', path, req.body, &info);
        } else {
            // Before a binary is stored at a path, a query deletes any resource already there; the
            // streamed command runs only if that succeeded.
            QList<BasexItem> none;
            ok = s->query(QStringLiteral("declare variable $db external; declare variable $p external; db:delete($db, $p)"),
                          {{QStringLiteral("db"), protocolValue(db), QString()}, {QStringLiteral("p"), protocolValue(path), QString()}}, &none)
                && s->streamCommand('\x0D', path, req.body, &info);
        }
    }
    if (!ok) {
        const QString msg = s->error();
        HttpResponse e = serverError(s.operator->(), msg);
        // Bad input (XML not well-formed, bad name) is the client's fault.
        if (e.status == 500 && (msg.contains(QLatin1String("(Line ")) || msg.contains(QLatin1String("Invalid name"))))
            e.status = 400;
        return e;
    }
    // 201 carries the server's info text, trimmed.
    return HttpResponse::text(201, info.trimmed());
}

HttpResponse del(PooledSession& s, const QString& db, const QString& path)
{
    if (!validDbName(db))
        return HttpResponse::text(404, QStringLiteral("Database '%1' was not found.\n").arg(db));
    if (path.isEmpty()) {
        QString info;
        if (!s->command(QStringLiteral("DROP DB ") + db, nullptr, &info))
            return serverError(s.operator->(), s->error());
        // DROP DB can succeed without dropping anything, so its info text decides between 404 and
        // 200.
        if (info.contains(QLatin1String("was not found")) || info.contains(QLatin1String("No database was dropped")))
            return HttpResponse::text(404, QStringLiteral("Database '%1' was not found.\n").arg(db));
        return HttpResponse::text(200, info.trimmed());
    }
    QList<BasexItem> items;
    const QString q = QStringLiteral(
        "declare variable $db external; declare variable $p external;\n"
        "if (not(db:exists($db))) then update:output('!') else\n"
        "let $n := count(db:list($db, $p)) return (db:delete($db, $p), update:output($n || ' resource(s) deleted.'))");
    // The query answers "!" for a missing database; otherwise it reports the number of resources
    // under the path, counted before the delete, e.g. "3 resource(s) deleted.".
    if (!s->query(q, {{QStringLiteral("db"), protocolValue(db), QString()}, {QStringLiteral("p"), protocolValue(path), QString()}}, &items))
        return serverError(s.operator->(), s->error());
    const QString text = items.isEmpty() ? QString() : QString::fromUtf8(items[0].data);
    if (text == QLatin1String("!"))
        return HttpResponse::text(404, QStringLiteral("Database '%1' was not found.\n").arg(db));
    return HttpResponse::text(200, text);
}

// A POSTed query document: <query|command><text/><variable/><parameter/><option/><context/></…>.
bool parsePostDocument(const QByteArray& body, Params* p)
{
    const QString xml = QString::fromUtf8(body);
    QXmlStreamReader r(xml);
    // depth counts open elements: 1 is the root, which must be query or command, and 2 is its
    // children. Deeper elements are ignored.
    int depth = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++depth;
            const QString name = r.name().toString();
            const QString ns = r.namespaceUri().toString();
            if (!ns.isEmpty() && ns != QLatin1String("http://basex.org/rest")) {
                p->error = QStringLiteral("Invalid POST document: unknown namespace %1.").arg(ns);
                return false;
            }
            const auto a = r.attributes();
            if (depth == 1) {
                if (name != QLatin1String("query") && name != QLatin1String("command")) {
                    p->error = QStringLiteral("Invalid POST command: %1").arg(name);
                    return false;
                }
                p->operation = name;
            } else if (depth == 2 && name == QLatin1String("text")) {
                p->operand = r.readElementText();
                // readElementText consumes the end tag, so depth is lowered here instead of in the
                // end-element branch.
                --depth;
            } else if (depth == 2 && name == QLatin1String("variable")) {
                QString var = a.value(QStringLiteral("name")).toString();
                if (var.startsWith(QLatin1Char('$')))
                    var = var.mid(1);
                // A variable's type attribute travels with the binding, and a missing one gives an
                // empty type.
                p->bindings.append({var, protocolValue(a.value(QStringLiteral("value")).toString()), a.value(QStringLiteral("type")).toString()});
            } else if (depth == 2 && name == QLatin1String("parameter")) {
                const QString n = a.value(QStringLiteral("name")).toString().toLower();
                if (!serializationParams().contains(n)) {
                    p->error = QStringLiteral("Unknown parameter: %1.").arg(n);
                    return false;
                }
                p->serialization.append({n, a.value(QStringLiteral("value")).toString()});
            } else if (depth == 2 && name == QLatin1String("option")) {
                const QString n = a.value(QStringLiteral("name")).toString().toLower();
                if (!mainOptions().contains(n)) {
                    p->error = QStringLiteral("Unknown option: %1.").arg(n);
                    return false;
                }
                p->options.append({n, a.value(QStringLiteral("value")).toString()});
            } else if (depth == 2 && name == QLatin1String("context")) {
                // The context is cut from the raw text between the end of the <context> start tag
                // and its matching end tag, counting nested elements, so markup inside it is kept
                // verbatim. The offset taken before each readNext marks where that end tag begins.
                const qint64 start = r.characterOffset();
                qint64 end = start;
                int inner = 0;
                while (!r.atEnd()) {
                    const qint64 before = r.characterOffset();
                    r.readNext();
                    if (r.isStartElement())
                        ++inner;
                    else if (r.isEndElement()) {
                        if (inner == 0) {
                            end = before;
                            break;
                        }
                        --inner;
                    }
                }
                p->context = xml.mid(start, end - start).trimmed();
                // The inner loop already consumed the end tag, so depth is lowered here as well.
                --depth;
            }
        } else if (r.isEndElement()) {
            --depth;
        }
    }
    // Malformed XML, or a document without a query or command root, fails with the reader's
    // message or "empty".
    if (r.hasError() || p->operation.isEmpty()) {
        p->error = QStringLiteral("Invalid POST document: %1").arg(r.hasError() ? r.errorString() : QStringLiteral("empty"));
        return false;
    }
    return true;
}

// One REST request on a logged-in session.
HttpResponse restRequest(PooledSession& s, const HttpRequest& req, const QString& db, const QString& path, const Params& p)
{
    const QByteArray m = req.method;
    if (m == "GET" || m == "HEAD") {
        // run is refused first, and a query or command given in the URL runs through runQuery.
        if (p.operation == QLatin1String("run"))
            return HttpResponse::text(501, QStringLiteral("The run operation is not supported.\n"));
        if (!p.operation.isEmpty())
            return runQuery(s, db, path, p);
        // With no database in the path, the request lists all databases.
        if (db.isEmpty()) {
            QList<BasexItem> items;
            QString q = declareOutput(p.serialization) + QString::fromUtf8(listQuery);
            if (!s->query(q, {}, &items))
                return serverError(s.operator->(), s->error());
            HttpResponse r;
            r.addHeader("Content-Type", "application/xml; charset=UTF-8");
            for (const BasexItem& i : items)
                r.body += i.data;
            return r;
        }
        return getResource(s, db, path, p);
    }
    if (m == "POST") {
        // The URL's parameters come first and the document's variables, parameters and options are
        // appended after them; the document's operation replaces the URL's.
        Params post = p;
        if (!parsePostDocument(req.body, &post))
            return HttpResponse::text(400, post.error + QLatin1Char('\n'));
        return runQuery(s, db, path, post);
    }
    if (m == "PUT") {
        if (db.isEmpty())
            return HttpResponse::text(404, QStringLiteral("No database specified.\n"));
        return put(s, db, path, req, p);
    }
    if (m == "DELETE") {
        if (db.isEmpty())
            return HttpResponse::text(404, QStringLiteral("No database specified.\n"));
        return del(s, db, path);
    }
    // Any other method gets 501.
    return HttpResponse::text(501, QStringLiteral("Method not supported: %1.\n").arg(QString::fromLatin1(m)));
}

} // namespace

HttpResponse handleRest(const FrontContext& ctx, const HttpRequest& req)
{
    // mid(5) drops "/rest", and empty segments are skipped. So "/rest//db//a/b" gives database
    // "db" and path "a/b", while "/rest" alone gives neither.
    QStringList segs = req.path.mid(5).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString db = segs.isEmpty() ? QString() : segs.takeFirst();
    const QString path = segs.join(QLatin1Char('/'));

    QString user, password;
    // A request without a usable Basic header is refused before any check or login.
    if (!CredentialCheck::splitBasic(req.header("authorization"), &user, &password))
        return unauthorized(QStringLiteral("Basic authentication expected."));
    // Checked before any login as the user: a refused login would slow down everybody's logins.
    if (ctx.credentials) {
        QString error;
        switch (ctx.credentials->basic(user, password, false, &error)) {
        case CredentialCheck::Verdict::Granted:
            break;
        case CredentialCheck::Verdict::Denied:
            return unauthorized(QStringLiteral("Access denied: %1.").arg(user));
        case CredentialCheck::Verdict::Unavailable:
            return HttpResponse::text(503, error + QLatin1Char('\n'));
        }
    } else if (user.isEmpty() || user.contains(QChar(0)) || password.contains(QChar(0))) {
        return unauthorized(QStringLiteral("Access denied: %1.").arg(user));
    }

    const Params p = classify(req);
    if (!p.error.isEmpty())
        return HttpResponse::text(400, p.error + QLatin1Char('\n'));

    // The session is taken as the request's own user, with that user's password.
    PooledSession s(*ctx.pool, user, password);
    if (!s) {
        // A refused login answers 401 with the challenge, and any other failure to get a session
        // answers 503.
        if (s.loginResult() == BasexSession::LoginResult::Denied)
            return unauthorized(QStringLiteral("Access denied: %1.").arg(user));
        return HttpResponse::text(503, s.error() + QLatin1Char('\n'));
    }
    // Writes may drop, replace or rebuild databases, which BaseX refuses while another session
    // has them open: what the front keeps open (databasePins.h) is closed first. BaseX may have
    // applied part of a refused query's updates, so this is decided before, not tried after.
    const bool reads = (req.method == "GET" || req.method == "HEAD")
        && (p.operation.isEmpty() || (p.operation == QLatin1String("query") && !mayRebuildDatabases(p.operand, true)));
    // Only GET or HEAD counts as a read, and only with no operation or with a query for which
    // mayRebuildDatabases(…, true) is false. Commands, POST, PUT and DELETE take the write path.
    std::optional<DatabasePins::Hold> closedForWrite;
    // PUT and DELETE pass their database to the Hold and other writes pass an empty list. The Hold
    // lives until handleRest returns, so it spans the whole of restRequest.
    if (!reads && ctx.pins)
        closedForWrite.emplace(ctx.pins, (req.method == "PUT" || req.method == "DELETE") ? QStringList{db} : QStringList());
    return restRequest(s, req, db, path, p);
}
