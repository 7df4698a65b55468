#include "FakeMessenger.h"
#include "masterdata/RosterDialog.h"
#include "Typing.h"
#include "YearData.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QScrollBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

using namespace vigilo;

namespace {

std::unique_ptr<SchoolYearDocument> rosterDocument()
{
    test::YearData d;
    d.ClassCounts = {4, 6, 0};
    for (int g = 1; g <= 3; ++g)
        for (int i = 1; i <= 5; ++i)
            d.teacher(g, i) = QStringLiteral("先生%1-%2").arg(g).arg(i);
    return d.document();
}

// The roster dialog as 設定 opens it: the document's roster as the work
// copy, shown.
struct OpenRoster {
    std::unique_ptr<SchoolYearDocument> m = rosterDocument();
    FakeMessenger msg;
    RosterDialog dlg{*m, msg};
    OpenRoster()
    {
        dlg.workRoster() = m->roster();
        dlg.show();
    }
};

// Opens the editor on name row r (1..30) of the shown grade.
QLineEdit *openNameEditor(RosterDialog &dlg, int r)
{
    QTableWidget *grid = dlg.grid();
    grid->setCurrentCell(r - 1, 1);
    grid->editItem(grid->item(r - 1, 1));
    auto *edit = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
    if (edit)
        edit->selectAll();
    return edit;
}

void clickName(RosterDialog &dlg, int r, int col = 1)
{
    QTableWidget *grid = dlg.grid();
    const QRect rect = grid->visualRect(grid->model()->index(r - 1, col));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
}

QStringList classColumn(const RosterDialog &dlg)
{
    QStringList texts;
    for (int r = 0; r < kTeachersPerGrade; ++r)
        texts << dlg.grid()->item(r, 0)->text();
    return texts;
}

} // namespace

class RosterDialogTest : public QObject {
    Q_OBJECT
private slots:
    void editModeNumbersSavedClasses()
    {
        const auto m = rosterDocument();
        FakeMessenger msg;
        RosterDialog dlg(*m, msg);
        dlg.workRoster() = m->roster();
        dlg.workClassCounts() = {5, 6, 0}; // being edited in the settings: not used here
        dlg.show();
        QVERIFY(!dlg.isPickMode());
        QVERIFY(dlg.okButton()->isVisible() && dlg.cancelButton()->isVisible());
        QVERIFY(!dlg.closeButton()->isVisible());
        QStringList expected{"1", "2", "3", "4"};
        while (expected.size() < kTeachersPerGrade)
            expected << QString();
        QCOMPARE(classColumn(dlg), expected);
        QCOMPARE(dlg.grid()->item(0, 1)->text(), QStringLiteral("先生1-1"));
        for (int r : {0, 4, 29}) {
            QVERIFY(dlg.grid()->item(r, 1)->flags() & Qt::ItemIsEditable);
            QVERIFY(!(dlg.grid()->item(r, 0)->flags() & Qt::ItemIsSelectable));
        }
        QVERIFY(openNameEditor(dlg, 30)); // the last row takes a name too
    }

