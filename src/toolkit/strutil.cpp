/*
 * Helpers for working with strings. They test for blank text and look for substrings and prefixes,
 * optionally ignoring case for ASCII letters only. They search for positions, cut and extract
 * pieces, trim, delete characters and replace text, including a replace for large texts that
 * reports progress. lastPos, rPos, checkChar, isisW and tokenFromX count positions from 1 and
 * return 0 for "not found"; returnTokenFromStrPos_ and splitStrAtPosW take 0-based offsets
 * instead. The last part turns any text into a lower-case ASCII identifier using a character table
 * that is built on first use and shared by every later call.
 */
#include "strutil.h"

#include "apputil.h"
#include "mathutil.h"
#include "uiseam.h"

#include <QHash>

namespace {

// Any code unit at or below the space counts as blank: control characters, line breaks and the
// space itself. A non-breaking space (U+00A0) is above this limit, so it is not blank.
bool isBlankChar(QChar c) { return c.unicode() <= 0x20; }

// Only a–z are changed, one code unit for one, so positions in the result match the input; ß, é
// and other non-ASCII letters pass through unchanged.
QString asciiUpper(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(c.unicode() - 32);
    return r;
}

QString asciiLower(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + 32);
    return r;
}

// Trim of characters at or below the space character.
QString trimCtl(const QString& s)
{
    int b = 0, e = s.size();
    while (b < e && isBlankChar(s.at(b)))
        ++b;
    while (e > b && isBlankChar(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

} // namespace

// True as soon as one character is above the space; an empty or all-blank text gives false.
bool sc_(const QString& s)
{
    for (QChar c : s)
        if (!isBlankChar(c))
            return true;
    return false;
}

bool nsc_(const QString& s) { return !sc_(s); }

// An empty sub gives false here, although QString::contains would report a match.
bool scs_(const QString& s, const QString& sub)
{
    return !sub.isEmpty() && s.contains(sub);
}

bool scs_(const QString& s, const QString& sub, bool caseSensitive)
{
    if (sub.isEmpty())
        return false;
    if (caseSensitive)
        return s.contains(sub);
    // Case folding is ASCII-only (asciiUpper), unlike ssos and seos, which use the full
    // QString::toUpper.
    return asciiUpper(s).contains(asciiUpper(sub));
}

// With fullEval each entry must equal the whole text, and an empty entry matches an empty s.
// Without fullEval an entry only has to occur in s, and empty entries are skipped. Case folding is
// ASCII-only.
bool scs_(const QString& s, const QStringList& subs, bool caseSensitive, bool fullEval)
{
    const QString hay = caseSensitive ? s : asciiUpper(s);
    for (const QString& sub : subs) {
        const QString needle = caseSensitive ? sub : asciiUpper(sub);
        if (fullEval) {
            if (hay == needle)
                return true;
        } else if (!needle.isEmpty() && hay.contains(needle)) {
            return true;
        }
    }
    return false;
}

bool nscs_(const QString& s, const QString& sub) { return !scs_(s, sub); }
bool nscs_(const QString& s, const QString& sub, bool caseSensitive) { return !scs_(s, sub, caseSensitive); }

bool sss(const QString& shortS, const QString& longS)
{
    if (shortS.isEmpty() || longS.isEmpty() || shortS.size() > longS.size())
        return false;
    return longS.startsWith(shortS);
}

// Empty strings, or a shortS longer than longS, give false before any comparison is made.
bool ssos(const QString& shortS, const QString& longS, bool caseSensitive)
{
    if (shortS.isEmpty() || longS.isEmpty() || shortS.size() > longS.size())
        return false;
    if (caseSensitive)
        return longS.startsWith(shortS);
    return longS.toUpper().startsWith(shortS.toUpper());
}

bool seos(const QString& shortS, const QString& longS, bool caseSensitive)
{
    if (shortS.isEmpty() || longS.isEmpty() || shortS.size() > longS.size())
        return false;
    if (caseSensitive)
        return longS.endsWith(shortS);
    return longS.toUpper().endsWith(shortS.toUpper());
}

bool cis_(QChar c, const QString& s) { return s.contains(c); }
bool cis_(QChar c, const QList<QChar>& chars) { return chars.contains(c); }

int countCharInString(QChar c, const QString& s) { return int(s.count(c)); }

// The search restarts one character after each hit, so overlapping matches count:
// countStrInStr("aa", "aaa") is 2.
int countStrInStr(const QString& sub, const QString& s)
{
    if (sub.isEmpty())
        return 0;
    int n = 0;
    for (qsizetype p = s.indexOf(sub); p >= 0; p = s.indexOf(sub, p + 1))
        ++n;
    return n;
}

// 1-based position of the last occurrence. lastIndexOf returns -1 when absent, which becomes 0.
// Example: lastPos("ab", "abab") is 3.
int lastPos(const QString& sub, const QString& s)
{
    if (sub.isEmpty())
        return 0;
    return int(s.lastIndexOf(sub)) + 1;
}

// Returns the 1-based start of the last non-overlapping occurrence at or after the 1-based start.
// Example: rPos("ab", "abab", 1) finds 0, then continues from index 2 and finds 2, so it returns
// 3; 0 means none.
int rPos(const QString& sub, const QString& s, int start)
{
    if (sub.isEmpty())
        return 0;
    int found = 0;
    qsizetype p = s.indexOf(sub, qMax(0, start - 1));
    while (p >= 0) {
        found = int(p) + 1;
        p = s.indexOf(sub, p + sub.size());
    }
    return found;
}

// Only ASCII 0–9 pass. A blank text is rejected first, so "" is not a number here.
bool isDigit(const QString& s)
{
    if (!sc_(s))
        return false;
    for (QChar c : s)
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    return true;
}

bool ucTrimComp(const QString& a, const QString& b) { return ucTrim(a) == ucTrim(b); }

// i is 1-based; i = 0, or i beyond the end, gives false instead of reading out of range.
bool checkChar(const QString& s, QChar c, int i) { return i >= 1 && i <= s.size() && s.at(i - 1) == c; }

// pos is 1-based. With forceRightInsert the text is padded with spaces until it holds pos-1
// characters, so isisW("ab", 5, "X", true) gives "ab  X". Without it, pos is clamped to the ends.
QString isisW(const QString& s, int pos, const QString& ins, bool forceRightInsert)
{
    QString r = s;
    if (forceRightInsert)
        while (pos > r.size() + 1)
            r += QLatin1Char(' ');
    const int at = qBound(0, pos - 1, int(r.size()));
    r.insert(at, ins);
    return r;
}

// i counts characters: "head" keeps the first i, "tail" keeps the rest from offset i. Any other
// type gives an empty string.
QString splitStrAtPosW(const QString& s, int i, const QString& type)
{
    if (type == QLatin1String("head"))
        return s.left(qMax(0, i));
    if (type == QLatin1String("tail"))
        return s.mid(qMax(0, i));
    return QString();
}

// Returns the part of input before the first delim; with del that part and the delim are cut from
// input. Example: input "a;b;c" with ";" returns "a" and leaves "b;c". With no delim (or an empty
// one) the whole input is returned and, with del, input is emptied.
QString f_(QString& input, const QString& delim, bool del)
{
    const qsizetype p = delim.isEmpty() ? -1 : input.indexOf(delim);
    if (p < 0) {
        const QString r = input;
        if (del)
            input.clear();
        return r;
    }
    const QString r = input.left(p);
    if (del)
        input.remove(0, p + delim.size());
    return r;
}

// Finds the first occurrence of first, then the first occurrence of last after it. ebts("x[ab]y",
// "[", "]", false) is "ab"; with include it is "[ab]". If either marker is missing the result is
// empty.
QString ebts(const QString& s, const QString& first, const QString& last, bool include)
{
    if (first.isEmpty() || last.isEmpty())
        return QString();
    const qsizetype a = s.indexOf(first);
    if (a < 0)
        return QString();
    const qsizetype b = s.indexOf(last, a + first.size());
    if (b < 0)
        return QString();
    if (include)
        return s.mid(a, b + last.size() - a);
    return s.mid(a + first.size(), b - a - first.size());
}

// x is 1-based. The start moves left to just after a left stop. If x itself is a stop, the text up
// to x is returned; otherwise the end moves right up to a right stop. In "foo bar", x = 5 gives
// "bar" and x = 4 (the space) gives "foo".
QString tokenFromX(const QString& s, int x)
{
    if (x < 1 || x > s.size())
        return QString();
    static const QString leftStops = QStringLiteral("\t ,.;>");
    static const QString rightStops = QStringLiteral("\t ,.;<");
    int left = x; // 1-based start of the word
    while (left > 1 && !leftStops.contains(s.at(left - 2)))
        --left;
    const QChar atX = s.at(x - 1);
    if (leftStops.contains(atX) || rightStops.contains(atX))
        return s.mid(left - 1, x - left);
    int right = x;
    while (right < s.size() && !rightStops.contains(s.at(right)))
        ++right;
    return s.mid(left - 1, right - left + 1);
}

// pos is a 0-based boundary: before is searched leftward from index pos-1, after rightward from
// index pos. With "a(bc)d", '(' , ')' and pos 3, l = 2 and r = 5, giving "bc". When the delimiters
// differ and the opposite one is met first, pos is not inside a pair and the result is empty.
QString returnTokenFromStrPos_(const QString& s, QChar before, QChar after, int pos, bool include)
{
    if (s.isEmpty() || pos >= s.size())
        return QString();
    const bool differ = before != after;
    int l = 0; // 1-based position of `before`
    for (int i = qMin(pos, int(s.size())); i >= 1; --i) {
        const QChar c = s.at(i - 1);
        if (c == before) {
            l = i;
            break;
        }
        if (differ && c == after)
            return QString();
    }
    if (l == 0)
        return QString();
    int r = 0;
    for (int j = qMax(pos + 1, 1); j <= s.size(); ++j) {
        const QChar c = s.at(j - 1);
        if (c == after) {
            r = j;
            break;
        }
        if (differ && c == before)
            return QString();
    }
    if (r == 0)
        return QString();
    if (include)
        return QString(before) + s.mid(l, r - l - 1).trimmed() + QString(after);
    return s.mid(l, r - l - 1).trimmed();
}

QString extTrim(const QString& s, const QString& chars)
{
    int b = 0, e = s.size();
    while (b < e && chars.contains(s.at(b)))
        ++b;
    while (e > b && chars.contains(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

namespace {
// The final character is never examined, so one trailing separator survives: delBlanks("a b ")
// gives "ab ". The index does not advance after a removal, because the next character shifts into
// place.
QString delCharsExceptLast(const QString& s, const QString& chars)
{
    QString r = s;
    int i = 0;
    while (i < r.size() - 1) {
        if (chars.contains(r.at(i)))
            r.remove(i, 1);
        else
            ++i;
    }
    return r;
}
} // namespace

QString delBlanks(const QString& s) { return delCharsExceptLast(s, QStringLiteral(" ")); }
QString delLBs(const QString& s) { return delCharsExceptLast(s, QStringLiteral("\r\n")); }
QString delLBDoubleBlanks(const QString& s) { return s; }

// The set of characters to drop comes first and the text second, opposite to most helpers here.
QString deleteAllXInY(const QString& chars, const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (QChar c : s)
        if (!chars.contains(c))
            r += c;
    return r;
}

QString uc_(const QString& s) { return s.toUpper(); }
QString ucTrim(const QString& s) { return trimCtl(s).toUpper(); }

QString r_(const QString& x, const QString& y, const QString& s)
{
    if (x.isEmpty())
        return s;
    QString r = s;
    return r.replace(x, y);
}

QString r_(const QString& x, const QString& y, const QString& s, bool) { return r_(x, y, s); }

// When y contains x, repeated rescanning would find x again in every replacement without end, so a
// single plain pass is used. Otherwise occurrences formed by a replacement are also replaced:
// rxys("aa", "a", "aaaa") goes aaaa → aaa → aa → a.
QString rxys(const QString& x, const QString& y, const QString& s)
{
    if (x.isEmpty())
        return s;
    if (y.contains(x))
        return r_(x, y, s);
    QString r = s;
    qsizetype p = r.indexOf(x);
    while (p >= 0) {
        r.replace(p, x.size(), y);
        // A new occurrence can start at most x.size()-1 characters before the insertion.
        p = r.indexOf(x, qMax<qsizetype>(0, p - x.size() + 1));
    }
    return r;
}

// Only the search copies are upper-cased. The output is assembled from s, so the text between
// matches keeps its original case. replaced, when given, receives the number of matches.
QString re_(const QString& x, const QString& y, const QString& s, bool caseSensitive, int* replaced,
            const QString& displayTemplate, QWidget* progress)
{
    if (replaced)
        *replaced = 0;
    if (x.isEmpty() || s.isEmpty())
        return s;
    // Compare upper-cased text character by character: a 1:1 mapping keeps the positions of the
    // original text, and avoids full-string upper-casing, which is very slow on megabytes of text
    // containing characters such as ß.
    QString hay, needle;
    const QString* searchIn = &s;
    const QString* searchFor = &x;
    if (!caseSensitive) {
        hay = s;
        for (QChar& c : hay)
            c = c.toUpper();
        needle = x;
        for (QChar& c : needle)
            c = c.toUpper();
        searchIn = &hay;
        searchFor = &needle;
    }
    const int len = int(s.size());
    const int step = qMax(1, getdivFactor(len, 100));
    int nextReport = step;
    int count = 0;
    QString out;
    out.reserve(s.size() + 1000);
    qsizetype pos = 0;
    // Progress is shown only when a widget was passed, and at most once per step characters of
    // input.
    auto report = [&](qsizetype at) {
        if (!progress)
            return;
        if (at >= nextReport) {
            nextReport = int((at / step + 1) * step);
            pm_();
            if (sc_(displayTemplate))
                do_(progress, r_(QStringLiteral("(rn)"), its(count), displayTemplate));
            else
                do_(progress, its(count) + QStringLiteral(" : ") + its(at) + QStringLiteral(" : ") + its(len));
        }
    };
    for (;;) {
        const qsizetype hit = searchIn->indexOf(*searchFor, pos);
        if (hit < 0)
            break;
        // Reserving capacity ahead, with at least 1.5× growth, keeps the appends from reallocating
        // once per match on large texts.
        const qsizetype need = out.size() + (hit - pos) + y.size();
        if (need > out.capacity())
            out.reserve(qMax(need + 1000, out.capacity() * 3 / 2));
        out.append(QStringView(s).mid(pos, hit - pos));
        out.append(y);
        ++count;
        pos = hit + x.size();
        report(pos);
    }
    out.append(QStringView(s).mid(pos));
    report(len);
    if (replaced)
        *replaced = count;
    return out;
}

// \" becomes the literal marker ##quote##. \r, \n and \t become the real control characters, and
// \b becomes a space.
QString escaped2ASCII(const QString& s)
{
    QString r = r_(QStringLiteral("\\\""), QStringLiteral("##quote##"), s);
    r = r_(QStringLiteral("\\r"), QStringLiteral("\r"), r);
    r = r_(QStringLiteral("\\n"), QStringLiteral("\n"), r);
    r = r_(QStringLiteral("\\t"), QStringLiteral("\t"), r);
    return r_(QStringLiteral("\\b"), QStringLiteral(" "), r);
}

// --- identifiers ---
namespace {

// map gives the replacement text for a character; longs holds the vowels that may be written
// doubled.
struct IdTables {
    QHash<char16_t, QString> map;     // replacement for a character
    QHash<char16_t, QString> longs;   // long vowels: doubled form
};

const IdTables& idTables()
{
    static const IdTables t = [] {
        IdTables t;
        // An entry is only added when the character is not yet present, so the first group listing
        // a character decides its replacement.
        auto put = [&t](const QString& chars, const QString& rep) {
            for (QChar c : chars)
                if (!t.map.contains(c.unicode()))
                    t.map.insert(c.unicode(), rep);
        };
        const QString none;
        put(QStringLiteral("\n\r\u00A6\u0306\u0323"), none);
        put(QStringLiteral(" *,/:;|\u00AD\u00AF\u00B4\u00BB\u00F7\u00F8\u0254\u0291\u0294\u02C8\u02D0\u02D1"
                           "\u0303\u0320\u0325\u0329\u0330\u0361\u2191\u2192\u2193\uF249\uF24A\uF24C\uF24D"
                           "\uF24F\uF251\uF252\uF253\uFE20"),
            QStringLiteral("_"));
        put(QStringLiteral("!"), QStringLiteral("_exclm_"));
        put(QStringLiteral("\""), QStringLiteral("_dquote_"));
        put(QStringLiteral("%"), QStringLiteral("perc_"));
        put(QStringLiteral("&"), QStringLiteral("_amp_"));
        put(QStringLiteral("'"), QStringLiteral("_squote_"));
        put(QStringLiteral("("), QStringLiteral("_brackl_"));
        put(QStringLiteral(")"), QStringLiteral("_brackr_"));
        put(QStringLiteral("+"), QStringLiteral("plus_"));
        put(QStringLiteral("-\u02D7"), QStringLiteral("_dash_"));
        put(QStringLiteral("="), QStringLiteral("equals_"));
        put(QStringLiteral("?"), QStringLiteral("_quest_"));
        put(QStringLiteral("["), QStringLiteral("_brl_"));
        put(QStringLiteral("]"), QStringLiteral("_brr_"));
        put(QStringLiteral("{"), QStringLiteral("_brrl_"));
        put(QStringLiteral("}"), QStringLiteral("_brrr_"));
        put(QStringLiteral("\u00A7"), QStringLiteral("par_"));
        put(QStringLiteral("\u00B0"), QStringLiteral("circ"));
        put(QStringLiteral("\u00B2"), QStringLiteral("2"));
        put(QStringLiteral("\u00B5"), QStringLiteral("my"));
        put(QStringLiteral("\u20AC"), QStringLiteral("euro"));
        put(QStringLiteral("\u02C0"), QStringLiteral("_hamz_"));
        put(QStringLiteral("\u03B3"), QStringLiteral("gamma_"));
        put(QStringLiteral("\u055B"), QStringLiteral("_1371_"));
        put(QStringLiteral("\u055C"), QStringLiteral("_1372_"));
        put(QStringLiteral("\u055D"), QStringLiteral("_1373_"));
        put(QStringLiteral("\u055E"), QStringLiteral("_1374_"));
        // These characters become their code in underscores; for example '.' becomes "_46_".
        for (QChar c : QStringLiteral(".\u00B3\u02BE\u2082"))
            put(QString(c), QLatin1Char('_') + QString::number(c.unicode()) + QLatin1Char('_'));
        put(QStringLiteral("ÀÂÃàáâãåĀĂăĄąɐɑɒ"), QStringLiteral("a"));
        put(QStringLiteral("ÄÅÆäæ"), QStringLiteral("ae"));
        put(QStringLiteral("ᵬḅ"), QStringLiteral("b"));
        put(QStringLiteral("ÇçĆĈĉĊċČʕʿˁˤ"), QStringLiteral("c"));
        put(QStringLiteral("ćč"), QStringLiteral("cj"));
        put(QStringLiteral("ÐĎďĐđᵭḍ"), QStringLiteral("d"));
        put(QStringLiteral("ðḏ"), QStringLiteral("dh"));
        put(QStringLiteral("ǧ"), QStringLiteral("dj"));
        put(QStringLiteral("ʤ"), QStringLiteral("dzh"));
        put(QStringLiteral("ÈÉÊËèéëĒĔĕĖėĘęĚěǝɘəɛᵊ"), QStringLiteral("e"));
        put(QStringLiteral("ĜĝĞğĠĢģ"), QStringLiteral("g"));
        put(QStringLiteral("ġ"), QStringLiteral("gh"));
        put(QStringLiteral("ĤĥĦħɦʰ\u036Aћḥ"), QStringLiteral("h"));
        put(QStringLiteral("ÌÍÎÏìíîïĨĩĪĬĭĮįİıɪ\u0365ᴵ"), QStringLiteral("i"));
        put(QStringLiteral("Ĳĳ"), QStringLiteral("ij"));
        put(QStringLiteral("Ĵĵǰ"), QStringLiteral("j"));
        put(QStringLiteral("Ķķĸ"), QStringLiteral("k"));
        put(QStringLiteral("ĹĺĻļĽľĿŀŁłɫḷ"), QStringLiteral("l"));
        put(QStringLiteral("ɱᵯṃ"), QStringLiteral("m"));
        put(QStringLiteral("ÑñŃńŅņŇňŉŊŋᵰ"), QStringLiteral("n"));
        put(QStringLiteral("ÒÓÔÕØòóôõŌŎŏọ"), QStringLiteral("o"));
        put(QStringLiteral("ÖöŐőŒœ"), QStringLiteral("oe"));
        put(QStringLiteral("ŔŕŖŗŘřʁᵲṙṛ"), QStringLiteral("r"));
        put(QStringLiteral("ŚśŜŝŞşˢσᵴṣ"), QStringLiteral("s"));
        put(QStringLiteral("Ššʃ"), QStringLiteral("sh"));
        put(QStringLiteral("ß"), QStringLiteral("ss"));
        put(QStringLiteral("ŢţŤťŦŧᵵṭṯ"), QStringLiteral("t"));
        put(QStringLiteral("Þþθ"), QStringLiteral("th"));
        put(QStringLiteral("ʧ"), QStringLiteral("tsh"));
        put(QStringLiteral("ÙÚÛùúûŨũŪŬŭŮůŲųʊ"), QStringLiteral("u"));
        put(QStringLiteral("ÜüŰű"), QStringLiteral("ue"));
        put(QStringLiteral("Ŵŵʷ"), QStringLiteral("w"));
        put(QStringLiteral("×ḫΧ"), QStringLiteral("x"));
        put(QStringLiteral("ÝýÿŶŷŸȳʏў"), QStringLiteral("y"));
        put(QStringLiteral("ŹźŻżᵶẓẕ"), QStringLiteral("z"));
        put(QStringLiteral("Žžʒ"), QStringLiteral("zh"));
        t.longs.insert(u'ê', QStringLiteral("ee"));
        t.longs.insert(u'ē', QStringLiteral("ee"));
        t.longs.insert(u'ā', QStringLiteral("aa"));
        t.longs.insert(u'ī', QStringLiteral("ii"));
        t.longs.insert(u'ō', QStringLiteral("oo"));
        t.longs.insert(u'ū', QStringLiteral("uu"));
        return t;
    }();
    return t;
}

} // namespace

// Each character is taken from the table, or from the long-vowel forms (doubled, or one letter
// when doubleLongVowels is off), or kept as-is when ASCII. Any other character is put on the
// clipboard, reported and left out. Example: "Ärger!" gives "aerger_exclm_", which is trimmed to
// "aerger_exclm"; with addNum the result is "aerger_exclm_001".
QString createIDString_(const QString& s, int maxUnderscore, bool doubleLongVowels, bool addNum)
{
    const IdTables& t = idTables();
    QString r;
    r.reserve(s.size() * 2);
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (auto it = t.map.constFind(u); it != t.map.constEnd()) {
            r += *it;
        } else if (auto lv = t.longs.constFind(u); lv != t.longs.constEnd()) {
            r += doubleLongVowels ? *lv : lv->left(1);
        } else if (u < 128) {
            r += c;
        } else {
            ui::seam().setClipboardText(QString(c));
            emb_(QString(c) + QStringLiteral(" (ord: ") + QString::number(u) + QStringLiteral(") is not allowed in ID"));
        }
    }
    // Trimming underscores before collapsing means a leading or trailing run disappears completely
    // instead of leaving one underscore.
    r = extTrim(trimCtl(r), QStringLiteral("_"));
    // Each replace pass halves a run of underscores, because replacements do not overlap: "____"
    // becomes "__" and then "_". Three passes reduce runs of up to eight to a single underscore.
    for (int k = 0; k < 3; ++k)
        r = r_(QStringLiteral("__"), QStringLiteral("_"), r);
    r = asciiLower(r);
    if (maxUnderscore > 0) {
        int seen = 0;
        for (int i = 0; i < r.size(); ++i)
            if (r.at(i) == QLatin1Char('_') && ++seen == 4) {
                r.truncate(i + 1);
                break;
            }
    }
    if (addNum)
        r += QStringLiteral("_001");
    // Catches a doubled underscore created by appending "_001" to text that already ends in one.
    return r_(QStringLiteral("__"), QStringLiteral("_"), r);
}
