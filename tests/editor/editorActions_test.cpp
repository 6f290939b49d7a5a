// The logic behind the editor's keys, macros, templates and identifiers, without a window.
#include "actions/actionTable.h"
#include "actions/entryTextActions.h"
#include "actions/identifiers.h"
#include "actions/keyLines.h"
#include "actions/localFile.h"
#include "actions/templates.h"
#include "fileutil.h"
#include "qstringPrinter.h"
#include "testEnv.h"

#include <gtest/gtest.h>

#include <QFile>

TEST(ActionCalls, nameAndArgumentsAreReadLikeKeyLinesWriteThem)
{
    // Blanks before the name and before "(" are ignored, and the name matches whatever its case.
    // The argument text is kept as written, with its escapes, for splitReplace to read later.
    ActionCall c = getAction_(QStringLiteral(" ReplaceStringInEntry (a\\,b,c)"));
    EXPECT_EQ(c.action, Action::replaceStringInEntry);
    EXPECT_EQ(c.args, "a\\,b,c");
    // An unknown name yields Action::None, while insertFromSchema is known but inert.
    EXPECT_EQ(getAction_("noSuchAction(x)").action, Action::None);
    EXPECT_TRUE(isInertName(getAction_("insertFromSchema").action));
    EXPECT_FALSE(isInertName(getAction_("goToNextEditor").action));
    EXPECT_TRUE(isMacroAction(Action::extractTextBetween));
    EXPECT_FALSE(isKeyAction(Action::extractTextBetween));
    EXPECT_FALSE(isMacroAction(Action::saveEntry));
    // functionList shows callable actions with their argument hints, as in
    // "insertCBInNextEle(quote|orth)". Inert names are left out.
    const QStringList f = functionList();
    EXPECT_TRUE(f.contains("extractTextBetween(x,y,elementsHead,elementsTail,action)"));
    EXPECT_TRUE(f.contains("insertCBInNextEle(quote|orth)"));
    EXPECT_TRUE(f.contains("saveEntry"));
    EXPECT_TRUE(f.contains("goToNextEditor"));
    EXPECT_FALSE(f.contains("insertFromSchema"));

    const struct {
        const char* args;
        const char* x;
        const char* y;
    } pairs[] = {{"a\\,b,c", "a,b", "c"}, {"x,-", "x", ""}, {"&#x2C;,\\13\\10", ",", "\r\n"}, {"only", "only", ""}};
    for (const auto& p : pairs) {
        const ReplacePair r = splitReplace(QString::fromUtf8(p.args));
        EXPECT_EQ(r.x, QString::fromUtf8(p.x)) << p.args;
        EXPECT_EQ(r.y, QString::fromUtf8(p.y)) << p.args;
    }
}

TEST(KeyAssignment, refusesTakenKeysMovesAnActionAndSeparatesGroups)
{
    const QString list = "ALT+X=formatEntry\r\nCTRL+S=saveEntry\r\nF2=nextEntry";
    // Keys compare without regard to case, so "ctrl+s" clashes with CTRL+S. refusedKey keeps the
    // key as typed and the list comes back unchanged.
    KeyAssignment a = assignKeyLine(list, "ctrl+s=browseEntry");
    EXPECT_EQ(a.refusedKey, "ctrl+s");
    EXPECT_EQ(a.keyList, list);
    // nextEntry already had F2: that line is removed and the new line goes to the top. The result
    // also holds a line of one blank between ALT+X and CTRL+S.
    a = assignKeyLine(list, "CTRL+K=nextEntry");
    EXPECT_TRUE(a.changed);
    EXPECT_EQ(a.keyList, "CTRL+K=nextEntry\r\nALT+X=formatEntry\r\n \r\nCTRL+S=saveEntry");
    // A second assignment puts its line on top again and adds no further blank line.
    a = assignKeyLine(a.keyList, "F9=selectElement");
    EXPECT_EQ(a.keyList, "F9=selectElement\r\nCTRL+K=nextEntry\r\nALT+X=formatEntry\r\n \r\nCTRL+S=saveEntry");
    // An existing key prefix in the function box is replaced. A bare letter such as "S" is not
    // taken as a key, so the text stays as it was.
    EXPECT_EQ(functionBoxWithKey("F3=saveEntry", "CTRL+S"), "CTRL+S=saveEntry");
    EXPECT_EQ(functionBoxWithKey("nextEntry", "F5"), "F5=nextEntry");
    EXPECT_EQ(functionBoxWithKey("nextEntry", "S"), "nextEntry");
}

