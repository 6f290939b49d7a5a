/*
 * Checks the collector's text converters by feeding them literal input and comparing the output
 * text. BibTeX records become TEI bibliography entries by filling a placeholder template, and a
 * BibTeX file is split into keyed records. Dictionary descriptions are written into a record
 * template and read back through XPath assignments. The word look-up rules decide whether a
 * selection becomes a new query and which wildcard comes next, and clipboard grids of word forms
 * become TEI form snippets. Each XML result is also passed to wf__, which must return true.
 */
#include "collector/bibTex.h"
#include "collector/dictRecord.h"
#include "collector/wordForms.h"
#include "collector/wordLookup.h"
#include "qstringPrinter.h"
#include "xmltext.h"

#include <gtest/gtest.h>

namespace {
// Each entry is an ISO code, a blank and a language name. The expectations show the code going
// into mainLang and otherLangs and the names joined by "; ": "iso:deu;kmr" gives mainLang "deu",
// otherLangs "kmr" and the text "German; Northern Kurdish".
const QStringList iso = {QStringLiteral("deu German"), QStringLiteral("eng English"), QStringLiteral("fra French"),
                         QStringLiteral("kmr Northern Kurdish")};

// A placeholder for which a record has no field stays as literal text, which is why the book case
// still expects {level} and the article case {author1}.
const QString bibTemplate = QStringLiteral(
    "<biblStruct xml:id=\"{id_01}\" type=\"{dictType}\"><analytic><author>{articleAuthor}</author><title>{articleTitle}</title></analytic>"
    "<monogr><author>{author1}</author><title level=\"{level}\">{title1}</title><title>{booktitle}</title><title>{journalTitle}</title>"
    "<textLang mainLang=\"{mainLang}\" otherLangs=\"{otherIsos}\">{langs}</textLang><lang code=\"{isoLang1}\">{lang1}</lang>"
    "<imprint><pubPlace>{prodCityDigital}</pubPlace><publisher>{digitalPublisher}</publisher><date>{printPublDate}</date>"
    "<date type=\"digital\">{digitalPublDate}</date></imprint><biblScope>{volume}|{incollectionVolume}|{sizePages}</biblScope>"
    "<idno>{isbn}</idno><idno type=\"doi\">{doi}</idno><ref target=\"{url}\"/></monogr><note>{description}</note></biblStruct>");

// Fixes the template and the language list so each case varies only the record; the messages are
// copied out only when a list is passed.
QString bib(const QString& record, QStringList* messages = nullptr)
{
    QStringList m;
    const QString out = bibTexRecord2TEI(bibTemplate, record, iso, m);
    if (messages)
        *messages = m;
    return out;
}
} // namespace

