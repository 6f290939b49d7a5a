/*
 * Wraps libxml2 and libxslt for the program: it parses strings and files into shared DocData
 * documents, runs XPath queries with registered prefixes, edits attributes and nodes, applies XSLT
 * and validates against XML Schema. Every parse goes through parseBytes, which always returns a
 * document; on failure it is an empty one whose err holds the first error's reason, line, column,
 * source line and character offset. The public helpers wrap that data as XmlDocument or XmlNode
 * and turn failures into empty results, false, or a message shown through emb_. ensureInit must
 * run before any library call, and the helpers call it themselves. Nodes that an edit unlinks are
 * not freed here; they are pushed onto the document's detached list.
 */
#include "xmltext.h"

#include "apputil.h"
#include "stylePolicy.h"
#include "xmldom_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

#include <libexslt/exslt.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltutils.h>

using xmldom_detail::DocData;
using DocPtr = std::shared_ptr<DocData>;

namespace {

// Entry text: never fetch anything while parsing, keep every blank, no 65535 line limit.
constexpr int kTextOptions = XML_PARSE_NONET | XML_PARSE_BIG_LINES;

// Shared text of libxslt messages. transform and transformToText clear it at their start,
// collectXsltError appends to it, and lastTransformErrors returns it.
QString g_transformErrors;

// Discards libxml2's generic error output; ensureInit installs it.
void silentGenericError(void*, const char*, ...) {}

// Formats one message into a 1024-byte buffer, where vsnprintf truncates longer ones. The message
// is appended only while the collected text is under 16384 characters, so one message may run past
// that cap and every later one is dropped.
void collectXsltError(void*, const char* msg, ...)
{
    va_list args;
    va_start(args, msg);
    char buf[1024];
    vsnprintf(buf, sizeof buf, msg, args);
    va_end(args);
    if (g_transformErrors.size() < 16384)
        g_transformErrors += QString::fromUtf8(buf);
}

// A function-local static initialiser runs once, even if several threads make the first call
// together, so the library setup below happens exactly once per process.
void ensureInit()
{
    static const bool done = [] {
        xmlInitParser();
        // libxml2 and libxslt would otherwise write their complaints to stderr; every
        // problem the program cares about is captured where it happens.
        xmlSetGenericErrorFunc(nullptr, silentGenericError);
        xsltSetGenericErrorFunc(nullptr, collectXsltError);
        exsltRegisterAll();
        return true;
    }();
    (void)done;
}

// Keeps only the first error of level XML_ERR_ERROR or worse; warnings and any later errors are
// ignored. node points into the document that was being parsed or validated.
struct ErrorCapture {
    bool have = false;
    QString message;
    int line = 0;
    int column = 0;
    xmlNodePtr node = nullptr;

