/*
 * Numbers the elements of an entry text and finds a numbered element again in the raw text.
 * numbered rewrites every element's "cnt" through the parsed document, a callback choosing each
 * number. elementOfNumber scans the characters with scanTag instead, so its positions refer to the
 * text as given.
 */
#include "entryNumbers.h"

#include "xmltext.h"

namespace {

template <typename Number>
QString numbered(const QString& text, Number number)
{
    const XmlDocument doc = cxd(text);
    if (doc.hasParseError())
        return text;
    int i = 0;
    for (const XmlNode& e : sns(doc, QStringLiteral("//*")))
        setAttVal(e, QStringLiteral("cnt"), QString::number(number(i++)));
    return doc.xml();
}

enum class Tag { Start, End, Empty, Other };

// The markup item at the "<" at i: its kind and the position just after it; end is -1 when it
// does not close.
Tag scanTag(const QString& s, int i, int& end)
{
    auto after = [&](const QString& closing) {
        const int k = int(s.indexOf(closing, i + 1));
        return k < 0 ? -1 : k + int(closing.size());
    };
    if (s.mid(i, 4) == QLatin1String("<!--")) {
        end = after(QStringLiteral("-->"));
        return Tag::Other;
    }
    if (s.mid(i, 9) == QLatin1String("<![CDATA[")) {
        end = after(QStringLiteral("]]>"));
        return Tag::Other;
    }
    if (s.mid(i, 2) == QLatin1String("<?")) {
        end = after(QStringLiteral("?>"));
        return Tag::Other;
    }
    QChar quote;
    // Quotes are tracked so a ">" inside an attribute value, as in <a t='>'>, does not end the
    // tag.
    for (int k = i + 1; k < s.size(); ++k) {
        const QChar c = s.at(k);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            end = k + 1;
            if (s.at(i + 1) == QLatin1Char('!'))
                return Tag::Other;
            if (s.at(i + 1) == QLatin1Char('/'))
                return Tag::End;
            // A "/" just before the ">" marks an empty tag such as <b/>.
            return s.at(k - 1) == QLatin1Char('/') ? Tag::Empty : Tag::Start;
        }
    }
    end = -1;
    return Tag::Other;
}

} // namespace

QString addNodeNumbers(const QString& text)
{
    return numbered(text, [](int i) { return i; });
}

QString addCntIDs2Numbers(const QString& text, int n)
{
    return numbered(text, [n](int) { return n; });
}

ElementSpan elementOfNumber(const QString& text, int n)
{
    ElementSpan span;
    if (n < 0)
        return span;
    // count is the number of the last start or empty tag seen, and depth counts open elements
    // inside the found one so nested tags pair up: in "<a><b/><c></c></a>", n 2 gives start 7 and
    // length 7, and n 1 gives the empty <b/> at 3 with length 4.
    int count = -1;
    int depth = 0;
    for (int i = int(text.indexOf(QLatin1Char('<'))); i >= 0 && i < text.size();) {
        int end = -1;
        const Tag tag = scanTag(text, i, end);
        // An unclosed tag or comment fails the whole search rather than guessing a span.
        if (end < 0)
            return ElementSpan();
        if (span.start < 0) {
            if ((tag == Tag::Start || tag == Tag::Empty) && ++count == n) {
                span.start = i;
                if (tag == Tag::Empty) {
                    span.length = end - i;
                    return span;
                }
                depth = 1;
            }
        } else if (tag == Tag::Start) {
            ++depth;
        } else if (tag == Tag::End && --depth == 0) {
            span.length = end - span.start;
            return span;
        }
        i = int(text.indexOf(QLatin1Char('<'), end));
    }
    return ElementSpan();
}
