/*
 * Tests TokenCorpus loading and saving in both modes it reports, XML documents selected by a token
 * path and plain token lists with .sts status files, together with TokenListModel, searchTokens,
 * resetTokenIds and the tokenTexts helpers. Each fixture test writes its inputs into its own
 * temporary folder, loads them, edits tokens and saves, then reads the files back byte for byte or
 * reloads them into a fresh corpus, so the checks cover what reaches disk. The failure tests put
 * folders where files should be written, to make writes fail and to check that old files survive.
 */
#include "tokenCorpus.h"
#include "tokenListModel.h"
#include "tokenSearch.h"
#include "tokenTexts.h"
#include "xmltext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns the marker <missing> when the file cannot be opened, so a failed comparison shows a
// readable value instead of an empty one.
QByteArray readAll(const QString& p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// An ASSERT here only leaves the helper; the test then goes on without the file.
void write(const QString& p, const QByteArray& data)
{
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// t3 already carries change="done" and is the only done token on load; t5 is a pc, so the token
// path must include pc to reach five tokens; the declaration, line breaks and comment must all
// survive an unchanged save.
const QByteArray teiText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text><body><p>\n"
    "<s><w xml:id=\"t1\" lemma=\"the\">The</w> <w xml:id=\"t2\" lemma=\"house\">house</w></s>\n"
    "<s><w xml:id=\"t3\" lemma=\"is\" change=\"done\">is</w> <w xml:id=\"t4\" lemma=\"old\">old</w>"
    "<pc xml:id=\"t5\" rend=\"glue\">.</pc></s>\n"
    "<!-- kept --></p></body></text></TEI>\n";

class TokenCorpusTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    // textPath . takes each token's own text, and s names the element whose last token ends a
    // sentence.
    TokenLoadOptions teiOptions()
    {
        TokenLoadOptions o;
        o.tokenPath = QStringLiteral("//tei:w | //tei:pc");
        o.textPath = QStringLiteral(".");
        o.sentenceElement = QStringLiteral("s");
        return o;
    }
};

TEST_F(TokenCorpusTest, fileLineGivesPathAndAbbreviation)
{
    // parse trims the leading blank and splits off the bracketed abbreviation; without brackets
    // the abbreviation is empty.
    const TokenFileLine a = TokenFileLine::parse(QStringLiteral(" /c/one.xml [A1]"));
    EXPECT_EQ(a.path, QStringLiteral("/c/one.xml"));
    EXPECT_EQ(a.abbreviation, QStringLiteral("A1"));
    const TokenFileLine b = TokenFileLine::parse(QStringLiteral("/c/two.tks"));
    EXPECT_EQ(b.path, QStringLiteral("/c/two.tks"));
    EXPECT_TRUE(b.abbreviation.isEmpty());
}

TEST_F(TokenCorpusTest, loadsTeiTokensWithSentenceEndsStatusAndContext)
{
    write(path("a.xml"), teiText);
    TokenCorpus c;
    QStringList log;
    // The missing file does not stop the load: five tokens come from a.xml, and the log callback
    // is called twice.
    c.load({path("a.xml") + QStringLiteral(" [A]"), path("missing.xml")}, teiOptions(), [&](const QString& s) { log << s; });
    ASSERT_EQ(c.count(), 5);
    EXPECT_EQ(c.loadType(), TokenCorpus::XmlMode);
    EXPECT_EQ(c.text(1), QStringLiteral("house"));
    EXPECT_EQ(c.abbreviation(1), QStringLiteral("A"));
    EXPECT_FALSE(c.endsSentence(0));
    EXPECT_TRUE(c.endsSentence(1));
    EXPECT_EQ(c.doneCount(), 1);
    EXPECT_TRUE(c.isDone(2));
    EXPECT_EQ(c.element(4).attribute(QStringLiteral("xml:id")), QStringLiteral("t5"));
    // context marks the token with <hi> and adds a frame on each side: for token 3 with frame 1
    // that is is before it and the glued full stop after it, joined without a space.
    EXPECT_EQ(c.context(3, 1), QStringLiteral(" is <hi>old</hi>."));
    EXPECT_EQ(c.context(0, 0), QStringLiteral(" <hi>The</hi> house is old.")); // a frame of 0 counts as 7
    EXPECT_EQ(log.size(), 2);

    TokenListModel m(c);
    EXPECT_EQ(m.rowCount(), 5);
    // The model shows the text, two spaces and the file's abbreviation in parentheses.
    EXPECT_EQ(m.data(m.index(1), Qt::DisplayRole).toString(), QStringLiteral("house  (A)"));
}

TEST_F(TokenCorpusTest, savingDocumentsKeepsEverythingAndTheEdits)
{
    write(path("a.xml"), teiText);
    TokenCorpus c;
    c.load({path("a.xml")}, teiOptions());
    // An unchanged save writes the document exactly as it was read.
    EXPECT_TRUE(c.save().isEmpty());
    EXPECT_EQ(readAll(path("a.xml")).toStdString(), teiText.toStdString()); // nothing lost, nothing added

    // removeDoneMark(-1) clears t3's stored mark, as the reload shows, and t1 is then marked by
    // setting the attribute directly on its element.
    c.removeDoneMark(-1);
    setAttVal(c.element(0), QStringLiteral("change"), QStringLiteral("done"));
    EXPECT_TRUE(c.save().isEmpty());
    TokenCorpus again;
    again.load({path("a.xml")}, teiOptions());
    EXPECT_TRUE(again.isDone(0));
    EXPECT_FALSE(again.isDone(2));
    EXPECT_EQ(again.count(), 5);
    EXPECT_TRUE(readAll(path("a.xml")).contains("<!-- kept -->"));
}

TEST_F(TokenCorpusTest, aDocumentThatDoesNotParseIsNeverOverwritten)
{
    write(path("bad.xml"), "<TEI><w>broken</TEI>");
    TokenCorpus c;
    // A document that does not parse yields no tokens; save reports no failure yet leaves the file
    // untouched.
    c.load({path("bad.xml")}, teiOptions());
    EXPECT_EQ(c.count(), 0);
    EXPECT_TRUE(c.save().isEmpty());
    EXPECT_EQ(readAll(path("bad.xml")), QByteArray("<TEI><w>broken</TEI>"));
}

TEST_F(TokenCorpusTest, tokenListsRoundTripWithTheirStatusFiles)
{
    // one.sts holds one status letter per line of one.tks; only alpha is d, so okCount starts at
    // 1.
    write(path("one.tks"), "alpha\tA\r\nbeta\r\nbeta\r\n");
    write(path("one.sts"), "d\r\nn\r\nn\r\n");
    // two.txt has no status file, so its tokens load as n and the save creates two.sts.
    write(path("two.txt"), "\xd8\xa7\xd8\xa8\ngamma\n"); // no status file yet
    TokenCorpus c;
    // Indices 0 to 2 come from one.tks and 3 to 4 from two.txt.
    c.load({path("one.tks") + QStringLiteral(" [O]"), path("two.txt")}, TokenLoadOptions());
    ASSERT_EQ(c.count(), 5);
    EXPECT_EQ(c.loadType(), TokenCorpus::TextMode);
    EXPECT_EQ(c.okCount(), 1);
    EXPECT_EQ(c.itemText(0), QStringLiteral("alpha\tA"));

    // Marks every token with beta's text, indices 1 and 2, and returns their count, 2.
    EXPECT_EQ(c.markSameDone(1), 2);
    // Inserting at 4 puts the new line before gamma, and the written \t becomes a real tab in the
    // file.
    c.insertToken(4, QStringLiteral("new\\tline"));
    // Removing token 0 drops alpha from one.tks and its d from one.sts.
    c.removeToken(0);
    EXPECT_TRUE(c.isModified());
    EXPECT_TRUE(c.save().isEmpty());
    EXPECT_FALSE(c.isModified());
    // Saved lines end in CR LF, two.txt included, though it was read with LF.
    EXPECT_EQ(readAll(path("one.tks")), QByteArray("beta\r\nbeta\r\n"));
    EXPECT_EQ(readAll(path("one.sts")), QByteArray("d\r\nd\r\n"));
    EXPECT_EQ(readAll(path("two.txt")), QByteArray("\xd8\xa7\xd8\xa8\r\nnew\tline\r\ngamma\r\n"));
    EXPECT_EQ(readAll(path("two.sts")), QByteArray("n\r\nn\r\nn\r\n"));

    TokenCorpus again;
    again.load({path("one.tks"), path("two.txt")}, TokenLoadOptions());
    EXPECT_EQ(again.count(), 5);
    // The two beta tokens marked done make okCount 2 after the reload.
    EXPECT_EQ(again.okCount(), 2);
    EXPECT_EQ(again.status(1), QLatin1Char('d'));
}

TEST_F(TokenCorpusTest, aStatusFileThatCoveredSeveralListsStillGivesEachItsStatus)
{
    write(path("one.tks"), "a\nb\n");
    // one.sts holds three letters for a two-line list; the third still gives the first token of
    // two.tks, which has no status file of its own, its status.
    write(path("one.sts"), "n\nd\nd\n");
    write(path("two.tks"), "c\n");
    TokenCorpus c;
    c.load({path("one.tks"), path("two.tks")}, TokenLoadOptions());
    EXPECT_EQ(c.status(1), QLatin1Char('d'));
    EXPECT_EQ(c.status(2), QLatin1Char('d'));
}

TEST_F(TokenCorpusTest, aFailedSaveSaysSoAndLeavesTheOldFile)
{
    write(path("one.tks"), "a\nb\n");
    TokenCorpus c;
    c.load({path("one.tks")}, TokenLoadOptions());
    c.setText(0, QStringLiteral("changed"));
    // The status file cannot be written where a folder of that name stands.
    QDir(dir.path()).mkdir(QStringLiteral("one.sts"));
    // save names the token file whose status file could not be written, and the corpus stays
    // modified.
    EXPECT_EQ(c.save(), QStringList{path("one.tks")});
    EXPECT_TRUE(c.isModified());
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("one.tks")});
    // A token file that cannot be replaced keeps its old text.
    TokenCorpus d;
    write(path("two.tks"), "x\n");
    d.load({path("two.tks")}, TokenLoadOptions());
    d.setText(0, QStringLiteral("y"));
    // The token file is swapped for a folder after loading, so the save cannot replace it and the
    // folder remains.
    QFile::remove(path("two.tks"));
    QDir(dir.path()).mkdir(QStringLiteral("two.tks"));
    EXPECT_EQ(d.save(), QStringList{path("two.tks")});
    EXPECT_TRUE(QFileInfo(path("two.tks")).isDir());
}

