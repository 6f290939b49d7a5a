/*
 * Lets a request body's records be stored by the front instead of inside a query.
 * batchStoreDeclaration rewrites a module's db-store-batch function so that, when its records are
 * elements of the request body, the query only reports their positions, names and ids in a store
 * element of frontNs, using the helpers of batchStoreHelperDeclarations. batchStoreForRequest
 * fills in the key and outline placeholders for one request, and parseBatchStore reads the
 * reported element back. bodyOutline hands the query the body reduced to its root and the
 * children's start tags. batchDocument and storeBatches then cut the matching elements out of the
 * original body text with scanBody, which walks the text without building a tree, and ADD them
 * through a BasexSession, undoing partial stores on failure.
 */
#include "batchStore.h"
#include "basexSession.h"
#include "literalDatabases.h"

#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

namespace {

// Namespace of the helper functions and of the store and record elements; parseBatchStore accepts
// only elements in it.
const QString frontNs = QStringLiteral("urn:varnel:front");

// declare %updating function PREFIX:db-store-batch($db …, $recs …, $path …, $options …) { BODY };
// types hold no braces, so the body runs from the first "{" to the last "}".
const QRegularExpression& storeDeclarationRe()
{
    // Capture 1 is the declaration up to the "{", capture 2 the parameter list, capture 3 the
    // body. [^{)]* admits a return type between ")" and "{", and DotMatchesEverything lets the
    // body span lines.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(declare\\s+%updating\\s+function\\s+[\\w.\\-]+:db-store-batch\\s*\\(([^{]*)\\)[^{)]*)\\{(.*)\\}\\s*;\\s*$"),
        QRegularExpression::DotMatchesEverythingOption);
    return re;
}

// One element child of the body's root element, as its text stands in the body.
struct BodyChild {
    qsizetype start = 0, end = 0;  // the element's text: [start, end)
    qsizetype nameEnd = 0;         // where the start tag's name ends
    qsizetype tagEnd = 0;          // after the start tag's ">"
    bool emptyTag = false;         // written <x …/>
    QString localName;
    QString id;                    // xml:id, attribute value normalised and references resolved
    QSet<QString> declared;        // namespace prefixes its start tag declares ("" the default)
};

// Filled by scanBody; children are in document order, so child k-1 is the element at the position
// k that the query reports.
struct BodyScan {
    qsizetype rootStart = 0, rootTagEnd = 0;         // the root element's start tag
    QString rootName;
    bool rootEmpty = false;
    QList<QPair<QString, QString>> rootNamespaces;  // prefix, declaration text (xmlns:p="…")
    QList<BodyChild> children;
};

// The index just past the first occurrence of end at or after from, or -1 when there is none;
// "<?x?>a" with "?>" gives 5. Callers must check for -1.
qsizetype skipPast(const QString& t, qsizetype from, const QString& end)
{
    const qsizetype k = t.indexOf(end, from);
    return k < 0 ? -1 : k + end.size();
}

// The four characters XML counts as white space.
bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

// An attribute value as the parser reports it: white space characters become blanks, character
// and predefined entity references are resolved.
QString attributeValue(QString raw)
{
    // CRLF is collapsed first because XML reads it as a single line end; otherwise "a\r\nb" would
    // become "a  b" instead of "a b".
    raw.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : raw)
        if (isBlank(c))
            c = QLatin1Char(' ');
    if (!raw.contains(QLatin1Char('&')))
        return raw;
    QString out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // An "&" without a later ";" is copied unchanged.
        const qsizetype semi = raw.at(i) == QLatin1Char('&') ? raw.indexOf(QLatin1Char(';'), i) : -1;
        if (semi < 0) {
            out += raw.at(i);
            continue;
        }
        const QString ref = raw.mid(i + 1, semi - i - 1);
        static const QHash<QString, QString> named = {{QStringLiteral("lt"), QStringLiteral("<")}, {QStringLiteral("gt"), QStringLiteral(">")},
                                                      {QStringLiteral("amp"), QStringLiteral("&")}, {QStringLiteral("quot"), QStringLiteral("\"")},
                                                      {QStringLiteral("apos"), QStringLiteral("'")}};
        if (named.contains(ref)) {
            out += named.value(ref);
        } else if (ref.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            // "#x41" is read as hex and "#65" as decimal, both giving "A"; unparsable, zero or
            // out-of-range references are dropped.
            const uint cp = ref.startsWith(QLatin1String("#x")) ? ref.mid(2).toUInt(&ok, 16) : ref.mid(1).toUInt(&ok, 10);
            if (ok && cp > 0 && cp < 0x110000) {
                const char32_t c = cp;
                out += QString::fromUcs4(&c, 1);
            }
        } else {
            out += raw.mid(i, semi - i + 1);  // not in a well-formed body without a DTD
        }
        // Jumps to the ";"; the loop increment then moves past it.
        i = semi;
    }
    return out;
}