// Covers one record of each kind. The book is typed printDict and the misc entry lookupDict. An
// article's author and title go into the analytic part, while its journal becomes a monograph
// title. For an incollection, the monograph title gets level "s" with {title1} left unfilled and
// the booktitle after it.
TEST(BibTex, recordsFillTheirPlaceholdersByKind)
{
    const struct {
        const char* record;
        // Substrings that must occur in the output. Values fill fixed slots of the shared
        // biblScope: volume 2 goes before the first bar, incollection volume 4 between the bars,
        // and pages 360 after the last. The id starts with "sid_" and the lowercased start of the
        // title ("sid_handw"). An unbraced year still lands in the digital date, "English [eng]"
        // gives code eng, "&", "<" and ">" are escaped in text and URL, and inner braces of a note
        // are dropped.
        QStringList expected;
    } cases[] = {
        {"@book{wahrmund1898,\n  author = {Wahrmund, Adolf},\n  title = {Handwörterbuch der neu-arabischen und deutschen Sprache},\n"
         "  address = {Gießen},\n  publisher = {Ricker},\n  year = {1898},\n  volume = {2},\n  language = {iso:deu;kmr},\n}",
         {"type=\"printDict\"", "<author>Wahrmund, Adolf</author>", "<title level=\"{level}\">Handwörterbuch der neu-arabischen", "<pubPlace>Gießen</pubPlace>",
          "<publisher>Ricker</publisher>", "<date>1898</date>", "<biblScope>2|", "mainLang=\"deu\" otherLangs=\"kmr\">German; Northern Kurdish<",
          "xml:id=\"sid_handw"}},
        {"@article{zgusta1971,\n  author = {Zgusta, Ladislav},\n  title = {Manual of Lexicography},\n  journal = {Lexikos},\n  pages = {360},\n}",
         {"<analytic><author>Zgusta, Ladislav</author><title>Manual of Lexicography</title>", "<title>Lexikos</title>", "|360</biblScope>",
          "<author>{author1}</author>"}},
        {"@incollection{chap,\n  title = {Kurdish dialects},\n  booktitle = {Iranian Languages},\n  volume = {4},\n  year = 2009,\n"
         "  inlg = {English [eng]},\n}",
         {"<title>Kurdish dialects</title>", "<title level=\"s\">{title1}</title><title>Iranian Languages</title>", "|4|", "<date type=\"digital\">2009</date>",
          "<lang code=\"eng\">English</lang>"}},
        {"@misc{online,\n  title = {Dict & Co <beta>},\n  url = {https://example.org/dict?q=a&b=c},\n  note = {Online, {free}},\n}",
         {"type=\"lookupDict\"", "<title level=\"{level}\">Dict &amp; Co &lt;beta&gt;</title>", "target=\"https://example.org/dict?q=a&amp;b=c\"", "<note>Online, free</note>"}},
    };
    for (const auto& c : cases) {
        QStringList messages;
        const QString out = bib(QString::fromUtf8(c.record), &messages);
        // A substring check rather than a full comparison; a failure prints the record, the
        // missing piece and the whole output.
        for (const QString& e : c.expected)
            EXPECT_TRUE(out.contains(e)) << c.record << "\n lacks " << e.toStdString() << "\n in " << out.toStdString();
        // Every field in these records is known, so no message may arise.
        EXPECT_TRUE(messages.isEmpty()) << c.record;
        EXPECT_TRUE(wf__(out)) << out.toStdString();
    }
}

// publisherx and howpublished are reported in input order, while keywords and urldate pass without
// a message. The list must match exactly, so an extra or repeated message fails.
TEST(BibTex, unknownFieldsAreReportedOncePerLineAndIgnoredOnesAreNot)
{
    QStringList messages;
    bib(QStringLiteral("@book{x,\n  publisherx = {a},\n  keywords = {b},\n  urldate = {c},\n  howpublished = {d},\n}"), &messages);
    EXPECT_EQ(messages, QStringList({QStringLiteral("Could not resolve publisherx"), QStringLiteral("Could not resolve howpublished")}));
}

// The leading comment line belongs to no record, and each record runs from a line starting with
// "@" to the next such line. The entry type matches in any case, a repeated key keeps only its
// first record, and a record with no fields is still kept.
TEST(BibTex, recordsAreSplitByTheirStartLinesAndKeptOncePerKey)
{
    const auto records = splitBibTexRecords(QStringLiteral("% exported\n@Book{a1,\n title = {A},\n}\n@article{b2,\n title = {B},\n}\n"
                                                          "@book{a1,\n title = {again},\n}\n@INCOLLECTION{c3,\n}\n"));
    // Three keys survive out of four records because a1 appears twice.
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].first, QStringLiteral("a1"));
    // The first a1 record, title A, is the one kept, with its own trailing newline.
    EXPECT_EQ(records[0].second, QStringLiteral("@Book{a1,\n title = {A},\n}\n"));
    EXPECT_EQ(records[1].first, QStringLiteral("b2"));
    EXPECT_EQ(records[2].first, QStringLiteral("c3"));
}

