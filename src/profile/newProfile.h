#pragma once
// A new profile made from one of the two templates.
#include <QString>

struct NewProfileFields {
    QString fileName;        // "New Profile File Name "
    QString tableName;       // "Tablename "
    QString language;        // "Language label "
    QString isoLang;         // "ISO lang. tag "
    QString isoLangTarget;   // "ISO lang. tag (target) "
    QString displayLabel;    // "New Profile Display "
    bool basexApplication = true;
};

// The template file below the program folder for the kind of profile.
QString newProfileTemplatePath(bool basexApplication);
// The template with its placeholders filled ("{basexRest}", "{ip}", "{table}", "{language}",
// "{iso_label}", "{iso_label_target}"; of the BaseX template "{isoVal}" with the ISO tag, the request
// settings and "{tableName}" emptied); localRest is the local server's address.
QString fillProfileTemplate(const QString& templ, const NewProfileFields& f, const QString& localRest);
// profiles/<file name part>.xml below the program folder, never ".xml.xml".
QString newProfilePath(const QString& fileNameField);
// Sets the first tableName element to tableName. False (text unchanged) when the text does not
// parse; *hasTableName tells whether there was one.
bool setProfileTableName(QString& text, const QString& tableName, bool* hasTableName);
