// The data the program ships is found where the windows look for it and read by the code that
// uses it: the Arabic concordance, the language list, the parallel-text frame and the record
// templates of the sample profile.
#include "TfrEditor.h"
#include "TfrExternalBrowser.h"
#include "TfrText.h"
#include "collector/collectorPage.h"
#include "concordances.h"
#include "editorCommands.h"
#include "editorHost.h"
#include "profile.h"
#include "qstringPrinter.h"
#include "scriptConversion.h"
#include "scriptedUi.h"
#include "slotHost.h"
#include "testEnv.h"
#include "xmlDoc.h"
#include "xmltext.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

namespace {
// The path under the program folder that the windows use.
QString programFile(const QString& name) { return testProgramDir() + QLatin1Char('/') + name; }

// Other tests of this run write the collector's lists back into the shared program folder: start
// from the files as built.
void restoreShipped(const QString& name)
{
    const QString built = qEnvironmentVariable("VARNEL_BUILD_DIR") + QStringLiteral("/bin/") + name;
    // The old copy is removed first, because QFile::copy does not overwrite a file that exists.
    QFile::remove(programFile(name));
    ASSERT_TRUE(QFile::copy(built, programFile(name))) << built.toStdString();
}
} // namespace

TEST(ShippedData, theArabicConcordanceRomanisesWordsWithTheirArticle)
{
    // The folder is passed with a trailing slash.
    Concordances c(testProgramDir() + QStringLiteral("/data/"));
    ASSERT_TRUE(c.loadArabic());
    EXPECT_GT(c.arabic().size(), 40);
    EXPECT_EQ(c.arabic().value(QStringLiteral("كتاب")), QStringLiteral("kitāb"));
    const Concordance list = c.arabic().toConcordance();
    // The word with the Arabic article is romanised as "al-" before the concordance's "kitāb".
    EXPECT_EQ(convertArabic2DMG_(&list, QStringLiteral("الكتاب"), QStringLiteral("ar-x-DMG")), QStringLiteral("al-kitāb"));
}

TEST(ShippedData, theParallelTextFrameTakesBothPanes)
{
    scriptedUi().reset();
    TfrText w;
    w.smParLeft->setPlainText(QStringLiteral("Habari gani?\nNzuri."));
    w.smParRight->setPlainText(QStringLiteral("How are you?\nFine."));
    // The button fills the frame in smParRes. Both placeholders must be replaced, and the result
    // must parse.
    w.findChild<QPushButton*>(QStringLiteral("btCreateParallelText"))->click();
    const QString text = w.smParRes->toPlainText();
    XmlDoc doc;
    ASSERT_TRUE(doc.parse(text)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("{text}")) || text.contains(QStringLiteral("{translation}")));
    // Two lines in each of two panes give four u elements. The second line, "Fine.", carries
    // n="1".
    EXPECT_EQ(doc.select(QStringLiteral("//*[local-name()='u']")).size(), 4);
    EXPECT_TRUE(text.contains(QStringLiteral("<u n=\"1\">Fine.</u>")));
}

namespace {
// The fixture installs SlotHost before any window exists. It reads the sample profile's entry
// templates into an editor placed in slot 0, which the collector reaches through target editor
// "1".
struct ShippedCollector : ::testing::Test {
    SlotHost host;
    std::unique_ptr<TfrEditor> ed;
    std::unique_ptr<TfrExternalBrowser> w;
    CollectorPage* c = nullptr;
    void SetUp() override
    {
        scriptedUi().reset();
        // Both lists are copied back from the build folder before each test, because other tests
        // rewrite them.
        restoreShipped(QStringLiteral("data/adDelenda.txt"));
        restoreShipped(QStringLiteral("data/meAssignXPaths.txt"));
        setEditorHost(&host);
        Profile p;
        ASSERT_TRUE(readProfile(lxd(programFile(QStringLiteral("profiles/fa_sample.xml"))), p));
        ed = std::make_unique<TfrEditor>();
        ed->commands()->smEntryTemplates->setPlainText(p.entryTemplates);
        host.editorSlots[0] = ed.get();
        w = std::make_unique<TfrExternalBrowser>();
        c = w->collector;
        c->edTargetEditor2->setText(QStringLiteral("1"));
    }
    void TearDown() override
    {
        // Teardown runs in reverse: the browser goes, then the editor, and only then is the host
        // unset.
        w.reset();
        ed.reset();
        setEditorHost(nullptr);
    }
    // Fields are looked up by name and cast to QLineEdit, so both helpers work only on line-edit
    // fields.
    void set(const char* name, const QString& v) { static_cast<QLineEdit*>(c->fields.value(QLatin1String(name)))->setText(v); }
    QString get(const char* name) { return static_cast<QLineEdit*>(c->fields.value(QLatin1String(name)))->text(); }
};
} // namespace

