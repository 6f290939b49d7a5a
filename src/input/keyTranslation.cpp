/*
 * Reads key translation tables and applies them to typed keys in two ways. parseTable turns table
 * text into entries, each carrying the language of the nearest xml:lang line above it.
 * createKeyList stores those entries in a StrList, which translateMainEditorKey and
 * translateBeforeCaret scan in list order. KeyTable::read splits the same entries into a
 * 65536-slot character map for one-to-one entries and a sequence list for everything else.
 * KeyTable::translate then prefers a two-key sequence over a one-key sequence, over the map, over
 * the key itself.
 */
#include "keyTranslation.h"

#include "apputil.h"
#include "xmlnav.h"

#include <QRegularExpression>
#include <algorithm>
#include <QStringList>

namespace {

// One table line: key and value trimmed, the value cut at its first "//", and lang the code of the
// latest language line above it, empty before any.
struct Entry {
    QString key;
    QString value;
    QString lang;
};

// The entries of a table text; language lines start sections when withLanguages is set and are
// comments otherwise.
QList<Entry> parseTable(const QString& text)
{
    QList<Entry> out;
    QString lang;
    // Any of CRLF, LF or CR ends a line, so all three line-ending styles split the same way.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1String("//"))) {
            if (line.startsWith(QLatin1String("//xml:lang"), Qt::CaseInsensitive)) {
                const qsizetype eq = line.indexOf(u'=');
                // The code is everything after the first '=', trimmed. A language line without '='
                // resets the language to empty. One pair of matching single or double quotes is
                // stripped, so //xml:lang="fa" gives fa.
                lang = eq < 0 ? QString() : line.mid(eq + 1).trimmed();
                if (lang.size() >= 2 && (lang.front() == u'"' || lang.front() == u'\'') && lang.back() == lang.front())
                    lang = lang.mid(1, lang.size() - 2);
            }
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // eq is 0 when the line starts with '=' and -1 when it has no '='; both leave no key. The
        // key ends at the first '=', so a key never contains '=' while a value can.
        if (eq <= 0)
            continue; // no key
        Entry e;
        e.key = line.left(eq).trimmed();
        QString value = line.mid(eq + 1);
        // A value cannot contain "//": everything from it on is taken as a trailing comment.
        const qsizetype comment = value.indexOf(QLatin1String("//"));
        if (comment >= 0)
            value.truncate(comment);
        e.value = value.trimmed();
        e.lang = lang;
        if (!e.key.isEmpty())
            out << e;
    }
    return out;
}

// The value of the first attribute called name in a text of tags.
QString attributeValue(const QString& tag, const QString& name)
{
    qsizetype from = 0;
    while (true) {
        const qsizetype at = tag.indexOf(name, from);
        if (at < 0)
            return QString();
        from = at + name.size();
        // The name must start the text or follow whitespace, so a longer name ending in it, such
        // as myxml:lang, is passed over and the search goes on after it.
        if (at > 0 && !tag[at - 1].isSpace())
            continue;
        qsizetype j = from;
        while (j < tag.size() && tag[j].isSpace())
            ++j;
        // Whitespace is allowed around '='. A name not followed by '=' and then a quote is
        // ordinary text, and the search continues.
        if (j >= tag.size() || tag[j] != u'=')
            continue;
        ++j;
        while (j < tag.size() && tag[j].isSpace())
            ++j;
        if (j >= tag.size() || (tag[j] != u'"' && tag[j] != u'\''))
            continue;
        const QChar quote = tag[j];
        const qsizetype end = tag.indexOf(quote, j + 1);
        // An unclosed quote gives an empty value, not the rest of the text.
        if (end < 0)
            return QString();
        return tag.mid(j + 1, end - j - 1);
    }
}

} // namespace

void createKeyList(const QString& tableText, StrList& slTranslationKeys)
{
    slTranslationKeys.clear();
    for (const Entry& e : parseTable(tableText)) {
        tso* o = new tso();
        o->s1 = e.value;
        o->s2 = e.lang;
        slTranslationKeys.add(e.key, o);
    }
}

QChar translateMainEditorKey(QChar c, const QString& lang, const StrList& slTranslationKeys)
{
    const QString key(c);
    for (int i = 0; i < slTranslationKeys.count(); ++i) {
        const tso* o = slTranslationKeys.object(i);
        if (!o || slTranslationKeys.at(i) != key || o->s2 != lang)
            continue;
        // An entry with an empty value leaves c unchanged.
        return o->s1.isEmpty() ? c : o->s1.at(0);
    }
    return c;
}

