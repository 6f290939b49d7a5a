// The editor actions that reach the tool windows, the other editors and the recording panel,
// each run from a key line of a real editor on the sample dictionary.
#include "../editor/editorWindowTest.h"
#include "TfrDisplay.h"
#include "TfrExternalBrowser.h"
#include "TfrQuickQuery.h"
#include "TfrText.h"
#include "TfrTokenDetail.h"
#include "TfrTokenEditor.h"
#include "collector/wordFormPage.h"
#include "editorCommands.h"
#include "formEditor.h"
#include "pageScript.h"
#include "qstringPrinter.h"
#include "soundPanel.h"
#include "toolWindows.h"
#include "wavFile.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QWebEngineView>
#include <functional>

// The page, the wav file, and the browser's selection and URL are set up once. Each case then
// binds F7 to one action and checks what it changed.
TEST_F(EditorWindow, actionsReachTheWindowsBesideTheEditor)
{
    TfrExternalBrowser browser;
    TfrQuickQuery quickQuery;
    TfrText textEditor;
    TfrTokenEditor tokenEditor;
    TfrTokenDetail tokenDetail;
    TfrDisplay viewer;
    installToolWindows();

    TfrEditor* ed = open(0);
    // open(2) is the third editor, the one goToNextEditor has to reach.
    TfrEditor* third = open(2);
    query(ed, "sid: ab_001");
    // The status field must show the loaded id before entry is captured.
    ASSERT_EQ(ed->sbID->text(), "ab_001");
    const QString entry = ed->getActText();
    const QString wav = makeTempDir() + "/take.wav";
    // 33075 samples at 44100 per second last 33075 / 44100 = 0.75 s, written as "PT0.75S" in the
    // media checks.
    ASSERT_TRUE(writeWav(wav, {44100, 1, 16, 33075}));   // 0.75 s

    // A page of the collector's browser with its text selected.
    const QString page = makeTempDir() + "/page.html";
    {
        // The file sits in its own block so QFile closes it, flushing the text, before the browser
        // loads it.
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body><p>kitab</p></body></html>");
    }
    browser.show();
    browser.openUrl(QUrl::fromLocalFile(page));
    auto* view = browser.findChild<QWebEngineView*>("wbBrowser");
    ASSERT_TRUE(view);
    // The status bar showing the page URL is taken as the sign that the page has loaded, waiting
    // up to 20 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.sbBrowser->currentMessage() == QUrl::fromLocalFile(page).toString(); }, 20000));
    runJs(view->page(), "getSelection().selectAllChildren(document.querySelector('p'))");
    // The selection is made by script in the page, so the test waits until selectedText returns
    // "kitab".
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.selectedText() == "kitab"; }, 10000));
    // This URL is the value insertURL inserts.
    browser.edURL->setText("https://example.org/lex?q=ab");

    const QString formTemplate = "<form type=\"inflected\" xml:id=\"{formID}\"><orth>{form1}</orth></form>";
    const struct Case {
        const char* action;
        std::function<void()> before;
        std::function<void()> check;
    } cases[] = {
        {"insertURL",
         [&] { ed->smXML->setText(QString(entry).replace("</entry>", "<bibl>{bibl}</bibl><ref>{bibl}</ref></entry>")); },
         [&] {
             EXPECT_EQ(ed->getActText().count("https://example.org/lex?q=ab"), 2);
             EXPECT_FALSE(ed->getActText().contains("{bibl}"));
         }},
        {"insertURL", [&] { caretAfter(ed, "ab_001", true); },
         [&] { EXPECT_TRUE(ed->getActText().contains("xml:id=\"https://example.org/lex?q=ab\"")) << ed->getActText().toStdString(); }},
        {"copyFromBrowser", [&] { caretAfter(ed, "ab_001", true); },
         [&] { EXPECT_TRUE(ed->getActText().contains("xml:id=\"kitab\"")); }},
        {"insertWordForms",
         [&] {
             // Two clipboard rows give ids 7 and 8. The caret goes to the start of the sense line
             // so the forms are inserted before it.
             scriptedUi().clipboard = "7/x\t\tkitêbên\n8\t\tkitêban\n";
             browser.wordForms->fromClipboard();
             browser.wordForms->smWordFormTemplate->setPlainText(formTemplate);
             caretAfter(ed, "<sense");
             ed->smXML->moveCursor(QTextCursor::StartOfBlock);
         },
         [&] {
             // Carriage returns are removed before comparing, so the check holds whichever line
             // break the insertion uses.
             EXPECT_TRUE(QString(ed->getActText()).remove('\r').contains("<form type=\"inflected\" xml:id=\"7\"><orth>kitêbên</orth></form>\n"
                                                   "<form type=\"inflected\" xml:id=\"8\"><orth>kitêban</orth></form>"))
                 << ed->getActText().toStdString();
         }},
        {"goToTransQuery", nullptr,
         [&] {
             EXPECT_TRUE(quickQuery.isVisible());
             EXPECT_EQ(quickQuery.actEditor(), ed);
             EXPECT_EQ(quickQuery.pcMain->tabText(quickQuery.pcMain->currentIndex()), "Trans. Dict.");
         }},
        {"goToTextEditor", nullptr, [&] { EXPECT_TRUE(textEditor.isVisible()); }},
        {"goToTokenEditor", nullptr,
         [&] { EXPECT_TRUE(tokenEditor.isVisible() && tokenDetail.isVisible() && viewer.isVisible()); }},
        {"showRecorder", [&] { tokenDetail.hide(); }, [&] { EXPECT_TRUE(tokenDetail.isVisible()); }},
        // editor 2 is empty: the next one is editor 3
        {"goToNextEditor", [&] { third->hide(); }, [&] { EXPECT_TRUE(third->isVisible()); }},
        {"switchGraphicEditor2", nullptr, [&] { EXPECT_TRUE(ed->formEditor()->linesShowing()); }},
        {"switchGraphicEditor2", nullptr, [&] { EXPECT_FALSE(ed->formEditor()->linesShowing()); }},
        {"toggleKeepData", [&] { ed->cbKeepData->setChecked(false); }, [&] { EXPECT_TRUE(ed->cbKeepData->isChecked()); }},
        {"target2cb", [&] { caretAfter(ed, "target=\"#ex_ab_01\""); }, [&] { EXPECT_EQ(scriptedUi().clipboard, "#ex_ab_01"); }},
        // A path entered on another machine, found here through the profile's replace/by pair.
        {"navigateLocFile",
         [&] {
             // The path on the line starts with the replace text, which is swapped for the temp
             // directory so that it resolves to page.html. The viewer is hidden so that seeing it
             // proves the action opened it.
             ed->commands()->edLocNavReplace->setText("C:/scans");
             ed->commands()->edLocNavBy->setText(QFileInfo(page).absolutePath());
             ed->smXML->setText(QString(entry).replace("</entry>", "<ref target=\"#ex_1\"/><ref target=\"C:/scans/page.html\"/>\n</entry>"));
             caretAfter(ed, "C:/scans/page.html");
             viewer.hide();
         },
         [&] {
             EXPECT_TRUE(viewer.isVisible());
             EXPECT_EQ(viewer.sbDisplay->text(), QUrl::fromLocalFile(page).toString());
             EXPECT_EQ(ed->commands()->sbLocal->text(), "C:/scans/page.html");  // as the line names it
         }},
        {"insertMediaElement",
         [&] {
             // The media element is built from this file: mime type, path and duration.
             ed->commands()->soundPanel->edSoundFile->setText(wav);
             caretAfter(ed, "<sense");
             ed->smXML->moveCursor(QTextCursor::StartOfBlock);
         },
         [&] { EXPECT_TRUE(ed->getActText().contains("<media mimeType=\"audio/wav\" url=\"" + wav + "\" dur=\"PT0.75S\"/>")); }},
        {"insertSoundDurationInLine",
         [&] {
             // Only the empty dur of the media element on the caret line should change.
             ed->smXML->setText(QString(entry).replace("</entry>", "<media url=\"take.wav\" dur=\"\"/>\n</entry>"));
             caretAfter(ed, "take.wav");
         },
         [&] { EXPECT_TRUE(ed->getActText().contains("<media url=\"take.wav\" dur=\"PT0.75S\"/>")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // The key table is replaced by one line, so F7 runs only this case's action.
        ed->commands()->smKeys->setPlainText(QStringLiteral("F7=") + c.action);
        scriptedUi().reset();
        ed->smXML->setText(entry);
        ed->smXML->setFocus();
        if (c.before)
            c.before();
        // A before step may move the focus, so the key goes to the focused widget, with the XML
        // editor as fallback.
        QTest::keyClick(ed->focusWidget() ? ed->focusWidget() : ed->smXML, Qt::Key_F7);
        c.check();
        EXPECT_TRUE(scriptedUi().messages.isEmpty()) << scriptedUi().messages.join('|').toStdString();
    }

    // What the actions say when there is nothing to take, and the names that still do nothing.
    ed->smXML->setText(entry);
    // A wav path that is never created, for the sound-duration refusal.
    const QString missing = makeTempDir() + "/none.wav";
    const struct {
        const char* action;
        QString message;
    } refusals[] = {
        {"navigateLocFile", "The caret line names no local file (a url, target, facs or source attribute)."},
        {"insertSoundDurationInLine", "Could not find " + missing + "."},
        {"target2cb", "Could not extract id"},
        {"transformEntry", QString()},
        {"insertEntryInEditor1", QString()},
    };
    ed->commands()->soundPanel->edSoundFile->setText(missing);
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.action);
        ed->commands()->smKeys->setPlainText(QStringLiteral("F7=") + r.action);
        scriptedUi().reset();
        // The caret is put on the first line, where none of these actions finds what it needs.
        ed->smXML->setCursorPosition(0, 0);
        QTest::keyClick(ed->smXML, Qt::Key_F7);
        // An empty expected message means the action must stay silent, and in every case the entry
        // text must be unchanged.
        EXPECT_EQ(scriptedUi().messages, r.message.isEmpty() ? QStringList() : QStringList{r.message});
        EXPECT_EQ(ed->getActText(), entry);
    }
    // A No answer is again left queued for the scripted UI's next choice.
    scriptedUi().choices.enqueue(ui::Answer::No);
}
