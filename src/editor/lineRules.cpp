/*
 * Parses one "from::to" rule line into a LineRule and applies it as a plain, case-sensitive
 * replacement.
 */
#include "lineRules.h"

namespace {

QString unescapeMarkup(QString s)
{
    return s.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
}

} // namespace

LineRule parseLineRule(const QString& line)
{
    LineRule r;
    QString s = line;
    if (s.contains(QStringLiteral("(doc)"))) {
        r.wholeEntry = true;
        // Every "(doc)" is removed before splitting.
        s.remove(QStringLiteral("(doc)"));
    }
    // Only the first "::" splits, so "a::b::c" gives from "a" and to "b::c".
    const int sep = s.indexOf(QStringLiteral("::"));
    r.from = sep < 0 ? s : s.left(sep);
    r.to = sep < 0 ? QString() : s.mid(sep + 2);
    // The escapes are read in this order and only in the from-text; markup entities are undone
    // afterwards in both parts.
    r.from.replace(QStringLiteral("\\b"), QStringLiteral(" "))
        .replace(QStringLiteral("\\r"), QStringLiteral("\r"))
        .replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    r.from = unescapeMarkup(r.from);
    r.to = unescapeMarkup(r.to);
    return r;
}

QString applyLineRule(const LineRule& rule, const QString& text)
{
    // Guards against an empty from-text, which would otherwise be replaced at every position.
    if (rule.from.isEmpty())
        return text;
    return QString(text).replace(rule.from, rule.to, Qt::CaseSensitive);
}

QString defaultLineRules() { return QStringLiteral("<doc>\r\n</doc>"); }
