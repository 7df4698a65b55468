// The tab strip's list button: every page reachable from its menu, and the
// choice goes through the strip's own change.

#include "widgets/TabListButton.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTimer>

using vigilo::TabListButton;

class TabListButtonTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyPageChosenFromTheMenu_data();
    void everyPageChosenFromTheMenu();
};

void TabListButtonTest::everyPageChosenFromTheMenu_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("chosen");
    QTest::newRow("first page, out of sight") << 11 << 0;
    QTest::newRow("a page in the middle") << 11 << 5;
    QTest::newRow("the page shown") << 3 << 3;
}

void TabListButtonTest::everyPageChosenFromTheMenu()
{
    QFETCH(int, current);
    QFETCH(int, chosen);
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    auto *tabs = new QTabBar(&window);
    tabs->setExpanding(false);
    QStringList names;
    for (int i = 1; i <= 12; ++i) {
        names << QStringLiteral("期末考査%1").arg(i);
        tabs->addTab(names.last());
    }
    auto *button = new TabListButton(*tabs, &window);
    row->addWidget(tabs, 1);
    row->addWidget(button);
    window.resize(400, 40); // room for a few tabs only
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    tabs->setCurrentIndex(current);
    QSignalSpy changed(tabs, &QTabBar::currentChanged);

    QStringList listed;
    QString checked;
    bool chose = false;
    // The menu runs its own loop: looked at and chosen from inside it, with
    // the keyboard as a teacher might.
    QTimer::singleShot(0, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *a : menu->actions()) {
            listed << a->text();
            if (a->isChecked())
                checked = a->text();
        }
        for (int i = 0; i <= chosen; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        chose = true;
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(chose);
    QCOMPARE(listed, names);
    QCOMPARE(checked, names[current]);
    QCOMPARE(tabs->currentIndex(), chosen);
    QCOMPARE(changed.count(), chosen == current ? 0 : 1);
}

QTEST_MAIN(TabListButtonTest)
#include "TabListButtonTest.moc"
