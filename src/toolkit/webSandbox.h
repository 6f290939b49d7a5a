#pragma once
// The embedded browser engine refuses to start as root while its sandbox is on (containers, CI
// machines), and the program would end at its first web view. Both programs call
// allowWebViewsAsRoot before their application object exists.
#include <QString>

// As root (isRoot), and unless QTWEBENGINE_DISABLE_SANDBOX is set already, switches the sandbox
// off through that variable and returns the notice for the user; otherwise changes nothing and
// returns an empty text.
QString disableWebSandboxForRoot(bool isRoot);
// disableWebSandboxForRoot for the running process, its notice written once to stderr after
// the program's name.
void allowWebViewsAsRoot(const char* program);
