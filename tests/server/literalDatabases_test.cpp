// The front's rewriting of the module's database access functions: which databases a request
// names, and the literal forms of the functions.
#include "literalDatabases.h"

#include <gtest/gtest.h>

namespace {

const QStringList present{"fa", "fa_1", "fa_2", "fa_2__prof", "fa__prof", "fa__hist", "fab_1", "fa.x_1", "vrn__users", "other"};

TEST(LiteralDatabases, RequestNamesItsDictionaryAndWhatItMayCreate)
{
    struct Case {
        QStringList pathValues;
        RequestScope scope;
        QStringList expected;
    };
    const Case cases[] = {
        // a write that lists parts: what exists of fa (fa_2's profile too), and what it may create
        {{"fa", "entry", "e1"}, {true, true, {"vrn__users", "entry"}},
         {"vrn__users", "fa", "fa_1", "fa_2", "fa_2__prof", "fa__prof", "fa__hist", "fa__lcks", "fa__skel", "fa_3", "fa_4"}},
        // a read without parts: the dictionary's existing companions only
        {{"fa__lcks", "e1"}, {false, false, {"vrn__users"}}, {"vrn__users", "fa", "fa__prof", "fa__hist"}},
        // a value naming no database adds nothing; nor does an invalid name or one of the server's own
        {{"nothing", "../fa", "vrn__users"}, {true, true, {}}, {}},
        // dots are literal in the dictionary pattern: fa.x's part is not fa's, and the reverse
        {{"fa.x"}, {true, false, {}}, {"fa.x_1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(requestDatabases(c.pathValues, present, c.scope), c.expected) << c.pathValues.join(',').toStdString();
    EXPECT_EQ(databaseNamesInCode("declare variable $v:U := 'vrn__users'; 'a b' || \"x\" || 'xml:id'"),
              (QStringList{"vrn__users", "x"}));
}

TEST(LiteralDatabases, AccessFunctionsNameEachDatabaseLiterally)
{
    const QStringList names{"vrn__users", "o'k"};
    const QString open = literalDeclaration("declare function vrn:db-open($db as xs:string) as document-node()* { collection($db) };", names);
    EXPECT_TRUE(open.contains("case 'vrn__users' return db:open('vrn__users', $Q{urn:varnel:front}root)")) << open.toStdString();
    EXPECT_TRUE(open.contains("case 'o''k' return db:open('o''k', ")) << open.toStdString();
    EXPECT_TRUE(open.contains("default return error(QName('urn:varnel:front', 'vf:unlisted')")) << open.toStdString();

    const QString add = literalDeclaration(
        "declare %updating function vrn:db-add($db as xs:string, $doc as node(), $path as xs:string, $options as map(*)) {\n"
        "  db:add($db, $doc, $path, $options)\n};",
        names);
    EXPECT_TRUE(add.startsWith("declare %updating function vrn:db-add(")) << add.toStdString();
    EXPECT_TRUE(add.contains("case 'vrn__users' return db:add('vrn__users', $doc, $path, $options)")) << add.toStdString();

    EXPECT_TRUE(literalDeclaration("declare function vrn:db-list() as xs:string* { db:list() };", names)
                    .contains("{ $Q{urn:varnel:front}present[. = ('vrn__users', 'o''k')] }"));
    EXPECT_TRUE(literalDeclaration("declare function vrn:db-exists($db as xs:string) as xs:boolean { db:exists($db) };", names)
                    .contains("{ $db = $Q{urn:varnel:front}present or not($db = ('vrn__users', 'o''k')) and $db = $Q{urn:varnel:front}listed }"));
    // with no names a call can only ask for the request to run again
    EXPECT_TRUE(literalDeclaration(
                    "declare %updating function vrn:db-delete($db as xs:string, $path as xs:string) { db:delete($db, $path) };", {})
                    .endsWith("{ error(QName('urn:varnel:front', 'vf:unlisted'), 'database not named by the request: ' || $db) };"));
    // forms it does not know are left to the module's own functions
    EXPECT_EQ(literalDeclaration("declare function vrn:db-x($name as xs:string) { collection($name) };", names), QString());
    EXPECT_EQ(literalDeclaration("declare function vrn:db-list() { db:list()[1] };", names), QString());
    EXPECT_TRUE(isDatabaseAccess("declare %updating function vrn:db-add($db) { () };", "vrn"));
    EXPECT_FALSE(isDatabaseAccess("declare function other:db-add($db) { () };", "vrn"));
}

} // namespace
