#pragma once
// The replacement rules of the line transformer: one rule per line, "from::to". The marker
// "(doc)" anywhere in the line makes the rule apply to the whole entry instead of the caret line
// or the selection.
#include <QString>

struct LineRule {
    QString from;
    QString to;
    bool wholeEntry = false;
};

// Reads a rule line. In the from-text "\b" is a blank, "\r" CR, "\n" LF; in both parts "&lt;"
// and "&gt;" are "<" and ">". A line without "::" is all from-text (the rule deletes).
LineRule parseLineRule(const QString& line);

// text with every occurrence of the rule's from-text (case-sensitive) replaced by its to-text;
// an empty from-text changes nothing.
QString applyLineRule(const LineRule& rule, const QString& text);

// The rules document the window starts with when its file is missing or blank.
QString defaultLineRules();
