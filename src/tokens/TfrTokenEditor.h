#pragma once
// The corpus token editor.
// The window exists from start-up to the end of the program and is shown on demand.
#include <QWidget>

class TfrTokenEditor;
extern TfrTokenEditor* frTokenEditor;

class TfrTokenEditor : public QWidget {
    Q_OBJECT
public:
    explicit TfrTokenEditor(QWidget* parent = nullptr);
    ~TfrTokenEditor() override { if (frTokenEditor == this) frTokenEditor = nullptr; }
    // Whether the token editor may close (the program's close asks it).
    bool mayClose();
};
