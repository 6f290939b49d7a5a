/*
 * Registers each custom link scheme with path syntax and local-scheme flags; the static flag makes
 * every call after the first do nothing.
 */
#include "urlschemes.h"

#include <QWebEngineUrlScheme>

void registerUrlSchemes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const char* name : {"goto", "dict", "gotoid", "navtoid", "vrn", "edit", "cmd"}) {
        QWebEngineUrlScheme scheme(name);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
}
