// varnel: the lexicographer's workbench. The windows are created here in their start order.
#include "fileutil.h"
#include "urlschemes.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv)
{
    registerUrlSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("varnel"));
    QCoreApplication::setApplicationName(QStringLiteral("varnel"));

    QMainWindow w;
    w.setObjectName(QStringLiteral("frControl"));
    w.setWindowTitle(QStringLiteral("varnel"));
    auto* label = new QLabel(QStringLiteral("varnel — program folder: %1").arg(startDir()));
    label->setMargin(20);
    w.setCentralWidget(label);
    w.resize(900, 600);
    w.show();
    return app.exec();
}
