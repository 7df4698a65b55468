#include "store/output/TimetableLayout.h"

#include <QTest>

using namespace vigilo;

namespace {

// A page with the corner title, period numbers from a compact form (one digit
// per period column, '.' for none) and teachers in the given rows.
PageGrid page(const QString &periods, const QList<int> &teacherRows)
{
    PageGrid p;
    p[0][0] = QStringLiteral("教師＼校時");
    for (int c = 1; c <= periods.size(); ++c)
        if (periods[c - 1] != QChar('.'))
            p[0][c] = QString(QChar(periods[c - 1].unicode() - '0' + 0xFF10));
    for (int r : teacherRows)
        p[r][0] = QStringLiteral("先生%1").arg(r);
    return p;
}

// The trimmed page as a preview grid of round measures, 300 pixels wide.
TimetableSource source(const PageGrid &p)
{
    const UsedExtent used = usedExtent(p);
    TimetableSource s;
    s.cols = used.cols;
    s.rows = used.rows;
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < s.cols; ++c)
            s.texts.push_back(p[r][c]);
    s.firstColWidth = 60;
    s.colWidth = 20;
    s.rowHeight = 14;
    s.gridWidth = 300;
    s.fontPixelHeight = 12;
    s.mWidth = 10;
    return s;
}

// 600 dpi with the printable width chosen so that one preview pixel is ten
// printer pixels: 300 * 10 + 2 * 236.
PrintArea area600(int height = 7000)
{
    return timetablePrintArea(3472, height, 600, 600);
}

constexpr double kMm600 = 600 / 25.4;

QList<int> pens(const std::vector<RuleLine> &lines, bool vertical)
{
    QList<int> out;
    for (const RuleLine &l : lines)
        if ((l.line.x1() == l.line.x2()) == vertical)
            out << l.penWidth;
    return out;
}

// The weights of the lines one way: F frame, S section, i inner.
QString weights(const std::vector<RuleLine> &lines, bool vertical)
{
    QString out;
    for (const RuleLine &l : lines)
        if ((l.line.x1() == l.line.x2()) == vertical)
            out += l.weight == RuleWeight::Frame ? 'F' : l.weight == RuleWeight::Section ? 'S' : 'i';
    return out;
}

} // namespace

class TimetableLayoutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundsHalvesToEven_data();
    void roundsHalvesToEven();
    void usedExtent_data();
    void usedExtent();
    void previewShape_data();
    void previewShape();
    void previewMeasuresFollowTheScale_data();
    void previewMeasuresFollowTheScale();
    void fittedPixelHeight_data();
    void fittedPixelHeight();
    void frameOfTheTable();
    void penWidthsWhateverTheResolution_data();
    void penWidthsWhateverTheResolution();
    void fittingTheWidth_data();
    void fittingTheWidth();
    void fittingTheOrientation_data();
    void fittingTheOrientation();
    void fittingTheHeight_data();
    void fittingTheHeight();
    void teacherColumnOnly();
    void wideCellTextsPrintSmaller();
    void datesOverTheirDays();
    void countsRowsAndColumnsOffThePage();
    void refusesAGridWithoutWidth();
};

void TimetableLayoutTest::roundsHalvesToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    QTest::newRow("half down to even") << 2.5 << 2;
    QTest::newRow("half up to even") << 3.5 << 4;
    QTest::newRow("negative half") << -2.5 << -2;
    QTest::newRow("above half") << 2.5001 << 3;
    QTest::newRow("below half") << 2.4999 << 2;
}

void TimetableLayoutTest::roundsHalvesToEven()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(roundHalfEven(value), rounded);
    QVERIFY_THROWS_EXCEPTION(RangeError, roundHalfEven(1e12));
    QVERIFY_THROWS_EXCEPTION(RangeError, roundHalfEven(std::numeric_limits<double>::infinity()));
}

void TimetableLayoutTest::usedExtent_data()
{
    QTest::addColumn<QString>("periods");
    QTest::addColumn<QList<int>>("teachers");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::newRow("nothing but the corner") << "" << QList<int>{} << 1 << 2;
    QTest::newRow("no period numbers") << "" << QList<int>{2, 3} << 1 << 4;
    QTest::newRow("last teacher in row 12") << "123412" << QList<int>{2, 5, 12} << 7 << 13;
    QTest::newRow("gaps inside are kept") << "12.4" << QList<int>{2, 9} << 5 << 10;
    QTest::newRow("everything") << "12345612345612" << QList<int>{2, 31} << 15 << 32;
}

