// Where a window stands on its screen: the frame moved the least way onto
// the available area, and no larger than it.

#include "store/geometry/ScreenFit.h"

#include <QTest>

using vigilo::FitFrameOnScreen;

class ScreenFitTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fit_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("expected");

        // 1366 × 768 with the task bar (40 px) at the foot.
        const QRect laptop(0, 0, 1366, 728);
        QTest::newRow("fits: stays") << laptop << QRect(100, 50, 600, 400) << QRect(100, 50, 600, 400);
        QTest::newRow("centred on a main window at the left edge")
            << laptop << QRect(-59, 120, 700, 500) << QRect(0, 120, 700, 500);
        QTest::newRow("under the task bar: moved up")
            << laptop << QRect(300, 500, 640, 300) << QRect(300, 428, 640, 300);
        QTest::newRow("off the right and the top")
            << laptop << QRect(1200, -30, 400, 300) << QRect(966, 0, 400, 300);
        QTest::newRow("taller than the screen: as tall as it, at its top")
            << laptop << QRect(200, 40, 975, 825) << QRect(200, 0, 975, 728);
        QTest::newRow("wider and taller") << laptop << QRect(-10, -10, 2000, 900) << QRect(0, 0, 1366, 728);
        // A second screen to the right, its task bar at the top.
        QTest::newRow("second screen") << QRect(1366, 30, 1920, 1050) << QRect(1300, 0, 800, 600)
                                       << QRect(1366, 30, 800, 600);
        QTest::newRow("no screen: left alone") << QRect() << QRect(-59, 0, 700, 500) << QRect(-59, 0, 700, 500);
    }
    void fit()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, frame);
        QFETCH(QRect, expected);
        QCOMPARE(FitFrameOnScreen(available, frame), expected);
    }
};

QTEST_GUILESS_MAIN(ScreenFitTest)
#include "ScreenFitTest.moc"
