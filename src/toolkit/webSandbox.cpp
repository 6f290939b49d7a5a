/*
 * Decides whether to switch off the browser sandbox through an environment variable and reports
 * that decision for the running process.
 */
#include "webSandbox.h"

#include <QtGlobal>

#include <cstdio>
#include <unistd.h>

QString disableWebSandboxForRoot(bool isRoot)
{
    // An existing setting of the variable is left alone, whatever its value.
    if (!isRoot || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return QString();
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return QStringLiteral("running as root, so the web views run without their sandbox");
}

void allowWebViewsAsRoot(const char* program)
{
#ifdef Q_OS_UNIX
    // An effective user id of 0 counts as root; on other platforms the process never counts as
    // root.
    const bool root = geteuid() == 0;
#else
    const bool root = false;
#endif
    const QString notice = disableWebSandboxForRoot(root);
    if (!notice.isEmpty())
        std::fprintf(stderr, "%s: %s\n", program, notice.toLocal8Bit().constData());
}
