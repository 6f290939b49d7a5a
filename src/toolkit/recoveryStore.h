#pragma once
// Unsaved text kept on disk, so that a crash or a killed program loses nothing. Every editor that
// holds typed text keeps one file in the user's own recovery folder
// ("<user data folder>/<program>/recovery", open to the user only), written atomically within a
// second of a change and removed as soon as the text is saved or dropped. Files are named by a
// token drawn afresh for each run of the program: a file is live while the run that wrote it
// runs, files of runs that ended are offered again, and a run removes only files it wrote itself
// or the user answered for.
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

struct KeptText {
    QString path;                 // the file it came from (empty for a text not yet written)
    QString kind;                 // the editor that kept it ("entry", "page", "text", "tokens", "metafile")
    QMap<QString, QString> about; // what the text belongs to, in the editor's own words (XML names as keys)
    QDateTime when;               // when it was written
    QString text;                 // the unsaved text
};

namespace recovery {

// The token of this run (the first part of the names of its files).
QString runToken();
// The folder of the recovery files, created on first use with access for the user only. Empty,
// with the reason in *error, when the folder is not the user's own: another owner, access for
// others, or not a plain folder. Nothing is kept then.
QString folder(QString* error = nullptr);
// The files that runs which ended left behind for kind, whose about has every pair of about;
// oldest first. Files not owned by the user are ignored.
QList<KeptText> leftBehind(const QString& kind, const QMap<QString, QString>& about = {});
// Removes the file of t.
void forget(const KeptText& t);
// Asks "Unsaved text of NAME from DATE was recovered. Open it?" for t; true for Yes.
bool ask(const KeptText& t, const QString& name);
// Asks for each file left behind, oldest first: "Unsaved text of NAME from DATE was recovered.
// Open it?", NAME given by name. A No removes the file; the first Yes ends the questions and
// returns that text (its file is the caller's to forget once the text is safe elsewhere).
std::optional<KeptText> offer(const QString& kind, const QMap<QString, QString>& about,
                              const std::function<QString(const KeptText&)>& name);

} // namespace recovery

// Keeps one editor's file in step with its text. snapshot gives the unsaved text and what it
// belongs to, or nothing when there is none (then the file goes).
class TextKeeper : public QObject {
public:
    using Snapshot = std::function<std::optional<KeptText>()>;
    TextKeeper(QObject* parent, const QString& kind, Snapshot snapshot);
    // The text changed: it is written within a second.
    void changed();
    // Writes or removes the file now.
    void sync();
    // The file's name in the recovery folder.
    QString path() const { return path_; }

private:
    QString kind_;
    Snapshot snapshot_;
    QString path_;
    QTimer timer_;
};
