/*
 * Implements the shared list-box behaviour through each view's model, with a QListWidget branch
 * that takes and inserts item objects directly. Anonymous helpers find the current row, select it,
 * and move, delete, append or replace rows. The exported functions build navigation, scrolling,
 * key handling and XML saving and loading on these helpers. Only column 0 is read or written.
 */
#include "listboxutil.h"

#include "apputil.h"
#include "strlist.h"

#include <QAbstractItemView>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QSaveFile>
#include <QScrollBar>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

namespace {

// The row the user is on: the current index when it is selected, else the first selected index,
// else the unselected current index; -1 without a model or any current index.
int currentRow(QAbstractItemView* list)
{
    if (!list || !list->model())
        return -1;
    const QModelIndex cur = list->currentIndex();
    if (cur.isValid() && list->selectionModel() && list->selectionModel()->isSelected(cur))
        return cur.row();
    if (list->selectionModel()) {
        const QModelIndexList sel = list->selectionModel()->selectedIndexes();
        if (!sel.isEmpty())
            return sel.first().row();
    }
    return cur.isValid() ? cur.row() : -1;
}

// Out-of-range rows do nothing; ClearAndSelect makes the row current and the only selection, which
// currentRow then reports.
void selectRow(QAbstractItemView* list, int row)
{
    QAbstractItemModel* m = list->model();
    if (row < 0 || row >= m->rowCount())
        return;
    const QModelIndex idx = m->index(row, 0);
    if (list->selectionModel())
        list->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect);
    else
        list->setCurrentIndex(idx);
}

// There is one index per selected cell, so rows are deduplicated, then sorted for the bottom-up
// deletion.
QList<int> selectedRows(QAbstractItemView* list)
{
    QList<int> rows;
    if (!list->selectionModel())
        return rows;
    for (const QModelIndex& i : list->selectionModel()->selectedIndexes())
        if (!rows.contains(i.row()))
            rows.append(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool moveItem(QAbstractItemView* list, int delta)
{
    const int r = currentRow(list);
    const int to = r + delta;
    QAbstractItemModel* m = list->model();
    if (r < 0 || to < 0 || to >= m->rowCount())
        return false;
    if (auto* lw = qobject_cast<QListWidget*>(list)) {
        QListWidgetItem* it = lw->takeItem(r);
        lw->insertItem(to, it);
    } else if (!m->moveRow(QModelIndex(), r, QModelIndex(), delta > 0 ? to + 1 : to)) {
        return false;
    }
    selectRow(list, to);
    return true;
}

void deleteSelected(QAbstractItemView* list)
{
    QList<int> rows = selectedRows(list);
    if (rows.isEmpty()) {
        const int r = currentRow(list);
        if (r < 0)
            return;
        rows.append(r);
    }
    const int first = rows.first();
    auto* lw = qobject_cast<QListWidget*>(list);
    // Deletion runs bottom-up so that removals do not shift rows still to go: for rows 1 and 3,
    // row 3 goes first. takeItem hands over the item, hence the delete.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        if (lw)
            delete lw->takeItem(*it);
        else
            list->model()->removeRow(*it);
    }
    // Deleting rows 3 and 4 of five leaves three, so qMin(3, 2) selects row 2, the new last row.
    const int n = list->model()->rowCount();
    if (n > 0)
        selectRow(list, qMin(first, n - 1));
}

void appendLine(QAbstractItemView* list, const QString& text)
{
    if (auto* lw = qobject_cast<QListWidget*>(list)) {
        lw->addItem(text);
        return;
    }
    QAbstractItemModel* m = list->model();
    const int row = m->rowCount();
    if (m->insertRow(row))
        m->setData(m->index(row, 0), text);
}

// A StrListModel with a list is refilled through that list. Other models are emptied, then given
// one row per line; when insertRows fails the model stays empty.
void setLines(QAbstractItemView* list, const QStringList& lines)
{
    if (auto* lw = qobject_cast<QListWidget*>(list)) {
        lw->clear();
        lw->addItems(lines);
        return;
    }
    if (auto* sm = qobject_cast<StrListModel*>(list->model()); sm && sm->list()) {
        sm->list()->clear();
        sm->list()->addStrings(lines);
        return;
    }
    QAbstractItemModel* m = list->model();
    m->removeRows(0, m->rowCount());
    if (lines.isEmpty() || !m->insertRows(0, int(lines.size())))
        return;
    for (int i = 0; i < lines.size(); ++i)
        m->setData(m->index(i, 0), lines.at(i));
}

} // namespace

