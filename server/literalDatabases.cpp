/*
 * Rewrites a module's PREFIX:db-… access functions for one request so that each one names its
 * databases by literals, and works out which databases those are. requestBases, requestCompanions
 * and requestDatabases turn a request's path values, the folder's names and its RequestScope into
 * that list. codeDatabases and databaseNamesInCode read the same facts from a route's code.
 * literalDeclaration rewrites each access declaration into a switch over the list, and
 * listingDeclarations supplies the prolog variables and the unlisted() function those switches
 * use. DatabaseFolder caches the folder's subfolder names under a mutex, tied to the folder's
 * modification time.
 */
#include "literalDatabases.h"
#include "frontContext.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

// Anchored at the end, so only a trailing ending counts: "dict__hist" yields "hist", while
// "a__hist_2" yields nothing.
const QString companionRe = QStringLiteral("__(hist|lcks|prof|skel)$");

QString literal(const QString& s) { return xqString(s); }

// For names a and b this gives "(" plus both literals joined by ", " plus ")". An empty list gives
// "()", so a general comparison against it is false.
QString sequence(const QStringList& names)
{
    QStringList lits;
    for (const QString& n : names)
        lits << literal(n);
    return QLatin1Char('(') + lits.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// requestCompanions returns its endings in this order.
const QStringList allCompanions{QStringLiteral("hist"), QStringLiteral("lcks"), QStringLiteral("prof"), QStringLiteral("skel")};

// D and its companions (with parts: D_<n> and their profiles too); the same expression serves
// in XQuery.
QString familyPattern(const QString& base, bool withParts = true, const QStringList& companions = allCompanions)
{
    // Only "." and "-" are escaped: a name passing isDatabaseName holds letters, digits, "_", "."
    // and "-", and of these only "." and "-" are regex metacharacters.
    QString escaped;
    for (const QChar c : base) {
        if (c == QLatin1Char('.') || c == QLatin1Char('-'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    // With no companions the ending group is left out, so only D and its parts match. For example,
    // base "a.b" with parts and all companions gives ^a\.b(_\d+)?(__(hist|lcks|prof|skel))?$,
    // which matches a.b, a.b_2 and a.b_2__prof but not a.bx.
    const QString endings = companions.isEmpty() ? QString() : QStringLiteral("(__(%1))?").arg(companions.join(QLatin1Char('|')));
    return withParts ? QStringLiteral("^%1(_\\d+)?%2$").arg(escaped, endings) : QStringLiteral("^%1%2$").arg(escaped, endings);
}

// declare [%updating] function NAME($db as …, …) [as TYPE] { BODY }; types hold no braces, so
// the body runs from the first "{" to the last "}".
const QRegularExpression& declarationRe()
{
    // Group 1 is the head up to the body's "{". Group 2 is the text after "(", either a bare ")"
    // or the first parameter, and group 3 is that parameter's name. Group 4 is the body.
    // DotMatchesEverything lets the body span lines, and any prefix is accepted here.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(declare\\s+(?:%updating\\s+)?function\\s+[\\w.\\-]+:db-[\\w\\-]+\\s*\\((\\s*\\)|\\s*(\\$[\\w\\-]+))?[^{]*)"
                       "\\{(.*)\\}\\s*;\\s*$"),
        QRegularExpression::DotMatchesEverythingOption);
    return re;
}

} // namespace

bool isDatabaseName(const QString& v)
{
    static const QRegularExpression re(QStringLiteral("^[\\p{L}\\p{N}_.\\-]+$"));
    // A leading "." is refused on top of the character class, so dot-named folders in
    // DatabaseFolder's listing never pass.
    return !v.startsWith(QLatin1Char('.')) && re.match(v).hasMatch();
}

QStringList existingNames(const QStringList& names, const QStringList& present)
{
    QStringList out;
    for (const QString& n : names)
        if (present.contains(n))
            out << n;
    return out;
}

bool isDatabaseAccess(const QString& declarationText, const QString& modulePrefix)
{
    static const QRegularExpression nameRe(QStringLiteral("^\\s*declare\\s+(?:%updating\\s+)?function\\s+([\\w.\\-]+):db-"));
    const auto m = nameRe.match(declarationText);
    // Only the prefix before ":db-" is compared, so another module's access function or a
    // non-access declaration gives false.
    return m.hasMatch() && m.captured(1) == modulePrefix;
}

QStringList requestBases(const QStringList& pathValues, const QStringList& present)
{
    static const QRegularExpression companion(companionRe);
    QStringList bases;
    for (const QString& v : pathValues) {
        if (!isDatabaseName(v))
            continue;
        QString base = v;
        // Removing the anchored ending turns "dict__prof" into "dict"; a value that is only an
        // ending, such as "__prof", becomes empty and is skipped below.
        base.remove(companion);
        // Names beginning with "vrn__" are never taken as dictionaries, and each base is kept
        // once, in the order first seen.
        if (base.isEmpty() || base.startsWith(QLatin1String("vrn__")) || bases.contains(base))
            continue;
        const QRegularExpression family(familyPattern(base));
        // A base is kept only if the folder holds it, one of its parts or a companion. With
        // present {dict_1__prof}, for example, the value "dict" still qualifies.
        if (std::any_of(present.begin(), present.end(), [&](const QString& p) { return family.match(p).hasMatch(); }))
            bases << base;
    }
    return bases;
}

QStringList requestCompanions(const QStringList& pathValues, const RequestScope& scope)
{
    // Unset companions mean the code may build any ending, so all four are reachable.
    if (!scope.companions)
        return allCompanions;
    static const QRegularExpression companion(companionRe);
    QStringList out;
    for (const QString& c : allCompanions) {
        // a listing tells a dictionary's parts from other dictionaries by their profiles
        if (c == QLatin1String("prof") && scope.listsParts) {
            out << c;
            continue;
        }
        // A path value ending in this companion, such as "dict__lcks", makes it reachable even
        // when the code never builds it.
        const bool named = std::any_of(pathValues.begin(), pathValues.end(), [&](const QString& v) {
            const auto m = companion.match(v);
            return m.hasMatch() && m.captured(1) == c;
        });
        if (scope.companions->contains(c) || named)
            out << c;
    }
    return out;
}

QStringList requestDatabases(const QStringList& pathValues, const QStringList& present, const RequestScope& scope)
{
    QStringList names;
    // Keeps the first-insertion order and drops duplicates, since a code name may also match a
    // base's family.
    auto add = [&](const QString& n) {
        if (!names.contains(n))
            names << n;
    };
    for (const QString& n : scope.codeNames)
        if (present.contains(n) || (scope.onlyCodeNames && scope.writes))
            add(n);
    // With onlyCodeNames every access names one of codeNames, so path values add nothing.
    if (scope.onlyCodeNames)
        return names;
    const QStringList companions = requestCompanions(pathValues, scope);
    for (const QString& base : requestBases(pathValues, present)) {
        // Parts match only with listsParts; the separate part regex escapes the base itself and
        // captures the part number.
        const QRegularExpression family(familyPattern(base, scope.listsParts, companions));
        const QRegularExpression part(QStringLiteral("^%1_(\\d+)$").arg(QRegularExpression::escape(base)));
        // last stays 0 when no part exists, so a write then adds D_1 and D_2.
        qint64 last = 0;
        for (const QString& p : present) {
            if (!family.match(p).hasMatch())
                continue;
            add(p);
            if (const auto m = part.match(p); m.hasMatch())
                last = std::max(last, m.captured(1).toLongLong());
        }
        // A read adds only names that exist; the names a write may create follow.
        if (!scope.writes)
            continue;
        // what a write may create
        add(base);
        for (const QString& c : companions)
            add(base + QLatin1String("__") + c);
        if (scope.listsParts) {
            // These are the two part names past the highest. With present dict_1 and dict_3, last
            // is 3, so dict_4 and dict_5 are added.
            add(QStringLiteral("%1_%2").arg(base).arg(last + 1));
            add(QStringLiteral("%1_%2").arg(base).arg(last + 2));
        }
    }
    return names;
}

CodeDatabases codeDatabases(const QString& code, const QString& modulePrefix)
{
    CodeDatabases out;
    out.names = databaseNamesInCode(code);
    // companion endings, unless the literal is an operand of a comparison
    static const QRegularExpression endingRe(QStringLiteral("((?<!:)=\\s*)?(['\"])__(hist|lcks|prof|skel)\\2(?!\\s*!?=)"));
    // Group 1 catches an "=" or "!=" just before the literal but not the "=" of ":=", and the
    // lookahead rejects a literal followed by "=" or "!=". So $x = '__prof' and '__prof' != $x are
    // skipped, while $v := '__hist' and $d || '__hist' count.
    for (auto it = endingRe.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1).isEmpty() && !out.companions.contains(m.captured(3)))
            out.companions << m.captured(3);
    }
    // every mention of an access function must be a call whose first argument is a constant name
    const QString name = QStringLiteral("(?<![\\w.\\-:$])%1:db-[\\w\\-]+").arg(QRegularExpression::escape(modulePrefix));
    // The lookbehind keeps text such as $PREFIX:db-x or other.PREFIX:db-x from counting as a
    // mention. callRe matches the same name followed by "(" and a first argument that is a quoted
    // literal or a $variable, closed by "," or ")".
    const QRegularExpression mentionRe(name);
    const QRegularExpression callRe(name + QStringLiteral("\\s*\\(\\s*(?:'([^']*)'|\"([^\"]*)\"|\\$([\\w.\\-]+(?::[\\w.\\-]+)?))\\s*[,)]"));
    qsizetype mentions = 0, constant = 0;
    for (auto it = mentionRe.globalMatch(code); it.hasNext(); it.next())
        ++mentions;
    for (auto it = callRe.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        QString n = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        // A variable argument counts only when the code declares it with a plain string literal.
        // Any other form is skipped, which leaves constant below mentions.
        if (!m.captured(3).isEmpty()) {
            // a variable of the prolog declared as a plain string literal
            const QRegularExpression declRe(QStringLiteral("declare\\s+variable\\s+\\$%1\\s*:=\\s*(?:'([^']*)'|\"([^\"]*)\")\\s*;")
                                                .arg(QRegularExpression::escape(m.captured(3))));
            const auto d = declRe.match(code);
            if (!d.hasMatch())
                continue;
            n = d.captured(1).isEmpty() ? d.captured(2) : d.captured(1);
        }
        // A value that is not a database name, such as one with a blank, is not counted either, so
        // the code is then not constant.
        if (!isDatabaseName(n))
            continue;
        ++constant;
        if (!out.constantNames.contains(n))
            out.constantNames << n;
    }
    // Code with no mention at all is not constant. Otherwise a single call with a computed name
    // clears every constantName.
    out.constant = mentions > 0 && constant == mentions;
    if (!out.constant)
        out.constantNames.clear();
    return out;
}

