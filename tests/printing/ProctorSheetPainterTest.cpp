/*
 * Checks ProctorSheetPainter, which draws the printed form of a proctor sheet and fills in one
 * ProctorSheet's data through a PrintFrame. Tests draw the form alone (drawForm), the data alone
 * (fill) or both (draw) onto a RecordingPaintDevice. They then compare the recorded rounded boxes,
 * tables, lines and texts, in drawing order, with millimetre positions converted to 600-dpi pixels
 * by px. Other tests check how the teacher's name is sized, where the grade, test name and
 * replacement mark go, and how centredFrame and fitsOn place the 130 × 230 mm sheet on a page or
 * on a PDF printer with uneven margins.
 */
#include "printing/ProctorSheetPainter.h"
#include "store/output/ProctorSheetList.h"
#include "widgets/Fonts.h"

#include "RecordingPaintDevice.h"

#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace vigilo;

namespace {

// Font families expected on the recorded texts; formLabels shortens them to M and G.
const QString kMincho = QStringLiteral("ＭＳ 明朝");
const QString kGothic = QStringLiteral("ＭＳ ゴシック");

// mm to pixels at 600 dpi, origin (0, 0)
int px(double mm)
{
    // Under the default rounding mode std::nearbyint sends halves to the even neighbour, matching
    // PrintFrame: 70 mm = 1653.54 → 1654, 103 mm = 2433.07 → 2433.
    return int(std::nearbyint(mm * 600 / 25.4));
}
// Each corner is rounded on its own, as the painter converts each coordinate separately.
QRectF mmRect(double x1, double y1, double x2, double y2)
{
    return QRectF(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2)));
}
QLineF mmLine(double x1, double y1, double x2, double y2)
{
    return QLineF(px(x1), px(y1), px(x2), px(y2));
}

// A fixed sheet (class 3, one date, period, subject and teacher) whose last three counts are boys,
// girls and total; the first two counts stay as given.
ProctorSheet sheet(std::uint8_t boys, std::uint8_t girls, std::uint8_t total, const QString &teacher = "山田")
{
    ProctorSheet s;
    s.column = 3;
    s.row = 4;
    s.classNo = 3;
    s.date = QStringLiteral("6/14(金)");
    s.period = QStringLiteral("２");
    s.subject = QStringLiteral("国　語");
    s.teacher = teacher;
    s.counts = {1, 3, boys, girls, total};
    return s;
}

// A frame from a default recording device: 600 dpi, scale 1 and no offset, as the frame test
// checks.
PrintFrame at600()
{
    RecordingPaintDevice page;
    return PrintFrame::forDevice(page);
}

// Colour as "#rrggbb" text, so the expected lists compare as plain strings.
QString colourName(const QPen &pen)
{
    return pen.color().name();
}

} // namespace

class ProctorSheetPainterTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    void formLines_data();
    void formLines();
    void formLabels_data();
    void formLabels();
    void filledTexts_data();
    void filledTexts();
    void gradeAndTestNamed_data();
    void gradeAndTestNamed();
    void teacherNameSize_data();
    void teacherNameSize();
    void replacementIsMarked();
    void centredOnThePaperWithUnevenMargins();
    void sheetCentredOnThePage_data();
    void sheetCentredOnThePage();
};

void ProctorSheetPainterTest::formLines_data()
{
    QTest::addColumn<bool>("split");
    QTest::addColumn<QList<QRectF>>("tables");
    QTest::addColumn<QList<QLineF>>("lines");

    // The absentee table is the same in both layouts: five rules 11 mm apart from 166 to 210 mm
    // and one column rule at 60 mm.
    const QList<QLineF> absentees{mmLine(45, 166, 115, 166), mmLine(45, 177, 115, 177), mmLine(45, 188, 115, 188),
                                  mmLine(45, 199, 115, 199), mmLine(45, 210, 115, 210), mmLine(60, 155, 60, 221)};
    // Split by sex: the count table spans 15–92 mm, with rules at 114, 123 and 132 mm and columns
    // at 29, 50 and 71 mm; total only starts at 29 mm and ends at 132 mm.
    QTest::newRow("split by sex")
        << true << QList<QRectF>{mmRect(15, 105, 92, 141), mmRect(45, 155, 115, 221)}
        << (QList<QLineF>{mmLine(15, 114, 92, 114), mmLine(15, 123, 92, 123), mmLine(15, 132, 92, 132),
                          mmLine(29, 105, 29, 141), mmLine(50, 105, 50, 141), mmLine(71, 105, 71, 141)}
            + absentees);
    QTest::newRow("total only")
        << false << QList<QRectF>{mmRect(29, 105, 92, 132), mmRect(45, 155, 115, 221)}
        << (QList<QLineF>{mmLine(29, 114, 92, 114), mmLine(29, 132, 92, 132), mmLine(50, 105, 50, 132),
                          mmLine(71, 105, 71, 132)}
            + absentees);
}

