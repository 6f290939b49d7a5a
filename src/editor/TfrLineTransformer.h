#pragma once
// The line transformer: replacement rules (lineRules) applied to the entry editor that opened
// it. F5 applies the caret line's rule to that editor's caret line, its selection or, with
// "(doc)", its whole entry. The rules are kept in "data/lineTransformer.xml".
// The window exists from start-up to the end of the program and is shown on demand.
#include <QPointer>
#include <QWidget>

class ActionHost;
class QPlainTextEdit;
class TfrLineTransformer;
extern TfrLineTransformer* frLineTransformer;

class TfrLineTransformer : public QWidget {
    Q_OBJECT
public:
    explicit TfrLineTransformer(QWidget* parent = nullptr);
    ~TfrLineTransformer() override;
    // Makes the editor whose entry text host edits the target and shows the window. host must
    // live as long as window.
    void show_(ActionHost* host, QWidget* window);
    // F5: applies the rule of the caret line to the target; false when there is none.
    bool applyCaretRule();
    QPlainTextEdit* smLines = nullptr;  // the rules

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString rulesFile() const;
    void saveRules();
    ActionHost* host_ = nullptr;
    QPointer<QWidget> window_;
};
