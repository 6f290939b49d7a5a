#pragma once
// The disambiguation editor, three helpers of the entry editor on three pages: a
// grid for a disambiguation string (disambiguation.h) put back into the editor it came from, a
// node memo for the element last chosen in the entry viewer, and a searchable pick list that
// fills a drop-down field of another window.
// The window exists from start-up to the end of the program and is shown on demand.
#include "disambiguation.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTableWidget;
class QTabWidget;
class TfrPart;
extern TfrPart* frPart;

class TfrPart : public QWidget {
    Q_OBJECT
public:
    explicit TfrPart(QWidget* parent = nullptr);
    ~TfrPart() override;

    // ---- disambiguation ----
    // Opens the "Disambiguator" page on text (the selection of that editor's XML editor).
    void copySel2Disambiguator(const QString& editorCaption, const QString& text);
    void parseDisambiguatorString(const QString& s);
    // F1 … F5 in the string field: keep alternative row of the token under the caret.
    void disambiguateAtCaret(int row);
    // F8: links the token under the caret to the entry of editor window 1.
    void linkTokenAtCaret();
    // Replaces the selection of the editor it came from by the string; nothing when that
    // editor is gone.
    void returnDisambiguated2Editor();
    QString lastEditorCaption() const { return lastEditorCaption_; }

    // ---- pick list (the dictionary collector's language codes) ----
    // Shows the list page with its search field focused; a drop-down sender becomes the field
    // that F5 fills.
    void show_(QWidget* sender);
    // The items of the pick list.
    void setPickList(const QStringList& items);

    // ---- node memo ----
    // The markup of the element chosen in the entry viewer; shows the window when hidden.
    void showNode(const QString& xml);
    // Where the entry viewer plugs in: Up/Down in the memo step to the previous or next
    // numbered element (-1, +1); F5 writes the memo's text back (the text).
    std::function<void(int step)> onStepNode;
    std::function<void(const QString& text)> onWriteBackNode;

    QTabWidget* pcMain = nullptr;
    QLineEdit* Edit2 = nullptr;          // the disambiguation string
    QTableWidget* sg1 = nullptr;
    QPlainTextEdit* SynMemo1 = nullptr;  // node memo
    QLineEdit* Edit1 = nullptr;          // pick list search
    QListWidget* lb1 = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void showGrid();
    void gridChanged();
    void searchPick(bool fromSelected);

    DisambiguationGrid grid_;
    QString lastEditorCaption_;
    QPointer<QComboBox> cbc_;
};
