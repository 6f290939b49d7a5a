#include "xmlBodyCheck.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {
// Numeric character references resolved, so that a namespace name spelt with them is seen.
QString withCharRefs(const QString& text)
{
    if (!text.contains(QLatin1String("&#")))
        return text;
    static const QRegularExpression ref(QStringLiteral("&#(x[0-9a-fA-F]+|[0-9]+);"));
    QString out;
    qsizetype last = 0;
    for (auto it = ref.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        const QString n = m.captured(1);
        bool ok = false;
        const uint cp = n.startsWith(QLatin1Char('x')) ? n.mid(1).toUInt(&ok, 16) : n.toUInt(&ok, 10);
        if (ok && cp > 0 && cp < 0x110000)
            out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}
} // namespace

QString refusedXmlBody(const QByteArray& body)
{
    // Another encoding (UTF-16, EBCDIC, ...) could spell the markup so that no byte check sees it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    if (utf8.hasError())
        return QStringLiteral("request bodies must be UTF-8 XML");
    static const QRegularExpression decl(QStringLiteral("^\\s*<\\?xml[^?]*encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    // the whole declaration, however many blanks it holds ([^?] ends at its "?>")
    const auto m = decl.match(text);
    if (m.hasMatch() && m.captured(1).compare(QLatin1String("utf-8"), Qt::CaseInsensitive) != 0
        && m.captured(1).compare(QLatin1String("utf8"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("request bodies must be UTF-8 XML");
    if (text.contains(QLatin1String("<!DOCTYPE")))
        return QStringLiteral("document type declarations are not accepted");
    if (withCharRefs(text).contains(QLatin1String("XInclude")))
        return QStringLiteral("XInclude is not accepted");
    return {};
}
