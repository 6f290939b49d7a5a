#pragma once
// The dictionary's profile as stored on the server: the record "dictProfile" of type "profile"
// in the database <dict>__prof. Both raise HttpError when the server refuses.
#include "httpClient.h"
#include "recordRequests.h"

#include <QString>

// Reads it with the client's current "autho" header; the address goes to log first.
QString getDictProfile(HttpClient& http, const QString& rest, const QString& dict, const RequestLog& log = {});
// Stores text (the server lets only the dictionary's administrators); empty on success.
QString putDictProfile(HttpClient& http, const QString& rest, const QString& dict, const QString& text,
                       const QString& user, const QString& pw);
// A user the server knows for dict answers "su" or "ok"; anything else is a refusal.
bool isKnownUser(const QString& status);
