/*
 * Tests PatrolListPainter. PatrolListPainter turns a list of patrol periods into table rows and
 * draws a PatrolSheet as a heading, four captions and a table. Each drawing test builds a one-page
 * document, derives the sheet with PatrolSheetOf, and paints it onto a RecordingPaintDevice. It
 * then reads the recorded texts and lines back. readLines rebuilds printed lines from text
 * baselines so that whole rows compare as strings. textRect measures a recorded text on the same
 * device, so positions can be checked against PatrolListPainter::layout for that device and sheet.
 */
#include "printing/PatrolListPainter.h"
#include "printing/PrintFrame.h"
#include "store/model/TeacherSubjects.h"
#include "widgets/Fonts.h"

#include "../store/DrawnPages.h"
#include "RecordingPaintDevice.h"

#include <QPainter>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace vigilo;

namespace {

// Builds a fresh school year for 2026 and places the page for grade 1, so PatrolSheetOf(*doc, 1,
// 0) later finds it as that grade's first page. The returned pointer owns the document.
std::unique_ptr<SchoolYearDocument> documentOf(const Page &page, const TeacherSubjects &subjects)
{
    auto doc = std::make_unique<SchoolYearDocument>(2026);
    doc->setClasses({3, 3, 3}, ClassTable{});
    doc->setPages(1, {page});
    doc->setTeacherSubjects(subjects);
    return doc;
}

// The leading field of the PatrolPeriod is always 0 here. Only the day, period number, date,
// subject and teachers vary between rows.
PatrolPeriod period(int day, int number, const QString &date, const QString &subject, const QStringList &teachers)
{
    return {0, {day, number}, date, subject, teachers};
}

// A row as it reads: "date|period|subject|teachers", with "*" where a day starts.
QStringList describe(const std::vector<PatrolListPainter::Row> &rows)
{
    QStringList out;
    for (const auto &r : rows)
        out << QStringList{r.date, r.period, r.subject, r.teachers.join(QLatin1Char(' '))}.join(QLatin1Char('|'))
                   + (r.startsDay ? QStringLiteral("*") : QString());
    return out;
}

// The texts of a drawing as lines: those on one baseline, left to right,
// joined by a blank; lines from the top down.
QStringList readLines(const RecordingPaintDevice &device)
{
    std::vector<RecordedShape> texts = device.texts();
    // Baselines within half a pixel of each other count as the same line and are ordered by x.
    // Otherwise the smaller y comes first. This means tiny rounding differences between texts of
    // one row cannot split that row.
    std::sort(texts.begin(), texts.end(), [](const RecordedShape &a, const RecordedShape &b) {
        return qAbs(a.baseline.y() - b.baseline.y()) > 0.5 ? a.baseline.y() < b.baseline.y()
                                                           : a.baseline.x() < b.baseline.x();
    });
    QStringList lines;
    qreal lastY = -1;
    for (const RecordedShape &t : texts) {
        // A new line starts whenever the baseline moves more than half a pixel from the previous
        // text's baseline. Otherwise the text is appended to the current line after a blank.
        if (lines.isEmpty() || qAbs(t.baseline.y() - lastY) > 0.5)
            lines << t.text;
        else
            lines.last() += QLatin1Char(' ') + t.text;
        lastY = t.baseline.y();
    }
    return lines;
}

QRect textRect(const RecordedShape &t, QPaintDevice &device)
{
    // The font is measured on the device itself, so the box is in device pixels at that device's
    // resolution. Its height is ascent plus descent, starting from the recorded top-left corner.
    const QFontMetrics fm(t.font, &device);
    return QRect(t.topLeft, QSize(fm.horizontalAdvance(t.text), fm.ascent() + fm.descent()));
}

} // namespace

class PatrolListPainterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { InstallFontSubstitutions(); }
    void rows_data();
    void rows();
    void drawsThePeriodsOfAPage();
    void aPageWithoutPeriodsSaysSo();
    void fullestPageStaysOnOneSheet_data();
    void fullestPageStaysOnOneSheet();
};

void PatrolListPainterTest::rows_data()
{
    QTest::addColumn<std::vector<PatrolPeriod>>("periods");
    QTest::addColumn<QStringList>("expected");
    // Only the first period of each day carries the date, and "*" marks that start. Period numbers
    // come out in full-width digits. An empty teacher list leaves the last field empty.
    QTest::newRow("the date only where a day starts")
        << std::vector<PatrolPeriod>{period(1, 1, "6/10(水)", "国", {"佐藤"}), period(1, 2, "6/10(水)", "数", {}),
                                     period(2, 1, "6/11(木)", "英", {"山田", "鈴木"})}
        << QStringList{"6/10(水)|１校時|国|佐藤*", "|２校時|数|", "6/11(木)|１校時|英|山田 鈴木*"};
    // Without a date, the day number is shown instead, for example day 2 gives "２日目". Period 12
    // becomes "１２校時", with each digit converted to full width.
    QTest::newRow("a day without its date is counted")
        << std::vector<PatrolPeriod>{period(1, 1, "", "国", {}), period(2, 12, "", "数", {"山田"})}
        << QStringList{"１日目|１校時|国|*", "２日目|１２校時|数|山田*"};
    // A period with day 0 and number 0 gets an empty date and period but still starts a row group
    // marked "*".
    QTest::newRow("a column before the first day")
        << std::vector<PatrolPeriod>{period(0, 0, "", "英", {}), period(1, 1, "7/1(水)", "国", {})}
        << QStringList{"||英|*", "7/1(水)|１校時|国|*"};
    // An empty period list gives no rows at all.
    QTest::newRow("nothing") << std::vector<PatrolPeriod>{} << QStringList{};
}

