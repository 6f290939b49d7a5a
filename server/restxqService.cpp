#include "restxqService.h"
#include "batchStore.h"
#include "credentialCheck.h"
#include "databasePins.h"
#include "xmlBodyCheck.h"

#include "httpServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {
const QString restNs = QStringLiteral("http://exquery.org/ns/restxq");
const QString httpNs = QStringLiteral("http://expath.org/ns/http-client");
const QString frontNs = QStringLiteral("urn:varnel:front");

// An XQuery string literal holding the text: "&" and "'" escaped, and carriage returns kept as
// references (the parser would turn them into line feeds). Values are checked for characters
// XML cannot hold before they get here (xmlBodyCheck.h); nothing is dropped.
QString stringLiteral(const QString& v)
{
    QString out;
    out.reserve(v.size() + 8);
    out += QLatin1Char('\'');
    for (const QChar c : v) {
        const char16_t u = c.unicode();
        if (u == '&')
            out += QLatin1String("&amp;");
        else if (u == '\'')
            out += QLatin1String("''");
        else if (u == '\r')
            out += QLatin1String("&#13;");
        else
            out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

// A value of the request as text, or false when it is not UTF-8 or holds a character XML cannot
// hold (*refused then says which).
bool requestText(const QByteArray& raw, const QString& what, QString* out, QString* refused)
{
    if (!decodeUtf8(raw, out)) {
        *refused = QStringLiteral("%1 is not UTF-8").arg(what);
        return false;
    }
    const qsizetype bad = firstNonXmlChar(*out);
    if (bad >= 0) {
        *refused = nonXmlCharMessage(what, *out, bad);
        return false;
    }
    return true;
}

QString typedLiteral(const QString& v, const QString& type)
{
    return type == QLatin1String("xs:string") ? stringLiteral(v) : QStringLiteral("%1(%2)").arg(type, stringLiteral(v));
}

QString sequenceLiteral(const QStringList& values, const QString& type)
{
    QStringList items;
    for (const QString& v : values)
        items << typedLiteral(v, type);
    return QLatin1Char('(') + items.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The defaults of a parameter annotation, with the types of their literals.
QString defaultsLiteral(const QList<RestxqLiteral>& lits)
{
    static const QRegularExpression typeName(QStringLiteral("^xs:[A-Za-z]+$"));
    QStringList items;
    for (const RestxqLiteral& l : lits)
        items << typedLiteral(l.value, typeName.match(l.type).hasMatch() ? l.type : QStringLiteral("xs:string"));
    return QLatin1Char('(') + items.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QList<QPair<QString, QString>> formFields(const HttpRequest& req, QString* refused)
{
    QList<QPair<QString, QString>> out;
    const QByteArray ct = req.header("content-type").split(';').first().trimmed().toLower();
    if (ct != "application/x-www-form-urlencoded")
        return out;
    for (const QByteArray& part : req.body.split('&')) {
        if (part.isEmpty())
            continue;
        const int eq = part.indexOf('=');
        QByteArray n = eq < 0 ? part : part.left(eq), v = eq < 0 ? QByteArray() : part.mid(eq + 1);
        n.replace('+', ' ');
        v.replace('+', ' ');
        QString name, value;
        if (!requestText(QByteArray::fromPercentEncoding(n), QStringLiteral("a form field"), &name, refused)
            || !requestText(QByteArray::fromPercentEncoding(v), QStringLiteral("a form field"), &value, refused))
            return {};
        out.append({name, value});
    }
    return out;
}

QStringList cookieValues(const HttpRequest& req, const QString& name, QString* refused)
{
    QStringList out;
    for (const auto& h : req.headers) {
        if (h.first != "cookie")
            continue;
        for (const QByteArray& c : h.second.split(';')) {
            const int eq = c.indexOf('=');
            QString v;
            if (eq > 0 && QString::fromUtf8(c.left(eq).trimmed()) == name
                && requestText(c.mid(eq + 1).trimmed(), QStringLiteral("a cookie"), &v, refused))
                out << v;
        }
    }
    return out;
}

struct Meta {
    bool isError = false;
    int status = 200;
    QByteArray reason;
    QList<QPair<QByteArray, QByteArray>> headers;
    QString method, mediaType;
    bool binary = false;
    // error details
    QString code, ns, local, value, module, line, column, description;
};

// Reads <vf:meta> (with an optional rest:response), <vf:error> or a bare rest:response.
bool parseMeta(const QByteArray& xml, Meta* m)
{
    QXmlStreamReader r(xml);
    bool any = false;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const auto a = r.attributes();
        if (r.namespaceUri() == frontNs && r.name() == QLatin1String("meta")) {
            any = true;
            m->method = a.value(QStringLiteral("method")).toString();
            m->mediaType = a.value(QStringLiteral("media-type")).toString();
            m->binary = a.value(QStringLiteral("binary")) == QLatin1String("true");
        } else if (r.namespaceUri() == frontNs && r.name() == QLatin1String("error")) {
            any = true;
            m->isError = true;
            m->code = a.value(QStringLiteral("code")).toString();
            m->ns = a.value(QStringLiteral("ns")).toString();
            m->local = a.value(QStringLiteral("local")).toString();
            m->value = a.value(QStringLiteral("value")).toString();
            m->module = a.value(QStringLiteral("module")).toString();
            m->line = a.value(QStringLiteral("line")).toString();
            m->column = a.value(QStringLiteral("column")).toString();
            m->description = a.hasAttribute(QStringLiteral("description"))
                ? a.value(QStringLiteral("description")).toString()
                : r.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (r.namespaceUri() == restNs && r.name() == QLatin1String("response")) {
            any = true;
        } else if (r.namespaceUri() == httpNs && r.name() == QLatin1String("response")) {
            bool ok = false;
            const int st = a.value(QStringLiteral("status")).toInt(&ok);
            if (ok && st >= 100 && st <= 999)
                m->status = st;
            QString reason = a.value(QStringLiteral("message")).toString();
            if (reason.isEmpty())
                reason = a.value(QStringLiteral("reason")).toString();
            m->reason = reason.toUtf8();
        } else if (r.namespaceUri() == httpNs && r.name() == QLatin1String("header")) {
            m->headers.append({a.value(QStringLiteral("name")).toUtf8(), a.value(QStringLiteral("value")).toUtf8()});
        } else if (r.name() == QLatin1String("media-type") && r.namespaceUri().contains(QLatin1String("serialization"))) {
            m->mediaType = a.value(QStringLiteral("value")).toString();
        } else if (r.name() == QLatin1String("method") && r.namespaceUri().contains(QLatin1String("serialization"))) {
            m->method = a.value(QStringLiteral("value")).toString();
        }
    }
    return any && !r.hasError();
}

bool startsWithElement(const QByteArray& xml, const QString& ns, const QString& local)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement())
            return r.namespaceUri() == ns && r.name() == local;
    }
    return false;
}

QString outputValue(const RestxqRoute& route, const QString& name)
{
    QString v;
    for (const auto& [n, val] : route.output)
        if (n == name)
            v = val;
    return v;
}

HttpResponse malformedBody(const QString& message)
{
    return HttpResponse::text(400, QStringLiteral("The request body is not well-formed XML: %1\n").arg(withoutFileNames(message)));
}

// bodyIsXml: the request's XML body was parsed in the query, so a parse error is the client's.
HttpResponse errorResponse(const Meta& m, bool bodyIsXml)
{
    if (bodyIsXml && m.local == QLatin1String("FODC0006"))
        return malformedBody(m.description);
    bool ok = false;
    const int st = m.value.trimmed().toInt(&ok);
    if (m.ns == restNs && m.local == QLatin1String("error") && ok && st >= 400 && st <= 599)
        return HttpResponse::text(st, m.description);
    // the module's place without its file: the answer names no server file
    QString text;
    if (!m.module.isEmpty())
        text = QStringLiteral("Stopped at line %1, column %2:\n").arg(m.line, m.column);
    text += QStringLiteral("[%1] %2\n").arg(m.code, withoutFileNames(m.description));
    return HttpResponse::text(500, text);
}
} // namespace

