#include "TfrText.h"

TfrText* frText = nullptr;

TfrText::TfrText(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frText"));
    setWindowTitle(QStringLiteral("Text"));
    resize(600, 400);
    if (!frText)
        frText = this;
}

bool TfrText::mayClose() { return true; }
