/*
 * Tracks whether registered editors hold unsaved text and gates closing and loading on the user's
 * answer. Each Page pairs an editor with lambdas that read and clear its modified flag. Pages
 * belong to groups, each written by one registered Save. Close and replace both list pages, ask
 * Save / Discard / Cancel through ui::seam(), and on Save hand the groups to saveGroups.
 */
#include "textPageGuard.h"

#include "uiseam.h"

#include <algorithm>
#include <optional>

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <Qsci/qsciscintilla.h>

namespace {

const QString kCrlf = QStringLiteral("\r\n");

QString pageList(const QStringList& pages)
{
    QString s;
    for (const QString& p : pages)
        s += kCrlf + QStringLiteral("    ") + p;
    return s;
}

} // namespace

TextPageGuard::TextPageGuard(std::function<QString()> title) : title_(std::move(title)) {}

void TextPageGuard::addSaveGroup(const QString& group, Save save) { saves_.emplace_back(group, std::move(save)); }

void TextPageGuard::addPage(const QString& page, QPlainTextEdit* editor, const QString& group)
{
    // The lambdas capture the raw editor pointer, so the editor must stay alive while this page is
    // queried or cleaned.
    pages_.push_back({page, editor, group, [editor] { return editor->document()->isModified(); },
                      [editor] { editor->document()->setModified(false); }});
}

void TextPageGuard::addPage(const QString& page, QsciScintilla* editor, const QString& group)
{
    pages_.push_back({page, editor, group, [editor] { return editor->isModified(); },
                      [editor] { editor->setModified(false); }});
}

QStringList TextPageGuard::modifiedPages() const
{
    QStringList names;
    for (const Page& p : pages_)
        if (p.modified() && !names.contains(p.name))
            names << p.name;
    return names;
}

bool TextPageGuard::isModified(const QObject* editor) const
{
    for (const Page& p : pages_)
        if (p.editor == editor && p.modified())
            return true;
    return false;
}

QString TextPageGuard::titled(const QString& page) const
{
    const QString t = title_ ? title_().trimmed() : QString();
    // Title "Profile" and page "Header" give "Profile: Header"; a blank or absent title leaves the
    // page name alone.
    return t.isEmpty() ? page : t + QStringLiteral(": ") + page;
}

bool TextPageGuard::mayClose() { return mayCloseAll({this}); }

namespace {
// Asks Save / Discard / Cancel: whether the pages may go (Discard: true, Cancel: false), or
// nothing when they are to be saved first.
std::optional<bool> unlessSaved(const QString& text)
{
    switch (ui::seam().saveDiscardCancel(text)) {
    case ui::Answer::Cancel:
        return false;
    case ui::Answer::No:
        return true;
    case ui::Answer::Yes:
        break;
    }
    return std::nullopt;
}
} // namespace

bool TextPageGuard::mayCloseAll(const QList<TextPageGuard*>& guards)
{
    QStringList listed;
    for (const TextPageGuard* g : guards)
        for (const QString& p : g->modifiedPages())
            listed << (guards.size() > 1 ? g->titled(p) : p);
    if (listed.isEmpty())
        return true;
    const QString text = QStringLiteral("These pages have changes that are not saved:") + pageList(listed) + kCrlf + kCrlf
                         + QStringLiteral("Save them before closing?");
    if (const auto letGo = unlessSaved(text))
        return *letGo;
    // Saves run guard by guard; the first failure stops the rest and keeps the windows open.
    for (TextPageGuard* g : guards)
        if (!g->saveModified())
            return false;
    return true;
}

QStringList TextPageGuard::groupsOf(const QList<const QObject*>& editors) const
{
    QStringList groups;
    for (const Page& p : pages_)
        if (editors.contains(p.editor) && p.modified() && !groups.contains(p.group))
            groups << p.group;
    return groups;
}

bool TextPageGuard::mayReplace(const QList<const QObject*>& editors)
{
    QStringList names;
    for (const Page& p : pages_)
        if (editors.contains(p.editor) && p.modified() && !names.contains(p.name))
            names << p.name;
    if (names.isEmpty())
        return true;
    const QString text = (names.size() == 1 ? QStringLiteral("The page \"") + names.first()
                                                  + QStringLiteral("\" has changes that are not saved.")
                                            : QStringLiteral("These pages have changes that are not saved:") + pageList(names))
                         + kCrlf + QStringLiteral("Save them before loading? (Discard: the loaded text replaces them)");
    if (const auto letGo = unlessSaved(text))
        return *letGo;
    // Save writes the groups of the modified editors; the load goes on only when all of them were
    // written.
    return saveGroups(groupsOf(editors));
}

bool TextPageGuard::mayReplaceGroup(const QString& group)
{
    QList<const QObject*> editors;
    for (const Page& p : pages_)
        if (p.group == group)
            editors << p.editor;
    return mayReplace(editors);
}

void TextPageGuard::markClean(const QObject* editor)
{
    for (const Page& p : pages_)
        if (p.editor == editor)
            p.clean();
}

void TextPageGuard::markGroupClean(const QString& group)
{
    for (const Page& p : pages_)
        if (p.group == group)
            p.clean();
}

bool TextPageGuard::saveGroups(const QStringList& groups)
{
    for (const QString& group : groups) {
        auto it = std::find_if(saves_.begin(), saves_.end(), [&](const auto& s) { return s.first == group; });
        // A page nobody can save from here cannot be kept by saving: say so and keep it open.
        if (it == saves_.end() || !it->second) {
            const auto page = std::find_if(pages_.begin(), pages_.end(), [&](const Page& p) { return p.group == group; });
            ui::seam().message(QStringLiteral("The page \"") + (page == pages_.end() ? group : page->name)
                               + QStringLiteral("\" cannot be saved from here; it stays open."));
            return false;
        }
        // Under the Save contract the failure was already shown to the user. Earlier groups stay
        // saved and clean; this one and later ones stay modified.
        if (!it->second())
            return false;
        // Cleared only after a successful save, so a failure keeps the pages flagged.
        markGroupClean(group);
    }
    return true;
}

bool TextPageGuard::saveModified()
{
    QStringList groups;
    // Groups come in the order their first modified page was registered, each once.
    for (const Page& p : pages_)
        if (p.modified() && !groups.contains(p.group))
            groups << p.group;
    return saveGroups(groups);
}

void replaceAsEdit(QPlainTextEdit* editor, const QString& text)
{
    QTextCursor c(editor->document());
    c.select(QTextCursor::Document);
    c.insertText(text);
    // The same text again changes nothing, but the caller rewrote the page: it is not saved.
    editor->document()->setModified(true);
}
