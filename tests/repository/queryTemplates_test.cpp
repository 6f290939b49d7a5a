/*
 * Checks the functions that turn a typed search word and a query template into a percent-encoded
 * query. The areas covered are wildcard forms, placeholder substitution and quoting, encoding
 * limits, template look-up from XML or prefix lines, input hints, prefix splitting, and the older
 * list.php and XPath forms. Most cases run encodeQuery and then createBasexQuery, and compare the
 * decoded result.
 */
#include "qstringPrinter.h"
#include "queryTemplates.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace {
// createBasexQuery returns the query percent-encoded; decoding it lets the expectations be written
// as plain text.
QString decoded(const QString& s)
{
    return QUrl::fromPercentEncoding(s.toUtf8());
}
const QString TEI = QStringLiteral("http://www.tei-c.org/ns/1.0");
} // namespace

TEST(QueryTemplates, DefaultQueryFollowsTheWildcards)
{
    const struct {
        const char* query;
        const char* predicate;
    } cases[] = {
        {"abc*", "starts-with(., 'abc')"},
        {"*abc", "ends-with(., 'abc')"},
        {"*abc*", "contains(., 'abc')"},
        {".*abc.*", "contains(., 'abc')"},
        {"abc", " 'abc'"},
    };
    // An empty template selects the default query, which tests every node under an entry and every
    // example quote with the same predicate; a leading or trailing * or .* picks ends-with,
    // starts-with or contains.
    for (const auto& c : cases) {
        const QString q = createBasexQuery(encodeQuery(c.query), "", "dic");
        // A blank in the result would mean some part went out unencoded.
        EXPECT_FALSE(q.contains(' ')) << "the query must be encoded";
        const QString p = c.predicate;
        EXPECT_EQ(decoded(q), "declare namespace tei = '" + TEI + "';collection('dic')//tei:entry/.//node()[" + p
                                  + "] | collection('dic')//tei:cit[@type='example']/tei:quote[" + p + "]")
            << c.query;
    }
}

TEST(QueryTemplates, PlaceholderRules)
{
    // Each row is query, template and decoded result. {subQuery} gets the wildcard predicate, or
    // inside contains text the word with * turned into .*. {noSubstQuery} gets a quoted literal,
    // and name=value pairs fill {name}. Apostrophes are doubled and & becomes &amp;, since either
    // would otherwise end or change the literal.
    const struct {
        const char* query;
        const char* templ;
        const char* result;  // decoded
    } cases[] = {
        // name=value pairs: both replaced, values not trimmed
        {"lem=ab ,pos= n", "//entry[orth='{lem}' and gram='{pos}']", "//entry[orth='ab ' and gram=' n']"},
        {"kab*", "collection('{dict}')//orth[{subQuery}]", "collection('dic')//orth[starts-with(., 'kab')]"},
        {"kab", "//orth[.={noSubstQuery}]", "//orth[.='kab']"},
        // full-text wildcards: "abc*" means any ending there too
        {"kab*", "//orth[. contains text '{subQuery}' using wildcards]", "//orth[. contains text 'kab.*' using wildcards]"},
        {"*kab.*", "//orth[. contains text '{subQuery}' using wildcards]", "//orth[. contains text '.*kab.*' using wildcards]"},
        // an apostrophe in the search word cannot end the string literal, whatever the form
        {"dar'e", "//orth[{subQuery}]", "//orth[ 'dar''e']"},
        {"dar'e", "//orth[.={noSubstQuery}]", "//orth[.='dar''e']"},
        {"dar'e", "//orth[. contains text '{subQuery}']", "//orth[. contains text 'dar''e']"},
        {"lem=dar'e", "//orth[.='{lem}']", "//orth[.='dar''e']"},
        // characters with a meaning in an address arrive as typed ("&" as a reference in the literal)
        {"a&b+c#d%e", "//orth[.={noSubstQuery}]", "//orth[.='a&amp;b+c#d%e']"},
        {"a&b+c#d%e*", "//orth[{subQuery}]", "//orth[starts-with(., 'a&amp;b+c#d%e')]"},
        // clean-up of predicates on an empty word
        {"*", "//entry/tei:form[@type='lemma']/tei:orth[contains(., '')]/x[{subQuery}]", "//entry/x"},
        {"kab", "//entry[@xml:id=. ='kab']", "//entry[@xml:id='kab']"},
    };
    // With query * the word is empty, so the expected result drops both the x[{subQuery}]
    // predicate and the lemma steps with contains(., ''), leaving //entry/x.
    for (const auto& c : cases)
        EXPECT_EQ(decoded(createBasexQuery(encodeQuery(c.query), c.templ, "dic")), c.result) << c.query << " " << c.templ;
}

