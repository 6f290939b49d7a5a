/*
 * Converts between Arabic or Persian script and DMG romanisation in both directions. Script to DMG
 * maps each character through a per-language table into letter, vowel and doubling pieces, repeats
 * the letter a shadda doubles, runs ordered replacement passes and hands the result to
 * readableDmg. The convert functions first consult a case-folded Concordance token by token. DMG
 * to Arabic folds and prepares the text, marks articles with §, and writes letters with context
 * rules for short vowels and hamza seats. DMG to Persian goes through an internal letter code:
 * ch_pers_translit_2_sampa produces it, and ch_orient_sampa_2_persian tokenizes it, applies word
 * rules and carriers, then writes script; deliver also copies results to the clipboard on request.
 */
#include "scriptConversion.h"

#include "apputil.h"
#include "dmgText.h"
#include "strlist.h"
#include "strutil.h"
#include "uiseam.h"

#include <QStringList>
#include <vector>

namespace {

// These twelve characters must match the set isOwnToken tests, so that isWordToken agrees with how
// tokenizeCode cut the text.
const QStringList kCodeOwnTokens{QStringLiteral(" "), QStringLiteral("-"), QStringLiteral("_"), QStringLiteral("~"),
                                 QStringLiteral("."), QStringLiteral(":"), QStringLiteral(","), QStringLiteral(";"),
                                 QStringLiteral("?"), QStringLiteral("!"), QStringLiteral("\""), QStringLiteral("=")};

// Tags stay whole; the own-token characters are tokens of their own.
QStringList tokenizeCode(const QString& text)
{
    const std::unique_ptr<StrList> list =
        tokenize2SL(text, QString(), {QStringLiteral("<")}, {QStringLiteral(">")}, kCodeOwnTokens);
    // A null list from tokenize2SL gives an empty token list.
    return list ? list->strings() : QStringList();
}

} // namespace


Concordance Concordance::fromList(const StrList& list)
{
    Concordance c;
    // Items without an object are skipped; the romanisation is the object's s1.
    for (int i = 0; i < list.count(); ++i)
        if (const tso* o = list.object(i))
            c.add(list.at(i), o->s1);
    return c;
}

void Concordance::add(const QString& word, const QString& romanisation)
{
    // Keys are case-folded on both add and lookup, so Kitāb and kitāb are one entry. Inserting an
    // existing key replaces its romanisation, so the later of two such items wins.
    words_.insert(word.toCaseFolded(), romanisation);
}

QString Concordance::lookup(const QString& word) const
{
    // An absent word gives an empty string, which callers treat as no entry.
    return words_.value(word.toCaseFolded());
}

bool Concordance::contains(const QString& word) const { return words_.contains(word.toCaseFolded()); }