TEST(ExtractTextBetween, cutsCollectsRewritesAndAlwaysEnds)
{
    // Arguments are x, y, start text, end text and action. "[one]" occurs twice so that collecting
    // and replacing can be told apart from a single hit.
    const QString text = "a [one] b [two] c [one]";
    const struct {
        const char* args;
        const char* text;
        const char* clip;
    } cases[] = {
        {"[,],,,add2Clipboard", "a  b  c ", "[one][two]"},
        {"[,],,,clipboard", "a  b  c ", "[two]"},
        {"[,],<w>,</w>,replace", "a <w>one</w> b <w>two</w> c <w>one</w>", ""},
        // would find the same match for ever: the match replaced by itself, an unknown action,
        // a wrapper that writes the markers again
        {"[,],,,replace", "a [one] b [two] c [one]", ""},
        {"[,],,,unknown", "a [one] b [two] c [one]", ""},
        {"[,],[,],replace", "a [one] b [two] c [one]", ""},
        {"[,],[[,]],replace", "a [[one]] b [[two]] c [[one]]", ""},
        {"x,y,,,clipboard", "a [one] b [two] c [one]", ""},
        {"[,],,,", "a [one] b [two] c [one]", ""},
    };
    for (const auto& c : cases) {
        // A fresh clip for each case, so no case sees an earlier one's clipboard.
        QString clip;
        EXPECT_EQ(extractTextBetween(text, QString::fromUtf8(c.args), clip), QString::fromUtf8(c.text)) << c.args;
        EXPECT_EQ(clip, QString::fromUtf8(c.clip)) << c.args;
    }
}

TEST(EntryRewrites, replaceDeleteAndElementRenames)
{
    // Every occurrence is replaced. "a\,b" is a literal "a,b", "-" as the replacement deletes, and
    // "\n" becomes a line feed.
    EXPECT_EQ(replaceStringInEntry("a,b a,b", "a\\,b,x"), "x x");
    EXPECT_EQ(replaceStringInEntry("a-b", "-,-"), "ab");
    EXPECT_EQ(replaceStringInEntry("a b", " ,\\n"), "a\nb");
    EXPECT_EQ(replaceElement("<hi>x</hi> <hi rend=\"b\">y</hi>", "hi,emph rend=\"i\""),
              "<emph rend=\"i\">x</emph> <hi rend=\"b\">y</emph>");
    // An empty new name removes the tags and keeps their content.
    EXPECT_EQ(replaceElement("<b>x</b>", "b,"), "x");
    // The empty line is removed along with the line holding "bad".
    EXPECT_EQ(deleteLineWith("a\r\n\r\nbad x\r\nc", "bad"), "a\r\nc");
    // Position 27 is the end of the string (7 + 6 + 6 + 1 + 7 characters). orth is closed there,
    // so the innermost open element is form.
    EXPECT_EQ(openEndTagBefore("<entry><form><orth>x</orth>", 27), "</form>");
    int s = 0, l = 0;
    const QString t = "<e><f a=\"1\"><f>x</f></f><g/></e>";
    // Position 5 falls inside the outer f's start tag, so the range runs to its own end tag, past
    // the nested f.
    ASSERT_TRUE(elementRangeAt(t, 5, s, l));
    EXPECT_EQ(t.mid(s, l), "<f a=\"1\"><f>x</f></f>");
    // Counting from 0, "<g/>" spans positions 24 to 27, so 26 selects the empty element.
    ASSERT_TRUE(elementRangeAt(t, 26, s, l));
    EXPECT_EQ(t.mid(s, l), "<g/>");
    // Position 16 is the "<" just after "x". A caret right behind the text still finds it.
    ASSERT_TRUE(textRangeAt(t, 16, s, l));
    EXPECT_EQ(t.mid(s, l), "x");
    QStringList lines = {"<cit>", "   <quote/>", "</cit>"};
    // The names separated by "|" are alternatives. The empty quote on the next line is filled, and
    // its indentation is kept.
    ASSERT_TRUE(insertCBInNextLine(lines, 0, "quote|orth", "water"));
    EXPECT_EQ(lines.at(1), "   <quote>water</quote>");
    // The quoted text is split at ", ", giving one translation cit per part with the given
    // language. Lines end in CR LF and are indented by 6 and 9 blanks.
    EXPECT_EQ(splitSelectedCitQuote("<q>water, river</q>", "en"),
              "\r\n      <cit type=\"translation\" xml:lang=\"en\">\r\n         <quote>water</quote>\r\n      </cit>"
              "\r\n      <cit type=\"translation\" xml:lang=\"en\">\r\n         <quote>river</quote>\r\n      </cit>\r\n");
    // The text after ";" is not kept, and "(tds)" turns into ana="#v_caus" on a derived form.
    EXPECT_EQ(doSpecialAction("xwandan (tds); rafta"), "<form type=\"derived\" ana=\"#v_caus\"><orth>xwandan</orth></form>");
}

