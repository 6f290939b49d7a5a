// scanlet: prepares scanned page images for a TEI edition.
#include "frImage.h"
#include "frMain.h"
#include "frMetafile.h"
#include "scriptFonts.h"
#include "terminationSignals.h"
#include "urlschemes.h"
#include "webSandbox.h"
#include "winutil.h"

#include "guardedApplication.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char** argv)
{
    allowWebViewsAsRoot("scanlet");
    registerUrlSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    GuardedApplication app(argc, argv);
    useMixedScriptFontsForFields();
    QCoreApplication::setOrganizationName(QStringLiteral("scanlet"));
    QCoreApplication::setApplicationName(QStringLiteral("scanlet"));
    // scanlet keeps its settings under a key of its own, apart from varnel's.
    RegistryProgID = QStringLiteral("scanlet");
    RootKey = RegRoot::CurrentUser;

    TfrImage image;
    TfrMetafile metafile;
    TfrMain mainWindow(&image, &metafile);
    frImage = &image;
    frMetafile = &metafile;
    frMain = &mainWindow;
    // A kill or Ctrl+C in the terminal closes as the window's close does: unsaved document text
    // is asked about, settings are stored.
    TerminationSignals endSignals(&mainWindow);

    // A folder named on the command line is opened instead of the remembered one.
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1 && QFileInfo(args[1]).isDir())
        mainWindow.setFolder(args[1]);

    mainWindow.show();
    return app.exec();
}
