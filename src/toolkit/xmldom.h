#pragma once
// Small RAII handles over libxml2 documents and nodes.
//
// Ownership:
// - XmlDocument is a shared handle. The parsed tree (xmlDoc) is freed when the last
//   XmlDocument or XmlNode referring to it goes away; callers never free anything.
// - XmlNode refers to one node of a tree and keeps that tree alive. Copying is cheap.
// - Nodes that are taken out of a tree (replaceNode, removing an attribute) are kept by the
//   document until it is freed, so an XmlNode that still refers to one stays valid.
// - raw() gives the libxml2 pointer for direct use; it stays owned by the handle.
//
// A document that failed to parse is not null: it is an empty document carrying the parse
// error (hasParseError(), parseError()), as the program expects from a failed load.
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

struct _xmlDoc;
struct _xmlNode;

// Where and why a text did not parse. Line and column are 1-based; filePos is the 0-based
// character offset of the error in the source text.
struct XmlParseError {
    bool failed = false;
    QString reason;  // the parser's message
    int line = 0;
    int linePos = 0;
    int filePos = 0;
    QString srcText; // the source line the error is on
};

class XmlNode;

namespace xmldom_detail {
struct DocData;
}

class XmlDocument {
public:
    XmlDocument(); // a null handle: refers to no document
    bool isNull() const { return !d; }
    explicit operator bool() const { return bool(d); }

    _xmlDoc* raw() const;
    // The document element, null when there is none.
    XmlNode documentElement() const;
    // The document node itself (its children are the top-level nodes).
    XmlNode node() const;
    // A handle to a node of this document given by its libxml2 pointer (as kept in a tso);
    // null when the pointer does not belong to this document.
    XmlNode nodeFor(_xmlNode* n) const;

    bool hasParseError() const;
    const XmlParseError& parseError() const;

    // The serialised document: an XML declaration when the source had one, then the
    // top-level nodes; non-ASCII characters written as they are.
    QString xml() const;

    // XPath prefixes known to selections on this document.
    void registerNamespace(const QString& prefix, const QString& uri);
    const QList<QPair<QString, QString>>& namespaces() const;

    bool operator==(const XmlDocument& o) const { return d == o.d; }

private:
    friend class XmlNode;
    friend struct XmlDomAccess;
    std::shared_ptr<xmldom_detail::DocData> d;
};

class XmlNode {
public:
    XmlNode() = default; // null
    bool isNull() const { return n == nullptr; }
    explicit operator bool() const { return n != nullptr; }

    _xmlNode* raw() const { return n; }
    XmlDocument document() const;

    bool isElement() const;
    bool isAttribute() const;
    bool isDocument() const;
    // The node name as written, prefix included ("tei:entry", "xml:id", "#text").
    QString name() const;
    // The text content (for an attribute its value).
    QString text() const;
    // The serialised node; namespace declarations it needs from its ancestors are added so the
    // text parses on its own.
    QString xml() const;
    // The parent (for an attribute its owner element); null at the top.
    XmlNode parent() const;
    // Attribute access by qualified name ("type", "xml:id").
    bool hasAttribute(const QString& qname) const;
    QString attribute(const QString& qname) const;

    bool operator==(const XmlNode& o) const { return n == o.n; }
    bool operator!=(const XmlNode& o) const { return n != o.n; }

private:
    friend struct XmlDomAccess;
    std::shared_ptr<xmldom_detail::DocData> d;
    _xmlNode* n = nullptr;
};

using XmlNodeList = QList<XmlNode>;
