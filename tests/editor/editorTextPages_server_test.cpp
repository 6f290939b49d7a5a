// Loads from the server over typed pages: "Get Profile from Server" and the header's "Load"
// ask first (Save / Discard / Cancel) when a page they replace holds typed text.
#include "editorWindowTest.h"
#include "qstringPrinter.h"
#include "textPageGuard.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

// Each case first reloads the profile and header from the server so that no page is modified. It
// then types "zq" at the end of one page and clicks the button that replaces that page, with a
// scripted answer queued. Every case must produce exactly one question, naming the page in quotes.
TEST_F(EditorWindow, serverLoadsAskBeforeReplacingTypedPages)
{
    TfrEditor* ed = open(0);
    struct Load {
        const char* what;
        QPlainTextEdit* page;
        const char* pageName;
        const char* button;
        ui::Answer answer;
    };
    const Load loads[] = {
        {"profile, save", ed->smQueryTemplates, "Query Templates", "btGetProfileFromServer", ui::Answer::Yes},
        {"profile, discard", ed->smQueryTemplates, "Query Templates", "btGetProfileFromServer", ui::Answer::No},
        {"profile, cancel", ed->smQueryTemplates, "Query Templates", "btGetProfileFromServer", ui::Answer::Cancel},
        {"header, discard", ed->smHeader, "Header", "btLoadHeader", ui::Answer::No},
        {"header, cancel", ed->smHeader, "Header", "btLoadHeader", ui::Answer::Cancel},
    };
    auto* getProfile = ed->findChild<QPushButton*>("btGetProfileFromServer");
    auto* loadHeader = ed->findChild<QPushButton*>("btLoadHeader");
    for (const Load& l : loads) {
        SCOPED_TRACE(l.what);
        // As loaded from the server (what the case before kept typed is dropped first).
        if (!ed->textPages().modifiedPages().isEmpty())
            scriptedUi().choices.enqueue(ui::Answer::No);
        QTest::mouseClick(getProfile, Qt::LeftButton);
        QTest::mouseClick(loadHeader, Qt::LeftButton);
        ASSERT_TRUE(ed->textPages().modifiedPages().isEmpty()) << ed->textPages().modifiedPages().join(",").toStdString();
        const QString fromServer = l.page->toPlainText();
        // Reset after the reloads, so the only question recorded is the one asked by the button
        // click.
        scriptedUi().reset();
        l.page->moveCursor(QTextCursor::End);
        QTest::keyClicks(l.page, "zq");
        scriptedUi().choices.enqueue(l.answer);
        QTest::mouseClick(ed->findChild<QPushButton*>(l.button), Qt::LeftButton);
        ASSERT_EQ(scriptedUi().questions.size(), 1);
        EXPECT_TRUE(scriptedUi().questions.first().contains(QString("\"") + l.pageName + "\""));
        // Cancel keeps the server text plus "zq". Yes and No both end with the server text shown
        // again.
        EXPECT_EQ(l.page->toPlainText(), l.answer == ui::Answer::Cancel ? fromServer + "zq" : fromServer);
        // Yes saved the typed page into the profile file before reloading, so the file holds "zq"
        // even though the page does not.
        if (l.answer == ui::Answer::Yes) {
            QFile saved(ed->profilePath());
            ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
            EXPECT_TRUE(saved.readAll().contains("zq"));
        }
    }
}
