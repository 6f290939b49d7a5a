#include "TfrImage.h"

TfrImage* frImage = nullptr;

TfrImage::TfrImage(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frImage"));
    setWindowTitle(QStringLiteral("Image"));
    resize(600, 400);
    if (!frImage)
        frImage = this;
}

void TfrImage::loadBooks() { show(); raise(); }
bool TfrImage::mayClose() { return true; }
