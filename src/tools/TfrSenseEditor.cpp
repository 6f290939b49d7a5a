#include "TfrSenseEditor.h"

TfrSenseEditor* frSenseEditor = nullptr;

TfrSenseEditor::TfrSenseEditor(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frSenseEditor"));
    setWindowTitle(QStringLiteral("Sense Editor"));
    resize(600, 400);
    if (!frSenseEditor)
        frSenseEditor = this;
}

