/*
 * Writes a value into one line of markup at an XPath, and repeats that down a list of lines with
 * the value moving on after each. Each line is wrapped in an r element so that a fragment with
 * several top-level elements or bare text becomes one document for wf__ to parse. setNodeText
 * changes the selected node, and the wrapper tags are then cut off the serialised text again.
 */
#include "scanAssign.h"

#include "xmltext.h"

#include <libxml/tree.h>

namespace {

// The text of an element (all its children replaced by one text node) or an attribute's value.
bool setNodeText(const XmlNode& node, const QString& value)
{
    // A document node has no text of its own to set, so false here leaves the line as it is.
    if (node.isDocument())
        return false;
    if (node.isAttribute()) {
        setAttVal(node.parent(), node.name(), value, false);
        return true;
    }
    xmlNodePtr n = node.raw();
    const QByteArray utf8 = value.toUtf8();
    if (n->type == XML_ELEMENT_NODE) {
        // Every child, elements included, is unlinked and freed first, so the element ends with
        // exactly one text node holding value.
        while (n->children) {
            xmlNodePtr c = n->children;
            xmlUnlinkNode(c);
            xmlFreeNode(c);
        }
        xmlAddChild(n, xmlNewDocText(n->doc, reinterpret_cast<const xmlChar*>(utf8.constData())));
    } else {
        xmlNodeSetContentLen(n, nullptr, 0);
        xmlNodeAddContent(n, reinterpret_cast<const xmlChar*>(utf8.constData()));
    }
    return true;
}

} // namespace

bool assignToLine(const QString& line, const QString& xpath, const QString& value, QString* result)
{
    XmlDocument doc;
    if (!wf__(QStringLiteral("<r>") + line.trimmed() + QStringLiteral("</r>"), &doc))
        return false;
    const XmlNode node = selectFirst(doc, xpath);
    if (node.isNull() || !setNodeText(node, value))
        return false;
    QString out = doc.documentElement().xml();
    // An emptied wrapper serialises as "<r/>" and becomes an empty line; otherwise both tags are
    // cut: "<r><a>x</a></r>" gives "<a>x</a>".
    if (out.startsWith(QLatin1String("<r>")))
        out.remove(0, 3);
    else if (out == QLatin1String("<r/>"))
        out.clear();
    if (out.endsWith(QLatin1String("</r>")))
        out.chop(4);
    *result = QStringLiteral("         ") + out;
    return true;
}

QStringList assignFromPos(const QStringList& lines, int from, const QString& xpath, const QString& value,
                          IncMode mode)
{
    QStringList out = lines;
    QString v = value;
    // A negative from starts at the first line. The value moves on even for a line that stays, so
    // line i always gets value moved on i - from times.
    for (int i = qMax(0, from); i < out.size(); ++i) {
        QString replaced;
        if (assignToLine(out[i], xpath, v, &replaced))
            out[i] = replaced;
        v = incrementValue(v, mode);
    }
    return out;
}
