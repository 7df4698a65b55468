/*
 * Checks drawTimetablePage by painting one sample page onto a RecordingPaintDevice, which keeps
 * every line, rectangle and text it receives. Each test builds the page with threeDays, draws it
 * through draw, and compares the record with layoutTimetable's result for the same area
 * (timetableAreaOf the device). The tests cover pen widths and colour, the two shades and their
 * place in the drawing order, where the title and dates sit, the cell texts, and line weights at
 * several resolutions. Layout values are in millimetres, and kMm and kMargin fix the scale at 600
 * dpi, so tests on a default device rely on it drawing at that resolution.
 */
#include "printing/TimetablePrinter.h"

#include "RecordingPaintDevice.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTest>

using namespace vigilo;

namespace {

// Device pixels per millimetre at 600 dpi, about 23.62: a layout value in millimetres times kMm,
// rounded, is the pixel the printer must hit, e.g. 20 mm gives qRound(472.4) = 472.
constexpr double kMm = 600 / 25.4;
// Pixel offset from the device's top to the title; dates and cells sit at this plus their own
// rounded millimetre offsets.
constexpr int kMargin = 236; // 10 mm at 600 dpi

// Three dated days of 3, 2 and 2 periods, four teachers, a wide subject.
TimetablePage threeDays()
{
    // Two header rows (period numbers, then subjects) sit above four teacher rows, with the names
    // in the first column.
    TimetablePage p;
    p.title = QStringLiteral("新規 時間割");
    p.cellFace = QStringLiteral("ＭＳ Ｐゴシック");
    p.shade = QColor(240, 240, 240);
    TimetableSource &t = p.table;
    t.cols = 8;
    t.rows = 6;
    const QStringList rows[] = {
        {"教師＼校時", "１", "２", "３", "１", "２", "１", "２"},
        {"教　科", "国語", "数学", "保健体育", "英語", "", "理科", "社会"},
        {"山田", "1", "", "2", "", "", "3", ""},
        {"佐藤", "", "☆", "", "4", "", "", "5"},
        {"鈴木", "", "", "", "", "6", "", ""},
        {"高橋", "×", "", "", "", "", "1", ""},
    };
    // Texts are pushed row by row, eight to a row and 48 in all, matching cols and rows.
    for (const QStringList &row : rows)
        for (const QString &text : row)
            t.texts.push_back(text);
    // Source measurements that layoutTimetable works from; no test checks them directly, each
    // takes its expected positions from layoutTimetable instead.
    t.firstColWidth = 69;
    t.colWidth = 27;
    t.rowHeight = 14;
    t.gridWidth = 300;
    t.fontPixelHeight = 12;
    t.mWidth = 10;
    // One date per day, in day order; datesCentredOverTheirDays looks each one up by its text.
    t.dates = {QStringLiteral("6/11(水)"), QStringLiteral("6/12(木)"), QStringLiteral("6/13(金)")};
    return p;
}

// The painter lives only inside this function, so painting has finished when draw returns and the
// record is complete before a test reads it.
void draw(RecordingPaintDevice &device, const TimetablePage &page)
{
    QPainter painter(&device);
    drawTimetablePage(painter, page);
}

} // namespace

class TimetablePrinterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linesReachTheDeviceAtTheirWidths();
    void shadesHeaderRowsAndNameColumn();
    void titleCentredOnThePage();
    void datesCentredOverTheirDays();
    void everyCellTextOnce();
    void heavyLinesInMillimetres_data();
    void heavyLinesInMillimetres();
};

void TimetablePrinterTest::linesReachTheDeviceAtTheirWidths()
{
    RecordingPaintDevice device;
    const TimetablePage page = threeDays();
    draw(device, page);
    const TimetableDrawing expected = layoutTimetable(page.table, timetableAreaOf(device));
    const auto lines = device.ofKind(RecordedShape::Line);
    QCOMPARE(lines.size(), expected.lines.size());
    QMap<int, int> byWidth;
    // Recorded lines are compared with the layout's lines one by one, so the printer must draw
    // them in the layout's order, each with a black pen of the layout's width.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        QCOMPARE(lines[i].line, QLineF(expected.lines[i].line));
        QCOMPARE(lines[i].pen.width(), expected.lines[i].penWidth);
        QCOMPARE(lines[i].pen.color(), QColor(Qt::black));
        ++byWidth[lines[i].pen.width()];
    }
    // The frame (0.5 mm); the line under the header rows and the three day
    // starts (0.3 mm); four inner lines across and four down (0.1 mm).
    QCOMPARE(byWidth, (QMap<int, int>{{12, 4}, {7, 4}, {2, 4 + 4}}));
}

