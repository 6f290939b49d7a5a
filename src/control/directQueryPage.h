#pragma once
// The control window's "Direct Query" page: a collection of hand-written XQuery templates;
// F5 sends the one around the caret to the editor numbered in "Target Editor ", whose result
// list gets the answer (logic in directQueries.h).
#include <QObject>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QWidget;
class TfrEditor;

class DirectQueryPage : public QObject {
    Q_OBJECT
public:
    // editorAt gives the editor window of slot 0-5 (nullptr when none).
    DirectQueryPage(std::function<TfrEditor*(int)> editorAt, QObject* parent);
    QWidget* widget() const { return page_; }
    // F5: false when there is no query at the caret or no editor with that number.
    bool sendQueryAtCaret();

    QLineEdit* edDirectQueryTargetEditor = nullptr;
    QPlainTextEdit* smDirectQuery = nullptr;   // the templates
    QPlainTextEdit* smDirectQueryURL = nullptr;  // the request address

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::function<TfrEditor*(int)> editorAt_;
    QWidget* page_ = nullptr;
};
