/*
 * Wraps libxml2 for callers that parse, edit and rewrite XML text. parseOrReport yields a document
 * or shows the parse error. The text setters change nodes in place, and serialiseDocument turns
 * the document back into a QString.
 */
#include "xmlEdit.h"

#include "apputil.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

_xmlDoc* parseOrReport(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // Cleared so that an error left by an earlier parse is not reported for this one.
    xmlResetLastError();
    xmlDocPtr doc = xmlReadMemory(utf8.constData(), int(utf8.size()), nullptr, "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc)
        return doc;
    const xmlError* err = xmlGetLastError();
    QString reason = err && err->message ? QString::fromUtf8(err->message).trimmed() : QStringLiteral("Not wellformed");
    // When libxml recorded no error, the line and column both show 0.
    emb_(reason + QStringLiteral("\r\nLine: ") + QString::number(err ? err->line : 0) + QStringLiteral("\r\nLinepos: ")
         + QString::number(err ? err->int2 : 0));
    return nullptr;
}

QString serialiseDocument(_xmlDoc* doc)
{
    xmlChar* buf = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(doc, &buf, &size, "UTF-8");
    QString s = QString::fromUtf8(reinterpret_cast<const char*>(buf), size);
    xmlFree(buf);
    // Drops the trailing newline that the dump appends after the root.
    if (s.endsWith(QLatin1Char('\n')))
        s.chop(1);
    return s;
}

void setNodeText(_xmlNode* node, const QString& text)
{
    // Clearing first removes every existing child, so the new text replaces the old content
    // instead of being appended to it.
    xmlNodeSetContent(node, nullptr);
    const QByteArray utf8 = text.toUtf8();
    xmlNodeAddContent(node, reinterpret_cast<const xmlChar*>(utf8.constData()));
}

void prependNodeText(_xmlNode* node, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    xmlNodePtr t = xmlNewText(reinterpret_cast<const xmlChar*>(utf8.constData()));
    // Existing children stay after the new text; a childless node gets the text as its only child.
    if (node->children)
        xmlAddPrevSibling(node->children, t);
    else
        xmlAddChild(node, t);
}
