/*
 * Builds one draggable card widget from a SenseCard and reads it back. The constructor lays out
 * its fields at sizes multiplied by scale, adding the language box only for kinds that have a
 * language and the hint field only for translations. card() returns those fields plus colour, the
 * panel's current x and origin, so where the card was dragged to flows into SenseCard::left.
 * Press, move and release drag the panel inside its parent and then signal dragEnded. A release on
 * the close label is caught by the event filter and signals closeClicked with rn.
 */
#include "senseCardPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

SenseCardPanel::SenseCardPanel(const SenseCard& card, int rn, const QStringList& languages, double scale, QWidget* parent)
    : QFrame(parent), kind_(card.kind), rn_(rn), origin_(card.origin), scale_(scale)
{
    setObjectName(QStringLiteral("card%1").arg(rn));
    // Rounds to nearest. At scale 1.25 the width 273 becomes 341 and the height 48 becomes 60.
    auto s = [scale](int v) { return int(v * scale + 0.5); };
    resize(s(273), s(48));
    setFrameShape(QFrame::Box);
    // Without auto-fill, the Window colour that setColour puts in the palette would not be
    // painted.
    setAutoFillBackground(true);
    setColour(card.colour);

    edCit = new QLineEdit(card.text, this);
    edCit->setObjectName(QStringLiteral("edCit"));
    edCit->setGeometry(s(20), s(21), s(100), edCit->sizeHint().height());
    // With the cursor at 0, the narrow field shows the start of a long text rather than its end.
    edCit->setCursorPosition(0);
    if (hasLanguage(kind_)) {
        cbLang = new QComboBox(this);
        cbLang->setObjectName(QStringLiteral("cbLang"));
        cbLang->setEditable(true);
        cbLang->addItems(languages);
        cbLang->setCurrentText(card.lang);
        cbLang->setGeometry(s(123), s(21), s(45), s(25));
    }
    if (kind_ == CardKind::Translation) {
        edHint = new QLineEdit(card.hint, this);
        edHint->setObjectName(QStringLiteral("edHint"));
        // The hint field runs from s(170) to 3 pixels short of the right edge, so it takes
        // whatever width the scaled card leaves over.
        edHint->setGeometry(s(170), s(21), width() - 3 - s(170), edHint->sizeHint().height());
        edHint->setPlaceholderText(QStringLiteral("hint"));
    }
    lbMinus = new QLabel(QStringLiteral(" X "), this);
    lbMinus->setObjectName(QStringLiteral("lbMinus"));
    lbMinus->setStyleSheet(QStringLiteral("QLabel { background: white; color: red; border: 1px inset gray; }"));
    // Pinned to the top-right corner: its right edge sits 4 pixels in from the panel's edge, and y
    // stays at 2 unscaled.
    lbMinus->setGeometry(width() - 4 - s(20), 2, s(20), s(14));
    lbMinus->setAlignment(Qt::AlignCenter);
    lbMinus->setToolTip(QStringLiteral("Remove this card"));
    // The label's events pass through this panel's eventFilter, which turns a release on the label
    // into closeClicked.
    lbMinus->installEventFilter(this);
    st = new QLabel(cardLabel(kind_), this);
    st->setObjectName(QStringLiteral("st"));
    QFont f = st->font();
    f.setPointSize(8);
    st->setFont(f);
    st->setStyleSheet(QStringLiteral("QLabel { background: #FFFFB9; color: black; }"));
    st->move(s(20), s(2));
    st->setFixedHeight(s(14));
    st->adjustSize();
}

void SenseCardPanel::setColour(const QColor& c)
{
    // The colour is kept in colour_ as well as in the palette, because card() reports colour_.
    colour_ = c;
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
    update();
}

SenseCard SenseCardPanel::card() const
{
    SenseCard c;
    c.kind = kind_;
    c.text = edCit->text();
    // Fields that were never created read as empty: Example cards have no language box, and only
    // Translation cards have a hint field.
    c.lang = cbLang ? cbLang->currentText() : QString();
    c.hint = edHint ? edHint->text() : QString();
    c.colour = colour_;
    // left is the panel's x in its parent at the time of the call, so it reflects any drag.
    c.left = x();
    c.origin = origin_;
    return c;
}

void SenseCardPanel::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    // The symbol of the kind, top left.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    auto s = [this](int v) { return int(v * scale_ + 0.5); };
    // box is scaled, but the Translation bar and the Domain height are fixed pixel sizes; of the
    // Domain rectangle only the width scales.
    const QRect box(4, 4, s(15), s(15));
    switch (kind_) {
    case CardKind::Translation:
        p.setBrush(QColor(Qt::blue));
        p.drawRoundedRect(QRect(5, 4, 9, 30), 4, 4);
        break;
    case CardKind::Arguments:
        p.setBrush(Qt::white);
        p.drawEllipse(box);
        break;
    case CardKind::Domain:
        p.setBrush(QColor(0xFF, 0x80, 0x00));
        p.drawRect(QRect(4, 4, s(15), 35));
        break;
    case CardKind::Definition:
        p.setBrush(QColor(0x00, 0x80, 0x00));
        p.drawEllipse(box);
        break;
    case CardKind::Example:
        p.setBrush(QColor(0x80, 0x80, 0x80));
        p.drawEllipse(box);
        break;
    }
}

void SenseCardPanel::mousePressEvent(QMouseEvent* e)
{
    moving_ = true;
    // The grab point is in panel coordinates. Each move shifts the panel by the cursor's offset
    // from this point, which keeps the point under the cursor.
    pressedAt_ = e->position().toPoint();
    // Raising the panel lets a dragged card draw above the other cards.
    raise();
}

void SenseCardPanel::mouseMoveEvent(QMouseEvent* e)
{
    if (!moving_ || !(e->buttons() & Qt::LeftButton))
        return;
    const QPoint d = e->position().toPoint() - pressedAt_;
    // Each axis is checked on its own. A step that would take x or y to 0 or below leaves that
    // coordinate as it is, while the other axis still follows the cursor.
    const int nx = x() + d.x(), ny = y() + d.y();
    move(nx > 0 ? nx : x(), ny > 0 ? ny : y());
}

void SenseCardPanel::mouseReleaseEvent(QMouseEvent*)
{
    // Only a release that follows a press on the panel itself ends a drag and emits dragEnded.
    if (!moving_)
        return;
    moving_ = false;
    emit dragEnded();
}

void SenseCardPanel::mouseDoubleClickEvent(QMouseEvent* e)
{
    // pressedAt_ is set before the signal so that a receiver can read the click point through
    // pressedAt().
    pressedAt_ = e->position().toPoint();
    emit doubleClicked(this);
}

bool SenseCardPanel::eventFilter(QObject* o, QEvent* e)
{
    // The release is consumed, so the label does nothing else with it; all other events and
    // objects go on to QFrame.
    if (o == lbMinus && e->type() == QEvent::MouseButtonRelease) {
        emit closeClicked(rn_);
        return true;
    }
    return QFrame::eventFilter(o, e);
}
