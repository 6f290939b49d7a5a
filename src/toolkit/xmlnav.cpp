/*
 * Finds, classifies and edits tags in entry text by scanning characters rather than parsing it.
 * getTagFromInitialPos, tagType and elementName are the building blocks the other functions
 * combine to turn a caret into an element path or frame, cut out or delete elements, strip tags
 * and unfold empty tags. Character positions passed in or returned as ints are 1-based, while
 * getXPath_ takes a 0-based line number and lineStartIndex and lineLengthAt use 0-based indexes.
 * No function keeps state between calls.
 */
#include "xmlnav.h"

#include <QList>
#include <utility>

namespace {

const QLatin1StringView kTeiNamespace("http://www.tei-c.org/ns/1.0");

// 0-based index of the first character of line y (lines split at LF), or -1.
qsizetype lineStartIndex(const QString& s, int y)
{
    if (y < 0)
        return -1;
    qsizetype start = 0;
    for (int line = 0; line < y; ++line) {
        const qsizetype lf = s.indexOf(QLatin1Char('\n'), start);
        if (lf < 0)
            return -1;
        start = lf + 1;
    }
    return start;
}

// Length of line starting at index start, without its CR LF.
qsizetype lineLengthAt(const QString& s, qsizetype start)
{
    qsizetype end = s.indexOf(QLatin1Char('\n'), start);
    if (end < 0)
        end = s.size();
    if (end > start && s.at(end - 1) == QLatin1Char('\r'))
        --end;
    return end - start;
}

// The tag at 1-based position j, but only when it really stands in s (an unterminated tag,
// to which the scanner adds ">", does not count).
QString literalTagAt(const QString& s, int j)
{
    const QString t = getTagFromInitialPos(s, j);
    // Example: in "x<ab" the scanner gives "<a>" at 2, which the text does not hold there, so the
    // result is empty.
    if (t.isEmpty() || s.mid(j - 1, t.size()) != t)
        return QString();
    return t;
}

bool isLineBreakOrTab(QChar c)
{
    return c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

} // namespace

// ---- tag scanning -----------------------------------------------------------------------

QString getTagFromInitialPos(const QString& s, int j)
{
    const qsizetype len = s.size();
    if (j < 1 || j > len)
        return QString();
    const qsizetype i0 = j - 1;
    // A comment is taken whole up to "-->", so a "<" or ">" inside it does not end it; the
    // character at j is taken as the opening whatever it is.
    if (s.mid(i0, 4) == QLatin1String("<!--")) {
        const qsizetype close = s.indexOf(QLatin1String("-->"), i0 + 4);
        if (close >= 0)
            return s.mid(i0, close + 3 - i0);
    }
    QString res(s.at(i0));
    // The last character is never read; an unterminated tag is closed by us.
    for (qsizetype i = i0 + 1; i < len - 1; ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('>'))
            return res + c;
        if (c == QLatin1Char('<'))
            return QString();
        res += c;
    }
    return res + QLatin1Char('>');
}

QString tagFromPos(const QString& s, int j)
{
    if (j < 1 || j > s.size())
        return QString();
    // j may point anywhere inside the tag, its "<" included: in "a<b>c", j = 3 gives "<b>", while
    // j = 5 gives empty because the nearest ">" lies before it.
    const qsizetype open = s.lastIndexOf(QLatin1Char('<'), j - 1);
    if (open < 0)
        return QString();
    const qsizetype close = s.indexOf(QLatin1Char('>'), open);
    if (close < 0 || close < j - 1)
        return QString();
    return s.mid(open, close - open + 1);
}

QString firstTagInStr(const QString& s)
{
    const qsizetype open = s.indexOf(QLatin1Char('<'));
    if (open < 0)
        return QString();
    const qsizetype close = s.indexOf(QLatin1Char('>'), open + 1);
    if (close < 0 || close == open + 1)
        return QString();
    return QLatin1Char('<') + s.mid(open + 1, close - open - 1) + QLatin1Char('>');
}

int tagType(const QString& tag)
{
    QString t = tag;
    t.remove(QLatin1Char(' '));
    // Blanks are removed first, so "< /a >" is an end tag. The empty-tag test comes before the
    // end-tag test, so "</a/>" counts as empty.
    if (t.size() < 2 || !t.startsWith(QLatin1Char('<')) || !t.endsWith(QLatin1Char('>')))
        return tkNoTag;
    if (t.at(1) == QLatin1Char('!') || t.at(1) == QLatin1Char('?'))
        return tkSpecialTag;
    if (t.at(t.size() - 2) == QLatin1Char('/'))
        return tkEmptyTag;
    if (t.at(1) == QLatin1Char('/'))
        return tkEndTag;
    return tkStartTag;
}