namespace {

using Table = QHash<char16_t, QString>;

constexpr char16_t kShadda = 0x0651;
constexpr char16_t kArabicPercent = 0x066A;

void put(Table& t, std::initializer_list<char16_t> keys, const QString& value)
{
    for (char16_t k : keys)
        t.insert(k, value);
}

// The letters both script tables share.
void fillCommon(Table& t)
{
    // Space, comma, hyphen, period and the letters I, V and X pass through as themselves.
    for (char16_t c : {u' ', u',', u'-', u'.', u'I', u'V', u'X'})
        t.insert(c, QString(QChar(c)));
    put(t, {0x0627}, QStringLiteral("ā"));
    put(t, {0x0628}, QStringLiteral("b"));
    put(t, {0x062A}, QStringLiteral("t"));
    put(t, {0x062C}, QStringLiteral("ǧ"));
    put(t, {0x062D, 0x063B}, QStringLiteral("ḥ"));
    put(t, {0x062F}, QStringLiteral("d"));
    put(t, {0x0631}, QStringLiteral("r"));
    put(t, {0x0632}, QStringLiteral("z"));
    put(t, {0x0633}, QStringLiteral("s"));
    put(t, {0x0634}, QStringLiteral("š"));
    put(t, {0x0635}, QStringLiteral("ṣ"));
    put(t, {0x0636}, QStringLiteral("ḍ"));
    put(t, {0x0637}, QStringLiteral("ṭ"));
    put(t, {0x0638}, QStringLiteral("ẓ"));
    put(t, {0x0639}, QStringLiteral("ʕ"));
    put(t, {0x063A}, QStringLiteral("ġ"));
    // Tatweel and sukun map to an empty string: they write nothing, yet count as known characters
    // rather than as unknown ones.
    put(t, {0x0640, 0x0652}, QString(""));
    put(t, {0x0641}, QStringLiteral("f"));
    put(t, {0x0642}, QStringLiteral("q"));
    put(t, {0x0643}, QStringLiteral("k"));
    put(t, {0x0644}, QStringLiteral("l"));
    put(t, {0x0645}, QStringLiteral("m"));
    put(t, {0x0646}, QStringLiteral("n"));
    put(t, {0x0647}, QStringLiteral("h"));
    put(t, {0x0648}, QStringLiteral("w"));
    put(t, {0x0649}, QStringLiteral("y"));
    put(t, {0x064A}, QStringLiteral("ī"));
    put(t, {0x064B}, QStringLiteral("-an"));
    put(t, {0x064C}, QStringLiteral("-un"));
    put(t, {0x064D}, QStringLiteral("-in"));
    put(t, {0x064E}, QStringLiteral("a"));
    put(t, {0x064F}, QStringLiteral("u"));
    put(t, {0x0650}, QStringLiteral("i"));
    // Arabic-Indic digits become ASCII digits.
    for (char16_t d = 0; d < 10; ++d)
        t.insert(char16_t(0x0660 + d), QString(QChar(u'0' + d)));
}

const Table& persianTable()
{
    // Built once, on first use; later calls return the same table.
    static const Table t = [] {
        Table t;
        fillCommon(t);
        // Persian writes every hamza form as ’ and the tāʾ marbūṭa as at. The Arabic table below
        // uses ʔ, adds the vowel an alef seat carries (ʔa, ʔi) and writes -at with a hyphen.
        put(t, {0x0621, 0x0623, 0x0624, 0x0625, 0x0626}, QStringLiteral("’"));
        put(t, {0x0622}, QStringLiteral("’ā"));
        put(t, {0x0629}, QStringLiteral("at"));
        put(t, {0x062B}, QStringLiteral("s\u0320"));
        put(t, {0x062E}, QStringLiteral("ḫ"));
        put(t, {0x0630}, QStringLiteral("ẕ"));
        put(t, {0x06A9}, QStringLiteral("k"));
        put(t, {0x06CC}, QStringLiteral("y"));
        put(t, {0x067E}, QStringLiteral("p"));
        put(t, {0x0686}, QStringLiteral("č"));
        put(t, {0x0698}, QStringLiteral("ž"));
        put(t, {0x06AF}, QStringLiteral("g"));
        return t;
    }();
    return t;
}

const Table& arabicTable()
{
    static const Table t = [] {
        Table t;
        fillCommon(t);
        // The Arabic table also keeps ASCII digits and turns the Arabic comma into a Latin one.
        for (char16_t d = u'0'; d <= u'9'; ++d)
            t.insert(d, QString(QChar(d)));
        put(t, {0x060C}, QStringLiteral(","));
        put(t, {0x0621, 0x0624, 0x0626}, QStringLiteral("ʔ"));
        put(t, {0x0622}, QStringLiteral("ʔā"));
        put(t, {0x0623}, QStringLiteral("ʔa"));
        put(t, {0x0625}, QStringLiteral("ʔi"));
        put(t, {0x0629}, QStringLiteral("-at"));
        put(t, {0x062B}, QStringLiteral("ṯ"));
        put(t, {0x062E}, QStringLiteral("x"));
        put(t, {0x0630}, QStringLiteral("ḏ"));
        put(t, {0x06CE}, QStringLiteral("y"));
        return t;
    }();
    return t;
}

// One converted character: a letter, a vowel sign (skipped when looking for the letter a
// shadda doubles) or a doubling sign still to be resolved.
struct Piece {
    enum Kind { Letter, Vowel, Double } kind;
    QString text;
};

std::vector<Piece> mapScript(const QString& s, const Table& table, bool arabic)
{
    std::vector<Piece> out;
    out.reserve(s.size());
    for (QChar ch : s) {
        const char16_t c = ch.unicode();
        // A shadda, and in Arabic mode also U+066A, becomes a Double piece. Its text is never
        // written out; resolveDoubling only uses it as a signal.
        if (c == kShadda || (arabic && c == kArabicPercent)) {
            out.push_back({Piece::Double, QString(QChar(kShadda))});
            continue;
        }
        const auto it = table.constFind(c);
        if (it == table.constEnd()) {
            // A character missing from the table stays visible as (?code?) with its decimal code;
            // for example, 0x067E in Arabic mode gives (?1662?). It counts as a letter, so a
            // following shadda repeats it.
            out.push_back({Piece::Letter, QStringLiteral("(?%1?)").arg(int(c))});
            continue;
        }
        // Only U+064B..U+0650 (tanwīn and short-vowel signs) are vowels. Everything else, hamza
        // seats included, is a letter that a shadda can double.
        const bool vowel = c >= 0x064B && c <= 0x0650;
        out.push_back({vowel ? Piece::Vowel : Piece::Letter, it.value()});
    }
    return out;
}

// A doubling sign repeats the nearest letter before it (vowel signs in between are skipped,
// since fonts and keyboards put the vowel either before or after the shadda).
QString resolveDoubling(const std::vector<Piece>& pieces)
{
    // parts and isLetter grow in step, so isLetter[j] tells whether parts[j] came from a letter.
    QStringList parts;
    std::vector<bool> isLetter;
    for (const Piece& p : pieces) {
        if (p.kind != Piece::Double) {
            parts << p.text;
            isLetter.push_back(p.kind == Piece::Letter);
            continue;
        }
        // The nearest earlier letter is doubled by repeating its whole text: b, a, shadda gives
        // "bba", and a piece such as ʔā is repeated whole. A shadda with no letter before it adds
        // nothing.
        for (qsizetype j = parts.size() - 1; j >= 0; --j) {
            if (isLetter[size_t(j)]) {
                parts[j] += parts[j];
                break;
            }
        }
    }
    return parts.join(QString());
}

QString applyPasses(QString s, std::initializer_list<std::pair<const char16_t*, const char16_t*>> passes)
{
    // Each pass runs on the output of the previous one, so the order of the pairs matters.
    for (const auto& [from, to] : passes)
        s = r_(QString::fromUtf16(from), QString::fromUtf16(to), s);
    return s;
}

bool isArabicConsonantRoman(QChar c)
{
    // Only the plain Latin consonants listed here and '?' count; letters written with a diacritic,
    // such as š or ḥ, do not.
    return QStringView(u"bdfghklmnqrstwxyz?").contains(c);
}

QString firstCharOf(const std::vector<Piece>& p, size_t from, int step)
{
    // Walks from `from` in direction step (+1 forward, -1 back), skipping pieces with empty text
    // such as sukun. It returns the nearest character on that side: the first of a piece going
    // forward, the last going back. Running off either end gives an empty string.
    for (qsizetype j = qsizetype(from); j >= 0 && j < qsizetype(p.size()); j += step) {
        if (!p[size_t(j)].text.isEmpty())
            return step > 0 ? p[size_t(j)].text.left(1) : p[size_t(j)].text.right(1);
    }
    return QString();
}

} // namespace

QString persian2DMG(const QString& s)
{
    // Example: ب, fatha, ي map to b, a, ī, and the pass aī→ay then gives bay.
    QString r = resolveDoubling(mapScript(s, persianTable(), false));
    // The word fixes such as " āz " need a space on both sides, so they leave the first and last
    // word of the text alone.
    return applyPasses(r, {{u"aat", u"at"}, {u"ā-an", u"-an"}, {u"āi", u"i"}, {u"aī", u"ay"}, {u"āī", u"i"},
                           {u"aī", u"ay"}, {u"aā", u"ā"}, {u"iī", u"ī"}, {u"īī", u"īy"}, {u"īa", u"ya"},
                           {u"īa", u"ya"}, {u"hāy", u"-hā-ye "}, {u"āyrān", u"irān"}, {u" āz ", u" az "},
                           {u" dr ", u" dar "}, {u" čnd ", u" čand "}, {u" āyn ", u" in "}, {u"uīū", u"uyū"},
                           {u"uw", u"ū"}});
}

