#include "terminationSignals.h"

#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

// A kill or Ctrl+C closes the main window the ordinary way; the handlers go when the object does.
TEST(TerminationSignals, aSignalClosesTheMainWindowAndTheHandlerIsRemovedAfterwards)
{
    struct sigaction before = {};
    ::sigaction(SIGTERM, nullptr, &before);
    {
        QWidget main;
        main.show();
        TerminationSignals handler(&main);
        std::raise(SIGTERM);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !main.isVisible(); }, 10000));
        EXPECT_EQ(handler.received(), 1);
    }
    struct sigaction after = {};
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}