TEST_F(TokenCorpusTest, searchFindsPairsWithinTheDistanceUpToTheLastToken)
{
    // Tokens are 0 a X, 1 b Y, 2 c Z, 3 a X, 4 q, 5 b Y; token 4 has a single field.
    write(path("l.tks"), "a\tX\nb\tY\nc\tZ\na\tX\nq\nb\tY\n");
    TokenCorpus c;
    c.load({path("l.tks")}, TokenLoadOptions());
    auto run = [&](const char* first, const char* second, int distance) {
        TokenQuery q;
        q.first = QString::fromUtf8(first);
        q.second = QString::fromUtf8(second);
        q.distance = distance;
        return searchTokens(c, q).tokens;
    };
    // Without a second pattern every match of the first is a result; (2)x tests the second field
    // and matches X regardless of case.
    EXPECT_EQ(run("a", "", 0), (QList<int>{0, 3}));
    EXPECT_EQ(run("(2)x", "", 0), (QList<int>{0, 3}));
    // At distance 1 only token 0 has b right after it; token 3's b is two tokens on.
    EXPECT_EQ(run("a", "b", 1), (QList<int>{0}));
    EXPECT_EQ(run("a", "b", 2), (QList<int>{0, 3})); // the partner may be the last token
    // (2)Z matches the second field of token 2, two tokens after token 0; no Z follows token 3.
    EXPECT_EQ(run("a", "(2)Z", 2), (QList<int>{0}));
    // A position that is not a number makes the query return an error rather than just an empty
    // result.
    EXPECT_FALSE(searchTokens(c, TokenQuery{QStringLiteral("(x)a")}).error.isEmpty());
}