void TimetableLayoutTest::usedExtent()
{
    QFETCH(QString, periods);
    QFETCH(QList<int>, teachers);
    QFETCH(int, cols);
    QFETCH(int, rows);
    QCOMPARE(vigilo::usedExtent(page(periods, teachers)), (UsedExtent{cols, rows}));
}

void TimetableLayoutTest::previewShape_data()
{
    QTest::addColumn<int>("savedWidth");
    QTest::addColumn<int>("savedHeight");
    QTest::addColumn<bool>("portrait");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // 300 * 257 / 182 = 423.6, plus a half, to nearest.
    QTest::newRow("defaults, portrait") << 300 << 600 << true << 300 << 424;
    QTest::newRow("defaults, landscape: turned") << 300 << 600 << false << 600 << 425;
    QTest::newRow("landscape shape, portrait: turned") << 424 << 301 << true << 301 << 426;
    QTest::newRow("landscape shape, landscape") << 424 << 301 << false << 424 << 301;
    QTest::newRow("square turns in both") << 400 << 400 << true << 400 << 565;
    // 182 * 257 / 182 + 0.5 and 364 * 257 / 182 + 0.5 are exact halves.
    QTest::newRow("half to even, down") << 364 << 600 << true << 364 << 514;
    QTest::newRow("half to even, up") << 182 << 600 << true << 182 << 258;
}

void TimetableLayoutTest::previewShape()
{
    QFETCH(int, savedWidth);
    QFETCH(int, savedHeight);
    QFETCH(bool, portrait);
    QFETCH(int, width);
    QFETCH(int, height);
    PrintSettings s;
    s.PreviewWidth = savedWidth;
    s.PreviewHeight = savedHeight;
    const auto o = portrait ? PaperOrientation::Portrait : PaperOrientation::Landscape;
    QCOMPARE(turnedPreviewWidth(s, o), width);
    QCOMPARE(b5Height(width, o), height);
}

void TimetableLayoutTest::previewMeasuresFollowTheScale_data()
{
    QTest::addColumn<int>("gridWidth");
    QTest::addColumn<int>("gridHeight");
    QTest::addColumn<bool>("portrait");
    QTest::addColumn<int>("colWidth");
    QTest::addColumn<int>("firstColWidth");
    QTest::addColumn<int>("rowHeight");
    QTest::addColumn<int>("fontPoints");
    // Settings 9 pt, 30 wide, 18 high; the main grid's name column is 65.
    QTest::newRow("reference size") << 283 << 380 << true << 30 << 65 << 18 << 9;
    QTest::newRow("portrait preview") << 300 << 305 << true << 32 << 69 << 14 << 7;
    QTest::newRow("landscape: the long side across") << 380 << 283 << false << 30 << 65 << 18 << 9;
    QTest::newRow("double size") << 566 << 760 << true << 60 << 130 << 36 << 18;
}

void TimetableLayoutTest::previewMeasuresFollowTheScale()
{
    QFETCH(int, gridWidth);
    QFETCH(int, gridHeight);
    QFETCH(bool, portrait);
    QFETCH(int, colWidth);
    QFETCH(int, firstColWidth);
    QFETCH(int, rowHeight);
    QFETCH(int, fontPoints);
    const PreviewScale s = previewScale(gridWidth, gridHeight,
                                        portrait ? PaperOrientation::Portrait : PaperOrientation::Landscape);
    QCOMPARE(previewMeasures(s, 9, 30, 18, 65), (PreviewMeasures{colWidth, firstColWidth, rowHeight, fontPoints}));
}

void TimetableLayoutTest::fittedPixelHeight_data()
{
    QTest::addColumn<int>("colWidth");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("normal");
    QTest::addColumn<int>("height");
    // "M" is 10 pixels wide throughout.
    QTest::newRow("fits") << 60 << 4 << 16 << 16;
    QTest::newRow("exactly fits") << 40 << 4 << 16 << 16;
    QTest::newRow("four full-width characters in 40") << 40 << 8 << 16 << 10;
    QTest::newRow("never larger than the grid font") << 35 << 4 << 16 << 16;
    QTest::newRow("empty") << 10 << 0 << 16 << 16;
    QTest::newRow("at least a pixel") << 1 << 8 << 16 << 1;
}

void TimetableLayoutTest::fittedPixelHeight()
{
    QFETCH(int, colWidth);
    QFETCH(int, bytes);
    QFETCH(int, normal);
    QFETCH(int, height);
    QCOMPARE(vigilo::fittedPixelHeight(colWidth, bytes, 10, normal), height);
}

