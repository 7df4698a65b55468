// The main window's frame: maximising as the program places it, whatever the
// window manager would do, and the page list on the tab strip.

#include "FakeMessenger.h"
#include "MainWindowFixture.h"
#include "app/MainWindow.h"
#include "editor/PageEditor.h"
#include "store/DataFiles.h"
#include "store/MaximisedPlacement.h"
#include "YearData.h"
#include "store/SchoolYearDocument.h"
#include "widgets/GridWidget.h"

#include <QAction>
#include <QApplication>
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

QTEST_MAIN(MainWindowFrameTest)
#include "MainWindowFrameTest.moc"