// quotes runs parallel to attributes: the quote character each value was written with, so a
// declaration can be rebuilt as it stood.
struct Tag {
    QString name;
    qsizetype nameEnd = 0;
    QList<QPair<QString, QString>> attributes;  // name, raw value
    QList<QChar> quotes;
    bool empty = false;
    qsizetype end = 0;  // after ">"
};

// Reads the start tag at t[i] == '<'.
bool readStartTag(const QString& t, qsizetype i, Tag* tag)
{
    // The name runs up to a blank, "/" or ">". Each attribute is a trimmed name up to "=" and a
    // value up to the matching quote, so a ">" inside a value does not end the tag. False when the
    // text ends inside the tag or an attribute has no "=" or quoted value.
    qsizetype k = i + 1;
    while (k < t.size() && !isBlank(t.at(k)) && t.at(k) != QLatin1Char('/') && t.at(k) != QLatin1Char('>'))
        ++k;
    tag->name = t.mid(i + 1, k - i - 1);
    tag->nameEnd = k;
    if (tag->name.isEmpty())
        return false;
    for (;;) {
        while (k < t.size() && isBlank(t.at(k)))
            ++k;
        if (k >= t.size())
            return false;
        if (t.at(k) == QLatin1Char('>')) {
            tag->end = k + 1;
            return true;
        }
        if (t.at(k) == QLatin1Char('/')) {
            // A "/" counts only directly before ">", as in "<x/>".
            if (k + 1 >= t.size() || t.at(k + 1) != QLatin1Char('>'))
                return false;
            tag->empty = true;
            tag->end = k + 2;
            return true;
        }
        const qsizetype eq = t.indexOf(QLatin1Char('='), k);
        if (eq < 0)
            return false;
        const QString name = t.mid(k, eq - k).trimmed();
        k = eq + 1;
        while (k < t.size() && isBlank(t.at(k)))
            ++k;
        if (k >= t.size() || (t.at(k) != QLatin1Char('"') && t.at(k) != QLatin1Char('\'')))
            return false;
        const QChar q = t.at(k);
        const qsizetype close = t.indexOf(q, k + 1);
        if (close < 0)
            return false;
        tag->attributes.append({name, t.mid(k + 1, close - k - 1)});
        tag->quotes.append(q);
        k = close + 1;
    }
}