QString arabic2DMG(const QString& s)
{
    std::vector<Piece> p = mapScript(s, arabicTable(), true);
    // و between two consonants is the long vowel; decided before doubling so that a doubled
    // و (قوّة) stays a consonant.
    std::vector<size_t> longU;
    // Example: ك و ن map to k, w, n; w has consonants on both sides and becomes ū, giving kūn. In
    // قوّة the piece after w is the doubling sign, whose text is not a consonant, so w stays and
    // is then doubled.
    for (size_t j = 0; j < p.size(); ++j) {
        if (p[j].text != QLatin1String("w"))
            continue;
        const QString before = j > 0 ? firstCharOf(p, j - 1, -1) : QString();
        const QString after = firstCharOf(p, j + 1, 1);
        if (!before.isEmpty() && !after.isEmpty() && isArabicConsonantRoman(before[0]) && isArabicConsonantRoman(after[0]))
            longU.push_back(j);
    }
    // The changes are applied only after every w was checked, so a w next to another w is judged
    // by the original letters, not by an ū written a moment before.
    for (size_t j : longU)
        p[j].text = QStringLiteral("ū");
    QString r = resolveDoubling(p);
    return applyPasses(r, {{u"aat", u"at"}, {u"ā-an", u"-an"}, {u"āi", u"i"}, {u"aī", u"ay"}, {u"aī", u"ay"},
                           {u"aā", u"ā"}, {u"iī", u"ī"}, {u"īī", u"īy"}, {u"īa", u"ya"}, {u"īa", u"ya"},
                           {u"uīū", u"uyū"}, {u"uw", u"ū"}});
}

// ---- DMG to Arabic script -----------------------------------------------------------------

QString fusha_trans_2_arabic(const QString& input)
{
    QString s = input.normalized(QString::NormalizationForm_C);
    // Decided on the unfolded text, because foldDmg replaces the DMG's own ʿ and ʾ that
    // isMarkedDmg looks for.
    const bool markedDmg = isMarkedDmg(s);
    // ʿain is folded to ʕ (U+0295) and hamza to ʔ (U+0294), the signs the letter table and the
    // hamza rule below expect.
    s = prepareArabicDmg(foldDmg(s, QChar(0x0295), QChar(0x0294)), markedDmg);
    // A word ending in -it before a space gets the tāʾ marbūṭa, which $ stands for in the letter
    // table.
    s = r_(QStringLiteral("it "), QStringLiteral("$ "), s);

    // The next replacements run on the text with characters written as references (ws2crs), which
    // is why ʕ appears as &#x295;; cr2ws_ turns them back. -an becomes N, written as alef with
    // tanwīn.
    s = ws2crs(s);
    s = r_(QStringLiteral("&#x295;ala "), QStringLiteral("&#x295;aly "), s);
    s = r_(QStringLiteral("ma&#x295;na "), QStringLiteral("ma&#x295;ny "), s);
    s = r_(QStringLiteral("-an"), QStringLiteral("N"), s);
    s = cr2ws_(s);

    // Gemination is not written.
    {
        // Any run of equal characters collapses to one, vowels and spaces included: mudarris
        // becomes mudaris, and allāh becomes alāh.
        QString collapsed;
        collapsed.reserve(s.size());
        for (QChar c : s)
            if (collapsed.isEmpty() || collapsed.back() != c)
                collapsed += c;
        s = collapsed;
    }

    s = r_(QStringLiteral(" ili "), QStringLiteral(" il-li "), s);

    // Articles, assimilated ones included ('aš-šams' is written with lām).
    const QChar section(u'§');
    // A hyphen at index 2 or later becomes the article mark § when the single character before it
    // starts the text as a or i, is an i after a space, or follows a hyphen, space, U+02D7 or
    // kDmgJoin. That character is overwritten by l, which covers assimilated articles.
    for (qsizetype j = 2; j < s.size(); ++j) {
        if (s[j] != u'-')
            continue;
        if (j == 2 && (s.startsWith(u'a') || s.startsWith(u'i'))) {
            s[1] = u'l';
            s[j] = section;
        } else if (s[j - 2] == u' ' && s[j - 1] == u'i') {
            s[j - 1] = u'l';
            s[j] = section;
        } else if (s[j - 2] == u'-' || s[j - 2] == u' ' || s[j - 2] == QChar(0x02D7) || s[j - 2] == QChar(kDmgJoin)) {
            s[j - 1] = u'l';
            s[j] = section;
        }
    }
    // il§ is replaced before l§, so an article's i is removed together with its l. Example:
    // aš-šams becomes al§šams in the loop, a§šams here and §šams once the leading a goes. The
    // letter loop below then writes الشمس, with the inner a leaving no letter.
    s = r_(QStringLiteral("il§"), QStringLiteral("§"), s);
    s = r_(QStringLiteral("l§"), QStringLiteral("§"), s);
    // A text that opens with "al-"/"aš-" would otherwise get a second alef before the article.
    if (s.startsWith(QStringLiteral("a§")))
        s.remove(0, 1);

    // Letters and the several signs typed for them map to Arabic letters; t, the short vowels, ʔ
    // and ā at a word start are handled in the loop instead. Spaces and hyphens become spaces, §
    // writes alef-lām, and kDmgJoin writes nothing, so a proclitic joins its word. Any character
    // not listed is copied unchanged.
    static const Table letters = [] {
        Table t;
        put(t, {u'b', u'p', 0x1E05}, QStringLiteral("\u0628"));
        put(t, {u'd'}, QStringLiteral("\u062F"));
        put(t, {u'f', u'v'}, QStringLiteral("\u0641"));
        put(t, {u'g', 0x017E, 0x01E7}, QStringLiteral("\u062C"));
        put(t, {u'h'}, QStringLiteral("\u0647"));
        put(t, {u'k', 0x1E33}, QStringLiteral("\u0643"));
        put(t, {u'l', 0x1E37}, QStringLiteral("\u0644"));
        put(t, {u'm', 0x1E43}, QStringLiteral("\u0645"));
        put(t, {u'n'}, QStringLiteral("\u0646"));
        put(t, {u'q'}, QStringLiteral("\u0642"));
        put(t, {u'r', 0x1E5B}, QStringLiteral("\u0631"));
        put(t, {u's'}, QStringLiteral("\u0633"));
        put(t, {u'w', 0x014D, 0x016B, 0x1ECD, 0x1EE5}, QStringLiteral("\u0648"));
        put(t, {u'x'}, QStringLiteral("\u062E"));
        put(t, {u'y', 0x0113, 0x012B, 0x1EB9, 0x1ECB}, QStringLiteral("\u064A"));
        put(t, {u'z'}, QStringLiteral("\u0632"));
        put(t, {0x0101, 0x1EA1, 0x02C0}, QStringLiteral("\u0627"));
        put(t, {0x0121}, QStringLiteral("\u063A"));
        put(t, {0x0161}, QStringLiteral("\u0634"));
        put(t, {0x01AE, 0x0430}, QStringLiteral("\u0629"));
        put(t, {0x0294}, QStringLiteral("\u0621"));
        put(t, {0x0295, 0x02C1}, QStringLiteral("\u0639"));
        put(t, {0x02D7}, QStringLiteral("\u200C"));
        put(t, {0x1E0D}, QStringLiteral("\u0636"));
        put(t, {0x1E0F}, QStringLiteral("\u0630"));
        put(t, {0x1E25}, QStringLiteral("\u062D"));
        put(t, {0x1E61, 0x1E6B, 0x1E6F}, QStringLiteral("\u062B"));
        put(t, {0x1E63}, QStringLiteral("\u0635"));
        put(t, {0x1E6D}, QStringLiteral("\u0637"));
        put(t, {0x1E93}, QStringLiteral("\u0638"));
        put(t, {0x1D35}, QString(""));
        put(t, {u' ', u'-'}, QStringLiteral(" "));
        put(t, {u'$'}, QStringLiteral("\u0629"));
        put(t, {u'\''}, QStringLiteral("\u0623"));
        put(t, {u'N'}, QStringLiteral("\u0627\u064B"));
        put(t, {u'§'}, QStringLiteral("\u0627\u0644"));
        put(t, {0x1E2B}, QStringLiteral("\u062E"));
        put(t, {kDmgJoin}, QString());
        put(t, {kDmgAlefMaqsura}, QStringLiteral("\u0649"));
        put(t, {kDmgArticleLam}, QStringLiteral("\u0644"));
        return t;
    }();

    const QChar teh(0x0629), madda(0x0622);
    // A hyphen left here is written as a space: the vowel after it starts a word (al-iḥrām).
    static const QStringView wordStarts = u" -\u02BC\uE000\uE002§";
    QString out;
    out.reserve(s.size() * 2);
    for (qsizetype j = 0; j < s.size(); ++j) {
        const QChar c = s[j];
        const bool atWordStart = j == 0 || wordStarts.contains(s[j - 1]);
        const QChar next = j + 1 < s.size() ? s[j + 1] : QChar();
        if (c == QChar(0x0294)) {
            // The hamza sits on the letter its vowels call for.
            const bool atEnd = next.isNull() || (!next.isLetter() && next != u'$'); // $: the tāʾ marbūṭa
            const QChar seat = arabicHamzaSeat(atWordStart ? QChar() : s[j - 1], next, atWordStart, atEnd);
            out += seat;
            // When the seat is the madda and ā follows, the ā is skipped, since آ already writes
            // it.
            if (seat == madda && next == QChar(0x0101))
                ++j; // the madda holds the long a
        } else if (c == u'a' || c == u'u' || c == u'e' || c == u'o') {
            if (atWordStart)
                out += QChar(0x0627);
        } else if (c == QChar(0x0101) && atWordStart) {
            out += madda;
        } else if (c == u'i') {
            if (atWordStart)
                out += QChar(0x0627);
            else if (j + 1 == s.size() || QStringView(u" .:,").contains(s[j + 1]))
                out += QChar(0x064A);
        } else if (c == u'N' && !out.isEmpty() && out.back() == teh) {
            out += QChar(0x064B); // tanwīn on a tāʾ marbūṭa needs no alef
        } else if (c == u't') {
            if (out.isEmpty() || out.back() != teh)
                out += QChar(0x062A);
        } else {
            const auto it = letters.constFind(c.unicode());
            out += it == letters.constEnd() ? QString(c) : it.value();
        }
    }

    // An article standing alone before a space is joined to the next word.
    out = r_(QStringLiteral(" \u0627\u0644 "), QStringLiteral(" \u0627\u0644"), out);
    out = ws2crs(out);
    // A final yāʾ before a space becomes alif maqṣūra; one at the very end of the text stays ي.
    out = r_(QStringLiteral("&#x64A; "), QStringLiteral("&#x649; "), out);
    // The spelling the steps above give for allāh (collapsed to alāh, written ا ل ا ه) becomes
    // lām, lām, hāʾ.
    out = r_(QStringLiteral("&#x627;&#x644;&#x627;&#x647;"), QStringLiteral("&#x644;&#x644;&#x647;"), out);
    out = r_(QStringLiteral("&#x627;&#x62D;&#x646; "), QStringLiteral("&#x627;&#x62D;&#x646;&#x627; "), out);
    return cr2ws_(out);
}