TEST(QueryTemplates, QueryEncoding)
{
    // The blank, the apostrophe and each UTF-8 byte of ک are percent-encoded, its two bytes giving
    // %DA%A9.
    EXPECT_EQ(encodeQuery(QString::fromUtf8("a b'ک")), "a%20b%27%DA%A9");
    EXPECT_EQ(encodeQuery("&+#%<>\""), "%26%2B%23%25%3C%3E%22");
    // the template's own characters too, placeholders left for the substitution
    EXPECT_EQ(encodeTemplate("//e[@n < 3 and x = '{subQuery}'] (: 100% & more :)"),
              "//e[@n%20%3C%203%20and%20x%20=%20%27{subQuery}%27]%20(:%20100%25%20%26%20more%20:)");
    // at most 255 bytes, never half a character
    const QString persian(200, QChar(0x06A9));  // two bytes each
    // The 255-byte limit applies to the UTF-8 before encoding. 200 two-byte characters make 400
    // bytes, and cutting at 255 would split the 128th character. So 127 characters remain: 254
    // bytes and 254 percent signs.
    const QString e = encodeQuery(persian);
    EXPECT_EQ(e.count('%'), 254);
    EXPECT_EQ(QUrl::fromPercentEncoding(e.toUtf8()), QString(127, QChar(0x06A9)));
    // ASCII letters stay unencoded, so 300 of them are cut to exactly 255 characters.
    EXPECT_EQ(encodeQuery(QString(300, 'a')).size(), 255);
}

TEST(QueryTemplates, TemplateLookUp)
{
    // bare "&" as typed; escaped markup characters are read as the characters they stand for
    const QString xml = "  <queryTemplates>\n<queryTemplate label=\"lem\" type=\"\">//orth[.='a' &amp; \n 'b' &lt; 'c']</queryTemplate>"
                        "<queryTemplate label=\"full\" type=\"complete\">//entry[x&y]</queryTemplate></queryTemplates>";
    // Starting from a non-empty value shows that a found template overwrites the type, here with
    // an empty one.
    QString type = "stale";
    // A trailing colon on the prefix is accepted. Entity references are read as their characters,
    // and the line break inside the text is dropped, leaving the two blanks around it.
    EXPECT_EQ(getQueryTemplateFromPrefix("lem:", &type, xml), "//orth[.='a' &  'b' < 'c']");
    EXPECT_EQ(type, "");
    EXPECT_EQ(getQueryTemplateFromPrefix("full", &type, xml), "//entry[x&y]");
    EXPECT_EQ(type, "complete");
    EXPECT_TRUE(isCompleteQueryType(type));
    EXPECT_EQ(getQueryTemplateFromPrefix("none", &type, xml), "");

    // Without XML, each CRLF-separated line is prefix:template. The prefix matches without regard
    // to case, and the value keeps its leading blank. A repeat of the prefix and colon inside the
    // value is cut out, giving rest  end.
    const QString lines = "lem: //orth[{subQuery}]\r\nSID:collection('{dict}')//*[@xml:id={noSubstQuery}]\r\n#x#:rest #x#: end";
    EXPECT_EQ(getQueryTemplateFromPrefix("lem", &type, lines), " //orth[{subQuery}]");
    EXPECT_EQ(getQueryTemplateFromPrefix("sid", &type, lines), "collection('{dict}')//*[@xml:id={noSubstQuery}]");
    EXPECT_EQ(getQueryTemplateFromPrefix("#x#", &type, lines), "rest  end");
    // The line is trimmed before matching, so the blank after the colon stays but the trailing
    // ones go; the first matching line wins over id:2.
    EXPECT_EQ(getLineFromPrefix("id:", " x:1\r\n  id: //entry[{q}]  \r\nid:2"), " //entry[{q}]");
    EXPECT_EQ(getLineFromPrefix("zz", "a\r\nb"), "");
}