void TimetableLayoutTest::frameOfTheTable()
{
    // Two days of two periods, teachers in rows 2..4.
    const TimetableDrawing d = layoutTimetable(source(page("1212", {2, 3, 4})), area600());
    // k = 10: c0 = 600, c = 200, h = 140, g = 10; the table starts 30 mm
    // (709 px) below the 236 px margin. Line i lies at i h + (i - 1) g below
    // that, line j of a period column at c0 + g + (j - 1) c + (j - 2) g.
    const int left = 236, top = 236 + 709;
    const int right = left + 600 + 10 + 4 * 200 + 3 * 10;
    const int bottom = top + 5 * 140 + 4 * 10;
    QCOMPARE(d.headerShade, QRect(left, top - 10, right - left, 2 * 150));
    QCOMPARE(d.nameShade, QRect(left, top + 290, 610, bottom - top - 290));

    QCOMPARE(d.lines.size(), std::size_t(6 + 6));
    // The frame closes: every line ends on the outer lines.
    QCOMPARE(d.lines[0].line, QLine(left, top - 10, right, top - 10));
    QCOMPARE(d.lines[2].line, QLine(left, top + 290, right, top + 290));
    QCOMPARE(d.lines[5].line, QLine(left, bottom, right, bottom));
    QCOMPARE(d.lines[6].line, QLine(left, top - 10, left, bottom));
    QCOMPARE(d.lines[7].line, QLine(left + 610, top - 10, left + 610, bottom));
    QCOMPARE(d.lines[8].line, QLine(left + 810, top - 10, left + 810, bottom));
    QCOMPARE(d.lines[11].line, QLine(right, top - 10, right, bottom));
    QCOMPARE(d.rowsCut, 0);
    QCOMPARE(d.colsCut, 0);

    // Cells column by column, each text centred in the box between its lines.
    QCOMPARE(d.cells.front().text, QStringLiteral("教師＼校時"));
    const CentredText &one = d.cells[4]; // column 1, row 0
    QCOMPARE(one.text, QStringLiteral("１"));
    QCOMPARE(one.x1, 610 / kMm600);
    QCOMPARE(one.x2, 810 / kMm600); // line 2
    QCOMPARE(one.size, 120 / kMm600);
    QCOMPARE(one.top, (709 - 10) / kMm600 + (150 - 120) / 2 / kMm600);
    const CentredText &last = d.cells.back(); // column 0 is done first: the last is "２" of row 0
    QCOMPARE(last.text, QStringLiteral("２"));
    QCOMPARE(last.x2, (right - left) / kMm600);
}

// The heavy lines were a fixed number of device pixels (0.2 and 0.1 mm on a
// 1200 dpi PDF, hardly told apart); they are millimetres now.
void TimetableLayoutTest::penWidthsWhateverTheResolution_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("inner");
    // A screen rounds 0.5 / 0.3 / 0.1 mm to 2 / 1 / 0 pixels: each weight
    // is kept a pixel above the next so that the three still differ.
    QTest::newRow("96 dpi, a screen") << 96 << 3 << 2 << 1;
    QTest::newRow("150 dpi") << 150 << 3 << 2 << 1;
    QTest::newRow("300 dpi") << 300 << 6 << 4 << 1;
    QTest::newRow("600 dpi") << 600 << 12 << 7 << 2;
    QTest::newRow("1200 dpi") << 1200 << 24 << 14 << 5;
    QTest::newRow("2400 dpi") << 2400 << 47 << 28 << 9;
}

void TimetableLayoutTest::penWidthsWhateverTheResolution()
{
    QFETCH(int, dpi);
    QFETCH(int, frame);
    QFETCH(int, section);
    QFETCH(int, inner);
    const TimetableDrawing d = layoutTimetable(source(page("1231212", {2, 3, 4, 5})),
                                               timetablePrintArea(dpi * 7, dpi * 10, dpi, dpi));
    // Which line is which does not depend on the resolution.
    QCOMPARE(weights(d.lines, false), QStringLiteral("FiSiiiF"));
    QCOMPARE(weights(d.lines, true), QStringLiteral("FSiiSiSiF"));
    QCOMPARE(pens(d.lines, false), (QList<int>{frame, inner, section, inner, inner, inner, frame}));
    QCOMPARE(pens(d.lines, true), (QList<int>{frame, section, inner, inner, section, inner, section, inner, frame}));
    // From 300 dpi on, the widths are the millimetres to within half a pixel.
    const double mm = 25.4 / dpi;
    if (dpi >= 300) {
        QVERIFY(qAbs(frame * mm - kFrameRuleMm) <= mm / 2);
        QVERIFY(qAbs(section * mm - kSectionRuleMm) <= mm / 2);
        QVERIFY(qAbs(inner * mm - kInnerRuleMm) <= mm / 2);
    }
}

