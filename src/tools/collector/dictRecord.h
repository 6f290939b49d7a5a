#pragma once
// The description of a dictionary resource and its bibliographic record: the form's fields
// and their placeholders, making a record from a template, reading a record back into field
// values, and the delete list applied to records. No widgets here.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// One field of the description form.
struct DictField {
    QString name;          // the control's object name
    QString label;
    QStringList placeholders;
    QStringList values;    // offered values for a box; empty for an edit field
};
// The fields in the order their placeholders are filled.
const QList<DictField>& dictFields();

struct DictFeature {
    QString note;      // the note type, "hasAudioData"
    QString label;     // the value box, "Audio data"
};
const QList<DictFeature>& dictFeatures();

// What the form holds, by control name for the fields; the rest apart.
struct DictDescription {
    QMap<QString, QString> fields;
    QString resourceType;
    QStringList languages;          // six boxes, "code name"
    QString titleLang, title2Lang;  // the title language boxes, "code name" or a code
    QStringList extLinks;
    QMap<QString, bool> featureAdd, featureValue;  // by note type
};

// The record made from the template. A blank "Dict. ID" is made from the main title first
// (and written back into d). Each non-blank field whose placeholder the template lacks adds
// "Could not insert …" to messages.
QString makeDictRecord(const QString& recordTemplate, DictDescription& d, const QString& deleteList, QStringList& messages);

// Every line of text containing the text after "line:" removed for such lines of the list,
// every other non-blank line of the list removed wherever it occurs.
QString applyDeleteList(const QString& text, const QString& deleteList);

// The form read back from a record through the assign list ("name (comment) # xpath" lines).
// False when the record does not parse.
bool readDictRecord(const QString& record, const QString& assignList, DictDescription& d);

// The title and identifier of an archive item's metadata document ("<metadata>" with
// "identifier" and "title"); false when it is not one or has no title.
bool readArchiveItem(const QString& metadataXml, QString& title, QString& identifier);

// "Insert Components": one assign line per edit field and per box.
QString assignListSkeleton();
