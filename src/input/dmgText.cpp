#include "dmgText.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr char16_t kAin = 0x0295;   // ʕ
constexpr char16_t kHamza = 0x0294; // ʔ

bool isShortVowel(QChar c) { return QStringView(u"aiueo").contains(c); }
bool isLongVowel(QChar c) { return QStringView(u"āīūēō").contains(c); }
bool isVowel(QChar c) { return isShortVowel(c) || isLongVowel(c); }
bool isConsonant(QChar c) { return c.isLetter() && !isVowel(c); }

// Particles and pronouns whose final -a is a vowel, not a tāʾ marbūṭa.
const QStringList& keepFinalA()
{
    static const QStringList words{
        QStringLiteral("ana"),   QStringLiteral("anta"),   QStringLiteral("huwa"),   QStringLiteral("hiya"),
        QStringLiteral("maʕa"),  QStringLiteral("ʕinda"),  QStringLiteral("baʕda"),  QStringLiteral("qabla"),
        QStringLiteral("ḥawla"), QStringLiteral("fawqa"),  QStringLiteral("taḥta"),  QStringLiteral("ṯumma"),
        QStringLiteral("inna"),  QStringLiteral("anna"),   QStringLiteral("lākinna"), QStringLiteral("ayna"),
        QStringLiteral("kayfa"), QStringLiteral("ḏālika"), QStringLiteral("hunāka"), QStringLiteral("kāna"),
        QStringLiteral("qāla"),  QStringLiteral("laysa"),  QStringLiteral("lima"),   QStringLiteral("laka"),
        QStringLiteral("iḥna"), // colloquial "we", whose alef comes later
    };
    return words;
}

// Particles written with a final alif maqṣūra.
const QStringList& alefMaqsuraWords()
{
    static const QStringList words{QStringLiteral("ʕalā"), QStringLiteral("ʕala"), QStringLiteral("ilā"),
                                   QStringLiteral("ḥattā"), QStringLiteral("matā"), QStringLiteral("ladā"),
                                   QStringLiteral("maʕnā"), QStringLiteral("maʕna")};
    return words;
}

// A final long a written with alif maqṣūra: marked so (á), or the feminine elative fuʿlā
// (kubrā, ṣuġrā, ʔuḫrā), whose alif is written tall only after a yāʾ (dunyā).
bool endsInAlefMaqsura(const QString& w)
{
    if (w.endsWith(QChar(0x00E1)))
        return true;
    static const QRegularExpression fula(QStringLiteral("^[^\\saiueoāīūēō-][uo][^\\saiueoāīūēō-]([^\\saiueoāīūēōy-])ā$"));
    return fula.match(w).hasMatch();
}

// The article at the start of w: "al-", "l-", "il-", or an assimilated "aš-š", "š-š".
bool startsWithArticle(const QString& w)
{
    QStringView v(w);
    if (v.startsWith(u'a') || v.startsWith(u'i'))
        v = v.mid(1);
    return v.size() > 2 && v[1] == u'-' && isConsonant(v[0]) && (v[0] == u'l' || v[2] == v[0]);
}

// The Arabic endings of one word (proclitics already taken off).
QString prepareEnding(QString w, bool markedDmg, bool articleFollows)
{
    const QString key = w.startsWith(QChar(kHamza)) ? w.mid(1) : w;
    if (alefMaqsuraWords().contains(key) || endsInAlefMaqsura(w))
        return w.chopped(1) + QChar(kDmgAlefMaqsura);
    if (keepFinalA().contains(key))
        return w;
    const qsizetype n = w.size();
    auto consonantAt = [&](qsizetype i) { return i >= 0 && i < n && isConsonant(w[i]); };
    if (w.endsWith(QLatin1String("-un")) || w.endsWith(QLatin1String("-in")))
        return w.chopped(3);
    if (n >= 5 && w.endsWith(QLatin1String("atan")) && consonantAt(n - 5))
        return w.left(n - 4) + QStringLiteral("a$N");
    if (n >= 5 && (w.endsWith(QLatin1String("atu")) || w.endsWith(QLatin1String("ati")) || w.endsWith(QLatin1String("ata")))
        && consonantAt(n - 4))
        return w.left(n - 3) + QStringLiteral("a$");
    if (n >= 4 && articleFollows && w.endsWith(QLatin1String("at")) && consonantAt(n - 3))
        return w.left(n - 2) + QStringLiteral("a$");
    // Tanwīn where a stem rarely ends in -an: after a double consonant (ǧiddan), a cluster
    // (šukran) or a long vowel (kaṯīran). After a single consonant it stays (zaman, waṭan).
    if (n >= 4 && w.endsWith(QLatin1String("an")) && consonantAt(n - 3)
        && (w[n - 4] == w[n - 3] || consonantAt(n - 4) || isLongVowel(w[n - 4])))
        return w.left(n - 2) + QLatin1Char('N');
    if (n >= 3 && w.endsWith(u'a') && consonantAt(n - 2))
        return w.left(n - 1) + QLatin1Char('$');
    if (markedDmg && n >= 3 && w.endsWith(u'i') && consonantAt(n - 2))
        return w.chopped(1);
    return w;
}

