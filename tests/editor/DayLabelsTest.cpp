// The day labels above the main grid: each centred over its own columns as
// the grid draws them, and never running into its neighbour.

#include "EditorFixture.h"
#include "store/rules/ExamDays.h"

#include <algorithm>
#include <cstdlib>

using namespace vigilo;

// Qt runs labelsOverTheirColumns once for each row that labelsOverTheirColumns_data adds, fetching
// that row's values.
class DayLabelsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void labelsOverTheirColumns_data();
    void labelsOverTheirColumns();
};

void DayLabelsTest::labelsOverTheirColumns_data()
{
    // Periods of each of the three exam days, in grid order; the captions are the day labels'
    // texts.
    QTest::addColumn<QList<int>>("periods");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QList<bool>>("whole"); // the caption is shown as it stands

    const QStringList june{QStringLiteral("6/13(木)"), QStringLiteral("6/14(金)"), QStringLiteral("6/15(土)")};
    const QStringList december{QStringLiteral("12/15(火)"), QStringLiteral("12/16(水)"), QStringLiteral("12/17(木)")};
    QTest::newRow("3+3+3") << QList<int>{3, 3, 3} << june << QList<bool>{true, true, true};
    QTest::newRow("6+6+6, day 3 cut at column 14") << QList<int>{6, 6, 6} << december << QList<bool>{true, true, true};
    QTest::newRow("2+1+3") << QList<int>{2, 1, 3} << june << QList<bool>{true, false, true};
    QTest::newRow("3+2+1") << QList<int>{3, 2, 1} << june << QList<bool>{true, true, false};
    QTest::newRow("1+1+1") << QList<int>{1, 1, 1} << june << QList<bool>{false, false, false};
}

void DayLabelsTest::labelsOverTheirColumns()
{
    QFETCH(QList<int>, periods);
    QFETCH(QStringList, captions);
    QFETCH(QList<bool>, whole);
    EditorFixture f;
    QVERIFY(f.ready);
    HeaderRow row0;
    // Keeps the name column's header cell from grade 1's first page, so only the period numbers in
    // row 0 are new.
    row0[0] = f.doc.cell(1, 0, kPeriodRow, 0);
    WritePeriodNumbers(row0, {periods[0], periods[1], periods[2]}, {true, true, true});
    f.doc.setExamDays(1, 0, row0, {captions[0], captions[1], captions[2]});
    f.editor->showPage();

    int firstCol = kFirstPeriodCol;
    int previousRight = -1;
    for (int d = 0; d < kDays; ++d) {
        const QLabel *label = f.labels[d];
        // A day whose periods run past the grid's last column, as day 3 in the 6+6+6 row, ends at
        // column kCols - 1.
        const int lastCol = std::min(firstCol + periods[d] - 1, kCols - 1);
        // cellRect is in viewport coordinates; mapping the viewport's origin into the window puts
        // it in the frame the labels' geometry is compared in.
        const QRect first = f.grid->cellRect(firstCol, 0).translated(f.grid->viewport()->mapTo(f.window.get(), QPoint()));
        const QRect last = f.grid->cellRect(lastCol, 0).translated(f.grid->viewport()->mapTo(f.window.get(), QPoint()));
        // The +1 makes right an exclusive edge: columns from x 100 to 249 give (100 + 250) / 2 =
        // 175.
        const int columnsCentre = (first.left() + last.right() + 1) / 2;
        const QString why = QStringLiteral("day %1: label %2..%3, columns %4..%5")
                                .arg(d + 1)
                                .arg(label->x())
                                .arg(label->geometry().right())
                                .arg(first.left())
                                .arg(last.right());
        // One pixel of slack allows for the rounding in both centres.
        QVERIFY2(std::abs(label->geometry().center().x() - columnsCentre) <= 1, qPrintable(why));
        // previousRight starts at -1, so the first label may begin at x 0.
        QVERIFY2(label->x() > previousRight, qPrintable(why));
        QCOMPARE(label->text() == captions[d], bool(whole[d]));
        QVERIFY(captions[d].endsWith(label->text())); // shortened from the front only
        previousRight = label->geometry().right();
        // The next day's columns begin right after this day's last one.
        firstCol = lastCol + 1;
    }
}

QTEST_MAIN(DayLabelsTest)
#include "DayLabelsTest.moc"
