// scanlet: prepares scanned page images for a TEI edition.
#include "urlschemes.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv)
{
    registerUrlSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("scanlet"));
    QCoreApplication::setApplicationName(QStringLiteral("scanlet"));

    QMainWindow w;
    w.setObjectName(QStringLiteral("frMain"));
    w.setWindowTitle(QStringLiteral("scanlet"));
    w.setCentralWidget(new QLabel(QStringLiteral("scanlet")));
    w.resize(900, 600);
    w.show();
    return app.exec();
}