    void take(const xmlError* e)
    {
        if (have || !e || e->level < XML_ERR_ERROR)
            return;
        have = true;
        message = QString::fromUtf8(e->message ? e->message : "").trimmed();
        line = e->line;
        // For parser errors libxml2 puts the column in int2.
        column = e->int2;
        node = static_cast<xmlNodePtr>(e->node);
    }
};

// libxml2 passes the parser context as userData, and parseBytes has put the ErrorCapture into the
// context's _private field.
void captureParserError(void* userData, xmlErrorPtr e)
{
    auto* ctxt = static_cast<xmlParserCtxtPtr>(userData);
    if (ctxt && ctxt->_private)
        static_cast<ErrorCapture*>(ctxt->_private)->take(e);
}

void captureError(void* data, xmlErrorPtr e) { static_cast<ErrorCapture*>(data)->take(e); }
void ignoreError(void*, xmlErrorPtr) {}

QString lineOf(const QString& text, int line, qsizetype* start = nullptr)
{
    qsizetype from = 0;
    for (int k = 1; k < line; ++k) {
        const qsizetype lf = text.indexOf(QLatin1Char('\n'), from);
        if (lf < 0) {
            from = -1;
            break;
        }
        from = lf + 1;
    }
    if (start)
        *start = from;
    if (from < 0 || line < 1)
        return QString();
    qsizetype end = text.indexOf(QLatin1Char('\n'), from);
    if (end < 0)
        end = text.size();
    if (end > from && text.at(end - 1) == QLatin1Char('\r'))
        --end;
    return text.mid(from, end - from);
}

// The XML declaration to write back for a source text: version and standalone as given, the
// encoding always UTF-8 because that is what the serialised text is written as.
QString declarationOf(const QString& source)
{
    // A leading byte order mark is skipped so the declaration check can see "<?xml".
    QStringView v(source);
    if (v.startsWith(QChar(0xFEFF)))
        v = v.mid(1);
    // "<?xml" must be followed by whitespace, so a "<?xml-stylesheet" instruction is not taken for
    // a declaration. The size test guards the read of at(5).
    if (!v.startsWith(QLatin1String("<?xml")) || v.size() < 6 || !v.at(5).isSpace())
        return QString();
    const qsizetype end = v.indexOf(QLatin1String("?>"));
    if (end < 0)
        return QString();
    const QString decl = v.left(end).toString();
    static const QRegularExpression version(QStringLiteral("version\\s*=\\s*[\"']([^\"']*)[\"']"));
    static const QRegularExpression encoding(QStringLiteral("encoding\\s*="));
    static const QRegularExpression standalone(QStringLiteral("standalone\\s*=\\s*[\"'](yes|no)[\"']"));
    const auto vm = version.match(decl);
    // Example: version='1.1' encoding="ISO-8859-1" standalone='yes' gives <?xml version="1.1"
    // encoding="UTF-8" standalone="yes"?>. A missing version becomes 1.0, and no encoding is
    // written when the source names none.
    QString res = QLatin1String("<?xml version=\"") + (vm.hasMatch() ? vm.captured(1) : QStringLiteral("1.0")) + QLatin1Char('"');
    if (encoding.match(decl).hasMatch())
        res += QLatin1String(" encoding=\"UTF-8\"");
    const auto sm = standalone.match(decl);
    if (sm.hasMatch())
        res += QLatin1String(" standalone=\"") + sm.captured(1) + QLatin1Char('"');
    return res + QLatin1String("?>");
}

// Text is decoded only for diagnostics and the declaration, never for parsing. FF FE means
// UTF-16LE and FE FF means UTF-16BE, with the mark dropped; anything else is read as UTF-8.
QString decodeBytes(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringConverter::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringConverter::Utf16BE).decode(bytes.mid(2));
    return QString::fromUtf8(bytes);
}

// Parses bytes into a new document. sourceText is the same text as a string (for the
// declaration and for the place of an error); when it is null it is decoded from bytes on demand.
DocPtr parseBytes(const QByteArray& bytes, QString sourceText, const QByteArray& url, const char* encoding, int options)
{
    ensureInit();
    ErrorCapture cap;
    xmlDocPtr doc = nullptr;
    bool ok = false;
    if (!bytes.isEmpty()) {
        xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
        if (ctxt) {
            // The capture lives on this stack frame, which outlasts the context freed below.
            ctxt->_private = &cap;
            ctxt->sax->serror = captureParserError;
            doc = xmlCtxtReadMemory(ctxt, bytes.constData(), int(bytes.size()), url.isEmpty() ? nullptr : url.constData(),
                                    encoding, options);
            // A parse can return a tree even when errors occurred, so the well-formedness and
            // namespace flags decide success, and a partial tree is freed below.
            ok = doc && ctxt->wellFormed && ctxt->nsWellFormed;
            xmlFreeParserCtxt(ctxt);
        }
    }
    if (!ok && doc) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    // Callers always receive a document: a fresh empty one when parsing failed.
    if (!doc)
        doc = xmlNewDoc(BAD_CAST "1.0");
    auto d = std::make_shared<DocData>(doc);
    if (sourceText.isNull())
        sourceText = decodeBytes(ok ? bytes.left(512) : bytes);
    if (ok) {
        d->declaration = declarationOf(sourceText);
        return d;
    }
    d->err.failed = true;
    if (cap.have) {
        d->err.reason = cap.message;
        d->err.line = cap.line;
        d->err.linePos = cap.column;
    } else {
        d->err.reason = QStringLiteral("Document is empty");
        d->err.line = 1;
        d->err.linePos = 1;
    }
    qsizetype start = 0;
    d->err.srcText = lineOf(sourceText, d->err.line, &start);
    if (start >= 0)
        d->err.filePos = int(qMin<qsizetype>(start + qMax(0, d->err.linePos - 1), sourceText.size()));
    return d;
}

