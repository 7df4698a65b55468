// Where maximising puts the main window, from the screen, its frame and where
// the window stands.

#include "store/MaximisedPlacement.h"

#include <QTest>

using vigilo::MaximisedClientGeometry;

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
        const QMargins titled(4, 28, 4, 4); // left, top (title bar), right, bottom
        QTest::newRow("no frame, grid taller than the screen")
            << QRect(0, 0, 1280, 1024) << none << QRect(300, 200, 520, 400) << 1200 << QRect(300, 0, 520, 1024);
        QTest::newRow("no frame, whole grid fits")
            << QRect(0, 0, 1280, 1024) << none << QRect(300, 200, 520, 400) << 690 << QRect(300, 0, 520, 690);
        QTest::newRow("title bar and borders count against the screen")
            << QRect(0, 0, 1280, 1024) << titled << QRect(300, 228, 520, 400) << 1200
            << QRect(300, 28, 520, 1024 - 32);
        QTest::newRow("title bar, whole grid fits")
            << QRect(0, 0, 1280, 1024) << titled << QRect(300, 228, 520, 400) << 690 << QRect(300, 28, 520, 690);
        QTest::newRow("panel at the top of the screen")
            << QRect(0, 32, 1280, 992) << titled << QRect(300, 228, 520, 400) << 1200
            << QRect(300, 32 + 28, 520, 992 - 32);
        QTest::newRow("second screen to the right")
            << QRect(1280, 0, 1920, 1050) << titled << QRect(1500, 500, 520, 300) << 690
            << QRect(1500, 28, 520, 690);
        QTest::newRow("window already at the top keeps its place, grows")
            << QRect(0, 0, 1280, 800) << titled << QRect(10, 28, 520, 300) << 1200 << QRect(10, 28, 520, 800 - 32);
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
};

QTEST_GUILESS_MAIN(MaximisedPlacementTest)
#include "MaximisedPlacementTest.moc"
