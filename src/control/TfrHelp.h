#pragma once
// The help window: the user manual.
// The window exists from start-up to the end of the program and is shown on demand.
#include <QWidget>

class TfrHelp;
extern TfrHelp* frHelp;

class TfrHelp : public QWidget {
    Q_OBJECT
public:
    explicit TfrHelp(QWidget* parent = nullptr);
    ~TfrHelp() override { if (frHelp == this) frHelp = nullptr; }
    // Shows the manual page url.
    void showPage(const QString& url);
    QString currentPage() const { return m_page; }
private:
    QString m_page;
};