void ProctorSheetPainterTest::formLines()
{
    QFETCH(bool, split);
    QFETCH(QList<QRectF>, tables);
    QFETCH(QList<QLineF>, lines);

    RecordingPaintDevice page;
    {
        QPainter p(&page);
        // Form only, with no sheet data, so every recorded text is a printed label.
        ProctorSheetPainter::drawForm(p, at600(), split);
    }
    const auto boxes = page.ofKind(RecordedShape::Path);
    // Exactly four rounded boxes, compared in drawing order, each with the 0.8 mm = 19-pixel pen.
    QCOMPARE(boxes.size(), size_t(4));
    const QList<QRectF> rounded{mmRect(0, 20, 130, 42), mmRect(0, 52, 60, 70), mmRect(70, 52, 130, 70),
                                mmRect(70, 77, 130, 95)};
    for (size_t i = 0; i < boxes.size(); ++i) {
        QCOMPARE(boxes[i].rect, rounded[int(i)]);
        QCOMPARE(boxes[i].pen.width(), 19);
        QCOMPARE(boxes[i].pen.style(), Qt::SolidLine);
    }
    // 70 mm = 1653.54 rounds to 1654; the centring test below expects this edge shifted by the
    // frame's offset.
    QCOMPARE(boxes[2].rect.left(), 1654.0); // the class box

    const auto rects = page.ofKind(RecordedShape::Rect);
    // Tables and lines are compared index by index, so the painter's drawing order is part of what
    // is checked.
    QCOMPARE(int(rects.size()), tables.size());
    for (size_t i = 0; i < rects.size(); ++i) {
        QCOMPARE(rects[i].rect, tables[int(i)]);
        QCOMPARE(rects[i].pen.width(), 5); // 0.2 mm = 4.72 pixels
    }
    const auto drawn = page.ofKind(RecordedShape::Line);
    QCOMPARE(int(drawn.size()), lines.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        QCOMPARE(drawn[i].line, lines[int(i)]);
        QCOMPARE(drawn[i].pen.width(), 5);
        QCOMPARE(drawn[i].pen.style(), Qt::SolidLine);
    }
    // The labels are black although nothing on the form sets a colour.
    for (const RecordedShape &t : page.texts())
        QCOMPARE(t.pen.color(), QColor(Qt::black));
}

void ProctorSheetPainterTest::formLabels_data()
{
    QTest::addColumn<bool>("split");
    QTest::addColumn<QStringList>("expected"); // text|face|pixel size|top, in drawing order

    // Sizes: 13 mm 307, 10 mm 236, 6 mm 142, 4 mm 94 pixels.
    const QStringList heads{"在籍者数|G|94|2551", "欠席者数|G|94|2551", "受験者数|G|94|2551"};
    // Each entry reads text|face|pixel size|top, and the top is the label's position in 600-dpi
    // pixels, e.g. 28 mm = 661.42 → 661 for 校時.
    const QStringList start{"テスト監督票|M|307|0", "校時|G|236|661", "組|G|236|1346", "先生|G|236|1937"};
    const QStringList end{"欠席者 氏名|M|142|3496", "番 号|G|94|3756", "氏　　名|G|94|3756"};
    // Only the split layout has the three row labels, at 2764, 2976 and 3189 pixels, between the
    // column heads and the absentee labels.
    QTest::newRow("split by sex")
        << true << start + heads + QStringList{"男 子|G|94|2764", "女 子|G|94|2976", "合 計|G|94|3189"} + end;
    QTest::newRow("total only") << false << start + heads + end;
}

