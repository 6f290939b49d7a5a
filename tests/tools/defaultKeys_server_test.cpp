// The keys the sample profile ships with, pressed in a real editor on the sample dictionary: each
// opens its tool, the script conversions convert, and the key translation table types Persian
// script and the romanisation's letters.
#include "../editor/editorWindowTest.h"
#include "TfrDisplay.h"
#include "TfrImage.h"
#include "TfrLineTransformer.h"
#include "TfrPart.h"
#include "TfrQuickQuery.h"
#include "TfrSenseEditor.h"
#include "TfrText.h"
#include "TfrTokenDetail.h"
#include "TfrTokenEditor.h"
#include "editorCommands.h"
#include "qstringPrinter.h"
#include "toolWindows.h"
#include "uniEditor.h"

#include <QListWidget>
#include <QTabWidget>
#include <functional>

// Every tool window is created before installToolWindows is called and lives until the test ends.
TEST_F(EditorWindow, theSampleKeysOpenEachTool)
{
    TfrSenseEditor senseEditor;
    TfrPart part;
    TfrQuickQuery quickQuery;
    TfrImage image;
    TfrText textEditor;
    TfrTokenEditor tokenEditor;
    TfrTokenDetail tokenDetail;
    TfrLineTransformer lineTransformer;
    TfrDisplay viewer;
    installToolWindows();

    // The loaded entry is kept in entry so each case can restore the same text.
    TfrEditor* ed = open(0);
    ASSERT_TRUE(ed->loadBasexEntry("ab_001", "entry", sample::dict));
    const QString entry = ed->getActText();
    // Adds a bibl naming page 13, the reference Alt+B has to find on the caret line.
    const QString withBibl = QString(entry).replace("</entry>", "<bibl>Sample Dict., p. 13</bibl>\n</entry>");
    // These are hidden before every case, so a window found visible afterwards was opened by that
    // case's key; tokenDetail and viewer are not in the list.
    const QList<QWidget*> tools{&senseEditor, &part, &quickQuery, &image, &textEditor, &tokenEditor, &lineTransformer};

    // before may be nullptr and is then skipped; check runs after the key press.
    const struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<void()> before;
        std::function<void()> check;
    } cases[] = {
        {"sense editor", Qt::Key_E, Qt::AltModifier, nullptr, [&] { EXPECT_TRUE(senseEditor.isVisible()); }},
        {"disambiguation", Qt::Key_D, Qt::AltModifier, [&] { caretAfter(ed, QString::fromUtf8("آب"), true); },
         [&] { EXPECT_TRUE(part.isVisible()); }},
        {"quick query", Qt::Key_Q, Qt::AltModifier, nullptr, [&] { EXPECT_TRUE(quickQuery.isVisible()); }},
        {"dictionary look-up", Qt::Key_L, Qt::AltModifier, [&] { caretAfter(ed, QString::fromUtf8("آب"), true); },
         [&] {
             EXPECT_TRUE(quickQuery.isVisible());
             // The look-up key must also switch to the Trans. Dict. tab, not only show the window.
             EXPECT_EQ(quickQuery.pcMain->tabText(quickQuery.pcMain->currentIndex()), "Trans. Dict.");
         }},
        {"book page in the image viewer", Qt::Key_B, Qt::AltModifier,
         [&] {
             ed->smXML->setText(withBibl);
             caretAfter(ed, "p. 13");
         },
         [&] {
             EXPECT_TRUE(image.isVisible());
             // An ASSERT inside the lambda ends only the lambda, so the page text is checked only
             // when the list has a current item.
             ASSERT_TRUE(image.books[0].lb->currentItem());
             EXPECT_TRUE(image.books[0].lb->currentItem()->text().contains("13")) << image.books[0].lb->currentItem()->text().toStdString();
         }},
        {"text editor", Qt::Key_T, Qt::AltModifier, nullptr, [&] { EXPECT_TRUE(textEditor.isVisible()); }},
        {"token editor", Qt::Key_K, Qt::AltModifier, nullptr, [&] { EXPECT_TRUE(tokenEditor.isVisible()); }},
        {"line transformer", Qt::Key_X, Qt::AltModifier, nullptr, [&] { EXPECT_TRUE(lineTransformer.isVisible()); }},
        {"transcriber", Qt::Key_O, Qt::AltModifier, nullptr, [&] { EXPECT_TRUE(ed->commands()->transcriber->isVisible()); }},
        {"DMG to Persian script", Qt::Key_P, Qt::AltModifier, [&] { caretAfter(ed, QString::fromUtf8(">āb<").mid(1, 2), true); },
         [&] { EXPECT_EQ(scriptedUi().clipboard, QString::fromUtf8("آب")); }},
        {"Arabic script to DMG through the Arabic concordance", Qt::Key_A, Qt::AltModifier | Qt::ShiftModifier,
         [&] {
             ed->smXML->setText(QString(entry).replace("</entry>", QString::fromUtf8("<note>الكتاب</note>\n</entry>")));
             caretAfter(ed, QString::fromUtf8("الكتاب"), true);
         },
         [&] { EXPECT_EQ(scriptedUi().clipboard, QString::fromUtf8("al-kitāb")); }},
    };
    // Each case starts from the same state: tools hidden, scripted UI reset, the original entry
    // text back, and the editor shown and focused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (QWidget* w : tools)
            w->hide();
        scriptedUi().reset();
        ed->smXML->setText(entry);
        ed->show();
        ed->smXML->setFocus();
        if (c.before)
            c.before();
        QTest::keyClick(ed->smXML, c.key, c.modifiers);
        c.check();
        // No case may raise a message.
        EXPECT_TRUE(scriptedUi().messages.isEmpty()) << scriptedUi().messages.join('|').toStdString();
    }
    // A No answer is left queued for the scripted UI's next choice.
    scriptedUi().choices.enqueue(ui::Answer::No);
}

// Typing Latin keys produces the letters of the orth element under the caret. "ktab" typed after
// the Persian form gives "کتاب", and " a:s^" in the DMG form gives " āš", with "a:" for "ā" and
// "s^" for "š".
TEST_F(EditorWindow, theSampleKeyTableTypesPersianAndTheRomanisation)
{
    TfrEditor* ed = open(0);
    ASSERT_TRUE(ed->loadBasexEntry("ab_001", "entry", sample::dict));
    ed->smXML->setFocus();
    // The search text includes the end of the start tag, so the caret lands right after the
    // Persian form's text.
    caretAfter(ed, QString::fromUtf8("\">آب"));
    QTest::keyClicks(ed->smXML, " ktab");
    EXPECT_TRUE(ed->getActText().contains(QString::fromUtf8("<orth xml:lang=\"fa-Arab\">آب کتاب</orth>"))) << ed->getActText().toStdString();
    // The same placement for the DMG form.
    caretAfter(ed, QString::fromUtf8("\">āb"));
    QTest::keyClicks(ed->smXML, " a:s^");
    EXPECT_TRUE(ed->getActText().contains(QString::fromUtf8("<orth xml:lang=\"fa-Latn-x-dmg\">āb āš</orth>"))) << ed->getActText().toStdString();
    scriptedUi().choices.enqueue(ui::Answer::No);
}
