/*
 * Owns one libxml2 document, replaced on each parse. Nodes handed out point into it and must not
 * be used after a later parse or after destruction. Each XPath call builds and frees its own
 * context with the "tei" and "mds" prefixes bound, and evaluates from the given node or from the
 * document. The static helpers turn nodes into QString text, names, attribute values or UTF-8
 * markup. libxml2's error printing is switched off once, on the first parse or query, by quiet().
 */
#include "xmlDoc.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

namespace {

// Do-nothing handlers; installing them stops libxml2 from printing errors.
void silentError(void*, const char*, ...) {}
void silentStructured(void*, const xmlError*) {}

struct QuietErrors {
    QuietErrors()
    {
        xmlSetGenericErrorFunc(nullptr, silentError);
        xmlSetStructuredErrorFunc(nullptr, reinterpret_cast<xmlStructuredErrorFunc>(silentStructured));
    }
};

void quiet()
{
    // A function-local static, so the handlers are installed on the first call only.
    static QuietErrors q;
}

QString fromXml(const xmlChar* s)
{
    // A null libxml string becomes an empty QString.
    return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString();
}

} // namespace

XmlDoc::~XmlDoc()
{
    if (doc_)
        xmlFreeDoc(doc_);
}

bool XmlDoc::parse(const QString& text)
{
    quiet();
    // The old document is freed first, so a failed parse leaves ok() false rather than keeping the
    // previous tree.
    if (doc_) {
        xmlFreeDoc(doc_);
        doc_ = nullptr;
    }
    const QByteArray utf8 = text.toUtf8();
    // Whitespace-only input is refused without calling the parser.
    if (utf8.trimmed().isEmpty())
        return false;
    doc_ = xmlReadMemory(utf8.constData(), int(utf8.size()), nullptr, "UTF-8",
                         XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR | XML_PARSE_NOCDATA);
    // A parse that yields no root element counts as a failure.
    if (doc_ && !xmlDocGetRootElement(doc_)) {
        xmlFreeDoc(doc_);
        doc_ = nullptr;
    }
    return doc_ != nullptr;
}

_xmlNode* XmlDoc::root() const { return doc_ ? xmlDocGetRootElement(doc_) : nullptr; }

QList<_xmlNode*> XmlDoc::select(const QString& xpath, _xmlNode* context, bool* error) const
{
    QList<_xmlNode*> out;
    if (error)
        *error = false;
    if (!doc_)
        return out;
    quiet();
    xmlXPathContextPtr ctx = xmlXPathNewContext(doc_);
    if (!ctx)
        return out;
    // Prefixes are bound per context. An unprefixed name in the XPath matches only elements in no
    // namespace, so TEI elements need "tei:".
    xmlXPathRegisterNs(ctx, BAD_CAST "tei", BAD_CAST teiNamespace());
    xmlXPathRegisterNs(ctx, BAD_CAST "mds", BAD_CAST modsNamespace());
    // With no context node, evaluation starts at the document node, so absolute and relative paths
    // both start at the top.
    ctx->node = context ? context : reinterpret_cast<xmlNodePtr>(doc_);
    const QByteArray x = xpath.toUtf8();
    xmlXPathObjectPtr res = xmlXPathEvalExpression(BAD_CAST x.constData(), ctx);
    if (!res) {
        if (error)
            *error = true;
    } else {
        // Numbers, strings and booleans give an empty list. The node pointers belong to the
        // document; freeing the result object frees only the set.
        if (res->type == XPATH_NODESET && res->nodesetval) {
            for (int i = 0; i < res->nodesetval->nodeNr; ++i)
                out.append(res->nodesetval->nodeTab[i]);
        }
        xmlXPathFreeObject(res);
    }
    xmlXPathFreeContext(ctx);
    return out;
}

_xmlNode* XmlDoc::first(const QString& xpath, _xmlNode* context, bool* error) const
{
    const auto nodes = select(xpath, context, error);
    return nodes.isEmpty() ? nullptr : nodes.first();
}

QString XmlDoc::text(const QString& xpath, _xmlNode* context, bool* error) const
{
    return textOf(first(xpath, context, error));
}

