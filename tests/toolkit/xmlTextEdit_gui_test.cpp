#include "qstringPrinter.h"
#include "textcaretedit.h"
#include "xmlHighlighter.h"
#include "xmlTextEdit.h"
#include "xmlcaret.h"

#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

const char* tokenName(XmlToken t)
{
    static const char* names[] = {"Text", "Tag", "AttributeName", "AttributeValue", "Comment",
                                  "ProcessingInstruction", "CData", "Entity", "Declaration"};
    return names[int(t)];
}

const QString kDoc = QStringLiteral("<?xml version=\"1.0\"?>\n"
                                    "<!DOCTYPE TEI>\n"
                                    "<!-- first line of a comment\n"
                                    "  <form> inside the comment -->\n"
                                    "<entry xml:id=\"e1\"\n"
                                    "   type='main' n=\"a\n"
                                    "b\">\n"
                                    "  <form><orth xml:lang=\"fa\">کتاب &amp; &#x1F600; a&b</orth></form>\n"
                                    "  <![CDATA[ <no> tag\n"
                                    "  still data ]]> after\n"
                                    "</entry>");

} // namespace

// The colour classes as they end up in the document, including constructs that go on past a
// line end and are coloured from the block state of the line before.
TEST(XmlHighlighter, ColoursTheDocument)
{
    XmlTextEdit ed;
    ed.setText(kDoc);
    struct Case {
        const char* needle; // the first occurrence of this text in kDoc ...
        int offset;         // ... plus this many characters is the position checked
        XmlToken token;
    };
    const Case cases[] = {
        {"<?xml", 0, XmlToken::ProcessingInstruction},
        {"?>", 1, XmlToken::ProcessingInstruction},
        {"<!DOCTYPE", 3, XmlToken::Declaration},
        {"<!--", 0, XmlToken::Comment},
        {"<form> inside", 2, XmlToken::Comment},   // second comment line
        {"inside the comment -->", 21, XmlToken::Comment},
        {"<entry", 0, XmlToken::Tag},
        {"<entry", 3, XmlToken::Tag},
        {"xml:id", 4, XmlToken::AttributeName},
        {"=\"e1", 0, XmlToken::Tag},
        {"\"e1\"", 0, XmlToken::AttributeValue},
        {"\"e1\"", 2, XmlToken::AttributeValue},
        {"type=", 0, XmlToken::AttributeName},     // start tag carried over from the line before
        {"'main'", 3, XmlToken::AttributeValue},
        {"b\">", 0, XmlToken::AttributeValue},     // value carried over from the line before
        {"b\">", 2, XmlToken::Tag},
        {"<form><orth", 1, XmlToken::Tag},
        {"کتاب", 1, XmlToken::Text},
        {"&amp;", 2, XmlToken::Entity},
        {"&#x1F600;", 8, XmlToken::Entity},
        {"&b<", 0, XmlToken::Text},               // a bare ampersand is no reference
        {"</orth>", 1, XmlToken::Tag},
        {"<![CDATA[", 0, XmlToken::CData},
        {"<no>", 1, XmlToken::CData},
        {"still data", 0, XmlToken::CData},       // section carried over
        {"]]> after", 2, XmlToken::CData},
        {"]]> after", 5, XmlToken::Text},
        {"</entry>", 2, XmlToken::Tag},
    };
    for (const Case& c : cases) {
        const qsizetype at = kDoc.indexOf(QString::fromUtf8(c.needle));
        ASSERT_GE(at, 0) << c.needle;
        EXPECT_STREQ(tokenName(ed.highlighter()->tokenAt(int(at + c.offset))), tokenName(c.token))
            << c.needle << " +" << c.offset;
    }

    // Without its end the comment runs on over the lines below; with it back they are markup again.
    const int entryAt = int(kDoc.indexOf(QStringLiteral("<entry")));
    const int commentEnd = int(kDoc.indexOf(QStringLiteral("-->")));
    QTextCursor cur(ed.document());
    cur.setPosition(commentEnd);
    cur.setPosition(commentEnd + 3, QTextCursor::KeepAnchor);
    cur.removeSelectedText();
    EXPECT_EQ(ed.highlighter()->tokenAt(entryAt - 3 + 1), XmlToken::Comment);
    EXPECT_EQ(ed.highlighter()->tokenAt(int(kDoc.indexOf(QStringLiteral("</entry>"))) - 3), XmlToken::Comment);
    cur.insertText(QStringLiteral("-->"));
    EXPECT_EQ(ed.highlighter()->tokenAt(entryAt + 1), XmlToken::Tag);
    EXPECT_EQ(ed.highlighter()->tokenAt(int(kDoc.indexOf(QStringLiteral("</entry>")))), XmlToken::Tag);
}

