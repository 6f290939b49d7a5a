/*
 * Writes the token editor's text back into a corpus, for one token or for a list of tokens. A list
 * token has its text rewritten. For an element token, the edited XML is parsed inside a wrapper
 * that declares the token's in-scope namespaces. The result element is then built in one of three
 * ways and parsed again in the token's own document by replaceElement. The new element gets
 * change="done" and goes to the corpus through setElement. multipleAssignQuestion words the
 * confirmation using the same precedence of options.
 */
#include "tokenAssign.h"

#include "tokenCorpus.h"
#include "xmldom_p.h"
#include "xmltext.h"

#include <QRegularExpression>

#include <libxml/parser.h>
#include <libxml/tree.h>

// Example: ", n, type,id" adds "n", "type" and "id". Sorting and removing duplicates then give
// corresp, id, n, surface, type, xml:id. Blank entries between commas are dropped.
QStringList fixedArguments(const QString& fixedRootArguments)
{
    QStringList names{QStringLiteral("id"), QStringLiteral("xml:id"), QStringLiteral("surface"), QStringLiteral("corresp")};
    for (const QString& n : fixedRootArguments.split(QLatin1Char(',')))
        if (!n.trimmed().isEmpty())
            names << n.trimmed();
    names.sort();
    names.removeDuplicates();
    return names;
}

// Parses text inside an element that declares every namespace in scope at the token, so that
// the edited XML may leave out the declarations the token inherits from its document.
static XmlDocument parseInScope(xmlNodePtr token, const QString& text)
{
    QString decls;
    if (xmlNsPtr* list = xmlGetNsList(token->doc, token)) {
        for (xmlNsPtr* ns = list; *ns; ++ns) {
            // Namespace URIs are escaped so that a quote or an ampersand in one cannot break the
            // wrapper's attribute value.
            const QString href = fromXmlChar((*ns)->href).toHtmlEscaped();
            decls += (*ns)->prefix ? QStringLiteral(" xmlns:%1=\"%2\"").arg(fromXmlChar((*ns)->prefix), href)
                                   : QStringLiteral(" xmlns=\"%1\"").arg(href);
        }
        xmlFree(list);
    }
    // An XML declaration may only stand at the start of a document, so one at the start of the
    // editor text is dropped before wrapping.
    static const QRegularExpression decl(QStringLiteral("^\\s*<\\?xml[^>]*\\?>"));
    QString body = text;
    body.remove(decl);
    XmlDocument doc = cxd(QStringLiteral("<tokenScope") + decls + QLatin1Char('>') + body + QStringLiteral("</tokenScope>"));
    registerNS(doc, QStringLiteral("tei"), teiNamespaceUri());
    return doc;
}

