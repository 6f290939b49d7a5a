/*
 * Applies a style to an entry and lays out the result. Both texts are checked before transform,
 * and empty or rejected output becomes the error. When the entry's first start tag declares TEI as
 * its default namespace, teiAsDefault rewrites prefixed TEI declarations before formatXMLText lays
 * the text out.
 */
#include "transformStyle.h"

#include "fileutil.h"
#include "xmlformat.h"
#include "xmltext.h"

#include <QFileInfo>
#include <QRegularExpression>

QString styleFilePath(const QString& name)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return QString();
    // "entry.xsl" is relative, so it maps into the styles folder; an absolute path that does not
    // exist is mapped there as well.
    return QFileInfo(n).isAbsolute() && QFileInfo::exists(n) ? n : mkps({QStringLiteral("styles"), n});
}

namespace {

bool declaresTeiAsDefault(const QString& xml)
{
    // A start tag must begin with a letter or "_", so a leading "<?xml" declaration is passed
    // over.
    static const QRegularExpression firstStartTag(QStringLiteral("<[A-Za-z_][^>]*>"));
    const QString tag = firstStartTag.match(xml).captured();
    return tag.contains(QStringLiteral("xmlns=\"") + teiNamespaceUri() + QLatin1Char('"'))
           || tag.contains(QStringLiteral("xmlns='") + teiNamespaceUri() + QLatin1Char('\''));
}

// Prefixed TEI declarations become default ones where the result stays well-formed that way.
QString teiAsDefault(const QString& result)
{
    const QRegularExpression decl(QStringLiteral("xmlns:([A-Za-z_][\\w.-]*)=\"") + QRegularExpression::escape(teiNamespaceUri())
                                  + QStringLiteral("\""));
    QString changed = result;
    QStringList prefixes;
    for (auto it = decl.globalMatch(result); it.hasNext();)
        prefixes << it.next().captured(1);
    if (prefixes.isEmpty())
        return result;
    changed.replace(decl, QStringLiteral("xmlns=\"") + teiNamespaceUri() + QStringLiteral("\""));
    for (const QString& p : prefixes)
        changed.replace(QRegularExpression(QStringLiteral("(</?)") + QRegularExpression::escape(p) + QStringLiteral(":")),
                        QStringLiteral("\\1"));
    return wf__(changed) ? changed : result;
}

} // namespace

StyleResult transformEntryWithStyle(const QString& entry, const QString& style)
{
    StyleResult r;
    if (!wf__(style)) {
        r.error = QStringLiteral("Style is not wellformed");
        return r;
    }
    if (!wf__(entry)) {
        r.error = QStringLiteral("Not wellformed.");
        return r;
    }
    const QString out = transform(entry, style);
    if (out.trimmed().isEmpty()) {
        r.error = lastTransformErrors().trimmed();
        if (r.error.isEmpty())
            r.error = QStringLiteral("The style gave no result.");
        return r;
    }
    if (!wf__(out)) {
        r.error = out;
        return r;
    }
    r.text = formatXMLText(declaresTeiAsDefault(entry) ? teiAsDefault(out) : out).trimmed();
    return r;
}