void TimetableLayoutTest::fittingTheWidth_data()
{
    QTest::addColumn<int>("gridWidth");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("periods");
    QTest::addColumn<int>("width"); // setting units; -1: none
    // Name column 65 units, lines a pixel. Portrait: 283 units across, so
    // at 300 pixels the name column is 69 and 25 units are 27 pixels:
    // 69 + 8 * 28 = 293, where 26 units (28 pixels) would make 301.
    QTest::newRow("portrait, 8 periods") << 300 << false << 8 << 25;
    QTest::newRow("portrait, 8 periods, a wider window") << 600 << false << 8 << 26;
    QTest::newRow("portrait, 4 periods") << 300 << false << 4 << 53;
    QTest::newRow("portrait, 2 periods: at most 100") << 300 << false << 2 << 100;
    QTest::newRow("landscape, 14 periods") << 600 << true << 14 << 21;
    QTest::newRow("no period columns") << 300 << false << 0 << -1;
    QTest::newRow("too narrow for any: the smallest") << 40 << false << 14 << 10;
}

void TimetableLayoutTest::fittingTheWidth()
{
    QFETCH(int, gridWidth);
    QFETCH(bool, landscape);
    QFETCH(int, periods);
    QFETCH(int, width);
    const PaperOrientation o = landscape ? PaperOrientation::Landscape : PaperOrientation::Portrait;
    const std::optional<int> got = fittingCellWidth(gridWidth, o, periods, 65, 1);
    QCOMPARE(got.value_or(-1), width);
    if (!got || *got == kMinCellSize)
        return;
    // The widest that fits: the table at this width fits, one unit more does not.
    const auto tableWidth = [&](int w) {
        const PreviewMeasures m = previewMeasures(previewScale(gridWidth, 1, o), 1, w, 1, 65);
        return m.firstColWidth + periods * (m.colWidth + 1);
    };
    QVERIFY(tableWidth(*got) <= gridWidth);
    if (*got < kMaxCellSize)
        QVERIFY(tableWidth(*got + 1) > gridWidth);
}

void TimetableLayoutTest::fittingTheOrientation_data()
{
    QTest::addColumn<int>("periods");
    QTest::addColumn<bool>("before"); // landscape before
    QTest::addColumn<bool>("after");
    // (283 - 65) / periods under 20 units: landscape.
    QTest::newRow("8 periods stay portrait") << 8 << false << false;
    QTest::newRow("10 periods stay portrait") << 10 << false << false;
    QTest::newRow("11 periods turn the paper") << 11 << false << true;
    QTest::newRow("14 periods turn the paper") << 14 << false << true;
    QTest::newRow("a turned page stays turned") << 3 << true << true;
    QTest::newRow("no periods") << 0 << false << false;
}

void TimetableLayoutTest::fittingTheOrientation()
{
    QFETCH(int, periods);
    QFETCH(bool, before);
    QFETCH(bool, after);
    const auto o = [](bool landscape) { return landscape ? PaperOrientation::Landscape : PaperOrientation::Portrait; };
    QCOMPARE(fittingOrientation(periods, 65, o(before)), o(after));
}

void TimetableLayoutTest::fittingTheHeight_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("height");
    // A 300 x 380 preview paper (a unit a pixel down) printed ten printer
    // pixels to the preview pixel at 600 dpi: the table starts 236 + 709
    // pixels down, the margin leaves 7000 - 236.
    QTest::newRow("few rows keep the saved height") << 18 << 6 << 18;
    QTest::newRow("32 rows of 18 run off: 17") << 18 << 32 << 17;
    QTest::newRow("never higher than the saved one") << 12 << 10 << 12;
    QTest::newRow("too many for the smallest") << 18 << 80 << 10;
}

void TimetableLayoutTest::fittingTheHeight()
{
    QFETCH(int, current);
    QFETCH(int, rows);
    QFETCH(int, height);
    const PrintArea area = area600();
    const int got = fittingCellHeight(current, rows, 300, 380, PaperOrientation::Portrait, 1, area);
    QCOMPARE(got, height);
    const auto bottom = [&](int h) { return 236 + 709 + rows * h * 10 + (rows - 1) * 10; };
    if (got > kMinCellSize)
        QVERIFY(bottom(got) <= 7000 - 236);
    if (got < current)
        QVERIFY(bottom(got + 1) > 7000 - 236);
}

