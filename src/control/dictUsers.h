#pragma once
// Dictionary users from the "Users" page: create one, list a dictionary's users, and combine
// user lines with dictionary names into user records for the clipboard.
#include "httpClient.h"

#include <QDateTime>
#include <QString>

// Why a new user cannot be created (empty when it can): "I need a user", "PW needed.", or a
// dictionary name the server would not take.
QString newUserRefusal(const QString& user, const QString& password, const QString& dict);
// POST host/vrn_users with the user record (the password's SHA-256), then the dictionary's
// user list. Raises HttpError for a refusal.
QString createDictUser(HttpClient& http, const QString& host, const QString& dict, const QString& type,
                       const QString& user, const QString& password, const QString& adminUser,
                       const QString& adminPassword, const std::function<void(const QString&)>& log);
// GET host/vrn_users/dict with the administrator's credentials; raises HttpError.
QString listDictUsers(HttpClient& http, const QString& host, const QString& dict, const QString& adminUser,
                      const QString& adminPassword);
// For every dictionary line and every "name TAB password" line: a <user> element of type "su".
QString combineUsers(const QString& userLines, const QString& dictLines, const QDateTime& now);
