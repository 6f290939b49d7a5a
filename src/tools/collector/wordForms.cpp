/*
 * Turns clipboard rows and a template into entry snippets. wordFormRows splits tab-separated text
 * into four-cell rows. createNoun and createWordform fill the template's placeholders from one
 * row's cells, and createWordforms repeats createWordform over all rows.
 */
#include "wordForms.h"

#include "xmltext.h"

QList<QStringList> wordFormRows(const QString& clipboard)
{
    QList<QStringList> rows;
    // CRs are removed and one final line break is dropped, so text ending in a line break gives no
    // extra empty row; empty text still gives one row of empty cells.
    QString text = QString(clipboard).remove(QLatin1Char('\r'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Cells past the fourth are dropped and short lines are padded, so every row has exactly
        // four cells.
        QStringList cells = line.split(QLatin1Char('\t')).mid(0, 4);
        while (cells.size() < 4)
            cells << QString();
        rows << cells;
    }
    return rows;
}

QString createNoun(const QString& templ, const QString& informant, const QString& location, const QString& form)
{
    QString s = templ;
    // Only the first "-" divides the form: "ab-cd" gives "{form}" "ab" and "{form1}" "cd"; without
    // a dash "{form1}" becomes empty.
    const int dash = form.indexOf(QLatin1Char('-'));
    s.replace(QStringLiteral("{source}"), informant).replace(QStringLiteral("{location}"), location);
    s.replace(QStringLiteral("{form}"), (dash < 0 ? form : form.left(dash)).trimmed());
    s.replace(QStringLiteral("{form1}"), dash < 0 ? QString() : form.mid(dash + 1).trimmed());
    s.replace(QStringLiteral("{formID}"), QStringLiteral("n_pl"));
    return s.remove(QStringLiteral("<templates>")).remove(QStringLiteral("</templates>")).trimmed();
}

QString createWordform(const QString& templ, const QString& informant, const QString& location, const QString& form,
                       const QString& formId)
{
    // The inflected form is taken out of the template first, so only that part gets the
    // placeholders.
    QString s = nt_(templ, QStringLiteral("//form[@type=\"inflected\"]"), 1);
    s.replace(QStringLiteral("{source}"), informant).replace(QStringLiteral("{location}"), location);
    // The form ID is cut at "/": "pl/2" gives "pl".
    s.replace(QStringLiteral("{form1}"), form).replace(QStringLiteral("{formID}"), formId.section(QLatin1Char('/'), 0, 0));
    return s.trimmed();
}

QString createWordforms(const QString& templ, const QString& informant, const QString& location,
                        const QList<QStringList>& rows)
{
    QStringList forms;
    for (const QStringList& row : rows) {
        // Rows without a form are skipped without a message.
        if (row.value(2).trimmed().isEmpty())
            continue;
        const QString f = createWordform(templ, informant, location, row.value(2).trimmed(), row.value(0).trimmed());
        // An empty snippet for any row makes the whole result empty.
        if (f.isEmpty())
            return QString();
        forms << f;
    }
    return forms.join(QStringLiteral("\r\n"));
}