namespace {
// Lines end with CRLF. The isFreelyAvailable note has no placeholder and the debug note is matched
// by the delete list; the test expects both to be gone from the result.
const QString recordTemplate = QStringLiteral(
    "<biblStruct xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"{id_01}\" type=\"dict\">\r\n"
    "  <monogr>\r\n    <title xml:lang=\"{titleLang}\">{title1}</title>\r\n    <title xml:lang=\"{title2Lang}\">{title2}</title>\r\n"
    "    <title xml:lang=\"eng\">{etitle}</title>\r\n    <author>{author1}</author>\r\n"
    "    <textLang mainLang=\"{mainLang}\" otherLangs=\"{otherIsos}\">{langs}</textLang>\r\n    <ref type=\"interface\" target=\"{urlInterface}\"/>{extLinks}\r\n"
    "  </monogr>\r\n  <note type=\"hasCommercials\">{hasCommercials}</note>\r\n  <note type=\"hasAudioData\">{hasAudioData}</note>\r\n"
    "  <note type=\"isFreelyAvailable\"></note>\r\n  <note type=\"lastUpdate\">{lastUpdate}</note>\r\n"
    "  <note type=\"debug\">remove me</note>\r\n</biblStruct>");

// Holds a main and an English title, one creator, an interface URL, a series, three of six
// language slots, two external links and feature notes, with hasCommercials added with the value
// false.
DictDescription sampleDescription()
{
    DictDescription d;
    d.fields[QStringLiteral("edMainTitle")] = QStringLiteral("Ferhenga Kurdî");
    d.fields[QStringLiteral("edEnglishTitle")] = QStringLiteral("Kurdish Dictionary");
    d.fields[QStringLiteral("edCreator1")] = QStringLiteral("Ann Author");
    d.fields[QStringLiteral("edURIInterface")] = QStringLiteral("https://example.org/ferheng");
    // The template has no {series}, so this field yields the single message the first test
    // expects.
    d.fields[QStringLiteral("edSeries")] = QStringLiteral("Lexica 3");
    // The first slot is the main language and the empty trailing slots add nothing, giving
    // mainLang "eng", otherLangs "deu fra" and the text "English; German; French".
    d.languages = {QStringLiteral("eng English"), QStringLiteral("deu German"), QStringLiteral("fra French"), {}, {}, {}};
    // Only the code part reaches xml:lang ("kmr"), and reading back returns just the code.
    d.titleLang = QStringLiteral("kmr Northern Kurdish");
    d.extLinks = {QStringLiteral("https://example.org/a"), QStringLiteral("https://example.org/b")};
    d.featureAdd[QStringLiteral("hasCommercials")] = true;
    d.featureValue[QStringLiteral("hasCommercials")] = false;
    d.featureValue[QStringLiteral("hasAudioData")] = true;   // not added: no note
    return d;
}
} // namespace

TEST(DictRecord, descriptionFillsTheTemplateAndReportsFieldsItHasNoPlaceFor)
{
    DictDescription d = sampleDescription();
    QStringList messages;
    // The delete-list entry with "line:" and the debug attribute removes that whole template line.
    const QString r = makeDictRecord(recordTemplate, d, QStringLiteral("line:type=\"debug\""), messages);
    // makeDictRecord also writes the derived id back into the description. For "Ferhenga Kurdî" it
    // is lowercased, the blank becomes "_", "î" becomes "i" and "_001" is appended.
    EXPECT_EQ(d.fields.value(QStringLiteral("edDictID")), QStringLiteral("ferhenga_kurdi_001"));
    EXPECT_TRUE(r.contains(QStringLiteral("xml:id=\"ferhenga_kurdi_001\"")));
    EXPECT_TRUE(r.contains(QStringLiteral("<title xml:lang=\"kmr\">Ferhenga Kurdî</title>")));
    EXPECT_TRUE(r.contains(QStringLiteral("mainLang=\"eng\" otherLangs=\"deu fra\">English; German; French</textLang>")));
    // Each external link becomes its own ref element, joined by CRLF, in list order.
    EXPECT_TRUE(r.contains(QStringLiteral("<ref type=\"extLink\" target=\"https://example.org/a\"/>\r\n<ref type=\"extLink\" target=\"https://example.org/b\"/>")));
    // An added feature writes its value as text, here "false".
    EXPECT_TRUE(r.contains(QStringLiteral("<note type=\"hasCommercials\">false</note>")));
    EXPECT_FALSE(r.contains(QStringLiteral("hasAudioData")));
    EXPECT_FALSE(r.contains(QStringLiteral("isFreelyAvailable")));
    EXPECT_FALSE(r.contains(QStringLiteral("debug")));
    EXPECT_FALSE(r.contains(QStringLiteral("{title2}")) && r.contains(QStringLiteral("<title xml:lang=\"\"></title>")));
    // Removed lines must leave no empty line behind.
    EXPECT_FALSE(r.contains(QStringLiteral("\r\n\r\n")));
    EXPECT_EQ(messages, QStringList(QStringLiteral("Could not insert \"Lexica 3\" with {series}.")));
    EXPECT_TRUE(wf__(r)) << r.toStdString();
}

