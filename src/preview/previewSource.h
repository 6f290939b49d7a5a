#pragma once
// The editor windows whose entries the previews show. A preview link acts on the editor it came
// from: the entry viewer finds it by caption. Editors register while they live.
#include <QList>
#include <QString>

class PreviewSource {
public:
    virtual ~PreviewSource() = default;
    virtual QString sourceCaption() const = 0;
    // Selects element number n of the entry text (the whole element); false, and nothing
    // changed, when the entry has no such element.
    virtual bool selectElementNumber(int n, bool keepFocus) = 0;
    virtual QString selectedEntryText() const = 0;
    // Selects and loads the result list item of entry id; false when the list has none.
    virtual bool showListedEntry(const QString& id) = 0;
    // Puts text in place of the selected entry text; false, and nothing changed, when the entry
    // may not be edited (read-only, an old version) or nothing is selected.
    virtual bool replaceSelectedEntryText(const QString& text) = 0;
    // Shows the entry as it now stands in the preview again.
    virtual void previewAgain() = 0;
};

void registerPreviewSource(PreviewSource* s);
void unregisterPreviewSource(PreviewSource* s);
const QList<PreviewSource*>& previewSources();
PreviewSource* previewSourceByCaption(const QString& caption);
