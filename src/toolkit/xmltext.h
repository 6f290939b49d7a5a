#pragma once
// Parser documents: making and loading them, XPath selection, reading and setting values,
// replacing nodes, well-formedness checks with the program's fixed messages, XSLT and schema
// validation. Built on libxml2/libxslt; the handles in xmldom.h own everything, so callers
// never free anything. Messages go to the user through the UI seam.
//
// Documents keep white space exactly as written and never fetch anything from the network
// while parsing entry text.
#include "xmldom.h"

#include <QString>
#include <QStringList>

// The TEI namespace name, bound to the prefix "tei" by the *Tei/*TEI* functions.
QString teiNamespaceUri();

// ---- making and loading ----------------------------------------------------------------

// A new empty document.
XmlDocument cxd();
// A new document parsed from s; a parse error stays in the document (hasParseError()).
XmlDocument cxd(const QString& s);
// A new document parsed from the file fn (encoding from the file); errors stay in the document.
XmlDocument cxdFile(const QString& fn);
// The file's serialised XML when it parses, otherwise the parseError text.
QString lxd(const QString& fn);
// Creates the folders of fn, parses s and writes it to fn. Messages: "I need a file name!" for
// a blank fn, "Not wellformed (" + fn + ")" when s does not parse (the file is left untouched).
bool sxd(const QString& s, const QString& fn);
// As sxd without creating folders; when s does not parse the message is "Not wellformed" and s
// is put on the clipboard.
bool sxd_(const QString& s, const QString& fn);

// ---- well-formedness --------------------------------------------------------------------

// Parses s; when doc is given it receives the new document. True when s parses.
bool wf__(const QString& s, XmlDocument* doc = nullptr);
// "Wellformed", or the parseError text.
QString wfe(const QString& s);
// True when doc has no parse error; otherwise shows the parseError text and a line break.
bool cec(const XmlDocument& doc);
// cec without the message.
bool cec_(const XmlDocument& doc);
// reason CR LF "Line: " line CR LF "Linepos: " column.
QString parseError(const XmlDocument& doc);

// ---- selection and values ----------------------------------------------------------------

// Adds prefix -> uri to the prefixes XPath selections on doc know (earlier ones are kept).
void registerNS(const XmlDocument& doc, const QString& prefix, const QString& uri);
// All nodes selected by xpath from the document node / from node. An invalid expression
// selects nothing.
XmlNodeList sns(const XmlDocument& doc, const QString& xpath);
XmlNodeList sns(const XmlNode& node, const QString& xpath);
// Parses xml and selects; nothing when xml does not parse. The nodes keep their document alive.
XmlNodeList sns(const QString& xml, const QString& xpath);
// As sns(xml, xpath) with the prefix "tei" bound.
XmlNodeList snsTei(const QString& xml, const QString& xpath);
// The first node selected from node, or a null node.
XmlNode selectFirst(const XmlNode& node, const QString& xpath);
XmlNode selectFirst(const XmlDocument& doc, const QString& xpath);

// The first node selected from node: its text content (type 0) or its XML (type 1); empty when
// nothing is selected.
QString nt_(const XmlNode& node, const QString& xpath, int type = 0);
QString nt_(const XmlDocument& doc, const QString& xpath, int type = 0);
// Parses xml first; empty when it does not parse.
QString nt_(const QString& xml, const QString& xpath, int type);
// As nt_(xml, ...) with the prefix "tei" bound.
QString ntTEI_(const QString& xml, const QString& xpath, int type);
// Loads the file fn, binds "tei", then as nt_.
QString ntTEI__(const QString& fn, const QString& xpath, int type);
// For an existing file only: loads it; type 1 gives XML, any other type text.
QString nt__(const QString& fn, const QString& xpath, int type);

// Sets, creates or (for an empty value) removes the attribute name ("type", "xml:id"); true.
bool setAttVal(const XmlNode& node, const QString& name, const QString& value);
// For a non-blank value, or with removeEmpty, as above; otherwise an existing attribute gets the
// blank value and the result is false.
bool setAttVal(const XmlNode& node, const QString& name, const QString& value, bool removeEmpty);
// The nearest ancestor of node whose name is one of names, in found; true when there is one.
// Takes node (not an attribute or the document) out of its parent; false when there is nothing to
// take out. Handles to it stay valid until the document goes.
bool removeNode(const XmlNode& node);

bool hasParent__(const XmlNode& node, const QStringList& names, XmlNode& found);
// The path of node from below the document node: each step the node name followed by
// [@a="v"] for the listed attributes it carries with a non-blank value; steps joined by sep; an
// attribute node ends in "/@" + its name.
QString getxPath(const XmlNode& node, const QStringList& attributes, const QString& sep);

// ---- replacing nodes -----------------------------------------------------------------------

// Parses s; in node's parent the child whose attribute idArg equals node's is replaced by the
// root element of s. The result is the new node, or null when nothing was replaced.
XmlNode replaceNode(const XmlNode& node, const QString& s, const QString& idArg);
// replaceNode with the attribute "id".
XmlNode replaceNode(const XmlNode& node, const QString& s);
// replaceNode with the attribute "xml:id".
XmlNode replaceNode_xmlPref_tei(const XmlNode& node, const QString& s);

// ---- XSLT and schemas ------------------------------------------------------------------------

// Applies the XSLT style to xml. The output must be well-formed XML: its serialisation is the
// result; for other output the parser's reason is returned. When xml does not parse, the
// message reason " " line ":" column " filePos: " position is shown and the result is empty; a
// style that does not parse gives empty text. Styles run under the program's style policy
// (stylePolicy.h): they read files of the program folder only and never write any.
QString transform(const QString& xml, const QString& style);
// As transform; styleBase is the location relative to which the style's includes, imports
// and document() calls are resolved.
QString transform(const QString& xml, const QString& style, const QString& styleBase);
// Applies the style file to xml and gives its output as the style's xsl:output says (HTML or
// text too); empty when either does not parse or the style gives nothing.
QString transformToText(const QString& xml, const QString& stylePath);
// Loads both files; when both parse, transforms; a non-blank result that parses is written to
// fnOut. True when fnOut was written.
bool transf(const QString& fnIn, const QString& styleFn, const QString& fnOut);
// The messages of the style processor during the last transform (diagnostics only).
QString lastTransformErrors();

struct ValidationResult {
    bool invalid = false;
    QString reason;
    QString srcText; // the source line of the error
    int x = 0;       // 0-based column
    int y = 0;       // 0-based line
};
// Validates xml (without its ' xml:space="preserve"' attributes) against the XML Schema text
// schema. Not well-formed or not valid gives invalid with the reason and place; a schema that
// cannot be used is shown to the user and also counts as invalid. targetNamespace names the
// schema's namespace (the schema's own targetNamespace is what the validator uses).
ValidationResult doc_val_(const QString& xml, const QString& schema, const QString& targetNamespace);
