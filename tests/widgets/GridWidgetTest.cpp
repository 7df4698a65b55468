#include "FakeMessenger.h"
#include "Typing.h"
#include "widgets/GridWidget.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <utility>

using vigilo::CellStyle;
using vigilo::GridCellSource;
using vigilo::GridWidget;

namespace {

// A window holding a grid shaped like the main one in small (8 columns of 40,
// 10 rows of 20, column 0 and rows 0..1 fixed, range select) and a line edit
// to take the focus away.
struct Fixture {
    std::unique_ptr<QWidget> window;
    GridWidget *grid = nullptr;
    QLineEdit *other = nullptr;
    FakeMessenger messenger;

    explicit Fixture(int cols = 8, int rows = 10)
    {
        window = std::make_unique<QWidget>();
        grid = new GridWidget(cols, rows, window.get());
        grid->setDefaultColWidth(40);
        grid->setDefaultRowHeight(20);
        grid->setFixedCols(1);
        grid->setFixedRows(2);
        grid->setRangeSelect(true);
        grid->setMessenger(&messenger);
        other = new QLineEdit(window.get());
        other->move(0, 400);
        window->resize(600, 440);
        fitGrid(grid->fullGridWidth(), grid->fullGridHeight());
        window->show();
        window->activateWindow();
    }
    void fitGrid(int w, int h) { grid->setGeometry(0, 0, w, h); }
    bool ready() { return QTest::qWaitForWindowActive(window.get()); }

    QPoint centre(int c, int r) const { return grid->cellRect(c, r).center(); }
    void press(int c, int r, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(grid->viewport(), Qt::LeftButton, mods, centre(c, r));
    }
    void release(int c, int r)
    {
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, centre(c, r));
    }
    void click(int c, int r, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, centre(c, r));
    }
    // A move with the left button held (QTest's own move carries no buttons).
    void dragTo(const QPoint &pos)
    {
        QMouseEvent move(QEvent::MouseMove, pos, grid->viewport()->mapToGlobal(pos), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
    }
    QImage image() const { return grid->viewport()->grab().toImage(); }
    QColor pixel(const QImage &img, const QPoint &p) const { return img.pixelColor(p); }
};

// Data held outside the grid: texts by (col, row), and every text the grid
// hands back, recorded without being taken in (the owner decides that).
class RecordingSource : public GridCellSource {
public:
    std::map<std::pair<int, int>, QString> texts;
    QList<QList<QVariant>> handed; // col, row, text

    QString cellText(int col, int row) const override
    {
        const auto it = texts.find({col, row});
        return it == texts.end() ? QString() : it->second;
    }
    void setCellText(int col, int row, const QString &text) override { handed << QList<QVariant>{col, row, text}; }
};

QColor activeColor(const QWidget *w, QPalette::ColorRole role)
{
    return w->palette().color(QPalette::Active, role);
}

} // namespace

class GridWidgetTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sizeOfWholeGrid_data();
    void sizeOfWholeGrid();
    void cellGeometryAndScrolling();
    void fixedCellsAreNeverSelected();
    void rowCaptionMakesItsRowCurrent();
    void ctrlASelectsEveryFreeCell();
    void fixedRowCountChangesAtRunTime();
    void dragSelectsRangeAndClicksOnRelease();
    void dragPastTheEdgeScrolls();
    void keyboard_data();
    void keyboard();
    void selectFilterRefusesMoves();
    void pressesAndUnusedKeysAreReported();
    void painting();
    void drawHookGetsCellRectangles();
    void editorTakesInputMethodText();
    void editorOpensByKeyAndCancelsWithEsc();
    void editorCommitsWhenFocusLeaves();
    void alwaysShownEditorFollowsPresses();
    void cellSourceHoldsTheTexts_data();
    void cellSourceHoldsTheTexts();
    void columnHighlightsStayInsideTheGrid_data();
    void columnHighlightsStayInsideTheGrid();
    void accessibleTable();
};

void GridWidgetTest::sizeOfWholeGrid_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("colWidth");
    QTest::addColumn<int>("rowHeight");
    QTest::addColumn<int>("firstColWidth");
    QTest::addColumn<int>("fullWidth");
    QTest::addColumn<int>("fullHeight");
    // 16 lines + frame 2 + 65 + 14 * 30; 33 lines + 2 + 32 * 18.
    QTest::newRow("main grid") << 15 << 32 << 30 << 18 << 65 << 503 << 611;
    // The defaults 64 x 24: 22 + 2 + 21 * 64; 5 + 2 + 4 * 24.
    QTest::newRow("class sizes") << 21 << 4 << 64 << 24 << 64 << 1368 << 103;
}

void GridWidgetTest::sizeOfWholeGrid()
{
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(int, colWidth);
    QFETCH(int, rowHeight);
    QFETCH(int, firstColWidth);
    QFETCH(int, fullWidth);
    QFETCH(int, fullHeight);

    QWidget window;
    auto *grid = new GridWidget(cols, rows, &window);
    if (colWidth != 64)
        grid->setDefaultColWidth(colWidth);
    if (rowHeight != 24)
        grid->setDefaultRowHeight(rowHeight);
    grid->setColWidth(0, firstColWidth);
    grid->setFixedCols(1);
    grid->setFixedRows(1);
    QCOMPARE(grid->fullGridWidth(), fullWidth);
    QCOMPARE(grid->fullGridHeight(), fullHeight);
    window.resize(fullWidth + 100, fullHeight + 100);
    window.show();

    // Exactly this size shows everything; a pixel less in either direction scrolls.
    grid->setGeometry(0, 0, fullWidth, fullHeight);
    QVERIFY(!grid->hasHorizontalScrollRange());
    QVERIFY(!grid->hasVerticalScrollRange());
    // The scroll area hides its bars in a queued call.
    QTRY_COMPARE(grid->viewport()->size(), QSize(fullWidth - 2, fullHeight - 2));
    QVERIFY(!grid->horizontalScrollBar()->isVisible());
    QVERIFY(!grid->verticalScrollBar()->isVisible());
    // The last grid line is the viewport's last pixel.
    QCOMPARE(grid->cellRect(cols - 1, rows - 1).bottomRight() + QPoint(1, 1),
             QPoint(fullWidth - 3, fullHeight - 3));

    grid->setGeometry(0, 0, fullWidth - 1, fullHeight + 40);
    QVERIFY(grid->hasHorizontalScrollRange());
    grid->setGeometry(0, 0, fullWidth + 40, fullHeight - 1);
    QVERIFY(grid->hasVerticalScrollRange());
    QVERIFY(!grid->hasHorizontalScrollRange());
}

