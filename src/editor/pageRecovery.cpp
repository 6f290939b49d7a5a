/*
 * Registers the text editors of the profile pages with a WindowRecovery, labelled by page caption
 * and keyed by the current profile path. The table kPages names each page and up to five editors
 * by object name; editors the window lacks are skipped.
 */
#include "pageRecovery.h"

#include "windowRecovery.h"

#include <QPlainTextEdit>
#include <QWidget>

namespace {

// The pages that hold profile text and the editors on each.
const struct {
    const char* page;
    // Unused slots are zero-filled by aggregate initialisation, which the loop below takes as the
    // end of the row.
    const char* editors[5]; // the rest null
} kPages[] = {
    {"Profile", {"smProfile"}},
    {"Query Templates", {"smQueryTemplates"}},
    {"Header", {"smHeader"}},
    {"Keys", {"smKeys", "smKeyTranslations"}},
    {"Entry Templates", {"smEntryTemplates"}},
    {"Template Strings", {"smInsertTemplates"}},
    {"Macro", {"smMacro"}},
    {"Transform Style", {"smTransformStyle"}},
    {"Graph. Editor", {"smDisplayXPaths5", "smDisplayFormats", "smFormatDetails", "smFormatTemplates", "smEntryNodes"}},
    {"Styles", {"smEntryStyle", "smMultipleEntriesStyle"}},
};

} // namespace

WindowRecovery* keepProfilePages(QWidget* window, std::function<QString()> profilePath)
{
    // The lambda runs whenever the recovery object asks for its key, so it reports the profile
    // open at that moment, trimmed, under "profile".
    auto* pages = new WindowRecovery(window, QStringLiteral("page"), [profilePath = std::move(profilePath)] {
        return QMap<QString, QString>{{QStringLiteral("profile"), profilePath().trimmed()}};
    });
    for (const auto& p : kPages) {
        for (const char* name : p.editors) {
            // A full row of five names has no null, so the loop then ends by itself.
            if (!name)
                break;
            // findChild searches the whole tree under window; all editors on one page share the
            // same label.
            if (auto* edit = window->findChild<QPlainTextEdit*>(QString::fromLatin1(name)))
                pages->keep(edit, QStringLiteral("the page \"%1\"").arg(QString::fromLatin1(p.page)));
        }
    }
    return pages;
}
