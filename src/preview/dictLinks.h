#pragma once
// "dict:" links of the dictionary viewer's pages: each names records of other dictionaries,
// which are read and shown together with the feature the link pointed to marked.
#include <QList>
#include <QString>
#include <QStringList>

class DictionaryReader;

// True for an address starting with "dict:" (any case).
bool isDictLink(const QString& address);

// One record a link names: "dict:" dictionary "/" selector "#" anchor.
struct DictLinkItem {
    QString dict;
    QString selector;  // the record's id ("sid=" removed)
    QString anchor;    // empty when the item has no "#"
};
// The items of an address: "%20" read as a blank, items separated by blanks.
QList<DictLinkItem> dictLinkItems(const QString& address);

struct DictLinkRecords {
    QString text;           // "\r\n<item>record</item>" per record read, "xml:" removed, anchors marked
    QStringList problems;   // "Could not resolve dict/selector" per record not read
    QString doc() const { return QStringLiteral("<doc>") + text + QStringLiteral("</doc>"); }
};
// Reads the records the address names, in order. After each record every "#" + its anchor in
// the text gathered so far gains " #vf_hl", which marks the feature the link pointed to.
DictLinkRecords readDictLinkRecords(DictionaryReader& reader, const QString& address);

// The style the gathered records are shown with: "single_feature__v001.xsl" in the styles folder.
QString dictLinkStyleFile();
