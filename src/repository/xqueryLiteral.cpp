/*
 * Wraps text as a double-quoted XQuery string literal, escaping quotes and ampersands.
 */
#include "xqueryLiteral.h"

QString xqueryStringLiteral(const QString& s)
{
    QString body = s;
    body.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    body.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + body + QLatin1Char('"');
}
