#include "previewWiring.h"

#include "TfrDisplay.h"
#include "TfrExternalBrowser.h"
#include "previewPane.h"
#include "tokenPreview.h"

void connectPreviewWindows()
{
    setForeignLinkHandler([](const QUrl& url) {
        if (frExternalBrowser)
            frExternalBrowser->openUrl(url);
    });
    setTokenPreviewTarget([](const QString& displayDocument, const QString& style) {
        if (!frDisplay)
            return false;
        frDisplay->showTextWithStyle(displayDocument, style);
        return true;
    });
}
