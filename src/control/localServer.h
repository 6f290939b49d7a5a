#pragma once
// Starting the local dictionary server through its start script.
#include <QString>

// The start script next to the program: varnel-server in the program folder.
QString defaultServerStartScript();
// Runs script "start" detached, with the program folder as working folder. False with
// *error = "Can not find BaseX bat file. " when the script does not exist, or the reason why it
// could not be run.
bool startLocalServer(const QString& script, QString* error);
// The local server's data folder, as its start script chooses it by default
// (${XDG_DATA_HOME:-~/.local/share}/varnel/server): databases, webapp and credentials.
QString localServerDataDir();
// The address the local server's HTTP front listens at: the port its start script wrote into
// dataDir/front.port, else the default port 8984.
QString localServerAddress(const QString& dataDir = localServerDataDir());