void ProctorSheetPainterTest::formLabels()
{
    QFETCH(bool, split);
    RecordingPaintDevice page;
    {
        QPainter p(&page);
        ProctorSheetPainter::drawForm(p, at600(), split);
    }
    QStringList got;
    // A face other than the two named shows its full family name, so an unexpected font appears in
    // the failure message.
    for (const RecordedShape &t : page.texts())
        got << QStringLiteral("%1|%2|%3|%4")
                   .arg(t.text, t.font.family() == kMincho ? "M" : t.font.family() == kGothic ? "G" : t.font.family())
                   .arg(t.font.pixelSize())
                   .arg(t.topLeft.y());
    QTEST(got, "expected");
    // the labels placed by their left edge
    QCOMPARE(page.texts(QStringLiteral("校時")).at(0).topLeft.x(), px(103));
    QCOMPARE(page.texts(QStringLiteral("組")).at(0).topLeft.x(), px(110));
    QCOMPARE(page.texts(QStringLiteral("先生")).at(0).topLeft.x(), px(108));
    QCOMPARE(page.texts(QStringLiteral("欠席者 氏名")).at(0).topLeft.x(), px(50));
}

void ProctorSheetPainterTest::filledTexts_data()
{
    QTest::addColumn<int>("boys");
    QTest::addColumn<int>("girls");
    QTest::addColumn<int>("total");
    QTest::addColumn<QStringList>("counts"); // text|colour|top

    // With no boys and no girls only the total is written, in black, on one row at 2882 pixels; a
    // count is right-aligned in four characters, so 35 becomes "  35" and 100 becomes " 100".
    QTest::newRow("0 boys, 0 girls: total only") << 0 << 0 << 35 << QStringList{"  35|#000000|2882"};
    QTest::newRow("total of 100") << 0 << 0 << 100 << QStringList{" 100|#000000|2882"};
    // One non-zero count is enough for three rows: boys in blue, girls in red and the total in
    // black, at the tops of the split layout's rows.
    QTest::newRow("0 boys, 15 girls: split")
        << 0 << 15 << 15 << QStringList{"   0|#0000ff|2764", "  15|#ff0000|2976", "  15|#000000|3189"};
    QTest::newRow("18 boys, 17 girls")
        << 18 << 17 << 35 << QStringList{"  18|#0000ff|2764", "  17|#ff0000|2976", "  35|#000000|3189"};
}

void ProctorSheetPainterTest::filledTexts()
{
    QFETCH(int, boys);
    QFETCH(int, girls);
    QFETCH(int, total);
    QFETCH(QStringList, counts);

    // The int columns narrow to std::uint8_t in sheet(); every value used here stays below 256.
    const ProctorSheet s = sheet(boys, girls, total);
    RecordingPaintDevice page;
    {
        QPainter p(&page);
        // fill only, so the recorded texts are the sheet's data and none of the form's labels.
        ProctorSheetPainter::fill(p, at600(), s);
    }
    const auto texts = page.texts();
    QStringList got;
    for (const RecordedShape &t : texts)
        got << QStringLiteral("%1|%2|%3").arg(t.text, colourName(t.pen)).arg(t.topLeft.y());
    // date, period, subject and class at 10 mm (236 pixels); the teacher at
    // 16 mm; the counts at 5 mm (118 pixels)
    const QStringList expected = QStringList{"6/14(金)|#0000ff|661", "２|#0000ff|661", "国　語|#008000|1346",
                                             "3|#008000|1346", "山田|#008000|1843"}
                                 + counts;
    QCOMPARE(got, expected);
    for (const RecordedShape &t : texts) {
        QCOMPARE(t.font.family(), kMincho);
        // Sizes: the two-character teacher name 16 mm = 377.95 → 378, counts (which begin with a
        // pad space) 5 mm = 118.1 → 118, and every other text 10 mm → 236.
        QCOMPARE(t.font.pixelSize(), t.text == "山田" ? 378 : t.text.startsWith(' ') ? 118 : 236);
    }
    // Date and period are placed by their left edges: 10 mm → 236 and 90 mm = 2125.98 → 2126.
    QCOMPARE(texts[0].topLeft.x(), px(10));
    QCOMPARE(texts[1].topLeft.x(), px(90));
    // centred texts: the middle of each lies on the middle of its span
    const auto centreOf = [&](const RecordedShape &t) {
        return t.topLeft.x() + QFontMetrics(t.font, &page).horizontalAdvance(t.text) / 2.0;
    };
    // The subject is centred on 30 mm, the class number on 90 mm and the teacher on 89 mm, each
    // within one pixel.
    QVERIFY(qAbs(centreOf(texts[2]) - 30 * 600 / 25.4) <= 1);
    QVERIFY(qAbs(centreOf(texts[3]) - 90 * 600 / 25.4) <= 1);
    QVERIFY(qAbs(centreOf(texts[4]) - 89 * 600 / 25.4) <= 1);
    // "%4d": the padded string is centred, so the digits sit right of the middle
    const RecordedShape &last = texts.back();
    // The last text is the total, centred on 39.5 mm = 933.07 pixels with its padding included.
    QVERIFY(qAbs(centreOf(last) - 39.5 * 600 / 25.4) <= 1);
}

