#pragma once
// Small libxml2 helpers for the registry and profile code: parsing with the parse error reported
// to the user, changing text and attributes, and writing the whole document back.
#include <QString>

struct _xmlDoc;
struct _xmlNode;

// Parses text (no network access, no entity expansion). On failure shows the reason, line and
// column and returns nullptr. The caller frees the document with xmlFreeDoc.
_xmlDoc* parseOrReport(const QString& text);
// The serialised document (with its XML declaration when the source had one).
QString serialiseDocument(_xmlDoc* doc);
// Replaces the children of node by one text node.
void setNodeText(_xmlNode* node, const QString& text);
// Puts text before the node's first child.
void prependNodeText(_xmlNode* node, const QString& text);
