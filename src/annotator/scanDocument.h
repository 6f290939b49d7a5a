#pragma once
// The TEI document that lists scanned pages, and the small text rules of the windows that show
// images and edit that document.
#include <QHash>
#include <QString>
#include <QStringList>

// The TEI document with one page line per file (names may carry folders; only the file name is
// written), CR LF between lines.
QString createDocumentText(const QStringList& fileNames);

// The viewer's page: <img width="<perc>%" src="<full file name>"/>.
QString imageHtml(const QString& fullFileName, const QString& perc);

// The value of the facs attribute on a line, empty when the line has none.
QString facsValue(const QString& line);

// text with every facs value that names a renamed file (old name -> new name) set to the new
// name; *changed is the number of values set.
QString followRenames(const QString& text, const QHash<QString, QString>& renamed, int* changed = nullptr);

// The question to ask before the document text is replaced or dropped; empty when the text is
// still the one last loaded, saved or made, so nothing typed would be lost.
QString discardQuestion(const QString& text, const QString& savedText, const QString& fileName);

// The 0-based number of the first line of text that contains s; -1 when none (or s is empty).
int lineContaining(const QString& text, const QString& s);

// The name of the document a new document gets: the folder of the current name (or, when that
// is blank, fallbackFolder) followed by "ABC.xml".
QString newDocumentName(const QString& currentName, const QString& fallbackFolder);
// The file the document window opens at start: the current name with its file part "XYZ.xml";
// empty when the current name is blank.
QString startDocumentName(const QString& currentName);

// How "Assign From act. pos" moves the value on after each line.
enum class IncMode { None, ByOne, ByTwo };

// The increment a chosen value switches to: digits make "Don't inc." become "Inc by one" (other
// increments stay), anything else is "Don't inc.".
IncMode incModeForValue(const QString& value, IncMode current);

// "Next char.": a value of one character becomes the character with the next code point; any
// other value stays.
QString nextChar(const QString& value);

// The value after one line: value + 1 or + 2 as a number (a value that is not a number counts
// as -1); unchanged with IncMode::None.
QString incrementValue(const QString& value, IncMode mode);
