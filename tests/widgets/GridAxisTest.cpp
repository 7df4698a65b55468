/*
 * Checks the axis functions on one grid axis made of a one-pixel leading line, then each cell
 * followed by its own one-pixel line, with fixed leading cells that never scroll and scrolling
 * cells shown from a first index. Most rows use the main grid's columns, so each test is a table
 * of inputs and the pixel position, cell index or scroll value expected.
 */
#include "widgets/GridAxis.h"

#include <QTest>

using namespace vigilo;

// Lets QTest data columns and QFETCH carry std::vector<int>, as the scrolling rows need.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// The main grid's columns: the name column of 65, then 14 periods of 30.
std::vector<int> mainColumns()
{
    std::vector<int> sizes(15, 30);
    sizes[0] = 65;
    return sizes;
}

} // namespace

class GridAxisTest : public QObject {
    Q_OBJECT
private slots:
    void start_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("expected"); // -1: scrolled out
        // Cell 1 starts at 1 + 65 + 1 = 67 and each period adds 31, so period 3 is at 129; with
        // first 3, period 3 moves to 67.
        QTest::newRow("leading line before the name column") << 1 << 0 << 1;
        QTest::newRow("first period after the name column") << 1 << 1 << 67;
        QTest::newRow("third period") << 1 << 3 << 129;
        QTest::newRow("scrolled by two") << 3 << 3 << 67;
        QTest::newRow("scrolled out") << 3 << 2 << -1;
        QTest::newRow("fixed stays while scrolled") << 5 << 0 << 1;
        QTest::newRow("no such cell") << 1 << 15 << -1;
    }
    void start()
    {
        QFETCH(int, first);
        QFETCH(int, index);
        QFETCH(int, expected);
        const auto x = axis::start(mainColumns(), 1, first, index);
        QCOMPARE(x.value_or(-1), expected);
    }

    void indexAt_data()
    {
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("index");
        QTest::newRow("the leading line is no cell") << 0 << -1;
        QTest::newRow("first pixel of the name column") << 1 << 0;
        QTest::newRow("the line after a cell belongs to it") << 66 << 0;
        QTest::newRow("first period") << 67 << 1;
        // Period 14 ends with its line at 66 + 14 * 31 = 500.
        QTest::newRow("last pixel of the last period") << 66 + 14 * 31 << 14;
        QTest::newRow("past the grid") << 67 + 14 * 31 << -1;
    }
    void indexAt()
    {
        QFETCH(int, pos);
        QFETCH(int, index);
        QCOMPARE(axis::indexAt(mainColumns(), 1, 1, pos), index);
    }

    void scrolling_data()
    {
        QTest::addColumn<std::vector<int>>("sizes");
        QTest::addColumn<int>("fixedCount");
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("wholeShown"); // from the first scrolling cell
        // 32 rows of 18 under two fixed rows: 1 + 32 * 19 = 609 in all.
        QTest::newRow("rows that all fit") << std::vector<int>(32, 18) << 2 << 609 << 0 << 30;
        QTest::newRow("one pixel short") << std::vector<int>(32, 18) << 2 << 608 << 1 << 29;
        // The fixed rows take 1 + 2 * 19 = 39 of the 229 pixels, leaving ten rows of 19, so the
        // maximum is 30 - 10 = 20.
        QTest::newRow("ten rows of room") << std::vector<int>(32, 18) << 2 << 1 + 12 * 19 << 20 << 10;
        // With no scrolling cells the maximum stays 0 yet one whole cell is still reported, as
        // with 100-pixel rows in 50 pixels, where the maximum is 4 - 1 = 3.
        QTest::newRow("nothing scrolls") << std::vector<int>(2, 18) << 2 << 10 << 0 << 1;
        QTest::newRow("at least one shown") << std::vector<int>(5, 100) << 1 << 50 << 3 << 1;
    }
    void scrolling()
    {
        QFETCH(std::vector<int>, sizes);
        QFETCH(int, fixedCount);
        QFETCH(int, available);
        QFETCH(int, maximum);
        QFETCH(int, wholeShown);
        QCOMPARE(axis::scrollMaximum(sizes, fixedCount, available), maximum);
        QCOMPARE(axis::wholeCellsShown(sizes, fixedCount, fixedCount, available), wholeShown);
    }

    void valueShowing_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("expected");
        // Rows of 18 under two fixed rows, room for ten whole rows.
        QTest::newRow("already shown") << 0 << 5 << 0;
        // The first row shown is 2 + value: showing row 14 as the last of ten needs first row 5,
        // so value 3.
        QTest::newRow("below: scrolls just enough") << 0 << 14 << 3;
        QTest::newRow("above: becomes the first") << 8 << 4 << 2;
        QTest::newRow("a fixed row needs no scrolling") << 8 << 1 << 8;
    }
    void valueShowing()
    {
        QFETCH(int, value);
        QFETCH(int, index);
        QFETCH(int, expected);
        QCOMPARE(axis::valueShowing(std::vector<int>(32, 18), 2, value, index, 1 + 12 * 19), expected);
    }

    void dragIndex_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("index");
        // A viewport of 300 pixels.
        QTest::newRow("over the fixed column: first shown") << 3 << 10 << 3;
        QTest::newRow("on a cell") << 3 << 67 + 31 << 4;
        // Period 10 starts at 67 + 7 * 31 = 284, the last start inside 300 pixels.
        QTest::newRow("past the viewport: the cell cut at its edge") << 3 << 500 << 10;
        QTest::newRow("past the last cell: the last cell") << 12 << 250 << 14;
    }
    void dragIndex()
    {
        QFETCH(int, first);
        QFETCH(int, pos);
        QFETCH(int, index);
        QCOMPARE(axis::dragIndex(mainColumns(), 1, first, pos, 300), index);
    }

    void visibleSpans()
    {
        // Pairs of cell index and start; period 7 would start at 160, the width passed, so it is
        // left out.
        const auto spans = axis::visibleSpans(mainColumns(), 1, 4, 160);
        const std::vector<axis::Span> expected{{0, 1}, {4, 67}, {5, 98}, {6, 129}};
        QVERIFY(spans == expected);
    }
};

// QTEST_GUILESS_MAIN runs with a QCoreApplication; the axis functions here need no widgets.
QTEST_GUILESS_MAIN(GridAxisTest)
#include "GridAxisTest.moc"
