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

TEST(LiteralDatabases, RequestNamesOnlyWhatItsCodeCanReach)
{
    struct Case {
        QString code;
        bool constant;
        QStringList constantNames, companions;
    };
    const QString users = "declare variable $vrn:USERS := 'vrn__users';\n";
    const Case cases[] = {
        // every access names its database by a constant: those are all it reaches
        {users + "declare function vrn:u() { vrn:db-exists($vrn:USERS) and vrn:db-open( 'vrn__users' )//user };", true, {"vrn__users"}, {}},
        // a computed name, a listing, a function reference or an unknown variable: anything
        {users + "declare function vrn:u($d) { vrn:db-open($vrn:USERS), vrn:db-open($d || '__prof') };", false, {}, {"prof"}},
        {"declare function vrn:u() { vrn:db-list() };", false, {}, {}},
        {"declare function vrn:u() { vrn:db-open#1('vrn__users') };", false, {}, {}},
        {"declare variable $vrn:X := ('a', 'b'); declare function vrn:u() { vrn:db-open($vrn:X) };", false, {}, {}},
        // endings compared with a name only test it; endings in a list or concatenation build names
        {"declare function vrn:u($c, $b) { $c = '__lcks' or '__hist' != $c, $b || \"__skel\", ('__prof'), $c eq '__hist' };", false, {},
         {"skel", "prof", "hist"}},
        {"declare function vrn:u($b) { let $x := '__lcks' return $b || $x };", false, {}, {"lcks"}},
    };
    for (const Case& c : cases) {
        const CodeDatabases d = codeDatabases(c.code, "vrn");
        EXPECT_EQ(d.constant, c.constant) << c.code.toStdString();
        EXPECT_EQ(d.constantNames, c.constantNames) << c.code.toStdString();
        EXPECT_EQ(d.companions, c.companions) << c.code.toStdString();
    }

    // what the request names: only the companions its code builds, and one its path names
    RequestScope read{false, false, {"vrn__users"}, false, QStringList{"prof"}};
    EXPECT_EQ(requestDatabases({"fa", "e1"}, present, read), (QStringList{"vrn__users", "fa", "fa__prof"}));
    EXPECT_EQ(requestDatabases({"fa__hist", "e1"}, present, read), (QStringList{"vrn__users", "fa", "fa__prof", "fa__hist"}));
    // (a listing needs the parts' profiles to tell them from other dictionaries)
    RequestScope write{true, true, {}, false, QStringList{"lcks"}};
    EXPECT_EQ(requestDatabases({"fa"}, present, write),
              (QStringList{"fa", "fa_1", "fa_2", "fa_2__prof", "fa__prof", "fa__lcks", "fa_3", "fa_4"}));
    // a constant route names its constants only, and (writing) those it may create
    EXPECT_EQ(requestDatabases({"fa"}, present, {false, false, {"vrn__users", "nope"}, true, {}}), QStringList{"vrn__users"});
    EXPECT_EQ(requestDatabases({"fa"}, present, {false, true, {"vrn__users", "nope"}, true, {}}), (QStringList{"vrn__users", "nope"}));
    // a new database of an ending the request cannot reach does not send it round again
    const QString listing = listingDeclarations({"fa"}, {"fa"}, "/d", false, {}, {}, QStringList{"prof"});
    EXPECT_TRUE(listing.contains("matches(., '^fa(__(prof))?$')")) << listing.toStdString();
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
