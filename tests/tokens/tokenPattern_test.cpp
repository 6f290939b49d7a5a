#include "tokenPattern.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* pattern;
    const char* item; // fields separated by TAB
    bool caseSensitive;
    bool match;
};

const Case cases[] = {
    {"abc", "abc", false, true},
    {"abc", "abcd", false, false},
    {"ABC", "abc", false, true},          // equality ignores the case of a to z
    {"ABC", "abc", true, false},
    {"ÄB", "äb", false, false},           // ... but only of a to z
    {"ab*", "abcd", false, true},
    {"ab*", "xabcd", false, false},
    {"*cd", "abcd", false, true},
    {"*cd", "abcdx", false, false},
    {"*bc*", "abcd", false, true},
    {"*BC*", "abcd", false, true},
    {"*BC*", "abcd", true, false},
    {"*ab*", "xxab\tzz", false, true},    // a plain term tests the first field
    {"*zz*", "xxab\tzz", false, false},
    {"(2)ab*", "x\tabc", false, true},
    {"(2)ab*", "abc\tx", false, false},
    {"(2)ab*", "abc", false, false},      // a missing field is empty
    {"a b", "a\tb\tc", false, true},      // terms take the fields in order
    {"a c", "a\tb\tc", false, false},
    {"(3)c d", "a\tb\tc\td", false, true}, // a plain term after a numbered one takes the next field
    {"(3)c d", "a\td\tc", false, false},
    {"ana=N*", "<w ana=\"Noun\">x</w>", false, true},
    {"ana=V*", "<w ana=\"Noun\">x</w>", false, false},
    {"ana=", "<w ana=\"\">x</w>", false, false}, // a name with no value matches nothing
    {"(2)lemma=*ous*", "x\t<w lemma=\"house\"/>", false, true},
    {"house", "<w lemma=\"l\">house</w>", false, true}, // an XML field compares its text
    {"hou*", "<w>ho<c>u</c>se</w>", false, true},
    {"", "anything", false, true},
};

TEST(TokenPattern, matchesTheTableOfCases)
{
    for (const Case& c : cases) {
        const TokenPattern p = TokenPattern::parse(QString::fromUtf8(c.pattern));
        ASSERT_TRUE(p.isValid()) << c.pattern;
        EXPECT_EQ(p.matches(QString::fromUtf8(c.item), c.caseSensitive), c.match) << c.pattern << " / " << c.item;
    }
}

TEST(TokenPattern, rejectsPositionsThatAreNoFieldNumbersAndTooManyTerms)
{
    for (const char* bad : {"(x)ab", "(0)ab", "(21)ab", "(2ab", "a b c d e f g h i j k l m n o p q r s t u"})
        EXPECT_FALSE(TokenPattern::parse(QString::fromUtf8(bad)).isValid()) << bad;
    EXPECT_TRUE(TokenPattern::parse(QStringLiteral("(20)ab")).isValid());
}

} // namespace
