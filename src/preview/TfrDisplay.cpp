#include "TfrDisplay.h"

#include "protocol.h"

TfrDisplay* frDisplay = nullptr;

TfrDisplay::TfrDisplay(QWidget* parent) : QWidget(parent, Qt::Window)
{
    addGlobProt(QStringLiteral("FrDisplay: 1"));
    setObjectName(QStringLiteral("frDisplay"));
    setWindowTitle(QStringLiteral("Display"));
    resize(600, 400);
    if (!frDisplay)
        frDisplay = this;
    addGlobProt(QStringLiteral("FrDisplay: 2"));
}