// The string itself becomes sourceText, so error lines are cut from it rather than from re-decoded
// bytes.
DocPtr parseText(const QString& s, int options = kTextOptions, const QByteArray& url = QByteArray())
{
    // The string is Unicode already, so an encoding named in its declaration is ignored.
    return parseBytes(s.toUtf8(), s, url, "UTF-8", options | XML_PARSE_IGNORE_ENC);
}

// A blank name or a file that cannot be opened gives a failed empty document with a load-error
// reason and no parser run. Otherwise the bytes are parsed with the absolute path as base URL, and
// the parser detects the encoding.
DocPtr parseFile(const QString& fn, int options = kTextOptions)
{
    QFile f(fn);
    if (fn.trimmed().isEmpty() || !f.open(QIODevice::ReadOnly)) {
        auto d = std::make_shared<DocData>(xmlNewDoc(BAD_CAST "1.0"));
        d->err.failed = true;
        d->err.reason = QStringLiteral("failed to load external entity \"%1\"").arg(fn);
        return d;
    }
    return parseBytes(f.readAll(), QString(), QFile::encodeName(QFileInfo(fn).absoluteFilePath()), nullptr, options);
}

// QSaveFile replaces the target only on commit, so a failed or short write returns false and
// leaves any existing file as it was. The text is written as UTF-8 with one newline appended.
bool writeTextFile(const QString& fn, const QString& text)
{
    QSaveFile f(fn);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8() + '\n';
    if (f.write(bytes) != bytes.size())
        return false;
    return f.commit();
}

// Evaluates xpath with context as the context node and every prefix registered on the document.
// Errors are silenced. A null document or context, a blank expression, a failed evaluation, or a
// number, string or boolean result all give an empty list.
XmlNodeList selectNodes(const DocPtr& d, xmlNodePtr context, const QString& xpath)
{
    XmlNodeList res;
    if (!d || !d->doc || !context || xpath.trimmed().isEmpty())
        return res;
    ensureInit();
    xmlXPathContextPtr x = xmlXPathNewContext(d->doc);
    if (!x)
        return res;
    x->error = ignoreError;
    x->node = context;
    // The XPath context is created anew for each call, so the prefixes must be registered again
    // every time.
    for (const auto& ns : d->namespaces)
        xmlXPathRegisterNs(x, BAD_CAST ns.first.toUtf8().constData(), BAD_CAST ns.second.toUtf8().constData());
    const QByteArray expr = xpath.toUtf8();
    xmlXPathObjectPtr r = xmlXPathEvalExpression(BAD_CAST expr.constData(), x);
    if (r && r->type == XPATH_NODESET && r->nodesetval) {
        for (int i = 0; i < r->nodesetval->nodeNr; ++i) {
            xmlNodePtr n = r->nodesetval->nodeTab[i];
            // Namespace nodes are temporary copies owned by the result; they are not handed out.
            if (n && n->type != XML_NAMESPACE_DECL)
                res.append(XmlDomAccess::node(d, n));
        }
    }
    xmlXPathFreeObject(r);
    xmlXPathFreeContext(x);
    return res;
}

// Type 1 returns the node's markup; any other value returns its text.
QString nodeValue(const XmlNode& node, int type) { return type == 1 ? node.xml() : node.text(); }

// Compares the name as written: the attribute's namespace prefix, ":" and its local name, so
// "xml:id" matches xml:id. An attribute in a namespace without a prefix matches its bare name.
// Non-elements give null.
xmlAttrPtr attributeByName(xmlNodePtr n, const QString& qname)
{
    if (!n || n->type != XML_ELEMENT_NODE)
        return nullptr;
    for (xmlAttrPtr a = n->properties; a; a = a->next) {
        QString name = fromXmlChar(a->name);
        if (a->ns && a->ns->prefix)
            name = fromXmlChar(a->ns->prefix) + QLatin1Char(':') + name;
        if (name == qname)
            return a;
    }
    return nullptr;
}

