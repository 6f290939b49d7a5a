/*
 * Small helpers shared by the program's windows: number, boolean and colour conversion to and from
 * text, Windows-1252 and percent encoding, character references in both directions, key names and
 * the lookup of a key's functions, and text updates of status controls. Every reference decoder
 * runs through decodeRefs with one entity table, and stripToDigits decodes references before
 * keeping digits. Messages, questions and the clipboard go through ui::seam(). do_ together with
 * pm_ lets long loops show progress without returning to the event loop.
 */
#include "apputil.h"

#include <cstring>

#include "mathutil.h"
#include "strlist.h"
#include "strutil.h"
#include "uiseam.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextEdit>
#include <Qsci/qsciscintilla.h>
#include <cmath>

// --- numbers and booleans ---

QString its(qint64 i) { return QString::number(i); }

QString eits(qint64 i)
{
    // Numbers under four characters are returned as they are; longer ones get a dot every three
    // digits from the right, so 1234567 becomes "1.234.567".
    QString t = QString::number(i);
    if (t.size() < 4)
        return t;
    const bool neg = t.startsWith(QLatin1Char('-'));
    QString digits = neg ? t.mid(1) : t;
    // A sign is split off first so it is not counted as a digit: "-123" has four characters but
    // its three digits get no dot.
    for (qsizetype p = digits.size() - 3; p > 0; p -= 3)
        digits.insert(p, QLatin1Char('.'));
    return neg ? QLatin1Char('-') + digits : digits;
}

// rightJustified pads but never truncates: itsf(12345, 3, '0') gives "12345".
QString itsf(qint64 i, int width, QChar fill) { return QString::number(i).rightJustified(width, fill); }

QString itsf_neg(qint64 i, int width, QChar fill)
{
    // The sign becomes a prefix: itsf_neg(-5, 3, '0') gives "n_005" and itsf_neg(5, 3, '0') gives
    // "p_005".
    if (i < 0)
        return QStringLiteral("n_") + itsf(-i, width, fill);
    return QStringLiteral("p_") + itsf(i, width, fill);
}

qint64 sti(const QString& s)
{
    // Blank or non-numeric text gives -1, which cannot be told apart from the text "-1".
    const QString t = s.trimmed();
    if (t.isEmpty())
        return -1;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok, 10);
    return ok ? v : -1;
}

namespace {
QString decodeRefs(const QString& s, bool errorTag, bool warn, QWidget* progress);
}

qint64 stripToDigits(const QString& s)
{
    // References are decoded first and then only ASCII digits are kept, so "&#49;2" gives 12 and
    // "a-3b" gives 3 with the sign dropped. No digits, or more than fit in qint64, gives -1.
    const QString d = decodeRefs(s, false, false, nullptr);
    QString digits;
    for (QChar c : d)
        if (c.unicode() >= '0' && c.unicode() <= '9')
            digits += c;
    if (digits.isEmpty())
        return -1;
    return sti(digits);
}

QString rts(double x, int decimals)
{
    // The system locale is used, so the decimal separator depends on the user's settings;
    // non-finite input or negative decimals give an empty string.
    if (!std::isfinite(x) || decimals < 0)
        return QString();
    return QLocale::system().toString(x, 'f', decimals);
}

