#pragma once
// The document window: edits the TEI page document (or any XML file) line by line, fills in
// values at an XPath and follows the page images.
#include "scanDocument.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QsciScintilla;
class TfrImage;

class TfrMetafile : public QWidget {
    Q_OBJECT
public:
    explicit TfrMetafile(QWidget* parent = nullptr);

    // The viewer that "<-- Prev" and "Next -->" drive.
    void setViewer(TfrImage* viewer) { viewer_ = viewer; }

    // Puts a new document into the editor under the file name fn (nothing is written yet).
    void setDocument(const QString& text, const QString& fn);
    // Asks before unsaved text would be lost; true when the text may go.
    bool mayDiscardText();
    // Sets the facs values that name renamed files (old name -> new name) to the new names;
    // returns how many were set. The text then waits to be saved.
    int followRenames(const QHash<QString, QString>& renamed);
    // At start: opens the remembered file's folder's "XYZ.xml" when it exists.
    bool loadStartDocument();
    // "Save doc": writes the text to the file in "Filename " when it is well-formed.
    bool saveDoc();
    // Double click on "Filename ": choose a file; a new one is loaded.
    void chooseFile();
    // "Assign From act. pos" from the caret line on.
    void assignFromActPos();
    // The choice of a value sets the increment.
    void valueChosen(const QString& value);
    // "Next char."
    void nextValueChar();
    // Selects the first line that contains s; false when there is none.
    bool selectLineContaining(const QString& s);

    IncMode incMode() const;
    void setIncMode(IncMode m);
    QString text() const;
    void storeSettings();

    QsciScintilla* smMeta = nullptr;
    QLineEdit* edFilename = nullptr;
    QPushButton* btSaveDoc = nullptr;
    QLineEdit* edXPath = nullptr;
    QComboBox* cbValue = nullptr;
    QRadioButton* rbIncOne = nullptr;
    QRadioButton* rbNoInc = nullptr;
    QRadioButton* rbIncTwo = nullptr;
    QPushButton* btAssign = nullptr;
    QPushButton* btPrev = nullptr;
    QPushButton* btNext = nullptr;
    QPushButton* btNextChar = nullptr;

signals:
    // The caret line names an image in its facs attribute.
    void facsFound(const QString& fileName);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QPointer<TfrImage> viewer_;
    QString savedText_; // the text as last loaded, saved or made
    class WindowRecovery* recovery_ = nullptr; // the unsaved text, kept for a crash
};

extern TfrMetafile* frMetafile;
