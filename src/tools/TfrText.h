#pragma once
// The text editor for source texts.
// The window exists from start-up to the end of the program and is shown on demand.
#include <QWidget>

class TfrText;
extern TfrText* frText;

class TfrText : public QWidget {
    Q_OBJECT
public:
    explicit TfrText(QWidget* parent = nullptr);
    ~TfrText() override { if (frText == this) frText = nullptr; }
    // Whether the text editor may close (the program's close asks it).
    bool mayClose();
};