QString elementName(const QString& tag)
{
    QString res;
    // The last character, taken to be ">", is skipped, as are "/" and "?" anywhere: "</form>" and
    // "<br/>" give form and br, and "<?xml version?>" gives xml.
    for (qsizetype i = 1; i < tag.size() - 1; ++i) {
        const QChar c = tag.at(i);
        if (c == QLatin1Char(' ') || c == QLatin1Char('>') || isLineBreakOrTab(c))
            break;
        if (c != QLatin1Char('/') && c != QLatin1Char('?'))
            res += c;
    }
    return res;
}

QString delAttributes(const QString& tag)
{
    QString res = tag;
    const qsizetype sp = res.indexOf(QLatin1Char(' '));
    if (sp >= 0)
        res.truncate(sp);
    res = res.trimmed();
    if (!res.endsWith(QLatin1Char('>')))
        res += QLatin1Char('>');
    return res;
}

QString endTag(const QString& tag)
{
    return QLatin1String("</") + elementName(tag) + QLatin1Char('>');
}

QString ele(const QString& s, const QString& name)
{
    return QLatin1Char('<') + name + QLatin1Char('>') + s + QLatin1String("</") + name + QLatin1Char('>');
}

QString extractElement(int start, int end, const QString& name, const QString& s)
{
    if (start <= 0 || end <= 0 || start > s.size())
        return QString();
    // end is the 1-based position of the end tag's "<", so its ">" lies name.size() + 2 further
    // on: in "<a>x</a>", start 1, end 5 and name a give 8 and the whole text.
    const qsizetype last = qsizetype(end) + name.size() + 2; // 1-based position of the ">"
    if (last < start)
        return QString();
    return s.mid(start - 1, last - start + 1);
}

QString teiFrameNamespace(const QString& s)
{
    return QLatin1String("<TEI xmlns=\"") + kTeiNamespace + QLatin1String("\">\r\n<text><body>") + s
        + QLatin1String("</body></text>\r\n</TEI>");
}

int isInTag(const QString& s, int x, int& len)
{
    len = 0;
    if (x < 1 || x > s.size())
        return -1;
    qsizetype open = -1;
    // The caret must lie after the "<": the search back starts at the character before x and fails
    // on a ">". In "a<bc>d", x = 3 returns 2 with len 4; x = 2, on the "<" itself, gives -1.
    for (qsizetype i = x - 2; i >= 0; --i) {
        if (s.at(i) == QLatin1Char('>'))
            return -1;
        if (s.at(i) == QLatin1Char('<')) {
            open = i;
            break;
        }
    }
    if (open < 0)
        return -1;
    for (qsizetype i = x - 1; i < s.size(); ++i) {
        if (s.at(i) == QLatin1Char('<'))
            return -1;
        if (s.at(i) == QLatin1Char('>')) {
            len = int(i - open + 1);
            return int(open + 1);
        }
    }
    return -1;
}

// ---- navigation ---------------------------------------------------------------------------

QString getXPath_(const QString& s, int x, int y)
{
    if (s.trimmed().isEmpty())
        return QString();
    // y is a 0-based line number and x a 1-based column clamped to the line, so a caret past the
    // line end stands after its last character.
    const qsizetype start = lineStartIndex(s, y);
    if (start < 0)
        return QString();
    const qsizetype col = qBound(qsizetype(1), qsizetype(x), lineLengthAt(s, start) + 1);
    const qsizetype caret = start + col - 1; // index of the character after the caret

    QStringList closed;                  // names of elements closed after the caret walk point
    QList<std::pair<QString, int>> path; // open ancestors, innermost first, with sibling counts
    // Walking back, end tags are remembered in closed. A start tag matching the latest one
    // completes an earlier element and counts as a preceding sibling when the outermost path entry
    // so far has its name; an unmatched start tag is an ancestor. Example:
    // "<entry><sense>a</sense><sense>" then the caret gives entry[1]/sense[2].
    for (qsizetype i = caret - 1; i >= 0; --i) {
        if (s.at(i) != QLatin1Char('<'))
            continue;
        const QString tag = tagFromPos(s, int(i + 1));
        const int kind = tagType(tag);
        if (kind == tkEndTag) {
            closed.append(elementName(tag));
        } else if (kind == tkStartTag) {
            const QString name = elementName(tag);
            if (closed.contains(name)) {
                if (closed.last() == name) {
                    closed.removeLast();
                    if (!path.isEmpty() && path.last().first == name)
                        ++path.last().second;
                }
            } else {
                path.append({name, 0});
            }
        }
    }
    QString res;
    for (qsizetype k = path.size() - 1; k >= 0; --k)
        res += path.at(k).first + QLatin1Char('[') + QString::number(path.at(k).second + 1) + QLatin1String("]/");
    res.chop(1);
    return res;
}