QString b2s(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
QString bts(bool b) { return b2s(b); }
// Only "true", in any case and with surrounding blanks, reads as true; anything else, including
// empty, is false.
bool stb(const QString& s) { return s.trimmed().toUpper() == QLatin1String("TRUE"); }

QString checkBoxState2s(Qt::CheckState state)
{
    switch (state) {
    // The partially checked state gives an empty string.
    case Qt::Unchecked: return QStringLiteral("false");
    case Qt::Checked: return QStringLiteral("true");
    default: return QString();
    }
}

QColor rgb2TColor(const QString& s)
{
    const QString t = s.trimmed();
    // Accepts "rgb(r,g,b)" with a case-insensitive prefix and blanks around the numbers, such as
    // "RGB(10, 20,30)". A wrong part count or a value outside 0 to 255 gives an invalid QColor.
    if (!t.startsWith(QLatin1String("rgb("), Qt::CaseInsensitive) || !t.endsWith(QLatin1Char(')')))
        return QColor();
    const QStringList parts = t.mid(4, t.size() - 5).split(QLatin1Char(','));
    if (parts.size() != 3)
        return QColor();
    int v[3];
    for (int k = 0; k < 3; ++k) {
        bool ok = false;
        v[k] = parts[k].trimmed().toInt(&ok);
        if (!ok || v[k] < 0 || v[k] > 255)
            return QColor();
    }
    return QColor(v[0], v[1], v[2]);
}

QString tColor2rgb(const QColor& c)
{
    // Written without blanks, in the form rgb2TColor reads back.
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// --- Windows-1252 ---
namespace {
// 0x80..0x9F of Windows-1252; 0 marks the five unassigned bytes (kept as the C1 control).
const char16_t cp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
} // namespace

QByteArray toCp1252(const QString& s)
{
    QByteArray out;
    out.reserve(s.size());
    for (QChar c : s) {
        const char16_t u = c.unicode();
        // ASCII and U+00A0 to U+00FF keep their value as the byte; any other character is looked
        // up in the 32 slots for bytes 0x80 to 0x9F.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += char(u);
            continue;
        }
        char b = '?';
        for (int k = 0; k < 32; ++k)
            if (cp1252High[k] == u || (cp1252High[k] == 0 && u == 0x80 + k)) {
                b = char(0x80 + k);
                break;
            }
        out += b;
    }
    return out;
}

QString fromCp1252(const QByteArray& b)
{
    QString out;
    out.reserve(b.size());
    for (char ch : b) {
        const unsigned char u = static_cast<unsigned char>(ch);
        // The inverse: a byte with a filled slot gives that character, and every other byte gives
        // the character of the same value.
        if (u >= 0x80 && u <= 0x9F && cp1252High[u - 0x80])
            out += QChar(cp1252High[u - 0x80]);
        else
            out += QChar(u);
    }
    return out;
}

// --- URL encoding ---

namespace {

// Percent-encodes each byte for which escaped returns true, with upper-case hex digits, and copies
// the other bytes as Latin-1 characters; a blank becomes "%20".
template <typename Escaped>
QString percentEncode(const QByteArray& bytes, Escaped escaped)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        const unsigned char u = static_cast<unsigned char>(ch);
        if (escaped(u)) {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[u >> 4]);
            out += QLatin1Char(hex[u & 15]);
        } else
            out += QLatin1Char(char(u));
    }
    return out;
}

// Blank, apostrophe and every byte from 128 are escaped, so each non-ASCII character's UTF-8 bytes
// are all encoded: "é" becomes "%C3%A9".
bool ownEscaped(unsigned char u) { return u == ' ' || u == '\'' || u >= 128; }

} // namespace

QString ownEncodeUrl(const QByteArray& bytes) { return percentEncode(bytes, ownEscaped); }

QString ownEncodeUrl_(const QString& s) { return ownEncodeUrl(s.toUtf8()); }

QString encodeQueryValue(const QString& s)
{
    return percentEncode(s.toUtf8(), [](unsigned char u) {
        // Query values also escape control bytes, DEL and the characters in the list, so a literal
        // "&" becomes "%26" rather than starting a new parameter.
        return ownEscaped(u) || u < 32 || u == 127 || std::strchr("%&+#\"<>\\^`|", u) != nullptr;
    });
}

// --- character references ---

