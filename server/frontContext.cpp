#include "frontContext.h"

#include <QRegularExpression>

QString xqString(const QString& s)
{
    QString out = s;
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

QString mediaTypeForMethod(const QString& method)
{
    const QString m = method.trimmed().toLower();
    if (m.isEmpty() || m == QLatin1String("xml") || m == QLatin1String("basex") || m == QLatin1String("adaptive"))
        return QStringLiteral("application/xml");
    if (m == QLatin1String("html") || m == QLatin1String("xhtml"))
        return QStringLiteral("text/html");
    if (m == QLatin1String("json"))
        return QStringLiteral("application/json");
    if (m == QLatin1String("raw"))
        return QStringLiteral("application/octet-stream");
    return QStringLiteral("text/plain");
}

QString withoutFileNames(const QString& text)
{
    // file: URIs, and absolute paths of two or more steps standing on their own ("text/plain"
    // or "1/2" are no paths; "/rest" is no server file).
    static const QRegularExpression names(QStringLiteral(
        "file:[^\\s,;\"'<>]+|(?<![\\w.:/~-])/[^\\s,;:\"'<>()/]+(?:/[^\\s,;:\"'<>()/]+)+"));
    QString out = text;
    out.replace(names, QStringLiteral("…"));
    return out;
}