// An existing attribute is updated in place and keeps its namespace. Otherwise a "prefix:local"
// name is bound to the namespace in scope for that prefix. With no colon, a leading colon or an
// unknown prefix, the whole qname becomes a plain attribute name.
void putAttribute(xmlNodePtr n, const QString& qname, const QString& value)
{
    const QByteArray v = value.toUtf8();
    if (xmlAttrPtr a = attributeByName(n, qname)) {
        xmlSetNsProp(n, a->ns, a->name, BAD_CAST v.constData());
        return;
    }
    const qsizetype colon = qname.indexOf(QLatin1Char(':'));
    if (colon > 0) {
        const QByteArray prefix = qname.left(colon).toUtf8();
        if (xmlNsPtr ns = xmlSearchNs(n->doc, n, BAD_CAST prefix.constData())) {
            xmlSetNsProp(n, ns, BAD_CAST qname.mid(colon + 1).toUtf8().constData(), BAD_CAST v.constData());
            return;
        }
    }
    xmlSetProp(n, BAD_CAST qname.toUtf8().constData(), BAD_CAST v.constData());
}

// The unlinked attribute goes onto the detached list instead of being freed.
void removeAttribute(const DocPtr& d, xmlNodePtr n, const QString& qname)
{
    if (xmlAttrPtr a = attributeByName(n, qname)) {
        xmlUnlinkNode(reinterpret_cast<xmlNodePtr>(a));
        d->detached.push_back(reinterpret_cast<xmlNodePtr>(a));
    }
}

} // namespace

// The namespace bound to the prefix "tei" by the TEI helpers below.
QString teiNamespaceUri() { return QStringLiteral("http://www.tei-c.org/ns/1.0"); }

// ---- making and loading ----------------------------------------------------------------

XmlDocument cxd()
{
    // An empty document without a root element and with no parse error.
    ensureInit();
    return XmlDomAccess::wrap(std::make_shared<DocData>(xmlNewDoc(BAD_CAST "1.0")));
}

XmlDocument cxd(const QString& s) { return XmlDomAccess::wrap(parseText(s)); }

XmlDocument cxdFile(const QString& fn) { return XmlDomAccess::wrap(parseFile(fn)); }

// The result is either the file's re-serialised markup or the three-line parseError report.
QString lxd(const QString& fn)
{
    const XmlDocument doc = cxdFile(fn);
    return doc.hasParseError() ? parseError(doc) : doc.xml();
}

bool sxd(const QString& s, const QString& fn)
{
    if (fn.trimmed().isEmpty()) {
        emb_(QStringLiteral("I need a file name!"));
        return false;
    }
    // The parent directory is created before the well-formedness check, so it exists even when
    // nothing is written.
    QDir().mkpath(QFileInfo(fn).absolutePath());
    const XmlDocument doc = cxd(s);
    if (doc.hasParseError()) {
        emb_(QStringLiteral("Not wellformed (") + fn + QLatin1Char(')'));
        return false;
    }
    // The file receives the re-serialised document, not s itself.
    return writeTextFile(fn, doc.xml());
}

// Same as sxd except that no directory is created and malformed text is handed to ws2cb.
bool sxd_(const QString& s, const QString& fn)
{
    if (fn.trimmed().isEmpty()) {
        emb_(QStringLiteral("I need a file name!"));
        return false;
    }
    const XmlDocument doc = cxd(s);
    if (doc.hasParseError()) {
        emb_(QStringLiteral("Not wellformed"));
        ws2cb(s);
        return false;
    }
    return writeTextFile(fn, doc.xml());
}

// ---- well-formedness --------------------------------------------------------------------

bool wf__(const QString& s, XmlDocument* doc)
{
    // doc receives the parsed document even on failure, so the caller can read its error.
    XmlDocument d = cxd(s);
    const bool ok = !d.hasParseError();
    if (doc)
        *doc = d;
    return ok;
}

// Returns "Wellformed" or the reason/Line/Linepos report.
QString wfe(const QString& s)
{
    const XmlDocument doc = cxd(s);
    return doc.hasParseError() ? parseError(doc) : QStringLiteral("Wellformed");
}

bool cec_(const XmlDocument& doc) { return !doc.isNull() && !doc.hasParseError(); }

// A null document fails without any message; a failed parse also shows its report through emb_.
bool cec(const XmlDocument& doc)
{
    if (cec_(doc))
        return true;
    if (!doc.isNull())
        emb_(parseError(doc) + QLatin1String("\r\n"));
    return false;
}

// The report is the reason, then "Line: n", then "Linepos: n", separated by CRLF; a null document
// gives empty.
QString parseError(const XmlDocument& doc)
{
    if (doc.isNull())
        return QString();
    const XmlParseError& e = doc.parseError();
    return e.reason + QLatin1String("\r\nLine: ") + QString::number(e.line) + QLatin1String("\r\nLinepos: ")
        + QString::number(e.linePos);
}