TEST(EntryTemplates, namesAndTemplatesByName)
{
    const QString templates = "<entry name=\"verb\" numID=\"9\" xml:id=\"\"><form/></entry><cit name=\"ex\"><quote/></cit>";
    // The default path collects names from both entry and cit templates. An explicit "//entry"
    // limits them to entries, and text that isn't well formed gives no names.
    EXPECT_EQ(extractEntryTemplateNames(templates, defaultTemplateNamesXPath(false)), QStringList({"verb", "ex"}));
    EXPECT_EQ(extractEntryTemplateNames(templates, "//entry"), QStringList({"verb"}));
    EXPECT_TRUE(extractEntryTemplateNames("<entry name=", "//entry").isEmpty());
    // The name and numID attributes are taken out, leaving two blanks between "entry" and xml:id.
    // An unknown name gives an empty string.
    EXPECT_EQ(getTemplateFromName(templates, "verb"), "<entry  xml:id=\"\"><form/></entry>");
    EXPECT_EQ(getTemplateFromName(templates, "none"), "");
    EXPECT_EQ(toggledTemplateNamesXPath(defaultTemplateNamesXPath(false)), defaultTemplateNamesXPath(true));
}

TEST(TextTemplates, labelsCommentsLemmaAndEscapes)
{
    const QString entry = "<entry xmlns=\"http://www.tei-c.org/ns/1.0\"><form><orth xml:lang=\"kmr\">av</orth></form></entry>";
    const QString templates = "#f#<form type=\"variant\"><orth>{insert}</orth></form> // a variant\n#L#{lemma}\\n!";
    // The label before the template and the "// a variant" comment after it are both stripped.
    EXPECT_EQ(textTemplateFromLine(templates.section('\n', 0, 0), entry), "<form type=\"variant\"><orth>{insert}</orth></form>");
    // Labels match regardless of case ("#l#" finds "#L#"). {lemma} becomes the orth text "av", and
    // the escape "\n" becomes a line feed.
    EXPECT_EQ(getTemplateString(templates, "#l#", entry), "av\n!");
    EXPECT_EQ(getTemplateString(templates, "#x#", entry), "");
    // The caret at 9 stands right after "#f#". In "<orth>a#" there is no complete label before
    // position 8.
    EXPECT_EQ(templateLabelBefore("<orth>#f#", 9), "#f#");
    EXPECT_EQ(templateLabelBefore("<orth>a#", 8), "");
    EXPECT_TRUE(labelExists("#a#x\n#b#y\nz #a#", 0));
    EXPECT_FALSE(labelExists("#a#x\n#b#y", 0));
    const QString profileA = "<profile><insertTemplates><doc><t>#a#<form>{insert}</form></t>\n<t>#b#<note/></t></doc></insertTemplates></profile>";
    const QString profileB = "<profile><insertTemplates><doc><t>#a#<form>{insert}</form></t></doc></insertTemplates></profile>";
    // Templates from each profile's insertTemplates doc go into one new element before "</doc>".
    // The second profile's repeated "#a#" template and the text that isn't XML add nothing.
    EXPECT_EQ(collectTemplatesInto("<doc>mine</doc>", {profileA, profileB, "not xml"}),
              "<doc>mine\r\n<new><t>#a#<form>\r\n<t>#b#<note/></t></new>\r\n</doc>");
    // A target without a doc element comes back as it was.
    EXPECT_EQ(collectTemplatesInto("no doc", {profileA}), "no doc");
    // F3 numbers the caret line, old number and text before the first "<" dropped
    EXPECT_EQ(numberTemplateLine("a\r\nb\r\n  x <note/> {7}\r\nc", 2), "a\r\nb\r\n<note/>   {0}\r\nc");
    EXPECT_EQ(numberTemplateLine("a\nb\nc\n<sense/>", 3), "a\nb\nc\n<sense/>   {3}");
    // A line index beyond the text leaves it unchanged.
    EXPECT_EQ(numberTemplateLine("a", 4), "a");
    // {table} comes from the second argument, {sid} from the entry's xml:id and {ana} from its ana
    // attribute. An entry without xml:id yields no pointer.
    EXPECT_EQ(createExamplePtr_("<entry xml:id=\"ab_001\" ana=\"#n\"/>", "dict", "<ptr target=\"{table}/{sid}\" ana=\"{ana}\"/>"),
              "<ptr target=\"dict/ab_001\" ana=\"#n\"/>");
    EXPECT_EQ(createExamplePtr_("<entry/>", "dict", "<ptr target=\"{sid}\"/>"), "");
}

