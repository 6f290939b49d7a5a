/*
 * Lays out entry text by scanning characters rather than parsing, with two element-name lists that
 * are passed in or taken from the globals that redoFormatSLs sets. redo1310_ puts CR LF before
 * tags of listed elements and escapes bare ampersands. formatXMLText runs it, clears blank lines,
 * runs it again, then indents each line that begins with a tag by the start tags still open,
 * calling nolineBetween_ to drop empty lines between fixed pairs. Until redoFormatSLs runs, both
 * global lists are empty and the overloads without lists add no line breaks.
 */
#include "xmlformat.h"

#include "xmlnav.h"

namespace {

QStringList g_single;
QStringList g_double;

const QLatin1StringView kCRLF("\r\n");
constexpr int kIndent = 3;

// Blank means at or below the space character, as everywhere in the program.
bool isBlank(QChar c) { return c.unicode() <= ' '; }

// Unlike QString::trimmed, this strips every character up to U+0020, control characters included;
// s itself is returned when nothing is stripped.
QString trimBlank(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s.at(b)))
        ++b;
    while (e > b && isBlank(s.at(e - 1)))
        --e;
    return (b == 0 && e == s.size()) ? s : s.mid(b, e - b);
}

// Lines at CR LF, LF or CR.
QStringList splitLines(const QString& s)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(s.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // The text after the last break is always appended: "a", CR LF, "b", LF gives "a", "b" and an
    // empty last line.
    lines.append(s.mid(start));
    return lines;
}

// Length of an entity or character reference at i ("&lt;", "&#1234;", "&#x6A;"), or 0.
qsizetype referenceLength(const QString& s, qsizetype i)
{
    qsizetype k = i + 1;
    // A reference is at most 40 characters from "&" to ";"; a longer one gives 0.
    const qsizetype limit = qMin(s.size(), i + 40);
    auto isAsciiLetter = [](QChar c) { return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')); };
    auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    if (k < limit && s.at(k) == QLatin1Char('#')) {
        ++k;
        const bool hex = k < limit && (s.at(k) == QLatin1Char('x'));
        if (hex)
            ++k;
        const qsizetype digits = k;
        while (k < limit && (isDigit(s.at(k)) || (hex && isAsciiLetter(s.at(k)) && s.at(k).toLower() <= QLatin1Char('f'))))
            ++k;
        if (k == digits)
            return 0;
    } else {
        if (k >= limit || !(isAsciiLetter(s.at(k)) || s.at(k) == QLatin1Char('_')))
            return 0;
        while (k < limit && (isAsciiLetter(s.at(k)) || isDigit(s.at(k)) || s.at(k) == QLatin1Char('_')
                             || s.at(k) == QLatin1Char('-') || s.at(k) == QLatin1Char('.')))
            ++k;
    }
    // Example: for "&#x6A;" the ";" stands five characters after i, giving 6. Any well-formed
    // named reference such as "&nbsp;" counts, not only the five predefined ones.
    return (k < limit && s.at(k) == QLatin1Char(';')) ? k - i + 1 : 0;
}

struct FixedPair {
    const char* first;
    const char* second;
};
// Start tags of these pairs stay together even when the second is a double-line element.
constexpr FixedPair kFixedPairs[] = {
    {"entry", "form"}, {"re", "form"},      {"form", "form"}, {"orth", "gramGrp"},
    {"form", "gramGrp"}, {"sense", "gramGrp"}, {"sense", "cit"}, {"cit", "cit"},
};

} // namespace

// ---- program-wide element lists ----------------------------------------------------------

QStringList formatElementList(const QString& keyText)
{
    QString t = keyText;
    t.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char(' '));
    // Example: "form, " CR LF "sense,,cit" gives form, sense and cit; TABs are not removed.
    return t.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

void redoFormatSLs(const QString& singleNLElementsText, const QString& doubleNLElementsText)
{
    g_single = formatElementList(singleNLElementsText);
    g_double = formatElementList(doubleNLElementsText);
}

const QStringList& singleNLElements() { return g_single; }
const QStringList& doubleNLElements() { return g_double; }

bool isSinglenewLineElement(const QString& name, const QStringList& singleNewLineElements)
{
    return !name.isEmpty() && singleNewLineElements.contains(name, Qt::CaseInsensitive);
}

bool isDoubleNewLineElement(const QString& name, const QStringList& doubleNewLineElements)
{
    return !name.isEmpty() && doubleNewLineElements.contains(name, Qt::CaseInsensitive);
}

bool isSinglenewLineElement(const QString& name) { return isSinglenewLineElement(name, g_single); }
bool isDoubleNewLineElement(const QString& name) { return isDoubleNewLineElement(name, g_double); }