// Proclitics joined to the word; after li- the article keeps only its lām.
QString prepareWord(QString w, bool markedDmg, bool articleFollows)
{
    static const QStringList proclitics{QStringLiteral("wa-"), QStringLiteral("fa-"), QStringLiteral("bi-"),
                                        QStringLiteral("li-"), QStringLiteral("ka-")};
    QString out;
    while (w.size() > 3 && w[3].isLetter() && proclitics.contains(w.left(3))) {
        const QChar c = w[0];
        w = w.mid(3);
        if (startsWithArticle(w)) {
            if (w.startsWith(u'a') || w.startsWith(u'i'))
                w = w.mid(1);
            if (c == u'l') {
                out += QLatin1Char('l') + QChar(kDmgArticleLam);
                w = w.mid(2);
                break;
            }
        }
        out += c + QString(QChar(kDmgJoin));
    }
    // Allāh after a vowel (bi-smi llāhi, wa-llāhi) keeps the article's alef and both lāms;
    // after li- the alef goes (lillāh). Standing alone (Allāh) it is the same word.
    static const QRegularExpression allah(QStringLiteral("^a?llāh[aiu]?$"));
    if (allah.match(w).hasMatch()) {
        if (out.endsWith(QStringLiteral("l") + QChar(kDmgJoin)))
            return out.chopped(1) + QChar(kDmgArticleLam) + QLatin1Char('h');
        return out + QStringLiteral("§lh");
    }
    // A name compounded with Allāh is written as two words: ʿAbdallāh, ʿAbdullāh, inšāʾallāh.
    static const QRegularExpression compound(QStringLiteral("^(.{2,}?)[aiu]llāh[aiu]?$"));
    if (const QRegularExpressionMatch m = compound.match(w); m.hasMatch())
        return out + prepareEnding(m.captured(1), markedDmg, false) + QStringLiteral(" §lh");
    return out + prepareEnding(w, markedDmg, articleFollows);
}

// The DMG conventions both scripts read the same way (w folded, hamza as ʔ): the article
// elided after a vowel (ʾl-bait, ʾr-raḥmān, ʾllāh) has its a again, the article before a sun
// letter is al- (ad-dīn, aš-šams), the diphthongs ai and au are ay and aw, and ḷ (the velar
// l of Allāh) is l.
QString dmgWordConventions(QString w)
{
    w.replace(QChar(0x1E37), QLatin1Char('l'));
    if (w.size() > 2 && (w[0] == QChar(kHamza) || w[0] == QChar(0x0027))
        && (w.mid(1, 2) == QLatin1String("ll") || (w.size() > 3 && isConsonant(w[1]) && w[2] == u'-')))
        w[0] = u'a';
    if (w.size() > 4 && w[0] == u'a' && w[2] == u'-' && w[1] != u'l' && isConsonant(w[1]) && w[3] == w[1])
        w[1] = u'l';
    for (qsizetype i = 0; i + 1 < w.size(); ++i) {
        if (w[i] == u'a' && w[i + 1] == u'i')
            w[i + 1] = u'y';
        else if (w[i] == u'a' && w[i + 1] == u'u')
            w[i + 1] = u'w';
    }
    return w;
}

bool isWordChar(QChar c) { return !c.isSpace() && !QStringView(u".,:;!?\"()[]<>").contains(c); }

} // namespace

QString foldDmg(const QString& s, QChar ain, QChar hamza)
{
    QString out;
    out.reserve(s.size());
    bool inTag = false;
    for (QChar c : s) {
        if (inTag || c == u'<') {
            inTag = c != u'>';
            out += c;
            continue;
        }
        switch (c.unicode()) {
        case 0x02BF: // ʿ
        case 0x2018: // ‘
        case 0x0060: // `
        case 0x02BB: // ʻ
            out += ain;
            break;
        case 0x02BE: // ʾ
        case 0x2019: // ’
        case 0x0027: // '
        case 0x02BC: // ʼ
            out += hamza;
            break;
        default:
            out += c.toLower();
        }
    }
    return out;
}

