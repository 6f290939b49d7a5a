#include "fileutil.h"
#include "testEnv.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(StartDir, FollowsVarnelHomeWithTrailingSeparator)
{
    const QString dir = startDir();
    EXPECT_TRUE(dir.endsWith(QDir::separator()));
    EXPECT_EQ(QDir::cleanPath(dir), QDir::cleanPath(testProgramDir()));
}
