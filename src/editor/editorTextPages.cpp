/*
 * Tells the window's text-page guard which editor widgets belong to which page and how each group
 * of pages is saved. Four save groups are registered first, each a callback that returns true when
 * its save succeeded. Then each page's QPlainTextEdit is looked up by object name and added with
 * its tab caption and group. Some captions appear twice, so one page can hold two guarded editors.
 */
#include "editorTextPages.h"

#include "TfrEditor.h"
#include "editorCommands.h"
#include "textPageGuard.h"
#include "transformStylePage.h"

#include <QPlainTextEdit>

namespace {

QPlainTextEdit* memoNamed(TfrEditor& ed, const char* name)
{
    auto* m = ed.findChild<QPlainTextEdit*>(QLatin1String(name));
    // A missing widget stops the program with qFatal, so an object name changed in the window must
    // also be changed in the table below.
    if (!m)
        qFatal("editor page %s is missing", name);
    return m;
}

} // namespace

void registerEditorTextPages(TfrEditor& ed, TextPageGuard& guard)
{
    const QString profile = QLatin1String(kProfilePages);
    // The profile group counts as saved when regenerating the profile returns non-empty text.
    guard.addSaveGroup(profile, [&ed] { return !ed.reDoProfile(true).isEmpty(); });
    guard.addSaveGroup(QStringLiteral("header"), [&ed] { return ed.saveHeader(); });
    guard.addSaveGroup(QStringLiteral("macro"), [&ed] { return ed.commands()->saveMacroFile(); });
    auto* transform = ed.findChild<TransformStylePage*>();
    guard.addSaveGroup(QStringLiteral("transform"), [transform] { return transform->saveStyleFile(); });

    const struct {
        const char* page;
        const char* editor;
        const char* group;
    } pages[] = {
        {"Profile", "smProfile", kProfilePages},
        {"Query Templates", "smQueryTemplates", kProfilePages},
        {"Elements", "meSingleNL", kProfilePages},
        {"Elements", "meDoubleNL", kProfilePages},
        {"Header", "smHeader", "header"},
        {"Keys", "smKeyTranslations", kProfilePages},
        {"Keys", "smKeys", kProfilePages},
        {"Entry Templates", "smEntryTemplates", kProfilePages},
        {"Template Strings", "smInsertTemplates", kProfilePages},
        {"Macro", "smMacro", "macro"},
        {"Transform Style", "smTransformStyle", "transform"},
        {"Graph. Editor", "smDisplayXPaths5", kProfilePages},
        {"Graph. Editor", "smDisplayFormats", kProfilePages},
        {"Styles", "smEntryStyle", kProfilePages},
        {"Styles", "smMultipleEntriesStyle", kProfilePages},
    };
    for (const auto& p : pages)
        guard.addPage(QLatin1String(p.page), memoNamed(ed, p.editor), QLatin1String(p.group));
}