QStringList databaseNamesInCode(const QString& code)
{
    // Accepts literals of 1 to 128 characters on one line; each value passing isDatabaseName is
    // kept once, in order of appearance.
    static const QRegularExpression literalRe(QStringLiteral("'([^'\\n]{1,128})'|\"([^\"\\n]{1,128})\""));
    QStringList out;
    for (auto it = literalRe.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        const QString v = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        if (isDatabaseName(v) && !out.contains(v))
            out << v;
    }
    return out;
}

QString literalDeclaration(const QString& declarationText, const QStringList& names)
{
    const auto m = declarationRe().match(declarationText);
    if (!m.hasMatch())
        return {};
    // For example, "declare function m:db-get($db as xs:string, $p) { db:get($db, $p) };" gives
    // the head "declare function m:db-get($db as xs:string, $p) ", firstParam "$db" and body
    // "db:get($db, $p)".
    const QString head = m.captured(1), firstParam = m.captured(3), body = m.captured(4).trimmed();
    const bool noParams = m.captured(2).trimmed() == QLatin1String(")");
    const QString unlisted = QStringLiteral("error(QName('%1', 'vf:%2'), 'database not named by the request: ' || $db)")
                                 .arg(QLatin1String(unlistedErrorNs), QLatin1String(unlistedErrorLocal));
    const QString present = QStringLiteral("$Q{%1}present").arg(QLatin1String(unlistedErrorNs));
    // The list and the existence of databases come from the folder's names (those the request
    // names as the front listed them, see listingDeclarations): no database is opened for them.
    if (noParams)
        return body == QLatin1String("db:list()") ? QStringLiteral("%1{ %2[. = %3] };").arg(head, present, sequence(names)) : QString();
    // From here the first parameter must be exactly $db. Bodies are compared as whole trimmed
    // strings, so db:exists( $db ) with inner spaces falls through to the switch below.
    if (firstParam != QLatin1String("$db"))
        return {};
    // The answer is true for a present name. A name outside the request's list is true only if the
    // folder listing holds it, so that case is answered without opening anything.
    if (body == QLatin1String("db:exists($db)"))
        return QStringLiteral("%1{ $db = %2 or not($db = %3) and $db = $Q{%4}listed };")
            .arg(head, present, sequence(names), QLatin1String(unlistedErrorNs));
    // Every other function becomes a switch with a literal call per name. The whole database is
    // opened with a root path known only when the query runs: with a literal path, compiling the
    // function would open every database of the list.
    if (names.isEmpty())
        return QStringLiteral("%1{ %2 };").arg(head, unlisted);
    // A body that opens the whole database is replaced outright rather than substituted, so that
    // its root path comes from $Q{…}root.
    const bool whole = body == QLatin1String("collection($db)") || body == QLatin1String("db:open($db)");
    // The lookahead stops $db from matching inside $dbx or $db-name.
    static const QRegularExpression dbRef(QStringLiteral("\\$db(?![\\w.\\-])"));
    QString out = head + QStringLiteral("{ switch ($db) ");
    // With names a and b and body db:get($db, $p), the result reads "{ switch ($db) case A return
    // db:get(A, $p) case B return db:get(B, $p) default return error(…) };", where A and B are the
    // literals of a and b.
    for (const QString& n : names) {
        QString b = body;
        if (whole)
            b = QStringLiteral("db:open(%1, $Q{%2}root)").arg(literal(n), QLatin1String(unlistedErrorNs));
        else
            b.replace(dbRef, literal(n));
        out += QStringLiteral("case %1 return %2 ").arg(literal(n), b);
    }
    return out + QStringLiteral("default return %1 };").arg(unlisted);
}

