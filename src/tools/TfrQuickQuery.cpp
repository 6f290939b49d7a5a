#include "TfrQuickQuery.h"

#include "protocol.h"

TfrQuickQuery* frQuickQuery = nullptr;

TfrQuickQuery::TfrQuickQuery(QWidget* parent) : QWidget(parent, Qt::Window)
{
    addGlobProt(QStringLiteral("frQuery: 1"));
    setObjectName(QStringLiteral("frQuickQuery"));
    setWindowTitle(QStringLiteral("Quick Query"));
    resize(600, 400);
    if (!frQuickQuery)
        frQuickQuery = this;
    addGlobProt(QStringLiteral("frQuery: 2"));
}

