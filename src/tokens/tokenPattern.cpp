/*
 * Turns the blank-separated search pattern into terms and tests token item texts against them.
 * parse() gives each term a field number, an optional attribute name, a comparison kind and its
 * text, and stops at the first error. matches() splits the item text at TABs. matchesFields() then
 * requires every term to hold on its field, after taking an attribute value or an XML field's text
 * where that applies, and compare() performs the single test.
 */
#include "tokenPattern.h"

#include "xmltext.h"

TokenPattern TokenPattern::parse(const QString& pattern)
{
    TokenPattern p;
    const QStringList terms = pattern.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The term count is checked before any term is parsed.
    if (terms.size() > maxPositions) {
        p.m_error = QStringLiteral("More than %1 terms").arg(maxPositions);
        return p;
    }
    int next = 0;
    for (QString s : terms) {
        Term t;
        t.field = next;
        if (s.startsWith(QLatin1Char('('))) {
            const int close = s.indexOf(QLatin1Char(')'));
            bool ok = false;
            // For "(3)abc", close is 2, "3" parses to n 3, giving field 2 and the text "abc". A
            // missing ")" or an empty "()" fails the number check.
            const int n = close > 0 ? s.mid(1, close - 1).toInt(&ok) : 0;
            if (!ok || n < 1 || n > maxPositions) {
                p.m_error = QStringLiteral("Not a field number: ") + s;
                return p;
            }
            t.field = n - 1;
            s = s.mid(close + 1);
        }
        // The next term without a prefix takes the following field, so "(3)a b" tests the 0-based
        // fields 2 and 3.
        next = t.field + 1;
        const int eq = s.indexOf(QLatin1Char('='));
        // Because eq must be greater than 0, a leading "=" stays part of the text; stars are
        // removed from the attribute name.
        if (eq > 0) {
            t.attribute = s.left(eq).remove(QLatin1Char('*'));
            s = s.mid(eq + 1);
        }
        const bool lead = s.startsWith(QLatin1Char('*'));
        // The size check keeps a lone "*" from counting as trailing, so it becomes EndsWith with
        // empty text, which matches any value.
        const bool trail = s.size() > 1 && s.endsWith(QLatin1Char('*'));
        t.kind = lead && trail ? Kind::Contains : trail ? Kind::StartsWith : lead ? Kind::EndsWith : Kind::Equals;
        // Inner stars are removed too, so "a*b" is an Equals test for "ab".
        s.remove(QLatin1Char('*'));
        t.text = s;
        p.m_terms.append(t);
    }
    return p;
}

static bool equalsAsciiCaseless(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        QChar x = a[i], y = b[i];
        if (x == y)
            continue;
        // Only A to Z are folded, so for equality "É" and "é" still differ.
        auto lower = [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() + 32) : c; };
        if (lower(x) != lower(y))
            return false;
    }
    return true;
}

bool TokenPattern::compare(const Term& t, const QString& value, bool cs)
{
    if (t.kind == Kind::Equals)
        return cs ? value == t.text : equalsAsciiCaseless(value, t.text);
    // The other kinds use Qt's case-insensitive comparison, which covers all letters.
    const Qt::CaseSensitivity c = cs ? Qt::CaseSensitive : Qt::CaseInsensitive;
    switch (t.kind) {
    case Kind::StartsWith:
        return value.startsWith(t.text, c);
    case Kind::EndsWith:
        return value.endsWith(t.text, c);
    default:
        return value.contains(t.text, c);
    }
}

bool TokenPattern::matchesFields(const QStringList& fields, bool cs) const
{
    for (const Term& t : m_terms) {
        // A term for a field the item lacks sees an empty value, which only tests accepting empty
        // text, such as "*", pass.
        const QString field = t.field < fields.size() ? fields[t.field] : QString();
        QString value;
        if (!t.attribute.isEmpty()) {
            // "name=" with nothing after it matches nothing.
            if (t.text.isEmpty())
                return false;
            // The value runs from the first occurrence of name=" up to the next quote, or to the
            // field's end if there is none. For a field holding ana="NOUN", the term "ana=N*"
            // tests "NOUN" and matches.
            const QString start = t.attribute + QLatin1String("=\"");
            const int at = field.indexOf(start);
            if (at < 0)
                return false;
            const int from = at + start.size();
            const int end = field.indexOf(QLatin1Char('"'), from);
            value = field.mid(from, end < 0 ? -1 : end - from);
        } else if (field.startsWith(QLatin1Char('<'))) {
            // A field starting with "<" is compared by its document element's text; if it does not
            // parse, the raw field is compared.
            const XmlDocument doc = cxd(field);
            value = doc.hasParseError() ? field : doc.documentElement().text();
        } else {
            value = field;
        }
        if (!compare(t, value, cs))
            return false;
    }
    return true;
}

bool TokenPattern::matches(const QString& itemText, bool cs) const
{
    return matchesFields(itemText.split(QLatin1Char('\t')), cs);
}