// ---- DMG to Persian script ----------------------------------------------------------------

QString ch_pers_translit_2_sampa(const QString& input)
{
    // Capitals would read as letters of the code (D is ض), so the DMG is folded first.
    const QString s = foldDmg(input.normalized(QString::NormalizationForm_C), QChar(0x0295), QChar(u'\''));
    // Each DMG sign maps to one character of the code that ch_orient_sampa_2_persian reads.
    // Characters not listed, such as plain b, d, r or a, pass unchanged because they mean the same
    // there. Example: šāh becomes jAh.
    static const Table code = [] {
        Table t;
        put(t, {0x00EB}, QStringLiteral("%"));
        put(t, {0x0101}, QStringLiteral("A"));
        put(t, {0x010D}, QStringLiteral("C"));
        // U+0117 leaves nothing in the code.
        put(t, {0x0117}, QString(""));
        put(t, {0x0121}, QStringLiteral("G"));
        put(t, {0x0161}, QStringLiteral("j"));
        put(t, {0x017C, 0x1E0D}, QStringLiteral("D"));
        put(t, {0x017E}, QStringLiteral("v"));
        put(t, {0x01E7}, QStringLiteral("F"));
        put(t, {0x0295}, QStringLiteral("c"));
        put(t, {0x02D7}, QStringLiteral("_"));
        put(t, {0x1E0F, 0x1E95}, QStringLiteral("P"));
        put(t, {0x1E25}, QStringLiteral("H"));
        put(t, {0x1E2B}, QStringLiteral("x"));
        put(t, {0x1E63}, QStringLiteral("S"));
        put(t, {0x1E6D}, QStringLiteral("T"));
        put(t, {0x1E6F}, QStringLiteral("V"));
        put(t, {0x1E93}, QStringLiteral("Z"));
        put(t, {0x1EAD, 0x1EB9}, QStringLiteral("y"));
        put(t, {0x1ECD}, QStringLiteral("O"));
        put(t, {0x2032}, QStringLiteral("X"));
        // Long ī and ū are written with the letters that carry them.
        put(t, {0x012B}, QStringLiteral("i"));
        put(t, {0x016B}, QStringLiteral("u"));
        // DMG v is the consonant و; in the code, v is ژ.
        put(t, {u'v'}, QStringLiteral("w"));
        return t;
    }();
    QString out;
    out.reserve(s.size());
    for (qsizetype j = 0; j < s.size(); ++j) {
        const QChar c = s[j];
        // s followed by the combining U+0320 (the form persian2DMG writes for ث) becomes the code
        // V, and the mark is consumed with it.
        if (c == u's' && j + 1 < s.size() && s[j + 1] == QChar(0x0320)) {
            out += u'V';
            ++j;
            continue;
        }
        const auto it = code.constFind(c.unicode());
        out += it == code.constEnd() ? QString(c) : it.value();
    }
    return out;
}

