// The front's module cutter: a route's prolog holds what its function reaches and nothing that
// quotes, comments or element constructors would mislead it into cutting wrongly.
#include "xqueryModuleText.h"

#include <gtest/gtest.h>

namespace {

const char* moduleText = R"XQ(xquery version "3.1";
(:~ A module; with a semicolon in its comment. :)
module namespace m = 'urn:test:m';
declare namespace tei = 'http://www.tei-c.org/ns/1.0';
declare variable $m:BASE := 'b;{';
declare variable $m:USERS := $m:BASE || 'users';
declare variable $m:UNUSED := 1;
(: a comment (: nested; :) before a function :)
declare %rest:GET %rest:path('/x/{$a}') function m:route($a as xs:string) {
  <r code="{ m:code($a) }">a; b</r>, m:helper#1
};
declare function m:code($a) { $m:USERS || $a };
declare function m:say($n) { if ($n<2 and count($n) < 3) then <p class='it''s'>it's { m:code("x") } (not; a {{comment}}) <!-- it's --></p> else $n };
declare %private function m:helper($x) { 'm:unused()' || $x };
declare function m:unused() { m:other() };
declare %updating function m:other() { () };
)XQ";

TEST(ModuleText, RouteProlog)
{
    XqModuleText m;
    ASSERT_TRUE(splitModule(QString::fromUtf8(moduleText), &m));
    EXPECT_EQ(m.prefix, "m");
    EXPECT_EQ(m.uri, "urn:test:m");
    const QString p = prologFor(m, QStringLiteral("route"), QStringLiteral("file:///w/m.xqm"));
    struct Case {
        const char* text;
        bool present;
    };
    const Case cases[] = {
        {"declare base-uri 'file:///w/m.xqm';", true},
        {"declare namespace m = 'urn:test:m';", true},
        {"declare namespace tei = 'http://www.tei-c.org/ns/1.0';", true},
        {"declare variable $m:BASE := 'b;{';", true},         // reached through $m:USERS
        {"declare variable $m:USERS", true},
        {"function m:code(", true},                            // called inside an attribute constructor
        {"function m:helper(", true},                          // a function reference
        {"<r code=\"{ m:code($a) }\">a; b</r>", true},        // a semicolon in element content
        // lone apostrophes, parentheses, braces and semicolons in element content and comments
        {"declare function m:say($n) { if ($n<2 and count($n) < 3) then <p class='it''s'>it's { m:code(\"x\") } "
         "(not; a {{comment}}) <!-- it's --></p> else $n };", false},
        {"function m:unused(", true},                          // named in a string: one declaration too many is fine
        {"function m:other(", true},
        {"$m:UNUSED", false},
        {"nested", false},                                     // comments dropped
        {"module namespace", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(p.contains(QString::fromUtf8(c.text)), c.present) << c.text << "\n" << p.toStdString();
    EXPECT_TRUE(prologFor(m, QStringLiteral("missing"), QString()).isEmpty());
    const QString say = prologFor(m, QStringLiteral("say"), QString());
    EXPECT_TRUE(say.contains("<p class='it''s'>it's { m:code(\"x\") } (not; a {{comment}}) <!-- it's --></p> else $n };\n"))
        << say.toStdString();
    EXPECT_TRUE(say.contains("function m:code(")) << say.toStdString();
}

TEST(ModuleText, RefusesWhatItCannotCut)
{
    XqModuleText m;
    for (const char* text : {"declare function local:f() { 1 }; local:f()",          // a main module
                             "module namespace m = 'urn:m'; declare function m:f() { 'open",  // open string
                             "module namespace m = 'urn:m'; (: open comment",
                             "module namespace m = 'urn:m'; declare function m:f() { 1 }; 1 + 1",
                             "module namespace m = 'urn:m'; declare function m:f() { <p>it's</q> };",  // unbalanced
                             "module namespace m = 'urn:m'; declare function m:f() { <p a='{ 1 '/> };"})
        EXPECT_FALSE(splitModule(QString::fromUtf8(text), &m)) << text;
}

} // namespace