void TimetablePrinterTest::shadesHeaderRowsAndNameColumn()
{
    RecordingPaintDevice device;
    const TimetablePage page = threeDays();
    draw(device, page);
    const TimetableDrawing d = layoutTimetable(page.table, timetableAreaOf(device));
    const auto rects = device.ofKind(RecordedShape::Rect);
    // Exactly two rectangles: the header rows' shade first, then the name column's.
    QCOMPARE(rects.size(), std::size_t(2));
    QCOMPARE(rects[0].rect, QRectF(d.headerShade));
    QCOMPARE(rects[1].rect, QRectF(d.nameShade));
    // Shades before the table: its lines and cell texts are drawn over them
    // (only the title and the dates, above the table, may come first).
    std::size_t firstShade = 0;
    // This loop ends because two rectangles were just found; firstShade stops at the header
    // shade's index.
    while (device.shapes[firstShade].kind != RecordedShape::Rect)
        ++firstShade;
    QCOMPARE(device.shapes[0].text, page.title);
    for (std::size_t i = 0; i < firstShade; ++i)
        QCOMPARE(device.shapes[i].kind, RecordedShape::Text);
    QCOMPARE(firstShade, std::size_t(1 + 3)); // the title and three dates
}

void TimetablePrinterTest::titleCentredOnThePage()
{
    RecordingPaintDevice device;
    draw(device, threeDays());
    const auto title = device.texts(QStringLiteral("新規 時間割"));
    QCOMPARE(title.size(), std::size_t(1));
    // The title's face is set by the printer, not taken from page.cellFace; 10 mm is qRound(236.2)
    // = 236 pixels.
    QCOMPARE(title[0].font.family(), QStringLiteral("ＤＦ中楷書体"));
    QCOMPARE(title[0].font.pixelSize(), qRound(10 * kMm));
    QCOMPARE(title[0].topLeft.y(), kMargin);
    const int width = QFontMetrics(title[0].font, &device).horizontalAdvance(title[0].text);
    // Integer division: the left edge is half of the width left over after the text's advance,
    // rounded down.
    QCOMPARE(title[0].topLeft.x(), (device.width() - width) / 2);
}

void TimetablePrinterTest::datesCentredOverTheirDays()
{
    RecordingPaintDevice device;
    const TimetablePage page = threeDays();
    draw(device, page);
    const TimetableDrawing d = layoutTimetable(page.table, timetableAreaOf(device));
    // Four edges bound three days: day n spans dayEdges[n] to dayEdges[n + 1], in millimetres from
    // the left margin.
    QCOMPARE(d.dayEdges.size(), std::size_t(4));
    for (int day = 0; day < 3; ++day) {
        const auto date = device.texts(page.table.dates[day]);
        QCOMPARE(date.size(), std::size_t(1));
        QCOMPARE(date[0].font.family(), page.cellFace);
        // 6 mm is qRound(141.7) = 142 pixels, and the dates sit 20 mm (472 pixels) below the
        // title's top, at 708.
        QCOMPARE(date[0].font.pixelSize(), qRound(6 * kMm));
        QCOMPARE(date[0].topLeft.y(), kMargin + qRound(20 * kMm));
        const double mid = kMargin + (d.dayEdges[day] + d.dayEdges[day + 1]) / 2 * kMm;
        const int width = QFontMetrics(date[0].font, &device).horizontalAdvance(date[0].text);
        // The text starts at a whole pixel while the span's middle is fractional, so being up to
        // 1.5 pixels off still counts as centred.
        QVERIFY2(qAbs(date[0].baseline.x() + width / 2.0 - mid) <= 1.5,
                 qPrintable(QStringLiteral("day %1 centred at %2, its span at %3")
                                .arg(day + 1)
                                .arg(date[0].baseline.x() + width / 2.0)
                                .arg(mid)));
    }
}

