#include "widgets/WindowFrame.h"

#include <QTest>
#include <QWidget>

using namespace vigilo;

namespace {

// The initial settings dialog's client size and its OK button (client
// coordinates), the class-size list's and the page-name dialog's sizes.
constexpr QSize kSettingsSize(257, 167);
const QRect kSettingsOk(40, 136, 75, 25);
constexpr QSize kClassSizesSize(466, 154);
constexpr QSize kPageNameSize(260, 96);

QRect framedAt(const QPoint &framePos, const QSize &clientSize, const QMargins &margins)
{
    return frame::around(frame::clientFor(framePos, clientSize, margins), margins);
}

} // namespace

class WindowFrameTest : public QObject {
    Q_OBJECT
private slots:
    // Window managers frame windows differently; the dialogs must stand in
    // the same places relative to the frames under every one of them.
    void dialogsStandByTheirFrames_data()
    {
        QTest::addColumn<QMargins>("mainMargins");
        QTest::addColumn<QMargins>("dialogMargins");
        QTest::newRow("no frames (offscreen)") << QMargins() << QMargins();
        QTest::newRow("30 px title, 1 px border") << QMargins(1, 30, 1, 1) << QMargins(1, 30, 1, 1);
        QTest::newRow("30 px title, 5 px border") << QMargins(5, 30, 5, 5) << QMargins(5, 30, 5, 5);
        QTest::newRow("thin dialog frame under a thick main frame")
            << QMargins(4, 34, 4, 4) << QMargins(2, 24, 2, 2);
    }
    void dialogsStandByTheirFrames()
    {
        QFETCH(QMargins, mainMargins);
        QFETCH(QMargins, dialogMargins);
        const QRect mainClient(200, 150, 560, 420);
        const QRect mainFrame = frame::around(mainClient, mainMargins);

        // The settings dialog, one caption down and right: below the main
        // window's title bar, never over it.
        const QPoint settingsPos = frame::insideTitleBar(mainFrame, mainMargins.top());
        const QRect settingsClient = frame::clientFor(settingsPos, kSettingsSize, dialogMargins);
        const QRect settingsFrame = frame::around(settingsClient, dialogMargins);
        QCOMPARE(settingsFrame.topLeft(), settingsPos);
        QCOMPARE(settingsFrame.top(), mainClient.top());
        QCOMPARE(settingsFrame.left(), mainFrame.left() + mainMargins.top());

        // The class-size list just under it, clear of its OK button.
        const QRect classSizes = framedAt(frame::below(settingsFrame), kClassSizesSize, dialogMargins);
        QCOMPARE(classSizes.top(), settingsFrame.bottom() + 1);
        QCOMPARE(classSizes.left(), settingsFrame.left());
        QVERIFY(!classSizes.intersects(kSettingsOk.translated(settingsClient.topLeft())));
        QVERIFY(!classSizes.intersects(settingsFrame));

        // The roster just to its right, top edges in line.
        const QRect roster = framedAt(frame::rightOf(settingsFrame), QSize(171, 372), dialogMargins);
        QCOMPARE(roster.left(), settingsFrame.right() + 1);
        QCOMPARE(roster.top(), settingsFrame.top());

        // The page-name dialog centred on the main window's frame.
        const QSize pageNameFrame = frame::around(QRect(QPoint(), kPageNameSize), dialogMargins).size();
        const QRect pageName = framedAt(frame::centredOn(mainFrame, pageNameFrame), kPageNameSize, dialogMargins);
        QVERIFY(qAbs(pageName.center().x() - mainFrame.center().x()) <= 1);
        QVERIFY(qAbs(pageName.center().y() - mainFrame.center().y()) <= 1);
    }

    // A window placed before it is shown, and again while shown, ends with
    // its frame where it was asked to stand.
    void placeFrameMovesTheWindow_data()
    {
        QTest::addColumn<bool>("shownFirst");
        QTest::newRow("placed before it is shown") << false;
        QTest::newRow("placed while shown") << true;
    }
    void placeFrameMovesTheWindow()
    {
        QFETCH(bool, shownFirst);
        QWidget anchor;
        anchor.setGeometry(100, 80, 400, 300);
        anchor.show();
        QWidget dialog(nullptr, Qt::Dialog);
        dialog.resize(200, 100);
        if (shownFirst)
            dialog.show();
        placeFrame(&dialog, frame::below(anchor.frameGeometry()), &anchor);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.frameGeometry().topLeft(), QPoint(anchor.frameGeometry().left(), anchor.frameGeometry().bottom() + 1));
        QCOMPARE(dialog.size(), QSize(200, 100));
    }
};

QTEST_MAIN(WindowFrameTest)
#include "WindowFrameTest.moc"
