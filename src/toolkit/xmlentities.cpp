/*
 * Escapes and unescapes the five predefined XML entities with single passes over a string.
 * escapeXml is the one character loop behind the three escaping functions, which differ only in
 * whether the quotation mark and the apostrophe are replaced. The other functions each work on the
 * whole string alone and share no state.
 */
#include "xmlentities.h"

#include <QRegularExpression>

namespace {

// "&", "<" and ">" always; the quotation mark and the apostrophe when asked for.
QString escapeXml(const QString& s, bool quot, bool apos)
{
    QString res;
    // Escaped output is never shorter than the input, so this is a lower bound; each entity
    // written grows the string further.
    res.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '&': res += QLatin1String("&amp;"); break;
        case '<': res += QLatin1String("&lt;"); break;
        case '>': res += QLatin1String("&gt;"); break;
        case '"':
            if (quot)
                res += QLatin1String("&quot;");
            else
                res += c;
            break;
        case '\'':
            if (apos)
                res += QLatin1String("&apos;");
            else
                res += c;
            break;
        default: res += c;
        }
    }
    return res;
}

} // namespace

QString char2xmlEntity(const QString& s) { return escapeXml(s, true, true); }

QString escapeXmlText(const QString& s) { return escapeXml(s, false, false); }

QString escapeXmlAttribute(const QString& s) { return escapeXml(s, true, false); }

QString xmlEntity2Ansi(const QString& s)
{
    // QString::replace works in one left-to-right pass and never rescans what it inserted,
    // so each round undoes exactly one level of escaping.
    QString res = s;
    // Example: "&amp;amp;lt;" becomes "&amp;lt;", then "&lt;", the third round finds nothing, and
    // the "&lt;" step below gives "<".
    for (int round = 0; round < 3; ++round)
        res.replace(QLatin1String("&amp;"), QLatin1String("&"));
    res.replace(QLatin1String("&lt;"), QLatin1String("<"));
    res.replace(QLatin1String("&gt;"), QLatin1String(">"));
    res.replace(QLatin1String("&apos;"), QLatin1String("'"));
    res.replace(QLatin1String("&quot;"), QLatin1String("\""));
    return res;
}

QString ensureAmp(const QString& s)
{
    QString res;
    res.reserve(s.size() + 8);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // Only "&amp;" is spared: "&lt;" becomes "&amp;lt;", and mid clamps at the end, so a
        // trailing "&am" is escaped too.
        if (c == QLatin1Char('&') && QStringView(s).mid(i, 5) != QLatin1String("&amp;"))
            res += QLatin1String("&amp;");
        else
            res += c;
    }
    return res;
}

QString escapeBareAmpersands(const QString& s)
{
    static const QRegularExpression reference(
        QStringLiteral("&(?:amp|lt|gt|quot|apos|#[0-9]+|#x[0-9A-Fa-f]+);"));
    QString res;
    res.reserve(s.size() + 8);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // The match is anchored at i, so only a reference starting at this very "&" keeps it: "a &
        // b &lt; &#60;" gives "a &amp; b &lt; &#60;", while "&AMP;" is escaped because the names
        // are matched case-sensitively.
        if (c == QLatin1Char('&') && !reference.match(s, i, QRegularExpression::NormalMatch,
                                                      QRegularExpression::AnchorAtOffsetMatchOption).hasMatch())
            res += QLatin1String("&amp;");
        else
            res += c;
    }
    return res;
}

bool isXMLEntity(const QString& s)
{
    const QString t = s.trimmed();
    // Compared ignoring case, so " &AMP; " counts, although xmlEntity2Ansi leaves that spelling as
    // it is.
    for (const char* e : {"&amp;", "&lt;", "&apos;", "&quot;", "&gt;"}) {
        if (t.compare(QLatin1String(e), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
