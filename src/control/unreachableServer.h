#pragma once
// What the user reads when the dictionary server named by a profile gives no answer: the address
// tried, the cause, and what to do next.
#include <QString>

// True for an address on this machine (localhost, 127.x.x.x, ::1).
bool isLocalServerAddress(const QString& address);
// The message for an unreachable server at address with the transport's reason. A local address
// gets the command that starts the local server (startScript + " start").
QString unreachableServerMessage(const QString& address, const QString& reason, const QString& startScript);