void TimetablePrinterTest::everyCellTextOnce()
{
    RecordingPaintDevice device;
    const TimetablePage page = threeDays();
    draw(device, page);
    const TimetableDrawing d = layoutTimetable(page.table, timetableAreaOf(device));
    // Several cells share a text, such as 1, which two teacher rows hold, so any recorded drawing
    // with the cell's face, size and top passes; x is not checked.
    for (const CentredText &cell : d.cells) {
        const auto drawn = device.texts(cell.text);
        QVERIFY2(!drawn.empty(), qPrintable(cell.text));
        bool found = false;
        for (const RecordedShape &s : drawn)
            found = found
                    || (s.font.family() == page.cellFace && s.font.pixelSize() == qRound(cell.size * kMm)
                        && s.topLeft.y() == kMargin + qRound(cell.top * kMm));
        QVERIFY2(found, qPrintable(cell.text));
    }
    // The wide subject prints smaller than a class number.
    QVERIFY(device.texts(QStringLiteral("保健体育"))[0].font.pixelSize()
            < device.texts(QStringLiteral("5"))[0].font.pixelSize());
}

void TimetablePrinterTest::heavyLinesInMillimetres_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QList<int>>("pixels"); // frame, section, inner
    // A screen: whole pixels, each weight still a pixel heavier than the next.
    QTest::newRow("screen, 96 dpi") << 96 << QList<int>{3, 2, 1};
    // 0.5, 0.3 and 0.1 mm at 300 dpi are 5.9, 3.5 and 1.2 pixels, rounded to 6, 4 and 1; at 600
    // dpi 11.8, 7.1 and 2.4 give 12, 7 and 2.
    QTest::newRow("300 dpi") << 300 << QList<int>{6, 4, 1};
    QTest::newRow("600 dpi") << 600 << QList<int>{12, 7, 2};
    // At 1200 dpi 23.6, 14.2 and 4.7 pixels round to 24, 14 and 5.
    QTest::newRow("high-resolution printer, 1200 dpi") << 1200 << QList<int>{24, 14, 5};
}

void TimetablePrinterTest::heavyLinesInMillimetres()
{
    QFETCH(int, dpi);
    QFETCH(QList<int>, pixels);
    // A4's printable area at this resolution.
    RecordingPaintDevice device(QSize(qRound(200 / 25.4 * dpi), qRound(287 / 25.4 * dpi)), dpi);
    // At 600 dpi the device is 4724 × 6780 pixels; the same page is drawn at each resolution.
    draw(device, threeDays());
    const auto lines = device.ofKind(RecordedShape::Line);
    // The indices below rely on the horizontal lines coming first from the top (the frame, the
    // line between the two header rows, the line under them) and on the first vertical, the frame,
    // being index 7.
    QCOMPARE(lines.size(), std::size_t(16));
    const QLineF top = lines.front().line;
    const QLineF underHeader = lines[2].line;
    const QLineF firstInner = lines[1].line;
    QCOMPARE(top.y1(), top.y2());
    QCOMPARE(lines.front().pen.width(), pixels[0]);
    QCOMPARE(lines[2].pen.width(), pixels[1]);
    QCOMPARE(firstInner.y1(), firstInner.y2());
    QCOMPARE(lines[1].pen.width(), pixels[2]);
    // The line under the headers lies below the first inner line, which confirms that index 1 is
    // the line between the two header rows.
    QVERIFY(underHeader.y1() > firstInner.y1());
    // Vertical: the frame, then the name column's right edge, a day start.
    QCOMPARE(lines[7].pen.width(), pixels[0]);
    QCOMPARE(lines[8].pen.width(), pixels[1]);
    // Where a pixel is small enough, the widths are the millimetres asked for.
    const double pixelMm = 25.4 / dpi;
    // At 300 dpi a pixel is 0.085 mm, so 6 pixels are 0.508 mm and 4 are 0.339 mm, both within
    // half a pixel of 0.5 and 0.3; at 96 dpi the extra pixel makes 3 pixels 0.79 mm, so screens
    // are left out.
    if (dpi >= 300) {
        QVERIFY(qAbs(pixels[0] * pixelMm - 0.5) <= pixelMm / 2);
        QVERIFY(qAbs(pixels[1] * pixelMm - 0.3) <= pixelMm / 2);
    }
}

// Creates the application object that font metrics and painting need before the slots run.
QTEST_MAIN(TimetablePrinterTest)
#include "TimetablePrinterTest.moc"
