#pragma once
// Conversion between Arabic/Persian script and DMG romanisation: character tables plus context
// rules for articles, vowels, hamza, tanwin and gemination. Pure functions on QString.
#include <QHash>
#include <QString>

// A word list that maps script words to their romanisation; lookups ignore case. The quick
// query window keeps such lists; the conversions only read them.
class StrList;

class Concordance {
public:
    // The words of a string list whose items carry their romanisation in tso s1.
    static Concordance fromList(const StrList& list);
    void add(const QString& word, const QString& romanisation);
    // The romanisation of word, or an empty text when the word is not in the list.
    QString lookup(const QString& word) const;
    bool contains(const QString& word) const;
    int size() const { return int(words_.size()); }
    bool isEmpty() const { return words_.isEmpty(); }
    void clear() { words_.clear(); }

private:
    QHash<QString, QString> words_; // folded word -> romanisation
};

// Persian script to DMG; a character without a romanisation is written "(?" code "?)".
QString persian2DMG(const QString& s);
// Arabic script to DMG (hamza as U+0294, ة as "-at", و between consonants as ū).
QString arabic2DMG(const QString& s);
// DMG to Arabic script.
QString fusha_trans_2_arabic(const QString& s);
// DMG to the internal letter code of the Persian conversion.
QString ch_pers_translit_2_sampa(const QString& s);
// Internal letter code to Persian script. kaf and ye are character references (such as
// "&#x6A9;"); empty ones count as the Persian letters.
QString ch_orient_sampa_2_persian(const QString& s, const QString& kaf, const QString& ye, bool autoMadd,
                                  bool showTashkil, bool showTashdid, bool hamzeRuyeAlef, bool hamzeEzafe);

// Arabic kaf and yeh replaced by the Persian letters.
QString normalizeKafYa(const QString& s);
// The text without fatha, damma, kasra, tanwin and sukun.
QString delShortVowels(const QString& s);
// Whether text starts in the script of language: Hebrew, or the Semitic group (Arabic script
// languages and Hebrew). False for any other language and for blank text.
bool isScript(const QString& language, const QString& text);

// True when target names the clipboard ("clipboard", trimmed, any case).
bool isClipboardTarget(const QString& target);

// The editor commands. Each returns the converted text; when target names the clipboard the
// result is also put on the clipboard and the caller leaves its own text alone.
// Without a concordance (nullptr or empty) every word goes through the character rules.
QString convertPers2DMG(const QString& text, const QString& target, const Concordance* concordance = nullptr);
// The editor's older command name: converts the trimmed text like convertPers2DMG.
QString convertPersian2DMG(const QString& text, const QString& target, const Concordance* concordance = nullptr);
QString convertArabic2DMG(const QString& text, const QString& target);
QString convertArabic2DMG_(const Concordance* concordance, const QString& text, const QString& target);
QString convertDMG2Arab(const QString& text, const QString& kaf, const QString& ya, const QString& target);
QString convertDMG2Pers(const QString& text, const QString& kaf, const QString& ya, const QString& target);
