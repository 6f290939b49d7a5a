#pragma once
// The dictionary collector browser.
// The window exists from start-up to the end of the program and is shown on demand.
#include <QWidget>

class TfrExternalBrowser;
extern TfrExternalBrowser* frExternalBrowser;

class TfrExternalBrowser : public QWidget {
    Q_OBJECT
public:
    explicit TfrExternalBrowser(QWidget* parent = nullptr);
    ~TfrExternalBrowser() override { if (frExternalBrowser == this) frExternalBrowser = nullptr; }
};
