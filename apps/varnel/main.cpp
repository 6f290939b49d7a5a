// varnel: the lexicographer's workbench. The windows are created here in their start order.
#include "TfrControl.h"
#include "TfrDisplay.h"
#include "TfrEditor.h"
#include "TfrExternalBrowser.h"
#include "TfrForms.h"
#include "TfrHelp.h"
#include "TfrImage.h"
#include "TfrLineTransformer.h"
#include "TfrPart.h"
#include "TfrProt.h"
#include "TfrQuickQuery.h"
#include "TfrSenseEditor.h"
#include "TfrText.h"
#include "TfrTokenDetail.h"
#include "TfrTokenEditor.h"
#include "scriptFonts.h"
#include "terminationSignals.h"
#include "urlschemes.h"
#include "webSandbox.h"

#include "guardedApplication.h"
#include "previewWiring.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv)
{
    allowWebViewsAsRoot("varnel");
    registerUrlSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    GuardedApplication app(argc, argv);
    useMixedScriptFontsForFields();
    QCoreApplication::setOrganizationName(QStringLiteral("varnel"));
    QCoreApplication::setApplicationName(QStringLiteral("varnel"));
    // The other windows stay open as tools; the program ends with the control window.
    app.setQuitOnLastWindowClosed(false);

    // Start order. Destroyed in reverse order when the program ends.
    auto control = std::make_unique<TfrControl>();
    // Ctrl+C or a closed terminal ends the program as "Close" does: entries saved, log written.
    TerminationSignals endSignals(control.get());
    auto forms = std::make_unique<TfrForms>();
    auto image = std::make_unique<TfrImage>();
    auto display = std::make_unique<TfrDisplay>();
    auto help = std::make_unique<TfrHelp>();
    auto log = std::make_unique<TfrProt>();
    auto part = std::make_unique<TfrPart>();
    auto text = std::make_unique<TfrText>();
    auto quickQuery = std::make_unique<TfrQuickQuery>();
    auto tokenEditor = std::make_unique<TfrTokenEditor>();
    auto browser = std::make_unique<TfrExternalBrowser>();
    auto senses = std::make_unique<TfrSenseEditor>();
    auto spareEditor = std::make_unique<TfrEditor>();   // never holds a dictionary
    spareEditor->setWindowTitle(QStringLiteral("Editor"));
    tokenEditor->setSpareEditor(spareEditor.get());
    auto tokenDetail = std::make_unique<TfrTokenDetail>();
    auto lineTransformer = std::make_unique<TfrLineTransformer>();
    connectPreviewWindows();

    forms->show();
    control->show();
    const int rc = app.exec();

    lineTransformer.reset();
    tokenDetail.reset();
    spareEditor.reset();
    senses.reset();
    browser.reset();
    tokenEditor.reset();
    quickQuery.reset();
    text.reset();
    part.reset();
    log.reset();
    help.reset();
    display.reset();
    image.reset();
    forms.reset();
    control.reset();
    return rc;
}
