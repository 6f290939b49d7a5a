#pragma once
// The editor's "Actions" page: the Persian lemma list and verb form generators over the entries of
// the result list. The page knows nothing of the server or the editor window: the editor hands it
// the functions that list the result items, read one entry, give the current text and the paths.
#include <QWidget>
#include <functional>

class QCheckBox;
class QLineEdit;

class PersianListsPage : public QWidget {
    Q_OBJECT
public:
    struct Host {
        std::function<QStringList()> itemIds;                  // ids of the result list items, in order
        std::function<QString(const QString& id)> readEntry;  // one entry from the server (throws HttpError)
        std::function<QString()> currentText;                 // the entry in the editor
        std::function<QString()> tempPath;                    // the profile's folder for generated files
        std::function<QString()> table;                       // the dictionary's table name
        std::function<void(int done, int count)> progress;    // the log window's progress bar
        std::function<void(const QString&)> log;              // a log line
    };
    explicit PersianListsPage(Host host, QWidget* parent = nullptr);

    QLineEdit* edLemmaPath = nullptr;
    QLineEdit* edVerbPath = nullptr;
    QCheckBox* cbNormaliseYe = nullptr;
    QCheckBox* cbRawData2Clipboard = nullptr;
    QCheckBox* cbIgnoreInformal = nullptr;
    QLineEdit* edStatus = nullptr;

    // The three buttons; false when the run stopped on a request error or a file was not written.
    bool createLemmaList();
    bool getSingleItem();
    bool createVerbs();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads every listed entry and hands it to each; false when a read failed (shown to the user).
    bool forEachEntry(const std::function<void(const QString& text)>& each);
    // False when fn exists and the user does not want it overwritten.
    bool mayWrite(const QString& fn);

    Host host_;
};
