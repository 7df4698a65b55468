/*
 * Tests the static layout helpers of DutySlipPainter: how a slip's days and entries are cut into
 * lines for a given height, where each of four slips lands on a sheet, what the heading, day and
 * place texts say, when a legend and the replacement tag appear, and where cut lines fall under
 * uneven margins. Most tests draw on a RecordingPaintDevice and then search its recorded texts and
 * lines. The margin test instead measures a PDF QPrinter. slipOf builds the slips and describe
 * flattens painter lines for comparison.
 */
#include "printing/DutySlipPainter.h"
#include "store/output/DutySlips.h"
#include "widgets/Fonts.h"

#include "RecordingPaintDevice.h"

#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace vigilo;

namespace {

// A slip with days of the given entry counts; entries are duties of class
// 1, 2, ... in periods １, ２, ...
DutySlip slipOf(const QString &teacher, const std::vector<int> &entriesPerDay)
{
    DutySlip s;
    s.teacher = teacher;
    for (size_t d = 0; d < entriesPerDay.size(); ++d) {
        // Day d is dated by adding d to 10, so days read 6/10(月), 6/11(月) and so on. Its tests and
        // entries start empty.
        SlipDay day{QStringLiteral("6/%1(月)").arg(10 + d), {}, {}};
        // Entry i is class i of grade 1 with the period following i, so two entries give the
        // places 1組 and 2組 seen in the expected lines.
        for (int i = 1; i <= entriesPerDay[d]; ++i)
            day.entries.push_back({QString(QChar(0xFF10 + i)), QStringLiteral("国　語"), 1, i, {}});
        // duties counts every entry, so the drawn total matches the entries; for example, {3}
        // gives 監督 3 回.
        s.duties += entriesPerDay[d];
        s.days.push_back(day);
    }
    return s;
}

QStringList describe(const std::vector<DutySlipPainter::Line> &lines)
{
    QStringList out;
    for (const auto &l : lines)
        out << QStringList{l.first, l.subject, l.place}.join(QLatin1Char(' ')).trimmed();
    return out;
}

} // namespace

// initTestCase installs the font substitutions before any slot draws or measures text.
class DutySlipPainterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { InstallFontSubstitutions(); }
    void lines_data();
    void lines();
    void fourSlipsToASheetWithCutLines();
    void slipNamesGradeAndTest_data();
    void slipNamesGradeAndTest();
    void marksAndReplacementAreNamed_data();
    void marksAndReplacementAreNamed();
    void cutsAtThePapersMiddle();
};

void DutySlipPainterTest::lines_data()
{
    QTest::addColumn<std::vector<int>>("days");
    QTest::addColumn<float>("height");
    QTest::addColumn<QStringList>("expected");
    // Heights are counted in lines. Six lines fit two days of two entries exactly, because each
    // day also takes a heading line.
    const float six = 6 * DutySlipPainter::kLineHeight;
    // An empty slip still gets a single message line.
    QTest::newRow("nothing") << std::vector<int>{} << six << QStringList{"監督はありません。"};
    QTest::newRow("fits exactly") << std::vector<int>{2, 2} << six
                                  << QStringList{"6/10(月)", "１校時 国　語 1組", "２校時 国　語 2組",
                                                 "6/11(月)", "１校時 国　語 1組", "２校時 国　語 2組"};
    // Days of 2 and 3 entries need seven lines. The sixth line becomes a count of what does not
    // fit, here entries 2 and 3 of the second day, so it reads ほか 2 件.
    QTest::newRow("one line too many") << std::vector<int>{2, 3} << six
                                       << QStringList{"6/10(月)", "１校時 国　語 1組", "２校時 国　語 2組",
                                                      "6/11(月)", "１校時 国　語 1組", "ほか 2 件"};
    // Two and a half lines leave room for two whole lines: the day heading and a count of all four
    // entries.
    QTest::newRow("a short list") << std::vector<int>{4} << 2.5f * DutySlipPainter::kLineHeight
                                  << QStringList{"6/10(月)", "ほか 4 件"};
}

void DutySlipPainterTest::lines()
{
    QFETCH(std::vector<int>, days);
    QFETCH(float, height);
    QTEST(describe(DutySlipPainter::lines(slipOf("佐藤", days), height)), "expected");
}