// Who sends the request, as far as its credentials tell (not checked here): the dictionary user
// of an autho header, else the user of Basic credentials; empty for nobody.
static QString requestUser(const HttpRequest& req)
{
    const QByteArray autho = req.header("autho");
    if (autho.contains(':'))
        return QStringLiteral("autho:") + QString::fromUtf8(autho.left(autho.indexOf(':'))).simplified();
    QString user, password;
    if (CredentialCheck::splitBasic(req.header("authorization"), &user, &password))
        return QStringLiteral("basic:") + user;
    return {};
}

RestxqService::RestxqService(const FrontContext& ctx)
    : ctx_(ctx), registry_(ctx.webappDir),
      accounts_(QStringLiteral("varnel-front-"), HttpLimits().workers, (ctx.requestTimeoutSec + 30) * 1000),
      queries_(ctx.maxQueries, ctx.maxUserQueries)
{
}

bool RestxqService::prepare(QString* error)
{
    if (accounts_.ready())
        return true;
    PooledSession s(*ctx_.pool, ctx_.adminUser, ctx_.adminPassword);
    if (!s) {
        *error = s.error();
        return false;
    }
    registry_.refresh(s.operator->(), true);
    if (databaseFolder_.path().isEmpty()) {
        QByteArray dbPath;
        if (s->command(QStringLiteral("XQUERY db:system()//dbpath/string()"), &dbPath))
            databaseFolder_.setPath(QString::fromUtf8(dbPath).trimmed());
    }
    return accounts_.ensure(s.operator->(), error);
}

