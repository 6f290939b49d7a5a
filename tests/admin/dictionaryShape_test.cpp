// Finding where a dictionary keeps headword, translation, part of speech, examples and languages
// in a sample of its records, and the profile made from that.
#include "dictionaryShape.h"
#include "profile.h"
#include "qstringPrinter.h"
#include "xmlDoc.h"

#include <gtest/gtest.h>

namespace {

// Wraps body in a TEI-namespaced entry with xml:id id; the two-argument arg fills %1 and %2 in a
// single pass.
QString entry(const QString& id, const QString& body)
{
    return QStringLiteral("<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"%1\">%2</entry>").arg(id, body);
}

// n records of one shape; %1 is the record's number.
QStringList records(int n, const QString& body)
{
    // Record ids run r1…rn, and the body's %1 gets the same number, so each lemma differs (ab1,
    // ab2, …).
    QStringList r;
    for (int i = 1; i <= n; ++i)
        r << entry(QStringLiteral("r%1").arg(i), QString(body).arg(i));
    return r;
}

} // namespace

TEST(DictionaryShape, eachShapeFindsItsPlacesAndTheProfileFollows)
{
    // An empty expected path means the field is not found in that shape.
    struct Case {
        const char* what;
        QStringList records;
        QString header;
        const char *lemma, *translation, *pos, *example, *mainLang;
    };
    // The case that passes this header expects mainLang "da", the first of the two languages it
    // declares.
    const QString header = QStringLiteral(
        "<teiHeader xmlns=\"http://www.tei-c.org/ns/1.0\"><profileDesc><langUsage><language ident=\"da\"/>"
        "<language ident=\"en\"/></langUsage></profileDesc></teiHeader>");
    // The third case mixes four records with pos and one without, five sampled in all; pos is
    // still expected to be found.
    const Case cases[] = {
        {"form[@type=lemma], cit translation, gram pos, examples",
         records(6, "<form type=\"lemma\"><orth xml:lang=\"fa-Latn-x-dmg\">ab%1</orth></form><gramGrp><gram type=\"pos\">noun</gram></gramGrp>"
                    "<sense><cit type=\"translation\" xml:lang=\"en\"><quote>water</quote></cit>"
                    "<cit type=\"example\"><quote>ab-e sard</quote></cit></sense>"),
         QString(), "//tei:form[@type=\"lemma\"]/tei:orth", "//tei:cit[@type=\"translation\"]/tei:quote",
         "//tei:gramGrp/tei:gram[@type=\"pos\"]", "//tei:cit[@type=\"example\"]/tei:quote", "fa-Latn-x-dmg"},
        {"form/orth, cit trans, gramGrp/pos, languages from the header",
         records(6, "<form><orth>abbed%1</orth></form><gramGrp><pos>n</pos></gramGrp><sense><cit type=\"trans\"><quote>abbot</quote></cit></sense>"),
         header, "//tei:entry/tei:form/tei:orth", "//tei:cit[@type=\"trans\"]/tei:quote", "//tei:gramGrp/tei:pos", "", "da"},
        {"def, language on the form, a few entries without pos",
         records(4, "<form xml:lang=\"sw\"><orth>abiria%1</orth></form><gramGrp><pos>n</pos></gramGrp><sense><def>passenger</def></sense>")
             + records(1, "<form xml:lang=\"sw\"><orth>x%1</orth></form><sense><def>x</def></sense>"),
         QString(), "//tei:entry/tei:form/tei:orth", "//tei:sense/tei:def", "//tei:gramGrp/tei:pos", "", "sw"},
        {"no part of speech anywhere",
         records(3, "<form><orth>w%1</orth></form><sense><def>d</def></sense>"), QString(), "//tei:entry/tei:form/tei:orth",
         "//tei:sense/tei:def", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DictionaryShape s = findDictionaryShape(c.records, c.header);
        // In these small samples every record given is counted as sampled.
        EXPECT_EQ(s.sampled, c.records.size());
        EXPECT_EQ(s.lemma.path, QString::fromUtf8(c.lemma));
        EXPECT_EQ(s.translation.path, QString::fromUtf8(c.translation));
        EXPECT_EQ(s.pos.path, QString::fromUtf8(c.pos));
        EXPECT_EQ(s.example.path, QString::fromUtf8(c.example));
        EXPECT_EQ(s.mainLang, QString::fromUtf8(c.mainLang));

        // The fitted profile: one template per field found, the others left out and said so.
        const QString templ = QStringLiteral(
            "<profile xml:id=\"dictProfile\"><browseInMainEditor>false</browseInMainEditor><displayString>x</displayString>"
            "<entryStyle></entryStyle><entryTemplates></entryTemplates><entryTemplatesNamesXPath></entryTemplatesNamesXPath>"
            "<lemmaXPath>{x}</lemmaXPath><mainLangLabel></mainLangLabel><queryTemplates>\n"
            "<queryTemplate label=\"sid\" type=\"\">collection('{dict}')//*[@xml:id = {noSubstQuery}]</queryTemplate>\n"
            "</queryTemplates></profile>");
        Profile p;
        ASSERT_TRUE(readProfile(fitProfileText(templ, s), p));
        // The template says false, yet the fitted profile must say true.
        EXPECT_TRUE(p.browseInMainEditor);
        EXPECT_EQ(p.mainLangLabel, QString::fromUtf8(c.mainLang));
        const QStringList prefixes = queryPrefixes(p.queryTemplates);
        for (const char* label : {"lem", "tr", "pos", "ex", "sid", "full"}) {
            // Dereferencing an expected path tests its first character, so an empty literal counts
            // as "not found"; "sid" comes from the template and is always expected.
            const bool found = QString::fromLatin1(label) == "lem" || QString::fromLatin1(label) == "full" ? *c.lemma
                               : QString::fromLatin1(label) == "tr"                                       ? *c.translation
                               : QString::fromLatin1(label) == "pos"                                      ? *c.pos
                               : QString::fromLatin1(label) == "ex"                                       ? *c.example
                                                                                                          : true;
            EXPECT_EQ(prefixes.contains(QString::fromLatin1(label)), found) << label;
        }
        // The report names the missing part of speech exactly when the pos path is empty.
        EXPECT_EQ(s.report.join('\n').contains("part of speech (pos): not found"), !*c.pos) << s.report.join('\n').toStdString();
        // The display string starts with the lemma path shortened from "//tei:entry/" to "//",
        // e.g. "//tei:form/tei:orth".
        EXPECT_TRUE(p.displayString.startsWith(QString::fromUtf8(c.lemma).replace("//tei:entry/", "//"))) << p.displayString.toStdString();
        // The "  [" piece that frames the part of speech appears only when pos was found.
        EXPECT_EQ(p.displayString.contains("\"  [\""), bool(*c.pos));
        // the entry template has the shape of the records, empty, with a fresh id
        XmlDoc t(p.entryTemplates);
        ASSERT_TRUE(t.ok()) << p.entryTemplates.toStdString();
        // The template gets the fixed id "tempID" and a name attribute "entry".
        EXPECT_EQ(t.text("//tei:entry/@xml:id"), "tempID");
        EXPECT_EQ(t.text("//tei:entry/@name"), "entry");
        // The lemma path selects exactly one node in the template.
        EXPECT_EQ(t.select(QString(c.lemma)).size(), 1);
        // All text content is blank: the template keeps the structure but no words.
        EXPECT_TRUE(t.evaluate("normalize-space(/)").isEmpty());
        // the entry style is an XSLT style sheet
        XmlDoc style(p.entryStyle);
        // Only well-formedness of the style sheet is checked.
        EXPECT_TRUE(style.ok()) << p.entryStyle.left(300).toStdString();
    }
}