bool isMarkedDmg(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("[āīūʿʾĀĪŪ]|(^|\\s)(wa|fa|bi|li|ka)-\\w"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(s).hasMatch();
}

QString prepareArabicDmg(const QString& s, bool markedDmg)
{
    // Words and what lies between them, so that a word can see whether an article follows.
    QList<QString> parts;
    QList<bool> isWord;
    for (qsizetype i = 0; i < s.size();) {
        const bool word = isWordChar(s[i]);
        qsizetype j = i;
        while (j < s.size() && isWordChar(s[j]) == word)
            ++j;
        parts << s.mid(i, j - i);
        isWord << word;
        i = j;
    }
    for (qsizetype k = 0; k < parts.size(); ++k) {
        if (!isWord[k])
            continue;
        // "b." between names is ibn (bin), written بن.
        if (parts[k] == QLatin1String("b") && k + 1 < parts.size() && parts[k + 1].startsWith(u'.')) {
            parts[k] = QStringLiteral("bin");
            parts[k + 1].remove(0, 1);
        }
        parts[k] = dmgWordConventions(parts[k]);
    }
    QString out;
    for (qsizetype k = 0; k < parts.size(); ++k) {
        if (!isWord[k]) {
            out += parts[k];
            continue;
        }
        const bool articleFollows = k + 2 < parts.size() && parts[k + 1].trimmed().isEmpty() && startsWithArticle(parts[k + 2]);
        out += prepareWord(parts[k], markedDmg, articleFollows);
    }
    return out;
}

namespace {

// Cuts s into words and what lies between them; text inside <…> is never a word.
void cutWords(const QString& s, QList<QString>& parts, QList<bool>& isWord)
{
    for (qsizetype i = 0; i < s.size();) {
        qsizetype j = i;
        bool word = false;
        if (s[i] == u'<') {
            j = s.indexOf(u'>', i);
            j = j < 0 ? s.size() : j + 1;
        } else {
            word = isWordChar(s[i]);
            while (j < s.size() && s[j] != u'<' && isWordChar(s[j]) == word)
                ++j;
        }
        parts << s.mid(i, j - i);
        isWord << word;
        i = j;
    }
}

// One hyphen-free piece of a Persian word: short i and u inside it are kasra and damma (e, o),
// which the script leaves out; a short final vowel of a longer piece is an Arabic case ending
// (bismi). A vowel after the hamza sign is carried by it and stays.
QString persianShortVowels(QString w)
{
    if (w.size() < 3)
        return w;
    if ((w.endsWith(u'i') || w.endsWith(u'u')) && isConsonant(w[w.size() - 2]) && w[w.size() - 2] != u'\'')
        w.chop(1);
    for (qsizetype i = 1; i < w.size(); ++i) {
        if (w[i - 1] == u'\'')
            continue;
        if (w[i] == u'i')
            w[i] = u'e';
        else if (w[i] == u'u')
            w[i] = u'o';
    }
    return w;
}

} // namespace

QString preparePersianDmg(const QString& s)
{
    QList<QString> parts;
    QList<bool> isWord;
    cutWords(s, parts, isWord);
    static const QRegularExpression allah(QStringLiteral("^a?llāh[aiueo]?$"));
    static const QRegularExpression compound(QStringLiteral("^(.{2,}?)[aiueo]llāh[aiueo]?$"));
    static const QRegularExpression ezafeAfterI(QStringLiteral("([īē])-y?i$"));
    QString out;
    for (qsizetype k = 0; k < parts.size(); ++k) {
        if (!isWord[k]) {
            out += parts[k];
            continue;
        }
        QString w = parts[k];
        if (w == QLatin1String("b") && k + 1 < parts.size() && parts[k + 1].startsWith(u'.')) {
            w = QStringLiteral("bin");
            parts[k + 1].remove(0, 1);
        }
        w = dmgWordConventions(w);
        if (allah.match(w).hasMatch()) {
            out += QStringLiteral("allāh");
            continue;
        }
        if (const QRegularExpressionMatch m = compound.match(w); m.hasMatch())
            w = m.captured(1) + QStringLiteral(" allāh");
        // After ī the ezafe leaves no letter: Balḫī-yi Rūmī.
        w.replace(ezafeAfterI, QStringLiteral("\\1"));
        if (endsInAlefMaqsura(w))
            w = w.chopped(1) + QChar(0x012B);
        QStringList pieces = w.split(u'-');
        for (QString& piece : pieces) {
            QStringList words = piece.split(u' ');
            for (QString& x : words)
                x = persianShortVowels(x);
            piece = words.join(u' ');
        }
        out += pieces.join(u'-');
    }
    return out;
}

QChar arabicHamzaSeat(QChar before, QChar after, bool atStart, bool atEnd)
{
    auto sound = [](QChar c) -> QChar {
        switch (c.unicode()) {
        case u'e':
            return u'i';
        case u'o':
            return u'u';
        case 0x0113: // ē
            return QChar(0x012B);
        case 0x014D: // ō
            return QChar(0x016B);
        case u'y':
            return u'y';
        default:
            return isVowel(c) ? c : QChar(u'c');
        }
    };
    const QChar b = atStart ? QChar(u'c') : sound(before);
    const QChar a = atEnd ? QChar(u'c') : sound(after);
    const QChar aLong(0x0101), iLong(0x012B), uLong(0x016B);
    const QChar onAlef(0x0623), underAlef(0x0625), madda(0x0622), onWaw(0x0624), onYa(0x0626), onLine(0x0621);
    const bool aIsI = a == u'i' || a == iLong;
    const bool aIsU = a == u'u' || a == uLong;
    if (atStart)
        return aIsI ? underAlef : a == aLong ? madda : onAlef;
    if (atEnd)
        return b == u'a' ? onAlef : b == u'i' ? onYa : b == u'u' ? onWaw : onLine;
    if (b == aLong)
        return aIsI ? onYa : aIsU ? onWaw : onLine;
    if (b == uLong)
        return aIsI ? onYa : onLine;
    if (b == iLong || b == u'y')
        return onYa;
    if (a == aLong)
        return b == u'u' ? onWaw : b == u'i' ? onYa : madda;
    if (b == u'i' || aIsI)
        return onYa;
    if (b == u'u' || aIsU)
        return onWaw;
    if (b == u'a' || a == u'a')
        return onAlef;
    return onLine;
}

QString readableDmg(const QString& rules, bool arabic)
{
    QString s = rules;
    s.replace(QChar(kHamza), QChar(0x02BE)).replace(QChar(0x2019), QChar(0x02BE)).replace(QChar(kAin), QChar(0x02BF));
    // The tāʾ marbūṭa of a word in pause: madrasa.
    static const QRegularExpression pausalTa(QStringLiteral("(?<=\\p{L})-at(?!\\p{L})"));
    if (arabic)
        s.replace(pausalTa, QStringLiteral("a"));
    const auto isLetterOf = [](QChar c) { return c.isLetter() || c == QChar(0x02BE) || c == QChar(0x02BF); };
    QString out;
    for (qsizetype i = 0; i < s.size();) {
        if (!isLetterOf(s[i])) {
            out += s[i++];
            continue;
        }
        qsizetype j = i;
        while (j < s.size() && (isLetterOf(s[j]) || s[j].isMark()))
            ++j;
        QString w = s.mid(i, j - i);
        i = j;
        const QChar aLong(0x0101);
        // Letters only, marks (the line under s̠) belong to the letter before them.
        const auto consonantAt = [&w](qsizetype k) {
            while (k >= 0 && k < w.size() && w[k].isMark())
                --k;
            return k >= 0 && k < w.size() && isConsonant(w[k]) && w[k] != u'y' && w[k] != u'w';
        };
        if (w.startsWith(QStringLiteral("wāl")) && w.size() >= 6)
            w = QStringLiteral("wa-l-") + w.mid(3);
        else if (w.startsWith(QStringLiteral("āl")) && w.size() >= 5)
            w = QStringLiteral("al-") + w.mid(2);
        else if (w.size() > 1 && w[0] == aLong && consonantAt(1))
            w[0] = u'a';
        for (qsizetype k = 1; k < w.size(); ++k) {
            const bool between = consonantAt(k - 1) && (k + 1 == w.size() || consonantAt(k + 1));
            if (!between)
                continue;
            if (w[k] == u'y')
                w[k] = arabic && k + 1 == w.size() ? QChar(0x00E1) : QChar(0x012B);
            else if (w[k] == u'w')
                w[k] = QChar(0x016B);
        }
        out += w;
    }
    return out;
}