void ProctorSheetPainterTest::gradeAndTestNamed_data()
{
    QTest::addColumn<int>("grade");
    QTest::addColumn<int>("classNo");
    QTest::addColumn<QString>("test");
    QTest::addColumn<QString>("gradeText"); // empty: none drawn

    // Grade and test name come from the sheet; grade 0 and an empty test name draw neither.
    QTest::newRow("grade 1, class 1") << 1 << 1 << "2学期期末" << "1年";
    QTest::newRow("grade 2, class 12, a long test name") << 2 << 12 << "前期／中間Ａ" << "2年";
    QTest::newRow("neither known") << 0 << 3 << "" << "";
}

void ProctorSheetPainterTest::gradeAndTestNamed()
{
    QFETCH(int, grade);
    QFETCH(int, classNo);
    QFETCH(QString, test);
    QFETCH(QString, gradeText);

    ProctorSheet s = sheet(0, 0, 30);
    // sheet(0, 0, 30) has no boys or girls, so draw uses the total-only form, which is the form
    // compared at the end.
    s.grade = grade;
    s.classNo = classNo;
    s.test = test;
    RecordingPaintDevice page;
    {
        QPainter p(&page);
        ProctorSheetPainter::draw(p, at600(), s);
    }
    const auto width = [&](const RecordedShape &t) { return QFontMetrics(t.font, &page).horizontalAdvance(t.text); };
    // The class number must appear exactly once, since the grade label is measured against it.
    const auto number = page.texts(QString::number(classNo));
    QCOMPARE(number.size(), size_t(1));

    const auto grades = page.texts(gradeText);
    if (gradeText.isEmpty()) {
        QVERIFY(grades.empty());
    } else {
        QCOMPARE(grades.size(), size_t(1));
        const RecordedShape &g = grades[0];
        // 74 mm → 1748 and 61.5 mm = 1452.76 → 1453; the grade is 5 mm = 118 pixels high and
        // green.
        QCOMPARE(g.topLeft, QPoint(px(74), px(61.5)));
        QCOMPARE(g.font.pixelSize(), px(5));
        QCOMPARE(colourName(g.pen), QStringLiteral("#008000"));
        // Inside the class box (70..130 mm across, 52..70 down) and clear of the number.
        QVERIFY(g.topLeft.x() > px(70));
        QVERIFY(g.topLeft.y() + px(5) < px(70));
        QVERIFY(g.topLeft.x() + width(g) < number[0].topLeft.x());
    }

    const auto tests = page.texts(test);
    if (test.isEmpty()) {
        QVERIFY(tests.empty());
    } else {
        QCOMPARE(tests.size(), size_t(1));
        const RecordedShape &t = tests[0];
        // Under the title (13 mm high from the top) and above the first box (20 mm).
        QCOMPARE(t.topLeft.y(), px(14));
        QCOMPARE(t.font.pixelSize(), px(5));
        QVERIFY(t.topLeft.y() >= px(13));
        QVERIFY(t.topLeft.y() + t.font.pixelSize() <= px(20));
        // Centred on 65 mm, half of the sheet's 130 mm width.
        QVERIFY(qAbs(t.topLeft.x() + width(t) / 2.0 - 65 * 600 / 25.4) <= 1);
    }
    // The form itself stays as it was: its texts come first, in the same order.
    RecordingPaintDevice formOnly;
    {
        QPainter p(&formOnly);
        ProctorSheetPainter::drawForm(p, at600(), false);
    }
    // The form's shapes must form a prefix of the full drawing, so the sheet data is drawn only
    // after every form shape.
    for (size_t i = 0; i < formOnly.shapes.size(); ++i) {
        QCOMPARE(page.shapes[i].kind, formOnly.shapes[i].kind);
        QCOMPARE(page.shapes[i].text, formOnly.shapes[i].text);
        QCOMPARE(page.shapes[i].topLeft, formOnly.shapes[i].topLeft);
        QCOMPARE(page.shapes[i].rect, formOnly.shapes[i].rect);
        QCOMPARE(page.shapes[i].line, formOnly.shapes[i].line);
    }
}