void GridWidgetTest::cellGeometryAndScrolling()
{
    Fixture f;
    QVERIFY(f.ready());
    GridWidget *g = f.grid;
    g->setColWidth(0, 65);
    g->setRowHeight(2, 30);
    // Leading line at 0, then each cell followed by its line.
    QCOMPARE(g->cellRect(0, 0), QRect(1, 1, 65, 20));
    QCOMPARE(g->cellRect(1, 1), QRect(67, 22, 40, 20));
    QCOMPARE(g->cellRect(2, 2), QRect(108, 43, 40, 30));
    QCOMPARE(g->cellRect(2, 3).top(), 74);
    // A cell owns its content and the line right of and below it.
    QCOMPARE(g->cellAt(QPoint(67, 22)), QPoint(1, 1));
    QCOMPARE(g->cellAt(QPoint(107, 42)), QPoint(1, 1));
    QCOMPARE(g->cellAt(QPoint(108, 43)), QPoint(2, 2));
    QCOMPARE(g->cellAt(QPoint(0, 0)), QPoint(-1, -1));

    // Too low for all rows: the fixed rows stay, the others scroll.
    f.fitGrid(g->fullGridWidth() + 30, 150);
    QVERIFY(g->hasVerticalScrollRange());
    QVERIFY(!g->hasHorizontalScrollRange());
    QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(QPoint(g->col(), g->row()), QPoint(7, 9));
    const QRect last = g->cellRect(7, 9);
    QVERIFY(last.isValid());
    QVERIFY(last.bottom() + 1 < g->viewport()->height());
    QCOMPARE(g->cellRect(7, 1), QRect(f.grid->cellRect(7, 1).left(), 22, 40, 20));
    QVERIFY(!g->cellRect(7, 2).isValid()); // scrolled out
    QCOMPARE(g->cellAt(QPoint(last.left() + 2, 25)), QPoint(7, 1));
    // The first scrolling row shown sits right below the fixed ones.
    const int top = 2 + g->verticalScrollBar()->value();
    QCOMPARE(g->cellRect(3, top).top(), 43);

    QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(g->verticalScrollBar()->value(), 0);
    QCOMPARE(g->cellRect(1, 2).top(), 43);
}

// A click on a name (the fixed column) makes its row the current one, in the
// column the cursor was in, and enters nothing (no clicked()).
void GridWidgetTest::rowCaptionMakesItsRowCurrent()
{
    Fixture f;
    QVERIFY(f.ready());
    GridWidget *g = f.grid;
    g->setSelection(QRect(QPoint(3, 2), QPoint(5, 3)), 3, 2);
    QSignalSpy clicked(g, &GridWidget::clicked);
    QSignalSpy moved(g, &GridWidget::currentCellChanged);
    f.click(0, 6);
    QCOMPARE(QPoint(g->col(), g->row()), QPoint(3, 6));
    QCOMPARE(g->selection(), QRect(3, 6, 1, 1));
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(moved.count(), 1);
    // A filter that refuses the row keeps the cursor where it is.
    g->setSelectFilter([](int, int row) { return row != 8; });
    f.click(0, 8);
    QCOMPARE(QPoint(g->col(), g->row()), QPoint(3, 6));
}

