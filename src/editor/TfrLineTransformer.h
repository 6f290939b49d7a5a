#pragma once
// The line transformer: replacement rules applied to the entry editor's text.
// The window exists from start-up to the end of the program and is shown on demand.
#include <QWidget>

class TfrLineTransformer;
extern TfrLineTransformer* frLineTransformer;

class TfrLineTransformer : public QWidget {
    Q_OBJECT
public:
    explicit TfrLineTransformer(QWidget* parent = nullptr);
    ~TfrLineTransformer() override { if (frLineTransformer == this) frLineTransformer = nullptr; }
};
