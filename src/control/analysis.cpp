/*
 * Reads and parses an XML file and collects the text of each node an XPath selects into a StrList,
 * which handles duplicates and order; the same list type builds a text's character inventory.
 */
#include "analysis.h"

#include "fileutil.h"
#include "strlist.h"
#include "xmlDoc.h"


Extraction extractXPath(const QString& fileName, const QString& xpath, bool noDuplicates)
{
    Extraction out;
    bool ok = false;
    const QString text = readTextFile(fileName, &ok);
    XmlDoc doc;
    // An unreadable or unparsable file returns loaded false and empty text.
    if (!ok || !doc.parse(text))
        return out;
    out.loaded = true;
    StrList lines(noDuplicates, !noDuplicates);
    for (_xmlNode* n : doc.select(xpath))
        lines.add(QStringLiteral("\r\n") + XmlDoc::textOf(n));
    for (int i = 0; i < lines.count(); ++i)
        out.text += lines.at(i);
    return out;
}

QString characterInventory(const QString& text, bool withComma)
{
    StrList chars(true, false);
    for (const QChar c : text)
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            chars.add(QString(c));
    QStringList l;
    for (int i = 0; i < chars.count(); ++i)
        l << chars.at(i);
    return l.join(withComma ? QStringLiteral(",") : QStringLiteral("\r\n"));
}
