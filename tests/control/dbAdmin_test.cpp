// The administration pages' logic without a window or server: list lines, name rules, batching,
// profile preparation and the import file check.
#include "dbList.h"
#include "appBuilder.h"
#include "siteStyleTools.h"
#include "dictExport.h"
#include "dictionaryImport.h"
#include "xmlDoc.h"

#include <gtest/gtest.h>

TEST(DbList, linesAlignTheSizeWithDotsInFifteenCharacters)
{
    // 1234567 becomes 1.234.567, nine characters, padded with six spaces to fifteen, then a space
    // and the name.
    EXPECT_EQ(dbListLine(1234567, QStringLiteral("fa_1")), QStringLiteral("      1.234.567 fa_1"));
    // Three digits get twelve spaces of padding; below one thousand no dot is added.
    EXPECT_EQ(dbListLine(999, QStringLiteral("x")), QStringLiteral("            999 x"));
    EXPECT_EQ(formatDbSize(1000), QStringLiteral("1.000"));
    // Reading a line back gives the name after the fifteen-character size and its space.
    EXPECT_EQ(dbNameOfLine(QStringLiteral("      1.234.567 fa_1")), QStringLiteral("fa_1"));
}

TEST(DbList, suffixRulesForHidingAndDropping)
{
    struct Case {
        const char* name;
        bool hidden;
        bool companion;
    };
    // The two flags differ only for words_index: hasAdminSuffix matches it and isCompanionName
    // does not, while the names ending in a double underscore and one of the five suffixes match
    // both.
    const Case cases[] = {
        {"fa", false, false},         {"fa_1", false, false},     {"fa__hist", true, true},
        {"fa__prof", true, true},     {"fa__lcks", true, true},   {"fa__skel", true, true},
        {"fa__ind", true, true},      {"words_index", true, false}, // merely contains "_ind"
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hasAdminSuffix(QString::fromLatin1(c.name)), c.hidden) << c.name;
        EXPECT_EQ(isCompanionName(QString::fromLatin1(c.name)), c.companion) << c.name;
    }
}

TEST(DbList, statisticsGetTodaysDateInEmptyWhen)
{
    // Only the empty when attribute gets the given day, as yyyy-MM-dd; the one that already holds
    // a date is left as it is.
    EXPECT_EQ(fillEmptyWhen(QStringLiteral("<change when=\"\">3 entries</change><change when=\"2020-01-01\"/>"), QDate(2026, 3, 4)),
              QStringLiteral("<change when=\"2026-03-04\">3 entries</change><change when=\"2020-01-01\"/>"));
}

TEST(DictionaryImport, batchesStartWithOneElementThenBulkSizeThenTheRest)
{
    // The first batch holds one record, then full batches of 100, then the remainder: 1 + 100 +
    // 100 + 49 = 250.
    EXPECT_EQ(bulkBatchSizes(250, 100), (QList<int>{1, 100, 100, 49}));
    // 101 records leave exactly 100 after the first, so there is no short last batch.
    EXPECT_EQ(bulkBatchSizes(101, 100), (QList<int>{1, 100}));
    EXPECT_EQ(bulkBatchSizes(1, 100), (QList<int>{1}));
    EXPECT_EQ(bulkBatchSizes(0, 100), QList<int>{});
    // a size that is not a number (-1) sends every entry alone
    EXPECT_EQ(bulkBatchSizes(3, -1), (QList<int>{1, 1, 1}));
}

TEST(DictionaryImport, zeroBulkSizeAndMissingCredentialsAreRefused)
{
    NewDictionary d;
    d.name = QStringLiteral("fa");
    d.adminUser = QStringLiteral("admin");
    d.adminPassword = QStringLiteral("pw");
    d.bulkSize = 0;
    // A bulk size of zero is refused with a message naming the Bulk Upload Size field, while 100
    // passes.
    EXPECT_TRUE(newDictionaryRefusal(d).contains(QStringLiteral("Bulk Upload Size")));
    d.bulkSize = 100;
    EXPECT_EQ(newDictionaryRefusal(d), QString());
    d.name = QStringLiteral("../x");
    EXPECT_TRUE(newDictionaryRefusal(d).startsWith(QStringLiteral("A dictionary name takes")));
    // Surrounding spaces, an underscore, a digit and an inner dot pass the name rule, while '../x'
    // above fails it.
    d.name = QStringLiteral(" fa_2.b ");
    EXPECT_EQ(newDictionaryRefusal(d), QString());
    d.adminPassword.clear();
    // With a valid name and bulk size, an empty password alone gives this exact message.
    EXPECT_EQ(newDictionaryRefusal(d), QStringLiteral("ID and Password needed"));
}

