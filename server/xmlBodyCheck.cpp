/*
 * Checks request text before it reaches the database server. refusedBodyText decodes the body as
 * strict UTF-8 and rejects the first character XML cannot hold. refusedXmlBody then inspects the
 * decoded text for a non-UTF-8 encoding declaration, a document type declaration or XInclude. Each
 * refusal is returned as a message, and an empty string means the text passes. withCharRefs exists
 * only so that the XInclude test also sees names spelt with numeric references.
 */
#include "xmlBodyCheck.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {
// Numeric character references resolved, so that a namespace name spelt with them is seen.
QString withCharRefs(const QString& text)
{
    // Text with no "&#" cannot hold a reference, so it is returned unchanged without running the
    // regex.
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
        // A leading "x" selects hex, so "&#x49;" and "&#73;" both yield U+0049; a zero or a value
        // past U+10FFFF adds nothing, and the reference text is still skipped.
        const uint cp = n.startsWith(QLatin1Char('x')) ? n.mid(1).toUInt(&ok, 16) : n.toUInt(&ok, 10);
        if (ok && cp > 0 && cp < 0x110000)
            out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}
} // namespace

qsizetype firstNonXmlChar(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // Fast path for the common range U+0020..U+D7FF; the later tests only handle controls,
        // surrogates and U+E000 and above.
        if (u >= 0x20 && u < 0xD800)
            continue;
        if (u == '\t' || u == '\n' || u == '\r')
            continue;
        // A high surrogate followed by a low one is a valid pair: both units are skipped. A lone
        // high surrogate, or a low one alone (below U+E000), falls through and is reported.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
            continue;
        }
        if (u >= 0xE000 && u != 0xFFFE && u != 0xFFFF)
            continue;
        return i;
    }
    return -1;
}

bool decodeUtf8(const QByteArray& bytes, QString* text)
{
    // Stateless decoding with hasError makes any invalid or truncated sequence fail the whole body
    // instead of being replaced silently.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *text = utf8.decode(bytes);
    return !utf8.hasError();
}

QString nonXmlCharMessage(const QString& what, QStringView text, qsizetype i)
{
    // The position is 1-based and the code unit is printed as four hex digits, e.g. a U+0001 at
    // index 1 gives "U+0001 at character 2".
    return QStringLiteral("%1 holds a character XML does not allow (U+%2 at character %3)")
        .arg(what)
        .arg(uint(text[i].unicode()), 4, 16, QLatin1Char('0'))
        .arg(i + 1);
}

QString refusedBodyText(const QByteArray& body, QString* text)
{
    // Another encoding (UTF-16, EBCDIC, ...) could spell the markup so that no check sees it.
    if (!decodeUtf8(body, text))
        return QStringLiteral("request bodies must be UTF-8 XML");
    const qsizetype bad = firstNonXmlChar(*text);
    if (bad >= 0)
        return nonXmlCharMessage(QStringLiteral("the request body"), *text, bad);
    return {};
}

QString refusedXmlBody(const QString& text)
{
    static const QRegularExpression decl(QStringLiteral("^\\s*<\\?xml[^?]*encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    // the whole declaration, however many blanks it holds ([^?] ends at its "?>")
    const auto m = decl.match(text);
    // Only a declared encoding other than utf-8/utf8 (any case) is refused; a body with no
    // declaration, or one without an encoding, passes this test.
    if (m.hasMatch() && m.captured(1).compare(QLatin1String("utf-8"), Qt::CaseInsensitive) != 0
        && m.captured(1).compare(QLatin1String("utf8"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("request bodies must be UTF-8 XML");
    if (text.contains(QLatin1String("<!DOCTYPE")))
        return QStringLiteral("document type declarations are not accepted");
    // References are resolved first, so "X&#x49;nclude" is caught as well as the plain spelling.
    if (withCharRefs(text).contains(QLatin1String("XInclude")))
        return QStringLiteral("XInclude is not accepted");
    return {};
}