// Places, text and line breaks come back as given: QChar columns, characters above U+FFFF
// counted as two and never split, non-breaking spaces kept, the text's own line break kept.
TEST(XmlTextEdit, CaretAndTextRoundTrip)
{
    XmlTextEdit ed;
    QSignalSpy changed(&ed, &QPlainTextEdit::textChanged);
    const QString smiley = QString::fromUcs4(U"\U0001F600");
    const QString text = QStringLiteral("<entry>\r\n  <orth>کتاب\u00A0خانه</orth>\r\n  <note>") + smiley +
                         QStringLiteral("x</note>\r\n</entry>");
    ed.setText(text);
    QCoreApplication::processEvents();
    const qsizetype changesAfterSetText = changed.count();
    EXPECT_EQ(ed.text(), text);
    EXPECT_EQ(ed.lineCount(), 4);
    EXPECT_EQ(ed.lineText(1), QStringLiteral("  <orth>کتاب\u00A0خانه</orth>"));

    struct Case {
        int line, index;         // asked for
        int gotLine, gotIndex;   // where the caret ends
    };
    const Case cases[] = {
        {1, 12, 1, 12},  // inside the Persian text, before the non-breaking space
        {1, 0, 1, 0},
        {2, 8, 2, 8},    // before the smiley
        {2, 9, 2, 8},    // between its two halves: moved before it
        {2, 10, 2, 10},  // after it
        {2, 99, 2, 18},  // past the line end: the line end
        {9, 0, 3, 0},    // past the last line: the last line
    };
    for (const Case& c : cases) {
        ed.setCursorPosition(c.line, c.index);
        int line = -1, index = -1;
        ed.getCursorPosition(&line, &index);
        EXPECT_EQ(line, c.gotLine) << c.line << "," << c.index;
        EXPECT_EQ(index, c.gotIndex) << c.line << "," << c.index;
    }
    // Moving the caret and re-colouring never count as a change of the text.
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), changesAfterSetText);

    ed.setText(QStringLiteral("<a>\n</a>"));
    EXPECT_EQ(ed.text(), QStringLiteral("<a>\n</a>"));
    ed.setText(QStringLiteral("<a/>"));                   // no break: the last one is kept
    QTest::keyClick(&ed, Qt::Key_End);
    QTest::keyClick(&ed, Qt::Key_Return);
    EXPECT_EQ(ed.text(), QStringLiteral("<a/>\n"));
}

