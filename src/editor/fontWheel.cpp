/*
 * A Ctrl+wheel event changes an editor's font by one point: up for a positive vertical delta,
 * otherwise down, never below 4.
 */
#include "fontWheel.h"

#include <QWheelEvent>
#include <QWidget>

bool wheelSizesFont(QWidget* editor, QEvent* e)
{
    if (e->type() != QEvent::Wheel)
        return false;
    auto* w = static_cast<QWheelEvent*>(e);
    if (!(w->modifiers() & Qt::ControlModifier))
        return false;
    QFont f = editor->font();
    f.setPointSize(qMax(4, f.pointSize() + (w->angleDelta().y() > 0 ? 1 : -1)));
    editor->setFont(f);
    return true;
}