// The element children of the root element of a well-formed body, found without building a
// tree: the body was parsed already, by the query or by bodyOutline.
bool scanBody(const QString& t, BodyScan* out, QString* error)
{
    // For "<r><a/><b>t</b></r>": <a/> is added as a child at once, <b> opens a child and raises
    // the depth to 2, "</b>" lowers it to 1 and ends that child after its ">", and "</r>" reaches
    // depth 0 and returns true.
    qsizetype i = 0;
    // prolog: XML declaration, processing instructions, comments, white space
    for (;;) {
        while (i < t.size() && isBlank(t.at(i)))
            ++i;
        // Only declarations, processing instructions, comments and white space are skipped, so a
        // DOCTYPE fails below as "no root element".
        if (t.mid(i, 2) == QLatin1String("<?"))
            i = skipPast(t, i, QStringLiteral("?>"));
        else if (t.mid(i, 4) == QLatin1String("<!--"))
            i = skipPast(t, i, QStringLiteral("-->"));
        else
            break;
        if (i < 0) {
            *error = QStringLiteral("unterminated markup before the root element");
            return false;
        }
    }
    Tag root;
    if (i >= t.size() || t.at(i) != QLatin1Char('<') || t.mid(i, 2) == QLatin1String("<!") || !readStartTag(t, i, &root)) {
        *error = QStringLiteral("no root element");
        return false;
    }
    out->rootStart = i;
    out->rootTagEnd = root.end;
    out->rootName = root.name;
    out->rootEmpty = root.empty;
    for (int a = 0; a < root.attributes.size(); ++a) {
        const QString& n = root.attributes[a].first;
        // The prefix comes from mid(6): "" for xmlns and "t" for xmlns:t. The text is rebuilt with
        // the value's own quote, so xmlns:t='u' is kept as xmlns:t='u'.
        if (n == QLatin1String("xmlns") || n.startsWith(QLatin1String("xmlns:")))
            out->rootNamespaces.append({n.mid(6), QStringLiteral("%1=%2%3%2").arg(n, root.quotes[a], root.attributes[a].second)});
    }
    if (root.empty)
        return true;
    i = root.end;
    int depth = 1;
    BodyChild child;
    while (i < t.size()) {
        const qsizetype lt = t.indexOf(QLatin1Char('<'), i);
        if (lt < 0)
            break;
        i = lt;
        // Nine characters are just enough to recognise "<![CDATA[".
        const QStringView rest = QStringView(t).mid(i, 9);
        if (rest.startsWith(QLatin1String("<!--"))) {
            i = skipPast(t, i, QStringLiteral("-->"));
        } else if (rest.startsWith(QLatin1String("<![CDATA["))) {
            i = skipPast(t, i, QStringLiteral("]]>"));
        } else if (rest.startsWith(QLatin1String("<?"))) {
            i = skipPast(t, i, QStringLiteral("?>"));
        } else if (rest.startsWith(QLatin1String("<!"))) {
            *error = QStringLiteral("unexpected markup declaration");
            return false;
        } else if (rest.startsWith(QLatin1String("</"))) {
            i = skipPast(t, i, QStringLiteral(">"));
            if (--depth == 0)
                return true;
            // i > 0 holds only when the ">" was found; otherwise the check for -1 below reports
            // the unterminated tag.
            if (depth == 1 && i > 0) {
                child.end = i;
                out->children.append(child);
            }
        } else {
            Tag tag;
            if (!readStartTag(t, i, &tag)) {
                *error = QStringLiteral("unreadable start tag at character %1").arg(i);
                return false;
            }
            if (depth == 1) {
                child = BodyChild();
                child.start = i;
                child.nameEnd = tag.nameEnd;
                child.tagEnd = tag.end;
                child.emptyTag = tag.empty;
                // indexOf gives -1 without a prefix, so +1 keeps the whole name.
                child.localName = tag.name.mid(tag.name.indexOf(QLatin1Char(':')) + 1);
                for (const auto& [n, v] : tag.attributes) {
                    // The id is normalised so it compares equal to the @xml:id value the query
                    // reports.
                    if (n == QLatin1String("xml:id"))
                        child.id = attributeValue(v);
                    else if (n == QLatin1String("xmlns") || n.startsWith(QLatin1String("xmlns:")))
                        child.declared.insert(n.mid(6));
                }
                if (tag.empty) {
                    child.end = tag.end;
                    out->children.append(child);
                }
            }
            if (!tag.empty)
                ++depth;
            i = tag.end;
        }
        // Catches every skipPast above that found no terminator.
        if (i < 0) {
            *error = QStringLiteral("unterminated markup");
            return false;
        }
    }
    *error = QStringLiteral("the root element is not closed");
    return false;
}

// Allows only one file name directly under records/ ending in .xml; the character class admits
// dots, so ".." is refused separately ("records/..x.xml" matches the pattern but is refused).
bool validBatchPath(const QString& path)
{
    static const QRegularExpression re(QStringLiteral("^records/[A-Za-z0-9_.\\-]+\\.xml$"));
    return re.match(path).hasMatch() && !path.contains(QLatin1String(".."));
}

} // namespace

