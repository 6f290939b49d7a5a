#pragma once
// Internals shared by the DOM handles and the functions that build documents. Not for callers.
#include "xmldom.h"

#include <libxml/tree.h>
#include <vector>

namespace xmldom_detail {

struct DocData {
    xmlDocPtr doc = nullptr;
    XmlParseError err;
    QList<QPair<QString, QString>> namespaces;
    // The XML declaration as it is written back ("" when the source had none).
    QString declaration;
    // Nodes taken out of the tree; freed with the document so handles to them stay valid.
    std::vector<xmlNodePtr> detached;

    explicit DocData(xmlDocPtr d) : doc(d) {}
    ~DocData();
    DocData(const DocData&) = delete;
    DocData& operator=(const DocData&) = delete;
};

} // namespace xmldom_detail

struct XmlDomAccess {
    static XmlDocument wrap(std::shared_ptr<xmldom_detail::DocData> d)
    {
        XmlDocument doc;
        doc.d = std::move(d);
        return doc;
    }
    static const std::shared_ptr<xmldom_detail::DocData>& data(const XmlDocument& doc) { return doc.d; }
    static const std::shared_ptr<xmldom_detail::DocData>& data(const XmlNode& node) { return node.d; }
    static XmlNode node(const std::shared_ptr<xmldom_detail::DocData>& d, xmlNodePtr n)
    {
        XmlNode res;
        if (n) {
            res.d = d;
            res.n = n;
        }
        return res;
    }
};

// Serialises one node (or a whole document node) as UTF-8 XML without declaration.
QString xmlSerialize(xmlNodePtr node);
inline QString fromXmlChar(const xmlChar* s) { return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString(); }