void TimetableLayoutTest::teacherColumnOnly()
{
    PageGrid p = page("", {2, 3});
    p[2][1] = QStringLiteral("3"); // an entry under a column without a period number
    const TimetableDrawing d = layoutTimetable(source(p), area600());
    QCOMPARE(weights(d.lines, true), QStringLiteral("FF"));
    QCOMPARE(d.lines.back().line.x1(), 236 + 610);
    QStringList texts;
    for (const CentredText &t : d.cells)
        texts << t.text;
    QCOMPARE(texts, (QStringList{"教師＼校時", "先生2", "先生3"}));
    QCOMPARE(d.dayEdges.size(), std::size_t(1));
    QVERIFY(d.dates.empty());
}

void TimetableLayoutTest::wideCellTextsPrintSmaller()
{
    PageGrid p = page("12", {2, 3});
    p[1][1] = QStringLiteral("保健体育"); // 8 bytes * 10 > 20: fitted
    p[1][2] = QStringLiteral("英");       // 2 bytes: fits
    p[2][1] = QStringLiteral("12");
    const TimetableDrawing d = layoutTimetable(source(p), area600());
    const double normal = 120 / kMm600;
    for (const CentredText &t : d.cells) {
        if (t.text == QStringLiteral("保健体育")) {
            QCOMPARE(t.size, (t.x2 - t.x1) / 8 * 2);
            QVERIFY(t.size < normal);
        } else {
            QCOMPARE(t.size, normal);
        }
    }
}

void TimetableLayoutTest::datesOverTheirDays()
{
    TimetableSource s = source(page("1234123123", {2, 3}));
    s.dates = {QStringLiteral("6/12(水)"), QStringLiteral("6/13(木)"), QStringLiteral("6/14(金)")};
    const TimetableDrawing d = layoutTimetable(s, area600());
    // Day starts at columns 1, 5 and 8, then the right edge after column 10.
    const auto edge = [](int j) { return (600 + 10 + (j - 1) * 200 + (j - 2) * 10) / kMm600; };
    QCOMPARE(d.dayEdges.size(), std::size_t(4));
    QCOMPARE(d.dayEdges[0], 610 / kMm600);
    QCOMPARE(d.dayEdges[1], edge(5));
    QCOMPARE(d.dayEdges[2], edge(8));
    QCOMPARE(d.dayEdges[3], edge(11));
    QCOMPARE(d.dates.size(), std::size_t(3));
    for (int day = 0; day < 3; ++day) {
        QCOMPARE(d.dates[day].text, s.dates[day]);
        QCOMPARE(d.dates[day].x1, d.dayEdges[day]);
        QCOMPARE(d.dates[day].x2, d.dayEdges[day + 1]);
        QCOMPARE(d.dates[day].top, 20.0);
        QCOMPARE(d.dates[day].size, 6.0);
    }
    // An undated day keeps its place but prints no caption.
    s.dates[1].clear();
    QCOMPARE(layoutTimetable(s, area600()).dates.size(), std::size_t(2));
}

void TimetableLayoutTest::countsRowsAndColumnsOffThePage()
{
    // Row i ends at 945 + 150 i + 140: a page 2000 px high holds rows 0..6
    // (the last ending at 1985).
    QList<int> teachers;
    for (int r = 2; r <= 31; ++r)
        teachers << r;
    const TimetableDrawing d = layoutTimetable(source(page("12345612345612", teachers)), area600(2000));
    QCOMPARE(d.rowsCut, 32 - 7);
    // 60 + 14 * 20 preview pixels in a grid of 300: the last columns fall off
    // the 3472 px page (column j ends at 236 + 600 + 210 j; 13 and 14 do not fit).
    QCOMPARE(d.colsCut, 2);
    QCOMPARE(layoutTimetable(source(page("12", {2})), area600(2000)).rowsCut, 0);
}

void TimetableLayoutTest::refusesAGridWithoutWidth()
{
    TimetableSource s = source(page("1", {2}));
    s.gridWidth = 0;
    QVERIFY_THROWS_EXCEPTION(RangeError, layoutTimetable(s, area600()));
}

QTEST_GUILESS_MAIN(TimetableLayoutTest)
#include "TimetableLayoutTest.moc"
