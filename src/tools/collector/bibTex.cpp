/*
 * Turns BibTeX records into TEI text by filling placeholders in a record template.
 * splitBibTexRecords cuts a file into (key, body) pairs and keeps only the first record for each
 * key. bibTexRecord2TEI walks one body line by line, maps each field name to one or more
 * placeholders and adds a message for each field it does not know. For the language field,
 * languageName looks codes up in an ISO list of "code name" lines.
 */
#include "bibTex.h"

#include "apputil.h"
#include "strutil.h"

#include <QRegularExpression>

QString languageName(const QStringList& isoList, const QString& code)
{
    // The code must be followed by a blank, so "de" does not match an item "deu German"; when no
    // item matches, the result is empty.
    const QString start = code + QLatin1Char(' ');
    for (const QString& item : isoList)
        if (item.startsWith(start))
            return item.mid(start.size()).trimmed();
    return QString();
}

namespace {

QString fieldValue(const QString& line)
{
    // With braces, all braces are dropped, so "title = {The {Big} Book}," gives "The Big Book".
    // Without them, "year = 1999," gives "1999".
    const int brace = line.indexOf(QLatin1Char('{'));
    QString v;
    if (brace >= 0)
        v = line.mid(brace + 1);
    else // year = 1999, or title = "…",
        v = line.section(QLatin1Char('='), 1).trimmed().remove(QLatin1Char('"'));
    v.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    return extTrim(v.trimmed(), QStringLiteral(",")).trimmed();
}

// "German [deu]" -> name and code.
void nameAndCode(const QString& v, QString& name, QString& code)
{
    // "German [deu]" gives name "German" and code "deu"; without a bracket, the whole value is the
    // name and the code is empty.
    const int open = v.indexOf(QLatin1Char('['));
    name = (open < 0 ? v : v.left(open)).trimmed();
    code = open < 0 ? QString() : v.mid(open + 1).remove(QLatin1Char(']')).trimmed();
}

} // namespace

