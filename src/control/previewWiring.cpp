/*
 * Hooks the global preview windows to each other with capture-less callbacks. Each callback reads
 * its target window pointer when it runs and does nothing if that window is gone, so the wiring
 * does not depend on which windows still exist later.
 */
#include "previewWiring.h"

#include "TfrControl.h"
#include "TfrDisplay.h"
#include "TfrExternalBrowser.h"
#include "TfrPart.h"
#include "TfrTokenDetail.h"

#include <QCheckBox>
#include "previewPane.h"
#include "tokenPreview.h"

void connectPreviewWindows()
{
    // The link handler is set even when no external browser exists yet, because the pointer is
    // checked on each call.
    setForeignLinkHandler([](const QUrl& url) {
        if (frExternalBrowser)
            frExternalBrowser->openUrl(url);
    });
    if (frDisplay)
        frDisplay->onElementFound = [](const QString& selection) {
            if (frPart)
                frPart->showNode(selection);
        };
    if (frDisplay)
        frDisplay->onFuncDelete = [](const QStringList& values, const QString& xPathTemplate) {
            if (frTokenDetail)
                frTokenDetail->funcDelete(values, xPathTemplate);
        };
    if (frExternalBrowser)
        frExternalBrowser->collectorWanted = [] { return !frControl || frControl->cbDictCollector->isChecked(); };
    if (frPart)
        frPart->onWriteBackNode = [](const QString& text) {
            if (frDisplay)
                frDisplay->writeBackNode(text);
        };
    if (frPart)
        frPart->onStepNode = [](int step) {
            if (frDisplay)
                frDisplay->stepNode(step);
        };
    // The result tells the token preview whether an entry viewer existed to show the document.
    setTokenPreviewTarget([](const QString& displayDocument, const QString& style) {
        if (!frDisplay)
            return false;
        frDisplay->showTextWithStyle(displayDocument, style);
        return true;
    });
}
