/*
 * Finds the queryTemplate element around a caret in the Direct Query text and returns its query,
 * and supplies the sample template.
 */
#include "directQueries.h"

#include "xmlDoc.h"

QString directQueryAt(const QString& text, int offset)
{
    const QString open = QStringLiteral("<queryTemplate");
    const QString close = QStringLiteral("</queryTemplate>");
    // The last start tag at or before the caret (a caret inside the start tag counts too).
    const int start = text.lastIndexOf(open, qMax(0, offset));
    if (start < 0)
        return QString();
    const int end = text.indexOf(close, start);
    // The element must end at or after the caret: a caret right after "</queryTemplate>" still
    // counts, one character further does not.
    if (end < 0 || end + close.size() < offset)
        return QString();
    XmlDoc doc;
    if (!doc.parse(text.mid(start, end + close.size() - start)))
        return QString();
    return XmlDoc::textOf(doc.root()).trimmed();
}

QString sampleDirectQuery()
{
    return QStringLiteral("   <queryTemplate label=\"ft_all\">\r\n"
                          "      declare namespace tei = 'http://www.tei-c.org/ns/1.0';\r\n"
                          "      collection('{dict}')//tei:entry[tei:form/tei:orth[text() contains text \"text.*\" "
                          "using wildcards using diacritics sensitive]]\r\n"
                          "   </queryTemplate>");
}
