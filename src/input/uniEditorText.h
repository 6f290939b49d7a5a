#pragma once
// Line-level logic of the Unicode input component, apart from the widget: tag protection,
// syntax colour roles, display strings for the modes that hide tags, and the diacritic classes.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace unitext {

// True when the character at index i (0-based) belongs to a tag: a "<" before it on the line is
// not closed by a ">" before it. The "<" itself counts; a ">" does not (it ends the tag).
bool charInTag(const QString& line, int i);
// True when the caret position x (characters before the caret) lies inside a tag; the position
// right after a ">" is outside.
bool posInsideTag(const QString& line, int x);

// Colour roles of the wide display.
enum class Role : unsigned char { Text, ElementName, AttributeName, TagQuote, AttributeValue, Equals, Slash, Question, Bracket };
// The role of every character of a line ("<" enters a tag, the first space inside it ends the
// element name, ">" leaves it, a quotation mark switches between value and the rest).
QVector<Role> syntaxRoles(const QString& line);

// A line as shown in a mode that replaces source text: the display string and the mapping of
// source positions to display positions and back (both one longer than their strings).
struct DisplayLine {
    QString text;
    QVector<int> srcToDisp;
    QVector<int> dispToSrc;
    QVector<bool> blue;  // interpreted lines: characters inside W ... /W
    QVector<bool> greek; // interpreted lines: characters inside GREEK ... /GREEK
};
// Identity mapping.
DisplayLine identityLine(const QString& line);
// Tags shown as one marker each: "(" start tag, ")" end tag, "*" empty tag (and comments,
// declarations, processing instructions).
DisplayLine hiddenTagsLine(const QString& line);
// Character references shown as their characters and tags hidden.
DisplayLine interpretedLine(const QString& line);

// Diacritic classes of the fallback placement of combining marks U+0300-U+037E.
enum class MarkClass { None, Above, Below, Through };
MarkClass markClass(char16_t c);
// Tall base letters raise a mark above by a sixth of their height.
bool isTallLetter(QChar c);

// Lines of a text split at CR LF, LF or CR.
QStringList splitLines(const QString& text);

// Tab stops lie every 3 characters: the number of spaces a Tab inserts at column x (a space,
// then spaces up to the next stop).
int tabSpaces(int x);

} // namespace unitext