// Writing the sample and reading it back must give the same fields, first three language slots,
// title language code, links and features.
TEST(DictRecord, aRecordReadsBackIntoTheSameDescription)
{
    DictDescription d = sampleDescription();
    QStringList messages;
    const QString r = makeDictRecord(recordTemplate, d, QString(), messages);
    // Each line names a field, an optional label in parentheses, "#" and an XPath. edAbbr has an
    // empty path, and edEnglishTitle has no line at all yet must still come back equal below.
    const QString assign = QStringLiteral("edMainTitle (Main. Title) # //tei:monogr/tei:title[1]\r\nedCreator1 # //tei:author\r\n"
                                          "edURIInterface # //tei:ref[@type='interface']/@target\r\nedDictID # /tei:biblStruct/@xml:id\r\n"
                                          "edTitle2 # //tei:title[2]\r\nedAbbr #\r\n");
    DictDescription back;
    // ASSERT stops the test if reading fails, before the fields are compared.
    ASSERT_TRUE(readDictRecord(r, assign, back));
    for (const char* name : {"edMainTitle", "edCreator1", "edURIInterface", "edDictID", "edEnglishTitle"})
        EXPECT_EQ(back.fields.value(QLatin1String(name)), d.fields.value(QLatin1String(name))) << name;
    // Only the three filled slots are compared.
    EXPECT_EQ(back.languages.mid(0, 3), d.languages.mid(0, 3));
    EXPECT_EQ(back.titleLang, QStringLiteral("kmr"));
    EXPECT_EQ(back.extLinks, d.extLinks);
    EXPECT_TRUE(back.featureAdd.value(QStringLiteral("hasCommercials")));
    EXPECT_FALSE(back.featureValue.value(QStringLiteral("hasCommercials")));
    EXPECT_FALSE(back.featureAdd.value(QStringLiteral("hasAudioData")));

    // An unclosed root makes readDictRecord return false, and the description passed in keeps its
    // earlier fields.
    DictDescription untouched = sampleDescription();
    EXPECT_FALSE(readDictRecord(QStringLiteral("<biblStruct>"), assign, untouched));
    EXPECT_EQ(untouched.fields.value(QStringLiteral("edMainTitle")), QStringLiteral("Ferhenga Kurdî"));
}

// Entries are separated by newlines and empty ones are ignored. A "line:" entry drops every line
// containing its text, and any other entry is cut out where it occurs. Here the line with "<b "
// goes and " drop" is removed, leaving "<c></c>".
TEST(DictRecord, deleteListRemovesLinesOrTexts)
{
    EXPECT_EQ(applyDeleteList(QStringLiteral("<a>\n<b x=\"1\"/>\n<c> drop</c>"), QStringLiteral("line:<b \n\n drop\n")),
              QStringLiteral("<a>\n<c></c>"));
}

