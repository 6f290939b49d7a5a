#include "TfrLineTransformer.h"

TfrLineTransformer* frLineTransformer = nullptr;

TfrLineTransformer::TfrLineTransformer(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frLineTransformer"));
    setWindowTitle(QStringLiteral("Line Transformer"));
    resize(600, 400);
    if (!frLineTransformer)
        frLineTransformer = this;
}

