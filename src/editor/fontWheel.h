#pragma once
// Ctrl+wheel over a text editor sizes its font, one point a step, never below 4 points.
class QEvent;
class QWidget;

// True when e was a Ctrl+wheel event and editor's font was sized (the event is used up).
bool wheelSizesFont(QWidget* editor, QEvent* e);