bool goToPrevLBItem(QAbstractItemView* list)
{
    if (!list || !list->model())
        return false;
    const int r = currentRow(list);
    if (r <= 0)
        return false;
    selectRow(list, r - 1);
    return true;
}

bool goToNextLBItem(QAbstractItemView* list)
{
    if (!list || !list->model())
        return false;
    const int r = currentRow(list);
    // With no current row r is -1, so a non-empty list gets row 0 selected.
    if (r + 1 >= list->model()->rowCount())
        return false;
    selectRow(list, r + 1);
    return true;
}

void scrollLB(QAbstractItemView* list, int type, bool focus)
{
    if (!list)
        return;
    QScrollBar* sb = list->verticalScrollBar();
    switch (type) {
    case 0: sb->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
    case 1: sb->triggerAction(QAbstractSlider::SliderPageStepSub); break;
    case 2: sb->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    case 3: sb->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    case 4: {
        const int r = currentRow(list);
        if (r >= 0)
            list->scrollTo(list->model()->index(r, 0), QAbstractItemView::PositionAtCenter);
        break;
    }
    default: break;
    }
    if (focus)
        list->setFocus();
}

bool sbh_keyDown(QAbstractItemView* list, int key, Qt::KeyboardModifiers shift)
{
    if (!list || !list->model())
        return false;
    // Only Shift, Ctrl and Alt take part and must match exactly: other modifiers are ignored, but
    // Ctrl+Shift+A is not Ctrl+A.
    const Qt::KeyboardModifiers m = shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (m == Qt::AltModifier && key == Qt::Key_PageUp) {
        // The key is consumed even when the move fails at the list's edge.
        moveItem(list, -1);
        return true;
    }
    if (m == Qt::AltModifier && key == Qt::Key_PageDown) {
        moveItem(list, 1);
        return true;
    }
    if (m == Qt::NoModifier && key == Qt::Key_Delete) {
        deleteSelected(list);
        return true;
    }
    if (m == Qt::ControlModifier && key == Qt::Key_A) {
        list->selectAll();
        return true;
    }
    if (m == Qt::ControlModifier && key == Qt::Key_V) {
        // Non-empty text from cb2ws becomes one new line; Ctrl+V is consumed even when it is
        // empty.
        const QString text = cb2ws();
        if (!text.isEmpty())
            appendLine(list, text);
        return true;
    }
    return false;
}

bool sbh_keyDown(QAbstractItemView* list, QKeyEvent* e)
{
    return e && sbh_keyDown(list, e->key(), e->modifiers());
}

bool saveLBasWideString(QAbstractItemView* list, const QString& fn)
{
    if (!list || !list->model())
        return false;
    QStringList lines;
    QAbstractItemModel* m = list->model();
    for (int i = 0; i < m->rowCount(); ++i)
        lines.append(m->index(i, 0).data(Qt::DisplayRole).toString());
    // QSaveFile writes to a temporary file and replaces fn only on commit, so a failed write
    // leaves the old file as it was.
    QSaveFile f(fn);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter w(&f);
    w.writeStartDocument();
    w.writeTextElement(QStringLiteral("root"), lines.join(QLatin1Char('\n')));
    w.writeEndDocument();
    return !w.hasError() && f.commit();
}

bool loadLBasWideString(QAbstractItemView* list, const QString& fn)
{
    if (!list || !list->model())
        return false;
    QFile f(fn);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader r(&f);
    QString text;
    // depth counts open elements, so only text inside an element is collected; text of nested
    // elements is concatenated as well.
    int depth = 0;
    bool sawRoot = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++depth;
            sawRoot = true;
        } else if (r.isEndElement()) {
            --depth;
        } else if (r.isCharacters() && depth > 0) {
            text += r.text();
        }
    }
    if (r.hasError() || !sawRoot)
        return false;
    // CRLF is normalised, and one trailing newline does not give an empty last line: "a\nb\n"
    // gives two lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    setLines(list, lines);
    return true;
}
