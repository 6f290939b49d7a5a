/*
 * Turns the XQuery modules under webapp_ into RESTXQ routes and picks the route for each request.
 * refresh() scans the directory and reuses modules whose modification time and size are unchanged.
 * For the others it asks BaseX's inspect:module for an XML description, which parseModule turns
 * into routes through buildRoute and compileTemplate. withOwnPrologs then gives each route a
 * prolog cut from the source file. match() filters the routes by method, consumed type, accepted
 * type and path regex, then ranks the survivors. modules_ and lastRefresh_ are shared under
 * mutex_.
 */
#include "restxqRoutes.h"
#include "batchStore.h"
#include "databasePins.h"
#include "literalDatabases.h"
#include "xqueryModuleText.h"

#include "basexSession.h"
#include "frontContext.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QUrl>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdio>

namespace {
// Annotation URIs compared in buildRoute: restNs marks routing annotations, outputNs serialization
// parameters, xqNs the updating marker, and frontNs the outline-body marker.
const QString restNs = QStringLiteral("http://exquery.org/ns/restxq");
const QString outputNs = QStringLiteral("http://www.w3.org/2010/xslt-xquery-serialization");
const QString xqNs = QStringLiteral("http://www.w3.org/2012/xquery");
const QString frontNs = QStringLiteral("urn:varnel:front");

// A template variable: "{$name}" or "{$name=regex}"; whitespace inside is ignored.
bool parseVar(const QString& inner, QString* name, QString* regex)
{
    QString s = inner.trimmed();
    if (!s.startsWith(QLatin1Char('$')))
        return false;
    // The first '=' splits name from regex, so the regex may contain '=' itself. For example, "
    // $id = \d+ " gives the name "id" and the regex "\d+".
    const int eq = s.indexOf(QLatin1Char('='));
    *name = (eq < 0 ? s.mid(1) : s.mid(1, eq - 1)).trimmed();
    *regex = eq < 0 ? QString() : s.mid(eq + 1).trimmed();
    // A name must start with a letter or underscore, so "{$1x}" or "{x}" is rejected.
    static const QRegularExpression nameRe(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_.\\-]*$"));
    return nameRe.match(*name).hasMatch();
}

// Builds an anchored regex with one named group v0, v1, … per variable and records, for each
// segment, whether it is purely literal. For example, "/users/{$id}" becomes "^" + escaped
// "/users/" + "(?<v0>[^/]+?)$", with pathVars ["id"] and segmentLiteral [true, false].
bool compileTemplate(RestxqRoute& r, QString* error)
{
    QString t = r.pathTemplate.trimmed();
    if (!t.startsWith(QLatin1Char('/')))
        t.prepend(QLatin1Char('/'));
    QString re = QStringLiteral("^");
    QString literal;
    bool segHasVar = false;
    auto flushLiteral = [&] {
        // Literal text is percent-decoded before escaping, so "a%20b" in a template is compared as
        // "a b".
        re += QRegularExpression::escape(QString::fromUtf8(QByteArray::fromPercentEncoding(literal.toUtf8())));
        literal.clear();
    };
    int i = 0;
    // Collapse empty segments the way request paths are normalised.
    while (t.contains(QStringLiteral("//")))
        t.replace(QStringLiteral("//"), QStringLiteral("/"));
    // A trailing slash is dropped except on the root, which stays "/".
    if (t.size() > 1 && t.endsWith(QLatin1Char('/')))
        t.chop(1);
    while (i < t.size()) {
        const QChar c = t.at(i);
        if (c == QLatin1Char('{')) {
            // Braces are counted so that a regex with quantifiers stays inside one variable. In
            // "{$y=\d{4}}" the depth goes 1, 2, 1, 0, and mid() then drops only the outer pair.
            int depth = 1, j = i + 1;
            while (j < t.size() && depth > 0) {
                if (t.at(j) == QLatin1Char('{'))
                    ++depth;
                else if (t.at(j) == QLatin1Char('}'))
                    --depth;
                ++j;
            }
            if (depth != 0) {
                *error = QStringLiteral("Unbalanced braces in path \"%1\".").arg(r.pathTemplate);
                return false;
            }
            QString name, regex;
            if (!parseVar(t.mid(i + 1, j - i - 2), &name, &regex)) {
                *error = QStringLiteral("Invalid variable in path \"%1\".").arg(r.pathTemplate);
                return false;
            }
            flushLiteral();
            // Without a regex a variable lazily takes one segment. A given regex is used as
            // written and may span slashes. The group number is the count of variables seen so
            // far.
            re += QStringLiteral("(?<v%1>%2)").arg(r.pathVars.size()).arg(regex.isEmpty() ? QStringLiteral("[^/]+?") : regex);
            r.pathVars << name;
            segHasVar = true;
            i = j;
            continue;
        }
        if (c == QLatin1Char('/')) {
            // The slash at position 0 is the leading one and closes no segment.
            if (i > 0) {
                r.segmentLiteral << !segHasVar;
                segHasVar = false;
            }
        }
        literal += c;
        ++i;
    }
    flushLiteral();
    // The root template has no segments, so its empty segmentLiteral ranks below every longer path
    // in match().
    if (t != QLatin1String("/"))
        r.segmentLiteral << !segHasVar;
    re += QLatin1Char('$');
    r.pathRe = QRegularExpression(re, QRegularExpression::UseUnicodePropertiesOption);
    if (!r.pathRe.isValid()) {
        *error = QStringLiteral("Invalid regular expression in path \"%1\": %2").arg(r.pathTemplate, r.pathRe.errorString());
        return false;
    }
    return true;
}

// "{$x}" -> "x"
QString varRef(const QString& s)
{
    // The value may be written with or without braces; text without a leading '$' gives an empty
    // name, which buildRoute reports as a missing variable.
    QString t = s.trimmed();
    if (t.startsWith(QLatin1Char('{')) && t.endsWith(QLatin1Char('}')))
        t = t.mid(1, t.size() - 2).trimmed();
    if (t.startsWith(QLatin1Char('$')))
        return t.mid(1).trimmed();
    return {};
}

struct Annotation {
    QString name, uri;
    QList<RestxqLiteral> literals;
};

// Without %rest:path this returns true and leaves *out untouched, so the caller's null pointer
// means "not a route". It checks in both directions that each function argument has a binding and
// each binding is an argument.
bool buildRoute(const QString& file, const QString& moduleUri, const QString& fname,
                const QList<RestxqArg>& args, const QList<Annotation>& anns,
                std::shared_ptr<RestxqRoute>* out, QString* error)
{
    auto r = std::make_shared<RestxqRoute>();
    r->file = file;
    r->moduleUri = moduleUri;
    r->displayName = fname;
    // The local name follows the first colon; a name without one is kept whole, since -1 + 1 is 0.
    r->localName = fname.mid(fname.indexOf(QLatin1Char(':')) + 1);
    r->args = args;
    bool hasPath = false;
    QStringList bound;
    // Literals are the name, the "{$var}" reference, then the defaults. For example,
    // %rest:query-param("page", "{$p}", 1) gives the name "page", the variable "p" and the
    // defaults [1].
    auto param = [&](const Annotation& a, QList<RestxqParam>& list) -> bool {
        if (a.literals.size() < 2) {
            *error = QStringLiteral("%1: %%2 needs a name and a variable.").arg(fname, a.name);
            return false;
        }
        RestxqParam p;
        p.name = a.literals[0].value;
        p.var = varRef(a.literals[1].value);
        if (p.var.isEmpty()) {
            *error = QStringLiteral("%1: %%2 needs a variable such as \"{$x}\".").arg(fname, a.name);
            return false;
        }
        p.defaults = a.literals.mid(2);
        list << p;
        bound << p.var;
        return true;
    };
    for (const Annotation& a : anns) {
        // Only the suffix is compared, so any prefix bound to the XQuery namespace counts.
        if (a.uri == xqNs && a.name.endsWith(QLatin1String("updating"))) {
            r->updating = true;
            continue;
        }
        if (a.uri == frontNs && a.name.endsWith(QLatin1String(":outline-body"))) {
            r->outlineBody = true;
            continue;
        }
        if (a.uri == outputNs) {
            // The prefix is cut from the name; value(0) yields an empty literal when the
            // annotation has none.
            r->output.append({a.name.mid(a.name.indexOf(QLatin1Char(':')) + 1), a.literals.value(0).value});
            continue;
        }
        if (a.uri != restNs)
            continue;
        const QString n = a.name.mid(a.name.indexOf(QLatin1Char(':')) + 1);
        if (n == QLatin1String("path")) {
            hasPath = true;
            r->pathTemplate = a.literals.value(0).value;
        } else if (n == QLatin1String("GET") || n == QLatin1String("HEAD") || n == QLatin1String("DELETE")
                   || n == QLatin1String("OPTIONS")) {
            r->methods << n;
        } else if (n == QLatin1String("POST") || n == QLatin1String("PUT")) {
            r->methods << n;
            // The optional first literal of POST or PUT names the variable that receives the
            // request body.
            if (!a.literals.isEmpty()) {
                r->bodyVar = varRef(a.literals[0].value);
                bound << r->bodyVar;
            }
        } else if (n == QLatin1String("method")) {
            // A custom method is uppercased to compare with the request method; its second
            // literal, if any, names the body variable.
            r->methods << a.literals.value(0).value.toUpper();
            if (a.literals.size() > 1) {
                r->bodyVar = varRef(a.literals[1].value);
                bound << r->bodyVar;
            }
        } else if (n == QLatin1String("query-param")) {
            if (!param(a, r->queryParams))
                return false;
        } else if (n == QLatin1String("header-param")) {
            if (!param(a, r->headerParams))
                return false;
        } else if (n == QLatin1String("form-param")) {
            if (!param(a, r->formParams))
                return false;
        } else if (n == QLatin1String("cookie-param")) {
            if (!param(a, r->cookieParams))
                return false;
        } else if (n == QLatin1String("produces")) {
            for (const auto& l : a.literals)
                r->produces << l.value.trimmed();
        } else if (n == QLatin1String("consumes")) {
            for (const auto& l : a.literals)
                r->consumes << l.value.trimmed();
        }
    }
    if (!hasPath)
        return true; // not a route (error handlers are not served)
    if (!compileTemplate(*r, error)) {
        *error = fname + QStringLiteral(": ") + *error;
        return false;
    }
    // Path variables count as bindings only after the template compiled and produced them.
    bound << r->pathVars;
    // For example, a function ($id, $x) on path "{$id}" fails here with "No binding defined for
    // $x".
    for (const RestxqArg& arg : args) {
        if (!bound.contains(arg.name)) {
            *error = QStringLiteral("%1: No binding defined for $%2.").arg(fname, arg.name);
            return false;
        }
    }
    // The reverse check: a bound name such as a path "{$y}" with no $y argument is an error.
    for (const QString& v : std::as_const(bound)) {
        bool found = false;
        for (const RestxqArg& arg : args)
            found = found || arg.name == v;
        if (!found) {
            *error = QStringLiteral("%1: Parameter $%2 missing in function declaration.").arg(fname, v);
            return false;
        }
    }
    *out = r;
    return true;
}

// Specificity of a media range: */* < type/* < type/subtype
int specificity(const QString& range)
{
    if (range.startsWith(QLatin1String("*/*")))
        return 0;
    if (range.contains(QLatin1String("/*")))
        return 1;
    return 2;
}

QString bareType(const QString& t) { return t.section(QLatin1Char(';'), 0, 0).trimmed().toLower(); }

struct AcceptEntry {
    QString type;
    double q = 1;
};

QList<AcceptEntry> parseAccept(const QByteArray& header)
{
    QList<AcceptEntry> out;
    if (header.trimmed().isEmpty()) {
        out.append({QStringLiteral("*/*"), 1});
        return out;
    }
    for (const QByteArray& part : header.split(',')) {
        const QList<QByteArray> bits = part.split(';');
        AcceptEntry e;
        e.type = QString::fromLatin1(bits[0]).trimmed().toLower();
        for (int i = 1; i < bits.size(); ++i) {
            const QByteArray b = bits[i].trimmed();
            if (b.startsWith("q="))
                e.q = b.mid(2).toDouble();
        }
        if (!e.type.isEmpty())
            out << e;
    }
    return out;
}
} // namespace

