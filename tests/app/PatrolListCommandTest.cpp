/*
 * Checks the main window's patrol list command. One test checks its place in the print menu and
 * toolbar. The other checks that triggering it opens a modal window whose sheet already reflects
 * grid text that has not yet been stored. Because the modal window blocks inside trigger(), a
 * zero-delay timer is armed first to inspect that window and close it.
 */
#include "app/MainWindow.h"
#include "editor/PageEditor.h"
#include "printing/PatrolListWindow.h"
#include "store/model/TeacherSubjects.h"
#include "widgets/GridWidget.h"

#include "MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace vigilo;

class PatrolListCommandTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listedLastInThePrintMenu();
    void opensTheListOfTheShownPage();
};

void PatrolListCommandTest::listedLastInThePrintMenu()
{
    test::MainWindowFixture fx;
    MainWindow &w = fx.start();
    const MainWindowActions &a = w.actions();
    QMenu *print = nullptr;
    // The menu is found by its full title, mnemonic included; if no title matches, print stays
    // null and the QVERIFY below fails.
    for (QAction *top : w.menuBar()->actions())
        if (top->text() == QStringLiteral("印刷(&P)"))
            print = top->menu();
    QVERIFY(print);
    // The outputs of a page, then apart the notice of the last absence.
    QCOMPARE(print->actions().mid(0, 4),
             (QList<QAction *>{a.printTimetable, a.printSheets, a.printDutySlips, a.printPatrolList}));
    // Six entries in all: the four page outputs, a separator, then the notice.
    QCOMPARE(print->actions().size(), 6);
    QVERIFY(print->actions().at(4)->isSeparator());
    QCOMPARE(print->actions().at(5), a.printLastNotice);
    QCOMPARE(a.printLastNotice->text(), QStringLiteral("変更のお知らせ(&N)…"));
    QCOMPARE(a.printPatrolList->text(), QStringLiteral("巡回表(&J)"));
    QVERIFY(!a.printPatrolList->icon().isNull());
    // Like the slips, only in the menu: the bar keeps to the window's width.
    QVERIFY(!w.toolBar()->actions().contains(a.printPatrolList));
}

void PatrolListCommandTest::opensTheListOfTheShownPage()
{
    test::MainWindowFixture fx;
    MainWindow &w = fx.start();
    TeacherSubjects subjects;
    subjects.setSubjects(QStringLiteral("山田"), {QStringLiteral("国")});
    fx.doc().setTeacherSubjects(subjects);
    // Typed into the grid but not yet stored: the list still has it.
    fx.grid().setText(1, kPeriodRow, QStringLiteral("１"));
    fx.grid().setText(1, kSubjectRow, QStringLiteral("国"));
    fx.grid().setText(kNameCol, kFirstTeacherRow, QStringLiteral("山田"));

    QString seen;
    // Runs inside the patrol window's modal loop, so clicking close here is what lets trigger()
    // below return.
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<PatrolListWindow *>(QApplication::activeModalWidget());
        QVERIFY(window);
        const PatrolSheet &sheet = window->sheet();
        seen = sheet.title;
        // Each period appends " / subject teachers", giving " / 国 山田" for the single period typed
        // above.
        for (const PatrolPeriod &p : sheet.periods)
            seen += QStringLiteral(" / %1 %2").arg(p.subject, p.teachers.join(QLatin1Char(' ')));
        window->closeButton()->click();
    });
    w.actions().printPatrolList->trigger();
    QCOMPARE(seen, QStringLiteral("1年 新規 巡回表 / 国 山田"));
    QCOMPARE(fx.msg.errors, QStringList{});
}

QTEST_MAIN(PatrolListCommandTest)
#include "PatrolListCommandTest.moc"
