/*
 * Connects editors to the shared tool windows (quick query, sense editor, disambiguator, external
 * browser). ToolWindows implements EditorTools by forwarding to these global window pointers,
 * checking each for null first, and installToolWindows installs one static instance.
 * connectToolWindows gives each editor callbacks that feed saved entries into the concordances,
 * pass shown entries to the collector, and load a concordance by path.
 */
#include "toolWindows.h"

#include "TfrEditor.h"
#include "TfrExternalBrowser.h"
#include "collector/collectorPage.h"
#include "TfrPart.h"
#include "TfrQuickQuery.h"
#include "TfrSenseEditor.h"
#include "editorTools.h"

#include "collector/wordFormPage.h"

#include <QLineEdit>
#include <QTabWidget>

#include "editorHost.h"

void showWindow(QWidget* w)
{
    // A window that does not exist is ignored, so callers need not check.
    if (!w)
        return;
    w->show();
    w->raise();
    w->activateWindow();
}

TfrEditor* editorFromCaption(const QString& caption)
{
    EditorHost* host = editorHost();
    // Only host slots 0 to 5 are searched, and the first editor whose title matches exactly is
    // returned.
    for (int i = 0; host && i < 6; ++i)
        if (TfrEditor* ed = host->getEditor(i); ed && ed->windowTitle() == caption)
            return ed;
    return nullptr;
}

void showEditor(int n, bool focusQuery)
{
    EditorHost* host = editorHost();
    // n is 1-based, so editor 1 is slot 0.
    TfrEditor* ed = host ? host->getEditor(n - 1) : nullptr;
    showWindow(ed);
    if (ed && focusQuery)
        ed->edQuery->setFocus();
}

namespace {

// Each override tolerates the window being absent, returning an empty value or doing nothing;
// editor pointers passed in are used without a check.
class ToolWindows : public EditorTools {
public:
    void setQuickQueryTarget(TfrEditor* ed) override
    {
        if (frQuickQuery)
            frQuickQuery->setActEditor(ed);
    }
    void goToQuickQuery(TfrEditor* ed) override
    {
        setQuickQueryTarget(ed);
        showWindow(frQuickQuery);
    }
    void transDictLookUp(const QString& token) override
    {
        if (!frQuickQuery)
            return;
        // The hits are shown where they can be chosen: the "Trans. Dict." page.
        frQuickQuery->queryTranslationOptions(token);
        showWindow(frQuickQuery);
        frQuickQuery->pcMain->setCurrentWidget(frQuickQuery->edDictQuery->parentWidget());
    }
    QString transDictInsertion() override { return frQuickQuery ? frQuickQuery->chosenInsertion() : QString(); }
    Concordance concordance(const QString& name) const override
    {
        // An unknown name yields an empty Concordance rather than null.
        const ConcordList* c = frQuickQuery ? frQuickQuery->concordances().concord(name) : nullptr;
        return c ? c->toConcordance() : Concordance();
    }
    Concordance arabicConcordance() const override
    {
        return frQuickQuery ? frQuickQuery->concordances().arabic().toConcordance() : Concordance();
    }
    void goToTransQuery(TfrEditor* ed) override
    {
        goToQuickQuery(ed);
        if (!frQuickQuery)
            return;
        frQuickQuery->pcMain->setCurrentWidget(frQuickQuery->edDictQuery->parentWidget());
        frQuickQuery->edDictQuery->setFocus();
    }
    void showSenseEditor(TfrEditor* ed, bool load) override
    {
        showWindow(frSenseEditor);
        if (load && frSenseEditor)
            frSenseEditor->loadSenses(ed->getActText(), ed->windowTitle());
    }
    void copySel2Disambiguator(TfrEditor* ed, const QString& text) override
    {
        if (frPart)
            frPart->copySel2Disambiguator(ed->windowTitle(), text);
    }
    std::optional<QString> collectorAddress() const override
    {
        // std::nullopt tells "no browser window" apart from an empty address.
        return frExternalBrowser ? std::optional(frExternalBrowser->edURL->text()) : std::nullopt;
    }
    std::optional<QString> browserSelection() const override
    {
        return frExternalBrowser ? std::optional(frExternalBrowser->selectedText()) : std::nullopt;
    }
    std::optional<QString> collectedWordForms() const override
    {
        return frExternalBrowser ? std::optional(frExternalBrowser->wordForms->allWordforms()) : std::nullopt;
    }
};

} // namespace

void installToolWindows()
{
    // A static instance lives for the whole run; an EditorTools already installed is kept.
    static ToolWindows tools;
    if (!editorTools())
        setEditorTools(&tools);
}

void connectToolWindows(TfrEditor* ed)
{
    // A saved entry feeds both the general concordance, by its languages and path, and the Arabic
    // one.
    ed->onEntrySaved = [](TfrEditor*, const SavedEntry& saved) {
        if (!frQuickQuery)
            return;
        frQuickQuery->addConcordItemsToconcord(saved.text, saved.romanisationLang, saved.otherLangs, saved.concordPath);
        frQuickQuery->addArabicConcordItems(saved.text);
    };
    // "Load with entry": every entry an editor shows may fill the collector's description form.
    ed->onEntryShown = [](TfrEditor*, const QString& text) {
        if (frExternalBrowser && frExternalBrowser->collector)
            frExternalBrowser->collector->entryShown(text);
    };
    ed->onConcordancePath = [](TfrEditor*, const QString& path) {
        // Blank paths are ignored, and the path is trimmed before loading.
        if (frQuickQuery && !path.trimmed().isEmpty())
            frQuickQuery->loadConcord(path.trimmed());
    };
}