TEST(QueryTemplates, HintFollowsTheTemplatesWildcardForm)
{
    // the template's own hint first; else the form the query is filled into decides
    const QString xml =
        "<queryTemplates>"
        "<queryTemplate label=\"own\" hint=\" Type  the lemma \">//orth[. = {noSubstQuery}]</queryTemplate>"
        "<queryTemplate label=\"star\">let $q := replace({noSubstQuery}, '\\.\\*', '*') return //orth[ends-with($q, '*')]</queryTemplate>"
        "<queryTemplate label=\"exact\">//gram[. = {noSubstQuery}]</queryTemplate>"
        "<queryTemplate label=\"ft\">//quote[. contains text {subQuery} using wildcards]</queryTemplate>"
        "<queryTemplate label=\"re\">//orth[{subQuery}]</queryTemplate>"
        "<queryTemplate label=\"named\">collection('{dict}')//entry[@n = {n} and @type = {type}]</queryTemplate>"
        "<queryTemplate label=\"bare\">collection('{dict}')//entry</queryTemplate>"
        "</queryTemplates>";
    // A hint attribute wins, with its blanks collapsed. Otherwise the placeholder's surroundings
    // choose the hint: replace of .* with * gives the star form, and a bare {noSubstQuery} gives
    // exact text. contains text using wildcards gives the word form, and a bare {subQuery} the .*
    // form. Named placeholders other than {dict} get listed.
    const struct { const char* prefix; const char* expected; } cases[] = {
        {"own", "Type the lemma"},
        {"star", "* = any letters: ab* begins, *ab ends, *ab* contains; no * = the whole text"},
        {"exact", "The whole text, exactly as typed"},
        {"ft", "Words; ab* = any word beginning with ab"},
        {"re", ".* = any letters: ab.* begins, .*ab ends, .*ab.* contains"},
        {"named", "name=value, …  for n, type"},
        {"bare", ""},
        {"missing", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(queryTemplateHint(c.prefix, xml), QString::fromUtf8(c.expected)) << c.prefix;
}

TEST(QueryTemplates, PrefixSplitAndSelector)
{
    QString prefix, query;
    // The split is at the first colon only, so ab:c stays in the query with its blanks; the
    // recent-query line joins the parts with ": " and trims the query.
    splitPrefixAndQuery("lem: ab:c ", "x", prefix, query);
    EXPECT_EQ(prefix, "lem");
    EXPECT_EQ(query, " ab:c ");
    EXPECT_EQ(recentQueryLine(prefix, query), "lem: ab:c");
    // Without a colon the given default prefix is used and the whole text is the query.
    splitPrefixAndQuery("abc", "sid", prefix, query);
    EXPECT_EQ(prefix, "sid");
    EXPECT_EQ(query, "abc");

    // The braces go, each braced path is followed by a comma, the CRLF is removed and the
    // remaining blanks are percent-encoded.
    EXPECT_EQ(resultSelectorFromDisplayString("{//orth}\r\n  [{//gram}]"), "//orth,%20%20[//gram,]");
    EXPECT_EQ(displayStringForLanguage("{//orth[@xml:lang=\"{langid}\"]}", "fa"), "{//orth[@xml:lang=\"fa\"]}");
}

TEST(QueryTemplates, LegacyForms)
{
    // createQuery adds the prefix and a colon and turns the straight apostrophe into a typographic
    // one; a query that already has a prefix, or a blank prefix, is left unchanged.
    EXPECT_EQ(createQuery("dar'e", "lem"), QString::fromUtf8("lem:dar’e"));
    EXPECT_EQ(createQuery("sid:x", "lem"), "sid:x");
    EXPECT_EQ(createQuery("x", " "), "x");

    // In list.php templates, {q} becomes lem=...&type=like for a wildcard word and q=... after
    // a=NDX. It becomes the bare value for attr=, and sid= or id= with the entrytype suffix
    // dropped. In XPath templates it becomes an equality, starts-with, ends-with or contains test,
    // and * removes the predicate.
    const struct {
        const char* query;
        const char* templ;
        const char* result;
    } cases[] = {
        {"ab*", "list.php?{q}", "list.php?lem=ab*&type=like"},
        {"ab", "list.php?a=NDX&{q}", "list.php?a=NDX&q=ab"},
        {"attr=x1", "list.php?{q}&attr", "list.php?x1&attr"},
        {"SID=e1", "list.php?{q}&entrytype=entry", "list.php?sid=e1"},
        {"id=e1", "list.php?{q}&entrytype=example", "list.php?id=e1"},
        {"abc", "//entry[{q}]", "//entry[.=\"abc\"]"},
        {"abc*", "//entry[{q}]", "//entry[starts-with(., \"abc\")]"},
        {"*abc", "//entry[{q}]", "//entry[ends-with(., \"abc\")]"},
        {"*abc*", "//entry[{q}]", "//entry[contains(., \"abc\")]"},
        {"*", "//entry[{q}]", "//entry"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(modifyEntriesQuery(c.query, c.templ, &error), c.result) << c.query << " " << c.templ;
        EXPECT_TRUE(error.isEmpty());
    }
    QString error;
    // A template of neither kind gives an empty query and an error text.
    EXPECT_EQ(modifyEntriesQuery("a", "x//entry[{q}]", &error), "");
    EXPECT_EQ(error, "Unsupported query.");

    // sid and lem use the fixed dict_entries.php address, lem under the key id; another prefix
    // needs its own line in the template text and gives an empty result without one.
    EXPECT_EQ(legacyQueryAddress("sid", "e1", ""), "dict_entries.php?sid=e1");
    EXPECT_EQ(legacyQueryAddress("lem", "ab", ""), "dict_entries.php?id=ab");
    EXPECT_EQ(legacyQueryAddress("id", "ab", "lem:x\r\nid://entry[{q}]"), "//entry[.=\"ab\"]");
    EXPECT_EQ(legacyQueryAddress("id", "ab", "lem:x"), "");
}
