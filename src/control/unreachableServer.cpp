/*
 * Builds the text shown when a profile's dictionary server does not answer. The advice depends on
 * whether the address's host is this machine.
 */
#include "unreachableServer.h"

#include <QRegularExpression>
#include <QUrl>

bool isLocalServerAddress(const QString& address)
{
    const QString host = QUrl::fromUserInput(address.trimmed()).host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    static const QRegularExpression loopbackV4(QStringLiteral("^127\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    // QUrl gives an IPv6 host without brackets, so "::1" compares directly. The IPv4 pattern
    // checks only the shape "127." plus three groups of up to three digits.
    return host == QLatin1String("::1") || loopbackV4.match(host).hasMatch();
}

QString unreachableServerMessage(const QString& address, const QString& reason, const QString& startScript)
{
    const QString where = address.trimmed().isEmpty() ? QStringLiteral("the dictionary server")
                                                      : QStringLiteral("the dictionary server at ") + address.trimmed();
    QString s = QStringLiteral("Cannot reach ") + where;
    if (!reason.trimmed().isEmpty())
        s += QStringLiteral(" (") + reason.trimmed() + QLatin1Char(')');
    s += QStringLiteral(".\r\n");
    if (isLocalServerAddress(address))
        s += QStringLiteral("Start it with \"") + startScript + QStringLiteral(" start\"");
    else
        s += QStringLiteral("Check that it is running and that this computer can reach it");
    // Both kinds of advice end with the same pointer to the profile's address and the closing
    // notice.
    s += QStringLiteral(" or check the profile's server address (basexRest).\r\nClosing editor");
    return s;
}