bool mediaMatches(const QString& rangeIn, const QString& typeIn)
{
    const QString range = bareType(rangeIn), type = bareType(typeIn);
    if (range == QLatin1String("*/*") || type == QLatin1String("*/*") || range == type)
        return true;
    const QString rMain = range.section(QLatin1Char('/'), 0, 0), tMain = type.section(QLatin1Char('/'), 0, 0);
    if (range.endsWith(QLatin1String("/*")) && rMain == tMain)
        return true;
    if (type.endsWith(QLatin1String("/*")) && rMain == tMain)
        return true;
    return false;
}

// Reads the inspect:module description: the module's uri, then each function's arguments and
// annotations with their literals. A function that fails adds its message to the joined error,
// while the other functions still yield routes.
QList<std::shared_ptr<const RestxqRoute>> RestxqRegistry::parseModule(const QString& file, const QByteArray& xml, QString* error)
{
    QList<std::shared_ptr<const RestxqRoute>> routes;
    QXmlStreamReader r(xml);
    QString moduleUri;
    QStringList errors;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == QLatin1String("module")) {
            moduleUri = r.attributes().value(QStringLiteral("uri")).toString();
        } else if (r.name() == QLatin1String("function")) {
            const QString fname = r.attributes().value(QStringLiteral("name")).toString();
            QList<RestxqArg> args;
            QList<Annotation> anns;
            // Reading stops at this function's end element, so arguments and annotations belong to
            // the current function.
            while (!(r.isEndElement() && r.name() == QLatin1String("function")) && !r.atEnd()) {
                r.readNext();
                if (r.isStartElement() && r.name() == QLatin1String("argument")) {
                    args.append({r.attributes().value(QStringLiteral("name")).toString(),
                                 r.attributes().value(QStringLiteral("type")).toString(),
                                 r.attributes().value(QStringLiteral("occurrence")).toString()});
                } else if (r.isStartElement() && r.name() == QLatin1String("annotation")) {
                    Annotation a;
                    a.name = r.attributes().value(QStringLiteral("name")).toString();
                    a.uri = r.attributes().value(QStringLiteral("uri")).toString();
                    while (!(r.isEndElement() && r.name() == QLatin1String("annotation")) && !r.atEnd()) {
                        r.readNext();
                        if (r.isStartElement() && r.name() == QLatin1String("literal")) {
                            RestxqLiteral l;
                            l.type = r.attributes().value(QStringLiteral("type")).toString();
                            // readElementText leaves the reader on the literal's end element, so
                            // the annotation loop continues after it.
                            l.value = r.readElementText();
                            a.literals << l;
                        }
                    }
                    anns << a;
                }
            }
            std::shared_ptr<RestxqRoute> route;
            QString err;
            if (!buildRoute(file, moduleUri, fname, args, anns, &route, &err))
                errors << err;
            else if (route)
                routes << route;
        }
    }
    if (r.hasError())
        errors << QStringLiteral("Unreadable module description: %1").arg(r.errorString());
    *error = errors.join(QLatin1Char('\n'));
    return routes;
}

