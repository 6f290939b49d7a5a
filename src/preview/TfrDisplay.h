#pragma once
// The entry viewer: the current entry rendered through the dictionary's style.
// The window exists from start-up to the end of the program and is shown on demand.
#include <QWidget>

class TfrDisplay;
extern TfrDisplay* frDisplay;

class TfrDisplay : public QWidget {
    Q_OBJECT
public:
    explicit TfrDisplay(QWidget* parent = nullptr);
    ~TfrDisplay() override { if (frDisplay == this) frDisplay = nullptr; }
};
