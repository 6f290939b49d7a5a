#pragma once
// The token detail window of the corpus token editor.
// The window exists from start-up to the end of the program and is shown on demand.
#include <QWidget>

class TfrTokenDetail;
extern TfrTokenDetail* frTokenDetail;

class TfrTokenDetail : public QWidget {
    Q_OBJECT
public:
    explicit TfrTokenDetail(QWidget* parent = nullptr);
    ~TfrTokenDetail() override { if (frTokenDetail == this) frTokenDetail = nullptr; }
};