// Moves the database access functions out of the route's prolog when each can be rewritten and
// the rewritten prolog parses.
static void keepDatabaseAccessApart(BasexSession* session, const XqModuleText& text, RestxqRoute* route)
{
    if (route->prolog.isEmpty())
        return;
    QStringList access, kept, rewritten;
    bool storesBatches = false;
    const QStringList sample{QStringLiteral("vrn__users"), QStringLiteral("d"), QStringLiteral("d_1")};
    for (const XqDeclaration& d : text.declarations) {
        // Only function declarations that appear verbatim, followed by a newline, in this route's
        // prolog are considered.
        if (d.kind != XqDeclaration::Function || !isDatabaseAccess(d.text, text.prefix) || !route->prolog.contains(d.text + QLatin1Char('\n')))
            continue;
        // the front stores batches of request bodies itself (batchStore.h)
        QString own = isBatchStoreDeclaration(d.text, text.prefix) ? batchStoreDeclaration(d.text, QLatin1String(batchStoreKeyPlaceholder)) : QString();
        if (own.isEmpty())
            own = d.text;
        else
            storesBatches = true;
        const QString r = literalDeclaration(own, sample);
        if (r.isEmpty())
            return;
        access << d.text;
        kept << own;
        rewritten << r;
    }
    if (access.isEmpty())
        return;
    QString prolog = route->prolog;
    for (const QString& a : access)
        prolog.remove(a + QLatin1Char('\n'));
    if (storesBatches)
        prolog += batchStoreHelperDeclarations();
    const QString probe = prolog + rewritten.join(QLatin1Char('\n')) + QLatin1Char('\n')
        + listingDeclarations({QStringLiteral("d")}, sample, QStringLiteral("/tmp"), true) + QStringLiteral("()");
    QList<BasexItem> none;
    if (!session->query(QStringLiteral("declare variable $q external; xquery:parse($q, map { 'compile': false() }) ! ()"),
                        {{QStringLiteral("q"), probe.toUtf8(), QString()}}, &none)) {
        std::fprintf(stderr, "RESTXQ module: %s keeps its database access functions: %s\n", qPrintable(route->displayName),
                     qPrintable(session->error()));
        return;
    }
    route->prolog = prolog;
    route->databaseAccess = kept;
    route->storesBatches = storesBatches;
    // listsParts is set when any kept declaration calls a ":db-list(" function.
    route->listsParts = std::any_of(kept.begin(), kept.end(), [](const QString& d) { return d.contains(QLatin1String(":db-list(")); });
    route->codeDatabases = codeDatabases(prolog, text.prefix);
}

