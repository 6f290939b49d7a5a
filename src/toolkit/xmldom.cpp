/*
 * Implements the libxml2-backed handles. DocData owns the xmlDoc and the detached nodes, and
 * XmlDocument and XmlNode share it through a shared_ptr. Each method that returns a node pairs the
 * raw pointer with that DocData through XmlDomAccess, so the tree outlives every handle to it.
 * Serialisation goes through xmlSerialize, which writes a node or document into a UTF-8 buffer
 * without an XML declaration; XmlDocument::xml adds the stored declaration itself. Names carry
 * their namespace prefix, and attribute lookup compares against those qualified names.
 */
#include "xmldom_p.h"

#include <libxml/xmlsave.h>

using xmldom_detail::DocData;

DocData::~DocData()
{
    // Detached nodes may use the document's dictionary, so they go first.
    for (xmlNodePtr n : detached)
        xmlFreeNode(n);
    if (doc)
        xmlFreeDoc(doc);
}

// A null node or a failed buffer gives an empty string; document nodes are saved as documents,
// anything else as a subtree.
QString xmlSerialize(xmlNodePtr node)
{
    if (!node)
        return QString();
    xmlBufferPtr buf = xmlBufferCreate();
    if (!buf)
        return QString();
    xmlSaveCtxtPtr ctx = xmlSaveToBuffer(buf, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
    if (ctx) {
        if (node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE)
            xmlSaveDoc(ctx, reinterpret_cast<xmlDocPtr>(node));
        else
            xmlSaveTree(ctx, node);
        xmlSaveClose(ctx);
    }
    // The length comes from the buffer, so the result does not depend on a terminating zero.
    QString res = QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buf)), xmlBufferLength(buf));
    xmlBufferFree(buf);
    return res;
}

namespace {
// Static fallbacks let the reference-returning getters answer for a null handle.
const XmlParseError noError;
const QList<QPair<QString, QString>> noNamespaces;

// Only elements and attributes get a prefix, and only when their namespace has one, so a
// default-namespace element keeps its bare name.
QString qualifiedName(xmlNodePtr n)
{
    QString name = fromXmlChar(n->name);
    if ((n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) && n->ns && n->ns->prefix)
        name = fromXmlChar(n->ns->prefix) + QLatin1Char(':') + name;
    return name;
}

// Returns the first attribute whose prefixed name equals qname, so "id" does not match an
// attribute written "xml:id".
xmlAttrPtr findAttribute(xmlNodePtr n, const QString& qname)
{
    if (!n || n->type != XML_ELEMENT_NODE)
        return nullptr;
    for (xmlAttrPtr a = n->properties; a; a = a->next) {
        if (qualifiedName(reinterpret_cast<xmlNodePtr>(a)) == qname)
            return a;
    }
    return nullptr;
}
} // namespace

// ---- XmlDocument --------------------------------------------------------------------------

XmlDocument::XmlDocument() = default;

_xmlDoc* XmlDocument::raw() const { return d ? d->doc : nullptr; }

XmlNode XmlDocument::documentElement() const
{
    return d ? XmlDomAccess::node(d, xmlDocGetRootElement(d->doc)) : XmlNode();
}

XmlNode XmlDocument::node() const
{
    return d ? XmlDomAccess::node(d, reinterpret_cast<xmlNodePtr>(d->doc)) : XmlNode();
}

XmlNode XmlDocument::nodeFor(_xmlNode* n) const
{
    // A pointer into another libxml2 document yields a null node rather than one tied to the wrong
    // DocData.
    if (!d || !n || n->doc != d->doc)
        return XmlNode();
    return XmlDomAccess::node(d, n);
}

bool XmlDocument::hasParseError() const { return d && d->err.failed; }

const XmlParseError& XmlDocument::parseError() const { return d ? d->err : noError; }

