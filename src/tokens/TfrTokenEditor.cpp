#include "TfrTokenEditor.h"

TfrTokenEditor* frTokenEditor = nullptr;

TfrTokenEditor::TfrTokenEditor(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frTokenEditor"));
    setWindowTitle(QStringLiteral("Token Editor"));
    resize(600, 400);
    if (!frTokenEditor)
        frTokenEditor = this;
}

bool TfrTokenEditor::mayClose() { return true; }
