#include "FakeMessenger.h"
#include "widgets/GridWidget.h"
#include "store/ClassSizeRules.h"
#include "masterdata/ClassSizesDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTest>

using namespace vigilo;

Q_DECLARE_METATYPE(vigilo::ClassSize)

namespace {

struct Fixture {
    std::array<int, kGrades> counts{12, 3, 0};
    FakeMessenger msg;
    ClassSizesDialog room{counts, msg};
    Fixture()
    {
        room.prepare();
        for (int g = 0; g < kGrades; ++g)
            for (int c = 0; c < kMaxClasses; ++c)
                room.workSizes()[g][c] = {g + 1, c + 1, g + c + 2};
        room.show();
    }
    GridWidget *grid() const { return room.grid(); }
    // Types into the cell without closing the editor.
    QLineEdit *type(int col, int row, const QString &text)
    {
        grid()->setCurrentCell(col, row);
        QTest::keyClick(grid(), Qt::Key_F2);
        QLineEdit *edit = grid()->editor();
        if (edit) {
            edit->selectAll();
            QTest::keyClicks(edit, text);
        }
        return edit;
    }
    void enter(int col, int row, const QString &text)
    {
        QVERIFY(type(col, row, text));
        grid()->commitEditor();
    }
    QStringList column(int col) const
    {
        QStringList texts;
        for (int row = 0; row < 4; ++row)
            texts << grid()->text(col, row);
        return texts;
    }
    void selectTab(int index)
    {
        QTest::mouseClick(room.tabBar(), Qt::LeftButton, {}, room.tabBar()->tabRect(index).center());
    }
};

} // namespace

class ClassSizesDialogTest : public QObject {
    Q_OBJECT
private slots:
    void headingsAndValues()
    {
        Fixture f;
        QCOMPARE(f.room.windowTitle(), QStringLiteral("クラス人数 一覧"));
        QCOMPARE(f.grid()->text(0, 0), QStringLiteral("クラス"));
        QCOMPARE(f.grid()->cellStyle(0, BoysRow)->caption, QStringLiteral("男　子"));
        QCOMPARE(f.grid()->cellStyle(0, GirlsRow)->caption, QStringLiteral("女　子"));
        QCOMPARE(f.grid()->cellStyle(0, TotalRow)->caption, QStringLiteral("合　計"));
        QCOMPARE(f.grid()->cellStyle(4, BoysRow)->foreground, QColor(Qt::blue));
        QCOMPARE(f.grid()->cellStyle(4, GirlsRow)->foreground, QColor(Qt::magenta));
        QVERIFY(f.grid()->cellStyle(4, TotalRow)->font->bold());
        QVERIFY(f.grid()->cellStyle(4, TotalRow)->alignment & Qt::AlignRight);
        QStringList headings;
        for (int c = 1; c <= kMaxClasses; ++c)
            headings << f.grid()->text(c, 0);
        QCOMPARE(headings, (QStringList{"１", "２", "３", "４", "５", "６", "７", "８", "９", "10", "11", "12",
                                        "", "", "", "", "", "", "", ""}));
        QCOMPARE(f.column(12), (QStringList{"12", "1", "12", "13"}));
        QCOMPARE(f.column(13), (QStringList{"", "", "", ""}));
        f.selectTab(2); // no classes: only the captions
        for (int c = 1; c <= kMaxClasses; ++c)
            QCOMPARE(f.column(c), (QStringList{"", "", "", ""}));
        QCOMPARE(f.grid()->text(0, 0), QStringLiteral("クラス"));
    }

    void entryRules_data()
    {
        QTest::addColumn<QString>("boys");
        QTest::addColumn<QString>("girls");
        QTest::addColumn<QStringList>("shown"); // rows 1..3 after typing both
        QTest::addColumn<ClassSize>("stored");
        QTest::newRow("18 and 17") << "18" << "17" << QStringList{"18", "17", "35"} << ClassSize{18, 17, 35};
        QTest::newRow("letters read as 0") << "abc" << "17" << QStringList{"abc", "17", "17"} << ClassSize{0, 17, 17, true};
        QTest::newRow("any integer while typing") << "70" << "-2" << QStringList{"70", "-2", "68"} << ClassSize{70, -2, 68};
    }
    void entryRules()
    {
        QFETCH(QString, boys);
        QFETCH(QString, girls);
        QFETCH(QStringList, shown);
        QFETCH(ClassSize, stored);
        Fixture f;
        f.enter(2, BoysRow, boys);
        QVERIFY(f.type(2, GirlsRow, girls));
        // The total follows while the editor is still open.
        QCOMPARE(f.column(2).mid(1), shown);
        QCOMPARE(f.room.workSizes()[0][1], stored);
    }

