/*
 * Drives a TUniEditor through synthetic key and mouse events and checks its lines, caret,
 * selection, undo records, translate tables and rendering. Messages and clipboard text do not
 * reach real dialogs; they are read back from scriptedUi(). The fixture's helpers load text, place
 * the caret and send keys. Within each test the steps run in order, and later checks depend on
 * state left by earlier ones, such as overwrite mode or a loaded table.
 */
#include "uniEditor.h"
#include "scriptedUi.h"
#include "testEnv.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QRawFont>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class UniEditor : public ::testing::Test {
protected:
    // scriptedUi() keeps its messages and clipboard between calls, so it is cleared here to keep
    // one test's messages out of the next.
    void SetUp() override { scriptedUi().reset(); }

    // Loads text and puts the caret at (x, y).
    void load(const QString& text, int x = 0, int y = 0)
    {
        // Loading moves the caret back to (0, 0), so the position has to be set after the load.
        ed.loadFromString_(text);
        ed.SetActPos(x, y);
    }
    void type(const QString& keys)
    {
        // Each character is sent as its Latin-1 key; a character with no Latin-1 value gives 0 and
        // is sent as 'x' instead.
        for (QChar c : keys)
            QTest::keyClick(&ed, c.toLatin1() ? c.toLatin1() : 'x', Qt::NoModifier);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(&ed, k, m); }
    // Keys the test library cannot spell, such as the dead keys of a layout.
    void rawKey(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& text = QString())
    {
        // Both press and release are sent because some editor work happens on release; the FToken
        // check depends on it.
        QKeyEvent press(QEvent::KeyPress, k, m, text);
        QApplication::sendEvent(&ed, &press);
        QKeyEvent release(QEvent::KeyRelease, k, m, text);
        QApplication::sendEvent(&ed, &release);
    }
    QString line(int y = 0) const { return ed.Lines().at(y); }

    // gtest builds a new fixture for each test, so every test starts from a freshly constructed
    // editor.
    TUniEditor ed;
};

} // namespace

TEST_F(UniEditor, DefaultsOfANewComponent)
{
    EXPECT_FALSE(ed.ReadOnly());
    EXPECT_FALSE(ed.SingleLine());
    EXPECT_TRUE(ed.ProtectElements());
    EXPECT_FALSE(ed.ProtectText());
    EXPECT_EQ(ed.DisplayType(), dtWide);
    // -1 means no translate table is active; switching a table off gives the same value.
    EXPECT_EQ(ed.tableID(), -1);
    EXPECT_EQ(ed.ActPos(), QPoint(0, 0));
    EXPECT_FALSE(ed.hasSelection());
    EXPECT_EQ(ed.width(), 200);
    EXPECT_EQ(ed.height(), 200);
}