QString listingDeclarations(const QStringList& bases, const QStringList& names, const QString& dbPath, bool withParts,
                            const QDateTime& stamp, const QStringList& present, const std::optional<QStringList>& companions)
{
    QStringList patterns;
    // Each base gets its own anchored pattern, so joining them with "|" below matches a name of
    // any of the families.
    for (const QString& b : bases)
        patterns << familyPattern(b, withParts, companions.value_or(allCompanions));
    const QString ns = QLatin1String(unlistedErrorNs);
    const QString folder = literal(dbPath + QLatin1Char('/'));
    // With no bases nothing can be unlisted, so the test is false().
    const QString test = patterns.isEmpty()
        ? QStringLiteral("false()")
        : QStringLiteral("exists($Q{%1}listed[matches(., %2)][not(. = %3)])").arg(ns, literal(patterns.join(QLatin1Char('|'))), sequence(names));
    // $Q{…}listed holds the folder's subfolder names without their trailing "/". $Q{…}root is ''
    // whenever random:double() is at least 0, but that is only decided when the query runs.
    QString out = QStringLiteral("declare variable $Q{%1}listed := file:list(%2)[ends-with(., '/')] ! replace(., '/$', '');\n"
                                 "declare variable $Q{%1}root := if (random:double() >= 0) then '' else '/';\n")
                      .arg(ns, folder);
    // Without a stamp, both present and unlisted() rest on the query's own listing.
    if (!stamp.isValid()) {
        return out + QStringLiteral("declare variable $Q{%1}present := $Q{%1}listed;\n"
                                    "declare function Q{%1}%2() as xs:boolean { %3 };\n")
                         .arg(ns, QLatin1String(unlistedErrorLocal), test);
    }
    // one stat instead of a listing while the folder is as the front listed it
    const QStringList known = existingNames(names, present);
    // The stamp is written in UTC with milliseconds, in the form xs:dateTime expects.
    const QString time = stamp.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
    // While fresh holds, present is the literal list and unlisted() is false. Once the folder's
    // time differs, both fall back to the listing.
    return out + QStringLiteral("declare variable $Q{%1}fresh := file:last-modified(%3) = xs:dateTime('%4');\n"
                                "declare variable $Q{%1}present := if ($Q{%1}fresh) then %5 else $Q{%1}listed;\n"
                                "declare function Q{%1}%2() as xs:boolean { not($Q{%1}fresh) and %6 };\n")
                     .arg(ns, QLatin1String(unlistedErrorLocal), folder, time, sequence(known), test);
}