// Whether code may return a rest:response: it names one, calls the web module (web:redirect builds
// one) or runs code it does not show (evaluated text, looked-up functions).
static bool mayAnswerWithResponse(const QString& prolog)
{
    static const QStringList marks{QStringLiteral("response"), QStringLiteral("web:"), QStringLiteral("modules/web"),
                                   QStringLiteral("xquery:"), QStringLiteral("load-xquery-module"), QStringLiteral("function-lookup")};
    // An empty prolog means the route runs through the module import with unseen code, so it
    // counts as responding. The test is a substring search, so the word "response" in a comment or
    // name also counts.
    return prolog.isEmpty() || std::any_of(marks.begin(), marks.end(), [&](const QString& m) { return prolog.contains(m); });
}

QList<std::shared_ptr<const RestxqRoute>> RestxqRegistry::withOwnPrologs(BasexSession* session, const QString& file, bool site,
                                                                       const QList<std::shared_ptr<const RestxqRoute>>& routes)
{
    QFile f(file);
    XqModuleText text;
    // When the file cannot be read or split, each copy only gets the site flag and keeps an empty
    // prolog.
    if (!f.open(QIODevice::ReadOnly) || !splitModule(QString::fromUtf8(f.readAll()), &text)) {
        QList<std::shared_ptr<const RestxqRoute>> out;
        for (const auto& r : routes) {
            auto copy = std::make_shared<RestxqRoute>(*r);
            copy->site = site;
            out << copy;
        }
        return out;
    }
    QList<std::shared_ptr<const RestxqRoute>> out;
    for (const auto& r : routes) {
        // The registry's routes are shared and const, so each one is copied before its fields are
        // filled in.
        auto own = std::make_shared<RestxqRoute>(*r);
        own->site = site;
        own->prolog = prologFor(text, r->localName, QUrl::fromLocalFile(file).toString());
        own->callPrefix = text.prefix;
        // Parsed once here: a prolog the server does not accept falls back to the import.
        QList<BasexItem> none;
        if (!own->prolog.isEmpty()
            && !session->query(QStringLiteral("declare variable $q external; xquery:parse($q, map { 'compile': false() }) ! ()"),
                               {{QStringLiteral("q"), (own->prolog + QStringLiteral("()")).toUtf8(), QString()}}, &none)) {
            std::fprintf(stderr, "RESTXQ module %s: %s imports the module: %s\n", qPrintable(file), qPrintable(r->displayName),
                         qPrintable(session->error()));
            own->prolog.clear();
        }
        own->mayRespond = mayAnswerWithResponse(own->prolog);
        keepDatabaseAccessApart(session, text, own.get());
        // only updating functions change databases; one whose prolog could not be cut may do anything
        static const QRegularExpression evaluates(QStringLiteral("\\bxquery:(eval|eval-update|invoke|update)\\s*\\("));
        // runsQueries needs a cut prolog; the regex looks for calls such as "xquery:eval(" or
        // "xquery:invoke(".
        own->runsQueries = !own->prolog.isEmpty() && evaluates.match(own->prolog).hasMatch();
        // Without a prolog an updating route is assumed to rebuild databases; otherwise the prolog
        // plus the removed access declarations are checked.
        own->rebuildsDatabases = own->updating
            && (own->prolog.isEmpty() || mayRebuildDatabases(own->prolog + own->databaseAccess.join(QLatin1Char('\n')), false));
        out << own;
    }
    return out;
}

