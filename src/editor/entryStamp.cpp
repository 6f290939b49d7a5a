/*
 * Builds a dated change record from a template and places it before the closing tag of an entry's
 * root element. changeRecord fills in the placeholders and, for a real status, a status feature.
 * rootElementName finds the first start tag that is not inside a comment. addStatus combines the
 * two: it returns the record or an empty string, and it edits the caller's text in place only when
 * editingPage is set.
 */
#include "entryStamp.h"

#include <QRegularExpression>
#include <QStringList>


QString changeRecord(const QString& templ, const QString& status, const QString& user, const QString& today)
{
    QString r = templ;
    r.replace(QStringLiteral("{date}"), today);
    r.replace(QStringLiteral("{who}"), user);
    // "(status)" leaves the record without a status feature; any other status goes before every
    // "</fs>" in the template, since replace changes all occurrences.
    if (status != statusWithoutValue) {
        const QString feature = QStringLiteral("<f name=\"status\"><symbol value=\"%1\"/></f>").arg(status);
        r.replace(QStringLiteral("</fs>"), feature + QStringLiteral("</fs>"));
    }
    return r;
}

QString rootElementName(const QString& text)
{
    // The first character may not be '?', '!', '/', whitespace or '>', so declarations, processing
    // instructions and end tags are passed over. Example: "<?xml version='1.0'?><entry id='a'>"
    // captures "entry".
    static const QRegularExpression startTag(QStringLiteral("<([^?!/\\s>][^\\s/>]*)"));
    int from = 0;
    while (true) {
        const QRegularExpressionMatch m = startTag.match(text, from);
        if (!m.hasMatch())
            return {};
        // A start tag inside a comment does not count.
        const int commentOpen = text.lastIndexOf(QStringLiteral("<!--"), m.capturedStart());
        if (commentOpen >= 0 && text.indexOf(QStringLiteral("-->"), commentOpen) > m.capturedStart()) {
            from = text.indexOf(QStringLiteral("-->"), commentOpen) + 3;
            continue;
        }
        return m.captured(1);
    }
}

QString addStatus(bool flag, const QString& templ, QString& text, const QString& status, const QString& user,
                  const QString& today, bool editingPage)
{
    if (!flag || status.trimmed().isEmpty() || status == statusNone)
        return {};
    const QString r = changeRecord(templ, status, user, today);
    const QString root = rootElementName(text);
    if (root.isEmpty() || root == QStringLiteral("teiHeader"))
        return {};
    // A record already in the text is returned without a second copy; off the editing pages the
    // record is returned and the text is left untouched.
    if (text.contains(r) || !editingPage)
        return r;

    text.replace(QStringLiteral("</cit></cit>"), QStringLiteral("</cit>\r\n   </cit>"));

    const QString closing = QStringLiteral("</") + root + QLatin1Char('>');
    // Lines keep their own line ends so that the text is rebuilt exactly.
    QStringList lines;
    // Each line keeps its '\n' (and a preceding '\r'), so join(QString()) rebuilds the text byte
    // for byte.
    int start = 0;
    while (start < text.size()) {
        int nl = text.indexOf(QLatin1Char('\n'), start);
        int end = nl < 0 ? text.size() : nl + 1;
        lines << text.mid(start, end - start);
        start = end;
    }
    // Only the last 20 lines are searched: with 50 lines, indices 49 down to 30. A closing tag
    // above them leaves the text as it was and returns empty.
    const int stop = qMax(0, lines.size() - 20);
    for (int i = lines.size() - 1; i >= stop; --i) {
        if (lines[i].contains(closing)) {
            lines[i].replace(closing, QStringLiteral("   ") + r + QStringLiteral("\r\n") + closing);
            text = lines.join(QString());
            return r;
        }
    }
    return {};
}
