#pragma once
// The entry preview of one editor window: its link cache, its preview pane (made when the
// profile first asks for it, under the XML editor) and what the preview links do to the editor.
// The window calls entryLoaded, browseActEntry and resultsShown; the rendering is the preview
// subsystem's.
#include "linkCache.h"
#include "previewSource.h"

#include <QObject>

class PreviewPane;
class TfrEditor;
class QWidget;

class EntryPreview : public QObject, public PreviewSource {
    Q_OBJECT
public:
    explicit EntryPreview(TfrEditor* ed);
    ~EntryPreview() override;

    // An entry came into the XML editor: with one of the profile's browse options on, the link
    // cache is rebuilt and the entry shown in the pane and/or the entry viewer.
    void entryLoaded(const QString& text);
    // The browseEntry action: the same for the editor's text; then the editor window and the
    // sending control (a text field) get the focus back.
    void browseActEntry(const QString& text, QWidget* sender);
    // After a query: the answer at requestAddress rendered through the profile's
    // multipleEntriesStyle in the entry viewer.
    void resultsShown(const QString& requestAddress);

    // Null until the pane is first used.
    PreviewPane* pane() const { return pane_; }
    const LinkCache& linkCache() const { return cache_; }

    QString sourceCaption() const override;
    bool selectElementNumber(int n, bool keepFocus) override;
    QString selectedEntryText() const override;
    bool showListedEntry(const QString& id) override;
    bool replaceSelectedEntryText(const QString& text) override;
    void previewAgain() override;

private:
    // asked: the user asked for it by key (shown in the entry viewer when both previews are off).
    void preview(const QString& text, bool asked = false);
    PreviewPane* ensurePane();

    TfrEditor* ed_;
    LinkCache cache_;
    PreviewPane* pane_ = nullptr;
};