QString getActTagFrame(const QString& s, int x)
{
    if (s.isEmpty() || x < 1)
        return QString();
    qsizetype open = -1;
    // x past the end is clamped; the nearest "<" at or before position x that is not followed by
    // "/" opens the frame, even when it begins a comment or declaration.
    for (qsizetype i = qMin(qsizetype(x), s.size()) - 1; i >= 0; --i) {
        if (s.at(i) == QLatin1Char('<') && (i + 1 >= s.size() || s.at(i + 1) != QLatin1Char('/'))) {
            open = i;
            break;
        }
    }
    if (open < 0)
        return QString();
    const QString tag = getTagFromInitialPos(s, int(open + 1));
    const QString close = QLatin1String("</") + elementName(tag) + QLatin1Char('>');
    // The first following end tag with that name closes the frame, with no counting of nesting;
    // without one, only the start tag is returned.
    const qsizetype end = s.indexOf(close, open);
    if (end < 0)
        return tag;
    return s.mid(open, end + close.size() - open);
}

QString getEleFromInitialPos(const QString& s, int j)
{
    if (j < 1 || j > s.size())
        return QString();
    const QString first = getTagFromInitialPos(s, j);
    if (first.isEmpty())
        return QString();
    if (tagType(first) == tkEmptyTag)
        return first;
    const QString name = elementName(first);
    int level = 0;
    qsizetype endIdx = -1;
    qsizetype i = j - 1;
    while (i < s.size()) {
        if (s.at(i) != QLatin1Char('<')) {
            ++i;
            continue;
        }
        const QString t = getTagFromInitialPos(s, int(i + 1));
        if (t.isEmpty()) {
            ++i;
            continue;
        }
        // Only tags with the first tag's name move level. The first tag makes it 1 and its
        // matching end tag brings it back to 0; an end tag given as the first tag makes it -1 and
        // is returned alone.
        if (elementName(t) == name) {
            const int kind = tagType(t);
            if (kind == tkStartTag)
                ++level;
            else if (kind == tkEndTag)
                --level;
        }
        if (level <= 0) {
            endIdx = qMin(i + t.size(), s.size());
            break;
        }
        i += t.size();
    }
    if (endIdx < 0)
        return QString();

    // Line breaks and TABs become one space, none before closing punctuation.
    static const QString closingPunct = QStringLiteral("!.:;?\")]},");
    QString res;
    res.reserve(endIdx - j + 1);
    for (qsizetype k = j - 1; k < endIdx; ++k) {
        const QChar c = s.at(k);
        if (!isLineBreakOrTab(c)) {
            res += c;
            continue;
        }
        // Example: "<p>a" CR LF "b" CR LF ".</p>" gives "<p>a b.</p>"; blanks next to a run are
        // kept as they are.
        while (k + 1 < endIdx && isLineBreakOrTab(s.at(k + 1)))
            ++k;
        if (!(k + 1 < endIdx && closingPunct.contains(s.at(k + 1))))
            res += QLatin1Char(' ');
    }
    return res.trimmed();
}

int posFromNodeNum(const QString& xml, int n)
{
    int count = 0;
    int res = -1;
    for (qsizetype i = 0; i + 1 < xml.size(); ++i) {
        if (xml.at(i) == QLatin1Char('<') && xml.at(i + 1) != QLatin1Char('/'))
            ++count;
        if (count == n)
            res = int(i + 1);
        else if (count > n)
            break;
    }
    return res;
}

int xy2abs(const QStringList& lines, int x, int y)
{
    int res = x;
    // The lines are counted as joined with CR LF, hence the + 2: lines "ab" and "cd" with x = 1
    // and y = 2 give 5, the "c".
    for (int k = 0; k < y - 1 && k < lines.size(); ++k)
        res += int(lines.at(k).size()) + 2;
    return res;
}

bool getFrameStart(const QStringList& lines, QString& name, int& x, int& y)
{
    if (y < 1 || y > lines.size())
        return false;
    QStringList closed;
    int col = qBound(1, x, int(lines.at(y - 1).size()) + 1) - 1; // last column before the caret
    for (int line = y - 1; line >= 0; --line) {
        const QString& text = lines.at(line);
        if (line != y - 1)
            col = int(text.size());
        for (int c = col; c >= 1; --c) {
            if (text.at(c - 1) != QLatin1Char('<'))
                continue;
            const QString tag = getTagFromInitialPos(text, c);
            const int kind = tagType(tag);
            if (kind == tkEndTag) {
                closed.append(elementName(tag));
            } else if (kind == tkStartTag) {
                // A start tag cancels the latest remembered end tag whatever its name, and the
                // first start tag left unmatched is the frame. Tags spanning lines are not seen,
                // and on false name, x and y stay unchanged. Example: the line "<a><b>x</b>y" with
                // x = 13 gives a, 1, 1.
                if (!closed.isEmpty()) {
                    closed.removeLast();
                    continue;
                }
                name = elementName(tag);
                x = c;
                y = line + 1;
                return true;
            }
        }
    }
    return false;
}

