// Word lists of Persian dictionaries: lemma list items and generated verb forms.
#include "persianLists.h"
#include "xmltext.h"

#include <gtest/gtest.h>

using namespace persian;

namespace {

// Wraps body in an entry element with the namespace and a fixed xml:id, so each test builds an
// entry from its form parts alone.
QString entry(const QString& body)
{
    return QStringLiteral("<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"v1\">") + body + QStringLiteral("</entry>");
}

// Gives the pair of orth elements every form below uses: the Persian spelling first, then the
// romanised one in fa-x-modDMG.
QString orths(const QString& fa, const QString& dmg)
{
    return QStringLiteral("<orth xml:lang=\"fa-Arab\">") + fa + QStringLiteral("</orth><orth xml:lang=\"fa-x-modDMG\">") + dmg
           + QStringLiteral("</orth>");
}

// A verb entry with a lemma and one present stem; extraStems goes after that stem's form and
// before gramGrp, so a test can add a second stem.
QString kardan(const QString& extraStems = QString())
{
    return entry(QStringLiteral("<form type=\"lemma\">") + orths(QStringLiteral("کردن"), QStringLiteral("kardan"))
                 + QStringLiteral("</form><form type=\"presStem\">") + orths(QStringLiteral("کن"), QStringLiteral("kon"))
                 + QStringLiteral("</form>") + extraStems + QStringLiteral("<gramGrp><gram type=\"pos\">verb</gram></gramGrp>"));
}

// True only if one form matches all three fields and has the lexeme "kardan", so it is only useful
// for entries built by kardan().
bool has(const QList<VerbForm>& forms, const QString& persian, const QString& romanised, const QString& tag)
{
    for (const VerbForm& f : forms)
        if (f.persian == persian && f.romanised == romanised && f.tag == tag && f.lexeme == QLatin1String("kardan"))
            return true;
    return false;
}

// Counts exact tag matches only, so "vb_praes_sg_1p::ind" does not count the
// "vb_praes_sg_1p::ind::coll" forms; the informal-stem test relies on this.
int countTag(const QList<VerbForm>& forms, const QString& tag)
{
    return int(std::count_if(forms.begin(), forms.end(), [&](const VerbForm& f) { return f.tag == tag; }));
}

} // namespace

TEST(PersianVerbs, kardanGivesItsParadigms)
{
    // The second argument true skips stems marked informal; the informal-stem test shows false
    // keeps them.
    const QList<VerbForm> forms = createVerbForms(kardan(), true);
    struct {
        const char* persian;
        const char* romanised;
        const char* tag;
    } const cases[] = {
        {"کردم", "kardam", "vb_past_sg_1p"},       {"نکرده", "nakarde", "PP::sg::neg"},
        {"میکنم", "mikonam", "vb_praes_sg_1p::ind"}, {"بکنم", "bekonam", "vb_praes_sg_1p::sub"},
        {"بکن", "bekon", "imp::sg"},                {"بکنيد", "bekonid", "imp::pl"},
        {"نکردن", "nakardan", "inf_neg"},           {"کردن", "kardan", "inf"},
    };
    // Each listed form must occur somewhere in the output; the order of the forms is not checked,
    // and the romanised form names a failing case.
    for (const auto& c : cases)
        EXPECT_TRUE(has(forms, QString::fromUtf8(c.persian), QString::fromUtf8(c.romanised), QString::fromUtf8(c.tag))) << c.romanised;
    // 4 x 7 past, 4 x 6 present perfect, the subjunctive and four presents of 7 forms (the stem
    // does not end in "a", so each has the extra third person in "e"), 2 imperatives, 2 infinitives
    EXPECT_EQ(forms.size(), 28 + 24 + 5 * 7 + 2 + 2);
    // A truncated entry gives no forms at all rather than a partial list.
    EXPECT_TRUE(createVerbForms(QStringLiteral("<entry><form"), true).isEmpty());
}

TEST(PersianVerbs, stemEndingInAlefIsConjugatedTwice)
{
    // The present stem ends in alef, written "setā" in its romanised form.
    const QString e = entry(QStringLiteral("<form type=\"lemma\">") + orths(QStringLiteral("ستودن"), QStringLiteral("sotudan"))
                            + QStringLiteral("</form><form type=\"presStem\">") + orths(QStringLiteral("ستا"), QStringLiteral("setā"))
                            + QStringLiteral("</form>"));
    const QList<VerbForm> forms = createVerbForms(e, true);
    // Two indicative first person singular forms means the stem was conjugated twice.
    EXPECT_EQ(countTag(forms, QStringLiteral("vb_praes_sg_1p::ind")), 2);
    // The flags only record whether each expected spelling occurs, so their position in forms does
    // not matter.
    bool plain = false, withYa = false;
    for (const VerbForm& f : forms) {
        plain |= f.persian == QString::fromUtf16(u"\u0645\u06CC\u0633\u062A\u0627\u064A\u0645");
        withYa |= f.persian == QString::fromUtf16(u"\u0645\u06CC\u0633\u062A\u0627\u064A\u064A\u0645");
    }
    EXPECT_TRUE(plain);
    EXPECT_TRUE(withYa);
    // the imperative is made once only
    EXPECT_EQ(countTag(forms, QStringLiteral("imp::sg")), 1);
}