TEST(XmlTextEdit, ReadOnlyPaperAndOverwrite)
{
    XmlTextEdit ed;
    ed.setText(QStringLiteral("<a>b</a>"));
    ed.setPaper(QColor(255, 219, 221));
    ed.setReadOnly(true);
    EXPECT_EQ(ed.paper(), QColor(255, 219, 221));
    EXPECT_EQ(ed.palette().color(QPalette::Base), QColor(255, 219, 221));
    QTest::keyClick(&ed, Qt::Key_X);
    EXPECT_EQ(ed.text(), QStringLiteral("<a>b</a>"));
    // The caret still moves and selects with the keyboard.
    QTest::keyClick(&ed, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(ed.textCursor().selectedText(), QStringLiteral("<a>b</a>"));
    ed.setReadOnly(false);
    QTest::keyClick(&ed, Qt::Key_X);
    EXPECT_EQ(ed.text(), QStringLiteral("x"));

    ed.setText(QStringLiteral("abc"));
    QTest::keyClick(&ed, Qt::Key_Insert);
    QTest::keyClick(&ed, Qt::Key_X);
    EXPECT_EQ(ed.text(), QStringLiteral("xbc"));
    QTest::keyClick(&ed, Qt::Key_Insert);
    QTest::keyClick(&ed, Qt::Key_Y);
    EXPECT_EQ(ed.text(), QStringLiteral("xybc"));
}

TEST(XmlTextEdit, BraceMatching)
{
    XmlTextEdit ed;
    const QString text = QStringLiteral("<a n=\"(1[2]3)\">{\n<b/>}(</a>");
    ed.setText(text);
    struct Case {
        int pos, partner;
    };
    const Case cases[] = {
        {0, 14},  // "<" of <a ...> to its ">"
        {14, 0},
        {6, 12},  // "(" to ")" around the brackets
        {8, 10},  // "[" to "]"
        {15, 21}, // across the line break
        {17, 20}, // "<b/>"
        {22, -1}, // "(" without partner
        {2, -1},  // no bracket at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(ed.matchingBrace(c.pos), c.partner) << c.pos;
    ed.setCursorPosition(0, 7); // after "("
    ASSERT_EQ(ed.extraSelections().size(), 2);
    EXPECT_EQ(ed.extraSelections().at(1).cursor.position(), 13);
    ed.setCursorPosition(1, 5); // before the lone "("
    EXPECT_EQ(ed.extraSelections().size(), 1);
    ed.setBraceMatching(false);
    EXPECT_TRUE(ed.extraSelections().isEmpty());
}

// The caret commands work on the editor through the adapter with the same 1-based columns as
// on any other editor.
TEST(TextCaretEdit, CaretCommandsOnTheXmlEditor)
{
    XmlTextEdit xml;
    TextCaretEdit ed(&xml);
    const QString smiley = QString::fromUcs4(U"\U0001F600");
    const QString line1 = QStringLiteral("<orth>") + smiley + QStringLiteral("کتاب ش</orth>");
    const QString text = QStringLiteral("<e>\r\n") + line1 + QStringLiteral("\r\n</e>");
    ed.setText(text);
    EXPECT_EQ(ed.text(), text);
    EXPECT_EQ(ed.lineCount(), 3);
    EXPECT_EQ(ed.lineText(1), line1);

    ed.setCaret(1, 15); // after the last letter of the orth text
    int line, column;
    ed.caret(line, column);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(column, 15);
    syn_insert_end_tag(ed);
    EXPECT_EQ(ed.lineText(1), QString(line1).insert(14, QStringLiteral("</orth>")));
    ed.caret(line, column);
    EXPECT_EQ(column, 15);

    ed.setText(text);
    ed.setCaret(1, 10);
    selectActElement(ed);
    EXPECT_EQ(ed.selectedText(), line1);

    ed.setSelection(0, 1, 1, 7);
    EXPECT_EQ(ed.selectedText(), QStringLiteral("<e>\r\n<orth>"));
    ed.setSelection(1, 7, 1, 9);
    EXPECT_EQ(ed.selectedText(), smiley);
    ed.replaceSelection(QStringLiteral("x"));
    EXPECT_EQ(ed.lineText(1), QString(line1).replace(smiley, QStringLiteral("x")));
    ed.caret(line, column);
    EXPECT_EQ(column, 8);
    ed.insertAtCaret(QStringLiteral("yz"));
    ed.caret(line, column);
    EXPECT_EQ(column, 8);
    EXPECT_TRUE(ed.lineText(1).startsWith(QStringLiteral("<orth>xyzکتاب")));
}

// A right-to-left run takes its real width between the tags: the end tag starts to the right of
// the run's start by (about) the width of the Persian text, in whatever order the run is drawn.
TEST(XmlTextEdit, PersianRunTakesItsWidthBetweenTags)
{
    XmlTextEdit ed;
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPointSize(12);
    ed.setFont(f);
    ed.resize(900, 200);
    ed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ed));
    const QString persian = QStringLiteral("کتاب خانه");
    const QString line = QStringLiteral("<orth xml:lang=\"fa\">") + persian + QStringLiteral("</orth>");
    ed.setText(line);
    const int runStart = int(line.indexOf(QStringLiteral("\">"))) + 2;
    const int endTag = int(line.indexOf(QStringLiteral("</orth>")));
    auto caretX = [&](int pos) {
        QTextCursor c(ed.document());
        c.setPosition(pos);
        return ed.cursorRect(c).x();
    };
    const int natural = QFontMetrics(ed.font()).horizontalAdvance(persian);
    ASSERT_GT(natural, 0);
    EXPECT_GE(caretX(endTag) - caretX(runStart), natural / 2)
        << "run start " << caretX(runStart) << ", end tag " << caretX(endTag) << ", width " << natural;
    // The tag text after the run keeps its own left-to-right order.
    EXPECT_GT(caretX(endTag + 2), caretX(endTag));
}