void DutySlipPainterTest::fourSlipsToASheetWithCutLines()
{
    RecordingPaintDevice device; // A4 at 600 dpi: 4960 x 7016
    // Slip i takes quarter (i % 2, i / 2) of these halves: 0 is top left, 1 top right, 2 bottom
    // left and 3 bottom right.
    const int halfW = device.width() / 2;
    const int halfH = device.height() / 2;
    QPainter painter(&device);
    DutySlipPainter::drawCutLines(painter);
    const QStringList names{"一", "二", "三", "四"};
    for (int i = 0; i < names.size(); ++i)
        DutySlipPainter::draw(painter, i, slipOf(names[i], {3}), QStringLiteral("1年 中間"));
    painter.end();

    // The cut lines: dashes along the middle of the sheet, each way from
    // edge to edge, with gaps between them.
    std::vector<QLineF> across, down;
    // Cut dashes are told apart from other lines only by lying exactly on the middle row or
    // column, 3508 or 2480 pixels here.
    for (const RecordedShape &s : device.ofKind(RecordedShape::Line)) {
        if (s.line.y1() == halfH && s.line.y2() == halfH)
            across.push_back(s.line);
        else if (s.line.x1() == halfW && s.line.x2() == halfW)
            down.push_back(s.line);
    }
    for (const auto *cut : {&across, &down}) {
        QVERIFY(cut->size() > 20);
        const bool isAcross = cut == &across;
        const auto start = [&](const QLineF &l) { return isAcross ? l.x1() : l.y1(); };
        const auto end = [&](const QLineF &l) { return isAcross ? l.x2() : l.y2(); };
        QCOMPARE(start(cut->front()), 0.0);
        const qreal edge = isAcross ? device.width() : device.height();
        // About 118 pixels at 600 dpi; the last dash may stop short of the edge by less than this.
        const qreal fiveMm = 5 * RecordingPaintDevice::kDpi / 25.4;
        QVERIFY(end(cut->back()) <= edge && end(cut->back()) > edge - fiveMm);
        // Each dash must start after the previous one ends, which checks both the gaps and the
        // order of drawing along the cut.
        for (size_t i = 1; i < cut->size(); ++i)
            QVERIFY(start((*cut)[i]) > end((*cut)[i - 1]));
    }

    for (int i = 0; i < names.size(); ++i) {
        const QRect quarter((i % 2) * halfW, (i / 2) * halfH, halfW, halfH);
        const auto name = device.texts(names[i] + QStringLiteral("　先生"));
        QCOMPARE(name.size(), size_t(1));
        QVERIFY2(quarter.contains(name[0].topLeft), qPrintable(names[i]));
        // Every text of the slip, down to its total, stays on its quarter.
        const auto total = device.texts(QStringLiteral("監督 3 回"));
        QCOMPARE(total.size(), size_t(4));
        QVERIFY(quarter.contains(total[i].topLeft));
        QVERIFY(total[i].topLeft.y() > quarter.center().y());
    }
}

void DutySlipPainterTest::slipNamesGradeAndTest_data()
{
    QTest::addColumn<bool>("severalPages");
    QTest::addColumn<bool>("severalGrades");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("expected"); // heading, day line, place, in drawing order

    QTest::newRow("one page: the heading names grade and test")
        << false << false << "1年 期末" << QStringList{"個人別監督表　1年 期末", "6/10(月)", "1組"};
    QTest::newRow("pages of a grade: the day names its tests")
        << true << false << "1年 全ページ"
        << QStringList{"個人別監督表　1年 全ページ", "6/10(月)　期末・追試", "1組"};
    QTest::newRow("all grades: the class names its grade")
        << true << true << "全学年" << QStringList{"個人別監督表　全学年", "6/10(月)　期末・追試", "2年1組"};
}

void DutySlipPainterTest::slipNamesGradeAndTest()
{
    QFETCH(bool, severalPages);
    QFETCH(bool, severalGrades);
    QFETCH(QString, caption);
    QFETCH(QStringList, expected);

    DutySlip slip = slipOf("佐藤", {1});
    slip.days[0].tests = QStringList{"期末", "追試"};
    slip.days[0].entries[0].grade = 2;
    // withTests appends the day's tests, joined by ・, to the day line. withGrade prefixes the
    // place with the entry's grade, 2 here.
    slip.withTests = severalPages;
    slip.withGrade = severalGrades;
    RecordingPaintDevice device;
    {
        QPainter painter(&device);
        // Index 3 puts the slip on the bottom-right quarter, and every drawn text must stay there.
        DutySlipPainter::draw(painter, 3, slip, caption);
    }
    QStringList got;
    const QRect lastQuarter(device.width() / 2, device.height() / 2, device.width() / 2, device.height() / 2);
    for (const RecordedShape &t : device.texts()) {
        QVERIFY2(lastQuarter.contains(t.topLeft), qPrintable(t.text));
        // Only the expected texts are kept, in recording order, so the comparison also checks the
        // order of drawing.
        if (expected.contains(t.text))
            got << t.text;
    }
    QCOMPARE(got, expected);
}

