/*
 * Checks PrintFrame, which turns millimetre positions and sizes into device pixels and draws
 * boxes, lines and text through a QPainter. Each test either builds a frame by hand or takes one
 * from a RecordingPaintDevice. It then draws on that device and compares the recorded shapes'
 * kind, geometry, pen and font with pixel values worked out at 600 dpi. Together the tests fix the
 * rounding rule (halves go to the even neighbour), which resolution each size follows, where
 * offsets apply and where they are ignored, and the RangeError raised when a result leaves the int
 * range.
 */
#include "printing/PrintFrame.h"
#include "store/model/VigiloError.h"
#include "widgets/Fonts.h"

#include "RecordingPaintDevice.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTest>

using namespace vigilo;

namespace {

// Font family passed to every text call; each recorded font must carry it unchanged.
const QString kMincho = QStringLiteral("ＭＳ 明朝");

// A frame at 600 dpi, that is 600 / 25.4 ≈ 23.622 pixels per millimetre on both axes, with the
// given pixel offsets; the scale is left as PrintFrame sets it.
PrintFrame frameAt600(int offsetX = 0, int offsetY = 0)
{
    PrintFrame f;
    f.pixelsPerMmX = f.pixelsPerMmY = 600 / 25.4;
    f.offsetX = offsetX;
    f.offsetY = offsetY;
    return f;
}

// Measures against the device's own resolution, so the centring checks use the same metrics the
// painter laid the text out with.
int widthOn(QPaintDevice &device, const RecordedShape &text)
{
    return QFontMetrics(text.font, &device).horizontalAdvance(text.text);
}

} // namespace

class PrintFrameTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    void conversions_data();
    void conversions();
    void outOfRangeThrows();
    void frameOfDevice();
    void boxesAndLines_data();
    void boxesAndLines();
    void linesKeepTheirColourAfterColouredText();
    void textAtTopLeft();
    void textCentred_data();
    void textCentred();
    void titleIgnoresOffset_data();
    void titleIgnoresOffset();
};

// Each row gives a frame (pixels per mm on each axis, a scale, and one offset used on both axes)
// and one length in mm, with the expected deviceX, deviceY, fontPixels and penPixels results.
void PrintFrameTest::conversions_data()
{
    QTest::addColumn<double>("ppmX");
    QTest::addColumn<double>("ppmY");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("offset");
    QTest::addColumn<float>("mm");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("font");
    QTest::addColumn<int>("pen");

    const double at600 = 600 / 25.4;
    // 70 mm = 1653.54 pixels; 0.8 mm = 18.9; 10 mm = 236.2
    QTest::newRow("600 dpi, 70 mm") << at600 << at600 << 1.0 << 0 << 70.0f << 1654 << 1654 << 1654 << 1654;
    QTest::newRow("600 dpi, 0.8 mm") << at600 << at600 << 1.0 << 0 << 0.8f << 19 << 19 << 19 << 19;
    // Offsets move only positions: 10 mm is 236.2 pixels, so x and y become 236 + 100 = 336 while
    // the font and pen stay at 236.
    QTest::newRow("600 dpi, 10 mm, offset") << at600 << at600 << 1.0 << 100 << 10.0f << 336 << 336 << 236 << 236;
    // halves go to the even neighbour, both up and down
    QTest::newRow("2.5 to even below") << 1.0 << 1.0 << 1.0 << 0 << 2.5f << 2 << 2 << 2 << 2;
    QTest::newRow("3.5 to even above") << 1.0 << 1.0 << 1.0 << 0 << 3.5f << 4 << 4 << 4 << 4;
    QTest::newRow("-2.5 to even") << 1.0 << 1.0 << 1.0 << 0 << -2.5f << -2 << -2 << -2 << -2;
    // The scale applies before rounding: 5 mm × 0.5 = 2.5, which goes to the even 2.
    QTest::newRow("scale") << 1.0 << 1.0 << 0.5 << 0 << 5.0f << 2 << 2 << 2 << 2;
    // the font height follows the vertical resolution, the pen width the
    // horizontal one, in both directions
    QTest::newRow("unequal resolutions") << 10.0 << 20.0 << 1.0 << 0 << 1.0f << 10 << 20 << 20 << 10;
}

void PrintFrameTest::conversions()
{
    QFETCH(double, ppmX);
    QFETCH(double, ppmY);
    QFETCH(double, scale);
    QFETCH(int, offset);
    QFETCH(float, mm);
    PrintFrame f;
    f.pixelsPerMmX = ppmX;
    f.pixelsPerMmY = ppmY;
    f.scale = scale;
    f.offsetX = f.offsetY = offset;
    QTEST(f.deviceX(mm), "x");
    QTEST(f.deviceY(mm), "y");
    QTEST(f.fontPixels(mm), "font");
    QTEST(f.penPixels(mm), "pen");
}