void GridWidgetTest::ctrlASelectsEveryFreeCell()
{
    Fixture f;
    QVERIFY(f.ready());
    GridWidget *g = f.grid;
    g->setCurrentCell(4, 5);
    g->setFocus();
    QVERIFY(!g->isAllSelected());
    QTest::keyClick(g, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(g->selection(), QRect(QPoint(1, 2), QPoint(7, 9)));
    QCOMPARE(QPoint(g->col(), g->row()), QPoint(4, 5));
    QVERIFY(g->isAllSelected());
    QTest::keyClick(g, Qt::Key_Right);
    QVERIFY(!g->isAllSelected());
    // Without range selection there is one cell to choose.
    g->setRangeSelect(false);
    QTest::keyClick(g, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(g->selection(), QRect(5, 5, 1, 1));
}

void GridWidgetTest::fixedCellsAreNeverSelected()
{
    Fixture f;
    QVERIFY(f.ready());
    GridWidget *g = f.grid;
    QCOMPARE(QPoint(g->col(), g->row()), QPoint(1, 2)); // starts on the first free cell
    QSignalSpy clicked(g, &GridWidget::clicked);
    QSignalSpy pressed(g, &GridWidget::mousePressed);

    // (A row caption moves the row: rowCaptionMakesItsRowCurrent.)
    f.click(3, 1);
    f.click(3, 0);
    f.click(0, 0);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(pressed.count(), 3);
    QCOMPARE(pressed.at(0).at(1).toInt(), 3);
    QCOMPARE(pressed.at(0).at(2).toInt(), 1);
    QCOMPARE(QPoint(g->col(), g->row()), QPoint(1, 2));

    // Keys stop at the fixed area, and a stop is no move.
    QTest::keyClick(g, Qt::Key_Up);
    QTest::keyClick(g, Qt::Key_Left);
    QTest::keyClick(g, Qt::Key_Home);
    QTest::keyClick(g, Qt::Key_PageUp, Qt::ShiftModifier);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(g->selection(), QRect(1, 2, 1, 1));

    // A drag from a free cell into the fixed corner stops at the free area.
    f.press(3, 5);
    f.dragTo(f.centre(0, 0));
    f.release(0, 0);
    QCOMPARE(g->selection(), QRect(QPoint(1, 2), QPoint(3, 5)));
    QCOMPARE(QPoint(g->col(), g->row()), QPoint(3, 5));

    // Programmatic requests are moved out of the fixed area too.
    g->setCurrentCell(0, 0);
    QCOMPARE(QPoint(g->col(), g->row()), QPoint(1, 2));
    g->setSelection(QRect(QPoint(0, 0), QPoint(2, 3)), 2, 3);
    QCOMPARE(g->selection(), QRect(QPoint(1, 2), QPoint(2, 3)));
}

void GridWidgetTest::fixedRowCountChangesAtRunTime()
{
    Fixture f;
    QVERIFY(f.ready());
    GridWidget *g = f.grid;
    g->setText(3, 1, QStringLiteral("国"));
    QSignalSpy clicked(g, &GridWidget::clicked);

    // One fixed row: row 1 becomes an ordinary row.
    g->setFixedRows(1);
    f.click(3, 1);
    QCOMPARE(QPoint(g->col(), g->row()), QPoint(3, 1));
    QCOMPARE(clicked.count(), 1);
    QTest::keyClick(g, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(g->selection(), QRect(QPoint(3, 1), QPoint(3, 2)));

    // Back to two: the cursor and the selection leave row 1.
    g->setFixedRows(2);
    QCOMPARE(g->row(), 2);
    QVERIFY(g->selection().top() >= 2);
    QVERIFY(g->selection().contains(g->col(), g->row()));
    f.click(4, 1);
    QCOMPARE(QPoint(g->col(), g->row()), QPoint(3, 2));
    QCOMPARE(clicked.count(), 2);
    QCOMPARE(g->text(3, 1), QStringLiteral("国")); // texts do not move with the frozen area
}

void GridWidgetTest::dragSelectsRangeAndClicksOnRelease()
{
    Fixture f;
    QVERIFY(f.ready());
    GridWidget *g = f.grid;
    QSignalSpy clicked(g, &GridWidget::clicked);

    f.press(2, 3);
    f.dragTo(f.centre(3, 4));
    f.dragTo(f.centre(4, 6));
    QCOMPARE(clicked.count(), 0);
    f.release(4, 6);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(g->selection(), QRect(QPoint(2, 3), QPoint(4, 6)));
    QCOMPARE(QPoint(g->col(), g->row()), QPoint(2, 3)); // the cursor stays where the drag began

    // Dragging back up and left of the start turns the rectangle round.
    f.press(4, 6);
    f.dragTo(f.centre(2, 3));
    f.release(2, 3);
    QCOMPARE(g->selection(), QRect(QPoint(2, 3), QPoint(4, 6)));
    QCOMPARE(QPoint(g->col(), g->row()), QPoint(4, 6));

    // Shift+click extends from the cursor.
    f.click(6, 7, Qt::ShiftModifier);
    QCOMPARE(g->selection(), QRect(QPoint(4, 6), QPoint(6, 7)));
    QCOMPARE(clicked.count(), 3);

    // Without range select a drag only moves the cursor.
    g->setRangeSelect(false);
    f.press(2, 3);
    f.dragTo(f.centre(4, 5));
    f.release(4, 5);
    QCOMPARE(g->selection(), QRect(4, 5, 1, 1));
    QCOMPARE(clicked.count(), 4);
}

void GridWidgetTest::dragPastTheEdgeScrolls()
{
    Fixture f(8, 40);
    QVERIFY(f.ready());
    GridWidget *g = f.grid;
    f.fitGrid(g->fullGridWidth(), 160);
    QVERIFY(g->hasVerticalScrollRange());
    f.press(2, 3);
    const QPoint below(f.centre(2, 3).x(), g->viewport()->height() + 20);
    f.dragTo(below);
    QTRY_VERIFY(g->selection().bottom() >= 20);
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, below);
    QCOMPARE(g->selection().top(), 3);
    QVERIFY(g->verticalScrollBar()->value() > 0);
    QVERIFY(g->cellRect(2, g->selection().bottom()).isValid());
}

void GridWidgetTest::keyboard_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QString>("keys"); // R L U D H(ome) E(nd) P(gDn) p(gUp); lower-case r/l/u/d = Shift; ^H ^E = Ctrl
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<int>("clicks");

    QTest::newRow("arrows") << QPoint(2, 3) << "R R D U L" << QPoint(3, 3) << QRect(3, 3, 1, 1) << 5;
    QTest::newRow("shift arrows") << QPoint(2, 3) << "r d d" << QPoint(2, 3)
                                  << QRect(QPoint(2, 3), QPoint(3, 5)) << 3;
    QTest::newRow("shift arrows turn round") << QPoint(4, 5) << "l l l u" << QPoint(4, 5)
                                             << QRect(QPoint(1, 4), QPoint(4, 5)) << 4;
    QTest::newRow("arrow ends a range") << QPoint(2, 3) << "r d R" << QPoint(3, 3)
                                        << QRect(3, 3, 1, 1) << 3;
    QTest::newRow("right edge") << QPoint(7, 3) << "R R" << QPoint(7, 3) << QRect(7, 3, 1, 1) << 0;
    QTest::newRow("home end") << QPoint(4, 5) << "E H" << QPoint(1, 5) << QRect(1, 5, 1, 1) << 2;
    QTest::newRow("ctrl end home") << QPoint(4, 5) << "^E" << QPoint(7, 9) << QRect(7, 9, 1, 1) << 1;
    QTest::newRow("ctrl home") << QPoint(4, 5) << "^H" << QPoint(1, 2) << QRect(1, 2, 1, 1) << 1;
    QTest::newRow("page down stops at the last row") << QPoint(2, 3) << "P P" << QPoint(2, 9)
                                                     << QRect(2, 9, 1, 1) << 1;
    QTest::newRow("page up") << QPoint(2, 9) << "p" << QPoint(2, 2) << QRect(2, 2, 1, 1) << 1;
}

void GridWidgetTest::keyboard()
{
    QFETCH(QPoint, start);
    QFETCH(QString, keys);
    QFETCH(QPoint, cursor);
    QFETCH(QRect, selection);
    QFETCH(int, clicks);

    Fixture f;
    QVERIFY(f.ready());
    GridWidget *g = f.grid;
    g->setFocus();
    g->setCurrentCell(start.x(), start.y());
    QSignalSpy clicked(g, &GridWidget::clicked);
    QSignalSpy unused(g, &GridWidget::keyPressed);
    for (const QString &k : keys.split(QLatin1Char(' '))) {
        const QChar c = k.back();
        const bool ctrl = k.startsWith(QLatin1Char('^'));
        Qt::KeyboardModifiers mods = ctrl ? Qt::ControlModifier : Qt::NoModifier;
        if (!ctrl && c.isLower() && QStringLiteral("rldu").contains(c))
            mods |= Qt::ShiftModifier;
        Qt::Key key = Qt::Key_unknown;
        switch (c.toUpper().unicode()) {
        case 'R': key = Qt::Key_Right; break;
        case 'L': key = Qt::Key_Left; break;
        case 'U': key = Qt::Key_Up; break;
        case 'D': key = Qt::Key_Down; break;
        case 'H': key = Qt::Key_Home; break;
        case 'E': key = Qt::Key_End; break;
        case 'P': key = c.isUpper() ? Qt::Key_PageDown : Qt::Key_PageUp; break;
        }
        QTest::keyClick(g, key, mods);
    }
    QCOMPARE(QPoint(g->col(), g->row()), cursor);
    QCOMPARE(g->selection(), selection);
    QCOMPARE(clicked.count(), clicks);
    for (const QList<QVariant> &k : unused) // only the modifier keys themselves
        QVERIFY(k.at(0).toInt() == Qt::Key_Shift || k.at(0).toInt() == Qt::Key_Control);
}

void GridWidgetTest::selectFilterRefusesMoves()
{
    Fixture f;
    QVERIFY(f.ready());
    GridWidget *g = f.grid;
    // Like the class-size list: row 4 only while column 6 is empty.
    g->setSelectFilter([g](int col, int row) { return row != 4 || g->text(col, 6).isEmpty(); });
    g->setText(3, 6, QStringLiteral("18"));
    g->setCurrentCell(3, 3);
    QSignalSpy clicked(g, &GridWidget::clicked);

    f.click(3, 4);
    QCOMPARE(QPoint(g->col(), g->row()), QPoint(3, 3));
    QTest::keyClick(g, Qt::Key_Down);
    QCOMPARE(QPoint(g->col(), g->row()), QPoint(3, 3));
    QCOMPARE(clicked.count(), 0);

    f.click(2, 4); // column 2 has no entry in row 6
    QCOMPARE(QPoint(g->col(), g->row()), QPoint(2, 4));
    QTest::keyClick(g, Qt::Key_Right);
    QCOMPARE(QPoint(g->col(), g->row()), QPoint(2, 4));
    QCOMPARE(clicked.count(), 1);

    g->setText(3, 6, QString());
    QTest::keyClick(g, Qt::Key_Right);
    QCOMPARE(QPoint(g->col(), g->row()), QPoint(3, 4));
    QCOMPARE(clicked.count(), 2);

    // The program's own moves are neither filtered nor reported as clicks.
    g->setText(3, 6, QStringLiteral("18"));
    g->setCurrentCell(4, 5);
    g->setCurrentCell(3, 4);
    QCOMPARE(QPoint(g->col(), g->row()), QPoint(3, 4));
    g->setSelection(QRect(QPoint(2, 3), QPoint(5, 6)), 5, 6);
    QCOMPARE(clicked.count(), 2);
}

void GridWidgetTest::pressesAndUnusedKeysAreReported()
{
    Fixture f;
    QVERIFY(f.ready());
    GridWidget *g = f.grid;
    f.fitGrid(g->fullGridWidth() + 50, g->fullGridHeight() + 50); // room beside the cells
    g->setCurrentCell(2, 3);
    QSignalSpy pressed(g, &GridWidget::mousePressed);
    QSignalSpy clicked(g, &GridWidget::clicked);
    QSignalSpy keys(g, &GridWidget::keyPressed);

    // The handler sees the press before the grid moves its cursor.
    QPoint cursorAtPress;
    connect(g, &GridWidget::mousePressed, g, [&] { cursorAtPress = QPoint(g->col(), g->row()); });
    f.click(5, 7);
    QCOMPARE(cursorAtPress, QPoint(2, 3));
    QCOMPARE(pressed.last().at(0).value<Qt::MouseButton>(), Qt::LeftButton);

    QTest::mouseClick(g->viewport(), Qt::RightButton, {}, f.centre(0, 6));
    QCOMPARE(pressed.last().at(0).value<Qt::MouseButton>(), Qt::RightButton);
    QCOMPARE(pressed.last().at(1).toInt(), 0);
    QCOMPARE(pressed.last().at(2).toInt(), 6);
    QCOMPARE(pressed.last().at(3).toPoint(), g->viewport()->mapToGlobal(f.centre(0, 6)));
    QTest::mouseClick(g->viewport(), Qt::RightButton, {}, f.centre(3, 4));
    QCOMPARE(QPoint(g->col(), g->row()), QPoint(5, 7)); // a right press does not select

    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      QPoint(g->viewport()->width() - 5, g->viewport()->height() - 5));
    QCOMPARE(pressed.last().at(1).toInt(), -1);
    QCOMPARE(pressed.last().at(2).toInt(), -1);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(QPoint(g->col(), g->row()), QPoint(5, 7));

    // A double click reaches a widget as press, release, double click, release.
    QSignalSpy doubled(g, &GridWidget::doubleClicked);
    f.click(4, 4);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, f.centre(4, 4));
    f.release(4, 4);
    QCOMPARE(doubled.count(), 1);
    QCOMPARE(clicked.count(), 2); // only the first click of the pair
    QCOMPARE(QPoint(g->col(), g->row()), QPoint(4, 4));

    g->setFocus();
    QTest::keyClick(g, Qt::Key_Delete);
    QTest::keyClick(g, Qt::Key_A); // the grid is not editable
    QTest::keyClick(g, Qt::Key_Down);
    QCOMPARE(keys.count(), 2);
    QCOMPARE(keys.at(0).at(0).toInt(), int(Qt::Key_Delete));
    QCOMPARE(keys.at(1).at(0).toInt(), int(Qt::Key_A));
}