    void typedNames_data()
    {
        QTest::addColumn<QString>("ascii");    // typed with keys
        QTest::addColumn<QString>("japanese"); // then through the input method
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("beeps");
        QTest::newRow("ASCII spaces trimmed") << "  " << QStringLiteral("山田　太郎 ") << QStringLiteral("山田　太郎") << 0;
        QTest::newRow("ideographic spaces kept") << "" << QStringLiteral("　山田　") << QStringLiteral("　山田　") << 0;
        QTest::newRow("comma becomes full-width") << "" << QStringLiteral("山田,太郎") << QStringLiteral("山田，太郎") << 0;
        QTest::newRow("typed comma") << "Abe," << QStringLiteral("花子") << QStringLiteral("Abe，花子") << 0;
        QTest::newRow("emoji refused, old text kept") << "Abe" << QStringLiteral("😀") << QStringLiteral("Abe") << 1;
        QTest::newRow("non-CP932 kanji refused") << "" << QStringLiteral("𠮷田") << QString() << 1;
    }
    void typedNames()
    {
        QFETCH(QString, ascii);
        QFETCH(QString, japanese);
        QFETCH(QString, stored);
        QFETCH(int, beeps);
        const auto m = rosterDocument();
        FakeMessenger msg;
        RosterDialog dlg(*m, msg);
        dlg.workRoster() = m->roster();
        dlg.show();
        QLineEdit *edit = openNameEditor(dlg, 6);
        QVERIFY(edit);
        QTest::keyClicks(edit, ascii);
        typeText(edit, japanese);
        QCOMPARE(msg.beeps, beeps);
        QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.workRoster()[5], stored);
        QVERIFY(dlg.wasConfirmed());
        QCOMPARE(m->teacher(1, 6), QString()); // only the working copy
    }

    void tabsStoreAndShowGrades()
    {
        const auto m = rosterDocument();
        FakeMessenger msg;
        RosterDialog dlg(*m, msg);
        dlg.workRoster() = m->roster();
        dlg.show();
        QLineEdit *edit = openNameEditor(dlg, 2);
        typeText(edit, QStringLiteral("新任"));
        QTest::mouseClick(dlg.tabBar(), Qt::LeftButton, {}, dlg.tabBar()->tabRect(1).center());
        QCOMPARE(dlg.shownGrade(), 2);
        QCOMPARE(dlg.grid()->item(1, 1)->text(), QStringLiteral("先生2-2"));
        QCOMPARE(classColumn(dlg).mid(0, 7), (QStringList{"1", "2", "3", "4", "5", "6", ""}));
        QTest::mouseClick(dlg.cancelButton(), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        // The grade left by the tab stays stored; Cancel confirms nothing.
        QCOMPARE(dlg.workRoster()[1], QStringLiteral("新任"));
        QVERIFY(!dlg.wasConfirmed());
        // The next show starts on grade 1 with the edit.
        dlg.show();
        QCOMPARE(dlg.tabBar()->currentIndex(), 0);
        QCOMPARE(dlg.grid()->item(1, 1)->text(), QStringLiteral("新任"));
    }

    void cancelDropsTheVisibleGrade()
    {
        const auto m = rosterDocument();
        FakeMessenger msg;
        RosterDialog dlg(*m, msg);
        dlg.workRoster() = m->roster();
        dlg.show();
        typeText(openNameEditor(dlg, 1), QStringLiteral("捨てる"));
        QTest::mouseClick(dlg.cancelButton(), Qt::LeftButton);
        QCOMPARE(dlg.workRoster()[0], QStringLiteral("先生1-1"));
    }

    void pickName_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("picked");
        QTest::newRow("second grade") << 1 << 3 << QStringLiteral("先生2-3");
        QTest::newRow("empty row") << 0 << 12 << QString();
        QTest::newRow("row beyond the classes") << 2 << 2 << QStringLiteral("先生3-2");
    }
    void pickName()
    {
        QFETCH(int, tab);
        QFETCH(int, row);
        QFETCH(QString, picked);
        const auto m = rosterDocument();
        FakeMessenger msg;
        QWidget mainWindow;
        mainWindow.move(40, 30);
        mainWindow.show();
        QPointer<RosterDialog> picker = RosterDialog::openPicker(*m, &mainWindow, msg);
        QVERIFY(picker->isVisible());
        QVERIFY(picker->isPickMode());
        QVERIFY(!picker->isModal());
        // Above the main window, never above the other windows and dialogs.
        QCOMPARE(picker->windowType(), Qt::Tool);
        QVERIFY(!(picker->windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(picker->closeButton()->isVisible());
        QVERIFY(!picker->okButton()->isVisible() && !picker->cancelButton()->isVisible());
        QCOMPARE(picker->grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
        QSignalSpy spy(picker.data(), &RosterDialog::namePicked);

        QTest::mouseClick(picker->tabBar(), Qt::LeftButton, {}, picker->tabBar()->tabRect(tab).center());
        clickName(*picker, 1, 0); // the class column picks nothing
        QCOMPARE(spy.count(), 0);
        clickName(*picker, row);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), picked);
        QTRY_VERIFY(picker.isNull()); // closed and deleted
    }

    // The picker opens with no name chosen, and with the grade's top row in
    // view after the grade is changed.
    void pickerOpensWithNoChoice()
    {
        const auto m = rosterDocument();
        FakeMessenger msg;
        QWidget mainWindow;
        mainWindow.setGeometry(40, 30, 600, 400);
        mainWindow.show();
        QPointer<RosterDialog> picker = RosterDialog::openPicker(*m, &mainWindow, msg);
        QVERIFY(QTest::qWaitForWindowExposed(picker.data()));
        QCOMPARE(picker->frameGeometry().topLeft(), mainWindow.frameGeometry().topLeft() + QPoint(100, 0));
        for (int tab : {0, 1}) {
            QTest::mouseClick(picker->tabBar(), Qt::LeftButton, {}, picker->tabBar()->tabRect(tab).center());
            QVERIFY(!picker->grid()->currentIndex().isValid());
            QVERIFY(picker->grid()->selectedItems().isEmpty());
        }
        picker->close();
    }

    // Return on the opened roster goes to the next name instead of closing
    // the roster as OK (it used to open the first name for editing; F2,
    // a double click or typing do that).
    void editModeGridHasTheKeys()
    {
        OpenRoster f;
        QVERIFY(QTest::qWaitForWindowActive(&f.dlg));
        QCOMPARE(QApplication::focusWidget(), f.dlg.grid());
        QCOMPARE(f.dlg.grid()->currentRow(), 0);
        QCOMPARE(f.dlg.grid()->currentColumn(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(f.dlg.isVisible());
        QCOMPARE(f.dlg.result(), 0);
        QCOMPARE(f.dlg.grid()->currentRow(), 1);
        QCOMPARE(f.dlg.grid()->currentColumn(), 1);
        QVERIFY(!f.dlg.grid()->indexWidget(f.dlg.grid()->currentIndex()));
    }

    // The class column says what it is for.
    void classColumnHeading()
    {
        const auto m = rosterDocument();
        FakeMessenger msg;
        RosterDialog dlg(*m, msg);
        QTableWidgetItem *heading = dlg.grid()->horizontalHeaderItem(0);
        QCOMPARE(heading->text(), QStringLiteral("担任"));
        QVERIFY(heading->toolTip().contains(QStringLiteral("担任の先生")));
    }

    // Tab and Enter take the name being typed and go on to the next row,
    // Shift back up; nothing leaves the list or presses OK on the way.
    void tabAndEnterGoToTheNextName_data()
    {
        QTest::addColumn<int>("row");       // 1..30, typed into
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("editing");  // the name is being typed when the key comes
        QTest::addColumn<int>("nextRow");
        QTest::newRow("Enter while typing") << 3 << int(Qt::Key_Return) << false << true << 4;
        QTest::newRow("Tab while typing") << 3 << int(Qt::Key_Tab) << false << true << 4;
        QTest::newRow("Shift+Tab while typing") << 3 << int(Qt::Key_Backtab) << true << true << 2;
        QTest::newRow("Shift+Enter while typing") << 3 << int(Qt::Key_Return) << true << true << 2;
        QTest::newRow("Enter on the last name stays") << 30 << int(Qt::Key_Return) << false << true << 30;
        QTest::newRow("Tab without typing") << 7 << int(Qt::Key_Tab) << false << false << 8;
        QTest::newRow("Enter without typing") << 7 << int(Qt::Key_Enter) << false << false << 8;
    }
    void tabAndEnterGoToTheNextName()
    {
        QFETCH(int, row);
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(bool, editing);
        QFETCH(int, nextRow);
        OpenRoster f;
        QVERIFY(QTest::qWaitForWindowActive(&f.dlg));
        QWidget *target = f.dlg.grid();
        if (editing) {
            QLineEdit *edit = openNameEditor(f.dlg, row);
            QVERIFY(edit);
            typeText(edit, QStringLiteral("山田"));
            target = edit;
        } else {
            f.dlg.grid()->setCurrentCell(row - 1, 1);
        }
        QTest::keyClick(target, Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(f.dlg.isVisible());
        QCOMPARE(f.dlg.result(), 0);
        QCOMPARE(f.dlg.grid()->currentRow(), nextRow - 1);
        QCOMPARE(f.dlg.grid()->currentColumn(), 1);
        QTRY_COMPARE(QApplication::focusWidget(), f.dlg.grid());
        QVERIFY(!f.dlg.grid()->indexWidget(f.dlg.grid()->currentIndex()));
        if (editing)
            QCOMPARE(f.dlg.grid()->item(row - 1, 1)->text(), QStringLiteral("山田"));
        // Typing goes on in the next row.
        QTest::keyClicks(f.dlg.grid(), "K");
        auto *next = qobject_cast<QLineEdit *>(f.dlg.grid()->indexWidget(f.dlg.grid()->currentIndex()));
        QVERIFY(next);
        QCOMPARE(next->text(), QStringLiteral("K"));
    }

    void tabOnTheLastNameLeavesForTheButtons()
    {
        OpenRoster f;
        QVERIFY(QTest::qWaitForWindowActive(&f.dlg));
        f.dlg.grid()->setCurrentCell(kTeachersPerGrade - 1, 1);
        QTest::keyClick(f.dlg.grid(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != f.dlg.grid());
        QCOMPARE(f.dlg.grid()->currentRow(), kTeachersPerGrade - 1);
    }

    // A column of names copied from a spreadsheet fills the rows from the
    // current one down; what cannot go in is said once.
    void pasteNames_data()
    {
        QTest::addColumn<int>("row"); // 1..30
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names"); // rows from `row` on, after the paste
        QTest::addColumn<QString>("said");      // a line of the message, empty for none
        QTest::newRow("a column from Excel") << 1 << QStringLiteral("山田　太郎\r\n佐藤\r\n\r\n鈴木\r\n")
                                             << QStringList{"山田　太郎", "佐藤", "", "鈴木", "先生1-5"} << QString();
        QTest::newRow("one row of names side by side")
            << 1 << QStringLiteral("山田\t佐藤") << QStringList{"山田", "佐藤", "先生1-3"} << QString();
        QTest::newRow("blanks and commas as when typed")
            << 1 << QStringLiteral(" Abe,花子 \n") << QStringList{"Abe，花子", "先生1-2"} << QString();
        QTest::newRow("more columns: the first is used")
            << 1 << QStringLiteral("山田\t3組\n佐藤\t4組") << QStringList{"山田", "佐藤", "先生1-3"}
            << QStringLiteral("・2 列目から右（名前は 1 列目だけを使います）");
        QTest::newRow("past the last row")
            << 29 << QStringLiteral("山田\n佐藤\n鈴木\n高橋") << QStringList{"山田", "佐藤"}
            << QStringLiteral("・30 人目より下にはみ出した名前：「鈴木」「高橋」");
        QTest::newRow("a name CP932 cannot hold")
            << 1 << QStringLiteral("𠮷田\n佐藤") << QStringList{"先生1-1", "佐藤"}
            << QStringLiteral("・このプログラムで使えない文字が入っている名前：「𠮷田」");
    }
    void pasteNames()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QFETCH(QString, said);
        OpenRoster f;
        QVERIFY(QTest::qWaitForWindowActive(&f.dlg));
        f.dlg.grid()->setCurrentCell(row - 1, 1);
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(f.dlg.grid(), Qt::Key_V, Qt::ControlModifier);
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(f.dlg.grid()->item(row - 1 + i, 1)->text(), names[i]);
        if (said.isEmpty()) {
            QCOMPARE(f.msg.infos, QStringList());
        } else {
            QCOMPARE(f.msg.infos.size(), 1);
            QVERIFY2(f.msg.infos.front().split(QLatin1Char('\n')).contains(said), qPrintable(f.msg.infos.front()));
        }
        // Taken like typed names at OK.
        QTest::mouseClick(f.dlg.okButton(), Qt::LeftButton);
        QCOMPARE(f.dlg.workRoster()[RosterIndex(1, row)], names.front());
    }

    void pickerTakesNoPaste()
    {
        const auto m = rosterDocument();
        FakeMessenger msg;
        RosterDialog *picker = RosterDialog::openPicker(*m, nullptr, msg);
        QPointer<RosterDialog> guard(picker);
        picker->grid()->setCurrentCell(0, 1);
        QGuiApplication::clipboard()->setText(QStringLiteral("山田"));
        QTest::keyClick(picker->grid(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(picker->grid()->item(0, 1)->text(), QStringLiteral("先生1-1"));
        picker->close();
    }

    // Each grade names itself in the list and opens at its top row.
    void gradeShownPlainly_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("heading");
        QTest::newRow("second grade") << 1 << QStringLiteral("２年　氏　　名");
        QTest::newRow("third grade") << 2 << QStringLiteral("３年　氏　　名");
        QTest::newRow("back to the first") << 0 << QStringLiteral("１年　氏　　名");
    }
    void gradeShownPlainly()
    {
        QFETCH(int, tab);
        QFETCH(QString, heading);
        const auto m = rosterDocument();
        FakeMessenger msg;
        RosterDialog dlg(*m, msg);
        dlg.workRoster() = m->roster();
        dlg.show();
        QTableWidget *grid = dlg.grid();
        if (tab == 0) // leave the first grade and come back to it
            QTest::mouseClick(dlg.tabBar(), Qt::LeftButton, {}, dlg.tabBar()->tabRect(1).center());
        grid->setCurrentCell(kTeachersPerGrade - 1, 1);
        grid->scrollToBottom();
        QVERIFY(grid->verticalScrollBar()->value() > 0);
        QTest::mouseClick(dlg.tabBar(), Qt::LeftButton, {}, dlg.tabBar()->tabRect(tab).center());
        QCOMPARE(dlg.shownGrade(), tab + 1);
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), heading);
        QCOMPARE(grid->verticalScrollBar()->value(), 0);
        QCOMPARE(grid->currentRow(), 0);
    }

    void closeButtonPicksNothing()
    {
        const auto m = rosterDocument();
        FakeMessenger msg;
        QPointer<RosterDialog> picker = RosterDialog::openPicker(*m, nullptr, msg);
        QSignalSpy spy(picker.data(), &RosterDialog::namePicked);
        QTest::mouseClick(picker->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(picker.isNull());
        QCOMPARE(spy.count(), 0);
    }

    void eachDialogKeepsItsMode()
    {
        const auto m = rosterDocument();
        FakeMessenger msg;
        QPointer<RosterDialog> picker = RosterDialog::openPicker(*m, nullptr, msg);
        RosterDialog edit(*m, msg);
        edit.workRoster() = m->roster();
        edit.show();
        QVERIFY(!edit.isPickMode());
        QVERIFY(edit.okButton()->isVisible());
        QVERIFY(edit.grid()->editTriggers() != QAbstractItemView::NoEditTriggers);
        QVERIFY(!(edit.windowFlags() & Qt::WindowStaysOnTopHint));

        picker->close();
        QTRY_VERIFY(picker.isNull());
        // Closing the picker leaves the roster in edit mode: a click edits, not picks.
        QSignalSpy spy(&edit, &RosterDialog::namePicked);
        clickName(edit, 1);
        QVERIFY(edit.isVisible());
        QCOMPARE(spy.count(), 0);

        QPointer<RosterDialog> second = RosterDialog::openPicker(*m, nullptr, msg);
        QVERIFY(second->isPickMode());
        QVERIFY(!second->okButton()->isVisible());
        edit.reject();
        QVERIFY(second->isVisible());
        second->close();
    }
};

QTEST_MAIN(RosterDialogTest)
#include "RosterDialogTest.moc"