    void totalCellGuard()
    {
        Fixture f;
        f.enter(3, BoysRow, "18");
        f.enter(3, GirlsRow, "17");
        QTest::keyClick(f.grid(), Qt::Key_Down);
        QCOMPARE(f.grid()->row(), int(GirlsRow));
        QTest::mouseClick(f.grid()->viewport(), Qt::LeftButton, {}, f.grid()->cellRect(3, TotalRow).center());
        QCOMPARE(f.grid()->row(), int(GirlsRow));

        f.enter(3, BoysRow, "0");
        QTest::keyClick(f.grid(), Qt::Key_Down);
        QCOMPARE(f.grid()->row(), int(GirlsRow));
        f.enter(3, GirlsRow, "0");
        QCOMPARE(f.grid()->text(3, TotalRow), QStringLiteral("0"));
        QTest::keyClick(f.grid(), Qt::Key_Down);
        QCOMPARE(f.grid()->row(), int(TotalRow));
        f.enter(3, TotalRow, "40");
        QCOMPARE(f.column(3).mid(1), (QStringList{"0", "0", "40"}));
        QCOMPARE(f.room.workSizes()[0][2], (ClassSize{0, 0, 40}));
    }

    void gradeSwitchKeepsValues()
    {
        Fixture f;
        f.enter(1, BoysRow, "xy");
        QVERIFY(f.room.workSizes()[0][0].notANumber);
        f.enter(2, GirlsRow, "22");
        f.selectTab(1);
        QCOMPARE(f.room.shownGrade(), 2);
        // Letters stay what they are, in the list and for the final OK.
        QVERIFY(f.room.workSizes()[0][0].notANumber);
        QCOMPARE(f.column(1), (QStringList{"１", "2", "1", "3"}));
        QCOMPARE(f.column(4), (QStringList{"", "", "", ""}));
        f.enter(3, BoysRow, "9");
        f.selectTab(0);
        QCOMPARE(f.column(1), (QStringList{"１", "xy", "1", "1"}));
        QVERIFY(f.room.workSizes()[0][0].notANumber);
        QCOMPARE(f.column(2), (QStringList{"２", "1", "22", "23"}));
        QCOMPARE(f.room.workSizes()[1][2], (ClassSize{9, 3, 12}));

        // OK and Cancel both keep the edits; the next show is on the last grade.
        f.selectTab(1);
        f.enter(1, GirlsRow, "30");
        QTest::mouseClick(f.room.cancelButton(), Qt::LeftButton);
        f.room.show();
        QCOMPARE(f.room.tabBar()->currentIndex(), 1);
        QCOMPARE(f.column(1), (QStringList{"１", "2", "30", "32"}));
    }

    // The keys go to the grid as soon as the list opens; Return there edits
    // the cell and does not close the list as OK.
    void gridHasTheKeysOnOpening()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.room));
        QCOMPARE(QApplication::focusWidget(), f.grid());
        QCOMPARE(QPoint(f.grid()->col(), f.grid()->row()), QPoint(1, int(BoysRow)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(f.room.isVisible());
        QCOMPARE(f.room.result(), 0);
        QVERIFY(f.grid()->isEditing());
        QTest::keyClicks(f.grid()->editor(), "7");
        f.grid()->commitEditor();
        QCOMPARE(f.room.workSizes()[0][0].boys, 17); // typed after the 1 shown
    }

    void onlyTheSidesResize()
    {
        Fixture f;
        const int full = f.room.fullHeight();
        const int bar = f.room.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const int fullWidth = f.grid()->fullGridWidth();
        QCOMPARE(f.room.minimumWidth(), 200);
        QCOMPARE(f.room.maximumWidth(), fullWidth);
        // Narrower than the columns: room for the horizontal scroll bar.
        QCOMPARE(f.room.height(), full + bar);
        QCOMPARE(f.room.minimumHeight(), f.room.maximumHeight());
        f.room.resize(fullWidth, f.room.height() + 80);
        QTRY_COMPARE(f.room.height(), full);
        QVERIFY(!f.grid()->hasHorizontalScrollRange());
        f.room.resize(200, full);
        QTRY_COMPARE(f.room.height(), full + bar);
        // All four rows still show above the scroll bar.
        const QRect total = f.grid()->cellRect(1, TotalRow);
        QVERIFY(total.isValid());
        QVERIFY(total.bottom() < f.grid()->viewport()->height());
        for (int width : {200, 333, fullWidth}) {
            f.room.resize(width, f.room.height());
            QTRY_COMPARE(f.room.width(), width);
            const QPushButton *ok = f.room.okButton();
            const QPushButton *cancel = f.room.cancelButton();
            QCOMPARE(cancel->x() - ok->x() - ok->width(), 29);
            const int right = ok->parentWidget()->width() - (cancel->x() + cancel->width());
            QVERIFY2(qAbs(ok->x() - right) <= 1, qPrintable(QString("%1 %2").arg(ok->x()).arg(right)));
        }
    }
};


QTEST_MAIN(ClassSizesDialogTest)
#include "ClassSizesDialogTest.moc"
