#pragma once
// The dictionary viewer's look-up: which dictionaries a list of places names, which of their
// records a word keeps, and the one XML document gathering them, rendered with a chosen style.
#include <QList>
#include <QString>
#include <QStringList>

class DictionaryReader;

struct ViewerDictionary {
    QString place;  // as in the table ("Cairo")
    QString dict;   // the dictionary's name on the server ("arz_eng_006")
};

// The dictionaries of the places in a ","-separated list, in list order (a place named twice is
// there twice). Names are trimmed and compared with exact case; unknown names are left out.
QList<ViewerDictionary> chosenDictionaries(const QString& places);
// The places F2 fills in: "Salé, Tunis, Cairo, Damascus, Baghdad".
QString defaultViewerPlaces();
// The fields a word can be looked for in, and the parts of speech a record can be asked to have.
QStringList viewerFields();
QStringList viewerPartsOfSpeech();

// The query for the records (entries) of dict whose field contains word. The word and the
// dictionary name stand in it as string literals only. Empty for a field not in viewerFields().
QString fieldQuery(const QString& dict, const QString& field, const QString& word);

// The words of a record: the trimmed text of each of its text nodes split at ",", blank, ";",
// ".", "!" and "?", empty pieces left out.
QStringList recordWords(const QString& record);
// True when the record has word among its words (exact case), its first part of speech
// (gram type "pos") is pos, and its headword (first form/orth) does not start with "*" or "!".
bool keptRecord(const QString& record, const QString& word, const QString& pos);
// The record with its dictionary and id on every "entry" start tag (tablename, entryid).
QString markedRecord(const QString& record, const QString& dict, const QString& id);

struct ViewerResult {
    QString xml;            // <doc><dict name="place">records</dict>…</doc>
    QStringList problems;   // one line per dictionary that could not be read
};
// Looks word up in field of the places' dictionaries and keeps the records of part of speech pos.
ViewerResult multiDictQuery(DictionaryReader& reader, const QString& places, const QString& word,
                            const QString& field, const QString& pos);

// The style file a style box names: the name as given when such a file exists, else the name
// below the program folder; empty when neither exists.
QString viewerStyleFile(const QString& name);

struct ViewerHtml {
    bool rendered = false;
    QString html;   // every character above 127 and "+" written as a character reference
    QString error;  // the parser's or the style processor's reason when nothing was rendered
};
// xml rendered with the style file styleName names; nothing rendered (and no error) when no
// such file exists.
ViewerHtml renderViewerResult(const QString& xml, const QString& styleName);