void PrintFrameTest::outOfRangeThrows()
{
    PrintFrame f = frameAt600();
    // 1e8 mm at 23.622 pixels per mm is about 2.36e9 pixels, beyond INT_MAX (2147483647), so the
    // call must throw rather than wrap; -1e8 overflows the other way.
    QVERIFY_THROWS_EXCEPTION(RangeError, f.deviceX(1e8f));
    QVERIFY_THROWS_EXCEPTION(RangeError, f.deviceY(-1e8f));
    // The sum with the offset is checked as well: 2147483600 + 236 passes INT_MAX, while 0 mm
    // leaves exactly the offset, which still fits.
    f.offsetX = 2147483600;
    QVERIFY_THROWS_EXCEPTION(RangeError, f.deviceX(10.0f));
    QCOMPARE(f.deviceX(0.0f), 2147483600);
}

void PrintFrameTest::frameOfDevice()
{
    // A default RecordingPaintDevice is expected to report 600 dpi, so forDevice gives 600 / 25.4
    // on both axes, a scale of 1 and no offset.
    RecordingPaintDevice page;
    const PrintFrame f = PrintFrame::forDevice(page);
    QCOMPARE(f.pixelsPerMmX, 600 / 25.4);
    QCOMPARE(f.pixelsPerMmY, 600 / 25.4);
    QCOMPARE(f.scale, 1.0);
    QCOMPARE(f.offsetX, 0);
    QCOMPARE(f.offsetY, 0);
}

void PrintFrameTest::boxesAndLines_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QRectF>("where");
    QTest::addColumn<int>("penWidth");

    // (70, 52)-(130, 70) at 600 dpi, origin (10, 20)
    const QRectF box(QPointF(1664, 1248), QPointF(3081, 1674));
    // Corners traced: 70 mm = 1653.54 → 1654, plus 10 gives 1664; 52 mm = 1228.35 → 1228, plus 20
    // gives 1248; 130 mm → 3071 + 10 = 3081; 70 mm → 1654 + 20 = 1674. The 0.8 mm pen is 18.9 → 19
    // pixels.
    QTest::newRow("box") << "box" << int(Qt::SolidLine) << int(RecordedShape::Rect) << box << 19;
    QTest::newRow("rounded box") << "round" << int(Qt::SolidLine) << int(RecordedShape::Path) << box << 19;
    QTest::newRow("solid line") << "line" << int(Qt::SolidLine) << int(RecordedShape::Line) << box << 19;
    // Dotted and dashed lines are expected with a 1-pixel pen whatever width is asked for, while a
    // dotted box keeps its full 19.
    QTest::newRow("dotted line") << "line" << int(Qt::DotLine) << int(RecordedShape::Line) << box << 1;
    QTest::newRow("dashed line") << "line" << int(Qt::DashLine) << int(RecordedShape::Line) << box << 1;
    QTest::newRow("dotted box keeps its width") << "box" << int(Qt::DotLine) << int(RecordedShape::Rect) << box << 19;
}

void PrintFrameTest::boxesAndLines()
{
    QFETCH(QString, shape);
    QFETCH(int, style);
    QFETCH(int, kind);
    QFETCH(QRectF, where);
    QFETCH(int, penWidth);

    RecordingPaintDevice page;
    // Origin (10, 20) pixels, so every corner shows that offsets are added after the millimetre
    // value is rounded.
    const PrintFrame f = frameAt600(10, 20);
    {
        QPainter p(&page);
        // a brush left by someone else must not fill the boxes
        p.setBrush(Qt::red);
        const auto s = Qt::PenStyle(style);
        if (shape == "box")
            f.boxAt(p, s, 70, 52, 130, 70, 0.8f);
        else if (shape == "round")
            f.roundBoxAt(p, s, 70, 52, 130, 70, 0.8f);
        else
            f.lineAt(p, s, 70, 52, 130, 70, 0.8f);
    }
    // Each call must record exactly one shape, so a box is a single rect or path and not four
    // lines.
    QCOMPARE(page.shapes.size(), size_t(1));
    const RecordedShape &got = page.shapes.front();
    QCOMPARE(int(got.kind), kind);
    // A line runs between the two given points, so it is compared with the diagonal from top-left
    // to bottom-right of the expected rectangle.
    if (got.kind == RecordedShape::Line)
        QCOMPARE(got.line, QLineF(where.topLeft(), where.bottomRight()));
    else
        QCOMPARE(got.rect, where);
    QCOMPARE(got.pen.width(), penWidth);
    QCOMPARE(int(got.pen.style()), style);
    // The pen is black although the painter may have held other settings before the call.
    QCOMPARE(got.pen.color(), QColor(Qt::black));
    if (got.kind == RecordedShape::Path) {
        // the corners are rounded: the path passes through no corner point
        QVERIFY(!got.path.contains(where.topLeft() + QPointF(1, 1)));
        QVERIFY(got.path.contains(where.center()));
        QVERIFY(got.path.contains(QPointF(where.center().x(), where.top() + 1)));
    }
}

