#include "profile.h"
#include "testEnv.h"

#include "profileElements.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QString readFixture(const QString& name)
{
    QFile f(fixturePath(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(f.readAll());
}

// Every setting of the document, for comparing two reads.
QStringList settings(const Profile& p)
{
    QStringList s;
    for (bool b : {p.addWeight, p.autoKeyTranslation, p.autoSave, p.browseInBrowserForm, p.browseInMainEditor,
                   p.bowseMultipleEntriesInBrowserForm, p.focusToEditor, p.formatXMLData, p.noDashesIndex,
                   p.showEditorNoTagsTabsheet, p.showProfileTabsheet, p.sortedDisplay})
        s << (b ? "1" : "0");
    s << p.autoSwitchString << p.basexRest << p.concordPath << p.concordLangLabels << p.displayString
      << p.doubleNLElements << p.editorFonts << p.editorFontsSize << p.entryTemplatesNamesXPath << p.IDXPath
      << p.IDCount << p.indexSplitCharacters << p.keys << p.lemmaXPath << p.listBoxFonts << p.listBoxFontsSize
      << p.mainLangLabel << p.maxUnderscoresInID << p.requestContentType << p.requestTransferEncoding
      << p.resultSelector << p.singleNLElements << p.statusProt << p.tableName << p.tempPath << p.tieTo
      << p.URLtemplate << p.urlTemplates << p.sProfTableNameLabel << p.sProfFind_dbs << p.sProfGenerate_db_prefix
      << p.sProfSplit_every << p.entryStyle << p.entryTemplates << p.insertTemplates << p.keyTranslations
      << p.multipleEntriesStyle << p.pointerTemplates << p.respString << p.queryTemplates << p.displayXPathsList
      << p.displayFormats;
    return s;
}

} // namespace

TEST(Profile, MinimalProfileTakesEveryDefault)
{
    Profile p;
    ASSERT_TRUE(readProfile("<profile><tableName>x</tableName></profile>", p));
    EXPECT_EQ(p.tableName, "x");
    EXPECT_FALSE(p.isBasexConnection());
    EXPECT_EQ(p.keys.split("\r\n").size(), 19);
    EXPECT_TRUE(p.keys.startsWith("F1=prevEntry\r\nF2=nextEntry\r\n"));
    EXPECT_TRUE(p.keys.endsWith("CTRL+P=prevEntry\r\nCTRL+S=saveEntry"));
    EXPECT_EQ(p.displayString, defaultDisplayString());
    EXPECT_TRUE(p.displayString.contains("]}  [{//tei:gramGrp"));
    EXPECT_EQ(p.respString, "<fs type=\"change\"><f name=\"who\"><symbol value=\"{who}\"/></f><f name=\"when\"><symbol value=\"{date}\"/></f></fs>");
    EXPECT_EQ(p.statusProt, "(status)");
    EXPECT_EQ(p.editorFontsSize, "10");
    EXPECT_EQ(p.IDCount, "0");
    EXPECT_EQ(p.maxUnderscoresInID, "0");
    EXPECT_EQ(p.kafReference, "&#x6A9;");
    EXPECT_EQ(p.yaReference, "&#x6CC;");
    EXPECT_EQ(p.upDownloadDelay, "20");
    EXPECT_EQ(p.pointerTemplateList, defaultPointerTemplates());
    EXPECT_EQ(p.pointerTemplateList.value(0), "<ptr target=\"dict:{table}/sid={sid}\">???</ptr>");
    EXPECT_TRUE(p.queryTemplates.isEmpty());
    EXPECT_TRUE(queryPrefixes(p.queryTemplates).isEmpty());
    for (const QString& v : {p.basexRest, p.lemmaXPath, p.mainLangLabel, p.entryStyle, p.listBoxFontsSize, p.tempPath})
        EXPECT_TRUE(v.isEmpty());
    EXPECT_FALSE(p.autoSave || p.sortedDisplay || p.focusToEditor);
}

TEST(Profile, NotWellFormedLeavesTheProfileAlone)
{
    Profile p;
    p.tableName = "keep";
    for (const QString& bad : {QString(), QString("  "), QString("<profile><tableName>x</profile>"), QString("plain text")})
        EXPECT_FALSE(readProfile(bad, p)) << bad.toStdString();
    EXPECT_EQ(p.tableName, "keep");
}

TEST(Profile, ReadsEveryKindOfSetting)
{
    Profile p;
    ASSERT_TRUE(readProfile(readFixture("profile_full.xml"), p));
    EXPECT_EQ(p.basexRest, "http://127.0.0.1:8984");
    EXPECT_TRUE(p.isBasexConnection());
    // flags: only exactly "true" is on
    EXPECT_TRUE(p.addWeight);
    EXPECT_TRUE(p.autoSave);
    EXPECT_FALSE(p.bowseMultipleEntriesInBrowserForm);  // "True"
    EXPECT_FALSE(p.formatXMLData);                      // "1"
    EXPECT_TRUE(p.sortedDisplay);
    EXPECT_EQ(p.tableName, "big");
    EXPECT_EQ(p.sProfTableNameLabel, "big");
    EXPECT_EQ(p.sProfFind_dbs, "big_\\d+");
    EXPECT_EQ(p.sProfGenerate_db_prefix, "big_");
    EXPECT_EQ(p.sProfSplit_every, "1000");
    EXPECT_EQ(p.keys, "F1=prevEntry\r\nF5=insertString(<hi>)");
    EXPECT_EQ(p.displayString, "{//tei:form/tei:orth[@xml:lang=\"{langid}\"]}\r\n  [{//tei:gramGrp/tei:gram[@type=\"pos\"]}]");
    EXPECT_EQ(p.singleNLElements, "form,\r\ngramGrp");
    EXPECT_EQ(formatElementList(p.singleNLElements), QStringList({"form", "gramGrp"}));
    // markup kinds keep the inner markup, non-ASCII characters as themselves
    EXPECT_TRUE(p.entryStyle.startsWith("<xsl:stylesheet"));
    EXPECT_TRUE(p.entryStyle.contains(QString::fromUtf8("<b>لغت</b>")));
    EXPECT_EQ(p.insertTemplates, "<hi rend=\"b\">{sel}</hi>");
    EXPECT_EQ(p.pointerTemplates, "<ptr type=\"example\" target=\"{target}\"/>");
    EXPECT_EQ(p.respString, defaultRespString());
    EXPECT_EQ(p.keyTranslations, QString::fromUtf8("[fa]\na=ا"));
    // query templates keep their element; "&" comes back single
    EXPECT_TRUE(p.queryTemplates.startsWith("<queryTemplates>"));
    EXPECT_TRUE(p.queryTemplates.contains("@b='x&y'"));
    EXPECT_EQ(queryPrefixes(p.queryTemplates), QStringList({"lem", "amp"}));
    // entities escaped twice by older writers are undone
    EXPECT_EQ(p.resultSelector, "a&b");
    EXPECT_EQ(p.URLtemplate, "https://example.org/?q={q}&l=fa");
    EXPECT_EQ(p.urlTemplates, "https://example.org/?q={q}&l=fa\r\nhttps://example.net/{q}");
    EXPECT_EQ(p.statusProt, "released");
    EXPECT_EQ(p.editorFontsSize, "12");
}

TEST(Profile, WritingAndReadingAgainKeepsEverySetting)
{
    for (const char* fixture : {"profile_full.xml", "profile_oldtemplates.xml", "sample"}) {
        // "sample": the dictionary profile shipped in the program folder
        QString text;
        if (QString(fixture) == "sample") {
            QFile f(testProgramDir() + "/profiles/fa_sample.xml");
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            text = QString::fromUtf8(f.readAll());
        } else {
            text = readFixture(fixture);
        }
        Profile first;
        ASSERT_TRUE(readProfile(text, first)) << fixture;
        bool wf = false;
        const QString written = createProfileString(first, QDateTime::currentDateTime(), &wf);
        EXPECT_TRUE(wf) << written.toStdString();
        Profile second;
        ASSERT_TRUE(readProfile(written, second)) << written.toStdString();
        const QStringList a = settings(first), b = settings(second);
        ASSERT_EQ(a.size(), b.size());
        for (qsizetype i = 0; i < a.size(); ++i)
            EXPECT_EQ(b[i].toStdString(), a[i].toStdString()) << fixture << " setting " << i;
        // and the second writing is the same text
        EXPECT_EQ(createProfileString(second, QDateTime(QDate(2020, 1, 1), QTime(0, 0))).toStdString(),
                  createProfileString(first, QDateTime(QDate(2020, 1, 1), QTime(0, 0))).toStdString());
    }
}

TEST(Profile, WriterFormat)
{
    Profile p;
    readProfile("<profile><tableName>t</tableName></profile>", p);
    p.keys = "F5=insert(<b>)";
    // a bare "&" as typed, and "<" kept escaped: both survive writing and reading again
    p.queryTemplates = "<queryTemplates><queryTemplate label=\"a\" type=\"\">x&y[@n &lt; 3]</queryTemplate></queryTemplates>";
    p.URLtemplate = "http://x/?a=\"1\"&b='2'<>";
    p.lemmaXPath = "//orth[@n < 3 and @m='a&b']";
    const QString s = createProfileString(p, QDateTime(QDate(2020, 3, 5), QTime(9, 7, 3)));
    EXPECT_TRUE(s.startsWith("<profile when=\"2020_03_05_09_07_03\" xml:id=\"dictProfile\" xml:space=\"preserve\">\r\n<addWeight>false</addWeight>\r\n<autoKeyTranslation>"));
    EXPECT_TRUE(s.endsWith("</urlTemplates></profile>"));
    EXPECT_TRUE(s.contains("<keys>F5=insert(&lt;b&gt;)</keys>"));
    EXPECT_TRUE(s.contains("<queryTemplate></queryTemplate>\r\n<queryTemplates><queryTemplate label=\"a\" type=\"\">x&amp;y[@n &lt; 3]</queryTemplate></queryTemplates>\r\n<requestContentType>"));
    EXPECT_TRUE(s.contains("<URLtemplate>http://x/?a=&quot;1&quot;&amp;b=&apos;2&apos;&lt;&gt;</URLtemplate>"));
    EXPECT_TRUE(s.contains("<tableName>t</tableName>"));
    // element order: the table's order
    QStringList order;
    for (const char* n : {"<addWeight>", "<basexRest>", "<displayXPaths>", "<IDXPath>", "<IDCount>", "<keys>",
                          "<queryTemplate>", "<respString>", "<tableName>", "<URLtemplate>", "<urlTemplates>"})
        order << n;
    qsizetype last = -1;
    for (const QString& n : order) {
        const qsizetype at = s.indexOf(n);
        EXPECT_GT(at, last) << n.toStdString();
        last = at;
    }
    Profile back;
    ASSERT_TRUE(readProfile(s, back));
    EXPECT_EQ(back.keys, p.keys);
    EXPECT_EQ(back.URLtemplate, p.URLtemplate);
    EXPECT_EQ(back.lemmaXPath, p.lemmaXPath);
    EXPECT_EQ(back.queryTemplates, p.queryTemplates);
    EXPECT_EQ(back.basexRest, "");
}

TEST(Profile, OldOneLineQueryTemplatesBecomeElements)
{
    Profile p;
    ASSERT_TRUE(readProfile(readFixture("profile_oldtemplates.xml"), p));
    EXPECT_EQ(queryPrefixes(p.queryTemplates), QStringList({"lem", "sid"}));
    EXPECT_TRUE(p.queryTemplates.contains("<queryTemplate label=\"lem\">collection('{dict}')//entry[form/orth='{subQuery}']</queryTemplate>"));
    EXPECT_TRUE(p.queryTemplates.contains("<queryTemplate label=\"sid\"> collection('{dict}')//entry[@xml:id='{noSubstQuery}' and @n&1]</queryTemplate>"));
    const QString s = createProfileString(p);
    EXPECT_TRUE(s.contains("@n&amp;1]</queryTemplate>"));

    EXPECT_EQ(convertOldQueryTemplates("a:x\r\nb:y"),
              "<queryTemplates>\r\n<queryTemplate label=\"a\">x</queryTemplate>\r\n<queryTemplate label=\"b\">y</queryTemplate>\r\n</queryTemplates>");
    EXPECT_EQ(queryPrefixes("a:x\r\nnone\r\nb :y"), QStringList({"a", "b "}));
}

TEST(Profile, DisplayXPathsShareFormatNamesAndWriteBack)
{
    const QString markup = "Lemma: //form/orth {b}\nSense: //sense/def {b}\n\nGram: //gram {i,small}\nPlain: //usg\nNamed: //note {[red]color:red}";
    QString xpaths, formats;
    readDisplayXPaths(markup, xpaths, formats);
    EXPECT_EQ(xpaths, "Lemma: //form/orth {F01}\r\nSense: //sense/def {F01}\r\n\r\nGram: //gram {F02}\r\nPlain: //usg\r\nNamed: //note {[red]}");
    EXPECT_EQ(formats, "F01: b\r\nF02: i,small\r\n[red]: color:red");
    const QString written = writeDisplayXPaths(xpaths, formats);
    EXPECT_EQ(written, "Lemma: //form/orth {b}\r\nSense: //sense/def {b}\r\n\r\nGram: //gram {i,small}\r\nPlain: //usg\r\nNamed: //note {[red]color:red}");
    QString xpaths2, formats2;
    readDisplayXPaths(written, xpaths2, formats2);
    EXPECT_EQ(xpaths2, xpaths);
    EXPECT_EQ(formats2, formats);
}

// A profile read and written back unchanged holds every element of the original, each as it
// was (line ends aside).
TEST(Profile, ReadAndWrittenBackEqualsTheOriginalElementForElement)
{
    const QStringList files = allProfileFiles();
    ASSERT_GE(files.size(), 4);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString original = QString::fromUtf8(f.readAll());
        Profile p;
        ASSERT_TRUE(readProfile(original, p));
        expectEveryElementKept(original, createProfileString(p), deliberatelyRewritten(file));
    }
}