void RestxqRegistry::refresh(BasexSession* session, bool force)
{
    // A function-local static, so refreshes of every registry run one at a time. mutex_ is only
    // held for short copies, so match() keeps serving during BaseX queries.
    static QMutex refreshing;
    QMutexLocker once(&refreshing);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    {
        QMutexLocker lock(&mutex_);
        // Throttles scans: a call 400 ms after the last refresh returns at once, while one 1200 ms
        // after it rescans.
        if (!force && now - lastRefresh_ < 1000)
            return;
    }
    QHash<QString, RestxqModule> next;
    QHash<QString, RestxqModule> current;
    {
        QMutexLocker lock(&mutex_);
        current = modules_;
    }
    static const QStringList suffixes = {QStringLiteral("*.xqm"), QStringLiteral("*.xq"), QStringLiteral("*.xqy"),
                                         QStringLiteral("*.xql"), QStringLiteral("*.xqu"), QStringLiteral("*.xquery")};
    QDirIterator it(webapp_, suffixes, QDir::Files, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext()) {
        const QString file = QFileInfo(it.next()).absoluteFilePath();
        // A folder holding a file named ".ignore" is skipped, with everything below it.
        bool ignored = false;
        // Walks up from the file's folder while still under webapp_; cdUp() failing at the
        // filesystem root ends the walk.
        for (QDir d = QFileInfo(file).dir(); d.absolutePath().startsWith(QDir(webapp_).absolutePath()); ) {
            if (QFileInfo::exists(d.filePath(QStringLiteral(".ignore")))) {
                ignored = true;
                break;
            }
            if (!d.cdUp())
                break;
        }
        if (ignored)
            continue;
        const QFileInfo fi(file);
        auto old = current.constFind(file);
        // An unchanged modification time and size reuse the old entry, including its routes and
        // its error, without asking BaseX again.
        if (old != current.constEnd() && old->modified == fi.lastModified() && old->size == fi.size()) {
            next.insert(file, *old);
            continue;
        }
        RestxqModule m;
        m.modified = fi.lastModified();
        m.size = fi.size();
        QList<BasexItem> items;
        const QString q = QStringLiteral("declare variable $f external; inspect:module($f)");
        if (!session->query(q, {{QStringLiteral("f"), file.toUtf8(), QString()}}, &items)) {
            m.error = session->error();
            // Returning here leaves modules_ and lastRefresh_ as they were, so the next call scans
            // everything again.
            if (session->broken())
                return; // try again at the next request
        } else if (!items.isEmpty()) {
            // the program's own module sits in vrn/; every other module serves a web site
            const bool site = !file.startsWith(QDir(webapp_).absolutePath() + QStringLiteral("/vrn/"));
            // parseModule's error goes to m.error, and withOwnPrologs then reworks the routes it
            // found.
            m.routes = withOwnPrologs(session, file, site, parseModule(file, items[0].data, &m.error));
        }
        if (!m.error.isEmpty())
            std::fprintf(stderr, "RESTXQ module %s: %s\n", qPrintable(file), qPrintable(m.error));
        // A module with an error is still stored, so match() can report it and it is not inspected
        // again until the file changes.
        next.insert(file, m);
    }
    QMutexLocker lock(&mutex_);
    // Files that are gone or now ignored drop out, because the map is replaced as a whole.
    modules_ = next;
    lastRefresh_ = QDateTime::currentMSecsSinceEpoch();
}