TEST(DictionaryImport, profileGetsHostLanguageAndTableWithTrimmedPartNames)
{
    NewDictionary d;
    d.name = QStringLiteral(" my_dict ");
    d.host = QStringLiteral("http://127.0.0.1:8984");
    d.isoLabel = QStringLiteral("sw");
    d.splitEvery = QStringLiteral("100");
    d.contentType = QStringLiteral("application/xml");
    const QString p = prepareProfileText(
        QStringLiteral("<profile xml:id=\"dictProfile\"><basexRest>{basexRest}</basexRest><mainLangLabel>{isoVal}</mainLangLabel>"
                       "<rct>{requestContentType}</rct><rte>{requestTransferEncoding}</rte>{tableName}</profile>"),
        d);
    // The placeholders take the host, label and content type, and {requestTransferEncoding}
    // becomes empty; {tableName} becomes an element whose find-dbs pattern and generate-db-prefix
    // use the trimmed my_dict while label and text keep ' my_dict ', and split-every copies
    // splitEvery.
    EXPECT_EQ(p, QStringLiteral("<profile xml:id=\"dictProfile\"><basexRest>http://127.0.0.1:8984</basexRest><mainLangLabel>sw</mainLangLabel>"
                                "<rct>application/xml</rct><rte></rte><tableName label=\" my_dict \" find-dbs=\"my_dict_\\d+\" "
                                "generate-db-prefix=\"my_dict_\" split-every=\"100\"> my_dict </tableName></profile>"));
    // The dictionary name is escaped for the attribute (& becomes &amp;), while the header goes in
    // as markup without escaping.
    EXPECT_EQ(prepareSkeletonText(QStringLiteral("<TEI n=\"{dict_name}\">{header}</TEI>"), QStringLiteral("a&b"), QStringLiteral("<teiHeader/>")),
              QStringLiteral("<TEI n=\"a&amp;b\"><teiHeader/></TEI>"));
}

TEST(DictionaryImport, recordsAnywhereInTheTextGetIdsAndGroupsAndTheCheckNamesWhatCannotBeImported)
{
    // entries in a div, directly in the body and in a superEntry; two without id (one whose
    // made id the file uses already); an example without id; references of every kind
    const QString text = QStringLiteral(
        "<!DOCTYPE TEI SYSTEM \"no-such.dtd\"><TEI xmlns=\"http://www.tei-c.org/ns/1.0\">"
        "<teiHeader><fileDesc><titleStmt><title>t</title></titleStmt></fileDesc></teiHeader><text><body>"
        "<div type=\"letter\">"
        "<entry xml:id=\"a\"><form><orth>a</orth></form><xr><ref target=\"#e3_noidhere\"/><ref target=\"#gone\"/><ref target=\"a\"/>"
        "<ref target=\"http://example.org/x\"/></xr></entry>"
        "<entry xml:id=\"e3_noidhere\"><form><orth>b</orth></form></entry>"
        "<entry><form><orth>no id (here)</orth></form></entry>"
        "<entryFree xml:id=\"c\"/></div>"
        "<div type=\"examples\"><cit xml:id=\"x1\" type=\"example\"/><cit><quote>no id example</quote></cit></div>"
        "<entry xml:id=\"loose\"/><superEntry><entry xml:id=\"s1\"><form><orth>zwei</orth></form></entry>"
        "<entry><form><orth>Zwei \u00e4</orth></form></entry></superEntry>"
        "</body></text></TEI>");
    XmlDoc doc(text);
    ASSERT_TRUE(doc.ok());
    // Ids are given only to the two entries without one; the example without id is left to the
    // check below.
    const ImportPreparation p = prepareImportDocument(doc);
    EXPECT_EQ(p.idsGiven, 2);
    // A made id is e, the record's position among entries and entryFrees, an underscore and the
    // orth cut to its kept characters: the third record 'no id (here)' gives e3_noidhere, which
    // the file already uses, so _2 is added.
    EXPECT_EQ(p.firstIdGiven, QStringLiteral("e3_noidhere_2"));
    EXPECT_EQ(p.groups, 1);
    EXPECT_EQ(doc.text(QStringLiteral("//tei:entry[tei:form/tei:orth='no id (here)']/@xml:id")), QStringLiteral("e3_noidhere_2"));
    // The entryFree counts in the position: a, e3_noidhere, no id, c, loose and s1 make the second
    // superEntry member the seventh, and 'Zwei ä' keeps only Zwei.
    EXPECT_EQ(doc.text(QStringLiteral("//tei:superEntry/tei:entry[2]/@xml:id")), QStringLiteral("e7_Zwei"));
    // The superEntry's two members are linked to each other by an xr of type superEntry with a ptr
    // to the other's id; this is the one group counted above.
    EXPECT_EQ(XmlDoc::serialise(doc.first(QStringLiteral("//tei:entry[@xml:id='s1']/tei:xr"))),
              QStringLiteral("<xr type=\"superEntry\"><ptr target=\"#e7_Zwei\"/></xr>"));
    EXPECT_EQ(XmlDoc::serialise(doc.first(QStringLiteral("//tei:entry[@xml:id='e7_Zwei']/tei:xr"))),
              QStringLiteral("<xr type=\"superEntry\"><ptr target=\"#s1\"/></xr>"));
    // the same file gives the same ids again
    XmlDoc again(text);
    prepareImportDocument(again);
    EXPECT_EQ(again.select(QStringLiteral("//tei:entry[@xml:id='e3_noidhere_2'] | //tei:entry[@xml:id='e7_Zwei']")).size(), 2);

    const ImportCheck c = checkImportDocument(doc);
    ASSERT_TRUE(c.parsed);
    // Counts go entry, entryFree, cit: six entries, the entryFree c and the example x1, eight
    // records in all.
    EXPECT_EQ(c.counts, (QList<int>{6, 1, 1}));
    EXPECT_EQ(c.total(), 8);
    // Only the example without xml:id still has none, and its quote text names it.
    EXPECT_EQ(c.withoutId, 1);
    EXPECT_EQ(c.firstWithoutId, QStringLiteral("no id example"));
    // '#e3_noidhere' resolves and the http link is not counted, so only '#gone' dangles; 'a' names
    // an id without the leading hash.
    EXPECT_EQ(c.danglingRefs, QStringList{QStringLiteral("#gone")});
    EXPECT_EQ(c.refsWithoutHash, QStringList{QStringLiteral("a")});
    const QStringList problems = c.problems();
    ASSERT_EQ(problems.size(), 3);
    EXPECT_EQ(problems[0], QStringLiteral("1 records have no xml:id and are not imported (the first: no id example)"));
    EXPECT_EQ(problems[1], QStringLiteral("1 cross-references point to no xml:id of the file: #gone"));
}

