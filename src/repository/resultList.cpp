/*
 * Turns server answers into result-list lines, each added to a StrList with a new tso(type, id,
 * dict), and finds items in such a list by id or by typed text. The answer forms are result
 * elements carrying their fields as attributes, whole records whose display line is built from the
 * record, and plain text lines. The two XML readers clear the list before parsing unless
 * keepLBData is set, so a failed parse leaves it empty. The text reader returns before clearing.
 * selectItemTarget holds the arithmetic that selectItemLB applies to a view.
 */
#include "resultList.h"

#include "lemmaString.h"
#include "strutil.h"
#include "xmlDoc.h"

namespace {

// The spaces before closing brackets go first so that a pair with a space inside becomes empty and
// is then removed: "Haus ( )" becomes "Haus ()", then "Haus".
QString tidyBrackets(QString d)
{
    d.replace(QLatin1String(" )"), QLatin1String(")"));
    d.replace(QLatin1String(" ]"), QLatin1String("]"));
    d = d.remove(QLatin1String("[]")).trimmed();
    d = d.remove(QLatin1String("()")).trimmed();
    return d;
}

} // namespace

bool basexResults2LB(const QString& s, const QString& tablename, StrList& lb, bool keepLBData)
{
    // Clearing comes before parsing, so an answer that fails to parse or holds no result still
    // empties the list unless keepLBData is set.
    if (!keepLBData)
        lb.clear();
    XmlDoc doc;
    if (!doc.parse(s))
        return false;
    const auto results = doc.select(QStringLiteral("//result"));
    if (results.isEmpty())
        return false;
    for (auto* r : results) {
        QString display = XmlDoc::textOf(r).trimmed();
        const QString type = XmlDoc::attribute(r, QStringLiteral("type")).trimmed();
        const QString id = XmlDoc::attribute(r, QStringLiteral("id")).trimmed();
        QString dict = XmlDoc::attribute(r, QStringLiteral("dict")).trimmed();
        // An item without its dictionary could not be loaded; it belongs to the queried one.
        if (dict.isEmpty())
            dict = tablename;
        // With no text the line shows the id in brackets: id "a12" gives "[a12]".
        if (display.isEmpty())
            display = QLatin1Char('[') + id + QLatin1Char(']');
        display = extTrim(tidyBrackets(display), QStringLiteral(": "));
        // Tidying and trimming can empty a line, for example a text of only "( )", so the fallback
        // to "[id]" is checked again.
        if (display.isEmpty())
            display = QLatin1Char('[') + id + QLatin1Char(']');
        lb.add(display, new tso(type, id, dict));
    }
    return true;
}

bool basexCompleteResults2LB(const QString& s, const QString& tablename, const QString& resSelector, StrList& lb,
                             bool keepLBData)
{
    if (!keepLBData)
        lb.clear();
    XmlDoc doc;
    if (!doc.parse(s))
        return false;
    // The union accepts a results element in the TEI namespace as well as one in no namespace.
    const auto records = doc.select(QStringLiteral("//tei:results/* | //results/*"));
    if (records.isEmpty())
        return false;
    for (auto* rec : records) {
        QString display = createLemString_basex(XmlDoc::serialiseStandalone(rec), resSelector);
        QString type = XmlDoc::nameOf(rec);
        // The namespace prefix is dropped, so "tei:entry" becomes type "entry"; an unprefixed name
        // stays as it is.
        if (const qsizetype colon = type.indexOf(QLatin1Char(':')); colon >= 0)
            type = type.mid(colon + 1);
        // xml:id takes precedence; a plain id attribute is used only when xml:id is missing or
        // blank.
        QString id = XmlDoc::attribute(rec, QStringLiteral("xml:id")).trimmed();
        if (id.isEmpty())
            id = XmlDoc::attribute(rec, QStringLiteral("id")).trimmed();
        if (display.trimmed().isEmpty())
            display = QLatin1Char('[') + id + QLatin1Char(']');
        display = tidyBrackets(display);
        // Lines shorter than four characters after tidying are replaced by "[id]"; for example
        // "ab" becomes "[x1]" when the id is x1.
        if (display.size() < 4)
            display = QLatin1Char('[') + id + QLatin1Char(']');
        // The dictionary is always the queried tablename here, never taken from the record.
        lb.add(display, new tso(type, id, tablename));
    }
    return true;
}