// ---- formatting -----------------------------------------------------------------------------

QString redo1310_(const QString& s) { return redo1310_(s, g_single, g_double); }

QString redo1310_(const QString& input, const QStringList& single, const QStringList& dbl)
{
    QString s = input;
    s.remove(QLatin1Char('\t'));
    QString out;
    out.reserve(s.size() + s.size() / 8);
    QString lineText; // the current output line since the last CR or LF
    int n = 0;        // LFs since the last character that was not blank, CR or LF
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s.at(i);
        // LF counts as a line break and CR does not, so CR LF counts once; blanks below leave n
        // unchanged, so indentation after a break does not hide the break.
        if (c == QLatin1Char('\n')) {
            out += c;
            lineText.clear();
            ++n;
        } else if (c == QLatin1Char('\r')) {
            out += c;
            lineText.clear();
        } else if (c == QLatin1Char(' ')) {
            out += c;
            lineText += c;
        } else if (c == QLatin1Char('&')) {
            const qsizetype ref = referenceLength(s, i);
            // Valid references are copied whole; any other "&" is written as "&amp;", while
            // lineText keeps the plain "&": "a & b" gives "a &amp; b".
            if (ref > 0) {
                const QStringView r = QStringView(s).mid(i, ref);
                out += r;
                lineText += r;
                i += ref;
                n = 0;
                continue;
            }
            out += QLatin1String("&amp;");
            lineText += c;
            n = 0;
        } else if (c == QLatin1Char('<') && QStringView(s).mid(i, 9) == QLatin1String("<![CDATA[")) {
            // Character data is copied as it stands, ampersands and "<" included.
            const qsizetype close = s.indexOf(QLatin1String("]]>"), i + 9);
            const qsizetype end = close < 0 ? s.size() : close + 3;
            const QStringView data = QStringView(s).mid(i, end - i);
            out += data;
            lineText += data;
            n = 0;
            i = end;
            continue;
        } else if (c == QLatin1Char('<')) {
            const QString tag = getTagFromInitialPos(s, int(i + 1));
            // Only a tag that really stands in the text: no ">" is ever added.
            if (tag.isEmpty() || QStringView(s).mid(i, tag.size()) != tag) {
                out += c;
                lineText += c;
                n = 0;
                ++i;
                continue;
            }
            const QString e = elementName(tag);
            const int kind = tagType(tag);
            const bool isSingle = isSinglenewLineElement(e, single);
            const bool isDouble = isDoubleNewLineElement(e, dbl);
            // n == 0 means no LF since the last printed character. A single-line element gets one
            // CR LF only then. A double-line element gets two after none and one after one, so it
            // ends up with one empty line before it. With sense double, "<a><sense>" gives "<a>",
            // CR LF, CR LF, "<sense>"; with n of 2 or more nothing is added.
            if (kind == tkStartTag || kind == tkEmptyTag) {
                if (isSingle && n == 0)
                    out += kCRLF;
                if (isDouble) {
                    if (n == 0)
                        out += QLatin1String("\r\n\r\n");
                    else if (n == 1)
                        out += kCRLF;
                }
            } else if (kind == tkEndTag) {
                // An end tag breaks only when its element's start tag is not on the current output
                // line: "<form>x</form>" stays on one line, while "<form>" CR LF
                // "<orth>x</orth></form>" gets a break before "</form>".
                if ((isSingle || isDouble) && n == 0 && !lineText.contains(QLatin1Char('<') + e))
                    out += kCRLF;
            }
            out += tag;
            lineText += tag;
            n = 0;
            i += tag.size();
            continue;
        } else {
            out += c;
            lineText += c;
            n = 0;
        }
        ++i;
    }
    return out;
}

QString formatXMLText(const QString& s) { return formatXMLText(s, g_single, g_double); }

