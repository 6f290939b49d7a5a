#pragma once
// Where a TEI dictionary keeps its headword, translations or definitions, part of speech,
// examples and languages, found in a sample of its records, and a profile fitted to that: query
// templates, display string, main language, an entry template of the most common entry shape and
// a generic entry style. Logic only: the records come in as text.
#include <QList>
#include <QString>
#include <QStringList>

// One place a dictionary may keep a field.
struct FieldPlace {
    QString path;   // from a record document: "//tei:entry/tei:form/tei:orth"
    QString leaf;   // the element that holds the text: "tei:orth"
    QString up;     // a predicate on the leaf that holds exactly where path does
    bool isEmpty() const { return path.isEmpty(); }
};

struct DictionaryShape {
    int sampled = 0;           // records looked at
    FieldPlace lemma, translation, pos, example;
    QString mainLang;          // the headword's language (xml:lang), else the header's first language
    QStringList languages;     // every xml:lang of the sample and the header's <language> idents
    QString entryTemplate;     // an empty entry of the most common shape
    // One line per field: where it was found in how many of the sampled records, or that it was
    // not found (its query template is left out then).
    QStringList report;
};

// The places tried for each field, most specific first.
const QList<FieldPlace>& lemmaPlaces();
const QList<FieldPlace>& translationPlaces();
const QList<FieldPlace>& posPlaces();
const QList<FieldPlace>& examplePlaces();

// Looks at the records (each a serialised entry, entryFree or cit) and the teiHeader (may be empty).
DictionaryShape findDictionaryShape(const QStringList& records, const QString& header);

// A query template searching place with a prefix ("ab*"), suffix, infix or whole-word query,
// through the text index when the dictionary has it (the same form as the profile template's).
QString wordQueryTemplate(const FieldPlace& place);
// A query template for an exact value (part of speech).
QString valueQueryTemplate(const FieldPlace& place);

// The profile text with what the shape found put in: the lem, tr, pos, ex and full templates
// (those not found left out), displayString, mainLangLabel (when the profile's is empty),
// entryTemplates and entryStyle (when the profile has none) and the preview switched on. sid
// stays as it is.
QString fitProfileText(const QString& profileText, const DictionaryShape& shape);

// A generic XSLT entry style: headword, part of speech, senses with translations or
// definitions, examples, cross-references as links; each part links back to its element.
QString genericEntryStyle(const DictionaryShape& shape);
