/*
 * Splits each line of XML into coloured spans and carries whatever is still open across lines
 * through the block state. scanXmlLine is a small state machine: it starts from the state the
 * previous line left, walks the line once, appends spans through SpanBuilder, and hands back the
 * state for the next line. XmlHighlighter calls it for each block and applies one text format per
 * token, each tagged with its token number. It then lays a script font over Arabic-script ranges
 * and stores the final state. tokenAt later reads the tag back from the block's layout.
 */
#include "xmlHighlighter.h"

#include "scriptFonts.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// What is open at a line end (the block state).
enum State {
    // sText must stay 0 and sDeclaration last, because scanXmlLine resets any state outside that
    // range to sText.
    sText = 0,
    sTagStart,  // after "<" or "</", the element name follows
    sInTag,     // after the element name: attributes, "=", values, until ">"
    sValueDq,   // inside a value in double quotes
    sValueSq,   // inside a value in single quotes
    sComment,
    sCData,
    sPI,
    sDeclaration,
};

// High and low surrogates count as name characters, so a character outside the basic plane, stored
// as a surrogate pair, stays inside one name.
bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char(':') || c.isHighSurrogate(); }

bool isNameChar(QChar c)
{
    return isNameStart(c) || c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.') || c.isMark() ||
           c.isLowSurrogate() || c == QChar(0xB7);
}

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool isHexDigit(QChar c)
{
    return isAsciiDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

class SpanBuilder {
public:
    void add(int start, int length, XmlToken t)
    {
        if (length <= 0)
            return;
        // Adjacent spans of the same token are merged: add(0, 3, Text) followed by add(3, 2, Text)
        // leaves one span (0, 5).
        if (!spans.isEmpty() && spans.last().token == t && spans.last().start + spans.last().length == start)
            spans.last().length += length;
        else
            spans.append({start, length, t});
    }
    QList<XmlSpan> spans;
};

// Length of a reference "&...;" at i, or 0 when there is none.
int referenceLength(const QString& s, int i)
{
    // Examples: "&amp;" gives 5, "&#x1F;" gives 6, and "&#;" or "&amp" without a ';' give 0.
    int j = i + 1;
    const int n = int(s.size());
    if (j < n && s.at(j) == QLatin1Char('#')) {
        ++j;
        const bool hex = j < n && (s.at(j) == QLatin1Char('x') || s.at(j) == QLatin1Char('X'));
        if (hex)
            ++j;
        const int digits = j;
        while (j < n && (hex ? isHexDigit(s.at(j)) : isAsciiDigit(s.at(j))))
            ++j;
        // No digits after "&#" or "&#x" means there is no reference.
        if (j == digits)
            return 0;
    } else {
        if (j >= n || !isNameStart(s.at(j)))
            return 0;
        while (j < n && isNameChar(s.at(j)))
            ++j;
    }
    return j < n && s.at(j) == QLatin1Char(';') ? j + 1 - i : 0;
}

// Scans to the end of a construct that closes with `close`; returns the index after it, or the
// line length when the construct goes on past the line (then `open` stays true).
int scanTo(const QString& s, int from, QLatin1StringView close, bool& open)
{
    // Example: "abc-->x" from 0 with "-->" finds it at 3 and returns 6, with open false.
    const qsizetype k = s.indexOf(close, from);
    open = k < 0;
    return open ? int(s.size()) : int(k + close.size());
}

} // namespace