void GridWidgetTest::painting()
{
    Fixture f;
    QVERIFY(f.ready());
    GridWidget *g = f.grid;
    g->setHighlight(2, 3, true);
    g->setHighlight(3, 3, true);
    g->setHighlight(5, 6, true);
    g->setHighlight(5, 6, false);
    CellStyle blue;
    blue.background = QColor(Qt::blue);
    g->setCellStyle(4, 6, blue);
    g->setSelection(QRect(QPoint(3, 3), QPoint(4, 4)), 3, 3);
    f.other->setFocus(); // the selection shows without the focus too
    QTRY_VERIFY(f.other->hasFocus());

    const QImage img = f.image();
    auto inside = [&](int c, int r) { return f.pixel(img, g->cellRect(c, r).topLeft() + QPoint(1, 1)); };
    QCOMPARE(g->highlightColor(), QColor(0xFF, 0x00, 0xFF));
    QCOMPARE(inside(2, 3), QColor(0xFF, 0x00, 0xFF));
    QCOMPARE(inside(3, 3), activeColor(g, QPalette::Highlight)); // selection wins
    QCOMPARE(inside(4, 4), activeColor(g, QPalette::Highlight));
    QCOMPARE(inside(5, 6), activeColor(g, QPalette::Base)); // flag cleared
    QCOMPARE(inside(4, 6), QColor(Qt::blue));
    QCOMPARE(inside(0, 6), activeColor(g, QPalette::Button));
    QCOMPARE(inside(3, 0), activeColor(g, QPalette::Button));
    QVERIFY(activeColor(g, QPalette::Highlight) != activeColor(g, QPalette::Base));

    // Grid lines: the one between two free cells is lighter than the fixed ones.
    const QRect r23 = g->cellRect(2, 3);
    const QColor cellLine = f.pixel(img, QPoint(r23.right() + 1, r23.center().y()));
    const QRect r06 = g->cellRect(0, 6);
    const QColor fixedLine = f.pixel(img, QPoint(r06.center().x(), r06.bottom() + 1));
    QVERIFY(cellLine.lightness() > fixedLine.lightness());
    QVERIFY(cellLine != activeColor(g, QPalette::Base));
    QCOMPARE(f.pixel(img, QPoint(0, 0)), fixedLine);
    QCOMPARE(f.pixel(img, QPoint(r23.left() - 1, r23.top() - 1)), cellLine);

    // Moving the selection away shows the highlight again.
    g->setCurrentCell(6, 8);
    QCOMPARE(f.pixel(f.image(), g->cellRect(3, 3).center()), QColor(0xFF, 0x00, 0xFF));
}

