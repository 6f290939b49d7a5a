/*
 * Opens a read-only copy of a text in its own top-level window that is owned by the given editor.
 * The window is deleted when the user closes it. It is placed to the right of the editor's frame
 * and pushed back inside the available screen area when it would run off the edge.
 */
#include "besideView.h"

#include "namedwidget.h"
#include "xmlTextEdit.h"

#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

QWidget* showBeside(QWidget* editor, const QString& caption, const QString& text, const QFont& font)
{
    auto* w = new QWidget(editor, Qt::Window);
    w->setObjectName(QStringLiteral("frBeside"));
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(caption);
    auto* view = named<XmlTextEdit>(QStringLiteral("smBeside"));
    view->setFont(font);
    view->setText(text);
    view->setReadOnly(true);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(2, 2, 2, 2);
    v->addWidget(view);
    // Beside the editor, not over it, as far as the screen allows.
    const QRect g = editor->frameGeometry();
    const QRect screen = editor->screen() ? editor->screen()->availableGeometry() : QRect(0, 0, 1920, 1080);
    const int width = qMax(400, g.width() / 2);
    // A window that would run past the screen's right edge slides left. Example: screen right
    // 1919, window width 500 and editor right edge 1600 give min(1608, 1419) = 1419, so the window
    // overlaps the editor rather than leaving the screen.
    const int left = qMax(screen.left(), qMin(g.right() + 8, screen.right() - width));
    w->setGeometry(left, g.top() + 30, width, qMax(200, g.height() - 30));
    w->show();
    return w;
}