QList<XmlSpan> scanXmlLine(const QString& s, int& state)
{
    SpanBuilder out;
    const int n = int(s.size());
    int i = 0;
    // previousBlockState is -1 for the first block, which this check turns into sText.
    if (state < sText || state > sDeclaration)
        state = sText;
    // Example: `<a href="x` gives Tag (0, 2), Text (2, 1), AttributeName (3, 4), Tag (7, 1) and
    // AttributeValue (8, 2), and leaves sValueDq for the next line.
    while (i < n) {
        bool open = false;
        switch (state) {
        case sComment:
        case sCData:
        case sPI:
        case sDeclaration: {
            // A construct that may run over several lines: everything up to its terminator.
            struct Section {
                QLatin1StringView close;
                XmlToken token;
            };
            static const Section comment{QLatin1StringView("-->"), XmlToken::Comment};
            static const Section cdata{QLatin1StringView("]]>"), XmlToken::CData};
            static const Section pi{QLatin1StringView("?>"), XmlToken::ProcessingInstruction};
            static const Section declaration{QLatin1StringView(">"), XmlToken::Declaration};
            // This resumes a construct left open on an earlier line, whose opener was coloured
            // there; its close marks the end of the span.
            const Section& sec = state == sComment ? comment : state == sCData ? cdata : state == sPI ? pi : declaration;
            const int end = scanTo(s, i, sec.close, open);
            out.add(i, end - i, sec.token);
            i = end;
            if (!open)
                state = sText;
            break;
        }
        case sValueDq:
        case sValueSq: {
            const QChar q = state == sValueDq ? QLatin1Char('"') : QLatin1Char('\'');
            // A quote of the other kind does not close the value.
            const qsizetype k = s.indexOf(q, i);
            const int end = k < 0 ? n : int(k + 1);
            out.add(i, end - i, XmlToken::AttributeValue);
            i = end;
            // With no closing quote, the rest of the line is value and the state carries on to the
            // next line.
            if (k >= 0)
                state = sInTag;
            break;
        }
        case sTagStart: {
            int j = i;
            while (j < n && isNameChar(s.at(j)))
                ++j;
            if (j > i) {
                out.add(i, j - i, XmlToken::Tag);
                i = j;
                state = sInTag;
            } else if (s.at(i).isSpace()) {
                out.add(i, 1, XmlToken::Text);
                ++i;
            } else {
                // Any other character is not consumed here; sInTag handles it on the next pass.
                state = sInTag;
            }
            break;
        }
        case sInTag: {
            const QChar c = s.at(i);
            if (c == QLatin1Char('>')) {
                out.add(i, 1, XmlToken::Tag);
                ++i;
                state = sText;
            } else if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('>')) {
                out.add(i, 2, XmlToken::Tag);
                i += 2;
                state = sText;
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                out.add(i, 1, XmlToken::AttributeValue);
                ++i;
                state = c == QLatin1Char('"') ? sValueDq : sValueSq;
            } else if (c == QLatin1Char('=')) {
                out.add(i, 1, XmlToken::Tag);
                ++i;
            } else if (isNameChar(c)) {
                int j = i;
                while (j < n && isNameChar(s.at(j)))
                    ++j;
                out.add(i, j - i, XmlToken::AttributeName);
                i = j;
            } else if (c == QLatin1Char('<')) {
                // A tag that was never closed: start over with the new one.
                state = sText;
            } else {
                // Stray characters, including the spaces between attributes, are coloured as Text.
                out.add(i, 1, XmlToken::Text);
                ++i;
            }
            break;
        }
        default: { // sText
            const QChar c = s.at(i);
            if (c == QLatin1Char('<')) {
                const QStringView rest = QStringView(s).mid(i);
                // "<!--" and "<![CDATA[" are tested before the general "<!", which would otherwise
                // take them as declarations.
                if (rest.startsWith(QLatin1StringView("<!--"))) {
                    const int end = scanTo(s, i + 4, QLatin1StringView("-->"), open);
                    out.add(i, end - i, XmlToken::Comment);
                    i = end;
                    state = open ? sComment : sText;
                } else if (rest.startsWith(QLatin1StringView("<![CDATA["))) {
                    const int end = scanTo(s, i + 9, QLatin1StringView("]]>"), open);
                    out.add(i, end - i, XmlToken::CData);
                    i = end;
                    state = open ? sCData : sText;
                } else if (rest.startsWith(QLatin1StringView("<?"))) {
                    const int end = scanTo(s, i + 2, QLatin1StringView("?>"), open);
                    out.add(i, end - i, XmlToken::ProcessingInstruction);
                    i = end;
                    state = open ? sPI : sText;
                } else if (rest.startsWith(QLatin1StringView("<!"))) {
                    const int end = scanTo(s, i + 2, QLatin1StringView(">"), open);
                    out.add(i, end - i, XmlToken::Declaration);
                    i = end;
                    state = open ? sDeclaration : sText;
                } else {
                    // '<' or '</' is coloured as Tag, and the name is then scanned in sTagStart.
                    const int len = rest.startsWith(QLatin1StringView("</")) ? 2 : 1;
                    out.add(i, len, XmlToken::Tag);
                    i += len;
                    state = sTagStart;
                }
            } else if (c == QLatin1Char('&')) {
                const int len = referenceLength(s, i);
                // An '&' that starts no complete reference counts as one character of Text.
                out.add(i, qMax(len, 1), len > 0 ? XmlToken::Entity : XmlToken::Text);
                i += qMax(len, 1);
            } else {
                int j = i + 1;
                // Plain text runs up to the next '<' or '&', which need their own handling.
                while (j < n && s.at(j) != QLatin1Char('<') && s.at(j) != QLatin1Char('&'))
                    ++j;
                out.add(i, j - i, XmlToken::Text);
                i = j;
            }
            break;
        }
        }
    }
    // A name cut by the line end leaves the tag open; the name itself cannot go on.
    if (state == sTagStart && n > 0 && isNameChar(s.at(n - 1)))
        state = sInTag;
    return out.spans;
}