QString ws2crs(const QString& s, int mode)
{
    // -1 is treated as mode 0, which gives hexadecimal XML references.
    if (mode == -1)
        mode = 0;
    QString out;
    out.reserve(s.size() + s.size() / 4);
    // Builds one reference in the requested mode: in mode 0 "é" becomes "&#xE9;", in mode 3
    // "&#233;", and in mode 1 "_y_E9_x_".
    auto ref = [mode](char32_t cp) -> QString {
        const QString hex = QString::number(cp, 16).toUpper();
        const QString dec = QString::number(cp);
        switch (mode) {
        case 1: return QStringLiteral("_y_") + hex + QStringLiteral("_x_");
        case 2: return QStringLiteral("_y_") + dec + QStringLiteral("_x_");
        case 3: return QStringLiteral("&#") + dec + QLatin1Char(';');
        case 4: return QStringLiteral("y1y") + hex + QStringLiteral("y2y");
        case 5: {
            QString r;
            const QString units = QString::fromUcs4(&cp, 1);
            for (QChar u : units)
                r += QStringLiteral("\\u") + QStringLiteral("%1").arg(u.unicode(), 4, 16, QLatin1Char('0')).toUpper();
            return r;
        }
        case 6: return QStringLiteral("#8#") + dec + QStringLiteral("#9#");
        default: return QStringLiteral("&#x") + hex + QLatin1Char(';');
        }
    };
    // An "&" that already starts a numeric or one of these named references is kept; any other "&"
    // becomes "&amp;".
    static const char* const keptAmp[] = {"&#", "&amp;", "&gt;", "&lt;", "&apos;", "&quot;"};
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('&')) {
            bool keep = false;
            for (const char* k : keptAmp)
                if (QStringView(s).mid(i).startsWith(QLatin1String(k))) {
                    keep = true;
                    break;
                }
            out += keep ? QStringLiteral("&") : QStringLiteral("&amp;");
        } else if (c == QLatin1Char('+')) {
            out += ref('+');
        } else if (c.unicode() > 127) {
            char32_t cp = c.unicode();
            // A valid surrogate pair is combined into one code point and both units are consumed;
            // a lone surrogate is referenced as its own unit.
            if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
                cp = QChar::surrogateToUcs4(c, s.at(i + 1));
                ++i;
            }
            out += ref(cp);
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// Maps entity names to single UTF-16 units; lookups are case-sensitive.
const QHash<QString, char16_t>& entityTable()
{
    static const QHash<QString, char16_t> t = {
        {QStringLiteral("AElig"), 0xC6}, {QStringLiteral("Aacute"), 0xC1}, {QStringLiteral("Acirc"), 0xC2},
        {QStringLiteral("Agrave"), 0xC0}, {QStringLiteral("Aring"), 0xC5}, {QStringLiteral("Atilde"), 0xC3},
        {QStringLiteral("Auml"), 0xC4}, {QStringLiteral("Ccedil"), 0xC7}, {QStringLiteral("Dagger"), 0x2021},
        {QStringLiteral("ETH"), 0xD0}, {QStringLiteral("Eacute"), 0xC9}, {QStringLiteral("Ecirc"), 0xCA},
        {QStringLiteral("Egrave"), 0xC8}, {QStringLiteral("Euml"), 0xCB}, {QStringLiteral("Iacute"), 0xCD},
        {QStringLiteral("Icirc"), 0xCE}, {QStringLiteral("Igrave"), 0xCC}, {QStringLiteral("Iuml"), 0xCF},
        {QStringLiteral("Ntilde"), 0xD1}, {QStringLiteral("OElig"), 0x152}, {QStringLiteral("Oacute"), 0xD3},
        {QStringLiteral("Ocirc"), 0xD4}, {QStringLiteral("Ograve"), 0xD2}, {QStringLiteral("Omega"), 0x3A9},
        {QStringLiteral("Oslash"), 0xD8}, {QStringLiteral("Otilde"), 0xD5}, {QStringLiteral("Ouml"), 0xD6},
        {QStringLiteral("Scaron"), 0x160}, {QStringLiteral("THORN"), 0xDE}, {QStringLiteral("Uacute"), 0xDA},
        {QStringLiteral("Ucirc"), 0xDB}, {QStringLiteral("Ugrave"), 0xD9}, {QStringLiteral("Uuml"), 0xDC},
        {QStringLiteral("Yacute"), 0xDD}, {QStringLiteral("Yuml"), 0x178}, {QStringLiteral("aacute"), 0xE1},
        {QStringLiteral("acirc"), 0xE2}, {QStringLiteral("acute"), 0xB4}, {QStringLiteral("aelig"), 0xE6},
        {QStringLiteral("agrave"), 0xE0}, {QStringLiteral("amp"), 0x26}, {QStringLiteral("apos"), 0x27},
        {QStringLiteral("aring"), 0xE5}, {QStringLiteral("asymp"), 0x2248}, {QStringLiteral("atilde"), 0xE3},
        {QStringLiteral("auml"), 0xE4}, {QStringLiteral("bdquo"), 0x201E}, {QStringLiteral("brvbar"), 0xA6},
        {QStringLiteral("ccedil"), 0xE7}, {QStringLiteral("cedil"), 0xB8}, {QStringLiteral("cent"), 0xA2},
        {QStringLiteral("circ"), 0x2C6}, {QStringLiteral("clubs"), 0x2663}, {QStringLiteral("copy"), 0xA9},
        {QStringLiteral("curren"), 0xA4}, {QStringLiteral("dagger"), 0x2020}, {QStringLiteral("darr"), 0x2193},
        {QStringLiteral("deg"), 0xB0}, {QStringLiteral("diams"), 0x2666}, {QStringLiteral("divide"), 0xF7},
        {QStringLiteral("eacute"), 0xE9}, {QStringLiteral("ecirc"), 0xEA}, {QStringLiteral("egrave"), 0xE8},
        {QStringLiteral("emsp"), 0x2003}, {QStringLiteral("ensp"), 0x2002}, {QStringLiteral("equals"), 0x3D},
        {QStringLiteral("eth"), 0xF0}, {QStringLiteral("euml"), 0xEB}, {QStringLiteral("euro"), 0x20AC},
        {QStringLiteral("fnof"), 0x192}, {QStringLiteral("frac12"), 0xBD}, {QStringLiteral("frac14"), 0xBC},
        {QStringLiteral("frac34"), 0xBE}, {QStringLiteral("gt"), 0x3E}, {QStringLiteral("hearts"), 0x2665},
        {QStringLiteral("iacute"), 0xED}, {QStringLiteral("icirc"), 0xEE}, {QStringLiteral("iexcl"), 0xA1},
        {QStringLiteral("igrave"), 0xEC}, {QStringLiteral("int"), 0x222B}, {QStringLiteral("iquest"), 0xBF},
        {QStringLiteral("iuml"), 0xEF}, {QStringLiteral("laquo"), 0xAB}, {QStringLiteral("ldquo"), 0x201C},
        {QStringLiteral("le"), 0x2264}, {QStringLiteral("lrm"), 0x200E}, {QStringLiteral("lsaquo"), 0x2039},
        {QStringLiteral("lsquo"), 0x2018}, {QStringLiteral("lt"), 0x3C}, {QStringLiteral("macr"), 0xAF},
        {QStringLiteral("mdash"), 0x2014}, {QStringLiteral("micro"), 0xB5}, {QStringLiteral("middot"), 0xB7},
        {QStringLiteral("nbsp"), 0xA0}, {QStringLiteral("ndash"), 0x2013}, {QStringLiteral("not"), 0xAC},
        {QStringLiteral("ntilde"), 0xF1}, {QStringLiteral("oacute"), 0xF3}, {QStringLiteral("ocirc"), 0xF4},
        {QStringLiteral("oelig"), 0x153}, {QStringLiteral("ograve"), 0xF2}, {QStringLiteral("ordf"), 0xAA},
        {QStringLiteral("ordm"), 0xBA}, {QStringLiteral("oslash"), 0xF8}, {QStringLiteral("otilde"), 0xF5},
        {QStringLiteral("ouml"), 0xF6}, {QStringLiteral("para"), 0xB6}, {QStringLiteral("part"), 0x2202},
        {QStringLiteral("permil"), 0x2030}, {QStringLiteral("pi"), 0x3C0}, {QStringLiteral("plusmn"), 0xB1},
        {QStringLiteral("pound"), 0xA3}, {QStringLiteral("prod"), 0x220F}, {QStringLiteral("quot"), 0x22},
        {QStringLiteral("raquo"), 0xBB}, {QStringLiteral("rarr"), 0x2192}, {QStringLiteral("rdquo"), 0x201D},
        {QStringLiteral("reg"), 0xAE}, {QStringLiteral("rlm"), 0x200F}, {QStringLiteral("rsaquo"), 0x203A},
        {QStringLiteral("rsquo"), 0x2019}, {QStringLiteral("sbquo"), 0x201A}, {QStringLiteral("scaron"), 0x161},
        {QStringLiteral("sect"), 0xA7}, {QStringLiteral("shy"), 0xAD}, {QStringLiteral("spades"), 0x2660},
        {QStringLiteral("sup1"), 0xB9}, {QStringLiteral("sup2"), 0xB2}, {QStringLiteral("sup3"), 0xB3},
        {QStringLiteral("szlig"), 0xDF}, {QStringLiteral("thinsp"), 0x2009}, {QStringLiteral("thorn"), 0xFE},
        {QStringLiteral("tilde"), 0x2DC}, {QStringLiteral("times"), 0xD7}, {QStringLiteral("trade"), 0x2122},
        {QStringLiteral("uacute"), 0xFA}, {QStringLiteral("ucirc"), 0xFB}, {QStringLiteral("ugrave"), 0xF9},
        {QStringLiteral("uml"), 0xA8}, {QStringLiteral("uuml"), 0xFC}, {QStringLiteral("yacute"), 0xFD},
        {QStringLiteral("yen"), 0xA5}, {QStringLiteral("yuml"), 0xFF}, {QStringLiteral("zwj"), 0x200D},
        {QStringLiteral("zwnj"), 0x200C},
    };
    return t;
}