void PatrolListPainterTest::rows()
{
    QFETCH(std::vector<PatrolPeriod>, periods);
    QTEST(describe(PatrolListPainter::rows(periods)), "expected");
}

void PatrolListPainterTest::drawsThePeriodsOfAPage()
{
    // Two days (国 数 | 保体 技/家) and 英 before the first "１", which no
    // teacher of the page teaches.
    Page page = test::drawnPage("6/10(水) 6/11(木)", ".１２１２", "英国数..",
                                {"山田|.....", "佐藤|..1..", "鈴木|.....", "田中|....."});
    page.name = "期末";
    page.cells[kSubjectRow][4] = "保体";
    page.cells[kSubjectRow][5] = "技/家";
    TeacherSubjects subjects;
    subjects.setSubjects("山田", {"数", "国"});
    subjects.setSubjects("佐藤", {"保", "国"});
    subjects.setSubjects("鈴木", {"家"});
    const auto doc = documentOf(page, subjects);
    // The expected lines show how subjects match: 佐藤's "保" puts him under 保体 and 鈴木's "家" under
    // 技/家. 英 has no teacher and prints "（なし）". 田中 has no subjects, so he never appears.
    const PatrolSheet sheet = PatrolSheetOf(*doc, 1, 0);

    RecordingPaintDevice device;
    QPainter painter(&device);
    PatrolListPainter::draw(painter, sheet);
    painter.end();

    QCOMPARE(readLines(device), (QStringList{
                                    "1年 期末 巡回表",
                                    "日付 時限 教科 巡回する先生",
                                    "英 （なし）",
                                    "6/10(水) １校時 国 山田 佐藤",
                                    "２校時 数 山田",
                                    "6/11(木) １校時 保体 佐藤",
                                    "２校時 技/家 鈴木",
                                }));
    // The names stand in the last column.
    const int namesLeft = PrintFrame::forDevice(device).deviceX(PatrolListPainter::layout(device, sheet).columns[3]);
    // Each teacher name, and the "（なし）" placeholder, must start right of the left edge of layout
    // column 3. PrintFrame converts that edge to device x.
    for (const QString &name : QStringList{"（なし）", "山田", "佐藤", "鈴木"})
        for (const RecordedShape &t : device.texts(name))
            QVERIFY2(t.topLeft.x() > namesLeft, qPrintable(name));
    QVERIFY(device.texts("田中").empty());
    // The heading centred over the page.
    const RecordedShape title = device.texts("1年 期末 巡回表").at(0);
    const QRect titleRect = textRect(title, device);
    // The heading's centre must lie within 1 % of the device width from the middle of the page.
    QVERIFY(qAbs(titleRect.center().x() - device.width() / 2) < device.width() / 100);
}

void PatrolListPainterTest::aPageWithoutPeriodsSaysSo()
{
    // The sheet is built directly with a title and an empty period list, without going through a
    // document.
    const PatrolSheet sheet{"2年 巡回表", {}};
    RecordingPaintDevice device;
    QPainter painter(&device);
    PatrolListPainter::draw(painter, sheet);
    painter.end();
    // With no periods, the captions are still drawn and the note takes the place of the rows.
    QCOMPARE(readLines(device), (QStringList{"2年 巡回表", "日付 時限 教科 巡回する先生",
                                             "このページには、教科の入った時限がありません。"}));
    // The column rules stop above the note instead of striking through it.
    const RecordedShape note = device.texts("このページには、教科の入った時限がありません。").at(0);
    const QRect noteRect = textRect(note, device);
    for (const RecordedShape &line : device.ofKind(RecordedShape::Line))
        if (line.line.x1() == line.line.x2()) {
            const QRectF rule = QRectF(line.line.p1(), line.line.p2()).normalized();
            QVERIFY(!(rule.left() > noteRect.left() && rule.left() < noteRect.right()
                      && rule.bottom() > noteRect.top()));
        }
}

