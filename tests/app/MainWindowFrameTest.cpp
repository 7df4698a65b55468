// The main window's frame: maximising as the program places it, whatever the
// window manager would do, and the page list on the tab strip.

#include "FakeMessenger.h"
#include "MainWindowFixture.h"
#include "app/MainWindow.h"
#include "editor/PageEditor.h"
#include "store/files/DataFiles.h"
#include "store/geometry/MaximisedPlacement.h"
#include "YearData.h"
#include "store/model/SchoolYearDocument.h"
#include "widgets/GridWidget.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace vigilo;

namespace {

using test::kBase;
using test::kToday;

struct Fixture : test::MainWindowFixture {
    void writePages(int count) const
    {
        test::YearData m = folderModel();
        m.PageNames.clear();
        for (int p = 0; p < count; ++p) {
            m.PageNames << QStringLiteral("第%1回考査").arg(p + 1);
            m.cell(p, 0, 0) = QStringLiteral("教師＼校時");
            m.cell(p, 2, 0) = QStringLiteral("先生");
        }
        SavePages(m, 1);
    }
};

QRect screenArea(const QWidget &w)
{
    return w.screen()->availableGeometry();
}

} // namespace

class MainWindowFrameTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void maximiseAndRestore_data();
    void maximiseAndRestore();
    void everyPageFromTheTabList();
    void keptPlaceOnTheScreen_data();
    void keptPlaceOnTheScreen();
};

void MainWindowFrameTest::maximiseAndRestore_data()
{
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<int>("height");
    QTest::newRow("low window in the middle") << QPoint(300, 200) << 300;
    QTest::newRow("near the left edge") << QPoint(20, 400) << 420;
}

void MainWindowFrameTest::maximiseAndRestore()
{
    QFETCH(QPoint, place);
    QFETCH(int, height);
    Fixture fx;
    MainWindow &w = fx.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.setGeometry(QRect(place, QSize(w.width(), height)));
    QTest::qWait(400); // the place counts once it has stood a moment
    const QRect before = w.geometry();
    const int widthBefore = w.width();

    // What a window manager does on the title bar's button.
    w.setWindowState(w.windowState() | Qt::WindowMaximized);
    const QMargins frame(w.geometry().left() - w.frameGeometry().left(),
                         w.geometry().top() - w.frameGeometry().top(),
                         w.frameGeometry().right() - w.geometry().right(),
                         w.frameGeometry().bottom() - w.geometry().bottom());
    const QRect target = MaximisedClientGeometry(screenArea(w), frame, before, w.maximumHeight());
    QTRY_COMPARE(w.geometry().topLeft(), target.topLeft());
    QTRY_COMPARE(w.height(), target.height());
    QVERIFY(!(w.windowState() & Qt::WindowMaximized));
    QCOMPARE(w.geometry().left(), before.left());
    QVERIFY(w.width() <= widthBefore); // no wider: at most the scroll bar goes
    QCOMPARE(w.frameGeometry().top(), screenArea(w).top());
    QVERIFY(w.height() <= w.maximumHeight());
    QTest::qWait(1000); // and it stays there
    QCOMPARE(w.geometry().topLeft(), target.topLeft());

    // The same request again puts it back.
    w.setWindowState(w.windowState() | Qt::WindowMaximized);
    QTRY_COMPARE(w.geometry().topLeft(), before.topLeft());
    QTRY_COMPARE(w.height(), before.height());
    QCOMPARE(w.width(), widthBefore);
}

void MainWindowFrameTest::everyPageFromTheTabList()
{
    Fixture fx;
    fx.writePages(12);
    MainWindow &w = fx.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTabBar &tabs = w.tabs();
    QCOMPARE(tabs.currentIndex(), 11);
    w.grid().setText(3, 5, QStringLiteral("7")); // typed on the last page, not yet stored

    auto *button = w.findChild<QToolButton *>(QStringLiteral("tabListButton"));
    QVERIFY(button);
    QVERIFY(button->isVisible());
    QStringList listed;
    QTimer::singleShot(0, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *a : menu->actions())
            listed << a->text();
        menu->actions().first()->trigger();
        menu->close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(listed.size(), 12);
    QCOMPARE(listed.first(), QStringLiteral("第1回考査"));
    QCOMPARE(listed.last(), QStringLiteral("第12回考査"));
    QCOMPARE(tabs.currentIndex(), 0);
    QCOMPARE(fx.pageShown(), 0);
    // The page left was stored on the way, as for a click on its tab.
    QCOMPARE(fx.cell(11, 5, 3), QStringLiteral("7"));
    QCOMPARE(w.grid().text(3, 5), QString());
}

void MainWindowFrameTest::keptPlaceOnTheScreen_data()
{
    QTest::addColumn<QPoint>("kept");
    QTest::addColumn<bool>("stays");
    QTest::newRow("on the screen") << QPoint(60, 40) << true;
    QTest::newRow("far below and right (a larger screen)") << QPoint(5000, 4000) << false;
    QTest::newRow("above and left of it") << QPoint(-3000, -200) << false;
}

// The settings file keeps the frame's place; the title bar of a place off
// the screens of this start comes back onto them.
void MainWindowFrameTest::keptPlaceOnTheScreen()
{
    QFETCH(QPoint, kept);
    QFETCH(bool, stays);
    Fixture fx;
    QFile ini(fx.paths().settingsPath);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[Window]\r\nLeft=%1\r\nTop=%2\r\n").arg(kept.x()).arg(kept.y()).toLatin1());
    ini.close();
    MainWindow &w = fx.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect frame = w.frameGeometry();
    if (stays) {
        QCOMPARE(frame.topLeft(), kept);
        return;
    }
    // Before it is shown its frame is not known: the style's title bar
    // stands for it, the side borders are not counted.
    const QRect area = screenArea(w);
    const int borders = frame.width() - w.width();
    QVERIFY2(area.contains(frame.topLeft()) && area.contains(QPoint(frame.left(), w.geometry().top() - 1))
                 && frame.right() <= area.right() + borders,
             qPrintable(QStringLiteral("frame %1,%2").arg(frame.left()).arg(frame.top())));
}

QTEST_MAIN(MainWindowFrameTest)
#include "MainWindowFrameTest.moc"
