/*
 * Lists an entry's nodes for the Entry Nodes page, marking which paths a display line names. It
 * parses the entry, gathers the display-line paths into a set and walks every node and attribute
 * in document order. It builds one line, plus its path, for each node the options keep. With
 * endNodesOnly the kept paths are then compared with their neighbours.
 */
#include "entryNodes.h"

#include "displayFormat.h"
#include "xmltext.h"

#include <QSet>
#include <libxml/tree.h>

QString listEntryNodes(const QString& entryText, const QString& displayXPaths, const EntryNodeOptions& o)
{
    const XmlDocument doc = cxd(entryText);
    if (doc.hasParseError())
        return QString();
    QSet<QString> named;
    for (const DisplayLine& d : parseDisplayLines(displayXPaths))
        named.insert(d.path);
    QStringList lines, paths;
    for (const XmlNode& n : sns(doc, QStringLiteral("//node() | //@*"))) {
        QString kind;
        switch (n.raw()->type) {
        case XML_ELEMENT_NODE: kind = QStringLiteral("ele"); break;
        case XML_ATTRIBUTE_NODE: kind = QStringLiteral("atr"); break;
        case XML_TEXT_NODE: kind = QStringLiteral("txt"); break;
        default: kind = QStringLiteral("???"); break;
        }
        if ((kind == QLatin1String("atr") && !o.attributes) || (kind != QLatin1String("ele") && kind != QLatin1String("atr") && !o.textNodes))
            continue;
        // Same attribute list as the form, so "t" agrees with the rows that build makes.
        const QString path = getxPath(n, {QStringLiteral("ana"), QStringLiteral("type"), QStringLiteral("xml:lang")},
                                      QStringLiteral("/"));
        lines.append(kind + QLatin1Char(' ') + (named.contains(path) ? QLatin1Char('t') : QLatin1Char('-')) + QLatin1Char(' ') +
                     (n.name() + QLatin1Char(':')).leftJustified(20) + QLatin1Char(' ') + path);
        paths.append(path);
    }
    if (o.endNodesOnly) {
        QStringList kept;
        // Plain string prefix test on the kept lines only: ".../sense" followed by ".../sense/def"
        // is dropped, and the last line is always kept.
        for (int i = 0; i < lines.size(); ++i)
            if (i == lines.size() - 1 || !paths.at(i + 1).startsWith(paths.at(i)))
                kept.append(lines.at(i));
        lines = kept;
    }
    return lines.join(QLatin1Char('\n'));
}