void GridWidgetTest::drawHookGetsCellRectangles()
{
    Fixture f;
    QVERIFY(f.ready());
    GridWidget *g = f.grid;
    QList<QPair<QPoint, QRect>> calls;
    // Like the day separator: a black line over the grid line right of column 3.
    g->setDrawHook([&](QPainter &p, int col, int row, const QRect &rect) {
        calls.append({QPoint(col, row), rect});
        if (col == 3 && row >= g->fixedRows()) {
            p.save();
            p.setPen(QPen(Qt::black, 0));
            p.drawLine(rect.right() + 1, rect.top(), rect.right() + 1, rect.bottom());
            p.restore();
        }
    });
    const QImage img = f.image();
    QCOMPARE(calls.size(), g->colCount() * g->rowCount()); // fixed cells included
    for (const auto &call : calls)
        QCOMPARE(call.second, g->cellRect(call.first.x(), call.first.y()));

    const QRect r35 = g->cellRect(3, 5);
    const QRect r45 = g->cellRect(4, 5);
    QCOMPARE(r35.right() + 2, r45.left()); // one grid line between
    QCOMPARE(f.pixel(img, QPoint(r35.right() + 1, r35.center().y())), QColor(Qt::black));
    // The next cell, drawn after the hook, does not paint over the line.
    QCOMPARE(f.pixel(img, QPoint(r45.left(), r45.center().y())), activeColor(g, QPalette::Base));
    const QRect r31 = g->cellRect(3, 1);
    QVERIFY(f.pixel(img, QPoint(r31.right() + 1, r31.center().y())) != QColor(Qt::black));
}

