#pragma once
// The thin adapter between a result list (StrList with owned tso items) and the list-box widget
// of an editor window: the view shows the list through StrListModel; selection helpers work on
// the view.
#include "strlist.h"

#include <QString>

class QAbstractItemView;
class QListView;

class ResultListBox {
public:
    // Shows items() in view (not owned; must outlive this adapter).
    explicit ResultListBox(QListView* view);
    ~ResultListBox();
    ResultListBox(const ResultListBox&) = delete;
    ResultListBox& operator=(const ResultListBox&) = delete;

    StrList& items() { return list_; }
    const StrList& items() const { return list_; }
    QListView* view() const { return view_; }

    int count() const { return list_.count(); }
    // The selected row, or -1.
    int itemIndex() const;
    // Selects row i alone (-1 clears the selection).
    void setItemIndex(int i);
    tso* selectedObject() const;

    // The fields of the selected item: record type, record id, dictionary (empty when none).
    QString getActRecType_fromLB() const;
    QString getActSid_fromLB() const;
    QString getActTablename_fromLB() const;

private:
    QListView* view_;
    StrList list_;
    StrListModel* model_;
};

// Moves the selection of a list box to val (see selectItemTarget); true when it moved.
bool selectItemLB(QAbstractItemView* lb, int val);
