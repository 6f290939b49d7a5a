#pragma once
// The dictionary profile as data: one field per element of the profile document, read from the
// document's text (every setting found by //name, so other roots or wrappers still load) and
// written back in a fixed element order. Multi-line text settings are kept with CR LF line ends.
// The editor window applies a Profile to its controls; nothing here touches a window.
#include "xmlformat.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

struct Profile {
    // flags ("true" only when the element reads exactly "true")
    bool addWeight = false;
    bool autoKeyTranslation = false;
    bool autoSave = false;
    bool browseInBrowserForm = false;
    bool browseInMainEditor = false;
    bool bowseMultipleEntriesInBrowserForm = false;
    bool focusToEditor = false;
    bool formatXMLData = false;
    bool noDashesIndex = false;
    bool showEditorNoTagsTabsheet = false;
    bool showProfileTabsheet = false;
    bool sortedDisplay = false;

    // text settings
    QString autoSwitchString;
    QString basexRest;            // without leading and trailing "/"
    QString concordPath;
    QString concordLangLabels;
    QString displayString;        // lines
    QString doubleNLElements;     // lines
    QString editorFonts;
    QString editorFontsSize;      // number
    QString entryTemplatesNamesXPath;
    QString IDXPath;
    QString IDCount;              // number
    QString indexSplitCharacters;
    QString keys;                 // lines
    QString lemmaXPath;
    QString listBoxFonts;
    QString listBoxFontsSize;     // number
    QString localNavReplace;      // "Local nav. string": this text of a local document path ...
    QString localNavBy;           // ... becomes this one on this machine
    QString mainLangLabel;
    QString maxUnderscoresInID;   // number
    QString requestContentType;
    QString requestTransferEncoding;
    QString resultSelector;
    QString singleNLElements;     // lines
    QString statusProt;
    QString tableName;
    QString tempPath;
    QString tieTo;
    QString URLtemplate;
    QString urlTemplates;         // lines

    // the four attributes of tableName (dictionaries split over several databases)
    QString sProfTableNameLabel;
    QString sProfFind_dbs;
    QString sProfGenerate_db_prefix;
    QString sProfSplit_every;

    // markup settings, kept as the element's inner markup
    QString entryStyle;
    QString entryTemplates;
    QString insertTemplates;
    QString keyTranslations;
    QString multipleEntriesStyle;
    QString pointerTemplates;     // the current pointer template
    QString respString;
    QString queryTemplates;       // the whole queryTemplates element, "&" unescaped

    // display XPaths of the element form editor, split into the two editor lists
    QString displayXPathsList;    // lines: display line [+ " {" name "}"]
    QString displayFormats;       // lines: name ": " format

    // elements of the document this program has no setting for, kept as written and written back
    QString otherElements;

    // not in the document: defaults filled at every load
    QString kafReference;
    QString yaReference;
    QString upDownloadDelay;
    QStringList pointerTemplateList;

    // derived
    bool isBasexConnection() const { return !basexRest.trimmed().isEmpty(); }
    QString restInterface() const { return basexRest; }
};

// Reads a profile document. False (and the profile untouched) when the text is not well-formed.
// Absent or empty elements take the defaults of a freshly loaded editor.
bool readProfile(const QString& text, Profile& out);

// The basexRest setting as stored: trimmed, without leading and trailing "/".
QString stripSlashes(QString s);

// Fills blank settings with their defaults (display string, keys, change record, counters,
// status, font size, character references, delay, pointer templates).
void applyProfileDefaults(Profile& p);

// The complete profile document. When wellFormed is given it tells whether the result parses.
QString createProfileString(const Profile& p, const QDateTime& when = QDateTime::currentDateTime(),
                            bool* wellFormed = nullptr);

// The profile of the configuration pages (pages) with what the user changed in the profile
// text itself: every setting that differs between shown (the text as the program last put it
// on the page) and edited (the page's text now) comes from edited, all others from pages.
// False (out untouched) when edited is not well-formed.
bool mergeProfileTextEdits(const Profile& pages, const QString& shown, const QString& edited, Profile& out);

// The document's `when` stamp: year_MM_dd_hh_mm_ss.
QString profileTimeStamp(const QDateTime& when);

// Display XPaths: the document's displayXPaths text to the two editor lists, and back.
void readDisplayXPaths(const QString& markup, QString& displayXPathsList, QString& displayFormats);
QString writeDisplayXPaths(const QString& displayXPathsList, const QString& displayFormats);

// One-line query templates (label ":" query) to queryTemplate elements.
QString convertOldQueryTemplates(const QString& text);

// The labels of the query templates, in document order (the prefix box).
QStringList queryPrefixes(const QString& queryTemplates);

// A formatter element list memo to its names: formatElementList of the layout formatter.

// Default values.
QString defaultDisplayString();
QString defaultKeys();
QString defaultRespString();
QStringList defaultPointerTemplates();