namespace {

bool isOwnToken(const QString& t)
{
    return t.size() == 1 && QStringView(u" -_~.:,;?!\"=").contains(t[0]);
}

bool isWordToken(const QString& t)
{
    return !t.isEmpty() && !isOwnToken(t) && !t.startsWith(u'<');
}

// A consonant of the internal code ("+" marks one written double).
bool isConsonantCode(QChar c)
{
    return c == u'+' || (c.isLetter() && !QStringView(u"aeoiuAOUIã").contains(c));
}

// A consonant written twice is written once, followed by "+" (the shadda, shown on request).
// The double l of Allāh stays: the name is written with both.
QString markDoubleConsonants(const QString& s)
{
    QString out;
    out.reserve(s.size());
    bool inTag = false;
    for (qsizetype j = 0; j < s.size(); ++j) {
        const QChar c = s[j];
        // From the < that opens a tag up to its closing >, nothing is marked.
        inTag = inTag ? c != u'>' : c == u'<';
        // Only consonant codes are doubled this way; vowel codes (aeoiuAOUIã) and + never are.
        // Example: ammA becomes am+A, and three equal consonants give the marked pair followed by
        // one plain letter.
        const bool twice = !inTag && j + 1 < s.size() && s[j + 1] == c && c != u'+' && isConsonantCode(c);
        const QStringView after = QStringView(s).mid(j + 2);
        // Example: allAh keeps both l because Ah follows them; applyTokenRules rewrites it later.
        if (twice && !(c == u'l' && (after.startsWith(u"Ah") || after.startsWith(u"ah")))) {
            out += c;
            out += u'+';
            ++j;
            continue;
        }
        out += c;
    }
    return out;
}

void applyTokenRules(QStringList& t)
{
    const qsizetype n = t.size();
    // at returns an empty string outside the list, so the neighbour tests need no bounds checks.
    auto at = [&](qsizetype i) { return i >= 0 && i < n ? t[i] : QString(); };
    for (qsizetype i = 0; i < n; ++i) {
        if (!isWordToken(t[i]))
            continue;
        const QString next = at(i + 1);
        const bool followed = i + 1 < n;

        // The ezafe written -i (or -yi after a vowel) like -e / -ye.
        if (at(i - 1) == QLatin1String("-") && !isWordToken(next)) {
            if (t[i] == QLatin1String("i")) {
                t[i - 1].clear();
                t[i].clear();
                continue;
            }
            if (t[i] == QLatin1String("yi"))
                t[i] = QStringLiteral("ye");
        }

        // -st becomes the separate word ast: the hyphen token turns into a space.
        if (t[i] == QLatin1String("st") && at(i - 1) == QLatin1String("-")) {
            t[i - 1] = QStringLiteral(" ");
            t[i] = QStringLiteral("ast");
        }
        // -O followed by a space is rewritten as the proclitic wa-: the hyphen before it becomes a
        // space and the space after it becomes a hyphen.
        if (t[i] == QLatin1String("O") && at(i - 1) == QLatin1String("-") && next == QLatin1String(" ")) {
            t[i - 1] = QStringLiteral(" ");
            t[i] = QStringLiteral("wa");
            t[i + 1] = QStringLiteral("-");
        }
        if (t[i] == QLatin1String("yemAn"))
            t[i] = QStringLiteral("mAn");
        else if (t[i] == QLatin1String("yetAn"))
            t[i] = QStringLiteral("tAn");
        else if (t[i] == QLatin1String("barAye"))
            t[i] = QStringLiteral("barAy");

        // Articles: "a-" style one-letter words and assimilated "aš-š…".
        if (t[i].size() == 1 && t[i] != QLatin1String("y") && t[i] != QLatin1String("o") && next == QLatin1String("-")) {
            // A one-letter word before a hyphen, other than y and o, is taken as an article and
            // written 'l.
            t[i] = QStringLiteral("'l");
        } else if (t[i].size() == 2 && t[i][0] == u'a' && QStringView(u"lrtzTZSDPV").contains(t[i][1])
                   && next == QLatin1String("-") && at(i + 2).startsWith(t[i][1])) {
            // a plus a sun-letter code also counts as an article when the next word starts with
            // that letter: ar-raHmAn gives 'l, -, raHmAn.
            t[i] = QStringLiteral("'l");
        }

        // Prefixes.
        const QString& w = t[i];
        // w aliases t[i], so each test reads the token as changed by the rules above. na makes up
        // the whole text only when n is 1.
        if (w == QLatin1String("na") && n == 1) {
            t[i] = QStringLiteral("nah");
        } else if (followed) {
            // Before a hyphen, Ce, be and bo become C/ and b/ (/ is written as kasra when tashkil
            // is shown), and bi and mi gain §, a zero-width non-joiner. Without a hyphen, Ce, be
            // and bo end in h.
            const bool dash = next == QLatin1String("-");
            if (w == QLatin1String("y") && dash)
                t[i] = QStringLiteral("y§");
            else if (w == QLatin1String("na") && !dash)
                t[i] = QStringLiteral("nah");
            else if (w == QLatin1String("Ce"))
                t[i] = dash ? QStringLiteral("C/") : QStringLiteral("Ch");
            else if (w == QLatin1String("be") || w == QLatin1String("bo"))
                t[i] = dash ? QStringLiteral("b/") : QStringLiteral("bh");
            else if (w == QLatin1String("bi") && dash)
                t[i] = QStringLiteral("bi§");
            else if (w == QLatin1String("mi") && dash)
                t[i] = QStringLiteral("mi§");
            else if (w == QLatin1String("atan"))
                t[i] = QStringLiteral("$");
        }

        // Both spellings of Allāh become al-lah; the hyphen is dropped when the tokens are written
        // out.
        t[i] = r_(QStringLiteral("allAh"), QStringLiteral("al-lah"), t[i]);
        t[i] = r_(QStringLiteral("llAh"), QStringLiteral("al-lah"), t[i]);

        if (t[i] == QLatin1String("an"))
            t[i] = QStringLiteral("N");
        else if (t[i] == QLatin1String("do"))
            t[i] = QStringLiteral("du");
        else if (t[i] == QLatin1String("to"))
            t[i] = QStringLiteral("tu");
        else if (t[i] == QLatin1String("ye"))
            t[i] = at(i - 1).endsWith(u'i') ? QString() : QStringLiteral("y");
    }
}

// Writes the tokens out again, marking word-initial vowels with a carrier apostrophe.
QString writeWithCarriers(const QStringList& t)
{
    QString out;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QString& w = t[i];
        if (!isWordToken(w)) {
            out += w;
            continue;
        }
        // After a hyphen, an initial a, e or o is written without the apostrophe that later
        // becomes an alef carrier.
        const bool afterDash = i > 0 && t[i - 1] == QLatin1String("-");
        for (qsizetype k = 0; k < w.size(); ++k) {
            const QChar c = w[k];
            if (k == 0) {
                if (c == u'a') {
                    out += afterDash ? QStringLiteral("a") : QStringLiteral("'a");
                } else if (c == u'i' || c == u'I') {
                    // An initial i gets a carrier unless a hyphen precedes it. After a hyphen it
                    // gets one only when the token before the hyphen ends in u, O or /.
                    bool carrier = i == 0 || !afterDash;
                    if (afterDash) {
                        const QString before = i >= 2 ? t[i - 2] : QString();
                        carrier = before.endsWith(u'u') || before.endsWith(u'O') || before.endsWith(u'/');
                    }
                    out += carrier ? QStringLiteral("'i") : QStringLiteral("i");
                } else if (c == u'O' || c == u'u') {
                    // Initial O and u always get a carrier.
                    out += QStringLiteral("'u");
                } else if (c == u'e' && w.size() == 1) {
                    // A lone e after = is written h; otherwise it stays e.
                    out += (i > 0 && t[i - 1] == QLatin1String("=")) ? QStringLiteral("h") : QStringLiteral("e");
                } else if (c == u'e') {
                    out += afterDash ? QStringLiteral("e") : QStringLiteral("'e");
                } else if (c == u'o') {
                    // o becomes wa when exactly one character has been written so far.
                    if (out.size() == 1)
                        out += QStringLiteral("wa");
                    else
                        out += afterDash ? QStringLiteral("o") : QStringLiteral("'o");
                } else {
                    out += c;
                }
            } else if (c == u'O') {
                out += u'u';
            } else if (k == w.size() - 1 && (c == u'e' || (c == u'a' && w.size() >= 3 && isConsonantCode(w[k - 1])))) {
                // Example: xAne gives xAnh, later written خانه. A final a counts only after a
                // consonant code in a word of at least three characters.
                out += u'h'; // silent heh
            } else {
                out += c;
            }
        }
    }
    // iy collapses to y, and then every hyphen is removed from the output.
    out = r_(QStringLiteral("iy"), QStringLiteral("y"), out);
    out.remove(u'-');
    return out;
}

