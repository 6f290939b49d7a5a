// The names a site is built under end up in server code that runs with administrator rights:
// the builder refuses those that are no plain names and writes nothing for them.
#include "appBuilder.h"
#include "testEnv.h"

#include <QDate>
#include <QDir>

#include <gtest/gtest.h>

TEST(AppBuilder, sitesUnderNamesThatAreNoPlainNamesAreRefusedAndNothingIsWritten)
{
    struct Case {
        const char* interfaceName;
        QString table;
        const char* refused;  // the start of the message, empty when the names are taken
    };
    // Hyphens, dots and non-Latin letters are accepted in a table name, while quotes, spaces, a
    // leading dot, an empty name and the users database are refused; the interface name is refused
    // for dots, quotes, slashes or emptiness.
    const Case cases[] = {
        {"my_site", QStringLiteral("fa_sample"), ""},
        {"my_site", QStringLiteral("fa-sample.v2"), ""},
        {"my_site", QStringLiteral("فرهنگ"), ""},
        {"my_site", QStringLiteral("fa'] | db:drop('x') | ['"), "The BaseX table must be a dictionary name"},
        {"my_site", QStringLiteral("fa\"&x"), "The BaseX table must be a dictionary name"},
        {"my_site", QStringLiteral("fa sample"), "The BaseX table must be a dictionary name"},
        {"my_site", QStringLiteral(".hidden"), "The BaseX table must be a dictionary name"},
        {"my_site", QStringLiteral("vrn__users"), "The BaseX table must be a dictionary name"},
        {"my_site", QString(), "The BaseX table must be a dictionary name"},
        {"..", QStringLiteral("fa"), "The interface name may hold only"},
        {"a'b", QStringLiteral("fa"), "The interface name may hold only"},
        {"a/b", QStringLiteral("fa"), "The interface name may hold only"},
        {"", QStringLiteral("fa"), "The interface name may hold only"},
    };
    const QString templates = testProgramDir() + QStringLiteral("/templates/basex");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.interfaceName) + " / " + c.table.toStdString());
        SiteSettings s;
        s.interfaceName = QString::fromUtf8(c.interfaceName);
        s.table = c.table;
        s.sourceLangName = QStringLiteral("Persian");
        s.targetLangNames = QStringLiteral("English");
        s.targetIsos = QStringLiteral("en");
        QString message;
        s.fields = standardFields(s, &message);
        // Each case writes into a fresh temporary folder, so the existence check below sees only
        // this case's output.
        const QString folder = makeTempDir() + QStringLiteral("/site");
        const QStringList errors =
            createWebsite(templates, sitePaths(folder, s.interfaceName), s, createSiteTexts(templates, s, QDate::currentDate()));
        // A refusal comes as exactly one error, and the site folder is never created.
        if (*c.refused) {
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors.first().startsWith(QString::fromUtf8(c.refused))) << errors.first().toStdString();
            EXPECT_FALSE(QDir(folder).exists());
        } else {
            EXPECT_EQ(errors, QStringList());
            QFile module(folder + QStringLiteral("/dict_rest.xqm"));
            ASSERT_TRUE(module.open(QIODevice::ReadOnly));
            // An accepted table name appears verbatim inside a single-quoted literal of the server
            // module.
            EXPECT_TRUE(QString::fromUtf8(module.readAll()).contains(QStringLiteral("$site:TABLE := '") + c.table + QStringLiteral("';")));
        }
    }
    // what is written into a literal stays a literal
    EXPECT_EQ(xqueryLiteralText(QStringLiteral("a'b&c\"d")), QStringLiteral("a''b&amp;c\"d"));
    EXPECT_EQ(xqueryLiteralText(QStringLiteral("a'b\"d"), QLatin1Char('"')), QStringLiteral("a'b\"\"d"));
}
