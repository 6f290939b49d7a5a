#pragma once
// The text pages of a window that hold what the user typed (profile pages, header, macros,
// configuration files, site files). Each page knows whether it is modified: its document's
// modification state, cleared whenever the program loads or saves the page. Closing lists the
// modified pages and asks Save / Discard / Cancel; a load that would replace a modified page asks
// first. The window registers its pages once and calls the guard on those paths.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QObject;
class QPlainTextEdit;
class QsciScintilla;

class TextPageGuard {
public:
    // Pages of one save group are written together by one save (true when it was written; a
    // failure has been said to the user already).
    using Save = std::function<bool()>;

    // title (may be empty) names the window in the close question of several windows.
    explicit TextPageGuard(std::function<QString()> title = {});

    void addSaveGroup(const QString& group, Save save);
    // Registers an editor of the page named page (several editors may form one page).
    void addPage(const QString& page, QPlainTextEdit* editor, const QString& group);
    void addPage(const QString& page, QsciScintilla* editor, const QString& group);

    // The names of the modified pages, in the order registered, each once.
    QStringList modifiedPages() const;
    bool isModified(const QObject* editor) const;

    // Before the window closes: true when nothing is modified, or the user chose Discard, or
    // Save and every save worked. Cancel, or a failed save, leaves everything as it is.
    bool mayClose();
    // The same for several windows at once (the end of the program): one question listing
    // every modified page, each with its window's title.
    static bool mayCloseAll(const QList<TextPageGuard*>& guards);

    // Before a load replaces the text of these editors: asks Save / Discard / Cancel when one of
    // them is modified; true when the load may go on.
    bool mayReplace(const QList<const QObject*>& editors);
    bool mayReplace(const QObject* editor) { return mayReplace(QList<const QObject*>{editor}); }
    // The same for every page of a save group (a load that replaces all of them).
    bool mayReplaceGroup(const QString& group);

    // The program has loaded or saved these texts: they are no longer modified.
    void markClean(const QObject* editor);
    void markGroupClean(const QString& group);

    // Saves the modified pages' groups, each once; stops at the first failure (false).
    bool saveModified();

private:
    struct Page {
        QString name;
        const QObject* editor;
        QString group;
        std::function<bool()> modified;
        std::function<void()> clean;
    };
    bool saveGroups(const QStringList& groups);
    QStringList groupsOf(const QList<const QObject*>& editors) const;
    QString titled(const QString& page) const;

    std::function<QString()> title_;
    std::vector<Page> pages_;
    std::vector<std::pair<QString, Save>> saves_;
};

// Replaces the whole text of editor as an edit of the user's would (undoable, and the page is
// modified afterwards); setPlainText is for loads, which leave the page unmodified.
void replaceAsEdit(QPlainTextEdit* editor, const QString& text);
