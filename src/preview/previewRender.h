#pragma once
// The preview pipeline without its windows: an entry made ready for its style (numbered, the
// pointed records inline) and rendered, with what the viewer's "XML", "XSL" and "HTML" pages
// show and the reason when something did not work.
#include <QString>

class LinkCache;

// The entry with its elements numbered, then its resolvable pointers replaced by their records.
QString previewEntryText(const QString& entry, const LinkCache& cache);

struct RenderedPreview {
    QString xml;    // the serialised XML, or the raw text when it does not parse
    QString style;
    QString html;   // empty when nothing was rendered
    QString error;  // why nothing was rendered: the parser's reason for the XML or the result
};

// Parses xml and, with a non-blank style, transforms it. The result must be XML (XHTML): for
// other output the parser's reason is the error.
RenderedPreview renderPreview(const QString& xml, const QString& style);
// renderPreview of xml with every element numbered (a document given as it is, without
// pointers to resolve).
RenderedPreview renderNumbered(const QString& xml, const QString& style);
