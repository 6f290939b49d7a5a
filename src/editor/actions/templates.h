#pragma once
// The three template kinds of a profile: entry templates (named skeleton entries), text
// templates (one per line, optionally labelled "#label#", inserted at the caret or around a
// selection) and pointer templates (a ptr element with placeholders).
#include <QString>
#include <QStringList>

// ---- entry templates ----
// The names the XPath selects in the templates (wrapped in a root that binds "tei" and "mds"):
// an attribute's value, else the node's name attribute. Empty when they do not parse or the
// XPath is blank.
QStringList extractEntryTemplateNames(const QString& entryTemplates, const QString& namesXPath);
// The template element with that name, serialised, without its name attribute and with
// ' numID="9"' turned into one blank; empty when there is none.
QString getTemplateFromName(const QString& entryTemplates, const QString& name);
// The two default name XPaths; F2 in the XPath field switches between them.
QString defaultTemplateNamesXPath(bool teiPrefixed);
QString toggledTemplateNamesXPath(const QString& current);

// ---- text templates ----
// A text template line as inserted: comment after "//" cut, trimmed, a leading "#label#"
// dropped, "{lemma}" replaced by the entry's lemma (when it has one) and the backslash escapes
// resolved.
QString textTemplateFromLine(const QString& line, const QString& entryText);
// The labelled template: the first line beginning with label (with its "#" signs, ignoring
// case), the label removed, trimmed, escapes and "{lemma}" resolved; empty when there is none.
QString getTemplateString(const QString& insertTemplates, const QString& label, const QString& entryText);
// The "#label#" that ends at column col of line (among the five characters before it), or empty.
QString templateLabelBefore(const QString& line, int col);
// True when the label on line lineIndex of the templates appears between "#" signs on another
// line too.
bool labelExists(const QString& insertTemplates, int lineIndex);
// F8: the templates of the given profile texts (each one's first //insertTemplates/doc, line by
// line, cut before the first "<" and from the first "{"), sorted without duplicates, put before
// the final "</doc>" of templates as CR LF "<new>" … "</new>" CR LF.
QString collectTemplatesInto(const QString& templates, const QStringList& profileTexts);

// F3: line lineIndex of the templates cut to the text from its first "<" up to its first "{" and
// numbered "   {n}", n being lineIndex minus the width of the line's indentation.
QString numberTemplateLine(const QString& insertTemplates, int lineIndex);

// ---- pointer templates ----
// The pointer for an entry: its first xml:id (else id); "{table}", "{sid}", "{target}" and
// "{ana}" (the entry's ana attribute) filled in. Empty when the entry has no id.
QString createExamplePtr_(const QString& entryText, const QString& table, const QString& pointerTemplate);

// The entry's lemma for "{lemma}": the first orth with xml:lang "kmr"; empty when none.
QString templateLemma(const QString& entryText);
