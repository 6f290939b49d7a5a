#include "besideView.h"

#include "namedwidget.h"
#include "xmlTextEdit.h"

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
    // Beside the editor, not over it.
    const QRect g = editor->frameGeometry();
    w->setGeometry(g.right() + 8, g.top() + 30, qMax(400, g.width() / 2), g.height() - 30);
    w->show();
    return w;
}