bool getFrameEnd(const QStringList& lines, const QString& name, int& x, int& y)
{
    if (y < 1 || y > lines.size() || name.isEmpty())
        return false;
    int level = 0;
    int col = qMax(1, x);
    for (int line = y - 1; line < lines.size(); ++line) {
        const QString& text = lines.at(line);
        if (line != y - 1)
            col = 1;
        // Only tags named name count. Column x itself is scanned, so starting on the frame's own
        // "<" counts that start tag as a nested level. On false, x and y stay unchanged.
        for (int c = col; c <= text.size(); ++c) {
            if (text.at(c - 1) != QLatin1Char('<'))
                continue;
            const QString tag = getTagFromInitialPos(text, c);
            if (elementName(tag) != name)
                continue;
            const int kind = tagType(tag);
            if (kind == tkStartTag) {
                ++level;
            } else if (kind == tkEndTag) {
                if (level == 0) {
                    x = c;
                    y = line + 1;
                    return true;
                }
                --level;
            }
        }
    }
    return false;
}

// ---- text edits ----------------------------------------------------------------------------

QString delElement(const QString& s, const QString& name)
{
    QString res;
    res.reserve(s.size());
    int level = 0;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('<')) {
            const QString t = literalTagAt(s, int(i + 1));
            if (!t.isEmpty()) {
                if (elementName(t) == name) {
                    const int kind = tagType(t);
                    // While level > 0 nothing is copied, so nested elements of that name and all
                    // content go too. Empty tags of that name and end tags without a start are
                    // dropped without changing level. Example: "a<note>x<b>y</b></note>z<note/>"
                    // gives "az".
                    if (kind == tkStartTag)
                        ++level;
                    else if (kind == tkEndTag && level > 0)
                        --level;
                } else if (level == 0) {
                    res += t;
                }
                i += t.size();
                continue;
            }
        }
        if (level == 0)
            res += c;
        ++i;
    }
    return res;
}

QString delTags(const QString& s)
{
    QString res;
    res.reserve(s.size());
    qsizetype i = 0;
    while (i < s.size()) {
        if (s.at(i) == QLatin1Char('<')) {
            const qsizetype close = s.indexOf(QLatin1Char('>'), i + 1);
            // Everything from "<" to the next ">" is removed, while an unterminated tag and all
            // after it are kept: "a<b>c</b" gives "ac</b".
            if (close < 0) {
                res += s.mid(i);
                break;
            }
            i = close + 1;
            continue;
        }
        res += s.at(i++);
    }
    return res;
}

QString unfoldEmptyTags(const QString& s, const QString& content)
{
    // One pass from left to right: the content that is put in is never scanned again, so a
    // content holding "/>" cannot make this loop forever.
    QString res;
    res.reserve(s.size());
    qsizetype from = 0;
    while (from < s.size()) {
        const qsizetype close = s.indexOf(QLatin1String("/>"), from);
        if (close < 0)
            break;
        const qsizetype open = s.lastIndexOf(QLatin1Char('<'), close);
        // A "/>" outside a tag is copied as it stands: when the last "<" before it lies before
        // from, or a ">" stands between that "<" and the "/>".
        if (open < from || s.indexOf(QLatin1Char('>'), open) < close) {
            res += s.mid(from, close + 2 - from);
            from = close + 2;
            continue;
        }
        const QString tag = s.mid(open, close + 2 - open);
        qsizetype nameEnd = 1;
        while (nameEnd < tag.size() - 2 && tag.at(nameEnd) != QLatin1Char(' ') && !isLineBreakOrTab(tag.at(nameEnd)))
            ++nameEnd;
        const QString name = tag.mid(1, nameEnd - 1);
        res += s.mid(from, open - from);
        // Example with content x: "<br/>" gives "<br>x</br>" and "<a n="1"/>" gives "<a
        // n="1">x</a>"; the name ends at a blank, line break or TAB.
        res += tag.left(tag.size() - 2) + QLatin1Char('>') + content + QLatin1String("</") + name + QLatin1Char('>');
        from = close + 2;
    }
    res += s.mid(from);
    return res;
}