TEST_F(TokenCorpusTest, resetIdsNumbersWordsAndPunctuationInOrder)
{
    QByteArray doc = "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><p>";
    // Every third element, starting with the first, is a pc; 10002 elements push the numbers past
    // four digits.
    for (int k = 0; k < 10002; ++k)
        doc += k % 3 ? "<w>x</w>" : "<pc>.</pc>";
    write(path("ids.xml"), doc + "</p></TEI>");
    // Ids count w and pc together in document order, padded to four digits: tk_0000 for the first,
    // tk_9999 in four digits, and tk_10001 for the last, which outgrows the padding.
    EXPECT_EQ(resetTokenIds(path("ids.xml")), 10002);
    const QByteArray out = readAll(path("ids.xml"));
    EXPECT_TRUE(out.contains("<pc xml:id=\"tk_0000\">"));
    EXPECT_TRUE(out.contains("xml:id=\"tk_9999\""));
    EXPECT_TRUE(out.contains("<w xml:id=\"tk_10001\">"));
}

TEST(TokenTexts, profileRoundTripsAndSnippetsTakeSelectionOrLine)
{
    TokenEditorProfile p;
    // The path holds quotes, a < and a predicate, and the round trip through toXml and fromXml
    // must bring it back unchanged.
    p.tokenPath = QStringLiteral("//tei:w[@type='a' and 1 < 2]");
    p.textVal = QStringLiteral(".");
    p.sentElement = QStringLiteral("s");
    p.fixedArguments = QStringLiteral("id,lemma");
    p.xslt = QStringLiteral("/s/x.xslt");
    p.displayFrame = QStringLiteral("5");
    p.fileIds = TokenEditorProfile::FileNames;
    TokenEditorProfile q;
    ASSERT_TRUE(q.fromXml(p.toXml()));
    EXPECT_EQ(q.tokenPath, p.tokenPath);
    EXPECT_EQ(q.fixedArguments, p.fixedArguments);
    EXPECT_EQ(q.displayFrame, QStringLiteral("5"));
    EXPECT_EQ(q.fileIds, TokenEditorProfile::FileNames);

    // A three-line text with mixed CR LF and LF ends: the first call yields the whole second line,
    // the second call the whole first line, each without its line end.
    const QString t = QStringLiteral("<a/>\r\n<b x=\"1\"/>\n<c/>");
    EXPECT_EQ(snippetToInsert(t, 0, 0, 8), QStringLiteral("<b x=\"1\"/>"));
    EXPECT_EQ(snippetToInsert(t, 0, 4, 2), QStringLiteral("<a/>"));
    // Blank snippet text becomes an empty templates element.
    EXPECT_EQ(snippetFileText(QStringLiteral("  ")), QStringLiteral("<templates></templates>"));
    EXPECT_EQ(withoutTeiNamespace(QStringLiteral("<w xmlns=\"http://www.tei-c.org/ns/1.0\" a=\"1\">x</w>")),
              QStringLiteral("<w a=\"1\">x</w>"));
}