bool isVowelCode(QChar c, QStringView set) { return set.contains(c); }

} // namespace

QString ch_orient_sampa_2_persian(const QString& input, const QString& kaf, const QString& ye, bool autoMadd,
                                  bool showTashkil, bool showTashdid, bool hamzeRuyeAlef, bool hamzeEzafe)
{
    QString s = input;
    // A literal / becomes ² so it is not read as the kasra code; it is restored in tags and by the
    // letter table. An ezafe -e before a space is dropped, e-ye becomes @ (written ۀ or ه), and
    // the Allāh compounds are spelled out.
    s = applyPasses(s, {{u"...", u"…"}, {u"/", u"²"}, {u"-e ", u" "}, {u"wa-e", u"wa-'e"}, {u"ui", u"u'i"},
                        {u"°", u"_"}, {u"e-gAn", u"egAn"}, {u"e-ye", u"@"}, {u"be-l-axare", u"bAlAxare"},
                        {u"be-l-a", u"bAlA"}, {u"be-l-", u"bAl"}, {u"l-llAh", u"lellah"}, {u"le-llAh", u"lellah"},
                        {u"elAhe", u"elAh-h"}, {u"enjAllAh", u"enjA' 'allAh"}, {u"en-jA'-allAh", u"enjA' 'allAh"},
                        {u"mA-jAllAh", u"mA-jA' 'allAh"}, {u"mAjAllAh", u"mA-jA' 'allAh"}, {u"i-ye", u"i"},
                        {u"i-y", u"y"}, {u"at_an", u"$"}});
    // With autoMadd, an A at the start of the text, after a space or after _ becomes ã, which is
    // written آ.
    if (autoMadd) {
        s = r_(QStringLiteral("_A"), QStringLiteral("_ã"), s);
        for (qsizetype j = 0; j < s.size(); ++j)
            if (s[j] == u'A' && (j == 0 || s[j - 1] == u' '))
                s[j] = QChar(0x00E3);
    }

    // Doubles are marked before tokenizing, so each + sits inside the word tokens the rules see.
    QStringList tokens = tokenizeCode(markDoubleConsonants(s));
    applyTokenRules(tokens);
    s = writeWithCarriers(tokens);

    // A blank kaf or ye falls back to the reference &#x6A9; or &#x6CC;. The value is inserted
    // wherever the code has k, y or i.
    const QString kafRef = kaf.trimmed().isEmpty() ? QStringLiteral("&#x6A9;") : kaf.trimmed();
    const QString yaRef = ye.trimmed().isEmpty() ? QStringLiteral("&#x6CC;") : ye.trimmed();

    static const Table letters = [] {
        Table t;
        for (char16_t c : {u' ', u'!', u'(', u')', u'*', u'.', u':', u'|'})
            t.insert(c, QString(QChar(c)));
        put(t, {u','}, QStringLiteral("\u060C"));
        put(t, {u';'}, QStringLiteral("\u061B"));
        put(t, {u'?'}, QStringLiteral("\u061F"));
        // ASCII digits become the digits U+0660..U+0669.
        for (char16_t d = 0; d < 10; ++d)
            t.insert(char16_t(u'0' + d), QString(QChar(0x0660 + d)));
        put(t, {u'#', 0x00E3}, QStringLiteral("\u0622"));
        put(t, {u'$'}, QStringLiteral("\u0629\u064B"));
        put(t, {u'%', u'K'}, QStringLiteral("\u0629"));
        put(t, {u'N'}, QStringLiteral("\u0627\u064B"));
        put(t, {u'b'}, QStringLiteral("\u0628"));
        put(t, {u'C'}, QStringLiteral("\u0686"));
        put(t, {u'c'}, QStringLiteral("\u0639"));
        put(t, {u'D'}, QStringLiteral("\u0636"));
        put(t, {u'd'}, QStringLiteral("\u062F"));
        put(t, {u'F'}, QStringLiteral("\u062C"));
        put(t, {u'f'}, QStringLiteral("\u0641"));
        put(t, {u'G'}, QStringLiteral("\u063A"));
        put(t, {u'g'}, QStringLiteral("\u06AF"));
        put(t, {u'H'}, QStringLiteral("\u062D"));
        put(t, {u'h'}, QStringLiteral("\u0647"));
        put(t, {u'I', 0x00EF}, QStringLiteral("\u064A"));
        put(t, {u'J', u'v'}, QStringLiteral("\u0698"));
        put(t, {u'j'}, QStringLiteral("\u0634"));
        put(t, {u'l'}, QStringLiteral("\u0644"));
        put(t, {u'm'}, QStringLiteral("\u0645"));
        put(t, {u'n'}, QStringLiteral("\u0646"));
        put(t, {u'O', u'u', u'w'}, QStringLiteral("\u0648"));
        put(t, {u'P'}, QStringLiteral("\u0630"));
        put(t, {u'p'}, QStringLiteral("\u067E"));
        put(t, {u'q'}, QStringLiteral("\u0642"));
        put(t, {u'r'}, QStringLiteral("\u0631"));
        put(t, {u'S'}, QStringLiteral("\u0635"));
        put(t, {u's'}, QStringLiteral("\u0633"));
        put(t, {u'T'}, QStringLiteral("\u0637"));
        put(t, {u't'}, QStringLiteral("\u062A"));
        put(t, {u'U'}, QStringLiteral("\u0624"));
        put(t, {u'V'}, QStringLiteral("\u062B"));
        put(t, {u'W'}, QStringLiteral("\u0623"));
        put(t, {u'X', 0x00B4}, QStringLiteral("\u0626"));
        put(t, {u'x'}, QStringLiteral("\u062E"));
        put(t, {u'Z'}, QStringLiteral("\u0638"));
        put(t, {u'z'}, QStringLiteral("\u0632"));
        // _, ~ and § all write a zero-width non-joiner.
        put(t, {u'_', u'~', u'§'}, QStringLiteral("\u200C"));
        put(t, {0x00B2}, QStringLiteral("/"));
        put(t, {0x2026}, QStringLiteral("\u2026"));
        return t;
    }();

    // A character after one of these starts a word, and a hamza before one of them is word-final.
    static const QStringView wordBreaks = u" !().:|,;?\"=*<>\t\r\n\u200C";
    auto wordStartAt = [&](qsizetype j) { return j == 0 || wordBreaks.contains(s[j - 1]); };
    const QString alefCarrier = hamzeRuyeAlef ? QStringLiteral("\u0623") : QStringLiteral("\u0627");

    QString out;
    out.reserve(s.size() * 2);
    bool inTag = false;
    bool silentHamza = false; // the apostrophe before wrote nothing: the A carries the madda
    for (qsizetype j = 0; j < s.size(); ++j) {
        const QChar c = s[j];
        // Tags are copied character by character up to their >; only ² inside them is turned back
        // into /.
        if (inTag || c == u'<') {
            inTag = c != u'>';
            // "/" was turned into "²" with the rest of the text; tags keep their slash.
            out += c == QChar(0x00B2) ? QChar(u'/') : c;
            continue;
        }
        // maddaCarrier holds only for the character right after the silent apostrophe, because the
        // flag is cleared at once.
        const bool maddaCarrier = silentHamza;
        silentHamza = false;
        const QChar prev = j > 0 ? s[j - 1] : QChar();
        const QChar next = j + 1 < s.size() ? s[j + 1] : QChar();
        const bool wordStart = wordStartAt(j);
        switch (c.unicode()) {
        case u'a':
            // An a after ~ or § writes alef. Other short vowels write at most a harakat, and none
            // at a word start.
            if (prev == u'~' || prev == u'§')
                out += QChar(0x0627);
            else if (showTashkil && !wordStart)
                out += QChar(0x064E);
            break;
        case u'e':
        case u'/':
            if (showTashkil && !wordStart)
                out += QChar(0x0650);
            break;
        case u'o':
            if (showTashkil && !wordStart)
                out += QChar(0x064F);
            break;
        case u'A':
            out += maddaCarrier ? QStringLiteral("\u0622") : QStringLiteral("\u0627");
            break;
        case u'i':
            // After A or ã, an i is written with a hamza seat before its yāʾ: pAiz gives پ ا ئ ی
            // ز.
            if (prev == u'A' || prev == QChar(0x00E3))
                out += QChar(0x0626);
            out += yaRef;
            break;
        case u'y':
            out += yaRef;
            break;
        case u'k':
            out += kafRef;
            break;
        case u'@':
        case u'Q':
            out += hamzeEzafe ? QStringLiteral("\u06C0") : QStringLiteral("\u0647");
            break;
        case u'+':
            if (showTashdid)
                out += QChar(kShadda);
            break;
        case u'\'':
        case 0x2019: {
            // The hamza's seat follows the vowels around it.
            const bool atEnd = next.isNull() || wordBreaks.contains(next);
            if (wordStart)
                out += (next == u'a' || next == u'o' || next == u'u') ? alefCarrier : QStringLiteral("\u0627");
            else if (isVowelCode(prev, u"uoOU"))
                out += QChar(0x0624);
            else if (isVowelCode(prev, u"ieI") || isVowelCode(next, u"ieI"))
                out += QChar(0x0626);
            else if (next == u'A')
                silentHamza = true;
            else if (atEnd)
                out += QChar(0x0621);
            else if (isVowelCode(next, u"uoOU"))
                out += QChar(0x0624);
            else if (next == u'a' && isConsonantCode(prev) && prev != u'+')
                out += QChar(0x0626); // after a silent consonant: مسئله, جرئت
            else if (prev == u'a' || next == u'a')
                out += alefCarrier;
            else
                out += QChar(0x0621);
            break;
        }
        default: {
            const auto it = letters.constFind(c.unicode());
            out += it == letters.constEnd() ? QString(c) : it.value();
        }
        }
    }
    return cr2ws_(out);
}

