#pragma once
// Word lists of Persian dictionaries: the lemma list (every written form of an entry with a short
// description) and the verb forms generated from an entry's infinitive and present stems. Pure
// text work; the "Actions" page reads the entries and writes the files.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace persian {

// ---- lemma list ----------------------------------------------------------------------------

using LemmaPair = QPair<QString, QString>; // written form -> description

// Drops no-break, thin and zero-width spaces, the right-to-left override and the byte order mark;
// alef madda becomes alef, Arabic kaf the Persian kaf, alef maksura and Persian yeh Arabic yeh.
QString normalizeKafYaWhiteSpace(const QString& s);

// Adds the written forms of one entry to list: the lemma with "(romanisation pos -)", its plurals
// with "(… pl)" (only for a lemma without a blank), and its variant spellings. An entry that does
// not parse adds nothing.
void createLemmaListItems(QList<LemmaPair>& list, const QString& entryText, bool normalise);

// Sorted by form; duplicates kept (the file) or dropped (one entry to the clipboard).
QList<LemmaPair> sortedLemmas(QList<LemmaPair> list, bool keepDuplicates);

// "<item><wf>form</wf><dt>description</dt></item>" lines, CR LF after each.
QString lemmaItemLines(const QList<LemmaPair>& list);
// The whole lemma list file: "<root>" CR LF, the item lines, CR LF, "</root>".
QString lemmaListFile(const QList<LemmaPair>& list);

// ---- verb forms ----------------------------------------------------------------------------

struct VerbForm {
    QString persian;
    QString romanised;
    QString pos = QStringLiteral("VB");
    QString tag;
    QString lexeme; // the romanised infinitive
    bool operator==(const VerbForm& o) const = default;
};

// A prefix set of a paradigm: Persian prefix, romanised prefix, suffix of the tags.
struct Prefix {
    QString persian;
    QString romanised;
    QString tagSuffix;
};

// After the first character "a", "e", "o" are dropped, "i" becomes "y", "u" becomes "w".
QString delShortVowels(const QString& s);

// The paradigms, appending to out; lexeme is written into every form.
void pastParadigm(QList<VerbForm>& out, const QString& ar, const QString& tr, Prefix p, const QString& lexeme);
void presPerfParadigm(QList<VerbForm>& out, const QString& ar, const QString& tr, const Prefix& p, const QString& lexeme);
void presentParadigm(QList<VerbForm>& out, const QString& ar, const QString& tr, Prefix p, const QString& lexeme);
void subjunctiveParadigm(QList<VerbForm>& out, const QString& ar, const QString& tr, const QString& tagSuffix,
                         const QString& lexeme);
void imperativeParadigm(QList<VerbForm>& out, QString ar, QString tr, const QString& reg, const QString& lexeme);
void nominalForms(QList<VerbForm>& out, const QString& arPast, const QString& trPast, const QString& lexeme);

// Every form of one verb entry, in generation order. An entry that does not parse gives none.
QList<VerbForm> createVerbForms(const QString& entryText, bool ignoreInformal);

// Sorted by Persian form, duplicates kept (equal forms stay in generation order).
QList<VerbForm> sortedVerbForms(QList<VerbForm> forms);

// The TEI verb form file: one form element per form in a superEntry.
QString verbFormFile(const QList<VerbForm>& forms);
// The Persian forms, one per line.
QString verbFormLines(const QList<VerbForm>& forms);

} // namespace persian
