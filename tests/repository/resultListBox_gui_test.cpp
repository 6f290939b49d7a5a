/*
 * Drives a ResultListBox bound to a QListView. Results parsed into box.items() appear as rows of
 * the view, setItemIndex and selectItemLB move the selection, and the getters read the type, id
 * and table of the selected item's object. Deleting or clearing items shrinks the view, and
 * clearing drops the index back to -1.
 */
#include "qstringPrinter.h"
#include "resultList.h"
#include "resultListBox.h"

#include <QListView>
#include <gtest/gtest.h>

TEST(ResultListBox, ShowsTheListAndReadsTheSelectedItem)
{
    QListView view;
    ResultListBox box(&view);
    ASSERT_TRUE(basexResults2LB("<results><result type=\"entry\" id=\"e1\" dict=\"d\">a</result>"
                                "<result type=\"cit\" id=\"c2\" dict=\"d_2\">b</result>"
                                "<result type=\"entry\" id=\"e3\" dict=\"d\">c</result></results>",
                                "d", box.items(), false));
    EXPECT_EQ(view.model()->rowCount(), 3);
    EXPECT_EQ(view.model()->index(1, 0).data().toString(), "b");
    // Filling the list selects nothing, so the index is -1 and the id getter answers with an empty
    // string.
    EXPECT_EQ(box.itemIndex(), -1);
    EXPECT_EQ(box.getActSid_fromLB(), "");

    box.setItemIndex(1);
    EXPECT_EQ(box.getActRecType_fromLB(), "cit");
    EXPECT_EQ(box.getActSid_fromLB(), "c2");
    EXPECT_EQ(box.getActTablename_fromLB(), "d_2");

    EXPECT_TRUE(selectItemLB(&view, 2));
    EXPECT_EQ(box.itemIndex(), 2);
    EXPECT_TRUE(selectItemLB(&view, 3));   // past the end: the last item again
    EXPECT_EQ(box.itemIndex(), 2);
    // Asking again for the row already selected returns false, and exactly one index stays
    // selected.
    EXPECT_FALSE(selectItemLB(&view, 2));
    EXPECT_EQ(view.selectionModel()->selectedIndexes().size(), 1);

    deleteLBItem(box.items(), 2);
    EXPECT_EQ(view.model()->rowCount(), 2);
    box.items().clear();
    EXPECT_EQ(view.model()->rowCount(), 0);
    EXPECT_EQ(box.itemIndex(), -1);
}
