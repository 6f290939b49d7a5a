#pragma once
// What an entry editor asks of the tool windows beside it: the quick query window (its target
// editor, translation dictionary and concordances), the sense editor, the disambiguation
// editor and the dictionary collector. Those windows live in a library above the editor and install themselves here; while
// none is installed the editor's actions for them say they are not available.
#include "scriptConversion.h"

#include <QString>
#include <optional>

class TfrEditor;

class EditorTools {
public:
    virtual ~EditorTools() = default;

    // ---- quick query window ----
    // The editor whose XML editor was clicked or typed in becomes the quick query's target.
    virtual void setQuickQueryTarget(TfrEditor* ed) = 0;
    // Shows the quick query window with ed as its target.
    virtual void goToQuickQuery(TfrEditor* ed) = 0;
    // Looks token up in the translation dictionary with the window's options.
    virtual void transDictLookUp(const QString& token) = 0;
    // The chosen hit as insertion text, or every hit's joined by CR LF when none is chosen.
    virtual QString transDictInsertion() = 0;
    // The concordance loaded from the data folder under name, and the Arabic concordance; empty
    // when not loaded.
    virtual Concordance concordance(const QString& name) const = 0;
    virtual Concordance arabicConcordance() const = 0;
    // Shows the quick query window with ed as its target on its translation dictionary page,
    // the focus in its query field.
    virtual void goToTransQuery(TfrEditor* ed) = 0;

    // ---- sense editor ----
    // Shows the sense editor; with load, takes ed's senses into it.
    virtual void showSenseEditor(TfrEditor* ed, bool load) = 0;

    // ---- disambiguation editor ----
    // Opens it on text (the selection of ed's XML editor), remembering ed's caption.
    virtual void copySel2Disambiguator(TfrEditor* ed, const QString& text) = 0;

    // ---- dictionary collector (nothing while it does not exist) ----
    // The text of its address field ("URL ").
    virtual std::optional<QString> collectorAddress() const = 0;
    // The text selected in its browser page.
    virtual std::optional<QString> browserSelection() const = 0;
    // The inflected forms made from every row of its word-form page, one per line.
    virtual std::optional<QString> collectedWordForms() const = 0;
};

// The installed tools, nullptr while there are none.
EditorTools* editorTools();
void setEditorTools(EditorTools* tools);
