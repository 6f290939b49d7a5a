// The editor window's text pages: each knows it is modified, closing asks Save / Discard /
// Cancel, a load over a modified page asks first, and the profile goes back to its file as it
// came (with what was typed into its text).
#include "TfrEditor.h"
#include "editorCommands.h"
#include "editorHost.h"
#include "profileElements.h"
#include "profileStylesPage.h"
#include "qstringPrinter.h"
#include "fileutil.h"
#include "scriptedUi.h"
#include "testEnv.h"
#include "textPageGuard.h"
#include "transformStylePage.h"
#include "xmlTextEdit.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString sampleProfile() { return readTextFile(testProgramDir() + "/profiles/fa_sample.xml"); }

// Types text at the caret placed after the first occurrence of after (at the end when empty).
void typeInto(QPlainTextEdit* m, const QString& after, const QString& text)
{
    QTextCursor c = m->textCursor();
    if (after.isEmpty()) {
        c.movePosition(QTextCursor::End);
    } else {
        const int at = int(m->toPlainText().indexOf(after));
        ASSERT_GE(at, 0) << after.toStdString();
        c.setPosition(at + int(after.size()));
    }
    m->setTextCursor(c);
    QTest::keyClicks(m, text);
}

// The control window's part: no login, no other editors.
class NoLogin : public EditorHost {
public:
    QString userId() const override { return {}; }
    QString password() const override { return {}; }
    TfrEditor* getEditor(int) const override { return nullptr; }
    void killEditor(const QString&) override { ++kills; }
    int kills = 0;   // windows that closed
};

class EditorPages : public ::testing::Test {
public:
    void SetUp() override
    {
        setEditorHost(&host);
        owned = std::make_unique<TfrEditor>();
        ed = owned.get();
        scriptedUi().reset();
        dir = makeTempDir();
        profileFn = dir + "/p.xml";
        macroFn = dir + "/m.txt";
        styleFn = dir + "/s.xsl";
    }
    // A fresh profile load and the other pages as loaded from their files.
    void load()
    {
        QFile::remove(profileFn);
        ASSERT_TRUE(ed->dealWithProfileText(sampleProfile(), profileFn, "1", false));
        auto* cmd = ed->commands();
        ASSERT_TRUE(writeTextFile(macroFn, "macro on disk"));
        cmd->edMacroFile->setText(macroFn);
        QTest::keyClick(cmd->edMacroFile, Qt::Key_Return);
        ASSERT_TRUE(writeTextFile(styleFn, "<a>on disk</a>"));
        transform()->edTransformStyle->setText(styleFn);
        ASSERT_TRUE(transform()->loadStyleFile());
        ed->smHeader->setPlainText("<teiHeader>server</teiHeader>");
        ASSERT_TRUE(ed->textPages().modifiedPages().isEmpty()) << ed->textPages().modifiedPages().join(",").toStdString();
        scriptedUi().reset();
    }
    TransformStylePage* transform() { return ed->findChild<TransformStylePage*>(); }
    QPlainTextEdit* memo(const char* name) { return ed->findChild<QPlainTextEdit*>(name); }

    void TearDown() override
    {
        owned.reset();
        setEditorHost(nullptr);
    }

    NoLogin host;
    std::unique_ptr<TfrEditor> owned;
    TfrEditor* ed = nullptr;
    QString dir, profileFn, macroFn, styleFn;
};

} // namespace