// ---- small helpers ------------------------------------------------------------------------

QString normalizeKafYa(const QString& s)
{
    QString out = s;
    // Arabic kāf and yāʾ become the Persian forms; nothing else changes.
    out.replace(QChar(0x0643), QChar(0x06A9));
    out.replace(QChar(0x064A), QChar(0x06CC));
    return out;
}

QString delShortVowels(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        const char16_t u = c.unicode();
        // Tanwīn, the short vowels and sukun are removed; the shadda U+0651 is kept.
        if ((u >= 0x064B && u <= 0x0650) || u == 0x0652)
            continue;
        out += c;
    }
    return out;
}

bool isScript(const QString& language, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // The language is lower-cased and cut at its first hyphen, so ar-EG is tested as ar.
    QString lang = language.trimmed().toLower();
    const qsizetype dash = lang.indexOf(u'-');
    if (dash > 0)
        lang = lang.left(dash);
    static const QStringList hebrew{QStringLiteral("he"), QStringLiteral("heb"), QStringLiteral("iw"), QStringLiteral("hebrew")};
    static const QStringList semitic{
        QStringLiteral("semitic"), QStringLiteral("ar"), QStringLiteral("ara"), QStringLiteral("arabic"),
        QStringLiteral("arz"), QStringLiteral("apc"), QStringLiteral("ajp"), QStringLiteral("acm"), QStringLiteral("afb"),
        QStringLiteral("ary"), QStringLiteral("aeb"), QStringLiteral("ayl"), QStringLiteral("fa"), QStringLiteral("per"),
        QStringLiteral("fas"), QStringLiteral("prs"), QStringLiteral("persian"), QStringLiteral("ur"), QStringLiteral("urd"),
        QStringLiteral("ps"), QStringLiteral("ckb"), QStringLiteral("syr"), QStringLiteral("arc")};
    // Only the first non-blank character decides. For the Hebrew codes it must lie in
    // U+0590..U+060F; for the listed Arabic-script codes, in that range or in U+0600..U+077F. Any
    // other language gives false.
    const char16_t c = t[0].unicode();
    const bool hebrewRange = c >= 0x0590 && c <= 0x060F;
    if (hebrew.contains(lang))
        return hebrewRange;
    if (semitic.contains(lang))
        return hebrewRange || (c >= 0x0600 && c <= 0x077F);
    return false;
}

