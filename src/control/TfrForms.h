#pragma once
// The window switcher: a small bar with a button for each open editor and for every tool
// window. Dragging its title panel moves it; the control window follows below it.
#include <QWidget>
#include <array>

class QLabel;
class QPushButton;

class TfrForms : public QWidget {
    Q_OBJECT
public:
    explicit TfrForms(QWidget* parent = nullptr);
    ~TfrForms() override;

    // The button of editor slot i: visible with caption as hint, or hidden.
    void setEditorButton(int i, const QString& caption, bool visible);
    QPushButton* editorButton(int i) const { return m_editorButtons[i]; }
    // Shows "Loc. Basex" only when the start script exists.
    void updateLocalServerButton();
    // The switcher's button with that caption (tests and key handling).
    QPushButton* button(const QString& caption) const;

    QLabel* pnTitle = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void fitToButtons();
    void placeControlBelow();
    std::array<QPushButton*, 6> m_editorButtons{};
    QList<QPushButton*> m_buttons;
    bool m_activated = false;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

extern TfrForms* frForms;
