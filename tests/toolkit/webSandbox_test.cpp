/*
 * Checks disableWebSandboxForRoot. For a normal user it does nothing and returns an empty text.
 * For root it sets QTWEBENGINE_DISABLE_SANDBOX to 1 and returns a notice only on the first call. A
 * value the user already put in the variable is kept as it is.
 */
#include "webSandbox.h"

#include <gtest/gtest.h>

// Only root loses the sandbox, only once, and a value the user set is left alone.
TEST(WebSandbox, switchedOffForRootUnlessTheUserDecided)
{
    // The variable is saved and cleared before the checks, so the result does not depend on the
    // calling environment, and it is put back at the end.
    const QByteArray saved = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const bool wasSet = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");

    EXPECT_TRUE(disableWebSandboxForRoot(false).isEmpty());
    EXPECT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"));

    EXPECT_TRUE(disableWebSandboxForRoot(true).contains(QStringLiteral("running as root")));
    EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("1"));
    EXPECT_TRUE(disableWebSandboxForRoot(true).isEmpty());  // said once

    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "0");
    EXPECT_TRUE(disableWebSandboxForRoot(true).isEmpty());
    EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("0"));

    if (wasSet)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", saved);
    else
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
}
