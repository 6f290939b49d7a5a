#pragma once
// The unsaved texts of one window kept with the recovery store (recoveryStore.h), one file per
// text, and offered back when the window opens again after a run that ended without saving them.
// The window says what its texts belong to (about: a profile, a file, a folder) and names each
// text; a text that is saved or discarded leaves no file.
#include "recoveryStore.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QPlainTextEdit;

class WindowRecovery : public QObject {
public:
    struct Text {
        QString field;                               // names the text in the window (kept in the file)
        QString label;                               // names it in the question ("the page \"Header\"")
        std::function<bool()> unsaved;               // whether it holds text not saved
        std::function<QString()> text;
        // Puts a recovered text back, marked unsaved; source is what source gave when it was kept.
        std::function<void(const QString& text, const QString& source)> restore;
        std::function<QString()> source = {};        // where the text came from (a file), when it matters
    };
    using About = std::function<QMap<QString, QString>()>;

    WindowRecovery(QObject* parent, const QString& kind, About about);
    ~WindowRecovery() override;

    void keep(const Text& t);
    // An editor whose document knows it is modified (cleared on load and save): its text is kept
    // while modified, and its file goes as soon as the modification is cleared. Its objectName
    // names it in the file.
    void keep(QPlainTextEdit* edit, const QString& label);

    // Some text changed: the files follow within a second.
    void changed();
    // Writes or removes every file now.
    void sync();
    // Asks for each text left behind for what the window now shows (its about), oldest first; a
    // Yes puts it back into its text, a No removes its file. The number of texts put back.
    int offer();
    // offer, the first time only (for a window that opens more than once in a run).
    int offerOnce();

private:
    struct Kept;
    QString kind_;
    About about_;
    QList<std::shared_ptr<Kept>> kept_;
    bool offered_ = false;
};
