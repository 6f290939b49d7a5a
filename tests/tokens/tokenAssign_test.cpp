/*
 * Tests assignToken and assignTokens, which rewrite tokens of a loaded TokenCorpus from edited XML
 * or from a line of text, plus fixedArguments. The fixture writes a six-token document into a
 * temporary folder and loads it with the path //tei:w, so every fixture test starts from w1 to w6
 * at indices 0 to 5. saved() writes the corpus back and returns the file's text, so a test can
 * check what reaches disk. The list tests load a plain token file through loadList instead.
 * Together the tests pin which attributes survive an assignment, how the done mark is set, and
 * when nothing changes.
 */
#include "tokenAssign.h"
#include "tokenCorpus.h"
#include "xmltext.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// w1 carries xml:id, id, surface and corresp, which the tests expect to survive an assignment, and
// a lemma that an assignment replaces; the other tokens carry little beyond their xml:id.
const QByteArray corpusText =
    "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text><body><p>"
    "<w xml:id=\"w1\" id=\"i1\" surface=\"s1\" corresp=\"#c1\" lemma=\"go\">went</w>"
    "<w xml:id=\"w2\" lemma=\"go\">goes</w><w xml:id=\"w3\">the</w><w xml:id=\"w4\">go</w>"
    "<w xml:id=\"w5\">went</w><w xml:id=\"w6\">away</w></p></body></text></TEI>";