TailTranslation translateBeforeCaret(const QString& text, int caret, const QString& lang,
                                     const StrList& slTranslationKeys)
{
    TailTranslation r;
    r.text = text;
    r.caret = caret;
    // A caret outside 0..size returns the input unchanged, with matched false.
    if (caret < 0 || caret > text.size())
        return r;
    const bool anyLang = lang == QLatin1String("any");
    // Shorter keys are tried first, so a one-character key wins over a longer key ending in the
    // same character. Example: text "ash", caret 3, an entry "sh"=š and none for "h". n=1 finds
    // nothing and n=2 matches, so the text becomes "aš" and the caret 3-2+1 = 2.
    for (int n = 1; n <= 3 && n <= caret; ++n) {
        const QString key = text.mid(caret - n, n);
        for (int i = 0; i < slTranslationKeys.count(); ++i) {
            const tso* o = slTranslationKeys.object(i);
            if (!o || slTranslationKeys.at(i) != key || (!anyLang && o->s2 != lang))
                continue;
            r.matched = true;
            r.text = text.left(caret - n) + o->s1 + text.mid(caret);
            r.caret = caret - n + int(o->s1.size());
            return r;
        }
    }
    return r;
}

QString xmlLangAt(const QString& xml, int offset)
{
    return attributeValue(getActTagFrame(xml, offset), QStringLiteral("xml:lang"));
}

QChar composeDeadKey(DeadKey pending, QChar k)
{
    // Each from/to pair is parallel: the index of k in the from string picks the letter at the
    // same index, so both strings must keep equal length and order.
    static const QString acuteFrom = QStringLiteral("aeiouAEIOU");
    static const QString acuteTo = QStringLiteral("áéíóúÁÉÍÓÚ");
    static const QString graveFrom = QStringLiteral("aceiorsuACEIORSU");
    static const QString graveTo = QStringLiteral("àčèìòřšùÀČÈÌÒŘŠÙ");
    if (pending == DeadKey::Acute) {
        const qsizetype at = acuteFrom.indexOf(k);
        return at < 0 ? QChar() : acuteTo[at];
    }
    if (pending == DeadKey::Grave) {
        const qsizetype at = graveFrom.indexOf(k);
        return at < 0 ? QChar() : graveTo[at];
    }
    return QChar();
}

// map_ has one slot per UTF-16 code unit, with 0 meaning no mapping, so mapped() can index it with
// any QChar.
KeyTable::KeyTable() : map_(65536, 0), sequences_(true, false) {}

void KeyTable::clear()
{
    std::fill(map_.begin(), map_.end(), char16_t(0));
    sequences_.clear();
}

void KeyTable::read(const QString& tableText)
{
    clear();
    for (const Entry& e : parseTable(tableText)) {
        const QString key = cr2ws(e.key);
        const QString value = cr2ws(e.value);
        if (key.isEmpty())
            continue;
        // Only a one-character key with a one-character value goes to the map. A longer key, a
        // longer value or an empty value becomes a sequence.
        if (key.size() == 1 && value.size() == 1) {
            map_[key[0].unicode()] = value[0].unicode();
            continue;
        }
        // A sorted list without duplicates drops a key that differs from an earlier one only
        // by case.
        tso* o = new tso();
        o->s1 = value;
        sequences_.add(key, o);
    }
}

QString KeyTable::sequence(const QString& key, bool* ok) const
{
    int at = -1;
    // The extra equality test makes the lookup case-exact: a hit whose key differs only by case
    // does not count.
    const bool found = sequences_.find(key, &at) && sequences_.at(at) == key;
    if (ok)
        *ok = found;
    return found && sequences_.object(at) ? sequences_.object(at)->s1 : QString();
}

KeyOutcome KeyTable::translate(QChar previous, QChar k, DeadKey pending) const
{
    KeyOutcome r;
    const bool deadPending = pending != DeadKey::None;
    // A pair is tried only when there is a previous character or a pending dead key; the dead key
    // stands in as the first character (´ for acute, ` for grave). Example: previous a, k e and an
    // entry "ae"=æ give text æ with replacePrevious.
    if (!previous.isNull() || deadPending) {
        const QChar first = pending == DeadKey::Acute ? QChar(0x00B4) : pending == DeadKey::Grave ? QChar(u'`') : previous;
        bool ok = false;
        const QString value = sequence(QString(first) + k, &ok);
        if (ok) {
            r.text = value;
            if (deadPending)
                r.consumesDeadKey = true; // the dead key took the place of the previous character
            else
                r.replacePrevious = true;
            return r;
        }
    }
    // Without a pair, a one-key sequence comes next, then the character map, then k unchanged.
    bool ok = false;
    const QString value = sequence(QString(k), &ok);
    if (ok) {
        r.text = value;
        return r;
    }
    const QChar m = mapped(k);
    r.text = QString(m.isNull() ? k : m);
    return r;
}
