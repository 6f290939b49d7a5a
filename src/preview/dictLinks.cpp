/*
 * Turns "dict:" addresses into the records they name. dictLinkItems splits an address into
 * dictionary/selector/anchor items. readDictLinkRecords asks a DictionaryReader for each item's
 * record and appends it, wrapped in an item element, to one text. It then marks the link's anchor
 * in that text and collects a problem line for each item that yields nothing.
 */
#include "dictLinks.h"

#include "dictionaryReader.h"
#include "fileutil.h"

bool isDictLink(const QString& address) { return address.startsWith(QLatin1String("dict:"), Qt::CaseInsensitive); }

QList<DictLinkItem> dictLinkItems(const QString& address)
{
    QList<DictLinkItem> items;
    QString a = address;
    a.replace(QLatin1String("%20"), QLatin1String(" "));
    for (const QString& raw : a.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A piece without ":" has indexOf -1, so mid(0) keeps the whole piece. For example
        // "dict:cairo/sid=e12#f3" gives dict "cairo", selector "e12" and anchor "f3".
        const QString rest = raw.mid(raw.indexOf(QLatin1Char(':')) + 1);
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        DictLinkItem item;
        item.dict = slash < 0 ? rest : rest.left(slash);
        QString selector = slash < 0 ? QString() : rest.mid(slash + 1);
        const qsizetype hash = selector.indexOf(QLatin1Char('#'));
        if (hash >= 0) {
            item.anchor = selector.mid(hash + 1);
            selector.truncate(hash);
        }
        item.selector = selector.remove(QLatin1String("sid="));
        items << item;
    }
    return items;
}

DictLinkRecords readDictLinkRecords(DictionaryReader& reader, const QString& address)
{
    DictLinkRecords r;
    for (const DictLinkItem& item : dictLinkItems(address)) {
        // An item without a dictionary or selector is never asked for and is reported as
        // unresolved.
        QString record = item.dict.isEmpty() || item.selector.isEmpty() ? QString() : reader.record(item.dict, item.selector);
        if (record.isEmpty()) {
            r.problems << QStringLiteral("Could not resolve ") + item.dict + QLatin1Char('/') + item.selector;
            continue;
        }
        r.text += QStringLiteral("\r\n<item>") + record.remove(QLatin1String("xml:")) + QStringLiteral("</item>");
        // Without an anchor there is no feature to mark (and every "#" would be).
        if (!item.anchor.isEmpty())
            r.text.replace(QLatin1Char('#') + item.anchor, QLatin1Char('#') + item.anchor + QStringLiteral(" #vf_hl"));
    }
    return r;
}

QString dictLinkStyleFile() { return mkps({QStringLiteral("styles"), QStringLiteral("single_feature__v001.xsl")}); }
