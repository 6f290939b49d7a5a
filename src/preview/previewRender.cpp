/*
 * Turns entry XML into what the preview shows. previewEntryText and renderNumbered number the
 * elements first. renderPreview parses the XML, then transforms it with the style, and fills a
 * RenderedPreview whose error says which step stopped.
 */
#include "previewRender.h"

#include "entryNumbers.h"
#include "inlineRecords.h"
#include "linkCache.h"
#include "xmltext.h"

QString previewEntryText(const QString& entry, const LinkCache& cache)
{
    // Numbering comes before createEntryText, so the records put inline are added after the
    // entry's own elements have their numbers.
    return createEntryText(addNodeNumbers(entry), cache);
}

RenderedPreview renderPreview(const QString& xml, const QString& style)
{
    RenderedPreview r;
    r.style = style;
    const XmlDocument doc = cxd(xml);
    if (doc.hasParseError()) {
        r.xml = xml;
        r.error = parseError(doc);
        return r;
    }
    r.xml = doc.xml();
    if (style.trimmed().isEmpty())
        return r;
    const XmlDocument styleDoc = cxd(style);
    if (styleDoc.hasParseError()) {
        r.error = QStringLiteral("Style is not wellformed\r\n") + parseError(styleDoc);
        return r;
    }
    // The style text itself goes to transform; styleDoc only served the check above.
    const QString out = transform(r.xml, style);
    if (out.trimmed().isEmpty()) {
        const QString why = lastTransformErrors().trimmed();
        r.error = why.isEmpty() ? QStringLiteral("The style gave no result.") : why;
        return r;
    }
    // transform hands back the parser's reason instead of output that is not XML.
    if (!wf__(out)) {
        r.error = out;
        return r;
    }
    r.html = out;
    return r;
}

RenderedPreview renderNumbered(const QString& xml, const QString& style)
{
    return renderPreview(addNodeNumbers(xml), style);
}