QString XmlDocument::xml() const
{
    if (!d || !d->doc)
        return QString();
    QString body = xmlSerialize(reinterpret_cast<xmlNodePtr>(d->doc));
    // Trailing newlines are removed so that a declaration plus body reads "<?xml …?>\n<root/>",
    // and an empty body yields the declaration alone.
    while (body.endsWith(QLatin1Char('\n')))
        body.chop(1);
    if (d->declaration.isEmpty())
        return body;
    return body.isEmpty() ? d->declaration : d->declaration + QLatin1Char('\n') + body;
}

void XmlDocument::registerNamespace(const QString& prefix, const QString& uri)
{
    if (!d || prefix.isEmpty())
        return;
    // An already registered prefix has its URI replaced in place, keeping its position; a new one
    // is appended.
    for (auto& p : d->namespaces) {
        if (p.first == prefix) {
            p.second = uri;
            return;
        }
    }
    d->namespaces.append({prefix, uri});
}

const QList<QPair<QString, QString>>& XmlDocument::namespaces() const { return d ? d->namespaces : noNamespaces; }

// ---- XmlNode --------------------------------------------------------------------------------

XmlDocument XmlNode::document() const { return XmlDomAccess::wrap(d); }

bool XmlNode::isElement() const { return n && n->type == XML_ELEMENT_NODE; }
bool XmlNode::isAttribute() const { return n && n->type == XML_ATTRIBUTE_NODE; }
bool XmlNode::isDocument() const
{
    return n && (n->type == XML_DOCUMENT_NODE || n->type == XML_HTML_DOCUMENT_NODE);
}

QString XmlNode::name() const
{
    if (!n)
        return QString();
    switch (n->type) {
    case XML_TEXT_NODE: return QStringLiteral("#text");
    case XML_CDATA_SECTION_NODE: return QStringLiteral("#cdata-section");
    case XML_COMMENT_NODE: return QStringLiteral("#comment");
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return QStringLiteral("#document");
    default: return qualifiedName(n);
    }
}

QString XmlNode::text() const
{
    if (!n)
        return QString();
    // xmlNodeGetContent returns a fresh buffer, which is released with xmlFree once converted.
    xmlChar* c = xmlNodeGetContent(n);
    QString res = fromXmlChar(c);
    xmlFree(c);
    return res;
}

QString XmlNode::xml() const
{
    if (!n)
        return QString();
    if (n->type == XML_ATTRIBUTE_NODE) {
        xmlChar* v = xmlNodeGetContent(n);
        // The value is escaped so quotes, '<' and '&' in it cannot break the name="value" text.
        xmlChar* esc = xmlEncodeSpecialChars(n->doc, v);
        QString res = name() + QLatin1String("=\"") + fromXmlChar(esc) + QLatin1Char('"');
        xmlFree(esc);
        xmlFree(v);
        return res;
    }
    if (n->type == XML_DOCUMENT_NODE || n->type == XML_HTML_DOCUMENT_NODE)
        return document().xml();
    if (n->type != XML_ELEMENT_NODE)
        return xmlSerialize(n);
    // A copy in a document of its own gets the namespace declarations it uses from above.
    xmlDocPtr tmp = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr copy = xmlDocCopyNode(n, tmp, 1);
    QString res;
    if (copy) {
        xmlDocSetRootElement(tmp, copy);
        res = xmlSerialize(copy);
    }
    // Freeing the temporary document also frees the copy, which became its root element.
    xmlFreeDoc(tmp);
    return res;
}

XmlNode XmlNode::parent() const
{
    // The document node and nodes without a parent give a null node.
    if (!n || !n->parent)
        return XmlNode();
    return XmlDomAccess::node(d, n->parent);
}

bool XmlNode::hasAttribute(const QString& qname) const { return findAttribute(n, qname) != nullptr; }

QString XmlNode::attribute(const QString& qname) const
{
    xmlAttrPtr a = findAttribute(n, qname);
    // A missing attribute gives a null QString; hasAttribute tells it apart from an attribute
    // whose value is empty.
    if (!a)
        return QString();
    xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
    QString res = fromXmlChar(v);
    xmlFree(v);
    return res;
}