TEST_F(UniEditor, LoadAndGetTextRoundTrip)
{
    // Splitting on CRLF gives four lines, the third one empty; the last line, "</entry>", is 8
    // characters long, so (8, 3) is the end of the text.
    const QString text = QStringLiteral("<entry>\r\n\t<form>k\u0101tib</form>\r\n\r\n</entry>");
    load(text, 3, 1);
    ASSERT_EQ(ed.Lines().size(), 4);
    EXPECT_EQ(ed.ActPos(), QPoint(3, 1));
    ed.loadFromString_(text);
    EXPECT_EQ(ed.ActPos(), QPoint(0, 0)) << "loading puts the caret on line 0";
    EXPECT_FALSE(ed.Modified());
    EXPECT_EQ(ed.getText({0, 0}, {8, 3}), text);
    EXPECT_EQ(ed.getText({8, 3}, {0, 0}), text) << "points in either order";
    EXPECT_EQ(ed.getText({1, 1}, {5, 1}), QStringLiteral("<for"));
    // In this call a bare LF and a bare CR each end a line, and the editor reports itself
    // modified.
    ed.loadFromString(QStringLiteral("a\nb\rc"), true, true);
    EXPECT_EQ(ed.Lines(), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(ed.Modified());
}

TEST_F(UniEditor, BackspaceAndDeleteRespectTags)
{
    // In "<b>bold</b>x" the end tag takes columns 7 to 10, so the caret at 11 sits just after it.
    load(QStringLiteral("<b>bold</b>x"), 11);
    key(Qt::Key_Backspace);
    EXPECT_EQ(line(), QStringLiteral("<b>boldx")) << "the whole end tag goes at once";
    EXPECT_EQ(ed.ActPos().x(), 7);

    // Each row gives the caret column, the key, the ProtectElements setting, the line expected
    // afterwards and the one message expected, or none.
    const struct {
        int x;
        Qt::Key key;
        bool protect;
        const char* after;
        const char* message;
    } rows[] = {
        {2, Qt::Key_Backspace, true, "<b>bold</b>", "This is a protected element"},   // "b" of the tag name
        {1, Qt::Key_Backspace, true, "<b>bold</b>", "This is a protected element"},   // the "<"
        {0, Qt::Key_Delete, true, "<b>bold</b>", "This is a protected element"},      // "<" at the caret
        {1, Qt::Key_Delete, true, "<b>bold</b>", "This is a protected element"},      // inside the tag
        {0, Qt::Key_Delete, false, "bold</b>", nullptr},                              // whole start tag
        {4, Qt::Key_Delete, true, "<b>bld</b>", nullptr},
        {4, Qt::Key_Backspace, true, "<b>old</b>", nullptr},
        {3, Qt::Key_Backspace, true, "bold</b>", nullptr},                            // ">" before the caret
    };
    // Each row clears the messages and reloads the line so it does not see the edits of earlier
    // rows; protection is set before the load.
    for (const auto& r : rows) {
        scriptedUi().reset();
        ed.setProtectElements(r.protect);
        load(QStringLiteral("<b>bold</b>"), r.x);
        key(r.key);
        EXPECT_EQ(line(), QString::fromUtf8(r.after)) << r.x << " " << r.key;
        EXPECT_EQ(scriptedUi().messages, r.message ? QStringList{QString::fromUtf8(r.message)} : QStringList()) << r.x;
    }
}

TEST_F(UniEditor, TypingInsideATagIsRefusedOutsideAccepted)
{
    // Column 3 is inside "<entry>", so the insert is refused.
    load(QStringLiteral("<entry>word</entry>"), 3);
    type(QStringLiteral("x"));
    EXPECT_EQ(line(), QStringLiteral("<entry>word</entry>"));
    EXPECT_EQ(scriptedUi().messages, QStringList{QStringLiteral("You're within a tag")});
    scriptedUi().reset();
    ed.SetActPos(7, 0); // right after ">"
    type(QStringLiteral("x"));
    EXPECT_EQ(line(), QStringLiteral("<entry>xword</entry>"));
    EXPECT_TRUE(scriptedUi().messages.isEmpty());
    EXPECT_TRUE(ed.Modified());

    ed.setOverwrite(true);
    // In "<entry>xword</entry>" the end tag starts at column 12. Overwriting into it gives a
    // different message from inserting into a tag.
    ed.SetActPos(13, 0); // on the "/" of the end tag
    type(QStringLiteral("y"));
    EXPECT_EQ(scriptedUi().messages, QStringList{QStringLiteral("You're within a protected character element.")});
    // Column 8 holds the 'w' of "word".
    ed.SetActPos(8, 0);
    type(QStringLiteral("y"));
    EXPECT_EQ(line(), QStringLiteral("<entry>xyord</entry>")) << "overwrite writes over the character";
}

TEST_F(UniEditor, SelectionDeletionIsProtected)
{
    load(QStringLiteral("ab<i>cd</i>ef"));
    // In "ab<i>cd</i>ef" column 3 is the 'i' of the tag and column 5 is 'c'.
    ed.setSelection({3, 0}, {6, 0}); // starts inside "<i>"
    key(Qt::Key_Backspace);
    EXPECT_EQ(scriptedUi().messages, QStringList{QStringLiteral("You're in a protected element.")});
    EXPECT_EQ(line(), QStringLiteral("ab<i>cd</i>ef"));
    ed.setSelection({5, 0}, {6, 0});
    key(Qt::Key_Delete);
    EXPECT_EQ(line(), QStringLiteral("ab<i>d</i>ef"));
    ed.setSelection({0, 0}, {1, 0});
    type(QStringLiteral("Z"));
    EXPECT_EQ(line(), QStringLiteral("Zb<i>d</i>ef")) << "typing replaces the selection";
    EXPECT_FALSE(ed.hasSelection());
}

TEST_F(UniEditor, CaretStepsOverCombiningMarksAndRightToLeftLines)
{
    // The line is four code units long: 'a', two combining marks and 'b'. From 0 one Right goes to
    // 3, the next goes to 4, and Left comes back 4, 3, 0.
    load(QStringLiteral("a\u0301\u0323b"));
    key(Qt::Key_Right);
    EXPECT_EQ(ed.ActPos().x(), 3) << "one step over the base and both marks";
    key(Qt::Key_Right);
    key(Qt::Key_Right); // end of the last line: stays
    EXPECT_EQ(ed.ActPos().x(), 4);
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    EXPECT_EQ(ed.ActPos().x(), 0);

    // The marks are drawn over the base without taking room of their own.
    ed.loadFromString_(QStringLiteral("a\u0301\u0323\r\na"));
    // Both marks count as characters but add no width, so the marked line is as wide as a bare
    // 'a'.
    EXPECT_NEAR(ed.lineObject(0).FLinePixWidth, ed.lineObject(1).FLinePixWidth, 0.5);
    EXPECT_EQ(ed.lineObject(0).FLineCharNum, 3);

    // A Persian line runs right to left: its logical start is on the right.
    ed.loadFromString_(QStringLiteral("\u06A9\u062A\u0627\u0628 \u0645\u0646"));
    const toLineObject& lo = ed.lineObject(0);
    EXPECT_TRUE(lo.rtl);
    EXPECT_GT(lo.XStarts.at(0), lo.XStarts.at(3));
    // From column 2, Right goes to column 1. Two Lefts then go 1, 2, 3.
    ed.SetActPos(2, 0);
    key(Qt::Key_Right);
    EXPECT_EQ(ed.ActPos().x(), 1) << "the arrow moves the caret the way it points";
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    EXPECT_EQ(ed.ActPos().x(), 3);
}

TEST_F(UniEditor, MarksTheFontCannotPlaceAreDrawnByHand)
{
    QFont noMarks(QStringLiteral("Nimbus Sans"));
    noMarks.setPointSize(14);
    // The test needs an installed font that lacks U+0323, so that the editor has to place the dot
    // itself; otherwise it is skipped.
    if (!QFontInfo(noMarks).family().startsWith(QLatin1String("Nimbus Sans"))
        || QRawFont::fromFont(noMarks).supportsCharacter(QChar(0x0323)))
        GTEST_SKIP() << "needs a font without combining marks";
    ed.setFont(noMarks);
    ed.resize(300, 100);
    // Renders the viewport after each load so the two images can be compared pixel for pixel.
    auto shot = [&](const QString& text) {
        ed.loadFromString_(text);
        QImage img(ed.viewport()->size(), QImage::Format_ARGB32);
        ed.viewport()->render(&img);
        return img;
    };
    const QImage plain = shot(QStringLiteral("a"));
    const QImage marked = shot(QStringLiteral("a\u0323"));
    ASSERT_EQ(ed.lineObject(0).fallbackMarks.size(), 1u);
    EXPECT_EQ(ed.lineObject(0).fallbackMarks.front().cls, unitext::MarkClass::Below);
    EXPECT_NE(plain, marked) << "the dot below is drawn";
    // The line width matches the width of the base letter alone.
    EXPECT_NEAR(ed.lineObject(0).FLinePixWidth, ed.lineObject(0).XWidths.at(0), 0.5) << "the mark takes no room";
}

TEST_F(UniEditor, CaretContextCharacterReferenceAndTag)
{
    // Column 4 lies inside "&#x101;", which spans columns 1 to 7; the caret tag starts at column
    // 10.
    load(QStringLiteral("x&#x101;y <orth xml:lang=\"ar\">"), 4);
    EXPECT_EQ(ed.FActCharRef, QStringLiteral("&#x101;"));
    ed.SetActPos(12, 0);
    EXPECT_TRUE(ed.FActCharRef.isEmpty());
    key(Qt::Key_Right); // the tag text is taken when the key is released
    EXPECT_EQ(ed.FToken, QStringLiteral("<orth xml:lang=\"ar\">"));
    // Column 1 is outside any tag, so after the key FToken is empty.
    ed.SetActPos(1, 0);
    key(Qt::Key_Left);
    EXPECT_TRUE(ed.FToken.isEmpty());
}

TEST_F(UniEditor, EnterTabAndInsertKeys)
{
    ed.setNewLineIndent(true);
    // "\t  <sense>" is 10 characters long, so Enter splits right after the start tag, and the new
    // line copies the leading tab and two spaces.
    load(QStringLiteral("\t  <sense>text"), 10);
    key(Qt::Key_Return);
    EXPECT_EQ(ed.Lines(), (QStringList{"\t  <sense>", "\t  text"}));
    EXPECT_EQ(ed.ActPos(), QPoint(3, 1));

    ed.setSingleLine(true);
    load(QStringLiteral("one line"), 3);
    key(Qt::Key_Return);
    EXPECT_EQ(ed.Lines(), QStringList{QStringLiteral("one line")}) << "Enter does nothing in a single-line editor";
    ed.setSingleLine(false);

    ed.setWantTabs(true);
    // Tab stops here fall at column 3. From column 1 the editor adds one space and then fills to
    // the stop, giving spaces at 1 and 2. From column 0 it adds three spaces.
    load(QStringLiteral("ab"), 1);
    key(Qt::Key_Tab);
    EXPECT_EQ(line(), QStringLiteral("a  b")) << "a space, then up to the stop at 3";
    load(QStringLiteral("abcd"), 0);
    key(Qt::Key_Tab);
    EXPECT_EQ(line(), QStringLiteral("   abcd"));

    key(Qt::Key_Insert);
    EXPECT_TRUE(ed.Overwrite());
    // The caret is still at column 3 after the last Tab, on the 'a' of "abcd".
    ed.setIndentTabNumber(2);
    key(Qt::Key_Tab);
    EXPECT_EQ(line(), QStringLiteral("     bcd")) << "overwrites one character and inserts one more space";

    ed.setOverwrite(false);
    ed.setProtectText(true);
    scriptedUi().reset();
    // With ProtectText on, both Enter and the typed key are refused, and each one gives its own
    // message.
    key(Qt::Key_Return);
    type(QStringLiteral("q"));
    EXPECT_EQ(scriptedUi().messages, (QStringList{"Protected ...", "Protected ..."}));
    ed.setProtectText(false);
    // In read-only mode typing and Backspace leave the line as it was.
    ed.setReadOnly(true);
    type(QStringLiteral("q"));
    key(Qt::Key_Backspace);
    EXPECT_EQ(line(), QStringLiteral("     bcd"));
}

TEST_F(UniEditor, ArrowsSelectionClipboardAndUndo)
{
    load(QStringLiteral("alpha beta\r\ngamma"), 0);
    // "alpha beta" has "beta" at column 6; Shift+End then selects columns 6 to 10.
    key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(ed.ActPos().x(), 6) << "Ctrl+Right jumps a word";
    key(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(ed.selectedText(), QStringLiteral("beta"));
    EXPECT_EQ(ed.GetSelStart(), 6);
    EXPECT_EQ(ed.GetSelLength(), 4);
    // The copy goes to the scripted clipboard, which the test reads back below.
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(scriptedUi().clipboard, QStringLiteral("beta"));
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(ed.ActPos(), QPoint(5, 1));
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(line(1), QStringLiteral("gammabeta"));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(line(1), QStringLiteral("gamma"));
    key(Qt::Key_A, Qt::ControlModifier);
    // 17 counts the line break as two characters: 10 + 2 + 5.
    EXPECT_EQ(ed.GetSelLength(), 17);
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(ed.text(), QString());
    EXPECT_EQ(scriptedUi().clipboard, QStringLiteral("alpha beta\r\ngamma"));
    EXPECT_EQ(ed.FUndoID, 2) << "paste and cut; the undo step took its record back";
    ASSERT_FALSE(ed.undoRecords().empty());
    // The last record left is the one from the cut.
    EXPECT_EQ(ed.undoRecords().back().kind, kDeleteSelection);
}

TEST_F(UniEditor, DeadKeysAndPairTranslation)
{
    load(QString());
    // A dead key is held until the next key and is combined with it.
    rawKey(Qt::Key_Dead_Acute);
    type(QStringLiteral("e"));
    rawKey(Qt::Key_Dead_Grave);
    // Shift+S carries its text explicitly, since this event is built directly rather than by the
    // test library.
    rawKey(Qt::Key_S, Qt::ShiftModifier, QStringLiteral("S"));
    EXPECT_EQ(line(), QStringLiteral("éŠ"));
    // A key that does not combine is inserted as typed, and the dead key stays pending for the
    // next one.
    rawKey(Qt::Key_Dead_Acute);
    type(QStringLiteral("x"));
    type(QStringLiteral("a"));
    EXPECT_EQ(line(), QStringLiteral("éŠxá")) << "another key leaves the dead key pending";

    // Each table line maps typed characters to a value, written with character references. A good
    // table returns 0 and becomes table 1.
    EXPECT_EQ(setTranslateTable(&ed, QStringLiteral("a:=&#x101;\nd.=&#x1E0D;\nA:=x\nng=&#x14B;g\nj=&#x1E6F;")), 0);
    EXPECT_EQ(ed.tableID(), 1);
    load(QString());
    // Only the characters shown map; "A:" appears in the line as typed.
    type(QStringLiteral("a:d.A:j"));
    EXPECT_EQ(line(), QStringLiteral("āḍA:ṯ"));
    load(QStringLiteral("xxx"), 0);
    ed.setOverwrite(true);
    type(QStringLiteral("ng"));
    EXPECT_EQ(line(), QStringLiteral("ŋgx")) << "a longer pair value is written over the following characters";
    ed.setOverwrite(false);

    // The first call, made while table 1 is active, switches tables off and returns -1. The second
    // call loads this table under id 4 and returns 0.
    const QString table = QStringLiteral("a=b");
    EXPECT_EQ(ed.toggleTranslateTable_(table, 4), -1);
    EXPECT_EQ(ed.tableID(), -1);
    EXPECT_EQ(ed.toggleTranslateTable_(table, 4), 0);
    EXPECT_EQ(ed.tableID(), 4);

    const QString dir = makeTempDir();
    QFile f(dir + QStringLiteral("/keys.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("k=&#x6A9;\r\n");
    f.close();
    // An empty name returns 1 and leaves no table active, a missing file returns 2, and a readable
    // file returns 0 and has its name stored.
    EXPECT_EQ(ed.loadTranslateTable(QString(), 2), 1);
    EXPECT_EQ(ed.tableID(), -1);
    EXPECT_EQ(ed.loadTranslateTable(dir + QStringLiteral("/missing.txt"), 2), 2);
    EXPECT_EQ(ed.loadTranslateTable(f.fileName(), 2), 0);
    EXPECT_EQ(ed.FTranslateTableFN, f.fileName());
    load(QString());
    type(QStringLiteral("k"));
    EXPECT_EQ(line(), QStringLiteral("\u06A9"));
}

TEST_F(UniEditor, KeyEventsReachTheOwnerAfterTheComponent)
{
    load(QStringLiteral("ab"), 2);
    QString seenText;
    QChar pressed;
    // The handler already sees "abc", so OnKeyDown is emitted after the editor has inserted the
    // character.
    QObject::connect(&ed, &TUniEditor::OnKeyDown, [&](QKeyEvent*) { seenText = ed.GetLineString(); });
    QObject::connect(&ed, &TUniEditor::OnKeyPress, [&](QChar c) { pressed = c; });
    type(QStringLiteral("c"));
    EXPECT_EQ(seenText, QStringLiteral("abc"));
    EXPECT_EQ(pressed, QChar(u'c'));
    ed.setSingleLine(true);
    bool enterSeen = false;
    // This connection is added to the first one. In single-line mode Enter changes no text but is
    // still passed on.
    QObject::connect(&ed, &TUniEditor::OnKeyDown, [&](QKeyEvent* e) { enterSeen |= e->key() == Qt::Key_Return; });
    key(Qt::Key_Return);
    EXPECT_TRUE(enterSeen) << "forms run their query on Enter";
}

TEST_F(UniEditor, ElementSearchAndDoubleClickSelection)
{
    load(QStringLiteral("<entry>\r\n<sense n=\"1\"><def>a <b/>word</def>\r\n<sense>x</sense></sense>\r\n</entry>"), 24, 1);
    EXPECT_EQ(ed.FindElementStart(QStringLiteral("def")), QPoint(20, 1)) << "an empty tag of any name comes first";
    ed.SetActPos(17, 1);
    EXPECT_EQ(ed.FindElementStart(QStringLiteral("sense")), QPoint(0, 1));
    EXPECT_EQ(ed.FindElementEnd(QStringLiteral("sense")), QPoint(16, 2)) << "the nested sense is skipped";
    ed.SetActPos(0, 0);
    // (-1, -1) means no match was found before or after the caret.
    EXPECT_EQ(ed.FindElementStart(QStringLiteral("entry")), QPoint(-1, -1));
    ed.SetActPos(2, 3);
    EXPECT_EQ(ed.FindElementEnd(QStringLiteral("sense")), QPoint(-1, -1));

    ed.SetActPos(25, 1);
    // Column 25 is inside "word", so the enclosing def element is selected, not the empty tag.
    ed.selectElementAtCaret();
    EXPECT_EQ(ed.selectedText(), QStringLiteral("<def>a <b/>word</def>"));
    ed.SetActPos(3, 2);
    ed.selectElementAtCaret();
    EXPECT_EQ(ed.selectedText(), QStringLiteral("<sense>x</sense>"));

    ed.show();
    ed.resize(600, 200);
    ed.SetActPos(25, 1);
    const QPoint at(int(ed.caretX(1, 25)), ed.lineHeight() + ed.lineHeight() / 2);
    QTest::mouseDClick(ed.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(ed.selectedText(), QStringLiteral("<def>a <b/>word</def>"));
}

TEST_F(UniEditor, TextOperations)
{
    load(QStringLiteral("\t<a>\r\n\r\n\r\n\r\n\tb\r\n"));
    // For this input, leading tabs, empty lines and the trailing line break are dropped.
    EXPECT_EQ(ed.TextWithoutFormatting(), QStringLiteral("<a>\r\nb"));

    load(QStringLiteral("one\r\ntwo"));
    // The offset counts CRLF as two characters, so 6 falls just after the 't' of "two".
    ed.InsertAtPos(QStringLiteral("X\r\nY"), 6, true);
    EXPECT_EQ(ed.text(), QStringLiteral("one\r\ntX\r\nYwo"));
    ed.InsertLine(0, QStringLiteral("zero"));
    EXPECT_EQ(ed.Lines().first(), QStringLiteral("zero"));

    // Column 5 is past the end of "ab"; the editor pads with spaces up to the caret before
    // inserting.
    load(QStringLiteral("ab"), 5); // beyond the end
    type(QStringLiteral("c"));
    EXPECT_EQ(line(), QStringLiteral("ab   c")) << "the line is padded first";

    ed.setCtrlSEnabled(true);
    ed.FFileName.clear();
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(scriptedUi().messages, QStringList{QStringLiteral("I need a file name to save ...")});
    ed.FFileName = makeTempDir() + QStringLiteral("/out.txt");
    // The file is written as UTF-8 and ends with CRLF.
    EXPECT_TRUE(ed.Save());
    QFile f(ed.FFileName);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("ab   c\r\n"));
}

TEST_F(UniEditor, HiddenTagsAndDiagnostics)
{
    ed.setDisplayType(dtHideTags);
    load(QStringLiteral("<p>a<br/>b</p>"), 3);
    // Here the start tag shows as "(", the empty tag as "*" and the end tag as ")".
    EXPECT_EQ(ed.lineObject(0).display.text, QStringLiteral("(a*b)"));
    type(QStringLiteral("("));
    EXPECT_EQ(scriptedUi().messages, QStringList{QStringLiteral("This key is not allowed in this mode.")});

    scriptedUi().reset();
    ed.setDisplayType(dtFullUnicode);
    load(QStringLiteral("<W>&#x1E25;a</W>&#233;"), 2);
    EXPECT_EQ(ed.lineObject(0).display.text, QStringLiteral("\u1E25a\u00E9"));
    // The first displayed character, which comes from a reference inside <W>, is flagged; the
    // third, from the reference after </W>, is not.
    EXPECT_TRUE(ed.lineObject(0).display.blue.at(0));
    EXPECT_FALSE(ed.lineObject(0).display.blue.at(2));
    type(QStringLiteral("x"));
    EXPECT_EQ(scriptedUi().messages, QStringList{QStringLiteral("Key input does not work in this mode.")});
    EXPECT_EQ(line(), QStringLiteral("<W>&#x1E25;a</W>&#233;"));
    ed.setDisplayType(dtWide);

    load(QStringLiteral("ab"), 2);
    QStringList log;
    ed.FMessages = &log;
    type(QStringLiteral("q"));
    type(QStringLiteral("q"));
    ASSERT_GE(log.size(), 1);
    EXPECT_TRUE(log.first().startsWith(QStringLiteral("00000")));
    // Each entry starts with a seven-character prefix, which for the first entry begins with
    // "00000"; the text of the entry follows it.
    EXPECT_EQ(log.first().mid(7), QStringLiteral("Press: q"));
    EXPECT_EQ(log.size(), 1) << "a repeated message replaces the newest line";
    ed.addMessage(QStringLiteral("EMPTY"));
    EXPECT_TRUE(log.isEmpty());
    // log is a local variable, so the pointer is cleared before it goes out of scope.
    ed.FMessages = nullptr;
}