// The preview's delete links take exactly the named parts out, and a value cannot widen the path.
TEST(TokenTexts, deleteLinksRemoveTheNamedPartsOnly)
{
    const QString w = QStringLiteral("<w><seg n=\"1\">a</seg><seg n=\"2\">b</seg><seg n=\"3\">c</seg></w>");
    const QString seg = QStringLiteral("//seg[@n=\"{val}\"]");
    // {val} is replaced by each value in turn; values that match nothing are ignored, values with
    // quotes that would change the condition remove nothing, and XML that does not parse gives an
    // empty string.
    struct Case {
        QStringList values;
        QString xml, path, expected;
    } cases[] = {
        {{"1", "3"}, w, seg, "<w><seg n=\"2\">b</seg></w>"},
        {{"2", "9"}, w, seg, "<w><seg n=\"1\">a</seg><seg n=\"3\">c</seg></w>"},
        {{"9"}, w, seg, w},
        {{"1\" or @n!=\"x"}, w, seg, w},
        {{"1' or 'a'='a"}, w, QStringLiteral("//seg[@n='{val}']"), w},
        {{"1"}, "<w><seg n=\"1\">a</seg>", seg, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withoutNodes(c.xml, c.values, c.path), c.expected) << c.values.join(',').toStdString();
}

} // namespace