bool isClipboardTarget(const QString& target)
{
    return target.trimmed().compare(QLatin1String("clipboard"), Qt::CaseInsensitive) == 0;
}

namespace {

QString deliver(const QString& result, const QString& target)
{
    // The result is returned in either case; the clipboard only gets a copy.
    if (isClipboardTarget(target))
        ui::seam().setClipboardText(result);
    return result;
}

QStringList cutForConcordance(const QString& text)
{
    QString s = text;
    // Alef with hamza above is folded to plain alef before cutting, so every token is looked up
    // and converted with plain alef.
    s.replace(QChar(0x0623), QChar(0x0627));
    return tokens(s, {QStringLiteral(" "), QStringLiteral("."), QStringLiteral("!"), QStringLiteral("?"),
                         QStringLiteral("\""), QStringLiteral("\u060C")});
}

} // namespace

QString convertPers2DMG(const QString& text, const QString& target, const Concordance* concordance)
{
    // The concordance is used only when it is given and not empty. A token it knows is copied as
    // listed; any other goes through persian2DMG and readableDmg.
    const bool useList = concordance && !concordance->isEmpty();
    QString out;
    for (const QString& token : cutForConcordance(text)) {
        const QString found = useList && !token.isEmpty() ? concordance->lookup(token) : QString();
        out += found.isEmpty() ? readableDmg(persian2DMG(token), false) : found;
    }
    return deliver(out, target);
}

QString convertPersian2DMG(const QString& text, const QString& target, const Concordance* concordance)
{
    return convertPers2DMG(text.trimmed(), target, concordance);
}

QString convertArabic2DMG(const QString& text, const QString& target)
{
    return deliver(readableDmg(arabic2DMG(text), true), target);
}

QString convertArabic2DMG_(const Concordance* concordance, const QString& text, const QString& target)
{
    const bool useList = concordance && !concordance->isEmpty();
    const QString al = QStringLiteral("\u0627\u0644");
    const QString wal = QStringLiteral("\u0648\u0627\u0644");
    const QChar teh(0x062A), yeh(0x064A), alef(0x0627);
    QString out;
    for (const QString& token : cutForConcordance(text)) {
        QString r;
        // For a token the concordance lacks, fallbacks run in order, each only while nsc_(r) still
        // holds. They are: after وال, the rest behind the first ال, prefixed with wa-l-; after ال,
        // the rest, prefixed with al-; a leading ت replaced by ي; and a final alef dropped, with
        // -an added. Example: والكتاب is looked up whole, then as كتاب, which gives wa-l- plus its
        // romanisation.
        if (useList && !token.isEmpty()) {
            auto look = [&](const QString& w) { return w.isEmpty() ? QString() : concordance->lookup(w); };
            r = look(token);
            if (nsc_(r) && token.startsWith(wal)) {
                const QString rom = look(token.mid(token.indexOf(al) + 2));
                if (!nsc_(rom))
                    r = QStringLiteral("wa-l-") + rom;
            }
            if (nsc_(r) && token.startsWith(al)) {
                const QString rom = look(token.mid(2));
                if (!nsc_(rom))
                    r = QStringLiteral("al-") + rom;
            }
            // Unlike the other fallbacks, this one takes the lookup result as it stands, with no
            // prefix.
            if (nsc_(r) && token.startsWith(teh))
                r = look(QString(yeh) + token.mid(1));
            if (nsc_(r) && token.endsWith(alef)) {
                const QString rom = look(token.chopped(1));
                if (!nsc_(rom))
                    r = rom + QStringLiteral("-an");
            }
        }
        // A token that no step resolved is converted by the rules.
        if (nsc_(r))
            r = readableDmg(arabic2DMG(token), true);
        out += r;
    }
    return deliver(out, target);
}

QString convertDMG2Arab(const QString& text, const QString& /*kaf*/, const QString& /*ya*/, const QString& target)
{
    // kaf and ya are not used for Arabic.
    return deliver(fusha_trans_2_arabic(text.trimmed()), target);
}

QString convertDMG2Pers(const QString& text, const QString& kaf, const QString& ya, const QString& target)
{
    // Unlike convertDMG2Arab, the text is not trimmed. Hamza is folded to an apostrophe, the sign
    // the code and the Persian hamza rules use.
    const QString dmg = preparePersianDmg(foldDmg(text.normalized(QString::NormalizationForm_C), QChar(0x0295), QChar(u'\'')));
    const QString code = ch_pers_translit_2_sampa(dmg);
    // autoMadd is on; tashkil, tashdid, hamza on alef and ezafe hamza are off.
    return deliver(ch_orient_sampa_2_persian(code, kaf, ya, true, false, false, false, false), target);
}
