#pragma once
// The quick query window with its concordances.
// The window exists from start-up to the end of the program and is shown on demand.
#include <QWidget>

class TfrQuickQuery;
extern TfrQuickQuery* frQuickQuery;

class TfrQuickQuery : public QWidget {
    Q_OBJECT
public:
    explicit TfrQuickQuery(QWidget* parent = nullptr);
    ~TfrQuickQuery() override { if (frQuickQuery == this) frQuickQuery = nullptr; }
};