// Closing the window with one page typed into: the question names the page; Save writes it where
// that page is saved (a save that cannot be done keeps the window), Discard closes, Cancel keeps.
TEST_F(EditorPages, ClosingAsksAboutEveryModifiedPage)
{
    struct Case {
        const char* page;
        const char* editor;
        const char* after;   // where the text is typed
        QString* savedTo;    // the file a Save writes it to; null: the save fails (no login)
        ui::Answer answer;
    };
    const Case cases[] = {
        {"Profile", "smProfile", "<tieTo>", &profileFn, ui::Answer::Yes},
        {"Keys", "smKeys", "", &profileFn, ui::Answer::Yes},
        {"Graph. Editor", "smDisplayXPaths5", "", &profileFn, ui::Answer::Yes},
        {"Styles", "smEntryStyle", "", &profileFn, ui::Answer::No},
        {"Entry Templates", "smEntryTemplates", "", &profileFn, ui::Answer::Cancel},
        {"Macro", "smMacro", "", &macroFn, ui::Answer::Yes},
        {"Transform Style", "smTransformStyle", "<a>", &styleFn, ui::Answer::Yes},
        {"Header", "smHeader", "<teiHeader>", nullptr, ui::Answer::Yes},
        {"Header", "smHeader", "<teiHeader>", nullptr, ui::Answer::Cancel},
    };
    for (const Case& p : cases) {
        const ui::Answer answer = p.answer;
        SCOPED_TRACE(std::string(p.editor) + " answer " + std::to_string(int(answer)));
        load();
        QPlainTextEdit* m = memo(p.editor);
        ASSERT_TRUE(m);
        typeInto(m, p.after, "zq");
        EXPECT_EQ(ed->textPages().modifiedPages(), QStringList{p.page});
        scriptedUi().choices.enqueue(answer);
        const bool saved = answer == ui::Answer::Yes && p.savedTo;
        const bool closes = answer == ui::Answer::No || saved;
        const int kills = host.kills;
        ed->close();
        EXPECT_EQ(host.kills - kills, closes ? 1 : 0);
        ASSERT_EQ(scriptedUi().questions.size(), 1);
        EXPECT_TRUE(scriptedUi().questions.first().contains(QString("    ") + p.page));
        if (p.savedTo)
            EXPECT_EQ(readTextFile(*p.savedTo).contains("zq"), saved);
        // Whatever stays open keeps the typed text and still counts as modified.
        if (!closes) {
            EXPECT_TRUE(m->toPlainText().contains("zq"));
            EXPECT_EQ(ed->textPages().modifiedPages(), QStringList{p.page});
        }
    }
}

// Enter on the macro file field and Ctrl+L on the transform style page load over typed text only
// after the question.
TEST_F(EditorPages, DISABLED_LoadingOverATypedPageAsksFirst)
{
    struct Load {
        const char* editor;
        const char* after;
        QString* file;
        QString onDisk;
        std::function<void(EditorPages&)> run;
    };
    const Load loads[] = {
        {"smMacro", "", &macroFn, "macro on disk",
         [](EditorPages& t) { QTest::keyClick(t.ed->commands()->edMacroFile, Qt::Key_Return); }},
        {"smTransformStyle", "<a>", &styleFn, "<a>on disk</a>",
         [](EditorPages& t) { QTest::keyClick(t.transform()->smTransformStyle, Qt::Key_L, Qt::ControlModifier); }},
    };
    for (const Load& l : loads) {
        for (const ui::Answer answer : {ui::Answer::Yes, ui::Answer::No, ui::Answer::Cancel}) {
            SCOPED_TRACE(std::string(l.editor) + " answer " + std::to_string(int(answer)));
            load();
            QPlainTextEdit* m = memo(l.editor);
            typeInto(m, l.after, "zq");
            const QString typed = m->toPlainText();
            scriptedUi().choices.enqueue(answer);
            l.run(*this);
            ASSERT_EQ(scriptedUi().questions.size(), 1);
            // Save writes the typed text and loads it back; Discard loads the file; Cancel keeps.
            EXPECT_EQ(m->toPlainText(), answer == ui::Answer::No ? l.onDisk : typed);
            EXPECT_EQ(readTextFile(*l.file), answer == ui::Answer::Yes ? typed : l.onDisk);
            EXPECT_EQ(ed->textPages().isModified(m), answer == ui::Answer::Cancel);
        }
    }
    // Nothing typed: no question.
    load();
    QTest::keyClick(ed->commands()->edMacroFile, Qt::Key_Return);
    EXPECT_TRUE(scriptedUi().questions.isEmpty());
}

