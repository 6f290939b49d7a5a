#pragma once
// Behaviour every list box shares. Works on any QAbstractItemView over a list model: a
// QListWidget, or a QListView showing a StrListModel (then item objects move and go with their
// texts) or another editable list model.
#include <QString>
#include <Qt>

class QAbstractItemView;
class QKeyEvent;

// Moves the selection one item up / down when possible; true when it moved.
bool goToPrevLBItem(QAbstractItemView* list);
bool goToNextLBItem(QAbstractItemView* list);
// type 0 page down, 1 page up, 2 line down, 3 line up, 4 selected item to the middle; then
// focuses the list when focus is true.
void scrollLB(QAbstractItemView* list, int type, bool focus);
// The common list keys: Alt+PageUp / Alt+PageDown move the selected item (text and item
// object) one place and keep it selected; Delete removes the selected item (every selected item
// when two or more are selected); Ctrl+A selects all; Ctrl+V appends the clipboard text as a new
// item. True when the key was one of these (the caller then consumes it).
bool sbh_keyDown(QAbstractItemView* list, int key, Qt::KeyboardModifiers shift);
bool sbh_keyDown(QAbstractItemView* list, QKeyEvent* e);
// Writes the list's lines as the text content of an XML document with root element "root"
// (UTF-8; markup characters are escaped so the file always reads back). False on failure.
bool saveLBasWideString(QAbstractItemView* list, const QString& fn);
// Replaces the list's lines by the lines of the text content of such a document; false when
// the file is missing or not well-formed (the list is then unchanged).
bool loadLBasWideString(QAbstractItemView* list, const QString& fn);
