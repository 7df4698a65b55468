// Where maximising puts the main window, from the screen, its frame and where
// the window stands; and where a window place kept in the settings opens on
// the screens of this start.

#include "store/geometry/MaximisedPlacement.h"

#include <QTest>

#include <algorithm>

using vigilo::MaximisedClientGeometry;
using vigilo::OnScreenFramePosition;

class MaximisedPlacementTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placement_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("client");
        QTest::addColumn<int>("maxHeight");
        QTest::addColumn<QRect>("expected");

        const QMargins none;
        // With this frame the client is 4 + 4 = 8 narrower and 28 + 4 = 32 shorter than the frame.
        const QMargins titled(4, 28, 4, 4); // left, top (title bar), right, bottom
        // A maxHeight of 1200 is more than 1024, so the height is cut to the screen and the top
        // moves to 0; x and width are kept.
        QTest::newRow("no frame, grid taller than the screen")
            << QRect(0, 0, 1280, 1024) << none << QRect(300, 200, 520, 400) << 1200 << QRect(300, 0, 520, 1024);
        QTest::newRow("no frame, whole grid fits")
            << QRect(0, 0, 1280, 1024) << none << QRect(300, 200, 520, 400) << 690 << QRect(300, 0, 520, 690);
        // The top becomes 0 + 28 = 28 and the height 1024 − 28 − 4 = 992.
        QTest::newRow("title bar and borders count against the screen")
            << QRect(0, 0, 1280, 1024) << titled << QRect(300, 228, 520, 400) << 1200
            << QRect(300, 28, 520, 1024 - 32);
        QTest::newRow("title bar, whole grid fits")
            << QRect(0, 0, 1280, 1024) << titled << QRect(300, 228, 520, 400) << 690 << QRect(300, 28, 520, 690);
        // With available space starting at 32, the top is 32 + 28 = 60 and the height 992 − 32 =
        // 960.
        QTest::newRow("panel at the top of the screen")
            << QRect(0, 32, 1280, 992) << titled << QRect(300, 228, 520, 400) << 1200
            << QRect(300, 32 + 28, 520, 992 - 32);
        // Only the vertical placement changes; x stays at 1500 on the second screen.
        QTest::newRow("second screen to the right")
            << QRect(1280, 0, 1920, 1050) << titled << QRect(1500, 500, 520, 300) << 690
            << QRect(1500, 28, 520, 690);
        QTest::newRow("window already at the top keeps its place, grows")
            << QRect(0, 0, 1280, 800) << titled << QRect(10, 28, 520, 300) << 1200 << QRect(10, 28, 520, 800 - 32);
        // Placement never corrects x, even when the left edge is off the screen.
        QTest::newRow("left edge off the screen stays where it is")
            << QRect(0, 0, 1280, 1024) << titled << QRect(-40, 300, 520, 300) << 690 << QRect(-40, 28, 520, 690);
    }
    void placement()
    {
        QFETCH(QRect, available);
        QFETCH(QMargins, frame);
        QFETCH(QRect, client);
        QFETCH(int, maxHeight);
        QFETCH(QRect, expected);
        const QRect placed = MaximisedClientGeometry(available, frame, client, maxHeight);
        QCOMPARE(placed, expected);
        // The frame around it stays on the screen's available height.
        QVERIFY(placed.top() - frame.top() >= available.top());
        QVERIFY(placed.bottom() + frame.bottom() <= available.bottom());
    }

    void keptPlace_data()
    {
        QTest::addColumn<QList<QRect>>("screens"); // available areas
        QTest::addColumn<QPoint>("kept");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QPoint>("expected");

        const QList<QRect> laptop{QRect(0, 0, 1280, 800)};
        const QList<QRect> panelTop{QRect(0, 30, 1280, 770)};
        const QList<QRect> sideBySide{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
        const QList<QRect> shortLeft{QRect(-1280, 0, 1280, 720), QRect(0, 0, 1920, 1080)};
        const QSize window(519, 325);

        QTest::newRow("on the screen stays") << laptop << QPoint(200, 80) << window << QPoint(200, 80);
        QTest::newRow("body below the screen, title bar on it, stays")
            << laptop << QPoint(200, 700) << window << QPoint(200, 700);
        // With caption 20 on an 800-high screen, a top at 780 puts the last caption row at 799,
        // still on the screen.
        QTest::newRow("title bar at the very bottom stays") << laptop << QPoint(0, 780) << window << QPoint(0, 780);
        // A top at 781 puts the last caption row at 800, off the screen, so y becomes 800 − 325 =
        // 475.
        QTest::newRow("title bar a pixel below the bottom moves up")
            << laptop << QPoint(0, 781) << window << QPoint(0, 800 - 325);
        // Both coordinates are clamped: x = 1280 − 519 = 761 and y = 800 − 325 = 475.
        QTest::newRow("kept on a larger screen, whole window fits after")
            << laptop << QPoint(1500, 900) << window << QPoint(1280 - 519, 800 - 325);
        QTest::newRow("above the top") << laptop << QPoint(300, -5) << window << QPoint(300, 0);
        QTest::newRow("under a panel at the top") << panelTop << QPoint(300, 10) << window << QPoint(300, 30);
        QTest::newRow("partly off the left edge") << laptop << QPoint(-60, 200) << window << QPoint(0, 200);
        QTest::newRow("partly off the right edge") << laptop << QPoint(1000, 200) << window << QPoint(1280 - 519, 200);
        // A 900-high frame cannot fit into 800, so its title bar goes to the screen's top, y 0.
        QTest::newRow("frame taller than the screen: title bar at its top")
            << laptop << QPoint(100, 790) << QSize(519, 900) << QPoint(100, 0);
        QTest::newRow("frame larger than the screen: at its top left")
            << QList<QRect>{QRect(0, 0, 400, 300)} << QPoint(50, 10) << window << QPoint(0, 0);
        QTest::newRow("across two screens side by side stays")
            << sideBySide << QPoint(1100, 100) << window << QPoint(1100, 100);
        // Only the laptop remains; x −1500 is clamped to its left edge, 0, and y stays.
        QTest::newRow("second screen gone: onto the nearest")
            << laptop << QPoint(-1500, 300) << window << QPoint(0, 300);
        // The window spans y 900–1224, which shares no rows with the left screen (0–719); on the
        // right screen it covers 219 × 180, so it goes there, to x 0 and y 1080 − 325 = 755.
        QTest::newRow("below the shorter screen: onto the one it shares most with")
            << shortLeft << QPoint(-300, 900) << window << QPoint(0, 1080 - 325);
        // x −600 to −82 lies inside the left screen only, so the window moves up onto it: y = 720
        // − 325 = 395.
        QTest::newRow("below the shorter screen, mostly on it: up onto it")
            << shortLeft << QPoint(-600, 710) << window << QPoint(-600, 720 - 325);
        QTest::newRow("no screens known: unchanged") << QList<QRect>{} << QPoint(5000, 5000) << window
                                                    << QPoint(5000, 5000);
    }
    void keptPlace()
    {
        QFETCH(QList<QRect>, screens);
        QFETCH(QPoint, kept);
        QFETCH(QSize, frame);
        QFETCH(QPoint, expected);
        const int caption = 20;
        const QPoint placed = OnScreenFramePosition(screens, kept, frame, caption);
        QCOMPARE(placed, expected);
        // Opened there, the title bar's start, where the window menu is, is
        // on a screen.
        if (!screens.isEmpty()) {
            const bool reachable = std::any_of(screens.begin(), screens.end(), [&](const QRect &s) {
                // The title bar's first and last rows at its left end must both lie on the same
                // screen.
                return s.contains(placed) && s.contains(placed + QPoint(0, caption - 1));
            });
            QVERIFY(reachable);
        }
        // Opened again there, it stays.
        QCOMPARE(OnScreenFramePosition(screens, placed, frame, caption), placed);
    }
};

QTEST_GUILESS_MAIN(MaximisedPlacementTest)
#include "MaximisedPlacementTest.moc"
