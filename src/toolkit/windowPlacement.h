#pragma once
// Where a window goes the first time it opens when nothing is stored for it: beside the window
// that opened it, not over it, and inside the screen. Without a window manager every new window
// would otherwise open at 0,0 on top of its opener.
#include <QList>
#include <QRect>
#include <QSize>

class QWidget;

// The place for a window of size wanted beside opener: to its right, below, to its left or above
// it, inside screen. A side with less room than wanted gets a window shrunk to that room, but
// never below minimum, and so does a window of avoid in the way. Sides that cover none of avoid
// come first, then the larger window, then the order above. When no side has room for minimum
// the window goes right of the opener as far as the screen allows.
QRect besideRect(const QRect& opener, const QSize& wanted, const QSize& minimum, const QRect& screen,
                 const QList<QRect>& avoid = {});

// Moves and sizes window (at its present size) beside opener on the opener's screen, keeping
// clear of the windows in avoid where it can. Frames count: a window manager's title bar and
// borders are taken from the opener's.
void placeBeside(QWidget* window, const QWidget* opener, const QList<const QWidget*>& avoid = {});