void RestxqService::warmUp()
{
    QString error;
    if (!prepare(&error))
        std::fprintf(stderr, "varnel-server-front: RESTXQ accounts not ready: %s\n", qPrintable(error));
}

HttpResponse RestxqService::handle(const HttpRequest& req)
{
    for (int attempt = 0;; ++attempt) {
        QString error;
        if (!prepare(&error))
            return HttpResponse::text(503, QStringLiteral("The database server is not available: %1\n").arg(error));
        // Every worker thread finds an account; the wait only matters while accounts rest.
        AccountLease account(accounts_, ctx_.requestTimeoutSec * 1000);
        if (!account)
            return HttpResponse::text(503, QStringLiteral("The server is busy.\n"));
        PooledSession s(*ctx_.pool, account.user(), account.password());
        if (!s) {
            // The account is gone (removed by another front, a restored users file): new ones.
            if (s.loginResult() == BasexSession::LoginResult::Denied && attempt == 0) {
                accounts_.reset();
                continue;
            }
            return HttpResponse::text(503, QStringLiteral("The database server is not available: %1\n").arg(s.error()));
        }
        const HttpResponse r = route(req, s);
        account.setBroken(s.broken());
        return r;
    }
}

HttpResponse RestxqService::route(const HttpRequest& req, PooledSession& s)
{
    registry_.refresh(s.operator->());
    QStringList values;
    QString loadErrors;
    bool ambiguous = false;
    auto route = registry_.match(req, &values, &loadErrors, &ambiguous);
    if (route) {
        std::optional<QueryGate::Pass> pass;
        if (route->runsQueries) {
            QString why;
            pass.emplace(queries_, requestUser(req), &why);
            if (!*pass)
                return HttpResponse::text(503, why + QLatin1Char('\n'));
        }
        bool unlisted = false;
        HttpResponse r = call(*route, values, req, s, Databases::Listed, &unlisted);
        // a database appeared since the folder was listed, or the module used one the request
        // does not name: once more with a fresh list, then with the module's own functions
        if (unlisted)
            r = call(*route, values, req, s, Databases::Relisted, &unlisted);
        if (unlisted)
            r = call(*route, values, req, s, Databases::AsWritten, &unlisted);
        return r;
    }
    if (ambiguous)
        return HttpResponse::text(500, withoutFileNames(loadErrors) + QLatin1Char('\n'));
    bool found = false;
    HttpResponse st = staticFile(req, &found);
    if (found)
        return st;
    if (!loadErrors.isEmpty())
        return HttpResponse::text(500, QStringLiteral("Service not found. Modules that could not be loaded:\n%1\n").arg(withoutFileNames(loadErrors)));
    return HttpResponse::text(404, QStringLiteral("Service not found.\n"));
}

