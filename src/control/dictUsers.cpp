/*
 * Handles dictionary users on the BaseX server. newUserRefusal checks the input before anything is
 * sent. createDictUser stores the user with a SHA-256 hash of the password and then returns the
 * fresh listing from listDictUsers. combineUsers needs no server: it crosses pasted user lines
 * with dictionary names into <user> elements carrying one shared timestamp.
 */
#include "dictUsers.h"

#include "dbList.h"
#include "locksAndUsers.h"
#include "sha256.h"
#include "timeutil.h"

#include <QRegularExpression>

namespace {

QStringList nonBlankLines(const QString& text)
{
    QStringList out;
    for (const QString& l : text.split(QRegularExpression(QStringLiteral("\r?\n"))))
        if (!l.trimmed().isEmpty())
            out << l;
    return out;
}

} // namespace

// An empty result means the input is accepted. The checks run in order user, password, dictionary,
// and a blank dictionary name passes.
QString newUserRefusal(const QString& user, const QString& password, const QString& dict)
{
    if (user.trimmed().isEmpty())
        return QStringLiteral("I need a user");
    if (password.isEmpty())
        return QStringLiteral("PW needed.");
    if (!dict.trimmed().isEmpty() && !isDatabaseName(dict.trimmed()))
        return QStringLiteral("Not a dictionary name: ") + dict.trimmed();
    return QString();
}

QString listDictUsers(HttpClient& http, const QString& host, const QString& dict, const QString& adminUser,
                      const QString& adminPassword)
{
    AdminAuth auth(http, adminUser, adminPassword);
    // Reads the user list from "<host>/vrn_users/<dict>" while the admin credentials are held by
    // auth.
    return http.get(hostAddress(host) + QStringLiteral("/vrn_users/") + dict.trimmed());
}

QString createDictUser(HttpClient& http, const QString& host, const QString& dict, const QString& type,
                       const QString& user, const QString& password, const QString& adminUser,
                       const QString& adminPassword, const std::function<void(const QString&)>& log)
{
    const QString answer = addDictUser(http, hostAddress(host), QStringLiteral("vrn_users"), dict.trimmed(), user.trimmed(),
                                       sha256Encrypt(password), type, log, adminUser, adminPassword);
    // The server's answer to the addition goes to the log, and the listing that follows is what
    // the caller gets.
    if (log)
        log(answer);
    return listDictUsers(http, host, dict, adminUser, adminPassword);
}

QString combineUsers(const QString& userLines, const QString& dictLines, const QDateTime& now)
{
    const QString dt = NormalizedDTISO(now);
    QString out;
    // Every dictionary is paired with every user line: two dictionaries and three users give six
    // elements, all with the same dt.
    for (const QString& dict : nonBlankLines(dictLines)) {
        for (const QString& line : nonBlankLines(userLines)) {
            const int tab = line.indexOf(QLatin1Char('\t'));
            const QString name = (tab < 0 ? line : line.left(tab)).trimmed();
            // A line "anna<TAB>secret" yields the name anna and a hash of "secret". A line without
            // a tab yields an empty password, which is still hashed.
            const QString pw = tab < 0 ? QString() : line.mid(tab + 1).trimmed();
            // Name and dictionary are HTML-escaped for the attribute values, and every record gets
            // type "su".
            out += QStringLiteral("\r\n<user name=\"%1\" dict=\"%2\" type=\"su\" pw=\"%3\" dt=\"%4\"/>")
                       .arg(name.toHtmlEscaped(), dict.trimmed().toHtmlEscaped(), sha256Encrypt(pw), dt);
        }
    }
    return out;
}
