#include "TfrHelp.h"

TfrHelp* frHelp = nullptr;

TfrHelp::TfrHelp(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frHelp"));
    setWindowTitle(QStringLiteral("Help"));
    resize(600, 400);
    if (!frHelp)
        frHelp = this;
}

void TfrHelp::showPage(const QString& url)
{
    m_page = url;
    show();
    raise();
}
