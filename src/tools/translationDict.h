#pragma once
// The quick query window's translation dictionary: a plain text word list ("left :: right" per
// line, the right side's alternatives separated by commas) kept in key order, its lookup, and
// how a hit becomes text in an entry through the insert template.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class TranslationDict {
public:
    // Replaces the content with the lines of text. Lines without "::" are kept whole as a key
    // with an empty right side.
    void load(const QString& text);
    // Reads the file (byte-order mark respected, else UTF-8); false when it cannot be read (the
    // dictionary is then left as it was).
    bool loadFile(const QString& fn);
    void clear() { entries_.clear(); }
    bool isEmpty() const { return entries_.empty(); }
    int size() const { return int(entries_.size()); }

    // The lookup: every entry that matches token, each result line preceded by CR LF.
    // matchType 1 compares the key, any other the right side split at splitOn (when it is not
    // blank) into trimmed lines; exactMatch 3 wants equality, any other value containment (both
    // case-sensitive). showType 1 shows the key, 2 the right side, 3 both, others nothing.
    QString doDictQuery(const QString& token, const QString& splitOn, int matchType, int showType, int exactMatch) const;

private:
    std::vector<std::pair<QString, QString>> entries_;   // key, right side; sorted by key ignoring case
};

// The right side of a dictionary line with its commas turned into "#", except inside "[" … "]".
QString prepareTranslationString(const QString& s);

// The default translation template of the insert template page.
QString defaultTranslationTemplate();
// F2 in the insert template: empty -> translation template -> "{string}" -> "{tokens}" -> empty;
// any other text stays.
QString nextInsertTemplate(const QString& templ);
// A hit of the lookup made insertion text by the insert template (empty for a template that
// inserts nothing).
QString dictResultInsertion(const QString& hit, const QString& templ);
