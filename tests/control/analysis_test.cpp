// The Analysis and Direct Query pages' logic.
#include "analysis.h"
#include "directQueries.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Analysis, extractionListsTextsInOrderOrSortedAndUnique)
{
    QTemporaryDir dir;
    const QString fn = dir.filePath("d.xml");
    QFile f(fn);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<TEI xmlns='http://www.tei-c.org/ns/1.0'><entry><orth>b</orth></entry><entry><orth>a</orth></entry>"
            "<entry><orth>B</orth></entry></TEI>");
    f.close();
    // Without sorting, each text follows a CR LF in document order, so the result opens with a
    // line break; with sorting, the capital B does not stand beside b and the list becomes a, b.
    Extraction x = extractXPath(fn, "//tei:orth", false);
    EXPECT_TRUE(x.loaded);
    EXPECT_EQ(x.text, "\r\nb\r\na\r\nB");
    x = extractXPath(fn, "//tei:orth", true);
    EXPECT_EQ(x.text, "\r\na\r\nb");
    EXPECT_EQ(extractXPath(fn, "//tei:none", false).text, "");
    // A file that cannot be read reports loaded as false rather than just an empty text.
    EXPECT_FALSE(extractXPath(dir.filePath("missing.xml"), "//tei:orth", false).loaded);
}

TEST(Analysis, characterInventory)
{
    EXPECT_EQ(characterInventory("aba", true), "a,b");
    // With true the distinct characters are joined by commas, with false one per line; line breaks
    // in the input are not listed, and A adds no entry beside a.
    EXPECT_EQ(characterInventory("ba\r\nAc", false), "a\r\nb\r\nc");
    EXPECT_EQ(characterInventory("", true), "");
}

TEST(DirectQueries, theTemplateAroundTheCaret)
{
    const QString text = "<queryTemplates>\n<queryTemplate label=\"a\">\n  one &lt; two\n</queryTemplate>\n"
                         "<queryTemplate label=\"b\">second</queryTemplate>\n</queryTemplates>";
    // A caret in a template's body or start tag yields that template's text with entities resolved
    // and outer whitespace trimmed; a caret on the wrapping element yields nothing.
    const struct {
        const char* at;  // the caret stands just before this text
        const char* query;
    } cases[] = {{"one", "one < two"}, {"label=\"a\"", "one < two"}, {"second", "second"},
                 {"</queryTemplates>", ""}, {"<queryTemplates>", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(directQueryAt(text, int(text.indexOf(QString::fromUtf8(c.at)))), QString::fromUtf8(c.query));
    }
    EXPECT_TRUE(directQueryAt("<queryTemplates>" + sampleDirectQuery() + "</queryTemplates>", 40).contains("collection('{dict}')"));
}