// Decodes one numeric reference body ("x1F" / "123"); ok false when unusable.
QString numericRef(QStringView body, bool* ok)
{
    // "x" or "X" selects hexadecimal, otherwise the body is read as decimal.
    bool parsed = false;
    uint v = 0;
    if (body.startsWith(QLatin1Char('x')) || body.startsWith(QLatin1Char('X')))
        v = body.mid(1).toUInt(&parsed, 16);
    else
        v = body.toUInt(&parsed, 10);
    // Zero, values past the Unicode range and surrogate code points are rejected.
    if (!parsed || v == 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
        *ok = false;
        return QString();
    }
    *ok = true;
    const char32_t cp = v;
    return QString::fromUcs4(&cp, 1);
}

QString decodeRefs(const QString& s, bool errorTag, bool warn, QWidget* progress)
{
    const auto& table = entityTable();
    QString out;
    out.reserve(s.size());
    bool warned = false;
    const qsizetype n = s.size();
    qsizetype i = 0;
    // With a progress control, it is updated about every 200 characters with position and length,
    // and pending events are processed so it repaints.
    qsizetype nextReport = 200;
    while (i < n) {
        if (progress && i >= nextReport) {
            nextReport = (i / 200 + 1) * 200;
            do_(progress, qint64(i), qint64(n));
            pm_();
        }
        const QChar c = s.at(i);
        if (c != QLatin1Char('&')) {
            out += c;
            ++i;
            continue;
        }
        qsizetype semi = -1;
        // The ";" must come within nine characters after "&", so the body is at most eight
        // characters; the first ";" found closes the reference.
        for (qsizetype j = i + 1; j < n && j <= i + 9; ++j)
            if (s.at(j) == QLatin1Char(';')) {
                semi = j;
                break;
            }
        // Without a ";", or for "&;", the "&" is copied as text and scanning resumes at the next
        // character.
        if (semi < 0 || semi - i + 1 <= 2) {
            out += c;
            ++i;
            continue;
        }
        const QStringView ref = QStringView(s).mid(i, semi - i + 1);
        const QStringView body = ref.mid(1, ref.size() - 2);
        if (body.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const QString ch = numericRef(body.mid(1), &ok);
            out += ok ? ch : (errorTag ? QStringLiteral("<error/>") : QStringLiteral("?"));
        } else if (body == QLatin1String("amp") || body == QLatin1String("lt") || body == QLatin1String("gt")) {
            out += ref;
        } else if (auto it = table.constFind(body.toString()); it != table.constEnd()) {
            out += QChar(*it);
        } else {
            // Unknown names are copied unchanged, and warn shows a single message per call,
            // however many unknown names occur.
            if (warn && !warned) {
                warned = true;
                emb_(QStringLiteral("Error in cr2ws_"));
            }
            out += ref;
        }
        i = semi + 1;
    }
    return out;
}

} // namespace