int RestxqRegistry::routeCount() const
{
    QMutexLocker lock(&mutex_);
    int n = 0;
    for (const RestxqModule& m : modules_)
        n += int(m.routes.size());
    return n;
}

std::shared_ptr<const RestxqRoute> RestxqRegistry::match(const HttpRequest& req, QStringList* pathValues, QString* loadErrors,
                                                         bool* ambiguous) const
{
    *ambiguous = false;
    const QStringList segs = req.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Empty segments are skipped, so "/a//b/" becomes "/a/b", the same normalisation
    // compileTemplate applies to templates.
    const QString path = QLatin1Char('/') + segs.join(QLatin1Char('/'));
    const QString method = QString::fromLatin1(req.method);
    const QString contentType = QString::fromLatin1(req.header("content-type"));
    const QList<AcceptEntry> accept = parseAccept(req.header("accept"));

    struct Candidate {
        std::shared_ptr<const RestxqRoute> route;
        QStringList values;
        double q = 0;
        int consumeSpec = 0;
    };
    QList<Candidate> found;
    QMutexLocker lock(&mutex_);
    // The second pass runs only for HEAD, retrying with GET; for any other method it stops.
    for (int pass = 0; pass < 2 && found.isEmpty(); ++pass) {
        // HEAD falls back to the GET functions.
        const QString m = pass == 0 ? method : (method == QLatin1String("HEAD") ? QStringLiteral("GET") : QString());
        if (m.isEmpty())
            break;
        for (const RestxqModule& mod : modules_) {
            for (const auto& r : mod.routes) {
                // A route with no method annotation accepts every method.
                if (!r->methods.isEmpty() && !r->methods.contains(m))
                    continue;
                int consumeSpec = 0;
                if (!r->consumes.isEmpty()) {
                    bool ok = false;
                    const QString ct = contentType.isEmpty() ? QStringLiteral("*/*") : contentType;
                    for (const QString& c : r->consumes) {
                        const bool hit = contentType.isEmpty() ? bareType(c) == QLatin1String("*/*") : mediaMatches(c, ct);
                        if (hit) {
                            ok = true;
                            consumeSpec = qMax(consumeSpec, specificity(bareType(c)));
                        }
                    }
                    if (!ok)
                        continue;
                }
                double q = 1;
                if (!r->produces.isEmpty()) {
                    q = 0;
                    for (const QString& p : r->produces)
                        for (const AcceptEntry& a : accept)
                            if (a.q > 0 && mediaMatches(a.type, p))
                                q = qMax(q, a.q);
                    if (q <= 0)
                        continue;
                }
                const QRegularExpressionMatch mt = r->pathRe.match(path);
                if (!mt.hasMatch())
                    continue;
                Candidate c{r, {}, q, consumeSpec};
                // Path values are collected in pathVars order, so value i belongs to pathVars[i].
                for (int i = 0; i < r->pathVars.size(); ++i)
                    c.values << mt.captured(QStringLiteral("v%1").arg(i));
                found << c;
            }
        }
    }
    if (found.isEmpty()) {
        // With no route, every module's load error is handed back so the caller can show why
        // nothing matched.
        QStringList errs;
        for (const RestxqModule& mod : modules_)
            if (!mod.error.isEmpty())
                errs << mod.error;
        *loadErrors = errs.join(QLatin1Char('\n'));
        return nullptr;
    }
    // More segments first; then, left to right, a literal segment beats a variable one; then the
    // client's preference and the most specific consumed type.
    auto better = [](const Candidate& a, const Candidate& b) {
        const auto& sa = a.route->segmentLiteral;
        const auto& sb = b.route->segmentLiteral;
        if (sa.size() != sb.size())
            return sa.size() > sb.size();
        for (int i = 0; i < sa.size(); ++i)
            if (sa[i] != sb[i])
                return sa[i];
        if (a.q != b.q)
            return a.q > b.q;
        return a.consumeSpec > b.consumeSpec;
    };
    std::stable_sort(found.begin(), found.end(), better);
    // When the top two tie, the request is ambiguous, and every candidate tied with the top one is
    // listed.
    if (found.size() > 1 && !better(found[0], found[1])) {
        QStringList names;
        for (const Candidate& c : found)
            if (!better(found[0], c))
                names << QStringLiteral("- %1 (%2)").arg(c.route->displayName, c.route->file);
        *loadErrors = QStringLiteral("Multiple services defined for path \"%1\":\n%2").arg(path, names.join(QLatin1Char('\n')));
        *ambiguous = true;
        return nullptr;
    }
    *pathValues = found.first().values;
    return found.first().route;
}
