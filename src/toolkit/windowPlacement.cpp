#include "windowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kGap = 4;  // a little room between neighbouring windows

struct Candidate {
    QRect rect;
    bool clear = false;  // covers none of the windows to avoid
    int order = 0;
};

// The free strip of screen on one side of the opener.
QRect sideStrip(const QRect& opener, const QRect& screen, int side)
{
    switch (side) {
    case 0:  // right
        return QRect(QPoint(opener.right() + 1 + kGap, screen.top()), screen.bottomRight());
    case 1:  // below
        return QRect(QPoint(screen.left(), opener.bottom() + 1 + kGap), screen.bottomRight());
    case 2:  // left
        return QRect(screen.topLeft(), QPoint(opener.left() - 1 - kGap, screen.bottom()));
    default:  // above
        return QRect(screen.topLeft(), QPoint(screen.right(), opener.top() - 1 - kGap));
    }
}

// The window in a strip: as large as wanted allows, next to the opener, aligned with its top
// (beside) or its left edge (below, above) where the strip allows.
QRect inStrip(const QRect& strip, const QRect& opener, const QSize& wanted, int side)
{
    const QSize size = wanted.boundedTo(strip.size());
    QRect r(QPoint(0, 0), size);
    const bool horizontal = side == 0 || side == 2;
    const int x = horizontal ? (side == 0 ? strip.left() : strip.right() - size.width() + 1) : opener.left();
    const int y = horizontal ? opener.top() : (side == 1 ? strip.top() : strip.bottom() - size.height() + 1);
    r.moveTo(std::clamp(x, strip.left(), strip.right() - size.width() + 1),
             std::clamp(y, strip.top(), strip.bottom() - size.height() + 1));
    return r;
}

// The largest part of r that keeps clear of a (cut off on one of the four sides), when that part
// is still at least least; r itself otherwise.
QRect carve(const QRect& r, const QRect& a, const QSize& least)
{
    if (!r.intersects(a))
        return r;
    QRect parts[4] = {r, r, r, r};
    parts[0].setRight(a.left() - 1 - kGap);
    parts[1].setLeft(a.right() + 1 + kGap);
    parts[2].setBottom(a.top() - 1 - kGap);
    parts[3].setTop(a.bottom() + 1 + kGap);
    QRect best = r;
    qint64 bestArea = -1;
    for (const QRect& p : parts) {
        if (p.width() < least.width() || p.height() < least.height())
            continue;
        const qint64 area = qint64(p.width()) * p.height();
        if (area > bestArea) {
            best = p;
            bestArea = area;
        }
    }
    return best;
}

} // namespace

QRect besideRect(const QRect& opener, const QSize& wanted, const QSize& minimum, const QRect& screen,
                 const QList<QRect>& avoid)
{
    const QSize want = wanted.boundedTo(screen.size());
    const QSize least = minimum.boundedTo(want);
    QList<Candidate> fits;
    for (int side = 0; side < 4; ++side) {
        const QRect strip = sideStrip(opener, screen, side);
        if (strip.width() < least.width() || strip.height() < least.height())
            continue;
        Candidate c{inStrip(strip, opener, want, side), true, side};
        for (const QRect& a : avoid)
            c.rect = carve(c.rect, a, least);
        for (const QRect& a : avoid)
            c.clear = c.clear && !c.rect.intersects(a);
        fits.append(c);
    }
    if (fits.isEmpty()) {
        // No room beside it: right of the opener as far as the screen lets the window go.
        QRect r(QPoint(0, 0), want);
        r.moveTo(std::clamp(opener.right() + 1 + kGap, screen.left(), screen.right() - want.width() + 1),
                 std::clamp(opener.top(), screen.top(), screen.bottom() - want.height() + 1));
        return r;
    }
    const auto area = [](const QRect& r) { return qint64(r.width()) * r.height(); };
    return std::min_element(fits.begin(), fits.end(),
                            [&](const Candidate& a, const Candidate& b) {
                                if (a.clear != b.clear)
                                    return a.clear;
                                if (area(a.rect) != area(b.rect))
                                    return area(a.rect) > area(b.rect);
                                return a.order < b.order;
                            })
        ->rect;
}

void placeBeside(QWidget* window, const QWidget* opener, const QList<const QWidget*>& avoid)
{
    if (!window || !opener)
        return;
    const QScreen* screen = opener->screen() ? opener->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame a window manager adds, as the opener shows it (none without a window manager).
    const QSize frame = opener->frameGeometry().size() - opener->geometry().size();
    QList<QRect> taken;
    for (const QWidget* w : avoid) {
        if (w && w != window && w->isVisible())
            taken.append(w->frameGeometry());
    }
    const QSize minimum = window->minimumSizeHint().expandedTo(window->minimumSize()).expandedTo(QSize(1, 1));
    const QRect r = besideRect(opener->frameGeometry(), window->size() + frame, minimum + frame,
                               screen->availableGeometry(), taken);
    window->resize(r.size() - frame);
    window->move(r.topLeft());
}