void PrintFrameTest::linesKeepTheirColourAfterColouredText()
{
    RecordingPaintDevice page;
    const PrintFrame f = frameAt600();
    {
        QPainter p(&page);
        // Blue text first, then a line: lineAt must set its own black pen rather than reuse the
        // pen that textAt left on the painter.
        f.textAt(p, kMincho, QStringLiteral("青"), 10, 10, 10, QColor(0, 0, 255));
        f.lineAt(p, Qt::SolidLine, 0, 0, 10, 0, 0.2f);
    }
    const auto lines = page.ofKind(RecordedShape::Line);
    QCOMPARE(lines.size(), size_t(1));
    QCOMPARE(lines[0].pen.color(), QColor(Qt::black));
    QCOMPARE(page.texts().at(0).pen.color(), QColor(0, 0, 255));
}

void PrintFrameTest::textAtTopLeft()
{
    RecordingPaintDevice page;
    // Offsets (7, 9) are added to the rounded millimetre positions.
    const PrintFrame f = frameAt600(7, 9);
    {
        QPainter p(&page);
        f.textAt(p, kMincho, QStringLiteral("校時"), 103, 28, 10, QColor(0, 128, 0));
    }
    const auto texts = page.texts(QStringLiteral("校時"));
    QCOMPARE(texts.size(), size_t(1));
    // 103 mm = 2433.07, 28 mm = 661.42 pixels
    QCOMPARE(texts[0].topLeft, QPoint(2433 + 7, 661 + 9));
    QCOMPARE(texts[0].font.family(), kMincho);
    // The 10 mm size becomes a pixel size: 236.22 → 236.
    QCOMPARE(texts[0].font.pixelSize(), 236);
    QCOMPARE(texts[0].pen.color(), QColor(0, 128, 0));
}

void PrintFrameTest::textCentred_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("x1");
    QTest::addColumn<float>("x2");
    QTest::addColumn<int>("offset");

    // Rows: a 29–50 mm span, the same span with a 311-pixel offset, text padded with leading
    // spaces that count toward its width, and text wider than a 0–60 mm span.
    QTest::newRow("short") << QStringLiteral("在籍者数") << 29.0f << 50.0f << 0;
    QTest::newRow("short, offset") << QStringLiteral("在籍者数") << 29.0f << 50.0f << 311;
    QTest::newRow("padded number") << QStringLiteral("  35") << 29.0f << 50.0f << 0;
    QTest::newRow("wider than the span") << QStringLiteral("とても長い教科の名前です") << 0.0f << 60.0f << 0;
}

void PrintFrameTest::textCentred()
{
    QFETCH(QString, text);
    QFETCH(float, x1);
    QFETCH(float, x2);
    QFETCH(int, offset);

    RecordingPaintDevice page;
    const PrintFrame f = frameAt600(offset, 0);
    {
        QPainter p(&page);
        f.textCentred(p, kMincho, text, x1, x2, 108, 4);
    }
    const auto texts = page.texts(text);
    QCOMPARE(texts.size(), size_t(1));
    const RecordedShape &t = texts[0];
    // 4 mm = 94.49 → 94 pixels; the top 108 mm is placed by its rounded value.
    QCOMPARE(t.font.pixelSize(), 94);
    QCOMPARE(t.topLeft.y(), 2551); // 108 mm = 2551.18
    const int w = widthOn(page, t);
    const double ppm = 600 / 25.4;
    // For 29–50 mm the centre is 39.5 × 23.622 = 933.07 pixels plus the offset; one pixel of slack
    // allows for the integer left edge.
    const double centre = (x1 + x2) / 2 * ppm + offset;
    QVERIFY2(qAbs(t.topLeft.x() + w / 2.0 - centre) <= 1.0,
             qPrintable(QStringLiteral("left %1 width %2 centre %3").arg(t.topLeft.x()).arg(w).arg(centre)));
    // Text wider than its span is not clamped: its left edge moves left of x1.
    if (w > (x2 - x1) * ppm)
        QVERIFY(t.topLeft.x() < x1 * ppm + offset);
}

void PrintFrameTest::titleIgnoresOffset_data()
{
    QTest::addColumn<int>("offsetX");
    QTest::newRow("origin") << 0;
    QTest::newRow("moved right") << 900;
    QTest::newRow("moved left") << -400;
}

void PrintFrameTest::titleIgnoresOffset()
{
    QFETCH(int, offsetX);
    // The title is centred on this 4000-pixel page width, not on the frame.
    RecordingPaintDevice page(QSize(4000, 6000));
    const PrintFrame f = frameAt600(offsetX, 50);
    {
        QPainter p(&page);
        // Title at 0 mm from the top, 13 mm high.
        f.titleCentred(p, kMincho, QStringLiteral("テスト監督票"), 0, 13);
    }
    const auto texts = page.texts(QStringLiteral("テスト監督票"));
    QCOMPARE(texts.size(), size_t(1));
    const int w = widthOn(page, texts[0]);
    // The left edge ignores offsetX in every row: (4000 − w) / 2 with integer division.
    QCOMPARE(texts[0].topLeft.x(), (4000 - w) / 2);
    // The top still follows offsetY: 0 mm plus 50 pixels.
    QCOMPARE(texts[0].topLeft.y(), 50);
    QCOMPARE(texts[0].font.pixelSize(), 307); // 13 mm = 307.09
}

QTEST_MAIN(PrintFrameTest)
#include "PrintFrameTest.moc"