XmlHighlighter::XmlHighlighter(QTextDocument* document) : QSyntaxHighlighter(document)
{
    // The colours lexicographers know from the XML editors used so far.
    static const QColor colours[kXmlTokenCount] = {
        QColor(0, 0, 0),     // Text
        QColor(0, 0, 128),   // Tag
        QColor(0, 128, 128), // AttributeName
        QColor(127, 0, 127), // AttributeValue
        QColor(128, 128, 128), // Comment
        QColor(128, 0, 0),   // ProcessingInstruction
        QColor(153, 0, 0),   // CData
        QColor(128, 0, 128), // Entity
        QColor(0, 0, 128),   // Declaration
    };
    for (int k = 0; k < kXmlTokenCount; ++k) {
        // The token number goes into every format, so tokenAt can recover it from the layout.
        m_formats[size_t(k)].setProperty(kTokenProperty, k);
        m_formats[size_t(k)].setForeground(colours[k]);
    }
    m_formats[size_t(XmlToken::Comment)].setFontItalic(true);
}

void XmlHighlighter::setTokenColour(XmlToken t, const QColor& c)
{
    m_formats[size_t(t)].setForeground(c);
    // rehighlight runs over every block again, so the new colour shows at once.
    rehighlight();
}

void XmlHighlighter::highlightBlock(const QString& text)
{
    int state = previousBlockState();
    const QList<XmlSpan> spans = scanXmlLine(text, state);
    for (const XmlSpan& sp : spans)
        setFormat(sp.start, sp.length, m_formats[size_t(sp.token)]);
    // Persian and Arabic in a font made for the script, keeping the colour of each token.
    const QList<QTextLayout::FormatRange> arabic = arabicScriptRanges(text, document()->defaultFont());
    for (const QTextLayout::FormatRange& r : arabic) {
        for (const XmlSpan& sp : spans) {
            const int from = qMax(r.start, sp.start);
            const int to = qMin(r.start + r.length, sp.start + sp.length);
            if (from >= to)
                continue;
            // Starting from the token's format keeps its colour and the token tag, and only what
            // the script format sets is merged over it.
            QTextCharFormat f = m_formats[size_t(sp.token)];
            f.merge(r.format);
            setFormat(from, to - from, f);
        }
    }
    // The stored state lets the next line continue an open comment, value or tag;
    // QSyntaxHighlighter re-highlights the following block when this state changes.
    setCurrentBlockState(state);
}

XmlToken XmlHighlighter::tokenAt(int position) const
{
    const QTextDocument* doc = document();
    if (!doc)
        return XmlToken::Text;
    const QTextBlock block = doc->findBlock(position);
    if (!block.isValid() || !block.layout())
        return XmlToken::Text;
    const int inBlock = position - block.position();
    // These are the formats the highlighter left on the block's layout, positions counted from the
    // start of the block.
    const QList<QTextLayout::FormatRange> ranges = block.layout()->formats();
    for (const QTextLayout::FormatRange& r : ranges) {
        // The first range that covers the position and carries the tag wins; no such range gives
        // Text.
        if (inBlock >= r.start && inBlock < r.start + r.length && r.format.hasProperty(kTokenProperty))
            return XmlToken(r.format.intProperty(kTokenProperty));
    }
    return XmlToken::Text;
}
