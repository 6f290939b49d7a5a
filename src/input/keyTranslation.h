#pragma once
// Key translation tables: which typed key (or pair of keys) becomes which character.
//
// Table text, one entry per line: "key=value", an optional trailing "// comment"; lines starting
// with "//" are comments, and a "//xml:lang=code" line starts the entries of one language (the
// main editor only). Blank lines and lines without "=" are skipped.
#include "strlist.h"

#include <QChar>
#include <QString>
#include <vector>

// ---- the main editor: one character by the language of the element being typed in ----------

// Rebuilds slTranslationKeys from the table text: one item per entry in text order, the key as
// item text, a tso with s1 = value and s2 = language code. Keys and values are taken literally.
void createKeyList(const QString& tableText, StrList& slTranslationKeys);

// The first entry whose key equals c exactly and whose language equals lang gives its value's
// first character; without such an entry c stays.
QChar translateMainEditorKey(QChar c, const QString& lang, const StrList& slTranslationKeys);

// What a translation before the caret makes of a text.
struct TailTranslation {
    bool matched = false;
    QString text;   // the whole text after the replacement (the input text when nothing matched)
    int caret = 0;  // the caret after the inserted value
};

// Typing-time translation of a one-line field: the last one, then two, then three characters
// before the caret are tried in turn as a key; an entry applies when its language is lang, or
// whatever its language when lang is "any". The first applying entry with that key (in list
// order) replaces those characters by its whole value.
TailTranslation translateBeforeCaret(const QString& text, int caret, const QString& lang,
                                     const StrList& slTranslationKeys);

// The first xml:lang in the element at the caret (getActTagFrame from offset, the number of
// characters before the caret); empty when there is none.
QString xmlLangAt(const QString& xml, int offset);

// ---- the input component: character map, key pairs and dead keys -------------------------

enum class DeadKey { None, Acute, Grave };

// The letter a pending dead key makes of k (acute: áéíóú, grave: àčèìòřšù, upper case for upper
// case); a null QChar when k is not such a letter.
QChar composeDeadKey(DeadKey pending, QChar k);

// What typing one key does to the text at the caret.
struct KeyOutcome {
    bool replacePrevious = false; // the character before the caret is replaced by text[0]
    QString text;                 // characters to insert (or write over) at the caret
    bool consumesDeadKey = false; // the pending dead key was used up
};

class KeyTable {
public:
    KeyTable();

    // Clears the map and the sequence list, then reads a table text (character references in
    // keys and values are decoded; language lines are comments).
    void read(const QString& tableText);
    void clear();

    // translateChars: the target of a single character, or a null QChar.
    QChar mapped(QChar c) const { return QChar(map_[c.unicode()]); }
    // translateStrings: sorted, keys unique ignoring case, tso s1 = value.
    const StrList& sequences() const { return sequences_; }
    // The value of a sequence key compared exactly (with case); ok false when absent.
    QString sequence(const QString& key, bool* ok) const;

    // k: the typed (or dead-key composed) character; previous: the character before the caret
    // (null at the start of a line); pending: a dead key still waiting for its letter.
    KeyOutcome translate(QChar previous, QChar k, DeadKey pending) const;

private:
    std::vector<char16_t> map_;
    StrList sequences_;
};
