/*
 * Reads and writes the dictionary's profile record through the generic record requests, and tells
 * from a status answer whether the server knows the user.
 */
#include "profileRecord.h"

QString getDictProfile(HttpClient& http, const QString& rest, const QString& dict, const RequestLog& log)
{
    return getVRNRecord(http, rest, QStringLiteral("vrn"), dict + QStringLiteral("__prof"), QStringLiteral("profile"),
                        QStringLiteral("dictProfile"), log);
}

QString putDictProfile(HttpClient& http, const QString& rest, const QString& dict, const QString& text,
                       const QString& user, const QString& pw)
{
    return updateVRNRecord(http, rest, QStringLiteral("vrn"), dict + QStringLiteral("__prof"), QStringLiteral("profile"),
                           QStringLiteral("dictProfile"), text, user, pw);
}

bool isKnownUser(const QString& status)
{
    // Surrounding whitespace is ignored, so " ok\n" counts as known, but case is not: "OK" or "Su"
    // counts as a refusal.
    const QString s = status.trimmed();
    return s == QLatin1String("ok") || s == QLatin1String("su");
}
