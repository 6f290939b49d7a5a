/*
 * Keeps a StrList of result lines and shows it in a QListView through a StrListModel that it
 * creates with the view as parent. The selection is always read from and written to the view's
 * selection model, so the list itself holds no selection state. The getAct… accessors read the
 * fields of the selected line's tso. selectItemLB applies selectItemTarget to any item view.
 */
#include "resultListBox.h"

#include "resultList.h"

#include <QItemSelectionModel>
#include <QListView>

ResultListBox::ResultListBox(QListView* view)
    : view_(view)
    , model_(new StrListModel(&list_, view))
{
    view_->setModel(model_);
}

ResultListBox::~ResultListBox()
{
    // The model belongs to the view; detach it from the list that dies with this adapter.
    model_->setList(nullptr);
}

int ResultListBox::itemIndex() const
{
    const QModelIndex i = view_->currentIndex();
    // A current row that is not also selected counts as no selection, so the result is -1.
    if (!i.isValid() || !view_->selectionModel() || !view_->selectionModel()->isSelected(i))
        return -1;
    return i.row();
}

void ResultListBox::setItemIndex(int i)
{
    // Any index outside the list, including -1, clears both the selection and the current index.
    if (i < 0 || i >= list_.count()) {
        view_->selectionModel()->clearSelection();
        view_->setCurrentIndex(QModelIndex());
        return;
    }
    // ClearAndSelect leaves exactly one selected row, which is also the current one.
    view_->selectionModel()->setCurrentIndex(model_->index(i), QItemSelectionModel::ClearAndSelect);
}

tso* ResultListBox::selectedObject() const
{
    return list_.object(itemIndex());
}

QString ResultListBox::getActRecType_fromLB() const
{
    const tso* o = selectedObject();
    return o ? o->s1 : QString();
}

QString ResultListBox::getActSid_fromLB() const
{
    const tso* o = selectedObject();
    return o ? o->s2 : QString();
}

QString ResultListBox::getActTablename_fromLB() const
{
    const tso* o = selectedObject();
    return o ? o->s3 : QString();
}

bool selectItemLB(QAbstractItemView* lb, int val)
{
    if (!lb || !lb->model() || !lb->selectionModel())
        return false;
    const int count = lb->model()->rowCount();
    const QModelIndex cur = lb->currentIndex();
    // Follows the same rule as itemIndex: a current row that is not selected counts as -1.
    const int itemIndex = cur.isValid() && lb->selectionModel()->isSelected(cur) ? cur.row() : -1;
    const int target = selectItemTarget(itemIndex, count, val);
    if (target < 0)
        return false;
    // Column 0 is used because list views show a single column.
    lb->selectionModel()->setCurrentIndex(lb->model()->index(target, 0), QItemSelectionModel::ClearAndSelect);
    return true;
}
