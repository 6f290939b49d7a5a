/*
 * Splices cached records into an entry text in place of its example and multi-word-unit pointers.
 * It works on the raw text, not a parsed document, so everything else stays character for
 * character. copied marks how far the entry has been taken over.
 */
#include "inlineRecords.h"

#include "entryNumbers.h"
#include "linkCache.h"

#include <QRegularExpression>

namespace {

QString attributeOf(const QString& tag, const QString& name)
{
    // Matches name after whitespace with a double- or single-quoted value: for "target", '
    // target="#ex_01"' gives "#ex_01".
    const QRegularExpression re(QStringLiteral("\\s") + QRegularExpression::escape(name)
                                + QStringLiteral("\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"));
    const auto m = re.match(tag);
    if (!m.hasMatch())
        return QString();
    return m.capturedStart(1) >= 0 ? m.captured(1) : m.captured(2);
}

} // namespace

QString createEntryText(const QString& entry, const LinkCache& cache)
{
    // \G anchors the match at i, and the character required after "ptr" keeps names such as ptrGrp
    // out.
    static const QRegularExpression ptrTag(QStringLiteral("\\G<(?:[A-Za-z_][\\w.-]*:)?ptr[\\s/>][^>]*>"));
    QString out;
    out.reserve(entry.size());
    int copied = 0;
    for (int i = int(entry.indexOf(QLatin1Char('<'))); i >= 0; i = int(entry.indexOf(QLatin1Char('<'), i + 1))) {
        const auto m = ptrTag.match(entry, i);
        if (!m.hasMatch())
            continue;
        const QString tag = m.captured();
        const QString type = attributeOf(tag, QStringLiteral("type"));
        if (type != QLatin1String("example") && type != QLatin1String("multiWordUnit"))
            continue;
        const QString record = cache.record(linkTarget(attributeOf(tag, QStringLiteral("target"))));
        if (record.trimmed().isEmpty())
            continue;
        int end = int(m.capturedEnd());
        if (!tag.endsWith(QStringLiteral("/>"))) {
            const int close = int(entry.indexOf(QStringLiteral("ptr>"), end));
            if (close < 0)
                continue;
            end = close + 4;
        }
        const QString cnt = attributeOf(tag, QStringLiteral("cnt"));
        bool numberOk = false;
        const int n = cnt.toInt(&numberOk);
        out += QStringView(entry).mid(copied, i - copied);
        out += (numberOk ? addCntIDs2Numbers(record, n) : record).trimmed();
        copied = end;
        // Resumes past the replaced pointer, so nothing inside it is matched again.
        i = end - 1;
    }
    out += QStringView(entry).mid(copied);
    return out;
}
