// First placement of a window beside the one that opened it: inside the screen, not over the
// opener, clear of other windows when there is room.
#include "windowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

// readable rectangles in failures
static void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

// besideRect depends only on its arguments, so each case is checked exactly against a fixed
// 1400x900 screen.
TEST(BesideRect, insideTheScreenAndNotOverTheOpener)
{
    const QRect screen(0, 0, 1400, 900);
    // Every placement leaves a 4-pixel gap. In the first case the opener's right edge is x 849, so
    // the window starts at 854. In the second case only 1400 - 854 = 546 pixels are left, so the
    // window is shrunk to 546 wide rather than moved over the opener, though its minimum is 500.
    // The avoid case narrows 300 to 280 to end 4 pixels before x 285, and drops below the opener
    // to y 405.
    const struct {
        const char* what;
        QRect opener;
        QSize wanted, minimum;
        QList<QRect> avoid;
        QRect expected;
    } cases[] = {
        {"room on the right", {0, 90, 850, 550}, {500, 400}, {200, 200}, {}, {854, 90, 500, 400}},
        {"right too narrow: shrunk there rather than put over the opener",
         {0, 90, 850, 550}, {1100, 720}, {500, 300}, {}, {854, 90, 546, 720}},
        {"opener on the right of the screen: to its left", {900, 10, 500, 600}, {400, 300}, {100, 100}, {}, {496, 10, 400, 300}},
        {"a window to avoid on the right: below it, narrowed to keep clear", {1, 1, 280, 400}, {300, 400}, {100, 100},
         {{285, 1, 500, 808}}, {1, 405, 280, 400}},
        {"no room for the minimum anywhere: right of the opener, moved into the screen",
         {100, 100, 1200, 700}, {600, 500}, {400, 300}, {}, {800, 100, 600, 500}},
        {"wanted larger than the screen", {0, 0, 10, 10}, {3000, 2000}, {10, 10}, {}, {14, 0, 1386, 900}},
    };
    // Each result must match exactly and also lie wholly inside the screen.
    for (const auto& c : cases) {
        const QRect r = besideRect(c.opener, c.wanted, c.minimum, screen, c.avoid);
        EXPECT_EQ(r, c.expected) << c.what;
        EXPECT_TRUE(screen.contains(r)) << c.what;
    }
    // every case with room for the minimum keeps the opener uncovered
    for (const auto& c : cases) {
        const QRect r = besideRect(c.opener, c.wanted, c.minimum, screen, c.avoid);
        // The case is picked out by its label: there the window spans x 800 to 1399 and overlaps
        // the opener's 100 to 1299, as the case expects.
        if (QString::fromLatin1(c.what).startsWith(QLatin1String("no room")))
            continue;
        EXPECT_FALSE(r.intersects(c.opener)) << c.what;
    }
}

// Uses the real primary screen. The opener takes a third of its width, and a small window sits 5
// pixels to the opener's right, so the new window must clear both and still fit.
TEST(PlaceBeside, aNewWindowOpensBesideItsOpenerOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget opener;
    opener.setGeometry(screen.left() + 10, screen.top() + 10, screen.width() / 3, screen.height() / 2);
    opener.show();
    QWidget other;
    other.setGeometry(opener.geometry().right() + 5, opener.y(), 50, 50);
    other.show();
    QWidget window;
    window.resize(screen.width() / 3, screen.height() / 3);
    placeBeside(&window, &opener, {&other});
    window.show();
    // frameGeometry is compared, so the window frame counts towards staying inside the screen and
    // clear of the others.
    EXPECT_TRUE(screen.contains(window.frameGeometry()));
    EXPECT_FALSE(window.frameGeometry().intersects(opener.frameGeometry()));
    EXPECT_FALSE(window.frameGeometry().intersects(other.frameGeometry()));
    // Enough room is left on the right that placeBeside must not shrink the window.
    EXPECT_EQ(window.size(), QSize(screen.width() / 3, screen.height() / 3));
}