// ---- selection and values ----------------------------------------------------------------

void registerNS(const XmlDocument& doc, const QString& prefix, const QString& uri)
{
    // The copy is only there to call a non-const member. Later queries on doc see the prefix,
    // which snsTei and the TEI helpers rely on.
    XmlDocument d = doc;
    d.registerNamespace(prefix, uri);
}

XmlNodeList sns(const XmlDocument& doc, const QString& xpath)
{
    const DocPtr& d = XmlDomAccess::data(doc);
    // The query starts at the document node, so both absolute and relative paths begin above the
    // root element.
    return d ? selectNodes(d, reinterpret_cast<xmlNodePtr>(d->doc), xpath) : XmlNodeList();
}

XmlNodeList sns(const XmlNode& node, const QString& xpath)
{
    return selectNodes(XmlDomAccess::data(node), node.raw(), xpath);
}

XmlNodeList sns(const QString& xml, const QString& xpath)
{
    // Each call parses a fresh document, and unparsable text gives an empty list.
    const XmlDocument doc = cxd(xml);
    return doc.hasParseError() ? XmlNodeList() : sns(doc, xpath);
}

XmlNodeList snsTei(const QString& xml, const QString& xpath)
{
    const XmlDocument doc = cxd(xml);
    if (doc.hasParseError())
        return XmlNodeList();
    // XPath 1.0 has no default namespace, so paths must write tei: for TEI elements.
    registerNS(doc, QStringLiteral("tei"), teiNamespaceUri());
    return sns(doc, xpath);
}

XmlNode selectFirst(const XmlNode& node, const QString& xpath)
{
    const XmlNodeList l = sns(node, xpath);
    return l.isEmpty() ? XmlNode() : l.first();
}

XmlNode selectFirst(const XmlDocument& doc, const QString& xpath) { return selectFirst(doc.node(), xpath); }

QString nt_(const XmlNode& node, const QString& xpath, int type)
{
    const XmlNode n = selectFirst(node, xpath);
    return n.isNull() ? QString() : nodeValue(n, type);
}

QString nt_(const XmlDocument& doc, const QString& xpath, int type) { return nt_(doc.node(), xpath, type); }

QString nt_(const QString& xml, const QString& xpath, int type)
{
    const XmlDocument doc = cxd(xml);
    return doc.hasParseError() ? QString() : nt_(doc, xpath, type);
}

QString ntTEI_(const QString& xml, const QString& xpath, int type)
{
    const XmlDocument doc = cxd(xml);
    if (doc.hasParseError())
        return QString();
    registerNS(doc, QStringLiteral("tei"), teiNamespaceUri());
    return nt_(doc, xpath, type);
}

QString ntTEI__(const QString& fn, const QString& xpath, int type)
{
    const XmlDocument doc = cxdFile(fn);
    if (doc.hasParseError())
        return QString();
    registerNS(doc, QStringLiteral("tei"), teiNamespaceUri());
    return nt_(doc, xpath, type);
}

// Only an absolute path to an existing regular file is read. Any type other than 1 is treated as
// 0.
QString nt__(const QString& fn, const QString& xpath, int type)
{
    const QFileInfo fi(fn);
    if (fn.trimmed().isEmpty() || !fi.isAbsolute() || !fi.isFile())
        return QString();
    const XmlDocument doc = cxdFile(fn);
    if (doc.hasParseError())
        return QString();
    return nt_(doc, xpath, type == 1 ? 1 : 0);
}

// An empty value removes an existing attribute, but on a missing one it creates an empty
// attribute. A blank name or a non-element gives false; anything else returns true, even when
// nothing changed.
bool setAttVal(const XmlNode& node, const QString& name, const QString& value)
{
    xmlNodePtr n = node.raw();
    if (!n || n->type != XML_ELEMENT_NODE || name.trimmed().isEmpty())
        return false;
    if (attributeByName(n, name) && value.isEmpty())
        removeAttribute(XmlDomAccess::data(node), n, name);
    else
        putAttribute(n, name, value);
    return true;
}

// When removeEmpty is false, a blank value never removes anything. An existing attribute is set to
// that value, a missing one is not created, and both cases return false.
bool setAttVal(const XmlNode& node, const QString& name, const QString& value, bool removeEmpty)
{
    if (!value.trimmed().isEmpty() || removeEmpty)
        return setAttVal(node, name, value);
    xmlNodePtr n = node.raw();
    if (n && n->type == XML_ELEMENT_NODE && attributeByName(n, name))
        putAttribute(n, name, value);
    return false;
}