QString bibTexRecord2TEI(const QString& recordTemplate, const QString& record, const QStringList& isoList, QStringList& messages)
{
    // A placeholder disappears once it is filled, so a field given twice keeps its first value,
    // and placeholders with no field stay in the result.
    QString s = recordTemplate;
    QString kind;
    bool chapter = false, article = false;
    // Markup characters of a value would break the record; "&" is written out at the end.
    auto fill = [&](const char* placeholder, const QString& value) {
        s.replace(QLatin1String(placeholder), QString(value).replace(QLatin1Char('<'), QStringLiteral("&lt;")).replace(QLatin1Char('>'), QStringLiteral("&gt;")));
    };
    const QStringList lines = QString(record).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        auto starts = [&](const char* t) { return line.startsWith(QLatin1String(t), Qt::CaseInsensitive); };
        // The type line must come before the fields, because the article and chapter flags decide
        // where author, title, volume and year go as each field is read.
        if (starts("@incollection")) {
            kind = QStringLiteral("printDict");
            chapter = true;
            continue;
        }
        if (starts("@article")) {
            kind = QStringLiteral("printDict");
            article = true;
            continue;
        }
        if (starts("@book")) {
            kind = QStringLiteral("printDict");
            continue;
        }
        if (starts("@misc")) {
            kind = QStringLiteral("lookupDict");
            continue;
        }
        // The closing "}" line gives the name "}", which is in the list of names ignored at the
        // end.
        const QString name = line.section(QLatin1Char('='), 0, 0).trimmed();
        const QString v = fieldValue(line);
        const QString f = name.toLower();
        if (f == QLatin1String("abstract") || f == QLatin1String("note"))
            fill("{description}", v);
        else if (f == QLatin1String("address"))
            fill("{prodCityDigital}", v);
        else if (f == QLatin1String("annote"))
            fill("{annote}", v);
        else if (f == QLatin1String("author"))
            fill(article || chapter ? "{articleAuthor}" : "{author1}", v);
        else if (f == QLatin1String("booktitle")) {
            fill("{booktitle}", v);
            fill("{level}", QStringLiteral("s"));
        } else if (QStringList{"doi", "edition", "editor", "isbn", "url"}.contains(f))
            fill(qPrintable(QLatin1Char('{') + f + QLatin1Char('}')), v);
        else if (f == QLatin1String("inlg") || f == QLatin1String("lgcode")) {
            QString langName, code;
            nameAndCode(v, langName, code);
            const bool first = f == QLatin1String("inlg");
            fill(first ? "{isoLang1}" : "{isoLang2}", code);
            fill(first ? "{lang1}" : "{lang2}", langName);
        } else if (f == QLatin1String("journal"))
            fill("{journalTitle}", v);
        else if (f == QLatin1String("language")) {
            QStringList codes;
            // "iso:deu; iso:eng" fills {mainLang} with "deu" and {otherIsos} with "eng"; codes not
            // in isoList add empty names to {langs}.
            for (const QString& c : QString(v).remove(QStringLiteral("iso:")).split(QLatin1Char(';')))
                if (!c.trimmed().isEmpty())
                    codes << c.trimmed();
            QStringList names;
            for (const QString& c : codes)
                names << languageName(isoList, c);
            fill("{mainLang}", codes.value(0));
            fill("{otherIsos}", codes.mid(1).join(QLatin1Char(' ')));
            fill("{langs}", names.join(QStringLiteral("; ")));
        } else if (f == QLatin1String("pages"))
            fill("{sizePages}", v);
        else if (f == QLatin1String("publisher"))
            fill("{digitalPublisher}", v);
        else if (f == QLatin1String("series"))
            fill("{seriesTitle}", v);
        else if (f == QLatin1String("title")) {
            fill(article || chapter ? "{articleTitle}" : "{title1}", v);
            // The ID placeholder is built from the title and the line index i.
            fill("{id_01}", QStringLiteral("sid_") + createIDString_(v, 3, true, false) + itsf(i, 5, QLatin1Char('0')));
        } else if (f == QLatin1String("volume"))
            fill(chapter ? "{incollectionVolume}" : "{volume}", v);
        else if (f == QLatin1String("year"))
            fill(chapter ? "{digitalPublDate}" : "{printPublDate}", v);
        else if (!QStringList{"file", "keywords", "lccn", "shorttitle", "urldate", "}"}.contains(f))
            messages << QStringLiteral("Could not resolve ") + name;
        // The first field line fixes dictType, so a record without a type line before its fields
        // fills it with an empty kind.
        fill("{dictType}", kind);
    }
    // Ampersands of the values become references; references already in the template stay.
    static const QRegularExpression bareAmp(QStringLiteral("&(?!(amp|lt|gt|quot|apos|#[0-9]+|#x[0-9A-Fa-f]+);)"));
    return s.replace(bareAmp, QStringLiteral("&amp;"));
}

QList<QPair<QString, QString>> splitBibTexRecords(const QString& text)
{
    QList<QPair<QString, QString>> records;
    QStringList keys;
    QString key, body;
    bool inRecord = false;
    auto flush = [&] {
        // A key already seen is not added again, so later records with the same key are dropped.
        if (inRecord && !keys.contains(key)) {
            keys << key;
            records << qMakePair(key, body);
        }
    };
    // Other types, such as @inproceedings, do not start a record, so their lines are appended to
    // the record before them.
    static const QRegularExpression recordStart(QStringLiteral("^@(book|article|misc|incollection)\\{"), QRegularExpression::CaseInsensitiveOption);
    for (const QString& line : QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'))) {
        if (recordStart.match(line.trimmed()).hasMatch()) {
            flush();
            inRecord = true;
            // "@book{smith99," gives the key "smith99".
            key = line.mid(line.indexOf(QLatin1Char('{')) + 1).remove(QLatin1Char(',')).trimmed();
            body.clear();
        }
        // The start line is part of the body, so bibTexRecord2TEI sees the type; lines before the
        // first record are dropped.
        if (inRecord)
            body += line + QLatin1Char('\n');
    }
    // The last record has no following start line, so it is stored here.
    flush();
    return records;
}
