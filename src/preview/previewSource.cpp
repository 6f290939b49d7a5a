/*
 * Holds a function-static list of registered editor windows, built on first use. Each pointer is
 * kept once, and a caption lookup returns the first match in registration order.
 */
#include "previewSource.h"

namespace {
QList<PreviewSource*>& sources()
{
    static QList<PreviewSource*> list;
    return list;
}
} // namespace

void registerPreviewSource(PreviewSource* s)
{
    if (!sources().contains(s))
        sources() << s;
}

void unregisterPreviewSource(PreviewSource* s) { sources().removeAll(s); }

const QList<PreviewSource*>& previewSources() { return sources(); }

PreviewSource* previewSourceByCaption(const QString& caption)
{
    for (PreviewSource* s : sources())
        if (s->sourceCaption() == caption)
            return s;
    return nullptr;
}