bool removeNode(const XmlNode& node)
{
    xmlNodePtr n = node.raw();
    // Attributes, the document and nodes without a parent are refused. The unlinked subtree goes
    // onto the detached list.
    if (!n || !n->parent || node.isAttribute() || node.isDocument())
        return false;
    xmlUnlinkNode(n);
    XmlDomAccess::data(node)->detached.push_back(n);
    return true;
}

bool hasParent__(const XmlNode& node, const QStringList& names, XmlNode& found)
{
    // The search starts at the parent, so node's own name is never tested. found gets the nearest
    // matching ancestor and is left untouched on false.
    for (XmlNode p = node.parent(); !p.isNull(); p = p.parent()) {
        if (names.contains(p.name())) {
            found = p;
            return true;
        }
    }
    return false;
}

// Builds the names from the outermost ancestor below the document down to node, joined by sep.
// Each element step gets [@a="v"] for every listed attribute with a non-blank value, and an
// attribute adds "/@name". Example: root entry containing sense n="2", attributes {"n"}, sep "/"
// gives entry/sense[@n="2"].
QString getxPath(const XmlNode& node, const QStringList& attributes, const QString& sep)
{
    if (node.isNull() || node.isDocument())
        return QString();
    auto step = [&attributes](const XmlNode& el) {
        QString s = el.name();
        if (!el.isElement())
            return s;
        for (const QString& a : attributes) {
            const QString v = el.attribute(a);
            if (!v.trimmed().isEmpty())
                s += QLatin1String("[@") + a + QLatin1String("=\"") + v + QLatin1String("\"]");
        }
        return s;
    };
    QString res;
    XmlNode cur;
    if (node.isAttribute()) {
        const XmlNode owner = node.parent();
        res = step(owner) + QLatin1String("/@") + node.name();
        cur = owner.parent();
    } else {
        res = step(node);
        cur = node.parent();
    }
    for (; !cur.isNull() && !cur.isDocument(); cur = cur.parent())
        res = step(cur) + sep + res;
    // Repeated separators, produced for example by steps with empty names, collapse to one, and a
    // leading separator is removed.
    if (!sep.isEmpty()) {
        const QString twice = sep + sep;
        while (res.contains(twice))
            res.replace(twice, sep);
        if (res.startsWith(sep))
            res.remove(0, sep.size());
    }
    return res;
}

// ---- replacing nodes -----------------------------------------------------------------------

XmlNode replaceNode(const XmlNode& node, const QString& s, const QString& idArg)
{
    xmlNodePtr n = node.raw();
    // Only an element that has a parent can be replaced.
    if (!n || !n->parent || n->type != XML_ELEMENT_NODE)
        return XmlNode();
    const DocPtr& d = XmlDomAccess::data(node);
    // s must parse to a document with a root element, and that root is what gets copied in.
    const XmlDocument fresh = cxd(s);
    xmlNodePtr root = xmlDocGetRootElement(fresh.raw());
    if (fresh.hasParseError() || !root)
        return XmlNode();
    // The replaced node is the first element among node's siblings, node included, whose idArg
    // value equals node's. If node lacks idArg, nothing is replaced and a null node is returned.
    const bool hasId = node.hasAttribute(idArg);
    const QString id = node.attribute(idArg);
    for (xmlNodePtr child = n->parent->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        const XmlNode c = XmlDomAccess::node(d, child);
        if (!hasId || !c.hasAttribute(idArg) || c.attribute(idArg) != id)
            continue;
        // The deep copy is made into d->doc so the new subtree belongs to this document, not to
        // fresh, a separate document local to this call.
        xmlNodePtr copy = xmlDocCopyNode(root, d->doc, 1);
        if (!copy)
            return XmlNode();
        xmlReplaceNode(child, copy);
        // The old element is kept on the detached list.
        d->detached.push_back(child);
        return XmlDomAccess::node(d, copy);
    }
    return XmlNode();
}

XmlNode replaceNode(const XmlNode& node, const QString& s) { return replaceNode(node, s, QStringLiteral("id")); }

