#pragma once
// BibTeX records turned into TEI bibliographic records through a record template whose
// placeholders ("{title1}", "{author1}", …) the record's fields fill. No widgets here.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The name of a language code from a list of "code name" lines: the first line starting with
// the code and a blank, without that first word; empty when none.
QString languageName(const QStringList& isoList, const QString& code);

// The template with the record's fields filled in. Every field name the conversion does not
// know gives one "Could not resolve <name>" in messages.
QString bibTexRecord2TEI(const QString& recordTemplate, const QString& record, const QStringList& isoList, QStringList& messages);

// The records of a BibTeX text with their keys, in order, each key once (a later record with
// a key already seen is dropped).
QList<QPair<QString, QString>> splitBibTexRecords(const QString& text);
