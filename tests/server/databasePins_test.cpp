// Which code makes the front close the databases it keeps open before it runs.
#include "databasePins.h"

#include <gtest/gtest.h>

namespace {

TEST(DatabasePins, CodeThatMayRebuildADatabase)
{
    struct Case {
        const char* code;
        bool countCreate;
        bool rebuilds;
    };
    // countCreate decides whether db:create counts. db:optimize counts only with a second argument
    // that is not the literal false(). db:drop, db:alter, xquery:eval and a function-lookup count,
    // while a function name inside a string literal does not.
    const Case cases[] = {
        {"db:optimize($db, true(), $options)", false, true},
        {"db:optimize('fa_1', $all)", false, true},
        {"db:optimize($db)", false, false},
        {"db:optimize('fa_1', false(), map { })", false, false},
        {"db:optimize($db, false(), $o), db:optimize($db, true())", false, true},
        {"db:drop('fa_1')", false, true},
        {"db:alter ('fa_1', 'fb_1')", false, true},
        {"xquery:eval($q, map { })", false, true},
        {"function-lookup(xs:QName('db:drop'), 1)('fa_1')", false, true},
        {"db:create('fa_1', <r/>, 'r.xml')", false, false},
        {"db:create('fa_1', <r/>, 'r.xml')", true, true},
        {"db:open('fa_1')//entry, db:add('fa_1', <e/>, 'e.xml'), 'db:drop is not called here'", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mayRebuildDatabases(QString::fromUtf8(c.code), c.countCreate), c.rebuilds) << c.code;
}

} // namespace
