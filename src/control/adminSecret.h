#pragma once
// The administrator password that Ctrl+F2 puts into the administration pages' password fields.
// It is the user's own setting, empty until they set it, and kept like the local server's
// credentials: in a file of its own that only the user may read, never in the settings store
// and never in the log. With none set, the local server's own administrator credentials (the
// file its start script writes) stand in, so the local server needs no typing.
#include <QString>

struct AdminCredentials {
    QString user;
    QString password;
};

// The file that holds the user's setting (below the user's configuration folder).
QString adminPasswordFile();
// The password the user set; empty when none.
QString storedAdminPassword();
// Sets (or, with an empty text, removes) the user's setting; false when it cannot be written.
bool storeAdminPassword(const QString& password);
// The local server's administrator ("user=" and "password=" lines of its credentials file in
// dataDir, the default data folder when empty).
AdminCredentials localServerAdmin(const QString& dataDir = QString());
// What Ctrl+F2 gives: the user's setting, else the local server's password.
QString builtInAdminPassword();