XmlNode replaceNode_xmlPref_tei(const XmlNode& node, const QString& s)
{
    registerNS(node.document(), QStringLiteral("tei"), teiNamespaceUri());
    // Elements are matched by the prefixed name "xml:id", which attributeByName builds from the
    // attribute's namespace prefix.
    return replaceNode(node, s, QStringLiteral("xml:id"));
}

// ---- XSLT and schemas ------------------------------------------------------------------------

QString transform(const QString& xml, const QString& style) { return transform(xml, style, QString()); }

namespace {

// Compiles the style and applies it to src under the program's style policy; done gets the
// result document and the style (for its output settings). False when the style does not
// compile or gives no result.
template <typename Done>
bool applyStyle(xmlDocPtr src, const QString& style, const QString& styleBase, Done done)
{
    // Built here so its security preferences exist while the transform context below uses them.
    const StylePolicy policy;
    const QByteArray base = styleBase.isEmpty() ? QByteArray() : QFile::encodeName(styleBase);
    // The style is parsed with the policy's options and styleBase as base URI, so relative imports
    // and includes resolve against it; an empty base gives none.
    const DocPtr styleData = parseText(style, StylePolicy::kParseOptions, base);
    if (styleData->err.failed)
        return false;
    xmlDocPtr styleDoc = styleData->doc;
    // xsltParseStylesheetDoc takes the tree over on success, and nulling the pointer stops
    // styleData from owning it too. When the style does not compile, the tree is freed right here.
    styleData->doc = nullptr; // the stylesheet takes it over
    xsltStylesheetPtr sheet = xsltParseStylesheetDoc(styleDoc);
    if (!sheet) {
        xmlFreeDoc(styleDoc);
        return false;
    }
    bool produced = false;
    if (xsltTransformContextPtr ctx = xsltNewTransformContext(sheet, src)) {
        // Security preferences and parse options are set on each context, so documents the style
        // loads during the run follow the same rules.
        xsltSetCtxtSecurityPrefs(policy.prefs(), ctx);
        xsltSetCtxtParseOptions(ctx, StylePolicy::kParseOptions);
        xsltSetTransformErrorFunc(ctx, nullptr, collectXsltError);
        if (xmlDocPtr res = xsltApplyStylesheetUser(sheet, src, nullptr, nullptr, nullptr, ctx)) {
            produced = true;
            // done runs before the result is freed, so it must not keep res.
            done(res, sheet);
            xmlFreeDoc(res);
        }
        xsltFreeTransformContext(ctx);
    }
    xsltFreeStylesheet(sheet);
    // True whenever a result document existed, whatever done did with it.
    return produced;
}

} // namespace

QString transform(const QString& xml, const QString& style, const QString& styleBase)
{
    ensureInit();
    // Cleared per call so lastTransformErrors reports this transform only.
    g_transformErrors.clear();
    const DocPtr src = parseText(xml);
    // A source that does not parse is shown as reason, line:column and filePos, and gives empty.
    if (src->err.failed) {
        const XmlParseError& e = src->err;
        emb_(e.reason + QLatin1Char(' ') + QString::number(e.line) + QLatin1Char(':')
                           + QString::number(e.linePos) + QLatin1String(" filePos: ") + QString::number(e.filePos));
        return QString();
    }
    QString out;
    // A style that does not compile or gives no result yields empty text.
    if (!applyStyle(src->doc, style, styleBase,
                    [&](xmlDocPtr res, xsltStylesheetPtr) { out = xmlSerialize(reinterpret_cast<xmlNodePtr>(res)); }))
        return QString();

    // The result goes into a document of its own: output that is not XML gives the reason.
    const DocPtr result = parseText(out);
    if (result->err.failed)
        return result->err.reason;
    return XmlDomAccess::wrap(result).xml();
}

// The output is serialised under the stylesheet's own output settings, so text or HTML output is
// returned as produced. A source that does not parse, an unreadable style file or a failed style
// all give empty. The style file is read as UTF-8.
QString transformToText(const QString& xml, const QString& stylePath)
{
    ensureInit();
    g_transformErrors.clear();
    const DocPtr src = parseText(xml);
    QFile f(stylePath);
    if (src->err.failed || !f.open(QIODevice::ReadOnly))
        return QString();
    const QString style = QString::fromUtf8(f.readAll());
    QString out;
    applyStyle(src->doc, style, QFileInfo(stylePath).absoluteFilePath(), [&](xmlDocPtr res, xsltStylesheetPtr sheet) {
        xmlChar* buf = nullptr;
        int size = 0;
        if (xsltSaveResultToString(&buf, &size, res, sheet) == 0 && buf)
            out = QString::fromUtf8(reinterpret_cast<const char*>(buf), size);
        xmlFree(buf);
    });
    return out;
}