void ProctorSheetPainterTest::teacherNameSize_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("top");

    // The expected sizes fit 64 mm divided by the name's byte count, with two bytes per full-width
    // character: 2 bytes → 32 mm = 756, 4 → 16 mm = 378, 6 → 10.67 mm = 252, 8 → 8 mm = 189; the
    // top stays at 1843.
    QTest::newRow("one character: 32 mm") << 600 << "森" << 756 << 1843;
    QTest::newRow("two characters: 16 mm") << 600 << "山田" << 378 << 1843;
    QTest::newRow("three characters: 64/6 mm") << 600 << "佐々木" << 252 << 1843;
    QTest::newRow("four characters: 8 mm") << 600 << "長谷川肇" << 189 << 1843;
    QTest::newRow("half-width kana count one byte each") << 600 << "ｽｽﾞｷ" << 378 << 1843;
    // The rule compares device pixels: at 72 dpi one character at 10 mm is
    // 28 pixels wide and keeps its size, two are wider than 32 pixels.
    QTest::newRow("72 dpi, one character: 10 mm") << 72 << "森" << 28 << 221;
    // At 72 dpi there are 2.835 pixels per mm: 10 mm = 28.35 → 28 and 16 mm = 45.35 → 45.
    QTest::newRow("72 dpi, two characters: 16 mm") << 72 << "山田" << 45 << 221;
}

void ProctorSheetPainterTest::teacherNameSize()
{
    QFETCH(int, dpi);
    QFETCH(QString, name);
    // A 595 × 842 pixel page at the row's dpi; forDevice takes its resolution from the device.
    RecordingPaintDevice page(QSize(595, 842), dpi);
    {
        QPainter p(&page);
        ProctorSheetPainter::fill(p, PrintFrame::forDevice(page), sheet(0, 0, 30, name));
    }
    const auto texts = page.texts(name);
    QCOMPARE(texts.size(), size_t(1));
    QTEST(texts[0].font.pixelSize(), "pixels");
    QTEST(texts[0].topLeft.y(), "top");
}

void ProctorSheetPainterTest::sheetCentredOnThePage_data()
{
    QTest::addColumn<QSize>("page");
    QTest::addColumn<int>("offsetX");
    QTest::addColumn<int>("offsetY");
    QTest::addColumn<bool>("fits");

    // A4 portrait: (4960 - 3070.87) / 2, (7016 - 5433.07) / 2, each truncated
    QTest::newRow("A4 portrait") << QSize(4960, 7016) << 944 << 791 << true;
    QTest::newRow("exactly the sheet") << QSize(3071, 5434) << 0 << 0 << true;
    // Truncation is toward zero: (4960 − 5433.07) / 2 = −236.5 gives −236, and (3000 − 3070.87) /
    // 2 = −35.4 gives −35; a page short in either direction does not fit.
    QTest::newRow("A4 landscape") << QSize(7016, 4960) << 1972 << -236 << false;
    QTest::newRow("too narrow") << QSize(3000, 7016) << -35 << 791 << false;
}

