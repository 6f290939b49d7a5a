#pragma once
// The sense editor.
// The window exists from start-up to the end of the program and is shown on demand.
#include <QWidget>

class TfrSenseEditor;
extern TfrSenseEditor* frSenseEditor;

class TfrSenseEditor : public QWidget {
    Q_OBJECT
public:
    explicit TfrSenseEditor(QWidget* parent = nullptr);
    ~TfrSenseEditor() override { if (frSenseEditor == this) frSenseEditor = nullptr; }
};
