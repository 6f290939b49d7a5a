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
    if (alefMaqsuraWords().contains(key))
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
    // after li- the alef goes (lillāh).
    static const QRegularExpression elidedAllah(QStringLiteral("^llāh[aiu]?$"));
    if (elidedAllah.match(w).hasMatch()) {
        if (out.endsWith(QStringLiteral("l") + QChar(kDmgJoin)))
            return out.chopped(1) + QChar(kDmgArticleLam) + QLatin1Char('h');
        return out + QStringLiteral("§lh");
    }
    return out + prepareEnding(w, markedDmg, articleFollows);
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
