#pragma once
// The disambiguation editor.
// The window exists from start-up to the end of the program and is shown on demand.
#include <QWidget>

class TfrPart;
extern TfrPart* frPart;

class TfrPart : public QWidget {
    Q_OBJECT
public:
    explicit TfrPart(QWidget* parent = nullptr);
    ~TfrPart() override { if (frPart == this) frPart = nullptr; }
};
