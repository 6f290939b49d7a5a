#pragma once
// The text editor's workbench: key labels that copy primary lines into the secondary text,
// secondary label blocks turned into entries through an entry template, line conversions,
// searches, the saved file forms and the parallel-text page. Pure functions on text.
#include <QString>
#include <QStringList>

// The identifier bound to key ("F3") in the key label list: the first line not starting with
// "//" that contains "F3=", with every "F3=" removed, trimmed. Empty when none.
QString findIdentifier(const QString& labelList, const QString& key);
// The five labels F2 puts into the key label list.
QString defaultLineLabels();

// File contents as saved: the two primary panes, and the secondary text, inside one doc.
QString primaryXmlText(const QString& upper, const QString& lower);
QString secondaryXmlText(const QString& text);

// Search result lines "(n) " + the first 30 characters, for the lines from startLine (0-based)
// containing search (ignoring case); line numbers in rows (0-based).
QStringList searchLines(const QStringList& lines, const QString& search, int startLine, QList<int>* rows = nullptr);

// The named template of an editor's entry templates text; parsed is false when they do not parse.
QString lookupTemplate(const QString& entryTemplates, const QString& name, bool* parsed = nullptr);

// "Create Entries": one entry per label block; count receives their number.
QString createEntries(const QString& secondary, const QString& templ, int* count = nullptr);
// "Insert Selection in Dictionary": the template with the labels of lines filled in.
QString fillTemplateFromLabels(const QString& templ, const QStringList& lines);

// The noun-line conversion; empty when the source is not such a line.
QString kiNoun(const QString& source);
// The entry-line conversion through templ.
QString entryFromLine(const QString& line, const QString& templ);
// Pairs of selected lines as quote/trans/bibl blocks, as lines to insert.
QStringList lines2Examples(const QString& selection, const QString& bibl);
// The source split at every separator character (a blank when none), empty pieces dropped.
QStringList splitString(const QString& source, const QString& call);

// The parallel-text page.
QString mergeParallel(const QStringList& left, const QStringList& right, const QString& leftLabel, const QString& rightLabel,
                      const QString& bibl);
QString parallelText(const QString& templ, const QStringList& left, const QStringList& right);
QString sentencePerLine(const QString& text);