// Quiet variant: warns once about unknown names and turns bad numeric references into "?".
QString cr2ws_(const QString& s) { return decodeRefs(s, false, true, nullptr); }
// Marks bad numeric references with "<error/>" instead and can report progress.
QString cr2ws(const QString& s, QWidget* progress) { return decodeRefs(s, true, false, progress); }

QString htmlEntityChar(const QString& name)
{
    const auto& t = entityTable();
    auto it = t.constFind(name);
    // Unknown names give an empty string.
    return it == t.constEnd() ? QString() : QString(QChar(*it));
}

// --- queries and keys ---

int queryType(const QString& q)
{
    // "*ab*" or ".*ab.*" gives 2, a leading wildcard only gives 0, a trailing one only gives 1,
    // none gives 3. A lone "*" both starts and ends with a star, so it gives 2.
    const bool starStart = q.startsWith(QLatin1Char('*'));
    const bool starEnd = q.endsWith(QLatin1Char('*'));
    const bool dotStart = q.startsWith(QLatin1String(".*"));
    const bool dotEnd = q.endsWith(QLatin1String(".*"));
    if ((starStart && starEnd) || (dotStart && dotEnd))
        return 2;
    if (starStart || dotStart)
        return 0;
    if (starEnd || dotEnd)
        return 1;
    return 3;
}