void GridWidgetTest::editorTakesInputMethodText()
{
    Fixture f;
    QVERIFY(f.ready());
    GridWidget *g = f.grid;
    g->setEditable(true);
    g->setText(2, 3, QStringLiteral("1"));
    g->setCurrentCell(2, 3);
    g->setFocus();
    QTRY_VERIFY(g->hasFocus());
    QVERIFY(g->testAttribute(Qt::WA_InputMethodEnabled));
    QVERIFY(g->inputMethodQuery(Qt::ImEnabled).toBool());
    QSignalSpy edited(g, &GridWidget::cellTextEdited);
    QSignalSpy committed(g, &GridWidget::editCommitted);

    // A composition committed on the grid opens the editor with that text.
    typeText(g, QStringLiteral("補"));
    QVERIFY(g->isEditing());
    QLineEdit *ed = g->editor();
    QVERIFY(ed);
    QCOMPARE(ed->parentWidget(), g->viewport());
    QCOMPARE(ed->geometry(), g->cellRect(2, 3));
    QVERIFY(ed->hasFocus());
    QCOMPARE(ed->text(), QStringLiteral("補"));
    QCOMPARE(g->text(2, 3), QStringLiteral("補"));
    QCOMPARE(edited.last(), (QList<QVariant>{2, 3, QStringLiteral("補")}));

    typeText(ed, QStringLiteral(","));
    QCOMPARE(ed->text(), QStringLiteral("補，"));
    QCOMPARE(g->text(2, 3), QStringLiteral("補，"));
    QCOMPARE(edited.last().at(2).toString(), QStringLiteral("補，"));

    const int editsBefore = edited.count();
    ed->setCursorPosition(1);
    typeText(ed, QStringLiteral("😀"));
    QCOMPARE(f.messenger.beeps, 1);
    QCOMPARE(ed->text(), QStringLiteral("補，"));
    QCOMPARE(ed->cursorPosition(), 1);
    QCOMPARE(g->text(2, 3), QStringLiteral("補，"));
    QCOMPARE(edited.count(), editsBefore);

    QTest::keyClick(ed, Qt::Key_Return);
    QVERIFY(!g->isEditing());
    QVERIFY(!g->editor());
    QCOMPARE(committed.count(), 1);
    QCOMPARE(committed.last(), (QList<QVariant>{2, 3}));
    QCOMPARE(g->text(2, 3), QStringLiteral("補，"));
    QVERIFY(g->hasFocus());

    // Not editable: input-method text is not taken.
    g->setEditable(false);
    typeText(g, QStringLiteral("数"));
    QVERIFY(!g->isEditing());
    QCOMPARE(g->text(2, 3), QStringLiteral("補，"));
}

void GridWidgetTest::editorOpensByKeyAndCancelsWithEsc()
{
    Fixture f;
    QVERIFY(f.ready());
    GridWidget *g = f.grid;
    g->setEditable(true);
    g->setText(2, 3, QStringLiteral("18"));
    g->setCurrentCell(2, 3);
    g->setFocus();
    QSignalSpy edited(g, &GridWidget::cellTextEdited);
    QSignalSpy committed(g, &GridWidget::editCommitted);

    // A typed character replaces the text.
    QTest::keyClick(g, Qt::Key_7, Qt::NoModifier);
    QVERIFY(g->isEditing());
    QCOMPARE(g->editor()->text(), QStringLiteral("7"));
    QCOMPARE(g->text(2, 3), QStringLiteral("7"));
    // Esc puts the old text back and says so.
    QTest::keyClick(g->editor(), Qt::Key_Escape);
    QVERIFY(!g->isEditing());
    QCOMPARE(g->text(2, 3), QStringLiteral("18"));
    QCOMPARE(edited.last(), (QList<QVariant>{2, 3, QStringLiteral("18")}));
    QCOMPARE(committed.count(), 0);

    // F2 keeps the text and appends; an arrow moves on and commits.
    QTest::keyClick(g, Qt::Key_F2);
    QVERIFY(g->isEditing());
    QTest::keyClicks(g->editor(), QStringLiteral("5,"));
    QCOMPARE(g->text(2, 3), QStringLiteral("185，"));
    QSignalSpy clicked(g, &GridWidget::clicked);
    QTest::keyClick(g->editor(), Qt::Key_Down);
    QVERIFY(!g->isEditing());
    QCOMPARE(committed.count(), 1);
    QCOMPARE(committed.last(), (QList<QVariant>{2, 3}));
    QCOMPARE(QPoint(g->col(), g->row()), QPoint(2, 4));
    QCOMPARE(clicked.count(), 1);

    // Enter opens it as well; a press on another cell commits.
    QTest::keyClick(g, Qt::Key_Return);
    QVERIFY(g->isEditing());
    QTest::keyClicks(g->editor(), QStringLiteral("x"));
    f.click(5, 5);
    QVERIFY(!g->isEditing());
    QCOMPARE(g->text(2, 4), QStringLiteral("x"));
    QCOMPARE(committed.last(), (QList<QVariant>{2, 4}));
    QCOMPARE(QPoint(g->col(), g->row()), QPoint(5, 5));
}

void GridWidgetTest::editorCommitsWhenFocusLeaves()
{
    Fixture f;
    QVERIFY(f.ready());
    GridWidget *g = f.grid;
    g->setEditable(true);
    g->setCurrentCell(4, 4);
    g->setFocus();
    QSignalSpy committed(g, &GridWidget::editCommitted);
    typeText(g, QStringLiteral("仲"));
    QVERIFY(g->isEditing());

    f.other->setFocus(Qt::MouseFocusReason);
    QVERIFY(!g->isEditing());
    QCOMPARE(committed.count(), 1);
    QCOMPARE(g->text(4, 4), QStringLiteral("仲"));
    QVERIFY(f.other->hasFocus()); // closing the editor does not pull the focus back
}