TEST_F(ShippedCollector, theLanguageListFillsTheLanguageBoxes)
{
    // The queued true answers the single question about loading ISO data.
    scriptedUi().answers.enqueue(true);
    c->firstShown();
    EXPECT_EQ(scriptedUi().questions, QStringList(QStringLiteral("Do you want to load iso data?")));
    QComboBox* first = c->languages.value(0);
    ASSERT_TRUE(first);
    // More than 7000 entries show that the shipped list was read, not a short built-in one.
    EXPECT_GT(first->count(), 7000);
    EXPECT_GE(first->findText(QStringLiteral("pes Iranian Persian")), 0);
    EXPECT_GE(first->findText(QStringLiteral("eng English")), 0);
}

TEST_F(ShippedCollector, everyResourceTypeHasARecordTemplateThatReadsBack)
{
    // For each resource type a record is created from the same fields. It must parse and keep no
    // "{" placeholder, and it is then read back through the editor.
    for (const QString type : {"dictPlatform", "lingAtlas", "lookupDict", "printDict", "staticText", "staticTexts"}) {
        SCOPED_TRACE(type.toStdString());
        scriptedUi().reset();
        c->clearForm();
        c->cbDictType->setCurrentText(type);
        set("edMainTitle", QStringLiteral("Farhang-e Sokhan"));
        set("edEnglishTitle", QStringLiteral("Sokhan Dictionary"));
        set("edCreator1", QStringLiteral("Ann Author"));
        set("edURIInterface", QStringLiteral("https://example.org/sokhan"));
        set("edLicense", QStringLiteral("CC BY 4.0"));
        c->languages[0]->setCurrentText(QStringLiteral("pes Iranian Persian"));
        c->create();
        // The id is read after create, which fills it from the title.
        const QString id = get("edDictID");  // made from the title
        EXPECT_FALSE(id.isEmpty());
        EXPECT_TRUE(scriptedUi().messages.isEmpty()) << scriptedUi().messages.join('|').toStdString();
        const QString record = c->smRecord->toPlainText();
        XmlDoc doc;
        ASSERT_TRUE(doc.parse(record)) << record.toStdString();
        // Fields left blank leave no placeholder behind.
        EXPECT_FALSE(record.contains(QLatin1Char('{'))) << record.toStdString();
        EXPECT_TRUE(record.contains(QStringLiteral("type=\"") + type + QLatin1Char('"')));

        // toEditor writes the record to the target editor, and clearForm empties the form. Every
        // field checked afterwards must then come back from the editor's text.
        c->toEditor();
        c->clearForm();
        c->fromEditor();
        EXPECT_EQ(c->cbDictType->currentText(), type);
        EXPECT_EQ(get("edMainTitle"), QStringLiteral("Farhang-e Sokhan"));
        EXPECT_EQ(get("edCreator1"), QStringLiteral("Ann Author"));
        EXPECT_EQ(get("edURIInterface"), QStringLiteral("https://example.org/sokhan"));
        EXPECT_EQ(get("edDictID"), id);
        EXPECT_EQ(c->languages[0]->currentText(), QStringLiteral("pes Iranian Persian"));
    }
}
