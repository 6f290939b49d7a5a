/*
 * Works on single lines without line breaks. It answers whether a position lies in a tag, gives
 * each character a colouring role, and builds display lines that either hide tags or interpret
 * them and numeric character references. It also classifies combining marks, splits text into
 * lines and sizes tabs. Display lines come from Builder, which records where each source range
 * starts in the display and where each display character came from; finish closes both maps with
 * the end-of-line position, so a caret after the last character maps too.
 */
#include "uniEditorText.h"

#include <QRegularExpression>

namespace unitext {

// Scans left from i, and a '<' met before any '>' means inside. A '>' counts as outside, so in
// "<a>" positions 0 and 1 give true and 2 gives false.
bool charInTag(const QString& line, int i)
{
    if (i < 0 || i >= line.size())
        return false;
    if (line[i] == u'>')
        return false;
    for (int j = i; j >= 0; --j) {
        if (line[j] == u'<')
            return true;
        if (line[j] == u'>')
            return false;
    }
    return false;
}

// Tests a caret position between characters, looking only at characters before x, with x clamped
// to the line length. For "<a>", x 1 and 2 give true, while x 0 and 3 give false.
bool posInsideTag(const QString& line, int x)
{
    for (int j = std::min(x, int(line.size())) - 1; j >= 0; --j) {
        if (line[j] == u'<')
            return true;
        if (line[j] == u'>')
            return false;
    }
    return false;
}

// inName holds from '<' until the first space, so the first word of a tag is the element name and
// later words are attribute names. A quote opens a value that only the same quote closes, so a '>'
// inside a value stays AttributeValue. Spaces in tags and all text outside tags stay Text.
QVector<Role> syntaxRoles(const QString& line)
{
    QVector<Role> r(line.size(), Role::Text);
    bool inTag = false, inName = false, inValue = false;
    QChar quote;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (!inTag) {
            if (c == u'<') {
                r[i] = Role::Bracket;
                inTag = inName = true;
            }
            continue;
        }
        if (inValue) {
            if (c == quote) {
                r[i] = Role::TagQuote;
                inValue = false;
            } else {
                r[i] = Role::AttributeValue;
            }
        } else if (c == u'>') {
            r[i] = Role::Bracket;
            inTag = false;
        } else if (c == u'"' || c == u'\'') {
            r[i] = Role::TagQuote;
            inValue = true;
            quote = c;
        } else if (c == u'=') {
            r[i] = Role::Equals;
        } else if (c == u'/') {
            r[i] = Role::Slash;
        } else if (c == u'?') {
            r[i] = Role::Question;
        } else if (c.isSpace()) {
            inName = false;
        } else {
            r[i] = inName ? Role::ElementName : Role::AttributeName;
        }
    }
    return r;
}

DisplayLine identityLine(const QString& line)
{
    DisplayLine d;
    d.text = line;
    // One more entry than characters, so the end-of-line position maps both ways.
    d.srcToDisp.resize(line.size() + 1);
    d.dispToSrc.resize(line.size() + 1);
    for (int i = 0; i <= line.size(); ++i)
        d.srcToDisp[i] = d.dispToSrc[i] = i;
    d.blue.fill(false, line.size());
    d.greek.fill(false, line.size());
    return d;
}

namespace {

// Builds a display line from pieces: each source range [from, to) becomes a display text.
struct Builder {
    DisplayLine d;
    bool blue = false, greek = false;
    explicit Builder(int srcLen) { d.srcToDisp.resize(srcLen + 1); }
    // Every source position in [from, to) maps to where shown starts, and every shown character
    // maps back to from. An empty shown maps the range to the next display character and adds
    // nothing.
    void piece(int from, int to, const QString& shown)
    {
        const int at = int(d.text.size());
        for (int s = from; s < to; ++s)
            d.srcToDisp[s] = at;
        for (int k = 0; k < shown.size(); ++k) {
            d.dispToSrc << from;
            d.blue << blue;
            d.greek << greek;
        }
        d.text += shown;
    }
    DisplayLine finish(int srcLen)
    {
        d.srcToDisp[srcLen] = int(d.text.size());
        d.dispToSrc << srcLen;
        return d;
    }
};

} // namespace