HttpResponse RestxqService::call(const RestxqRoute& route, const QStringList& pathValues, const HttpRequest& req, PooledSession& s,
                                 Databases databases, bool* unlisted)
{
    *unlisted = false;
    // A route that stores record batches holds its dictionary until the batches are stored.
    QString storeKey;
    std::optional<KeyedLocks::Guard> holdDictionary;
    if (route.storesBatches) {
        storeKey = QString::number(QRandomGenerator::system()->generate64(), 36) + QString::number(QRandomGenerator::system()->generate64(), 36);
        // the dictionaries the path names (not its other values: record types, ids)
        QStringList present, bases;
        if (databaseFolder_.names(&present))
            bases = requestBases(pathValues, present);
        holdDictionary.emplace(writeLocks_, bases.isEmpty() ? pathValues : bases);
    }
    // A route that takes credentials from a header gets its body only once they passed: a
    // request without valid ones costs no parse, and the module answers it without a body.
    bool bodyAllowed = true;
    if (!route.bodyVar.isEmpty() && !req.body.isEmpty() && ctx_.credentials) {
        for (const RestxqParam& p : route.headerParams) {
            const QString header = p.name.toLower();
            QString error;
            CredentialCheck::Verdict v;
            if (header == QLatin1String("autho"))
                v = ctx_.credentials->dictionaryUser(req.header("autho"), &error);
            else if (header == QLatin1String("authorization"))
                v = ctx_.credentials->basicHeader(req.header("authorization"), true, &error);
            else
                continue;
            if (v == CredentialCheck::Verdict::Unavailable)
                return HttpResponse::text(503, QStringLiteral("The database server is not available: %1\n").arg(error));
            bodyAllowed = bodyAllowed && v == CredentialCheck::Verdict::Granted;
        }
    }
    // Every value goes into the query as an escaped literal: one protocol command, no bindings.
    QStringList args;
    QString refused;  // a value that cannot be handed on as it is
    const QList<QPair<QString, QString>> form = route.formParams.isEmpty() ? QList<QPair<QString, QString>>() : formFields(req, &refused);
    bool bodyIsXml = false;
    bool outline = false;  // the query parses the body's outline
    QString bodyText;      // the body as the records are cut from it
    for (int i = 0; i < route.args.size(); ++i) {
        const QString& name = route.args[i].name;
        QString value;
        bool done = false;
        const int pv = route.pathVars.indexOf(name);
        if (pv >= 0) {
            value = typedLiteral(pathValues.value(pv), QStringLiteral("xs:untypedAtomic"));
            done = true;
        }
        auto fromParams = [&](const QList<RestxqParam>& params, auto valuesOf, const QString& type) {
            for (const RestxqParam& p : params) {
                if (done || p.var != name)
                    continue;
                QStringList vals = valuesOf(p.name);
                vals.removeAll(QString());
                value = vals.isEmpty() ? defaultsLiteral(p.defaults) : sequenceLiteral(vals, type);
                done = true;
            }
        };
        fromParams(route.queryParams, [&](const QString& n) { return req.queryValues(n); }, QStringLiteral("xs:untypedAtomic"));
        fromParams(route.formParams, [&](const QString& n) {
            // As with servlet parameters, the query string counts as form fields too.
            QStringList v = req.queryValues(n);
            for (const auto& f : form)
                if (f.first == n)
                    v << f.second;
            return v;
        }, QStringLiteral("xs:untypedAtomic"));
        fromParams(route.headerParams, [&](const QString& n) {
            QStringList v;
            for (const auto& h : req.headers)
                if (h.first == n.toLower().toLatin1())
                    for (const QByteArray& part : h.second.split(','))
                        if (QString t; requestText(part.trimmed(), QStringLiteral("a header"), &t, &refused))
                            v << t;
            return v;
        }, QStringLiteral("xs:string"));
        fromParams(route.cookieParams, [&](const QString& n) { return cookieValues(req, n, &refused); }, QStringLiteral("xs:string"));
        if (!refused.isEmpty())
            return HttpResponse::text(400, refused + QLatin1Char('\n'));
        if (!done && name == route.bodyVar) {
            const QByteArray ct = req.header("content-type").split(';').first().trimmed().toLower();
            if (req.body.isEmpty() || !bodyAllowed) {
                value = QStringLiteral("()");
            } else {
                const bool xml = ct == "text/xml" || ct == "application/xml" || ct.endsWith("+xml");
                const bool json = ct == "application/json" || ct.endsWith("+json");
                // A route that stores the body's records gets its outline (batchStore.h): the
                // body is then checked here, as the query would have checked it.
                outline = route.outlineBody && !storeKey.isEmpty() && !json;
                // the checks see exactly the text the query parses
                refused = refusedBodyText(req.body, &bodyText);
                if (refused.isEmpty() && (xml || outline))
                    refused = refusedXmlBody(bodyText);
                if (!refused.isEmpty())
                    return HttpResponse::text(400, refused + QLatin1Char('\n'));
                if (!xml)
                    bodyText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                QString parsed = bodyText;
                if (outline) {
                    QString malformed;
                    parsed = bodyOutline(bodyText, &malformed);
                    if (parsed.isEmpty())
                        return malformedBody(malformed);
                }
                value = stringLiteral(parsed);
                // the outline goes in parsed whatever the body's type: the front has checked the
                // body, and the module then has no text of it to check and parse again
                if (xml || outline)
                    value = QStringLiteral("parse-xml(%1)").arg(value);
                else if (json)
                    value = QStringLiteral("json:parse(%1)").arg(value);
                bodyIsXml = xml;
            }
            done = true;
        }
        if (!done)
            return HttpResponse::text(500, QStringLiteral("No binding defined for $%1.\n").arg(name));
        args << value;
    }

    // The defaults of the HTTP layer (method basex, indent yes), overridden by %output annotations.
    QList<QPair<QString, QString>> output = {{QStringLiteral("method"), QStringLiteral("basex")},
                                             {QStringLiteral("indent"), QStringLiteral("yes")}};
    QString outputDecls;
    for (const auto& [n, v] : route.output) {
        output.removeIf([&](const QPair<QString, QString>& p) { return p.first == n; });
        output.append({n, v});
        outputDecls += QStringLiteral("declare option Q{http://www.w3.org/2010/xslt-xquery-serialization}%1 %2;\n").arg(n, xqString(v));
    }
    QStringList outputEntries;
    for (const auto& [n, v] : output)
        outputEntries << QStringLiteral("%1: %2").arg(xqString(n), xqString(v));
    const QString outputMap = QStringLiteral("map{") + outputEntries.join(QStringLiteral(", ")) + QLatin1Char('}');

    // The route's own declarations, or (when they could not be cut out) the whole module.
    const bool own = !route.prolog.isEmpty();
    const QString prefix = own ? route.callPrefix : QStringLiteral("vf-m");
    const QString prolog = own ? route.prolog
                               : QStringLiteral("import module namespace vf-m = %1 at %2;\n")
                                     .arg(xqString(route.moduleUri), xqString(route.file));
    // A token in the text finds the job again when it has to be stopped.
    const QString token = QStringLiteral("vf-request-%1").arg(nextRequest_.fetch_add(1));
    QString callExpr = QStringLiteral("%1:%2(%3)").arg(prefix, route.localName, args.join(QStringLiteral(", ")));
    QString access;
    QStringList present;
    QDateTime stamp;
    // the databases this request may rebuild are closed and not opened again until it ends
    std::optional<DatabasePins::Hold> keptOpen;
    const bool literal = !route.databaseAccess.isEmpty() && databases != Databases::AsWritten
        && databaseFolder_.names(&present, databases == Databases::Relisted, &stamp);
    if (literal) {
        RequestScope scope;
        scope.listsParts = route.listsParts;
        scope.writes = route.updating;
        const CodeDatabases& code = route.codeDatabases;
        scope.onlyCodeNames = code.constant;
        scope.codeNames = code.constant ? code.constantNames : code.names;
        scope.companions = code.companions;
        const QStringList names = requestDatabases(pathValues, present, scope);
        const QStringList bases = requestBases(pathValues, present);
        if (route.rebuildsDatabases)
            keptOpen.emplace(ctx_.pins, bases);
        else if (ctx_.pins)
            ctx_.pins->keepOpen(existingNames(names, present));
        for (const QString& d : route.databaseAccess)
            access += literalDeclaration(batchStoreForRequest(d, storeKey, outline), names) + QLatin1Char('\n');
        // a route that reaches no dictionary has none to watch for new databases
        access += listingDeclarations(code.constant ? QStringList() : bases, names, databaseFolder_.path(),
                                      scope.listsParts, stamp, present, requestCompanions(pathValues, scope));
        // checked first, under the request's locks: a database created after the listing
        callExpr = QStringLiteral("if (Q{%1}%2()) then error(QName('%1', 'vf:%2'), 'new databases') else %3")
                       .arg(QLatin1String(unlistedErrorNs), QLatin1String(unlistedErrorLocal), callExpr);
    } else {
        if (route.rebuildsDatabases)
            keptOpen.emplace(ctx_.pins, QStringList());
        for (const QString& d : route.databaseAccess)
            access += batchStoreForRequest(d, storeKey, outline) + QLatin1Char('\n');
    }
    // Errors as one line of attributes, so that the answer's first line is always the meta data.
    const QString errorElement = QStringLiteral(
        "element Q{urn:varnel:front}error { attribute code { $err:code }, "
        "attribute ns { namespace-uri-from-QName($err:code) }, attribute local { local-name-from-QName($err:code) }, "
        "attribute value { try { string-join($err:value ! string(.), ' ') } catch * { '' } }, "
        "attribute module { $err:module }, attribute line { $err:line-number }, attribute column { $err:column-number }, "
        "attribute description { $err:description } }");
    QString text = jobMark(token) + QLatin1Char('\n') + prolog + access;
    if (route.updating) {
        // A database the request did not name ends the query uncaught: BaseX then drops all its
        // updates, where a caught error would keep those made before it (the parts a bulk load
        // created), and the request runs again on a fresh list.
        text += outputDecls
            + QStringLiteral("try { %1 } catch Q{%3}%4 { error(QName('%3', 'vf:%4'), $err:description) } catch * { update:output(%2) }")
                  .arg(callExpr, errorElement, QLatin1String(unlistedErrorNs), QLatin1String(unlistedErrorLocal));
    } else if (!route.mayRespond) {
        // Serialized with the route's own parameters behind an empty first line, or a single
        // binary item as base64 behind the line "binary": nothing else to compile per request.
        text += QStringLiteral(
                    "try {\n"
                    "  let $r := %1\n"
                    "  return if (count($r) = 1 and ($r instance of xs:base64Binary or $r instance of xs:hexBinary))\n"
                    "    then 'binary&#10;' || string(xs:base64Binary($r)) else '&#10;' || serialize($r, %2)\n"
                    "} catch * { serialize(%3) || '&#10;' }")
                    .arg(callExpr, outputMap, errorElement);
    } else {
        // An answer without rest:response and not binary (the common case) is serialized with the
        // route's own parameters behind an empty first line; only the others need the meta element.
        text += QStringLiteral(
                    "try {\n"
                    "  let $r := %1\n"
                    "  return if (not(head($r) instance of element(Q{http://exquery.org/ns/restxq}response)) and not(count($r) = 1 and "
                    "($r instance of xs:base64Binary or $r instance of xs:hexBinary))) then '&#10;' || serialize($r, %2) else\n"
                    "  let $resp := head($r)[. instance of element(Q{http://exquery.org/ns/restxq}response)]\n"
                    "  let $body := if ($resp) then tail($r) else $r\n"
                    "  let $sp := map:merge(( %2, for $p in $resp/Q{http://www.w3.org/2010/xslt-xquery-serialization}"
                    "serialization-parameters/* return map{ local-name($p): string($p/@value) } ), map{ 'duplicates': 'use-last' })\n"
                    "  let $bin := count($body) = 1 and ($body instance of xs:base64Binary or $body instance of xs:hexBinary)\n"
                    "  let $meta := element Q{urn:varnel:front}meta { attribute binary { $bin }, attribute method { $sp?method }, "
                    "attribute media-type { $sp('media-type') }, $resp }\n"
                    "  return replace(serialize($meta, map{ 'indent': 'no' }), '[\\r\\n]', ' ') || '&#10;' ||\n"
                    "    (if ($bin) then string(xs:base64Binary($body)) else serialize($body, $sp))\n"
                    "} catch * { serialize(%3) || '&#10;' }")
                    .arg(callExpr, outputMap, errorElement);
    }

    // the program's own module has the request's limit, web sites' routes a shorter one
    const int limitSec = route.site ? ctx_.siteTimeoutSec : ctx_.requestTimeoutSec;
    QList<BasexItem> items;
    QByteArray answer;
    s->setReadTimeout(limitSec * 1000);
    const bool ok = route.updating ? s->query(text, {}, &items) : s->command(QStringLiteral("XQUERY ") + text, &answer);
    s->setReadTimeout(ctx_.pool->timeoutMs());
    if (!ok) {
        const QString msg = s->error();
        if (s->broken()) {
            if (s->timedOut()) {
                stopJob(token);
                return HttpResponse::text(504, QStringLiteral("The request took longer than %1 seconds.\n").arg(limitSec));
            }
            return HttpResponse::text(502, withoutFileNames(msg) + QLatin1Char('\n'));
        }
        if (literal && (msg.contains(QStringLiteral("[vf:%1]").arg(QLatin1String(unlistedErrorLocal)))
                        || msg.contains(QStringLiteral("[Q{%1}%2]").arg(QLatin1String(unlistedErrorNs), QLatin1String(unlistedErrorLocal))))) {
            *unlisted = true;
            return {};
        }
        if (bodyIsXml && msg.contains(QLatin1String("FODC0006")))
            return malformedBody(msg);
        return HttpResponse::text(500, withoutFileNames(msg) + QLatin1Char('\n'));
    }

    Meta meta;
    HttpResponse r;
    if (!route.updating) {
        const int nl = answer.indexOf('\n');
        if (nl == 0 || answer.left(nl) == "binary") {
            // no meta element: the route's serialization parameters
            meta.binary = nl > 0;
            for (const auto& [n, v] : output) {
                if (n == QLatin1String("method"))
                    meta.method = v;
                else if (n == QLatin1String("media-type"))
                    meta.mediaType = v;
            }
        } else if (nl < 0 || !parseMeta(answer.left(nl), &meta)) {
            return HttpResponse::text(500, QStringLiteral("Unexpected answer from the database server.\n"));
        }
        if (meta.isError) {
            *unlisted = literal && meta.ns == QLatin1String(unlistedErrorNs) && meta.local == QLatin1String(unlistedErrorLocal);
            return errorResponse(meta, bodyIsXml);
        }
        r.body = answer.mid(nl + 1);
        if (meta.binary)
            r.body = QByteArray::fromBase64(r.body);
    } else {
        // batches the module's query left to the front (batchStore.h)
        QList<BatchStore> stores;
        if (!storeKey.isEmpty())
            items.removeIf([&](const BasexItem& it) {
                BatchStore st;
                const bool store = it.type == 11 && parseBatchStore(it.data, storeKey, &st);
                if (store)
                    stores << st;
                return store;
            });
        QString storeError;
        if (!stores.isEmpty() && !storeBatches(*s.operator->(), stores, bodyText, &storeError))
            return HttpResponse::text(500, QStringLiteral("The records could not be stored (nothing of the request was kept): %1\n").arg(storeError));
        int first = 0;
        if (!items.isEmpty() && items[0].type == 11
            && (startsWithElement(items[0].data, frontNs, QStringLiteral("error"))
                || startsWithElement(items[0].data, restNs, QStringLiteral("response")))) {
            parseMeta(items[0].data, &meta);
            if (meta.isError) {
                *unlisted = literal && meta.ns == QLatin1String(unlistedErrorNs) && meta.local == QLatin1String(unlistedErrorLocal);
                return errorResponse(meta, bodyIsXml);
            }
            first = 1;
        }
        if (meta.method.isEmpty())
            meta.method = outputValue(route, QStringLiteral("method"));
        if (meta.mediaType.isEmpty())
            meta.mediaType = outputValue(route, QStringLiteral("media-type"));
        for (int i = first; i < items.size(); ++i)
            r.body += items[i].data;
    }
    r.status = meta.status;
    r.reason = meta.reason;
    QByteArray contentType;
    for (const auto& h : meta.headers) {
        if (h.first.compare("content-type", Qt::CaseInsensitive) == 0) {
            contentType = h.second;
            continue;
        }
        QByteArray v = h.second;
        if (h.first.compare("location", Qt::CaseInsensitive) == 0 && v.startsWith('/') && !req.header("host").isEmpty())
            v = "http://" + req.header("host") + v;
        r.addHeader(h.first, v);
    }
    if (contentType.isEmpty()) {
        QString t = meta.binary && meta.mediaType.isEmpty() ? QStringLiteral("application/octet-stream")
                    : !meta.mediaType.isEmpty()              ? meta.mediaType
                                                             : mediaTypeForMethod(meta.method);
        if (!meta.binary)
            t += QStringLiteral("; charset=UTF-8");
        contentType = t.toUtf8();
    }
    r.headers.prepend(qMakePair(QByteArray("Content-Type"), contentType));
    return r;
}

