#pragma once
// The "Analysis" page's logic: values an XPath selects in an XML file, and the inventory of the
// characters a text uses.
#include <QString>

struct Extraction {
    bool loaded = false;  // the file was read and parsed
    QString text;         // "\r\n" + the text of each selected node, in document order
};

// The text of every node xpath selects in the file (the prefix "tei" bound to TEI). With
// noDuplicates the lines are sorted and repeats dropped, case ignored in both.
Extraction extractXPath(const QString& fileName, const QString& xpath, bool noDuplicates);

// Every character of text (line breaks aside) once, sorted, case ignored: one per line
// ("\r\n" between), or joined by "," with withComma.
QString characterInventory(const QString& text, bool withComma);