// What the user typed into the profile text wins where it changed something; every other
// setting comes from the configuration pages.
TEST(Profile, TextEditsJoinThePagesSettings)
{
    const QString shown = readFixture("profile_full.xml");
    Profile pages;
    ASSERT_TRUE(readProfile(shown, pages));
    ASSERT_FALSE(pages.browseInBrowserForm);
    pages.keys = "F1=nextEntry";            // typed on the "Keys" page
    pages.kafReference = "&#x643;";         // not in the document at all

    QString edited = shown;
    edited.replace("<browseInBrowserForm>false</browseInBrowserForm>", "<browseInBrowserForm>true</browseInBrowserForm>");
    ASSERT_NE(edited, shown);
    Profile merged;
    ASSERT_TRUE(mergeProfileTextEdits(pages, shown, edited, merged));
    EXPECT_TRUE(merged.browseInBrowserForm);
    EXPECT_EQ(merged.keys, "F1=nextEntry");
    EXPECT_EQ(merged.kafReference, "&#x643;");
    EXPECT_EQ(merged.tableName, pages.tableName);

    // Nothing typed into the text: the pages as they are.
    ASSERT_TRUE(mergeProfileTextEdits(pages, shown, shown, merged));
    EXPECT_EQ(createProfileString(merged, QDateTime(QDate(2020, 1, 1), QTime(0, 0))),
              createProfileString(pages, QDateTime(QDate(2020, 1, 1), QTime(0, 0))));

    // A broken text is refused and the result left alone.
    merged.tableName = "untouched";
    EXPECT_FALSE(mergeProfileTextEdits(pages, shown, edited + "<", merged));
    EXPECT_EQ(merged.tableName, "untouched");
}