// queryWanted takes the selection and the last query. " kitab " against "kitab " is not new, so it
// returns false. A selection of four words is short enough, one of five is not.
TEST(WordLookup, queriesOnlyNewShortTexts)
{
    EXPECT_TRUE(queryWanted(QStringLiteral(" kitab "), QStringLiteral("kalb")));
    EXPECT_FALSE(queryWanted(QStringLiteral(" kitab "), QStringLiteral("kitab ")));
    EXPECT_TRUE(queryWanted(QStringLiteral("a b c d"), QString()));
    EXPECT_FALSE(queryWanted(QStringLiteral("a b c d e"), QString()));

    // Stop words come as a comma list and are removed only with autoDelete. "the" alone leaves
    // only the suffix ".*", and " the kitêb " gives " kitêb.*", while without autoDelete "the
    // kitab" is kept whole. A selection equal to the current query, a blank one, and "a big dog"
    // give no query.
    const struct { const char* sel; const char* query; bool autoDelete; const char* result; bool taken; } cases[] = {
        {"the", "", true, ".*", true},
        {" the kitêb ", "", true, " kitêb.*", true},
        {"the kitab", "", false, "the kitab.*", true},
        {"kitab", "kitab.*", true, "", false},
        {"a big dog", "", true, "", false},
        {"  ", "", true, "", false},
    };
    for (const auto& c : cases) {
        const QString q = selectionQuery(QLatin1String(c.sel), QLatin1String(c.query), QStringLiteral("the,a"), c.autoDelete, QStringLiteral(".*"));
        // A refused selection is marked by a null string rather than an empty one, hence isNull.
        EXPECT_EQ(!q.isNull(), c.taken) << c.sel;
        if (c.taken)
            EXPECT_EQ(q, QLatin1String(c.result)) << c.sel;
    }
    // The suffix cycles from none to ".*" to "*" and back to none; a suffix outside that cycle,
    // such as "?", comes back unchanged.
    EXPECT_EQ(nextWildcardSuffix(QString()), QStringLiteral(".*"));
    EXPECT_EQ(nextWildcardSuffix(QStringLiteral(".*")), QStringLiteral("*"));
    EXPECT_EQ(nextWildcardSuffix(QStringLiteral("*")), QString());
    EXPECT_EQ(nextWildcardSuffix(QStringLiteral("?")), QStringLiteral("?"));
}

TEST(WordForms, clipboardRowsBecomeSnippets)
{
    // Lines split at CRLF or LF and cells at tabs. Every row is padded to four cells, so the
    // second row, with two cells, has an empty third.
    const auto rows = wordFormRows(QStringLiteral("12/a\tx\tkitêb - kitêbên\r\n13\ty\r\n"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], QStringList({QStringLiteral("12/a"), QStringLiteral("x"), QStringLiteral("kitêb - kitêbên"), QString()}));
    EXPECT_EQ(rows[1][2], QString());

    // One entry with a lemma form and an inflected form; {source} and {location} take the two
    // strings passed to the create functions.
    const QString templ = QStringLiteral("<templates><entry><form type=\"lemma\"><orth>{form}</orth></form>"
                                         "<form type=\"inflected\" xml:id=\"{formID}\"><orth>{form1}</orth><bibl>{source}, {location}</bibl></form></entry></templates>");
    // createNoun splits "kitêb - kitêbên" at " - " into lemma and plural. It gives the inflected
    // form the id "n_pl" and returns the entry without the templates wrapper.
    EXPECT_EQ(createNoun(templ, QStringLiteral("Ali"), QStringLiteral("Duhok"), rows[0][2]),
              QStringLiteral("<entry><form type=\"lemma\"><orth>kitêb</orth></form><form type=\"inflected\" xml:id=\"n_pl\"><orth>kitêbên</orth>"
                             "<bibl>Ali, Duhok</bibl></form></entry>"));
    // createWordform uses only the inflected form. It takes the id from the first cell up to "/"
    // ("12/a" gives "12") and puts the whole form cell into {form1}.
    EXPECT_EQ(createWordform(templ, QStringLiteral("Ali"), QStringLiteral("Duhok"), rows[0][2], rows[0][0]),
              QStringLiteral("<form type=\"inflected\" xml:id=\"12\"><orth>kitêb - kitêbên</orth><bibl>Ali, Duhok</bibl></form>"));

    // every row with a form, one per line; a template without an inflected form makes none
    const auto grid = wordFormRows(QStringLiteral("12/a\tx\tkitêb\n\t\t\n14\ty\tdar\n"));
    // The blank middle row is skipped, and the results are joined by CRLF with none after the
    // last.
    EXPECT_EQ(createWordforms(templ, QStringLiteral("Ali"), QStringLiteral("Duhok"), grid),
              QStringLiteral("<form type=\"inflected\" xml:id=\"12\"><orth>kitêb</orth><bibl>Ali, Duhok</bibl></form>\r\n"
                             "<form type=\"inflected\" xml:id=\"14\"><orth>dar</orth><bibl>Ali, Duhok</bibl></form>"));
    EXPECT_EQ(createWordforms(QStringLiteral("<form type=\"lemma\"/>"), QString(), QString(), grid), QString());
}