bool transf(const QString& fnIn, const QString& styleFn, const QString& fnOut)
{
    const XmlDocument in = cxdFile(fnIn);
    // The style is passed as re-serialised text with its file path as base, so its relative
    // imports resolve beside the file.
    const XmlDocument style = cxdFile(styleFn);
    if (in.hasParseError() || style.hasParseError())
        return false;
    const QString res = transform(in.xml(), style.xml(), QFileInfo(styleFn).absoluteFilePath());
    if (res.trimmed().isEmpty())
        return false;
    // When transform's output was not XML it returned the reason text, which fails to parse here,
    // so transf returns false.
    const XmlDocument out = cxd(res);
    if (out.hasParseError() || fnOut.trimmed().isEmpty())
        return false;
    return writeTextFile(fnOut, out.xml());
}

QString lastTransformErrors() { return g_transformErrors; }

ValidationResult doc_val_(const QString& xml, const QString& schema, const QString& targetNamespace)
{
    Q_UNUSED(targetNamespace);
    ensureInit();
    ValidationResult res;

    const QByteArray schemaBytes = schema.toUtf8();
    ErrorCapture schemaErr;
    xmlSchemaPtr compiled = nullptr;
    // Only the first schema error is kept; it becomes the reason and is shown through emb_.
    if (!schemaBytes.isEmpty()) {
        if (xmlSchemaParserCtxtPtr pc = xmlSchemaNewMemParserCtxt(schemaBytes.constData(), int(schemaBytes.size()))) {
            xmlSchemaSetParserStructuredErrors(pc, captureError, &schemaErr);
            compiled = xmlSchemaParse(pc);
            xmlSchemaFreeParserCtxt(pc);
        }
    }
    if (!compiled) {
        res.invalid = true;
        res.reason = schemaErr.have ? schemaErr.message : QStringLiteral("The schema could not be read.");
        emb_(res.reason);
        return res;
    }

    QString text = xml;
    // Removes every exact ` xml:space="preserve"`, with that spacing and double quotes, before
    // parsing. No line breaks are removed, so line numbers still match xml, but columns after a
    // removal on the same line come from the edited text.
    text.remove(QLatin1String(" xml:space=\"preserve\""));
    const DocPtr doc = parseText(text);
    if (doc->err.failed) {
        res.invalid = true;
        res.reason = doc->err.reason;
        res.srcText = doc->err.srcText;
        // Lines and columns become 0-based and are held at 0 or above.
        res.y = qMax(0, doc->err.line - 1);
        res.x = qMax(0, doc->err.linePos - 1);
        xmlSchemaFree(compiled);
        return res;
    }

    ErrorCapture validErr;
    if (xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(compiled)) {
        xmlSchemaSetValidStructuredErrors(vc, captureError, &validErr);
        const int rc = xmlSchemaValidateDoc(vc, doc->doc);
        xmlSchemaFreeValidCtxt(vc);
        // A positive rc means invalid and a negative one an internal error; both are reported as
        // invalid.
        if (rc != 0) {
            res.invalid = true;
            res.reason = validErr.have ? validErr.message : QStringLiteral("The document is not valid.");
            int line = validErr.line;
            // Some validation errors carry no line; then the line of the offending node is used.
            if (line <= 0 && validErr.node)
                line = int(xmlGetLineNo(validErr.node));
            res.y = qMax(0, line - 1);
            res.srcText = lineOf(text, line);
            // The validator names the node, not the column: point at its start tag.
            if (validErr.node && validErr.node->type == XML_ELEMENT_NODE) {
                // x is the 0-based offset of the first "<name" on that line, or 0 when it is not
                // found.
                const qsizetype at = res.srcText.indexOf(QLatin1Char('<') + XmlDomAccess::node(doc, validErr.node).name());
                res.x = at < 0 ? 0 : int(at);
            }
        }
    } else {
        // Reached when no validation context could be made for the compiled schema.
        res.invalid = true;
        res.reason = QStringLiteral("The schema could not be used.");
        emb_(res.reason);
    }
    xmlSchemaFree(compiled);
    return res;
}
