#pragma once
// A small owner of a parsed libxml2 document for the repository and profile code: parse from
// text (no network, no external entities), XPath with the "tei" and "mds" prefixes bound, text
// and serialised markup of nodes. Nodes stay valid while the XmlDoc lives.
#include <QList>
#include <QString>

struct _xmlDoc;
struct _xmlNode;

class XmlDoc {
public:
    XmlDoc() = default;
    explicit XmlDoc(const QString& text) { parse(text); }
    ~XmlDoc();
    XmlDoc(const XmlDoc&) = delete;
    XmlDoc& operator=(const XmlDoc&) = delete;

    // True when the text is well-formed XML.
    bool parse(const QString& text);
    bool ok() const { return doc_ != nullptr; }
    _xmlNode* root() const;

    // Nodes selected by xpath from context (the document when null); empty on any error.
    // Raises nothing; an invalid XPath sets *error when given.
    QList<_xmlNode*> select(const QString& xpath, _xmlNode* context = nullptr, bool* error = nullptr) const;
    _xmlNode* first(const QString& xpath, _xmlNode* context = nullptr, bool* error = nullptr) const;
    // Text content of the first selected node, or empty.
    QString text(const QString& xpath, _xmlNode* context = nullptr, bool* error = nullptr) const;

    // The XPath's value as text: the first node's text for a node set, the string value of any
    // other result. *error is set for an invalid XPath.
    QString evaluate(const QString& xpath, _xmlNode* context = nullptr, bool* error = nullptr) const;

    static QString textOf(_xmlNode* n);
    static QString nameOf(_xmlNode* n);             // qualified name as written
    static QString attribute(_xmlNode* n, const QString& name); // "xml:id" for the xml namespace
    static QString serialise(_xmlNode* n);          // the node's markup, UTF-8 characters kept
    static QString innerMarkup(_xmlNode* n);        // the children's markup
    // The element as a document of its own: namespaces declared on ancestors are carried along.
    static QString serialiseStandalone(_xmlNode* n);

    static bool wellFormed(const QString& text);

private:
    _xmlDoc* doc_ = nullptr;
};

inline const char* teiNamespace() { return "http://www.tei-c.org/ns/1.0"; }
inline const char* modsNamespace() { return "http://www.loc.gov/mods/v3"; }
