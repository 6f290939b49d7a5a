/*
 * Keeps the administrator password. The user's own setting lives in an owner-only file below the
 * configuration folder, and the local server's credentials come from its data folder.
 * builtInAdminPassword prefers the user's setting and falls back to the server's password.
 */
#include "adminSecret.h"

#include "localServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Reads at most 4096 bytes as UTF-8; anything longer is cut, and a missing or unreadable file
// gives an empty string.
QString readSmallFile(const QString& fn)
{
    QFile f(fn);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.read(4096));
}

} // namespace

QString adminPasswordFile()
{
    // GenericConfigLocation is the user's configuration folder, for example ~/.config on Linux.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/varnel/admin-password");
}

QString storedAdminPassword() { return readSmallFile(adminPasswordFile()).trimmed(); }

bool storeAdminPassword(const QString& password)
{
    const QString fn = adminPasswordFile();
    // An empty password removes the file. It counts as success when no file existed.
    if (password.isEmpty())
        return !QFile::exists(fn) || QFile::remove(fn);
    // Creates the parent folder first; if that fails, the open below fails and false is returned.
    QDir().mkpath(QFileInfo(fn).absolutePath());
    QFile f(fn);
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // A new file is created owner-only (no moment with a wider mode); an older one is narrowed
    // before the secret is written into it.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate, ownerOnly))
        return false;
    if (!f.setPermissions(ownerOnly))
        return false;
    // Truncate drops any longer old password. The result is true only when the write did not fail
    // and the flush succeeded.
    return f.write(password.toUtf8()) >= 0 && f.flush();
}

AdminCredentials localServerAdmin(const QString& dataDir)
{
    const QString dir = dataDir.isEmpty() ? localServerDataDir() : dataDir;
    AdminCredentials c;
    // "user=" is 5 characters and "password=" is 9, so "password= abc \r" gives "abc", with
    // trimmed removing the CR of CRLF files. A later line overrides an earlier one.
    for (const QString& line : readSmallFile(dir + QStringLiteral("/admin-credentials")).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("user=")))
            c.user = line.mid(5).trimmed();
        else if (line.startsWith(QLatin1String("password=")))
            c.password = line.mid(9).trimmed();
    }
    return c;
}

QString builtInAdminPassword()
{
    const QString own = storedAdminPassword();
    // An empty or missing user setting falls back to the local server's password, which may itself
    // be empty.
    return own.isEmpty() ? localServerAdmin().password : own;
}