// Checks only the head of the declaration and that its prefix is the module's own.
bool isBatchStoreDeclaration(const QString& declarationText, const QString& modulePrefix)
{
    static const QRegularExpression nameRe(QStringLiteral("^\\s*declare\\s+%updating\\s+function\\s+([\\w.\\-]+):db-store-batch\\s*\\("));
    const auto m = nameRe.match(declarationText);
    return m.hasMatch() && m.captured(1) == modulePrefix;
}

namespace {
// Around the module's own body in the front's store function.
constexpr const char* moduleBodyStart = "(: module's body :)";
// Markers around the module's own body, so batchStoreForRequest can cut it out.
constexpr const char* moduleBodyEnd = "(: end of module's body :)";
}

// Returns empty unless the declaration matches and has exactly four parameters, the first named
// $db. The other three are used by position, under whatever names the module gave them. The single
// multi-argument arg call replaces every marker in one pass, so "%" sequences in the module's body
// are not substituted again. $Q{…}positions is in frontNs and cannot clash with the module's
// variables. The key goes in as a quoted string literal.
QString batchStoreDeclaration(const QString& moduleDeclaration, const QString& key)
{
    const auto m = storeDeclarationRe().match(moduleDeclaration);
    if (!m.hasMatch())
        return {};
    QStringList params;
    static const QRegularExpression paramRe(QStringLiteral("\\$([\\w\\-]+)"));
    for (auto it = paramRe.globalMatch(m.captured(2)); it.hasNext();)
        params << it.next().captured(1);
    if (params.size() != 4 || params[0] != QLatin1String("db"))
        return {};
    const QString recs = QLatin1Char('$') + params[1], path = QLatin1Char('$') + params[2], options = QLatin1Char('$') + params[3];
    // Only what names the database stays in the body, which is written out once for each
    // database a request may touch; the rest is in batchStoreHelperDeclarations.
    const QString body = QStringLiteral(
        "\n  let $Q{%1}positions := Q{%1}batch-positions(%2)\n"
        "  return\n"
        "    if (exists($Q{%1}positions)) then (\n"
        "      if (exists(%4)) then db:create($db, (), (), %4) else (),\n"
        "      update:output(Q{%1}batch-store(%5, $db, %3, exists(%4), %2, $Q{%1}positions))\n"
        "    )\n"
        "    else if (%7) then error(QName('%1', 'vf:outline'), 'the records to store are not elements of the request body')\n"
        "    else (%8%6%9)\n")
                             .arg(frontNs, recs, path, options, QStringLiteral("'%1'").arg(key), m.captured(3),
                                  QLatin1String(batchStoreOutlinePlaceholder), QLatin1String(moduleBodyStart), QLatin1String(moduleBodyEnd));
    // Reassembles head, "{", new body and "};".
    return m.captured(1) + QLatin1Char('{') + body + QStringLiteral("};");
}

// An empty key leaves the declaration untouched, placeholders included. Otherwise the key and
// outline placeholders are filled in, and with an outline the span from the start marker through
// the end of the end marker is removed, but only when both are found in that order.
QString batchStoreForRequest(const QString& declaration, const QString& key, bool outline)
{
    if (key.isEmpty())
        return declaration;
    QString out = declaration;
    out.replace(QLatin1String(batchStoreKeyPlaceholder), key)
        .replace(QLatin1String(batchStoreOutlinePlaceholder), outline ? QStringLiteral("true()") : QStringLiteral("false()"));
    // With an outline the module's own body never runs (the branch before it stops the query):
    // left out, it is neither parsed nor compiled once for each database of the request.
    const qsizetype from = out.indexOf(QLatin1String(moduleBodyStart));
    const qsizetype to = out.indexOf(QLatin1String(moduleBodyEnd));
    if (outline && from >= 0 && to > from)
        out.remove(from, to + qsizetype(qstrlen(moduleBodyEnd)) - from);
    return out;
}