void GridWidgetTest::alwaysShownEditorFollowsPresses()
{
    Fixture f;
    QVERIFY(f.ready());
    GridWidget *g = f.grid;
    g->setText(2, 3, QStringLiteral("1"));
    g->setCurrentCell(2, 3);
    g->setFocus();
    QSignalSpy committed(g, &GridWidget::editCommitted);
    QSignalSpy clicked(g, &GridWidget::clicked);

    g->setAlwaysShowEditor(true);
    QVERIFY(g->isEditing());
    QCOMPARE(g->editor()->text(), QStringLiteral("1"));
    // Opened with its text selected: what is typed replaces it.
    QCOMPARE(g->editor()->selectedText(), QStringLiteral("1"));
    typeText(g->editor(), QStringLiteral("補"));
    QCOMPARE(g->text(2, 3), QStringLiteral("補"));

    // The press commits the old cell, moves and is already the click.
    QList<QPoint> order;
    connect(g, &GridWidget::editCommitted, g, [&](int c, int r) { order << QPoint(c, r); });
    connect(g, &GridWidget::clicked, g, [&] { order << QPoint(g->col(), g->row()); });
    f.press(5, 6);
    QCOMPARE(order, (QList<QPoint>{QPoint(2, 3), QPoint(5, 6)}));
    QVERIFY(g->isEditing());
    QCOMPARE(g->editor()->geometry(), g->cellRect(5, 6));
    f.release(5, 6);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(g->text(2, 3), QStringLiteral("補"));

    // A keyboard move takes the editor along too.
    typeText(g->editor(), QStringLiteral("×"));
    QTest::keyClick(g->editor(), Qt::Key_Up);
    QCOMPARE(g->text(5, 6), QStringLiteral("×"));
    QVERIFY(g->isEditing());
    QCOMPARE(g->editor()->geometry(), g->cellRect(5, 5));

    // As the main window does it: the click handler leaves text editing.
    connect(g, &GridWidget::clicked, g, [g] { g->setAlwaysShowEditor(false); });
    typeText(g->editor(), QStringLiteral("仲"));
    f.click(3, 7);
    QVERIFY(!g->isEditing());
    QVERIFY(!g->alwaysShowEditor());
    QCOMPARE(g->text(5, 5), QStringLiteral("仲"));
    QCOMPARE(g->text(3, 7), QString());
    QCOMPARE(QPoint(g->col(), g->row()), QPoint(3, 7));
    QCOMPARE(committed.at(2), (QList<QVariant>{5, 5}));
}

void GridWidgetTest::cellSourceHoldsTheTexts_data()
{
    QTest::addColumn<bool>("append");    // F2 first: the typed keys follow the cell's text
    QTest::addColumn<QString>("typed");  // keys typed into the editor
    QTest::addColumn<QString>("close");  // return, down, focus or escape
    QTest::addColumn<QStringList>("handed"); // texts that reach the source

    QTest::newRow("typed over, Return") << false << "7" << "return" << QStringList{"7"};
    QTest::newRow("appended through the filter, arrow") << true << "5," << "down" << QStringList{"185，"};
    QTest::newRow("typed over, focus leaves") << false << "42" << "focus" << QStringList{"42"};
    QTest::newRow("typed over, Escape") << false << "7" << "escape" << QStringList{};
    QTest::newRow("appended, Escape") << true << "5" << "escape" << QStringList{};
}

// With a source the grid is a view: it shows the source's texts, hands a
// committed edit to it instead of keeping it, and shows what the source
// holds after its owner says it changed.
void GridWidgetTest::cellSourceHoldsTheTexts()
{
    QFETCH(bool, append);
    QFETCH(QString, typed);
    QFETCH(QString, close);
    QFETCH(QStringList, handed);
    RecordingSource source; // outlives the grid
    Fixture f;
    QVERIFY(f.ready());
    GridWidget *g = f.grid;
    g->setEditable(true);
    source.texts[{2, 3}] = QStringLiteral("18");
    source.texts[{0, 3}] = QStringLiteral("教師");
    source.texts[{4, 0}] = QStringLiteral("３");
    const auto ownTexts = [g](const std::map<std::pair<int, int>, QString> &texts) {
        g->clearTexts();
        for (const auto &[cell, text] : texts)
            g->setText(cell.first, cell.second, text);
    };

    // Shown: read and drawn as if the grid held these texts itself.
    ownTexts(source.texts);
    const QImage drawnOwn = f.image();
    ownTexts({{{2, 3}, QStringLiteral("own")}}); // hidden by the source
    g->setCellSource(&source);
    QCOMPARE(g->cellSource(), &source);
    QCOMPARE(g->text(2, 3), QStringLiteral("18"));
    QCOMPARE(g->text(0, 3), QStringLiteral("教師"));
    QCOMPARE(g->text(5, 5), QString());
    QCOMPARE(f.image(), drawnOwn);

    // Edited in place.
    QSignalSpy committed(g, &GridWidget::editCommitted);
    g->setCurrentCell(2, 3);
    g->setFocus();
    if (append)
        QTest::keyClick(g, Qt::Key_F2);
    else
        QTest::keyClick(g, typed.front().toLatin1());
    QVERIFY(g->isEditing());
    QTest::keyClicks(g->editor(), append ? typed : typed.mid(1));
    QCOMPARE(g->text(2, 3), QStringLiteral("18")); // typing writes nowhere yet
    if (close == QLatin1String("return"))
        QTest::keyClick(g->editor(), Qt::Key_Return);
    else if (close == QLatin1String("down"))
        QTest::keyClick(g->editor(), Qt::Key_Down);
    else if (close == QLatin1String("focus"))
        f.other->setFocus(Qt::MouseFocusReason);
    else
        QTest::keyClick(g->editor(), Qt::Key_Escape);
    QVERIFY(!g->isEditing());
    QList<QList<QVariant>> expected;
    for (const QString &text : handed)
        expected << QList<QVariant>{2, 3, text};
    QCOMPARE(source.handed, expected);
    QCOMPARE(committed.count(), int(handed.size()));
    // The source did not take the text in: the grid still shows what it holds.
    QCOMPARE(g->text(2, 3), QStringLiteral("18"));

    // The owner changes its data and says so: shown, and followed by an
    // editor open on the cell.
    g->setCurrentCell(2, 3);
    g->setFocus();
    QTest::keyClick(g, Qt::Key_F2);
    QVERIFY(g->isEditing());
    QCOMPARE(g->editor()->text(), QStringLiteral("18"));
    source.texts[{2, 3}] = QStringLiteral("2");
    source.texts[{5, 5}] = QStringLiteral("補");
    g->cellsChanged();
    QCOMPARE(g->editor()->text(), QStringLiteral("2"));
    QCOMPARE(g->text(5, 5), QStringLiteral("補"));
    QTest::keyClick(g->editor(), Qt::Key_Escape);
    QCOMPARE(source.handed, expected); // Escape hands nothing back
    const QImage drawnFromSource = f.image();

    // Nothing of it went into the grid's own texts.
    g->setCellSource(nullptr);
    QCOMPARE(g->text(2, 3), QStringLiteral("own"));
    QCOMPARE(g->text(5, 5), QString());
    ownTexts(source.texts);
    QCOMPARE(drawnFromSource, f.image());
}