void DutySlipPainterTest::marksAndReplacementAreNamed_data()
{
    QTest::addColumn<QString>("mark");     // of the slip's second entry; empty: a duty
    QTest::addColumn<bool>("replacement");
    QTest::addColumn<QString>("legend");   // empty: none drawn
    QTest::newRow("duties only, first print") << "" << false << "";
    QTest::newRow("a school's mark, reprinted") << "休" << true << "休＝学校で決めた印";
    QTest::newRow("a palette mark") << "×" << false << "×＝監督に入らない";
}

void DutySlipPainterTest::marksAndReplacementAreNamed()
{
    QFETCH(QString, mark);
    QFETCH(bool, replacement);
    QFETCH(QString, legend);
    DutySlip slip = slipOf("佐藤", {2});
    if (!mark.isEmpty()) {
        // Class 0 with a mark turns the second entry into a mark, so the counts become one duty
        // and one mark.
        slip.days[0].entries[1].classNo = 0;
        slip.days[0].entries[1].mark = mark;
        slip.duties = 1;
        slip.marks = 1;
    }
    slip.replacement = replacement;
    RecordingPaintDevice device;
    {
        QPainter painter(&device);
        // Index 1 is the top-right quarter, matching the rectangle checked below.
        DutySlipPainter::draw(painter, 1, slip, QStringLiteral("1年 期末"));
    }
    const QRect quarter(device.width() / 2, 0, device.width() / 2, device.height() / 2);
    const auto replaced = device.texts(QStringLiteral("差し替え"));
    QCOMPARE(replaced.size(), size_t(replacement ? 1 : 0));
    if (replacement) {
        // On the heading's line, at the slip's right.
        const auto heading = device.texts(QStringLiteral("個人別監督表　1年 期末"));
        QCOMPARE(heading.size(), size_t(1));
        QCOMPARE(replaced[0].topLeft.y(), heading[0].topLeft.y());
        QVERIFY(replaced[0].topLeft.x() > quarter.center().x());
        QVERIFY(quarter.contains(replaced[0].topLeft));
    }
    if (legend.isEmpty()) {
        // Without a mark no legend is drawn, so no recorded text may contain ＝.
        for (const RecordedShape &t : device.texts())
            QVERIFY2(!t.text.contains(QStringLiteral("＝")), qPrintable(t.text));
        return;
    }
    const auto drawn = device.texts(legend);
    QCOMPARE(drawn.size(), size_t(1));
    // Under the total, still on the slip.
    const auto total = device.texts(SlipTotalText(slip));
    QCOMPARE(total.size(), size_t(1));
    QVERIFY(drawn[0].topLeft.y() > total[0].topLeft.y());
    QVERIFY(quarter.contains(drawn[0].topLeft));
}

// With uneven margins the cut lines lie on the paper's halves, not the
// printable area's, and the four slips are the same size around them.
void DutySlipPainterTest::cutsAtThePapersMiddle()
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("slips.pdf")));
    // QMarginsF takes left, top, right and bottom, so the margins are 6 mm left, 13 mm top, 13 mm
    // right and 6 mm bottom.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(6, 13, 13, 6),
                                      QPageLayout::Millimeter));
    // Measured from the printable area's corner on A4's 210 x 297 mm, the middle lies at 105 - 6 =
    // 99 mm across and 148.5 - 13 = 135.5 mm down.
    const QPointF middle = DutySlipPainter::paperMiddle(printer);
    QVERIFY(qAbs(middle.x() - (105.0 - 6)) < 0.01);
    QVERIFY(qAbs(middle.y() - (148.5 - 13)) < 0.01);
    // Each slip the smaller half: 105 - 13 mm across, 148.5 - 13 mm down
    // (within the device's whole pixels and points of the printable area;
    // the printable area's halves would be 95.5 and 139 mm).
    QVERIFY2(qAbs(DutySlipPainter::slipWidth(printer) - 92.0) < 0.25,
             qPrintable(QString::number(DutySlipPainter::slipWidth(printer))));
    QVERIFY2(qAbs(DutySlipPainter::slipHeight(printer) - 135.5) < 0.25,
             qPrintable(QString::number(DutySlipPainter::slipHeight(printer))));
    // Slip 3 starts at the middle in device pixels. Slip 0 ends there, so it starts 99 - 92 = 7 mm
    // from the printable area's left edge.
    const PrintFrame right = DutySlipPainter::slipFrame(printer, 3);
    const PrintFrame left = DutySlipPainter::slipFrame(printer, 0);
    QCOMPARE(right.offsetX, qRound(99 * right.pixelsPerMmX));
    QCOMPARE(right.offsetY, qRound(135.5 * right.pixelsPerMmY));
    QCOMPARE(left.offsetX + qRound(DutySlipPainter::slipWidth(printer) * left.pixelsPerMmX), right.offsetX);
}

QTEST_MAIN(DutySlipPainterTest)
#include "DutySlipPainterTest.moc"