void PatrolListPainterTest::fullestPageStaysOnOneSheet_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("nameLength"); // in full-width characters
    // The printable area of A4 with 5 mm margins at 600 dpi, and of US
    // letter paper, which is shorter, at 300 dpi.
    QTest::newRow("A4, long names") << QSize(4724, 6780) << 600 << 10;
    // This row uses two-character names, which are just the two digits, so narrow names are
    // checked as well.
    QTest::newRow("A4, short names") << QSize(4724, 6780) << 600 << 2;
    QTest::newRow("letter, long names") << QSize(2432, 3182) << 300 << 10;
}

void PatrolListPainterTest::fullestPageStaysOnOneSheet()
{
    QFETCH(QSize, pixels);
    QFETCH(int, dpi);
    QFETCH(int, nameLength);

    // Every column a period, every row a teacher who teaches every subject:
    // all thirty patrol in each of the fourteen periods.
    const QString periods = "１２３４５１２３４５１２３４";
    // The period string has one character per column after the first. It must therefore have
    // exactly kCols - 1 characters, which here is 14.
    QCOMPARE(periods.size(), kCols - 1);
    // The subject row is left empty here and filled in column by column below.
    Page page = test::drawnPage("11/18(水) 11/19(木) 11/20(金)", periods, "", {});
    page.name = "第2回定期考査";
    const QStringList columnSubjects{"国", "社", "数", "理", "英", "音", "美", "保体", "技/家"};
    TeacherSubjects subjects;
    QStringList names;
    for (int c = kFirstPeriodCol; c < kCols; ++c)
        page.cells[kSubjectRow][c] = columnSubjects[(c - 1) % columnSubjects.size()];
    for (int t = 0; t < kTeachersPerGrade; ++t) {
        // "長長…長０１": all of the given length, each its own.
        const QString name = QString(nameLength - 2, QChar(u'長')) + QChar(0xFF10 + t / 10) + QChar(0xFF10 + t % 10);
        // With nameLength 10 and t = 23, the name is eight 長 followed by "２３". Every name has the
        // same width but is distinct, so device.texts(name) finds exactly one teacher.
        names << name;
        page.cells[kFirstTeacherRow + t][kNameCol] = name;
        subjects.setSubjects(name, TeacherSubjectChoices());
    }
    const auto doc = documentOf(page, subjects);
    const PatrolSheet sheet = PatrolSheetOf(*doc, 1, 0);

    // The device has the given pixel size and resolution, so layout and text metrics follow that
    // paper.
    RecordingPaintDevice device(pixels, dpi);
    // The layout is taken on the same device before drawing, so its columns and table bottom can
    // be compared with what draw puts down.
    const PatrolListPainter::Layout layout = PatrolListPainter::layout(device, sheet);
    QPainter painter(&device);
    PatrolListPainter::draw(painter, sheet);
    painter.end();

    // Each name whole, once in every period; nothing runs off the sheet.
    for (const QString &name : names)
        QCOMPARE(int(device.texts(name).size()), kCols - 1);
    const QRect sheetRect(QPoint(0, 0), pixels);
    std::vector<RecordedShape> texts = device.texts();
    // Each of the 14 rows has a period and a subject plus one name per teacher, and only the three
    // day starts add a date. For thirty teachers that totals 1 + 4 + 448 + 3 = 456 texts.
    QCOMPARE(int(texts.size()), 1 + 4 + 14 * (2 + kTeachersPerGrade) + 3); // heading, captions, rows, dates
    for (const RecordedShape &t : texts)
        QVERIFY2(sheetRect.contains(textRect(t, device)), qPrintable(t.text));
    // Names on one line follow one another without running into each other
    // or past the table's right edge.
    const PrintFrame frame = PrintFrame::forDevice(device);
    // Layout column 4 marks the table's right edge. Each name's box must end left of it.
    const int right = frame.deviceX(layout.columns[4]);
    // Unlike readLines, this sort groups texts by exact baseline equality, then orders them left
    // to right.
    std::sort(texts.begin(), texts.end(), [](const RecordedShape &a, const RecordedShape &b) {
        return a.baseline.y() != b.baseline.y() ? a.baseline.y() < b.baseline.y() : a.baseline.x() < b.baseline.x();
    });
    for (size_t i = 0; i < texts.size(); ++i) {
        if (!names.contains(texts[i].text))
            continue;
        QVERIFY2(textRect(texts[i], device).right() < right, qPrintable(texts[i].text));
        // Only neighbours that are both names on the same baseline are compared. The earlier name
        // must end before the next one begins.
        if (i > 0 && names.contains(texts[i - 1].text) && texts[i - 1].baseline.y() == texts[i].baseline.y())
            QVERIFY(textRect(texts[i - 1], device).right() < texts[i].topLeft.x());
    }
    // The table's frame too ends on the sheet.
    QVERIFY(layout.fits);
    // Besides the fits flag, the table's bottom edge must not pass the layout height.
    QVERIFY(layout.tableBottom <= layout.height);
}

QTEST_MAIN(PatrolListPainterTest)
#include "PatrolListPainterTest.moc"