// Each complete tag collapses to one marker: ')' for an end tag, '*' for a self-closing tag or one
// starting "<!" or "<?", and '(' otherwise. A '<' with no later '>' stays itself, so "a<b>c</b>"
// shows "a(c)".
DisplayLine hiddenTagsLine(const QString& line)
{
    Builder b(int(line.size()));
    int i = 0;
    while (i < line.size()) {
        const int close = line[i] == u'<' ? int(line.indexOf(u'>', i + 1)) : -1;
        if (close < 0) {
            b.piece(i, i + 1, QString(line[i]));
            ++i;
            continue;
        }
        const QStringView tag = QStringView(line).mid(i, close - i + 1);
        QChar marker(u'(');
        if (tag.startsWith(u"</"))
            marker = u')';
        else if (tag.endsWith(u"/>") || tag.startsWith(u"<!") || tag.startsWith(u"<?"))
            marker = u'*';
        b.piece(i, close + 1, QString(marker));
        i = close + 1;
    }
    return b.finish(int(line.size()));
}

// Every complete tag vanishes from the display. W and GREEK tags and their end tags switch the
// blue and greek flags for the characters that follow.
DisplayLine interpretedLine(const QString& line)
{
    Builder b(int(line.size()));
    int i = 0;
    while (i < line.size()) {
        if (line[i] == u'<') {
            const int close = int(line.indexOf(u'>', i + 1));
            if (close > 0) {
                const QString name = line.mid(i + 1, close - i - 1).trimmed();
                if (name == QLatin1String("W"))
                    b.blue = true;
                else if (name == QLatin1String("/W"))
                    b.blue = false;
                else if (name == QLatin1String("GREEK"))
                    b.greek = true;
                else if (name == QLatin1String("/GREEK"))
                    b.greek = false;
                b.piece(i, close + 1, QString());
                i = close + 1;
                continue;
            }
        }
        // A reference "&#65;" or "&#x41;" becomes the single character "A", and all its source
        // positions map to it. A number that fails to parse, or lies outside 1..0x10FFFF, leaves
        // the characters shown one by one.
        if (line[i] == u'&' && i + 2 < line.size() && line[i + 1] == u'#') {
            const int semi = int(line.indexOf(u';', i));
            if (semi > i + 2) {
                const bool hex = line[i + 2] == u'x' || line[i + 2] == u'X';
                bool ok = false;
                const uint v = line.mid(i + (hex ? 3 : 2), semi - i - (hex ? 3 : 2)).toUInt(&ok, hex ? 16 : 10);
                if (ok && v > 0 && v <= 0x10FFFF) {
                    const char32_t cp = v;
                    b.piece(i, semi + 1, QString::fromUcs4(&cp, 1));
                    i = semi + 1;
                    continue;
                }
            }
        }
        b.piece(i, i + 1, QString(line[i]));
        ++i;
    }
    return b.finish(int(line.size()));
}

MarkClass markClass(char16_t c)
{
    // Only U+0300..U+037E reach the table below; values in it outside the listed ranges still
    // return None.
    if (c < 0x0300 || c > 0x037E)
        return MarkClass::None;
    auto in = [c](char16_t a, char16_t z) { return c >= a && c <= z; };
    if (in(0x0334, 0x0338) || c == 0x034F)
        return MarkClass::Through;
    if (in(0x0316, 0x0319) || in(0x031C, 0x0333) || in(0x0339, 0x033C) || c == 0x0345 || in(0x0347, 0x0349)
        || in(0x034D, 0x034E) || in(0x0353, 0x0356) || in(0x0359, 0x035A) || c == 0x035C || c == 0x035F || c == 0x0362)
        return MarkClass::Below;
    if (in(0x0300, 0x0315) || in(0x031A, 0x031B) || in(0x033D, 0x0344) || c == 0x0346 || in(0x034A, 0x034C)
        || in(0x0350, 0x0352) || in(0x0357, 0x0358) || c == 0x035B || in(0x035D, 0x035E) || in(0x0360, 0x0361)
        || in(0x0363, 0x036F))
        return MarkClass::Above;
    return MarkClass::None;
}

bool isTallLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || QStringView(u"bdfhkltÄÖÜ").contains(c);
}

QStringList splitLines(const QString& text)
{
    // CR LF is tried first so it counts as one break. Empty text gives one empty line, and a
    // trailing break adds an empty last line.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return text.split(breaks);
}

int tabSpaces(int x)
{
    // Gives 1 to 3 spaces, bringing x to the next multiple of 3: x 0 gives 3, x 1 gives 2, x 2
    // gives 1.
    const int after = x + 1;
    return 1 + (3 - after % 3) % 3;
}

} // namespace unitext
