#pragma once
// The word-form page of the browser window: tab-separated clipboard rows in a grid, turned
// into entry snippets with a template (logic in wordForms).
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

class WordFormPage : public QWidget {
    Q_OBJECT
public:
    explicit WordFormPage(QWidget* parent = nullptr);
    void fromClipboard();    // "From CB (F1)"
    void queryCell();        // F2 in the grid
    void createNoun();       // "Create noun (F3)"
    void createWordform();   // "Create Wordform (F4)"
    // The inflected forms of every row of the grid, one per line (insertWordForms of an editor).
    QString allWordforms() const;

    QTableWidget* sgWordForms = nullptr;
    QLineEdit* edLocation = nullptr;
    QLineEdit* edInformant = nullptr;
    QPlainTextEdit* smWordFormTemplate = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString cell(int column) const;
};