// Returns the first element child of the wrapper, skipping whitespace, text and comments. It is
// null when there is no root or no element.
static XmlNode firstElement(const XmlDocument& doc)
{
    const XmlNode root = doc.documentElement();
    for (xmlNodePtr c = root.isNull() ? nullptr : root.raw()->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            return doc.nodeFor(c);
    return XmlNode();
}

static void setNodeText(const XmlNode& n, const QString& text)
{
    if (n.isAttribute()) {
        setAttVal(n.parent(), n.name(), text);
        return;
    }
    // xmlNodeSetContent reads entity references in its argument, so the text is escaped first and
    // "a & b" stays literal text.
    const QByteArray utf8 = text.toUtf8();
    xmlChar* esc = xmlEncodeSpecialChars(n.raw()->doc, BAD_CAST utf8.constData());
    xmlNodeSetContent(n.raw(), esc);
    xmlFree(esc);
}

// Replaces the token's element by the element written in xml (parsed where the token stands, so
// it takes the namespaces in scope there). The new element, or null when xml did not parse.
static xmlNodePtr replaceElement(const XmlNode& old, const QString& xml)
{
    xmlNodePtr o = old.raw();
    // Parsing in the parent gives the fragment the parent's namespaces. A token that is the
    // document root has no element parent, so it is parsed in its own context.
    xmlNodePtr context = o->parent && o->parent->type == XML_ELEMENT_NODE ? o->parent : o;
    const QByteArray utf8 = xml.toUtf8();
    xmlNodePtr list = nullptr;
    // XML_PARSE_NONET stops the parser from fetching anything over the network. On failure,
    // whatever was parsed is freed and null is returned.
    if (xmlParseInNodeContext(context, utf8.constData(), int(utf8.size()), XML_PARSE_NONET, &list) != XML_ERR_OK) {
        xmlFreeNodeList(list);
        return nullptr;
    }
    xmlNodePtr el = nullptr;
    for (xmlNodePtr c = list; c && !el; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            el = c;
    if (!el) {
        xmlFreeNodeList(list);
        return nullptr;
    }
    if (el->prev)
        el->prev->next = el->next;
    else
        list = el->next;
    if (el->next)
        el->next->prev = el->prev;
    el->next = el->prev = nullptr;
    // Only the first element is kept. The other parsed nodes, such as whitespace around it, are
    // discarded.
    if (list)
        for (xmlNodePtr c = list; c; c = c->next)
            c->parent = nullptr;
    xmlFreeNodeList(list);
    el->parent = nullptr;
    xmlReplaceNode(o, el);
    // Handles to the old element stay valid: the document keeps it until it is freed.
    XmlDomAccess::data(old)->detached.push_back(o);
    return el;
}

QString assignToken(TokenCorpus& corpus, int i, const QString& editorText, const TokenAssignOptions& o)
{
    // A blank editor text is not an error: the empty result reports success and nothing changes.
    if (editorText.trimmed().isEmpty())
        return QString();
    if (i < 0 || i >= corpus.count())
        return QStringLiteral("No token %1").arg(i);
    const XmlNode token = corpus.element(i);
    if (token.isNull()) {
        if (corpus.loadType() == TokenCorpus::XmlMode)
            return QStringLiteral("Token %1 has no element").arg(i);
        // Only the first line of the editor text is used. With keepTokenText, the current first
        // TAB field stays: current "house\tNN" and edited "x\tNNS\tHaus" give "house\tNNS\tHaus".
        // An edited line without a TAB leaves just "house".
        const QString line = editorText.section(QLatin1Char('\n'), 0, 0).trimmed();
        corpus.setText(i, !o.keepTokenText ? line
                                           : corpus.text(i).section(QLatin1Char('\t'), 0, 0)
                                                 + (line.contains(QLatin1Char('\t')) ? QLatin1Char('\t') + line.section(QLatin1Char('\t'), 1)
                                                                                     : QString()));
        corpus.setStatus(i, QLatin1Char('d'));
        return QString();
    }
    const XmlDocument source = parseInScope(token.raw(), editorText);
    const XmlNode sourceRoot = firstElement(source);
    if (source.hasParseError() || sourceRoot.isNull())
        return source.hasParseError() ? parseError(source) : QStringLiteral("No element in the XML");
    XmlNode result = sourceRoot;
    XmlDocument target;
    // onlyCopyPaths takes precedence over keepTokenText when both are set.
    if (o.onlyCopyPaths) {
        // The target is a copy of the token, reparsed in the same scope so that the same paths and
        // prefixes work on both documents.
        target = parseInScope(token.raw(), xmlSerialize(token.raw()));
        const XmlNode targetRoot = firstElement(target);
        for (QString line : o.copyPaths) {
            line = line.trimmed();
            if (line.isEmpty())
                continue;
            // "@name" is looked up anywhere in the edit as "//@name", and its first match is set
            // on the copy's root.
            if (line.startsWith(QLatin1Char('@'))) {
                const XmlNode found = selectFirst(source, QStringLiteral("//") + line);
                if (!found.isNull())
                    setAttVal(targetRoot, line.mid(1), found.text());
                continue;
            }
            // Any other path is evaluated in both documents. The first match in the edit gives its
            // text to the first match in the copy. A path that matches nothing on either side is
            // skipped.
            const XmlNode from = selectFirst(source, line);
            const XmlNode to = selectFirst(target, line);
            if (!from.isNull() && !to.isNull())
                setNodeText(to, from.text());
        }
        result = targetRoot;
    } else if (o.keepTokenText) {
        // The token as it is, with the attributes the edit names; its fixed arguments stay.
        target = parseInScope(token.raw(), xmlSerialize(token.raw()));
        const XmlNode targetRoot = firstElement(target);
        const QStringList fixed = fixedArguments(o.fixedRootArguments);
        for (const xmlAttr* a = sourceRoot.raw()->properties; a; a = a->next) {
            // Prefixed names keep their prefix, so an xml:id attribute matches "xml:id" in the
            // fixed list.
            const QString name = (a->ns && a->ns->prefix ? fromXmlChar(a->ns->prefix) + QLatin1Char(':') : QString()) + fromXmlChar(a->name);
            // A fixed attribute the token carries with a non-blank value is kept. A blank or
            // missing one is taken from the edit.
            if (fixed.contains(name) && !token.attribute(name).trimmed().isEmpty())
                continue;
            xmlChar* v = xmlNodeListGetString(a->doc, a->children, 1);
            setAttVal(targetRoot, name, fromXmlChar(v));
            xmlFree(v);
        }
        result = targetRoot;
    } else {
        // Each fixed attribute that is non-blank on the token overrides the edit: token id="w12"
        // with edit id="w5" gives id="w12".
        for (const QString& name : fixedArguments(o.fixedRootArguments)) {
            const QString v = token.attribute(name);
            if (!v.trimmed().isEmpty())
                setAttVal(sourceRoot, name, v);
        }
    }
    // The result lives in a separate document, so it is serialised and parsed again where the
    // token stands.
    xmlNodePtr el = replaceElement(token, xmlSerialize(result.raw()));
    if (!el)
        return QStringLiteral("The XML could not be put in place of token %1").arg(i);
    xmlSetProp(el, BAD_CAST "change", BAD_CAST "done");
    // setElement points the token at the new element and rereads its text.
    corpus.setElement(i, token.document().nodeFor(el));
    return QString();
}

QStringList assignTokens(TokenCorpus& corpus, const QList<int>& tokens, const QString& editorText,
                         const TokenAssignOptions& options, const std::function<void(int)>& progress)
{
    QStringList failed;
    // A blank text returns no failures and never calls progress.
    if (editorText.trimmed().isEmpty())
        return failed;
    // Every token is attempted, even after an earlier failure.
    for (int k = 0; k < tokens.size(); ++k) {
        if (progress)
            progress(k);
        const QString err = assignToken(corpus, tokens[k], editorText, options);
        if (!err.isEmpty())
            failed << err;
    }
    return failed;
}

bool setTokenAttribute(TokenCorpus& corpus, int i, const QString& name, const QString& value)
{
    const XmlNode e = corpus.element(i);
    if (e.isNull())
        return false;
    setAttVal(e, name, value);
    corpus.setModified(true);
    return true;
}

QString multipleAssignQuestion(int count, const TokenAssignOptions& o)
{
    const QString tokens = count == 1 ? QStringLiteral("1 token") : QStringLiteral("%1 tokens").arg(count);
    // The checks follow assignToken's order, so the question names the mode that will actually
    // run.
    if (o.onlyCopyPaths)
        return QStringLiteral("Copy the listed paths of the edited XML to %1?").arg(tokens);
    if (o.keepTokenText)
        return QStringLiteral("Rewrite %1 with the attributes of the edited XML? Each token keeps its own text.").arg(tokens);
    return QStringLiteral("Rewrite %1 with the edited XML? Their texts are replaced by the edited text.").arg(tokens);
}