QString createKeyString(int key, Qt::KeyboardModifiers shift)
{
    QString k;
    // The numbers 112 to 123 give F1 to F12, as do Qt's F-key codes. Other keys up to 0xFFFF
    // become their character, and anything else leaves k empty.
    if (key >= 112 && key <= 123)
        k = QLatin1Char('F') + QString::number(key - 111);
    else if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        k = QLatin1Char('F') + QString::number(key - Qt::Key_F1 + 1);
    else if (key > 0 && key <= 0xFFFF)
        k = QString(QChar(char16_t(key)));
    // Only the listed combinations add a prefix: Shift alone, or all three modifiers, give the
    // bare key. An empty k gives strings such as "CTRL+", which getFunctions rejects.
    const Qt::KeyboardModifiers m = shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (m == Qt::AltModifier)
        return QStringLiteral("ALT+") + k;
    if (m == (Qt::AltModifier | Qt::ShiftModifier))
        return QStringLiteral("ALT+SHIFT+") + k;
    if (m == Qt::ControlModifier)
        return QStringLiteral("CTRL+") + k;
    if (m == (Qt::ControlModifier | Qt::ShiftModifier))
        return QStringLiteral("CTRL+SHIFT+") + k;
    if (m == (Qt::AltModifier | Qt::ControlModifier))
        return QStringLiteral("ALT+CTRL+") + k;
    return k;
}

QString createKeyString(const QKeyEvent* e)
{
    // A null event gives an empty string.
    if (!e)
        return QString();
    return createKeyString(e->key(), e->modifiers());
}

std::unique_ptr<StrList> getFunctions(const QString& keyString, const QStringList& lines)
{
    const QString key = keyString.trimmed();
    // A blank key, or one ending in "+" (a modifier with no key), finds nothing.
    if (key.isEmpty() || key.endsWith(QLatin1Char('+')))
        return nullptr;
    for (const QString& line : lines) {
        if (!sc_(line))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // The left side is upper-cased but the key is not, so the key must already be upper case.
        // The first matching line decides.
        if (line.left(eq).toUpper() != key)
            continue;
        auto list = std::make_unique<StrList>();
        const QString calls = line.mid(eq + 1);
        QString piece;
        bool inside = false;
        // Splits at commas outside parentheses: "a(1,2),b" gives "a(1,2)" and "b". Parentheses are
        // not counted, so the first ")" ends the protected part, and empty pieces are dropped.
        for (QChar c : calls) {
            if (c == QLatin1Char('('))
                inside = true;
            else if (c == QLatin1Char(')'))
                inside = false;
            if (c == QLatin1Char(',') && !inside) {
                if (!piece.isEmpty())
                    list->add(piece);
                piece.clear();
            } else {
                piece += c;
            }
        }
        if (!piece.isEmpty())
            list->add(piece);
        // A matching line with nothing after "=" still returns an empty list rather than null.
        return list;
    }
    return nullptr;
}

