#include "qstringPrinter.h"
#include "scriptedUi.h"
#include "textPageGuard.h"

#include <QPlainTextEdit>
#include <QTest>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

namespace {

// Three pages: "Profile" and "Keys" saved together, "Header" on its own; Scintilla for the header
// so both kinds of editor are covered.
struct Pages {
    QPlainTextEdit profile, keys;
    QsciScintilla header;
    int profileSaves = 0, headerSaves = 0;
    bool saveWorks = true;
    TextPageGuard guard;
    Pages()
    {
        guard.addSaveGroup("profile", [this] { ++profileSaves; return saveWorks; });
        guard.addSaveGroup("header", [this] { ++headerSaves; return saveWorks; });
        guard.addPage("Profile", &profile, "profile");
        guard.addPage("Keys", &keys, "profile");
        guard.addPage("Header", &header, "header");
        // As the program loads them.
        profile.setPlainText("<profile/>");
        keys.setPlainText("F1=prevEntry");
        header.setText("<teiHeader/>");
        guard.markClean(&profile);
        guard.markClean(&keys);
        guard.markClean(&header);
    }
};

void type(QWidget* w, const QString& s) { QTest::keyClicks(w, s); }

} // namespace

// The modified state is what the user typed, not what the program put in.
TEST(TextPageGuard, PagesKnowTheyAreModified)
{
    scriptedUi().reset();
    Pages p;
    EXPECT_TRUE(p.guard.modifiedPages().isEmpty());
    EXPECT_TRUE(p.guard.mayClose());
    EXPECT_TRUE(scriptedUi().questions.isEmpty());

    type(&p.header, "x");
    type(&p.keys, "y");
    EXPECT_EQ(p.guard.modifiedPages(), (QStringList{"Keys", "Header"}));
    EXPECT_TRUE(p.guard.isModified(&p.header));
    EXPECT_FALSE(p.guard.isModified(&p.profile));

    // A program load clears the state of that page only.
    p.header.setText("<teiHeader>new</teiHeader>");
    p.guard.markClean(&p.header);
    EXPECT_EQ(p.guard.modifiedPages(), QStringList{"Keys"});
    p.guard.markGroupClean("profile");
    EXPECT_TRUE(p.guard.modifiedPages().isEmpty());
}

// Closing: Save saves each modified group once, Discard lets go, Cancel and a failed save keep
// the window (and the pages modified).
TEST(TextPageGuard, CloseAsksSaveDiscardCancel)
{
    struct Case {
        const char* name;
        ui::Answer answer;
        bool saveWorks;
        bool closes;
        int profileSaves, headerSaves;
        bool stillModified;
    };
    const Case cases[] = {
        {"save", ui::Answer::Yes, true, true, 1, 1, false},
        {"save fails", ui::Answer::Yes, false, false, 1, 0, true},
        {"discard", ui::Answer::No, true, true, 0, 0, true},
        {"cancel", ui::Answer::Cancel, true, false, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scriptedUi().reset();
        Pages p;
        p.saveWorks = c.saveWorks;
        type(&p.profile, "a");
        type(&p.keys, "b");
        type(&p.header, "c");
        scriptedUi().choices.enqueue(c.answer);
        EXPECT_EQ(p.guard.mayClose(), c.closes);
        ASSERT_EQ(scriptedUi().questions.size(), 1);
        const QString q = scriptedUi().questions.first();
        for (const char* page : {"Profile", "Keys", "Header"})
            EXPECT_TRUE(q.contains(page)) << q.toStdString();
        EXPECT_EQ(p.profileSaves, c.profileSaves);
        EXPECT_EQ(p.headerSaves, c.headerSaves);
        EXPECT_EQ(!p.guard.modifiedPages().isEmpty(), c.stillModified);
        EXPECT_TRUE(p.profile.toPlainText().startsWith("a"));
    }
}

// A load over a page asks only when that page (or a page of the group) is modified; Save
// saves only what the load would replace.
TEST(TextPageGuard, LoadOverModifiedPageAsksFirst)
{
    struct Case {
        const char* name;
        ui::Answer answer;
        bool saveWorks;
        bool loads;
        int headerSaves;
    };
    const Case cases[] = {
        {"save", ui::Answer::Yes, true, true, 1},
        {"save fails", ui::Answer::Yes, false, false, 1},
        {"discard", ui::Answer::No, true, true, 0},
        {"cancel", ui::Answer::Cancel, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scriptedUi().reset();
        Pages p;
        p.saveWorks = c.saveWorks;
        EXPECT_TRUE(p.guard.mayReplace(&p.header));   // nothing typed: no question
        EXPECT_TRUE(scriptedUi().questions.isEmpty());
        type(&p.header, "typed");
        type(&p.keys, "k");
        scriptedUi().choices.enqueue(c.answer);
        EXPECT_EQ(p.guard.mayReplace(&p.header), c.loads);
        ASSERT_EQ(scriptedUi().questions.size(), 1);
        EXPECT_TRUE(scriptedUi().questions.first().contains("\"Header\""));
        EXPECT_FALSE(scriptedUi().questions.first().contains("Keys"));
        EXPECT_EQ(p.headerSaves, c.headerSaves);
        EXPECT_EQ(p.profileSaves, 0);
    }
    // A group load names every modified page of the group and saves the group once.
    scriptedUi().reset();
    Pages p;
    type(&p.profile, "a");
    type(&p.keys, "b");
    type(&p.header, "c");
    scriptedUi().choices.enqueue(ui::Answer::Yes);
    EXPECT_TRUE(p.guard.mayReplaceGroup("profile"));
    EXPECT_TRUE(scriptedUi().questions.first().contains("Profile"));
    EXPECT_TRUE(scriptedUi().questions.first().contains("Keys"));
    EXPECT_EQ(p.profileSaves, 1);
    EXPECT_EQ(p.guard.modifiedPages(), QStringList{"Header"});
}

// The end of the program asks once for all windows, naming each page with its window.
TEST(TextPageGuard, EndOfProgramListsEveryWindow)
{
    scriptedUi().reset();
    Pages a, b;
    TextPageGuard titled([] { return QStringLiteral("Editor 2: fa"); });
    QPlainTextEdit macro;
    titled.addPage("Macro", &macro, "macro");   // no save for this group: Save cannot keep it
    type(&a.header, "x");
    type(&macro, "y");
    scriptedUi().choices.enqueue(ui::Answer::Yes);
    EXPECT_FALSE(TextPageGuard::mayCloseAll({&a.guard, &b.guard, &titled}));
    ASSERT_EQ(scriptedUi().questions.size(), 1);
    EXPECT_TRUE(scriptedUi().questions.first().contains("Editor 2: fa: Macro"));
    EXPECT_EQ(a.headerSaves, 1);
    EXPECT_EQ(scriptedUi().messages.size(), 1);   // says why it stays open
}