QString XmlDoc::evaluate(const QString& xpath, _xmlNode* context, bool* error) const
{
    if (error)
        *error = false;
    if (!doc_)
        return {};
    quiet();
    xmlXPathContextPtr ctx = xmlXPathNewContext(doc_);
    if (!ctx)
        return {};
    xmlXPathRegisterNs(ctx, BAD_CAST "tei", BAD_CAST teiNamespace());
    xmlXPathRegisterNs(ctx, BAD_CAST "mds", BAD_CAST modsNamespace());
    ctx->node = context ? context : reinterpret_cast<xmlNodePtr>(doc_);
    const QByteArray x = xpath.toUtf8();
    xmlXPathObjectPtr res = xmlXPathEvalExpression(BAD_CAST x.constData(), ctx);
    QString out;
    if (!res) {
        if (error)
            *error = true;
    } else {
        // A node set yields its first node's text, or empty when the set is empty.
        if (res->type == XPATH_NODESET) {
            if (res->nodesetval && res->nodesetval->nodeNr > 0)
                out = textOf(res->nodesetval->nodeTab[0]);
        } else {
            // Other types are cast to their XPath string value: count(//result) over three results
            // gives "3".
            xmlChar* s = xmlXPathCastToString(res);
            out = fromXml(s);
            xmlFree(s);
        }
        xmlXPathFreeObject(res);
    }
    xmlXPathFreeContext(ctx);
    return out;
}

QString XmlDoc::serialiseStandalone(_xmlNode* n)
{
    // Only elements are copied. Other nodes, and null, are serialised in place.
    if (!n || n->type != XML_ELEMENT_NODE)
        return serialise(n);
    xmlDocPtr d = xmlNewDoc(BAD_CAST "1.0");
    // The deep copy goes into a new document, and xmlReconciliateNs re-declares on it any
    // namespaces that were declared only on ancestors. Freeing d also frees the copy.
    xmlNodePtr copy = xmlDocCopyNode(n, d, 1);
    QString out;
    if (copy) {
        xmlDocSetRootElement(d, copy);
        xmlReconciliateNs(d, copy);
        out = serialise(copy);
    }
    xmlFreeDoc(d);
    return out;
}

QString XmlDoc::textOf(_xmlNode* n)
{
    if (!n)
        return {};
    // xmlNodeGetContent joins the text of all descendants.
    xmlChar* c = xmlNodeGetContent(n);
    const QString s = fromXml(c);
    xmlFree(c);
    return s;
}

QString XmlDoc::nameOf(_xmlNode* n)
{
    if (!n)
        return {};
    QString name = fromXml(n->name);
    // The prefix is the one declared in the source. An element in a default namespace has no
    // prefix and shows its bare name.
    if (n->ns && n->ns->prefix)
        name = fromXml(n->ns->prefix) + QLatin1Char(':') + name;
    return name;
}

QString XmlDoc::attribute(_xmlNode* n, const QString& name)
{
    if (!n || n->type != XML_ELEMENT_NODE)
        return {};
    xmlChar* v = nullptr;
    // "xml:id" is looked up as "id" in the XML namespace. Any other name matches only an attribute
    // that has no namespace.
    if (name.startsWith(QLatin1String("xml:")))
        v = xmlGetNsProp(n, BAD_CAST name.mid(4).toUtf8().constData(), XML_XML_NAMESPACE);
    else
        v = xmlGetNoNsProp(n, BAD_CAST name.toUtf8().constData());
    const QString s = fromXml(v);
    xmlFree(v);
    return s;
}

QString XmlDoc::serialise(_xmlNode* n)
{
    if (!n)
        return {};
    xmlBufferPtr buf = xmlBufferCreate();
    // With an encoding given, non-ASCII characters are written as themselves, not as references.
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buf, "UTF-8", XML_SAVE_NO_DECL);
    QString out;
    if (save) {
        // An attribute gives its value alone, not name="value".
        if (n->type == XML_ATTRIBUTE_NODE)
            out = textOf(n);
        else {
            xmlSaveTree(save, n);
            // Closing the save context flushes the output into buf before it is read.
            xmlSaveClose(save);
            // The conversion uses the buffer length, so no terminator is relied on.
            out = QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buf)), xmlBufferLength(buf));
        }
    }
    xmlBufferFree(buf);
    return out;
}

QString XmlDoc::innerMarkup(_xmlNode* n)
{
    QString out;
    if (!n)
        return out;
    // Only the children are concatenated; the node's own tags are left out.
    for (xmlNodePtr c = n->children; c; c = c->next)
        out += serialise(c);
    return out;
}

bool XmlDoc::wellFormed(const QString& text)
{
    // Parses into a throwaway document that is freed on return.
    XmlDoc d;
    return d.parse(text);
}