TEST(DictionaryExport, proposedNamesAndTheDatabasesThatAreExported)
{
    const QDate day(2026, 5, 6);
    EXPECT_EQ(createNameFromTable(QStringLiteral("fa"), QStringLiteral("http://127.0.0.1:8984"), QStringLiteral("/home/me/exports/old.xml"), day,
                                  QStringLiteral("/tmp/dicttemp")),
              QStringLiteral("/home/me/exports/fa_local_2026_05_06_a.xml"));
    // Without a previous file the temporary folder is used; dict-server.example.org gives
    // dict_server, its first label with the hyphen as an underscore.
    EXPECT_EQ(createNameFromTable(QStringLiteral("fa"), QStringLiteral("https://dict-server.example.org/"), QString(), day,
                                  QStringLiteral("/tmp/dicttemp")),
              QStringLiteral("/tmp/dicttemp/fa_dict_server_2026_05_06_a.xml"));
    // Only the table itself and its numbered parts fa_1 and fa_2 count; companions, fa_sample_1
    // and fab, which merely begin with fa, are left out.
    EXPECT_EQ(dictionaryDatabases({QStringLiteral("fa"), QStringLiteral("fa_1"), QStringLiteral("fa__hist"), QStringLiteral("fa_2"),
                                   QStringLiteral("fa__skel"), QStringLiteral("fa_sample_1"), QStringLiteral("fab")},
                                  QStringLiteral("fa")),
              (QStringList{QStringLiteral("fa"), QStringLiteral("fa_1"), QStringLiteral("fa_2")}));
}