class TokenAssignTest : public ::testing::Test {
protected:
    // Declared before c, so the corpus is destroyed before the temporary folder is removed.
    QTemporaryDir dir;
    TokenCorpus c;
    void SetUp() override
    {
        QFile f(dir.filePath("c.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(corpusText);
        f.close();
        TokenLoadOptions o;
        o.tokenPath = QStringLiteral("//tei:w");
        c.load({dir.filePath("c.xml")}, o);
        // A fatal assertion in SetUp skips the test body, so no test runs on a corpus that did not
        // load all six tokens.
        ASSERT_EQ(c.count(), 6);
    }
    // Uses EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a function that
    // returns a value.
    QString saved()
    {
        EXPECT_TRUE(c.save().isEmpty());
        QFile f(dir.filePath("c.xml"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    }
};

TEST_F(TokenAssignTest, singleAssignmentReplacesTheTokenKeepsItsIdsAndMarksItDone)
{
    // With default options the edited element's attributes replace the token's, while its ids and
    // the other listed attributes stay as loaded.
    const QString err = assignToken(c, 0, QStringLiteral("<w lemma=\"go\" ana=\"V.past\">went</w>"), TokenAssignOptions());
    ASSERT_TRUE(err.isEmpty()) << err.toStdString();
    const XmlNode e = c.element(0);
    EXPECT_EQ(e.attribute(QStringLiteral("xml:id")), QStringLiteral("w1"));
    EXPECT_EQ(e.attribute(QStringLiteral("id")), QStringLiteral("i1"));
    EXPECT_EQ(e.attribute(QStringLiteral("surface")), QStringLiteral("s1"));
    EXPECT_EQ(e.attribute(QStringLiteral("corresp")), QStringLiteral("#c1"));
    EXPECT_EQ(e.attribute(QStringLiteral("ana")), QStringLiteral("V.past"));
    // Only the assigned token becomes done; its neighbour stays open.
    EXPECT_TRUE(c.isDone(0));
    EXPECT_FALSE(c.isDone(1));
    EXPECT_TRUE(c.isModified());
    const QString out = saved();
    // The new element sits in the TEI namespace like its neighbours, without a declaration of its own.
    EXPECT_TRUE(out.contains(QStringLiteral("<p><w lemma=\"go\" ana=\"V.past\" ")));
    // Exactly one declaration in the whole file, the root's.
    EXPECT_EQ(out.count(QStringLiteral("xmlns")), 1);
    // Reloading shows that the done mark is stored in the document, not only in memory.
    TokenCorpus again;
    again.load({dir.filePath("c.xml")}, TokenLoadOptions{QStringLiteral("//tei:w")});
    EXPECT_EQ(again.count(), 6);
    EXPECT_TRUE(again.isDone(0));
}

TEST_F(TokenAssignTest, multipleAssignmentCoversEveryResultInOrder)
{
    QList<int> progress;
    // The callback receives the position within the result list, 0 to 4, not the token indices 1
    // to 5.
    const QStringList failed = assignTokens(c, {1, 2, 3, 4, 5}, QStringLiteral("<w type=\"x\">y</w>"), TokenAssignOptions(),
                                            [&](int k) { progress << k; });
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_EQ(progress, (QList<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(c.doneCount(), 5);
    // Token 0 was not in the list and stays as loaded.
    EXPECT_FALSE(c.isDone(0));
    for (int i = 1; i < 6; ++i) {
        // Each token keeps its own xml:id, w2 to w6 for indices 1 to 5, while the text y comes
        // from the edited XML.
        EXPECT_EQ(c.element(i).attribute(QStringLiteral("xml:id")), QStringLiteral("w%1").arg(i + 1));
        EXPECT_EQ(c.text(i), QStringLiteral("y"));
    }
}

TEST_F(TokenAssignTest, assigningToResultsKeepsEachTokensOwnText)
{
    TokenAssignOptions keep;
    keep.keepTokenText = true;
    // The edited XML's own xml:id x9 and its content Kitabu<c/> are both dropped: with
    // keepTokenText each token keeps its text, and xml:id stays the token's.
    const QStringList failed = assignTokens(c, {0, 3}, QStringLiteral("<w xml:id=\"x9\" lemma=\"kwenda\" ana=\"V\">Kitabu<c/></w>"), keep);
    ASSERT_TRUE(failed.isEmpty()) << failed.join(' ').toStdString();
    // change="done" follows the copied attributes; serialized on its own, the element repeats the
    // namespace declaration that it inherits in the document.
    EXPECT_EQ(c.element(0).xml(), QStringLiteral("<w xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"w1\" id=\"i1\" surface=\"s1\" "
                                                 "corresp=\"#c1\" lemma=\"kwenda\" ana=\"V\" change=\"done\">went</w>"));
    EXPECT_EQ(c.element(3).xml(),
              QStringLiteral("<w xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"w4\" lemma=\"kwenda\" ana=\"V\" change=\"done\">go</w>"));
    EXPECT_EQ(c.doneCount(), 2);
    // Asked for, the text is replaced as before.
    ASSERT_TRUE(assignTokens(c, {4}, QStringLiteral("<w lemma=\"kwenda\">kitabu</w>"), TokenAssignOptions()).isEmpty());
    EXPECT_EQ(c.text(4), QStringLiteral("kitabu"));
}

TEST_F(TokenAssignTest, copyPathsChangeOnlyTheListedParts)
{
    TokenAssignOptions o;
    // With onlyCopyPaths only the listed parts change: @ana copies that one attribute, the empty
    // entry changes nothing, and the edited lemma and text are ignored.
    o.onlyCopyPaths = true;
    o.copyPaths = {QStringLiteral("@ana"), QString()};
    ASSERT_TRUE(assignToken(c, 1, QStringLiteral("<w ana=\"V.pres\" lemma=\"other\">changed</w>"), o).isEmpty());
    const XmlNode e = c.element(1);
    EXPECT_EQ(e.xml(), QStringLiteral("<w xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"w2\" lemma=\"go\" ana=\"V.pres\" change=\"done\">goes</w>"));

    // A path matching the whole element copies all of it, so lemma, absent from the edited XML,
    // disappears and the escaped text arrives as a & b.
    o.copyPaths = {QStringLiteral("//tei:w")};
    ASSERT_TRUE(assignToken(c, 2, QStringLiteral("<w lemma=\"x\">a &amp; b</w>"), o).isEmpty());
    EXPECT_EQ(c.element(2).text(), QStringLiteral("a & b"));
    EXPECT_FALSE(c.element(2).hasAttribute(QStringLiteral("lemma")));
}

TEST_F(TokenAssignTest, textThatDoesNotParseOrIsBlankChangesNothing)
{
    const QString before = c.tokenXml(0);
    // An unclosed element returns an error message; blank text returns no error but does nothing
    // either.
    EXPECT_FALSE(assignToken(c, 0, QStringLiteral("<w>open"), TokenAssignOptions()).isEmpty());
    EXPECT_TRUE(assignToken(c, 0, QStringLiteral("  \n"), TokenAssignOptions()).isEmpty());
    EXPECT_EQ(c.tokenXml(0), before);
    // Neither call sets the modified flag.
    EXPECT_FALSE(c.isModified());
}

// A token list of lines, loaded from a file in dir.
void loadList(TokenCorpus& c, const QTemporaryDir& dir, const QByteArray& lines)
{
    // An ASSERT in a void helper only returns from the helper; the calling test goes on.
    QFile f(dir.filePath("l.tks"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(lines);
    f.close();
    // Loaded with default options, the .tks file becomes a token list rather than an XML document.
    c.load({dir.filePath("l.tks")}, TokenLoadOptions());
}

TEST(TokenAssignText, listTokensTakeTheFirstLineAndBecomeDone)
{
    QTemporaryDir dir;
    TokenCorpus c;
    loadList(c, dir, "one\ntwo\n");
    // The first line is trimmed at both ends with its inner tab kept, and the second line is
    // dropped; displayText shows only the first field.
    ASSERT_TRUE(assignToken(c, 1, QStringLiteral(" two\tNOUN \nsecond line"), TokenAssignOptions()).isEmpty());
    EXPECT_EQ(c.text(1), QStringLiteral("two\tNOUN"));
    EXPECT_EQ(c.displayText(1), QStringLiteral("two"));
    EXPECT_EQ(c.status(1), QLatin1Char('d'));
    EXPECT_EQ(c.status(0), QLatin1Char('n'));
}

TEST(TokenAssignText, listTokensKeepTheirFirstFieldWhenAskedTo)
{
    QTemporaryDir dir;
    TokenCorpus c;
    loadList(c, dir, "Kitabu\tN\nvitabu\n");
    TokenAssignOptions keep;
    keep.keepTokenText = true;
    // With keepTokenText each token keeps its own first field, so Kitabu keeps its capital, and
    // the remaining fields come from the edited text.
    ASSERT_TRUE(assignTokens(c, {0, 1}, QStringLiteral("kitabu\tNOUN\tsg"), keep).isEmpty());
    EXPECT_EQ(c.text(0), QStringLiteral("Kitabu\tNOUN\tsg"));
    EXPECT_EQ(c.text(1), QStringLiteral("vitabu\tNOUN\tsg"));
    // Edited text of a single field leaves only the token's own first field, vitabu, and the token
    // is still marked done.
    ASSERT_TRUE(assignTokens(c, {1}, QStringLiteral("x"), keep).isEmpty());
    EXPECT_EQ(c.text(1), QStringLiteral("vitabu"));
    EXPECT_EQ(c.status(1), QLatin1Char('d'));
}

TEST(TokenAssignText, fixedArgumentsAreSortedAndUnique)
{
    // The blank entry is dropped, the result is sorted, and corresp and xml:id appear although the
    // input does not list them.
    EXPECT_EQ(fixedArguments(QStringLiteral("id,lemma, ,surface")),
              (QStringList{QStringLiteral("corresp"), QStringLiteral("id"), QStringLiteral("lemma"), QStringLiteral("surface"), QStringLiteral("xml:id")}));
}

} // namespace
