#pragma once
// One card of the sense editor: a small panel in its sense's colour with a symbol of its kind,
// the item's text, language and hint fields, a kind label and a close label. It can be dragged;
// the sense editor restacks the cards when a drag ends.
#include "senses.h"

#include <QFrame>
#include <QPoint>

class QComboBox;
class QLabel;
class QLineEdit;

class SenseCardPanel : public QFrame {
    Q_OBJECT
public:
    // scale: the screen's pixels per inch / 96.
    SenseCardPanel(const SenseCard& card, int rn, const QStringList& languages, double scale, QWidget* parent);

    CardKind kind() const { return kind_; }
    int rn() const { return rn_; }
    QColor colour() const { return colour_; }
    void setColour(const QColor& c);
    // The card's item as it stands in its fields.
    SenseCard card() const;
    QPoint pressedAt() const { return pressedAt_; }

    QLineEdit* edCit = nullptr;
    QLineEdit* edHint = nullptr;
    QComboBox* cbLang = nullptr;
    QLabel* st = nullptr;
    QLabel* lbMinus = nullptr;

signals:
    void closeClicked(int rn);
    void dragEnded();
    void doubleClicked(SenseCardPanel* card);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    CardKind kind_;
    int rn_;
    int origin_;  // the loaded item this card was read from, -1 for a new card
    double scale_;
    QColor colour_;
    bool moving_ = false;
    QPoint pressedAt_;
};