void GridWidgetTest::columnHighlightsStayInsideTheGrid_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("lit"); // cells highlighted of the four rows given

    QTest::newRow("whole column from row 0") << 10 << 3 << 0 << 3;
    QTest::newRow("last rows and beyond") << 10 << 3 << 8 << 1;
    QTest::newRow("starting above the grid") << 10 << 3 << -2 << 2;
    QTest::newRow("wholly below the grid") << 10 << 3 << 12 << 0;
    QTest::newRow("column past the grid") << 10 << 8 << 0 << 0;
    QTest::newRow("negative column") << 10 << -1 << 0 << 0;
    QTest::newRow("grid without rows") << 0 << 3 << 0 << 0;
}

void GridWidgetTest::columnHighlightsStayInsideTheGrid()
{
    QFETCH(int, rows);
    QFETCH(int, col);
    QFETCH(int, firstRow);
    GridWidget g(8, rows);

    // Highlights go to the rows given that are in the grid, and nowhere else.
    const std::array<bool, 4> on{true, false, true, true};
    g.setColumnHighlights(col, firstRow, on);
    int lit = 0;
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < rows; ++r) {
            const int i = r - firstRow;
            const bool expectedOn = c == col && i >= 0 && i < 4 && on[size_t(i)];
            QCOMPARE(g.highlight(c, r), expectedOn);
            lit += g.highlight(c, r) ? 1 : 0;
        }
    QTEST(lit, "lit");
    // And off again.
    g.setColumnHighlights(col, firstRow, std::array<bool, 4>{});
    for (int r = 0; r < rows; ++r)
        QVERIFY(!g.highlight(std::clamp(col, 0, 7), r));
}

void GridWidgetTest::accessibleTable()
{
    Fixture f;
    QVERIFY(f.ready());
    GridWidget *g = f.grid;
    g->setText(3, 0, QStringLiteral("３"));
    g->setText(0, 4, QStringLiteral("教師3"));
    g->setText(3, 4, QStringLiteral("2"));
    CellStyle boys;
    boys.caption = QStringLiteral("男　子");
    g->setCellStyle(0, 5, boys);
    g->setSelection(QRect(QPoint(3, 4), QPoint(4, 5)), 3, 4);

    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(g);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Table);
    QAccessibleTableInterface *table = iface->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 10);
    QCOMPARE(table->columnCount(), 8);
    QCOMPARE(table->selectedCellCount(), 4);

    QAccessibleInterface *cell = table->cellAt(4, 3);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("2"));
    QCOMPARE(cell->role(), QAccessible::Cell);
    QVERIFY(cell->state().selected);
    QVERIFY(!table->cellAt(6, 3)->state().selected);
    const QRect onScreen(g->viewport()->mapToGlobal(g->cellRect(3, 4).topLeft()), g->cellRect(3, 4).size());
    QCOMPARE(cell->rect(), onScreen);
    QCOMPARE(iface->childAt(onScreen.center().x(), onScreen.center().y()), cell);
    QCOMPARE(iface->indexOfChild(cell), 4 * 8 + 3);
    QCOMPARE(iface->child(4 * 8 + 3), cell);

    QAccessibleTableCellInterface *c = cell->tableCellInterface();
    QVERIFY(c);
    const auto columnHeads = c->columnHeaderCells();
    QCOMPARE(columnHeads.size(), 2); // both fixed rows
    QCOMPARE(columnHeads.at(0)->text(QAccessible::Name), QStringLiteral("３"));
    QCOMPARE(columnHeads.at(0)->role(), QAccessible::ColumnHeader);
    const auto rowHeads = c->rowHeaderCells();
    QCOMPARE(rowHeads.size(), 1);
    QCOMPARE(rowHeads.at(0)->text(QAccessible::Name), QStringLiteral("教師3"));
    QCOMPARE(table->cellAt(5, 0)->text(QAccessible::Name), QStringLiteral("男　子")); // the caption
    QCOMPARE(table->cellAt(5, 0)->role(), QAccessible::RowHeader);
}

QTEST_MAIN(GridWidgetTest)
#include "GridWidgetTest.moc"