// Positions come from "at $i" and so start at 1, matching scanBody's children; db:node-pre
// identifies each child in the map.
QString batchStoreHelperDeclarations()
{
    // The records' positions among the children of their parent, when all are children of the
    // root element of a document built from text in the query, which for a request with a body
    // is the body; otherwise none, and the module's own code stores them. A document read from a
    // database has a document URI (db:name() would tell as well, but BaseX locks every database
    // for a query that calls it).
    return QStringLiteral(
               "declare function Q{%1}batch-positions($recs as element()*) as xs:integer* {\n"
               "  let $root := $recs[1]/parent::element()\n"
               "  let $index :=\n"
               "    if (empty($root) or not($root/parent::document-node()) or exists(document-uri(root($root)))) then map { }\n"
               "    else map:merge(for $c at $i in $root/* return map:entry(db:node-pre($c), $i))\n"
               "  let $positions := for $r in $recs[parent::element() is $root] return map:get($index, db:node-pre($r))\n"
               "  return if (exists($recs) and count($positions) = count($recs)) then $positions else ()\n"
               "};\n"
               "declare function Q{%1}batch-store($key as xs:string, $db as xs:string, $path as xs:string, $created as xs:boolean,\n"
               "    $recs as element()*, $positions as xs:integer*) as element() {\n"
               "  element Q{%1}store {\n"
               "    attribute key { $key }, attribute db { $db }, attribute path { $path }, attribute created { $created },\n"
               "    for $r at $i in $recs\n"
               "    return element Q{%1}record { attribute position { $positions[$i] }, attribute name { local-name($r) },\n"
               "      attribute id { $r/@xml:id } }\n"
               "  }\n"
               "};\n")
        .arg(frontNs);
}

// The first start element must be a store element in frontNs whose key attribute equals key; an
// empty key never matches. Every child must be a record element with an integer position, or the
// call fails. out may be partly filled when false is returned.
bool parseBatchStore(const QByteArray& itemXml, const QString& key, BatchStore* out)
{
    QXmlStreamReader r(itemXml);
    while (!r.atEnd() && !r.isStartElement())
        r.readNext();
    if (!r.isStartElement() || r.namespaceUri() != frontNs || r.name() != QLatin1String("store"))
        return false;
    const auto a = r.attributes();
    if (key.isEmpty() || a.value(QStringLiteral("key")) != key)
        return false;
    out->db = a.value(QStringLiteral("db")).toString();
    out->path = a.value(QStringLiteral("path")).toString();
    out->created = a.value(QStringLiteral("created")) == QLatin1String("true");
    out->records.clear();
    while (r.readNextStartElement()) {
        const auto ra = r.attributes();
        BatchStore::Record rec;
        bool ok = false;
        rec.position = ra.value(QStringLiteral("position")).toInt(&ok);
        if (!ok || r.namespaceUri() != frontNs || r.name() != QLatin1String("record"))
            return false;
        rec.name = ra.value(QStringLiteral("name")).toString();
        rec.id = ra.value(QStringLiteral("id")).toString();
        out->records.append(rec);
        // Moves to the record's end, so readNextStartElement finds the next sibling.
        r.skipCurrentElement();
    }
    if (r.hasError())
        return false;
    return true;
}

QByteArray batchDocument(const QString& bodyText, const BatchStore& store, QString* error)
{
    BodyScan scan;
    if (!scanBody(bodyText, &scan, error))
        return {};
    // Records are written inside a <records> wrapper whose n attribute is their count.
    QString doc = QStringLiteral("<records n=\"%1\">").arg(store.records.size());
    doc.reserve(bodyText.size() + 64);
    for (const BatchStore::Record& rec : store.records) {
        const BodyChild* c = rec.position >= 1 && rec.position <= scan.children.size() ? &scan.children[rec.position - 1] : nullptr;
        // The element at each reported position must still have the reported local name and id, so
        // a body that no longer matches the query's view is refused.
        if (!c || c->localName != rec.name || c->id != rec.id) {
            *error = QStringLiteral("record %1 (%2 %3) is not element %1 of the request").arg(rec.position).arg(rec.name, rec.id);
            return {};
        }
        // the declarations it inherits from the root element go with it
        QString inherited;
        // Declarations go in right after the element's name, and a prefix the element declares
        // itself keeps its own; with <r xmlns="u"><e>…</e></r>, record e is written as <e
        // xmlns="u">…</e>.
        for (const auto& [prefix, decl] : scan.rootNamespaces)
            if (!c->declared.contains(prefix))
                inherited += QLatin1Char(' ') + decl;
        doc += QStringView(bodyText).mid(c->start, c->nameEnd - c->start);
        doc += inherited;
        doc += QStringView(bodyText).mid(c->nameEnd, c->end - c->nameEnd);
    }
    doc += QStringLiteral("</records>");
    return doc.toUtf8();
}