TEST(PersianVerbs, informalStemsAreSkippedOrMarked)
{
    // A second present stem, marked informal through a usg element of type register.
    const QString informal = QStringLiteral("<form type=\"presStem\">") + orths(QStringLiteral("کون"), QStringLiteral("kun"))
                             + QStringLiteral("<usg type=\"register\">informal</usg></form>");
    // Same entry twice: true drops the informal stem, false keeps it and adds "::coll" to the tags
    // of its forms.
    const QList<VerbForm> ignored = createVerbForms(kardan(informal), true);
    const QList<VerbForm> kept = createVerbForms(kardan(informal), false);
    for (const VerbForm& f : ignored)
        EXPECT_FALSE(f.tag.contains(QStringLiteral("::coll"))) << f.tag.toStdString();
    // Skipping the informal stem must give exactly as many forms as the entry without it.
    EXPECT_EQ(ignored.size(), createVerbForms(kardan(), true).size());
    // With the informal stem kept, each tag exists once with "::coll" and once without, from the
    // formal stem.
    EXPECT_EQ(countTag(kept, QStringLiteral("vb_praes_sg_1p::ind::coll")), 1);
    EXPECT_EQ(countTag(kept, QStringLiteral("imp::sg::coll")), 1);
    EXPECT_EQ(countTag(kept, QStringLiteral("vb_praes_sg_1p::ind")), 1); // the formal stem's
}

TEST(PersianVerbs, imperativeOfSpecialAndVowelStems)
{
    struct {
        const char16_t* ar;
        const char* tr;
        const char16_t* sg;
        const char* sgTr;
        const char* plTr;
    } const cases[] = {
        {u"رو", "raw", u"برو", "borow", "berawid"},
        {u"شو", "šaw", u"بشو", "bošow", "bešawid"},
        {u"گ", "g", u"بگو", "bogu", "begid"},
        {u"آ", "ā", u"بيآ", "biyā", "biyāyid"},
        {u"خوان", "xān", u"بخوان", "bexān", "bexānid"},
    };
    for (const auto& c : cases) {
        QList<VerbForm> out;
        // imperativeParadigm appends to out; each stem here must give exactly one singular and one
        // plural form.
        imperativeParadigm(out, QString::fromUtf16(c.ar), QString::fromUtf8(c.tr), QString(), QStringLiteral("x"));
        ASSERT_EQ(out.size(), 2) << c.tr;
        // The order of the two forms in out is not assumed; each is picked by its tag.
        const VerbForm& sg = out.at(0).tag == QLatin1String("imp::sg") ? out.at(0) : out.at(1);
        const VerbForm& pl = out.at(0).tag == QLatin1String("imp::pl") ? out.at(0) : out.at(1);
        EXPECT_EQ(sg.persian, QString::fromUtf16(c.sg)) << c.tr;
        EXPECT_EQ(sg.romanised, QString::fromUtf8(c.sgTr)) << c.tr;
        EXPECT_EQ(pl.romanised, QString::fromUtf8(c.plTr)) << c.tr;
    }
}

TEST(PersianVerbs, verbFileParsesAndNormalisesYa)
{
    QList<VerbForm> forms = sortedVerbForms(createVerbForms(kardan(), true));
    // Appended after sorting, so it is the last form and out of order; the loop below stops before
    // it. Its "&" and "<" test escaping in the file.
    forms.append(VerbForm{QStringLiteral("a&b"), QStringLiteral("x<y"), QStringLiteral("VB"), QStringLiteral("t"), QStringLiteral("l")});
    const QString file = verbFormFile(forms);
    // wf__ checks that the file parses as XML; wfe supplies the message shown on failure.
    EXPECT_TRUE(wf__(file)) << wfe(file).toStdString();
    // The file's fixed lines are separated by "\r\n".
    EXPECT_TRUE(file.startsWith(QStringLiteral("<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\r\n<text><body><superEntry>\r\n<form ana=")));
    // Each form's ana holds three words in parentheses, the lexeme first and the tag last.
    EXPECT_TRUE(file.contains(QStringLiteral("<form ana=\"(kardan VB vb_past_pl_1p)\"><orth xml:lang=\"fa-Arab\">کردیم</orth>"
                                             "<orth xml:lang=\"fa-x-modDMG\">kardim</orth></form>")));
    EXPECT_TRUE(file.endsWith(QStringLiteral("</form></superEntry></body></text>\r\n</TEI>")));
    // sorted by the Persian form, equal forms in the order they were made
    for (int i = 1; i < forms.size() - 1; ++i)
        EXPECT_LE(forms.at(i - 1).persian, forms.at(i).persian);
}

