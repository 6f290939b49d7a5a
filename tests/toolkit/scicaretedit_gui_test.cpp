/*
 * Runs the same edits on SciCaretEdit over QsciScintilla in UTF-8 mode and in 8-bit mode, with
 * text whose letters need more than one byte in UTF-8. Lines are counted from 0 and columns from
 * 1, in characters. The edits are setting the caret, inserting an end tag, selecting an element
 * and replacing a selection.
 */
#include "qstringPrinter.h"
#include "scicaretedit.h"
#include "xmlcaret.h"

#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

// The adapter must count columns in characters although Scintilla counts bytes.
TEST(SciCaretEdit, ColumnsAreCharactersNotBytes)
{
    for (const bool utf8 : {true, false}) {
        QsciScintilla sci;
        sci.setUtf8(utf8);
        SciCaretEdit ed(&sci);
        const QString text = utf8 ? QStringLiteral("<e>\r\n<orth>bāb ش</orth>\r\n</e>") : QStringLiteral("<e>\r\n<orth>bäb é</orth>\r\n</e>");
        ed.setText(text);
        EXPECT_EQ(ed.lineCount(), 3);
        EXPECT_EQ(ed.lineText(1), text.split(QStringLiteral("\r\n")).at(1));
        EXPECT_EQ(ed.text(), text);

        // "<orth>bāb ش" is 11 characters, so column 12 is right after them, and the end tag is
        // inserted at index 11.
        ed.setCaret(1, 12); // after the last letter of the orth text
        int line, column;
        ed.caret(line, column);
        EXPECT_EQ(line, 1);
        EXPECT_EQ(column, 12);

        syn_insert_end_tag(ed);
        QString expected = text.split(QStringLiteral("\r\n")).at(1);
        EXPECT_EQ(ed.lineText(1), expected.insert(11, QStringLiteral("</orth>")));
        ed.caret(line, column);
        // The caret stays before the inserted end tag.
        EXPECT_EQ(column, 12);

        ed.setText(text);
        ed.setCaret(1, 9);
        selectActElement(ed);
        EXPECT_EQ(ed.selectedText(), text.split(QStringLiteral("\r\n")).at(1));

        ed.setSelection(1, 7, 1, 10);
        // Columns 7 to 10 select three characters from index 6, so the end column is not included.
        EXPECT_EQ(ed.selectedText(), text.split(QStringLiteral("\r\n")).at(1).mid(6, 3));
        ed.replaceSelection(QStringLiteral("x"));
        EXPECT_EQ(ed.lineText(1).mid(6, 1), QStringLiteral("x"));
    }
}