TEST(Identifiers, fromLemmaFromCounterIncreasedAndNumbered)
{
    const QString tei = "<entry xmlns=\"http://www.tei-c.org/ns/1.0\" xml:id=\"tempID\"><form><orth>kitāb</orth></form></entry>";
    // "kitāb" gives "kitaab_001", with ā written as "aa". The counter stays at "5" because the
    // lemma was found.
    NewId r = createNewID(tei, "//tei:form/tei:orth", "5", 0);
    EXPECT_EQ(r.id, "kitaab_001");
    EXPECT_EQ(r.idCount, "5");
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_TRUE(r.text.contains("xml:id=\"kitaab_001\""));
    // The root's id is set, and descendant ids starting with the old id "tempID" get the new one
    // as prefix. Line breaks and the XML declaration are kept.
    EXPECT_EQ(setEntryId("<?xml version=\"1.0\"?>\r\n<e xml:id=\"tempID\">\r\n   <s xml:id=\"tempID_s1\"></s>\r\n</e>", "a_001"),
              "<?xml version=\"1.0\"?>\r\n<e xml:id=\"a_001\">\r\n   <s xml:id=\"a_001_s1\"></s>\r\n</e>");
    // A root without xml:id gets one. An unrelated descendant id stays.
    EXPECT_EQ(setEntryId("<e><s xml:id=\"x\"/></e>", "a"), "<e xml:id=\"a\"><s xml:id=\"x\"/></e>");
    const QString numbered = "<e xml:id=\"sid_2\"><s xml:id=\"sid_2_s1\"/></e>";
    EXPECT_EQ(setEntryId(numbered, "b"), "<e xml:id=\"b\"><s xml:id=\"sid_2_s1\"/></e>");
    // Descendant ids built on a numbered root id follow only when the third argument is true.
    EXPECT_EQ(setEntryId(numbered, "b", true), "<e xml:id=\"b\"><s xml:id=\"b_s1\"/></e>");
    // Text that doesn't parse gives an empty result.
    EXPECT_EQ(setEntryId("<e>", "a"), "");
    // {auto} skips the lemma and takes the counter plus one: 41 gives sid_42, and idCount moves to
    // 42.
    r = createNewID(tei, "{auto}", "41", 0);
    EXPECT_EQ(r.id, "sid_42");
    EXPECT_EQ(r.idCount, "42");
    EXPECT_TRUE(r.message.isEmpty());
    r = createNewID(tei, "//tei:sense | //tei:orth", "0", 0);  // the second alternative finds it
    EXPECT_EQ(r.id, "kitaab_001");
    // A path that finds nothing falls back to the counter (7 gives sid_8) and still reports the
    // path.
    r = createNewID(tei, "//tei:nothing", "7", 0);
    EXPECT_EQ(r.id, "sid_8");
    EXPECT_EQ(r.message, "Could not find xPath (//tei:nothing). Check ID xPath in the Config / General tabsheet");
    // A blank path gives no id at all, only the message.
    r = createNewID(tei, " ", "7", 0);
    EXPECT_EQ(r.id, "");
    EXPECT_EQ(r.message, "Could not extract the lemma string.\r\n   Go to config \"ID xPath\"");

    const struct {
        const char* id;
        const char* next;
    } ids[] = {{"kitab_001", "kitab_002"}, {"x_9", "x_010"}, {"x_y", ""}, {"abc", ""}};
    for (const auto& c : ids) {
        const QString out = increaseID(QStringLiteral("<e xml:id=\"%1\"/>").arg(c.id));
        EXPECT_EQ(out.isEmpty() ? QString() : out.section('"', 1, 1), QString::fromUtf8(c.next)) << c.id;
    }
    // Matches of the path are numbered in document order from id_0000 with four digits.
    // Non-matching elements (t) get none.
    const QString elementIds = createElementIDs("<e><s/><s/><t/><s/></e>", "//s");
    EXPECT_EQ(elementIds, "<e><s xml:id=\"id_0000\"/><s xml:id=\"id_0001\"/><t/><s xml:id=\"id_0002\"/></e>");
    // Date and time come out as yyyy-MM-dd HH:mm:ss with zero padding.
    EXPECT_EQ(createDateTime(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))), "2024-03-05 07:08:09");
}