// --- the user ---

void emb_(const QString& text) { ui::seam().message(text); }
bool yesNoDlg(const QString& text) { return ui::seam().question(text); }
// Processes pending events so repaints and input are handled during a long loop.
void pm_() { QCoreApplication::processEvents(); }
QString cb2ws() { return ui::seam().clipboardText(); }
void ws2cb(const QString& s) { ui::seam().setClipboardText(s); }
void s2c(const QString& s) { ui::seam().setClipboardText(s); }

// --- status controls ---

void do_(QWidget* control, const QString& value)
{
    if (!control)
        return;
    // The value goes to the first control type that matches; other widget types are left
    // unchanged.
    if (auto* l = qobject_cast<QLabel*>(control)) {
        if (l->text() != value) {
            l->setText(value);
            // Only a changed label is repainted, and it is repainted at once so the text shows
            // before the event loop runs again.
            l->repaint();
        }
    } else if (auto* sb = qobject_cast<QStatusBar*>(control)) {
        sb->showMessage(value);
    } else if (auto* le = qobject_cast<QLineEdit*>(control)) {
        le->setText(value);
    } else if (auto* te = qobject_cast<QTextEdit*>(control)) {
        te->setPlainText(value);
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(control)) {
        pe->setPlainText(value);
    } else if (auto* sc = qobject_cast<QsciScintilla*>(control)) {
        sc->setText(value);
    } else if (auto* b = qobject_cast<QAbstractButton*>(control)) {
        b->setText(value);
    }
}

void do_(QWidget* control, qint64 i) { do_(control, its(i)); }

void do_(QWidget* control, qint64 i1, qint64 i2)
{
    // Shows "i1:i2" followed by sPercent_(i2, i1) in parentheses.
    do_(control, its(i1) + QLatin1Char(':') + its(i2) + QStringLiteral(" (") + sPercent_(i2, i1) + QLatin1Char(')'));
}

void do_(QWidget* control, qint64 i1, qint64 i2, qint64 i3)
{
    do_(control, its(i1) + QLatin1Char(':') + its(i2) + QStringLiteral(" (") + sPercent_(i2, i1)
                     + QStringLiteral(")  ") + its(i3));
}

// --- controls ---

void PWCharToggle(QLineEdit* edit)
{
    if (!edit)
        return;
    // Any mode other than Normal, such as NoEcho, switches to Normal.
    edit->setEchoMode(edit->echoMode() == QLineEdit::Normal ? QLineEdit::Password : QLineEdit::Normal);
}

void setBidiMode_(QWidget* control, Qt::LayoutDirection mode)
{
    if (!control || control->layoutDirection() == mode)
        return;
    control->setLayoutDirection(mode);
    // After a direction change a line edit's selection is cleared and its caret moved to the end.
    if (auto* le = qobject_cast<QLineEdit*>(control)) {
        le->deselect();
        le->end(false);
    }
}

void adjustComponentsSize(QWidget* form)
{
    if (!form)
        return;
    // The factor compares logical DPI with 96, so 144 DPI gives 1.5; at 96 nothing changes.
    const double f = form->logicalDpiX() / 96.0;
    if (qFuzzyCompare(f, 1.0))
        return;
    for (QStatusBar* sb : form->findChildren<QStatusBar*>()) {
        sb->setMinimumHeight(int(sb->sizeHint().height() * f));
        // Direct child panels that have a minimum width are scaled; each call multiplies those
        // widths again.
        for (QWidget* panel : sb->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (panel->minimumWidth() > 0)
                panel->setMinimumWidth(int(panel->minimumWidth() * f));
    }
    for (QsciScintilla* ed : form->findChildren<QsciScintilla*>()) {
        QFont font = ed->font();
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * f);
        // Only the margin font takes the scaled size; the editor's own font is left unchanged.
        ed->setMarginsFont(font);
    }
}
