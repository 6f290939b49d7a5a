#include "TfrExternalBrowser.h"

#include "protocol.h"

TfrExternalBrowser* frExternalBrowser = nullptr;

TfrExternalBrowser::TfrExternalBrowser(QWidget* parent) : QWidget(parent, Qt::Window)
{
    addGlobProt(QStringLiteral("Extbrows: 1"));
    setObjectName(QStringLiteral("frExternalBrowser"));
    setWindowTitle(QStringLiteral("Browser"));
    resize(600, 400);
    if (!frExternalBrowser)
        frExternalBrowser = this;
    addGlobProt(QStringLiteral("Extbrows: 2"));
}