TEST(AppBuilder, namesFieldsStyleVariablesAndSelectors)
{
    EXPECT_EQ(normalizedInterfaceName(QStringLiteral("My Dict")), QStringLiteral("my_dict"));
    // Each 'Label (=value)' line becomes an option, the empty line is skipped, and lines end in
    // CRLF with a three-space indent.
    EXPECT_EQ(strings2SelOption(QStringLiteral("Any field (=any)\n\nPersian (=lem)")),
              QStringLiteral("<select id=\"slFieldSelect\" class=\"slFieldSelect\">\r\n   <option value=\"any\">Any field</option>"
                             "\r\n   <option value=\"lem\">Persian</option>\r\n</select>"));
    // Turning the select back gives the label lines joined by CRLF, though the input used plain
    // line feeds.
    EXPECT_EQ(selOption2Strings(strings2SelOption(QStringLiteral("Any field (=any)\nPersian (=lem)"))),
              QStringLiteral("Any field (=any)\r\nPersian (=lem)"));
    // '#main = rgb(10,20,30);' defines a variable and its line is dropped; each {main} takes the
    // text after '=' with its leading space, hence the two spaces after 'color:'.
    EXPECT_EQ(translateCss(QStringLiteral("#main = rgb(10,20,30);\nh1 { color: {main}; }\np { border: 1px solid {main}; }")),
              QStringLiteral("h1 { color:  rgb(10,20,30); }\np { border: 1px solid  rgb(10,20,30); }"));
    QStringList used, unused;
    sortSelectors(QStringLiteral("h1, .lemma, .unused {\n color: red; }\n"), QStringLiteral("<h1>T</h1>"),
                  QStringLiteral("<span class=\"lemma\"/>"), &used, &unused);
    // h1 appears as a tag in the HTML and lemma as a class in the XSLT, while .unused appears
    // nowhere; the used list comes back as .lemma then h1, not in selector order.
    EXPECT_EQ(used, (QStringList{QStringLiteral(".lemma"), QStringLiteral("h1")}));
    EXPECT_EQ(unused, QStringList{QStringLiteral(".unused")});

    SiteSettings s;
    s.sourceLangName = QStringLiteral("Persian");
    s.targetLangNames = QStringLiteral("English,German");
    s.targetIsos = QStringLiteral("en,de");
    QString message;
    // Names and ISO codes are paired by position, giving one Trans. line per language.
    const QString fields = standardFields(s, &message);
    EXPECT_TRUE(message.isEmpty());
    EXPECT_TRUE(fields.contains(QStringLiteral("Trans. English (=en)\r\nTrans. German (=de)")));
    s.fields = fields;
    const QString js = fillJsTemplate(QStringLiteral("{targetLangs}|{allowedFields}|x[tei:fs/tei:f/tei:symbol/@value=\"released\"]"), s);
    EXPECT_EQ(js.count(QStringLiteral("case '")), 2);
    // The released filter predicate is taken out of the template, so the text ends with |x.
    EXPECT_TRUE(js.endsWith(QStringLiteral("|x"))) << js.toStdString();
    EXPECT_EQ(fillHtmlTemplate(QStringLiteral("<p>{fieldSelection}</p>"), SiteSettings{}, QString(), QDate(2026, 1, 1)),
              QStringLiteral("<p>{fieldSelection}</p>"));
    s.targetIsos = QStringLiteral("en");
    standardFields(s, &message);
    // Two names against one ISO code give this message.
    EXPECT_EQ(message, QStringLiteral("Number of languages and ISO codes is not the same ..."));
}

TEST(AppBuilder, stricterUnusedCheckAndColourUnderTheCaret)
{
    // ".lemma" is only one of several classes in an XSLT attribute, ".hit" is quoted in the JS,
    // "h1" opens a tag of the HTML, "span" opens one only in the XSLT
    const QStringList unused = findUnusedClasses({QStringLiteral(".lemma"), QStringLiteral(".hit"), QStringLiteral("h1"), QStringLiteral("span")},
                                                 QStringLiteral("<h1>T</h1>"), QStringLiteral("el.addClass(\"hit\")"),
                                                 QStringLiteral("<span class=\"lemma big\"/>"));
    // .hit quoted in the JS and h1 opening an HTML tag count as used; .lemma, which shares its
    // class attribute, and span, a tag only in the XSLT, are reported unused.
    EXPECT_EQ(unused, (QStringList{QStringLiteral(".lemma"), QStringLiteral("span")}));

    const QString line = QStringLiteral("h1 { color: rgb(10, 20, 30); background: rgb(1,2,3) }");
    // Columns count from 0: the first rgb( starts at 12 with its closing parenthesis at 26, and
    // the second starts at 41, after '; background: '.
    struct {
        int col;
        int start;
        const char* text;
    } const cases[] = {
        {0, -1, ""},                        // before any expression
        {12, 12, "rgb(10, 20, 30)"},        // on its first letter
        {20, 12, "rgb(10, 20, 30)"},        // inside
        {26, 12, "rgb(10, 20, 30)"},        // on the closing parenthesis
        {27, -1, ""},                       // just after it
        {48, 41, "rgb(1,2,3)"},             // the second one
    };
    for (const auto& c : cases) {
        const RgbSpan s = rgbAtCaret(line, c.col);
        EXPECT_EQ(s.start, c.start) << c.col;
        EXPECT_EQ(s.text, QString::fromLatin1(c.text)) << c.col;
    }
    // an expression left open runs to the line's last character
    EXPECT_EQ(rgbAtCaret(QStringLiteral("a: rgb(1,2,3;"), 8).text, QStringLiteral("rgb(1,2,3)"));
    EXPECT_EQ(rgbText(QColor(255, 0, 16)), QStringLiteral("rgb(255,0,16)"));
}