// <r a="1"><e xml:id="x">t</e><f/></r> becomes <r a="1"><e xml:id="x"/><f/></r>: each child keeps
// its start tag with its attributes and loses its content. An empty root gives its tag alone.
QString bodyOutline(const QString& bodyText, QString* error)
{
    // The query does not parse the body any more, so it is checked here in full.
    QXmlStreamReader reader(bodyText);
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError()) {
        *error = QStringLiteral("%1 (line %2, column %3)").arg(reader.errorString()).arg(reader.lineNumber()).arg(reader.columnNumber());
        return {};
    }
    BodyScan scan;
    if (!scanBody(bodyText, &scan, error))
        return {};
    const QStringView text(bodyText);
    QString outline = text.mid(scan.rootStart, scan.rootTagEnd - scan.rootStart).toString();
    if (scan.rootEmpty)
        return outline;
    for (const BodyChild& c : scan.children) {
        if (c.emptyTag) {
            outline += text.mid(c.start, c.tagEnd - c.start);
        } else {
            // Drops the start tag's ">" so "/>" can make it an empty element.
            outline += text.mid(c.start, c.tagEnd - 1 - c.start);
            outline += QStringLiteral("/>");
        }
    }
    return outline + QStringLiteral("</") + scan.rootName + QLatin1Char('>');
}

bool storeBatches(BasexSession& session, const QList<BatchStore>& stores, const QString& bodyText, QString* error)
{
    // everything checked and built before anything is stored
    QList<QByteArray> docs;
    // The first refused target or unbuildable document clears docs, so nothing at all is stored
    // and error keeps that reason.
    for (const BatchStore& st : stores) {
        if (!isDatabaseName(st.db) || !validBatchPath(st.path)) {
            *error = QStringLiteral("refused store target %1/%2").arg(st.db, st.path);
            docs.clear();
            break;
        }
        docs << batchDocument(bodyText, st, error);
        if (docs.last().isEmpty()) {
            docs.clear();
            break;
        }
    }
    int added = 0;
    // CHOP off keeps white space in the stored text as it stood in the body.
    if (!docs.isEmpty() && session.command(QStringLiteral("SET CHOP false"))) {
        for (; added < stores.size(); ++added) {
            // Each record set is ADDed (code 9) at its path in its own database; added counts the
            // stores that succeeded.
            if (!session.command(QStringLiteral("OPEN ") + stores[added].db) || !session.streamCommand('\x09', stores[added].path, docs[added]))
                break;
        }
    }
    // Only a failing server command replaces the error, so a refusal found while building keeps
    // its own message.
    if (!docs.isEmpty() && added < stores.size())
        *error = session.error();
    // With no stores docs stays empty, so an empty list counts as failure.
    const bool ok = added == stores.size() && !docs.isEmpty();
    if (!ok && !session.broken()) {
        // no half-stored request: what this call added goes again, with the parts made for it
        for (int i = 0; i < stores.size(); ++i) {
            // A database the query created is dropped whether or not it was reached; elsewhere
            // only the paths already added are deleted.
            if (stores[i].created)
                session.command(QStringLiteral("DROP DB ") + stores[i].db);
            else if (i < added && session.command(QStringLiteral("OPEN ") + stores[i].db))
                session.command(QStringLiteral("DELETE ") + stores[i].path);
        }
    }
    // CLOSE releases the database last opened; a broken session cannot take it.
    if (!session.broken())
        session.command(QStringLiteral("CLOSE"));
    return ok;
}
