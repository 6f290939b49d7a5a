#pragma once
// The concordances of the quick query window: word lists that map a word in Arabic or Persian
// script to its romanisations ("|" between them). Up to six are loaded from the program's data
// folder per run, plus the fixed Arabic concordance. Saving an entry adds its word pairs; the
// script conversion reads them. A file is an XML document whose root r holds one "word TAB
// romanisations" per line.
#include "scriptConversion.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <utility>

class ConcordList {
public:
    // Adds romanisation w1 to script word w2: a new word, or one more "|" value unless present.
    // Blank words and words holding "(" are passed over.
    void addRomanisation(const QString& w1, const QString& w2);
    // The Arabic pairing rule: punctuation removed, both split at blanks, and when they have as
    // many words each pair added (an article "ال" taken off the script word and the romanised
    // article before the first "-").
    void add2ArabicConcordancer(const QString& s1, const QString& s2);
    // "word TAB values" lines (lines without a TAB or with an empty side are skipped).
    void addLines(const QString& text);
    // The romanisations of word ("|" between them), empty when absent. Case is ignored.
    QString value(const QString& word) const;
    int size() const { return int(items_.size()); }
    bool isEmpty() const { return items_.isEmpty(); }
    // CR LF + word TAB values per item, in key order (the "Show Concord" view).
    QString lines() const;
    // The file's text: "<r>", the lines, CR LF "</r>", with XML's special characters escaped.
    QString fileText() const;
    // The list as the script conversion reads it.
    Concordance toConcordance() const;

private:
    QMap<QString, std::pair<QString, QString>> items_;   // folded word -> word, values
};

class Concordances {
public:
    static constexpr int maxSlots = 6;
    // dataDir: the folder concordance names are relative to (ends with a separator).
    explicit Concordances(const QString& dataDir) : dataDir_(dataDir) {}
    QString dataDir() const { return dataDir_; }

    // Loads data folder + name into the next slot; nothing for a missing file, one that does not
    // parse (so it is never overwritten), a file already loaded, or when six were loaded this
    // run. True when a slot was filled.
    bool loadConcord(const QString& name);
    // The slot (0 … 5) whose file is data folder + name, or -1.
    int findConcord(const QString& name) const;
    // The plain names of the loaded concordances, in slot order.
    QStringList names() const { return names_; }
    const ConcordList* concord(int slot) const;
    const ConcordList* concord(const QString& name) const { return concord(findConcord(name)); }

    // The word pairs of a saved entry: forms and examples, romanisation language r and script
    // language s (the orth children, else the quote children). Nothing when name is not loaded.
    void addConcordItemsToconcord(const QString& entry, const QString& r, const QString& s, const QString& name);
    // Writes every loaded concordance to its file; false when one could not be written.
    bool saveAll() const;

    // The Arabic concordance of "ar_ar_x_dmg.xml" in the data folder, present only when that
    // file existed (and parsed) when it was loaded.
    bool loadArabic();
    bool hasArabic() const { return arabicLoaded_; }
    const ConcordList& arabic() const { return arabic_; }
    // The pairs of a saved entry with the codes "ar-x-DMG" and "ar", by the Arabic rule only.
    void addArabicConcordItems(const QString& entry);
    bool saveArabic() const;
    QString arabicFile() const { return dataDir_ + QStringLiteral("ar_ar_x_dmg.xml"); }

private:
    QString dataDir_;
    int concordsCnt_ = -1;
    QStringList files_;     // full file names, per slot
    QStringList names_;
    QList<ConcordList> lists_;
    ConcordList arabic_;
    bool arabicLoaded_ = false;
};

// The (romanisation, script) pairs of an entry's forms and examples.
QList<std::pair<QString, QString>> entryWordPairs(const QString& entry, const QString& r, const QString& s);
