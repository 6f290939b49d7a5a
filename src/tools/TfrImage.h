#pragma once
// The image viewer: scanned pages of printed dictionaries beside the entry editors.
// The window exists from start-up to the end of the program and is shown on demand.
#include <QWidget>

class TfrImage;
extern TfrImage* frImage;

class TfrImage : public QWidget {
    Q_OBJECT
public:
    explicit TfrImage(QWidget* parent = nullptr);
    ~TfrImage() override { if (frImage == this) frImage = nullptr; }
    // Lets the viewer load its books and show itself (workspace action "loadBooks").
    void loadBooks();
    // Whether the viewer may close (the program's close asks it first).
    bool mayClose();
};