void ProctorSheetPainterTest::sheetCentredOnThePage()
{
    QFETCH(QSize, page);
    RecordingPaintDevice device(page);
    const PrintFrame f = ProctorSheetPainter::centredFrame(device);
    QTEST(f.offsetX, "offsetX");
    QTEST(f.offsetY, "offsetY");
    QTEST(ProctorSheetPainter::fitsOn(device), "fits");
    {
        QPainter p(&device);
        ProctorSheetPainter::draw(p, f, sheet(0, 0, 30));
    }
    // the form moves with the frame, the title stays on the page's middle
    QCOMPARE(device.ofKind(RecordedShape::Path).at(2).rect.left(), 1654.0 + f.offsetX);
    const auto title = device.texts(QStringLiteral("テスト監督票")).at(0);
    const int w = QFontMetrics(title.font, &device).horizontalAdvance(title.text);
    QCOMPARE(title.topLeft.x(), (page.width() - w) / 2);
    QCOMPARE(title.topLeft.y(), f.offsetY);
}

// A sheet that replaces one on paper says so, in red, in the free band
// between the date box (to 42 mm) and the subject and class boxes (from 52 mm).
void ProctorSheetPainterTest::replacementIsMarked()
{
    // Both values of replacement: without it, no mark may be drawn at all.
    for (const bool replacement : {false, true}) {
        ProctorSheet s = sheet(0, 0, 30);
        s.replacement = replacement;
        RecordingPaintDevice page;
        {
            QPainter p(&page);
            ProctorSheetPainter::fill(p, at600(), s);
        }
        const auto mark = page.texts(QStringLiteral("差し替え"));
        QCOMPARE(mark.size(), size_t(replacement ? 1 : 0));
        if (!replacement)
            continue;
        QCOMPARE(colourName(mark[0].pen), QStringLiteral("#ff0000"));
        // 110 mm → 2598 pixels; the whole text height must lie between 42 mm (992) and 52 mm
        // (1228).
        QCOMPARE(mark[0].topLeft.x(), px(110));
        QVERIFY(mark[0].topLeft.y() >= px(42) && mark[0].topLeft.y() + mark[0].font.pixelSize() <= px(52));
    }
}

// A printer's margins of 6 mm left and bottom and 13 mm right and top: the
// sheet stays on the middle of the paper, where the PDF and the printout agree, not on
// the printable area's (3.5 mm off each way).
void ProctorSheetPainterTest::centredOnThePaperWithUnevenMargins()
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("sheet.pdf")));
    // QMarginsF takes left, top, right and bottom, so the margins are 6, 13, 13 and 6 mm.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(6, 13, 13, 6),
                                      QPageLayout::Millimeter));
    // The frame's offsets count from the printable area's corner, so the position on paper adds
    // the left and top margins back.
    const PrintFrame f = ProctorSheetPainter::centredFrame(printer);
    // The sheet's left edge on paper: 6 mm margin + offset = (210 - 130) / 2.
    const double leftOnPaper = 6 + f.offsetX / f.pixelsPerMmX;
    const double topOnPaper = 13 + f.offsetY / f.pixelsPerMmY;
    // Expected: left (210 − 130) / 2 = 40 mm and top (297 − 230) / 2 = 33.5 mm, each within 0.2
    // mm. Centring on the 191 × 278 mm printable area would give 36.5 and 37 mm.
    QVERIFY2(qAbs(leftOnPaper - 40.0) < 0.2, qPrintable(QString::number(leftOnPaper)));
    QVERIFY2(qAbs(topOnPaper - (297.0 - 230.0) / 2) < 0.2, qPrintable(QString::number(topOnPaper)));
    // A 130 × 230 mm sheet fits on A4 even inside these margins.
    QVERIFY(ProctorSheetPainter::fitsOn(printer));
}

QTEST_MAIN(ProctorSheetPainterTest)
#include "ProctorSheetPainterTest.moc"