bool resultString2LB(const QString& s, const QString& tablename, StrList& lb, bool keepLBData,
                     const std::function<void(const QString&)>& log)
{
    const QStringList lines = QString(s).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    // A "no valid" first line, in any case, returns before the list is cleared, so the old items
    // stay.
    if (lines.value(0).contains(QLatin1String("no valid"), Qt::CaseInsensitive))
        return false;
    if (!keepLBData)
        lb.clear();
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        if (line.startsWith(QLatin1String("query:"))) {
            if (log)
                log(QStringLiteral("slem: ") + line + QStringLiteral(" (resultString2LB()"));
            continue;
        }
        QString rest = line.trimmed();
        // Splits off the text up to the first space and trims the rest, so runs of spaces between
        // words are skipped.
        auto takeWord = [&rest]() {
            const qsizetype sp = rest.indexOf(QLatin1Char(' '));
            const QString w = sp < 0 ? rest : rest.left(sp);
            rest = sp < 0 ? QString() : rest.mid(sp + 1).trimmed();
            return w;
        };
        const QString w1 = takeWord();
        QString w2 = takeWord();
        QString display = rest;
        if (display.isEmpty())
            display = QStringLiteral("-");
        // Each pass halves runs of spaces, so three passes bring a run of eight down to one;
        // longer runs keep several spaces.
        for (int i = 0; i < 3; ++i)
            display.replace(QLatin1String("  "), QLatin1String(" "));
        bool isInt = false;
        const int n = w1.toInt(&isInt);
        // A first word that is an integer below 700 (negatives included) drops the second word:
        // "12 abc Haus" stores ("12", "", table), while "800 abc Haus" keeps "abc".
        if (isInt && n < 700)
            w2.clear();
        lb.add(display, new tso(w1, w2, tablename));
    }
    return true;
}

int basex_lbItemFromSID(const QString& sid, const StrList& lb)
{
    // Compares against s2, the record id; lines without an object are skipped. The first match
    // from the top wins.
    for (int i = 0; i < lb.count(); ++i)
        if (const tso* o = lb.object(i); o && o->s2 == sid)
            return i;
    return -1;
}

int findItemInLB(const QString& sid, const StrList& lb)
{
    // Searches from the end, so with duplicate ids the last line is found.
    for (int i = lb.count() - 1; i >= 0; --i)
        if (const tso* o = lb.object(i); o && o->s2 == sid)
            return i;
    return -1;
}

void deleteLBItem(StrList& lb, int i)
{
    if (i < 0 || i >= lb.count())
        return;
    lb.removeAt(i);
}

// Strips the wildcard characters "." and "*" from the query, so "Haus.*" is looked up as "Haus".
// If nothing is left, the second pass matches the first line of any non-empty list.
int findLBEntryFromString(const QString& s, const StrList& lb)
{
    QString q = s;
    q.remove(QLatin1String(".*"));
    q.remove(QLatin1Char('.'));
    q.remove(QLatin1Char('*'));
    for (int i = 0; i < lb.count(); ++i) {
        const QString t = lb.at(i);
        // The exact comparison is case-sensitive. Only the "q [" prefix ignores case.
        if (t == q || t.startsWith(q + QStringLiteral(" ["), Qt::CaseInsensitive))
            return i;
    }
    for (int i = 0; i < lb.count(); ++i)
        if (lb.at(i).startsWith(q, Qt::CaseInsensitive))
            return i;
    // The substring pass is case-sensitive.
    for (int i = 0; i < lb.count(); ++i)
        if (lb.at(i).contains(q))
            return i;
    return -1;
}

// Examples with count 5: from row 2, val 7 gives 4 and val -3 gives 0. Val 2 from row 2 gives -1.
// Clamping comes after the equality test, so val 9 from row 4 returns 4.
int selectItemTarget(int itemIndex, int count, int val)
{
    if (itemIndex >= count)
        return -1;
    if (val == itemIndex)
        return -1;
    if (val >= count)
        return count - 1;
    if (val < 0)
        return 0;
    return val;
}
