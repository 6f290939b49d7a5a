#pragma once
// The profile registry: an XML document whose `item` elements name profile files by a label,
// the file name (ptr type="fn") and its folder (ptr type="docPath"). New entries go directly
// after every "<list>" start tag. Everything here works on the registry's text.
#include <QString>

// The mark put before the label of an entry whose profile file does not exist.
inline QString missingProfileMark() { return QStringLiteral("??? "); }

// Removes old marks, then marks the label of every entry whose folder + file name is not an
// existing file. A text that does not parse is reported (parse check) and returned unchanged;
// *ok (when given) tells which.
QString markInexistantProfiles(const QString& text, bool* ok = nullptr);

// Sets the folder of every entry (//ptr[@type="docPath"]/@target) to profilesDir. A text that
// does not parse is reported and returned unchanged.
QString repairProfilePaths(const QString& text, const QString& profilesDir, bool* ok = nullptr);

// The text of a new registry entry as it replaces "<list>".
QString registryEntryText(const QString& label, const QString& fileName, const QString& folder);
// Inserts the entry after every "<list>" start tag (a list start tag with attributes gets none).
QString insertRegistryEntry(const QString& text, const QString& label, const QString& fileName,
                            const QString& folder);
// "Add to profiles": a "New item" entry on a new line after the first line containing "<list>";
// the text is unchanged when there is none.
QString addRegistryLine(const QString& text, const QString& fileName, const QString& folder);

// The registry view: the marked registry transformed by the style, "???" in red, every
// character above 127 and every "+" as a character reference. *error receives
// "Could not find style: " + path when the style file is missing (the result is empty then).
QString registryHtml(const QString& registryText, const QString& stylePath, QString* error = nullptr);

// The full path of a profile from its folder and file name.
QString profileFullPath(const QString& folder, const QString& fileName);

// "Get Profile": dictionary + "_" + the host text after the first "//" up to its first "." + ".xml".
QString suggestProfileFileName(const QString& dictName, const QString& hostText);
