#pragma once
// Word forms collected from tab-separated clipboard rows into entry snippets. No widgets here.
#include <QList>
#include <QString>
#include <QStringList>

// One row per clipboard line, split at tabs into four cells.
QList<QStringList> wordFormRows(const QString& clipboard);
// The noun snippet: the template with source, location and the form before and after "-" of
// form (column 2) filled in, "{formID}" "n_pl", without the templates wrapper; trimmed.
QString createNoun(const QString& templ, const QString& informant, const QString& location, const QString& form);
// The first inflected form of the template with source, location, form and form ID (column 0
// before "/") filled in; empty when the template has none.
QString createWordform(const QString& templ, const QString& informant, const QString& location, const QString& form,
                       const QString& formId);
// The inflected form of every row (cells as wordFormRows gives them) that has a form in column
// 2, one per line (CR LF); empty when the template has no inflected form.
QString createWordforms(const QString& templ, const QString& informant, const QString& location,
                        const QList<QStringList>& rows);
