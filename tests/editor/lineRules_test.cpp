// The line transformer's rules: how a rule line is read and what it does to a text.
#include "lineRules.h"
#include "qstringPrinter.h"

#include <gtest/gtest.h>

TEST(LineRules, readingAndApplying)
{
    const struct {
        const char* rule;
        const char* text;
        const char* result;
        bool wholeEntry;
    } cases[] = {
        {"a\\bb::c", "a b a b ab", "c c ab", false},
        {"x::(doc)y", "x1\nx2", "y1\ny2", true},
        {"(doc)x::y(doc)", "xx", "yy", true},
        {"gone", "a gone b gone", "a  b ", false},                 // no "::": deletes
        {"&lt;hi&gt;::&lt;b&gt;", "<hi>w</hi>", "<b>w</hi>", false},
        {"a\\r\\nb::a b", "a\r\nb", "a b", false},
        {"\\b::\\b", "a b", "a\\bb", false},                       // escapes of blanks only in the from-text
        {"A::b", "aA", "ab", false},                               // case counts
        {"x::y::z", "x", "y::z", false},                           // the first "::" splits
        {"::z", "abc", "abc", false},                              // nothing to look for: nothing changes
        {"", "abc", "abc", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const LineRule r = parseLineRule(QString::fromUtf8(c.rule));
        EXPECT_EQ(r.wholeEntry, c.wholeEntry);
        EXPECT_EQ(applyLineRule(r, QString::fromUtf8(c.text)), QString::fromUtf8(c.result));
    }
}