QString RestxqService::jobMark(const QString& token) { return QStringLiteral("(: %1 :)").arg(token); }

bool RestxqService::stopJob(const QString& token)
{
    PooledSession s(*ctx_.pool, ctx_.adminUser, ctx_.adminPassword);
    if (!s)
        return false;
    // the whole mark, so that no other request's job matches (vf-request-1 in vf-request-10)
    const QList<BasexBinding> mark{{QStringLiteral("t"), jobMark(token).toUtf8(), QString()}};
    const QString jobs = QStringLiteral("declare variable $t external; jobs:list-details()[contains(., $t)][@id != jobs:current()]");
    QList<BasexItem> none;
    s->query(jobs + QStringLiteral(" ! jobs:stop(@id)"), mark, &none);
    // A stopped job ends at its next check of the flag; tell when one keeps running.
    QDeadlineTimer deadline(5000);
    for (;;) {
        QList<BasexItem> left;
        if (!s->query(QStringLiteral("count(%1)").arg(jobs), mark, &left) || left.value(0).data == "0")
            return true;
        if (deadline.hasExpired())
            break;
        QThread::msleep(100);
    }
    std::fprintf(stderr, "varnel-server-front: the job of %s keeps running after it was stopped\n", qPrintable(token));
    return false;
}

HttpResponse RestxqService::staticFile(const HttpRequest& req, bool* found)
{
    *found = false;
    if (req.method != "GET" && req.method != "HEAD")
        return {};
    const QStringList segs = req.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& seg : segs)
        if (seg.startsWith(QLatin1Char('.')) || seg.contains(QLatin1Char('\\')))
            return {}; // no parent folders, no hidden files (the administrator's files live there)
    const QString root = QFileInfo(ctx_.webappDir).canonicalFilePath();
    if (root.isEmpty())
        return {};
    QFileInfo fi(root + QLatin1Char('/') + segs.join(QLatin1Char('/')));
    if (fi.isDir())
        fi = QFileInfo(fi.absoluteFilePath() + QStringLiteral("/index.html"));
    const QString canonical = fi.canonicalFilePath();
    if (canonical.isEmpty() || !fi.isFile() || !(canonical + QLatin1Char('/')).startsWith(root + QLatin1Char('/')))
        return {};
    static const QStringList sources = {QStringLiteral("xqm"), QStringLiteral("xq"), QStringLiteral("xqy"),
                                        QStringLiteral("xql"), QStringLiteral("xqu"), QStringLiteral("xquery")};
    if (sources.contains(fi.suffix().toLower()))
        return {}; // module sources are code, not content
    QFile f(canonical);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    *found = true;
    HttpResponse r;
    r.body = f.readAll();
    // A fixed table: the system's MIME database is slow to consult per request.
    static const QHash<QString, QString> types = {
        {QStringLiteral("html"), QStringLiteral("text/html")}, {QStringLiteral("htm"), QStringLiteral("text/html")},
        {QStringLiteral("css"), QStringLiteral("text/css")}, {QStringLiteral("js"), QStringLiteral("text/javascript")},
        {QStringLiteral("mjs"), QStringLiteral("text/javascript")}, {QStringLiteral("json"), QStringLiteral("application/json")},
        {QStringLiteral("xml"), QStringLiteral("application/xml")}, {QStringLiteral("xsl"), QStringLiteral("application/xml")},
        {QStringLiteral("xslt"), QStringLiteral("application/xml")}, {QStringLiteral("xsd"), QStringLiteral("application/xml")},
        {QStringLiteral("txt"), QStringLiteral("text/plain")}, {QStringLiteral("csv"), QStringLiteral("text/csv")},
        {QStringLiteral("svg"), QStringLiteral("image/svg+xml")}, {QStringLiteral("png"), QStringLiteral("image/png")},
        {QStringLiteral("jpg"), QStringLiteral("image/jpeg")}, {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("gif"), QStringLiteral("image/gif")}, {QStringLiteral("webp"), QStringLiteral("image/webp")},
        {QStringLiteral("ico"), QStringLiteral("image/vnd.microsoft.icon")}, {QStringLiteral("pdf"), QStringLiteral("application/pdf")},
        {QStringLiteral("woff"), QStringLiteral("font/woff")}, {QStringLiteral("woff2"), QStringLiteral("font/woff2")},
        {QStringLiteral("ttf"), QStringLiteral("font/ttf")}, {QStringLiteral("otf"), QStringLiteral("font/otf")},
        {QStringLiteral("mp3"), QStringLiteral("audio/mpeg")}, {QStringLiteral("wav"), QStringLiteral("audio/wav")},
        {QStringLiteral("ogg"), QStringLiteral("audio/ogg")}, {QStringLiteral("zip"), QStringLiteral("application/zip")}};
    QString type = types.value(fi.suffix().toLower(), QStringLiteral("application/octet-stream"));
    if (type.startsWith(QLatin1String("text/")) || type.endsWith(QLatin1String("xml")) || type.endsWith(QLatin1String("json")))
        type += QStringLiteral("; charset=UTF-8");
    r.addHeader("Content-Type", type.toUtf8());
    return r;
}
