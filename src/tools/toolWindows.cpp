#include "toolWindows.h"

#include "TfrEditor.h"
#include "TfrPart.h"
#include "TfrQuickQuery.h"
#include "TfrSenseEditor.h"
#include "editorTools.h"

namespace {

void showWindow(QWidget* w)
{
    if (!w)
        return;
    w->show();
    w->raise();
    w->activateWindow();
}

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
        if (frQuickQuery)
            frQuickQuery->queryTranslationOptions(token);
    }
    QString transDictInsertion() override { return frQuickQuery ? frQuickQuery->chosenInsertion() : QString(); }
    Concordance concordance(const QString& name) const override
    {
        const ConcordList* c = frQuickQuery ? frQuickQuery->concordances().concord(name) : nullptr;
        return c ? c->toConcordance() : Concordance();
    }
    Concordance arabicConcordance() const override
    {
        return frQuickQuery ? frQuickQuery->concordances().arabic().toConcordance() : Concordance();
    }
    void showSenseEditor(TfrEditor* ed, bool load) override
    {
        (void)ed;
        (void)load;
        showWindow(frSenseEditor);
    }
    void copySel2Disambiguator(TfrEditor* ed, const QString& text) override
    {
        (void)ed;
        (void)text;
        showWindow(frPart);
    }
};

} // namespace

void installToolWindows()
{
    static ToolWindows tools;
    if (!editorTools())
        setEditorTools(&tools);
}

void connectToolWindows(TfrEditor* ed)
{
    ed->onEntrySaved = [](TfrEditor*, const SavedEntry& saved) {
        if (!frQuickQuery)
            return;
        frQuickQuery->addConcordItemsToconcord(saved.text, saved.romanisationLang, saved.otherLangs, saved.concordPath);
        frQuickQuery->addArabicConcordItems(saved.text);
    };
    ed->onConcordancePath = [](TfrEditor*, const QString& path) {
        if (frQuickQuery && !path.trimmed().isEmpty())
            frQuickQuery->loadConcord(path.trimmed());
    };
}