// Every shipped profile, loaded into the window and regenerated and saved unchanged, is the same
// document element for element (the first display format of the sample profile got lost here).
TEST_F(EditorPages, RedoAndSaveWritesEveryProfileBackAsItCame)
{
    for (const QString& file : allProfileFiles()) {
        SCOPED_TRACE(file.toStdString());
        const QString original = readTextFile(file);
        ASSERT_TRUE(ed->dealWithProfileText(original, profileFn, "1", false));
        ASSERT_EQ(ed->reDoProfile(true), profileFn);
        expectEveryElementKept(original, readTextFile(profileFn), deliberatelyRewritten(file));
        EXPECT_TRUE(ed->textPages().modifiedPages().isEmpty());
    }
}

// "Redo and Save Profile" keeps what was typed into the profile text and what was typed on the
// other pages; a broken text is not regenerated over.
TEST_F(EditorPages, RedoAndSaveKeepsEditsOfTheProfileText)
{
    load();
    ASSERT_FALSE(ed->cbBrowseInBrowserForm->isChecked());
    typeInto(ed->commands()->smKeys, "", "");
    QTest::keyClick(ed->commands()->smKeys, Qt::Key_Return);
    QTest::keyClicks(ed->commands()->smKeys, "F12=nextEntry");
    QString text = ed->smProfile->toPlainText();
    const int at = int(text.indexOf("<browseInBrowserForm>false"));
    ASSERT_GE(at, 0);
    QTextCursor c(ed->smProfile->document());
    c.setPosition(at + int(QString("<browseInBrowserForm>").size()));
    c.setPosition(at + int(QString("<browseInBrowserForm>false").size()), QTextCursor::KeepAnchor);
    ed->smProfile->setTextCursor(c);
    QTest::keyClicks(ed->smProfile, "true");

    QTest::mouseClick(ed->findChild<QPushButton*>("btRedoSaveProfile"), Qt::LeftButton);
    const QString saved = readTextFile(profileFn);
    EXPECT_TRUE(saved.contains("<browseInBrowserForm>true</browseInBrowserForm>")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("F12=nextEntry"));
    EXPECT_TRUE(ed->cbBrowseInBrowserForm->isChecked());
    EXPECT_TRUE(ed->textPages().modifiedPages().isEmpty());

    // A text that does not parse stays as typed; nothing is written.
    typeInto(ed->smProfile, "<tieTo>", "<");
    const QString broken = ed->smProfile->toPlainText();
    scriptedUi().reset();
    EXPECT_TRUE(ed->reDoProfile(true).isEmpty());
    EXPECT_EQ(ed->smProfile->toPlainText(), broken);
    EXPECT_EQ(readTextFile(profileFn), saved);
    EXPECT_EQ(scriptedUi().messages.size(), 1);
}

// The macro page says "Saved to" only once the file holds the text, and a failed write as failed.
TEST_F(EditorPages, MacroSaveSaysWhatHappened)
{
    // A user whose messages look into the file the moment they are shown.
    struct Watching : ScriptedUi {
        QString file, atMessage;
        void message(const QString& text) override
        {
            atMessage = readTextFile(file);
            ScriptedUi::message(text);
        }
    } watching;
    ui::setSeam(&watching);
    struct Restore {
        ~Restore() { ui::setSeam(&scriptedUi()); }
    } restore;
    load();
    auto* cmd = ed->commands();
    // A file below a file cannot be written.
    const QString unwritable = macroFn + QStringLiteral("/m.txt");
    for (const QString& fn : {macroFn, unwritable}) {
        SCOPED_TRACE(fn.toStdString());
        watching.messages.clear();
        watching.file = fn;
        cmd->edMacroFile->setText(fn);
        cmd->smMacro->setPlainText("macro typed");
        QTest::keyClick(cmd->smMacro, Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(watching.messages.size(), 1);
        if (fn == macroFn) {
            EXPECT_EQ(watching.messages.first(), "Saved to " + fn);
            EXPECT_EQ(watching.atMessage, "macro typed");
        } else {
            EXPECT_EQ(watching.messages.first(), "Could not write " + fn);
        }
    }
}
