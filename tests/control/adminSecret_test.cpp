// The administrator password the user sets is readable by the user only, however wide the
// process's umask and whatever mode an older file had.
#include "adminSecret.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

TEST(AdminSecret, thePasswordFileIsOwnerOnly)
{
    const mode_t old = umask(0);
    const QString fn = adminPasswordFile();
    QFile::remove(fn);
    ASSERT_TRUE(storeAdminPassword(QStringLiteral("first-secret")));
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(fn).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(storedAdminPassword(), QStringLiteral("first-secret"));

    // an older file readable by others is narrowed before the new secret goes in
    ASSERT_EQ(chmod(QFile::encodeName(fn).constData(), 0644), 0);
    ASSERT_TRUE(storeAdminPassword(QStringLiteral("second-secret")));
    ASSERT_EQ(stat(QFile::encodeName(fn).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(storedAdminPassword(), QStringLiteral("second-secret"));

    ASSERT_TRUE(storeAdminPassword(QString()));
    EXPECT_FALSE(QFile::exists(fn));
    umask(old);
}
