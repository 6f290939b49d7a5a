#include "TfrTokenDetail.h"

TfrTokenDetail* frTokenDetail = nullptr;

TfrTokenDetail::TfrTokenDetail(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frTokenDetail"));
    setWindowTitle(QStringLiteral("XML"));
    resize(600, 400);
    if (!frTokenDetail)
        frTokenDetail = this;
}