void DatabaseFolder::setPath(const QString& path)
{
    QMutexLocker lock(&mutex_);
    // Changing the path drops the cached listing, so the next names() call lists the new folder.
    path_ = path;
    modified_ = {};
    names_.clear();
}

QString DatabaseFolder::path() const
{
    QMutexLocker lock(&mutex_);
    return path_;
}

bool DatabaseFolder::names(QStringList* out, bool forceRefresh, QDateTime* stamp)
{
    // The lock spans the listing, so concurrent callers wait for one listing instead of each
    // making their own.
    QMutexLocker lock(&mutex_);
    if (path_.isEmpty())
        return false;
    const QFileInfo fi(path_);
    if (!fi.isDir() || !fi.isReadable())
        return false;
    const QDateTime modified = fi.lastModified();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // A listing made within a second of the last change cannot vouch for the time (file times
    // come from a coarser clock): it is made again once that second is over.
    const bool unsettled = listedAt_ - modified.toMSecsSinceEpoch() <= 1000 && now - modified.toMSecsSinceEpoch() > 1000;
    // For example, a folder changed at 10.000 s and listed at 10.400 s is unsettled for a call at
    // 11.500 s, since 0.4 ≤ 1 and 1.5 > 1. That call lists again, after which listedAt_ − modified
    // is 1.5 s.
    if (forceRefresh || !modified_.isValid() || modified != modified_ || unsettled) {
        // Hidden is included, so the cached list also holds names starting with ".", which
        // isDatabaseName refuses.
        names_ = QDir(path_).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        modified_ = modified;
        listedAt_ = now;
    }
    *out = names_;
    if (stamp)
        *stamp = listedAt_ - modified_.toMSecsSinceEpoch() > 1000 ? modified_ : QDateTime();
    return true;
}