TEST(PersianLemmas, formsOfAnEntry)
{
    // The variant is nested inside the lemma's form; the inflected form is a sibling of it.
    const QString e = entry(QStringLiteral("<form type=\"lemma\">") + orths(QStringLiteral("كتاب"), QStringLiteral("ketāb"))
                            + QStringLiteral("<form type=\"variant\">") + orths(QStringLiteral("كتيب"), QStringLiteral("ketib"))
                            + QStringLiteral("</form></form><form type=\"inflected\">") + orths(QStringLiteral("كتب"), QStringLiteral("kotob"))
                            + QStringLiteral("</form><gramGrp><gram type=\"pos\">noun</gram></gramGrp>"));
    QList<LemmaPair> list;
    // false leaves the spellings as written in the entry.
    createLemmaListItems(list, e, false);
    // Lemma, variant and inflected form each give one pair; the inflected form comes second, ahead
    // of the variant, though the variant comes first in the entry.
    ASSERT_EQ(list.size(), 3);
    // The second part holds the romanised lemma, the part of speech, and "-" for the lemma and its
    // variant but "pl" for the inflected form.
    EXPECT_EQ(list.at(0), LemmaPair(QStringLiteral("كتاب"), QStringLiteral("(ketāb noun -)")));
    EXPECT_EQ(list.at(1), LemmaPair(QStringLiteral("كتب"), QStringLiteral("(ketāb noun pl)")));
    EXPECT_EQ(list.at(2), LemmaPair(QStringLiteral("كتيب"), QStringLiteral("(ketāb noun -)")));

    // normalised: Arabic kaf and the yehs become one spelling, joiners go
    list.clear();
    // true normalises each Persian form before it is listed.
    createLemmaListItems(list, e, true);
    EXPECT_EQ(list.at(0).first, QStringLiteral("کتاب"));
    EXPECT_EQ(list.at(2).first, QString::fromUtf16(u"\u06A9\u062A\u064A\u0628"));
    // Five characters in, three out: the zero-width non-joiner and the no-break space are removed.
    EXPECT_EQ(normalizeKafYaWhiteSpace(QString::fromUtf16(u"\u0622\u200C\u06CC\u00A0\u0649")), QString::fromUtf16(u"\u0627\u064A\u064A"));

    // a lemma with a blank gives its variants only; no part of speech and romanisation give "-"
    list.clear();
    // The lemma contains a blank and has no romanised orth and no gramGrp.
    createLemmaListItems(list,
                         entry(QStringLiteral("<form type=\"multiWordUnit\"><orth xml:lang=\"fa-Arab\">دست زدن</orth><form type=\"variant\">"
                                              "<orth xml:lang=\"fa-Arab\">دستزدن</orth></form></form>")),
                         false);
    // Only the variant without a blank is listed, and every missing field gives "-".
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.at(0), LemmaPair(QStringLiteral("دستزدن"), QStringLiteral("(- - -)")));
}

TEST(PersianLemmas, listFileAlwaysParses)
{
    // "b" occurs twice with different second parts, and "a&<" needs escaping in the file.
    QList<LemmaPair> list{{QStringLiteral("b"), QStringLiteral("(x)")}, {QStringLiteral("a&<"), QStringLiteral("(y)")}, {QStringLiteral("b"), QStringLiteral("(z)")}};
    // With true both "b" items stay, in their original order, x before z.
    const QString file = lemmaListFile(sortedLemmas(list, true));
    EXPECT_TRUE(wf__(file)) << file.toStdString();
    // Every item ends in "\r\n", and one more "\r\n" comes before the closing root tag.
    EXPECT_EQ(file, QStringLiteral("<root>\r\n<item><wf>a&amp;&lt;</wf><dt>(y)</dt></item>\r\n<item><wf>b</wf><dt>(x)</dt></item>\r\n"
                                   "<item><wf>b</wf><dt>(z)</dt></item>\r\n\r\n</root>"));
    // With false the two items sharing the form "b" become one, so three items leave two.
    EXPECT_EQ(sortedLemmas(list, false).size(), 2);
}