TEST(LocalFile, theCaretLineNamesALocalFileFoundThroughTheReplacePair)
{
    const struct {
        const char* line;
        const char* path;
    } named[] = {
        {"<media mimeType=\"audio/wav\" url=\"sounds/take 1.wav\"/>", "sounds/take 1.wav"},
        {"<ref target=\"#ex_1\"/><ref target='scans/p&amp;q.html'/>", "scans/p&q.html"},
        {"<graphic facs=\"file:///tmp/page%201.jpg\"/>", "/tmp/page 1.jpg"},
        {"<ref target=\"https://example.org/page.html\"/>", ""},
        {"<bibl source=\"C:\\scans\\p12.jpg\">", "C:\\scans\\p12.jpg"},
        {"<orth>kitāb</orth>", ""},
    };
    for (const auto& c : named)
        EXPECT_EQ(localDocumentPath(QString::fromUtf8(c.line)), QString::fromUtf8(c.path)) << c.line;

    // The first part of the pair is replaced at the start of the path by the second. A blank first
    // part leaves the path alone.
    EXPECT_EQ(localNavPath("C:\\scans\\p12.jpg", "C:\\scans\\", "/srv/scans/"), "/srv/scans/p12.jpg");
    EXPECT_EQ(localNavPath("/srv/a.html", " ", "x"), "/srv/a.html");
    // With an empty pair, a relative path must equal what mkps builds from its parts.
    EXPECT_EQ(localNavPath("docu/a.html", "", ""), mkps({"docu", "a.html"}));

    const QString dir = makeTempDir();
    // An empty file is enough: localFileTarget only needs to find that the file exists.
    QFile f(dir + "/p12.html");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const LocalFileTarget found = localFileTarget("<bibl source=\"C:\\scans\\p12.html\">", "C:\\scans\\", dir + "/");
    EXPECT_EQ(found.path, dir + "/p12.html");
    EXPECT_TRUE(found.message.isEmpty());
    const LocalFileTarget missing = localFileTarget("<bibl source=\"C:\\scans\\p13.html\">", "C:\\scans\\", dir + "/");
    EXPECT_TRUE(missing.path.isEmpty());
    EXPECT_EQ(missing.message, "Could not find the local file " + dir + "/p13.html.");
    // A line naming no file still yields a message.
    EXPECT_FALSE(localFileTarget("<orth>x</orth>", "", "").message.isEmpty());
}