QString formatXMLText(const QString& s, const QStringList& single, const QStringList& dbl)
{
    if (trimBlank(s).isEmpty())
        return QString();

    // Line breaks, then remove the blank lines of the source and let the second pass put back
    // only the empty lines the configuration asks for.
    QStringList lines = splitLines(trimBlank(redo1310_(s, single, dbl)));
    // Lines that start with a tag lose their blanks at both ends. Lines of only blanks become
    // empty, since firstChar gives "#" for them, and text lines keep their indentation.
    for (QString& line : lines) {
        if (firstChar(line) == QLatin1Char('<'))
            line = trimBlank(line);
        else if (trimBlank(line).isEmpty())
            line.clear();
    }
    QString joined = lines.join(kCRLF);
    // Example: lines "a", "" and "b" join to "a" CR LF CR LF "b" and become "a" CR LF "b". The
    // second pass then sees n == 1 before a double-line element and puts back exactly one empty
    // line.
    joined.replace(QLatin1String("\r\n\r\n"), kCRLF);
    lines = splitLines(trimBlank(redo1310_(joined, single, dbl)));

    // Indentation by the nesting of tags at line starts.
    QStringList open;
    int reduction = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = trimBlank(lines.at(i));
        const bool startsWithTag = t.startsWith(QLatin1Char('<'));
        qsizetype p = t.indexOf(QLatin1Char('<'));
        while (p >= 0) {
            // Character data is skipped, so a "<" inside it is not taken for a tag; without "]]>"
            // the rest of the line is skipped.
            if (QStringView(t).mid(p, 9) == QLatin1String("<![CDATA[")) {
                const qsizetype close = t.indexOf(QLatin1String("]]>"), p + 9);
                p = close < 0 ? -1 : t.indexOf(QLatin1Char('<'), close + 3);
                continue;
            }
            const QString tag = getTagFromInitialPos(t, int(p + 1));
            const QString e = elementName(tag);
            // Every tag changes the stack, but only a tag at position 0 of a line that starts with
            // a tag reindents that line.
            const bool atStart = startsWithTag && p == 0;
            switch (tagType(tag)) {
            case tkStartTag:
                nolineBetween_(lines, i, e);
                open.append(e);
                // The start tag is already pushed, so it gets the levels outside it: "<entry>" at
                // the top gets 3 * 1 - 3 = 0 blanks, a "<form>" inside it gets 3.
                if (atStart)
                    lines[i] = createBlanks(kIndent * int(open.size()) - reduction - kIndent) + t;
                // With k names on the stack at egXML, a child start tag gets 3 * (k + 1) - 3 * k -
                // 3 = 0 blanks, so egXML's content starts at column 0.
                if (e == QLatin1String("egXML"))
                    reduction = kIndent * int(open.size());
                break;
            case tkEndTag:
                // End tags are indented before the pop, so "</form>" lines up with "<form>". The
                // pop removes the last name whatever the end tag's name, and with an empty stack
                // nothing changes.
                if (atStart)
                    lines[i] = createBlanks(kIndent * int(open.size()) - reduction - kIndent) + t;
                if (!open.isEmpty())
                    open.removeLast();
                if (e == QLatin1String("egXML"))
                    reduction = 0;
                break;
            case tkEmptyTag:
                if (atStart)
                    lines[i] = createBlanks(kIndent * int(open.size()) - reduction) + t;
                break;
            default:
                break;
            }
            // Moves past the tag, at least 1 when the scanner gave nothing, and never past the
            // line end when it added ">" to an unterminated tag.
            p = t.indexOf(QLatin1Char('<'), p + qMax<qsizetype>(1, qMin(tag.size(), t.size() - p)));
        }
    }

    QString res;
    res.reserve(s.size() + lines.size() * 8);
    for (const QString& line : lines) {
        res += line;
        res += kCRLF;
    }
    return res;
}

// ---- inner steps ----------------------------------------------------------------------------

QChar firstChar(const QString& s)
{
    for (const QChar c : s) {
        if (!isBlank(c))
            return c;
    }
    // "#" for empty or blank text, so comparing with "<" treats such lines as not starting with a
    // tag.
    return QLatin1Char('#');
}

QString createBlanks(int n) { return n > 0 ? QString(n, QLatin1Char(' ')) : QString(); }

QString nextTag_(const QStringList& lines, int i)
{
    for (int k = qMax(0, i + 1); k < lines.size(); ++k) {
        const QString t = trimBlank(lines.at(k));
        if (t.startsWith(QLatin1Char('<')))
            return getTagFromInitialPos(t, 1);
    }
    return QString();
}

void nolineBetween_(QStringList& lines, int i, const QString& name)
{
    if (i < 0 || i >= lines.size())
        return;
    // More than one pair can apply, since "form" matches both form/form and form/gramGrp. Example:
    // lines "<entry>", "" and "<form>" lose the empty line. Only empty lines directly after i are
    // removed, even when text lines stand before the start tag.
    for (const FixedPair& pair : kFixedPairs) {
        if (name != QLatin1String(pair.first))
            continue;
        const QString next = nextTag_(lines, i);
        if (tagType(next) != tkStartTag || elementName(next) != QLatin1String(pair.second))
            continue;
        while (i + 1 < lines.size() && trimBlank(lines.at(i + 1)).isEmpty())
            lines.removeAt(i + 1);
    }
}
