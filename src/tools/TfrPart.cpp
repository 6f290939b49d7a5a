#include "TfrPart.h"

TfrPart* frPart = nullptr;

TfrPart::TfrPart(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frPart"));
    setWindowTitle(QStringLiteral("Partial"));
    resize(600, 400);
    if (!frPart)
        frPart = this;
}

