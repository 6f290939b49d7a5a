/*
 * Rewrites a schema validator's report line by line: each line that carries a cvc- code,
 * optionally preceded by line:column, gets a plain sentence in front of it, and every other line
 * passes through trimmed. The sentence is chosen by the code's prefix and filled from the quoted
 * texts of the message. An "One of '{...}' is expected" list is reduced to bare element names
 * without duplicates, and at most twelve of them are shown.
 */
#include "validationReport.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// The element names of a "One of '{"ns":a, "ns":b}' is expected." list, namespaces dropped.
QStringList expectedNames(const QString& message)
{
    // The capture is greedy, so it runs to the last "}' is expected" in the message.
    static const QRegularExpression list(QStringLiteral("One of '\\{(.*)\\}' is expected"));
    const auto m = list.match(message);
    QStringList names;
    if (!m.hasMatch())
        return names;
    for (QString item : m.captured(1).split(QLatin1Char(','))) {
        item = item.trimmed();
        const qsizetype colon = item.lastIndexOf(QLatin1Char(':'));
        item = (colon >= 0 ? item.mid(colon + 1) : item).remove(QLatin1Char('"')).trimmed();
        if (!item.isEmpty() && !names.contains(item))
            names << item;
    }
    return names;
}

QString nameList(const QStringList& names)
{
    // With 15 names, 12 are shown and " … (3 more)" is appended.
    constexpr int shown = 12;
    QStringList l = names.mid(0, shown);
    for (QString& n : l)
        n = QLatin1Char('<') + n + QLatin1Char('>');
    QString s = l.join(QStringLiteral(", "));
    if (names.size() > shown)
        s += QStringLiteral(" … (%1 more)").arg(names.size() - shown);
    return s;
}

// The n-th text in single quotes of the message.
QString quoted(const QString& message, int n)
{
    static const QRegularExpression q(QStringLiteral("'([^']*)'"));
    int i = 0;
    // The counter rises once per match, so n is zero-based; a message with fewer quoted texts
    // gives an empty string.
    for (auto it = q.globalMatch(message); it.hasNext(); ++i) {
        const auto m = it.next();
        if (i == n)
            return m.captured(1);
    }
    return QString();
}

QString sentence(const QString& code, const QString& message, const QString& where)
{
    const QStringList expected = expectedNames(message);
    const QString wanted = expected.isEmpty() ? QString() : QStringLiteral(" Expected here: ") + nameList(expected) + QLatin1Char('.');
    const QString first = quoted(message, 0), second = quoted(message, 1);
    if (code.startsWith(QLatin1String("cvc-complex-type.2.4.a")))
        return QStringLiteral("Element <%1> is not allowed at this place%2.").arg(first, where) + wanted;
    if (code.startsWith(QLatin1String("cvc-complex-type.2.4.b")))
        return QStringLiteral("Element <%1> is not complete%2: an element is missing at its end.").arg(first, where) + wanted;
    if (code.startsWith(QLatin1String("cvc-complex-type.2.4.d")))
        return QStringLiteral("Element <%1> is not allowed at this place%2: no further element may follow here.").arg(first, where);
    if (code.startsWith(QLatin1String("cvc-complex-type.2.3")) || code.startsWith(QLatin1String("cvc-complex-type.2.1")))
        return QStringLiteral("Element <%1> may not hold text%2.").arg(first, where);
    if (code.startsWith(QLatin1String("cvc-complex-type.3.2.2")))
        return QStringLiteral("Attribute %1 is not allowed on element <%2>%3.").arg(first, second, where);
    // The message's first quoted text fills the attribute and its second the element, the reverse
    // of the placeholder order.
    if (code.startsWith(QLatin1String("cvc-complex-type.4")))
        return QStringLiteral("Element <%1> needs the attribute %2%3.").arg(second, first, where);
    if (code.startsWith(QLatin1String("cvc-elt.1")))
        return QStringLiteral("The schema knows no element <%1>%2.").arg(first, where);
    // The second quoted text is put in as it stands, as the set of allowed values.
    if (code.startsWith(QLatin1String("cvc-enumeration-valid")))
        return QStringLiteral("The value \"%1\" is not one of the allowed values%2: %3.").arg(first, where, second);
    // Takes the first three quoted texts as value, attribute and element.
    if (code.startsWith(QLatin1String("cvc-attribute.3")))
        return QStringLiteral("The value \"%1\" of attribute %2 on element <%3> is not valid%4.").arg(first, second, quoted(message, 2), where);
    if (code.startsWith(QLatin1String("cvc-id.2")))
        return QStringLiteral("The id \"%1\" is used more than once%2.").arg(first, where);
    if (code.startsWith(QLatin1String("cvc-datatype-valid")) || code.startsWith(QLatin1String("cvc-pattern-valid")) ||
        code.startsWith(QLatin1String("cvc-type")))
        return QStringLiteral("The value \"%1\" is not valid%2.").arg(first, where);
    // Any other cvc code still gets a sentence, with the place when the line gave one.
    return QStringLiteral("The entry does not follow the schema%1.").arg(where);
}

} // namespace

QString readableValidationReport(const QString& report)
{
    // Group 1 is the line and group 2 the column, optional together; group 3 is the code and group
    // 4 the rest of the message.
    static const QRegularExpression finding(QStringLiteral("^(?:(\\d+):(\\d+):\\s*)?(cvc-[A-Za-z0-9.\\-]+):\\s*(.*)$"));
    QStringList out;
    // CR is removed before splitting, so CRLF reports give the same lines, and blank lines are
    // dropped.
    for (const QString& raw : QString(report).remove(QLatin1Char('\r')).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString line = raw.trimmed();
        const auto m = finding.match(line);
        if (!m.hasMatch()) {
            out << line;
            continue;
        }
        const QString where = m.capturedLength(1) ? QStringLiteral(" (line %1, column %2)").arg(m.captured(1), m.captured(2)) : QString();
        // Below the sentence comes the validator's own line, indented by four spaces.
        out << sentence(m.captured(3), m.captured(4), where) + QStringLiteral("\n    ") + line;
    }
    return out.join(QStringLiteral("\n"));
}
