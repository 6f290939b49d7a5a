// The last-resort guard of both programs: an exception out of an event handler is logged and
// shown, and the program goes on.
#include "guardedApplication.h"
#include "protocol.h"
#include "scriptedUi.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
class Throwing : public QObject {
public:
    int handled = 0;
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("id is locked by bob");
        if (e->type() == QEvent::User + 1)
            throw 42;
        ++handled;
        return QObject::event(e);
    }
};
} // namespace

TEST(GuardedApplication, AnEscapingExceptionIsLoggedShownAndTheProgramGoesOn)
{
    ASSERT_TRUE(dynamic_cast<GuardedApplication*>(QCoreApplication::instance()));
    scriptedUi().reset();
    Throwing o;
    QEvent boom(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&o, &boom));
    QEvent odd(QEvent::Type(QEvent::User + 1));
    EXPECT_FALSE(QCoreApplication::sendEvent(&o, &odd));
    EXPECT_EQ(scriptedUi().messages, QStringList({QStringLiteral("Unexpected error: id is locked by bob"),
                                                 QStringLiteral("Unexpected error: unknown exception")}));
    EXPECT_TRUE(prot().lines().last().endsWith(QStringLiteral("Unexpected error: unknown exception")));
    // and events keep flowing
    QEvent fine(QEvent::Type(QEvent::User + 2));
    QCoreApplication::sendEvent(&o, &fine);
    EXPECT_EQ(o.handled, 1);
}
