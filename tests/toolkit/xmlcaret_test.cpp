/*
 * Tests caret-driven editing on a string-backed editor, and the XML commands that act at the
 * caret. StringCaretEdit splits its text into lines at CR LF or LF. It addresses places as a
 * 0-based line and a 1-based column. The commands read the caret, then select, insert or rewrite
 * text through the same editor. Each test builds a fresh editor, so no state passes between tests.
 */
#include "qstringPrinter.h"
#include "caretedit.h"
#include "xmlcaret.h"

#include <gtest/gtest.h>

namespace {
const QString kText = QStringLiteral(
    "<entry>\r\n"
    "   <sense><def>door</def> more\r\n"
    "      <cit><quote>q</quote></cit>\r\n"
    "   </sense>\r\n"
    "   <note/>\r\n"
    "</entry>");

// An editor on kText with the caret just after the first marker on line.
StringCaretEdit editorAt(int line, const QString& marker, const QString& text = kText)
{
    StringCaretEdit ed(text);
    ed.setCaret(line, int(ed.lineText(line).indexOf(marker) + marker.size()) + 1);
    return ed;
}
} // namespace

TEST(CaretEdit, PlacesAndEdits)
{
    StringCaretEdit ed(QStringLiteral("ab\r\ncd\nef"));
    EXPECT_EQ(ed.lineCount(), 3);
    EXPECT_EQ(ed.lines(), (QStringList{QStringLiteral("ab"), QStringLiteral("cd"), QStringLiteral("ef")}));
    // "cd" has two characters, so 99 becomes column 3, just past its end.
    ed.setCaret(1, 99); // clamped to the line end
    int line, column;
    ed.caret(line, column);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(column, 3);
    ed.insertAtCaret(QStringLiteral("X"));
    ed.caret(line, column);
    EXPECT_EQ(column, 3); // the caret stays before the inserted text
    EXPECT_EQ(ed.text(), QStringLiteral("ab\r\ncdX\nef"));
    ed.setSelection(0, 2, 2, 2);
    EXPECT_EQ(ed.selectedText(), QStringLiteral("b\r\ncdX\ne"));
    ed.replaceSelection(QStringLiteral("-"));
    EXPECT_EQ(ed.text(), QStringLiteral("a-f"));
    EXPECT_FALSE(ed.hasSelection());
}

TEST(CaretCommands, SelectActElement)
{
    // In each case the caret sits just after the marker, and the innermost element around it is
    // expected to be selected. In the second case the caret lies in sense's own text, so the whole
    // sense, across three lines, is chosen.
    const struct {
        int line;
        const char* marker;
        const char* selected;
    } cases[] = {
        {1, "<def>do", "<def>door</def>"},
        {1, "</def> mo", "<sense><def>door</def> more\r\n      <cit><quote>q</quote></cit>\r\n   </sense>"},
        {2, "<quote>", "<quote>q</quote>"},
    };
    for (const auto& c : cases) {
        StringCaretEdit ed = editorAt(c.line, QString::fromUtf8(c.marker));
        selectActElement(ed);
        EXPECT_EQ(ed.selectedText(), QString::fromUtf8(c.selected)) << c.marker;
    }
    StringCaretEdit outside = editorAt(0, QString());
    selectActElement(outside);
    EXPECT_FALSE(outside.hasSelection());
}

TEST(CaretCommands, InsertEndTag)
{
    const struct {
        int line;
        const char* marker;
        const char* inserted; // empty: nothing happens
    } cases[] = {
        {1, "<def>do", "</def>"},
        {1, "</def> mo", "</sense>"},
        {2, "</cit>", "</sense>"},
        {4, "<note/>", "</entry>"}, // the empty element is not open
        {0, "", ""},
    };
    for (const auto& c : cases) {
        StringCaretEdit ed = editorAt(c.line, QString::fromUtf8(c.marker));
        int line, column;
        ed.caret(line, column);
        syn_insert_end_tag(ed);
        const QString inserted = QString::fromUtf8(c.inserted);
        // The text must grow by exactly the expected end tag, so an empty expectation means the
        // command left the text unchanged.
        EXPECT_EQ(ed.text().size(), kText.size() + inserted.size()) << c.marker;
        // mid takes a 0-based index, hence column - 1 to look for the tag where the caret was.
        EXPECT_EQ(ed.lineText(line).mid(column - 1, inserted.size()), inserted) << c.marker;
        int l2, c2;
        ed.caret(l2, c2);
        EXPECT_EQ(c2, column); // the caret stays before the end tag
    }
}

TEST(CaretCommands, SelectActTag)
{
    // Column 4 on "   <note/>" lies inside the empty tag, which is selected whole.
    StringCaretEdit onEmpty = editorAt(4, QStringLiteral("<no"));
    syn_selectActTag(onEmpty);
    EXPECT_EQ(onEmpty.selectedText(), QStringLiteral("<note/>"));

    StringCaretEdit inText = editorAt(2, QStringLiteral("<quote>"));
    syn_selectActTag(inText);
    EXPECT_EQ(inText.selectedText(), QStringLiteral("<quote>q</quote>"));

    // End tags are skipped on the way back: the nearest start tag is <cit>'s <quote>.
    StringCaretEdit afterEnd = editorAt(2, QStringLiteral("</quote>"));
    syn_selectActTag(afterEnd);
    EXPECT_EQ(afterEnd.selectedText(), QStringLiteral("<quote>q</quote>"));

    // A line without any tag gives no selection.
    StringCaretEdit none(QStringLiteral("plain"));
    none.setCaret(0, 3);
    syn_selectActTag(none);
    EXPECT_FALSE(none.hasSelection());
}

TEST(CaretCommands, UnfoldEmptyTagsInTheEditor)
{
    StringCaretEdit ed(QStringLiteral("<e>\r\n<note/></e>"));
    // Column 3 lies inside "<note/>". After the tag is unfolded around the content, the caret is
    // expected back at the same place.
    ed.setCaret(1, 3);
    unfoldEmptyTags_(ed, QStringLiteral("x"));
    EXPECT_EQ(ed.text(), QStringLiteral("<e>\r\n<note>x</note></e>"));
    int line, column;
    ed.caret(line, column);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(column, 3);
}
