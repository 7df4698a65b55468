/*
 * Tests how one exam page becomes a list of periods with captions and then a list of proctor
 * sheets in print order. Each test starts from pageModel. It writes period digits, subjects and
 * proctor cells onto page 1 and calls listSheetPeriods or listProctorSheets through periodsOf and
 * sheetsOf. The result is flattened with captions or compact, so a whole list is compared as
 * strings. Page 0 gets its own name, and in one test its own date, so data read from the wrong
 * page fails a comparison. printedSubjectName is checked on its own, from an abbreviation and a
 * pass number.
 */
#include "store/output/ProctorSheetList.h"

#include "YearData.h"

#include <QTest>

using namespace vigilo;

namespace {

// Full-width period numbers for row 0 from a compact form, one character per
// column 1..14, '.' for an empty cell: "123.12" → １２３ １２.
void setPeriods(test::YearData &m, const QString &periods)
{
    // Column 0 holds the teacher's name, so period digits start at column 1. Columns past the end
    // of the string are treated as '.', which clears the cell rather than leaving an earlier
    // value.
    for (int c = 1; c < kCols; ++c) {
        const QChar ch = c - 1 < periods.size() ? periods.at(c - 1) : QChar('.');
        // A digit becomes its full-width form by adding its offset from '0' to 0xFF10, the
        // full-width zero. For example '3' gives 3 + 0xFF10 = 0xFF13, which is ３.
        m.cell(1, 0, c) = ch == QChar('.') ? QString() : QString(QChar(ch.unicode() - '0' + 0xFF10));
    }
}

// A page of grade 2 (page 1 of two, so that page 0 cannot stand in for it)
// with a teacher in every row.
test::YearData pageModel()
{
    test::YearData m;
    m.CurrentGrade = 2;
    // There are two pages and the tested one is index 1, so code that wrongly falls back to index
    // 0 would report the test name "前" instead of "本".
    m.PageNames = QStringList{"前", "本"};
    // Row r gets the teacher "教師r". This is why a proctor cell in row 5 is expected to print 教師5.
    for (int r = 2; r < kRows; ++r)
        m.cell(1, r, 0) = QStringLiteral("教師%1").arg(r);
    // Every possible class of grade 2 gets a record whose values differ from class to class.
    for (int n = 1; n <= kMaxClasses; ++n)
        m.classRecord(2, n) = {2, std::uint8_t(n), std::uint8_t(n), std::uint8_t(10), std::uint8_t(n + 10)};
    return m;
}

std::vector<SheetPeriod> periodsOf(const test::YearData &m)
{
    // Only page 1, the page under test, is listed.
    return listSheetPeriods(m.pages().at(1));
}

std::vector<ProctorSheet> sheetsOf(const test::YearData &m, const std::vector<SheetPeriod> &periods,
                                   const PrintSettings &print = {})
{
    // Sheets are always requested for grade 2 and page 1, with default PrintSettings unless some
    // are given. The periods passed in decide which columns produce sheets and in what order.
    return listProctorSheets(*m.document(), 2, 1, print, periods);
}

// "column/pass/class/row/subject" per sheet
QStringList compact(const std::vector<ProctorSheet> &sheets)
{
    QStringList out;
    for (const ProctorSheet &s : sheets)
        out << QStringLiteral("%1/%2/%3/%4/%5").arg(s.column).arg(s.pass).arg(s.classNo).arg(s.row).arg(s.subject);
    return out;
}

QStringList captions(const std::vector<SheetPeriod> &periods)
{
    QStringList out;
    for (const SheetPeriod &p : periods)
        out << QStringLiteral("%1:%2").arg(p.column).arg(p.caption());
    return out;
}

} // namespace

class ProctorSheetListTest : public QObject {
    Q_OBJECT
private slots:
    void listsPeriodsWithSubjects_data();
    void listsPeriodsWithSubjects();
    void printedNames_data();
    void printedNames();
    void sheetsInPrintOrder_data();
    void sheetsInPrintOrder();
    void sheetCarriesWhatIsPrinted();
    void noClassesNoSheets();
};

void ProctorSheetListTest::listsPeriodsWithSubjects_data()
{
    QTest::addColumn<QString>("periods");
    QTest::addColumn<QStringList>("subjects"); // columns 1.., empty for none
    QTest::addColumn<QStringList>("dates");    // captions of days 1..3
    QTest::addColumn<QStringList>("expected"); // column:caption

    const QStringList dates{"6/14(金)", "6/17(月)", "6/18(火)"};
    // A period number of 1 starts a new day. Columns 1–2 are day 1, columns 3–5 are day 2 and
    // columns 6–7 are day 3, and each caption takes its day's date.
    QTest::newRow("three days")
        << "1212312" << QStringList{"国", "数", "英", "理", "社", "技/家", "Ｈ"} << dates
        << QStringList{"1:6/14(金)  国", "2:6/14(金)  数", "3:6/17(月)  英", "4:6/17(月)  理",
                       "5:6/17(月)  社", "6:6/18(火)  技/家", "7:6/18(火)  Ｈ"};
    // Columns 2–5 have no subject and are dropped. The 1 in column 5 still starts day 2, so column
    // 6 is dated 6/17.
    QTest::newRow("columns without subject are left out but still count days")
        << "12341234" << QStringList{"国", "", "", "", "", "英", "理", "音"} << dates
        << QStringList{"1:6/14(金)  国", "6:6/17(月)  英", "7:6/17(月)  理", "8:6/17(月)  音"};
    QTest::newRow("day without date")
        << "1212" << QStringList{"国", "数", "英", "理"} << QStringList{"6/14(金)", "", ""}
        << QStringList{"1:6/14(金)  国", "2:6/14(金)  数", "3:  英", "4:  理"};
    // With no period digits, no day ever begins, so every caption lacks a date. The subjects are
    // still listed.
    QTest::newRow("subjects before any exam day")
        << "" << QStringList{"国", "数"} << dates << QStringList{"1:  国", "2:  数"};
    QTest::newRow("column before the first day")
        << ".12" << QStringList{"国", "数", "英"} << dates
        << QStringList{"1:  国", "2:6/14(金)  数", "3:6/14(金)  英"};
    // Without subjects nothing is listed, even though the columns have period numbers.
    QTest::newRow("nothing to list") << "123" << QStringList{} << dates << QStringList{};
}

void ProctorSheetListTest::listsPeriodsWithSubjects()
{
    QFETCH(QString, periods);
    QFETCH(QStringList, subjects);
    QFETCH(QStringList, dates);
    test::YearData m = pageModel();
    setPeriods(m, periods);
    for (int i = 0; i < subjects.size(); ++i)
        m.cell(1, 1, i + 1) = subjects[i];
    // Each data row must give at least kDays dates, because dates[d] is read for every day.
    for (int d = 0; d < kDays; ++d)
        m.extra(1, d) = dates[d];
    // another page's dates must not leak in
    m.extra(0, 0) = QStringLiteral("1/1(月)");
    QTEST(captions(periodsOf(m)), "expected");
}

void ProctorSheetListTest::printedNames_data()
{
    QTest::addColumn<QString>("abbreviation");
    QTest::addColumn<int>("pass");
    QTest::addColumn<QString>("printed");
    QTest::newRow("国") << "国" << 0 << "国　語";
    QTest::newRow("社") << "社" << 0 << "社　会";
    QTest::newRow("数") << "数" << 0 << "数　学";
    QTest::newRow("理") << "理" << 0 << "理　科";
    QTest::newRow("英") << "英" << 0 << "英　語";
    QTest::newRow("音") << "音" << 0 << "音　楽";
    QTest::newRow("美") << "美" << 0 << "美　術";
    QTest::newRow("保体") << "保体" << 0 << "保健体育";
    QTest::newRow("保体 second set") << "保体" << 2 << "保健体育";
    QTest::newRow("技/家 one set") << "技/家" << 0 << "技術家庭";
    QTest::newRow("技/家 first set") << "技/家" << 1 << "技　術";
    QTest::newRow("技/家 second set") << "技/家" << 2 << "家　庭";
    // Only the ASCII slash separates the two subjects, so the full-width form stays whole even on
    // pass 1.
    QTest::newRow("full-width slash is another subject") << "技／家" << 1 << "技／家";
    QTest::newRow("Ｈ") << "Ｈ" << 0 << "Ｈ";
    QTest::newRow("whole strings only") << "国語" << 0 << "国語";
}

void ProctorSheetListTest::printedNames()
{
    QFETCH(QString, abbreviation);
    QFETCH(int, pass);
    QTEST(printedSubjectName(abbreviation, pass), "printed");
}

void ProctorSheetListTest::sheetsInPrintOrder_data()
{
    QTest::addColumn<QStringList>("subjects");  // columns 1..
    QTest::addColumn<QStringList>("cells");     // "column,row,text"
    QTest::addColumn<QList<int>>("chosen");     // columns, in list order
    QTest::addColumn<int>("classes");
    QTest::addColumn<bool>("techHome");
    QTest::addColumn<bool>("healthPE");
    QTest::addColumn<QStringList>("expected");  // column/pass/class/row/subject

    // The cells name classes 3, 3 and 1 in rows 9, 4 and 6. Sheets are sorted by class and then by
    // row, giving class 1/row 6, then class 3/row 4, then class 3/row 9.
    QTest::newRow("two proctors of one class, by row")
        << QStringList{"国"} << QStringList{"1,9,3", "1,4,3", "1,6,1"} << QList<int>{1} << 5 << false << false
        << QStringList{"1/1/1/6/国　語", "1/1/3/4/国　語", "1/1/3/9/国　語"};

    const QStringList fiveClasses{"1,2,1", "1,3,2", "1,4,3", "1,5,4", "1,6,5"};
    // With TwoSheetsTechHome set, every class is printed for pass 1 before any class is printed
    // for pass 2.
    QTest::newRow("技/家 in two sets")
        << QStringList{"技/家"} << fiveClasses << QList<int>{1} << 5 << true << false
        << QStringList{"1/1/1/2/技　術", "1/1/2/3/技　術", "1/1/3/4/技　術", "1/1/4/5/技　術", "1/1/5/6/技　術",
                       "1/2/1/2/家　庭", "1/2/2/3/家　庭", "1/2/3/4/家　庭", "1/2/4/5/家　庭", "1/2/5/6/家　庭"};
    // TwoSheetsHealthPE does not split 技/家; only TwoSheetsTechHome does.
    QTest::newRow("技/家 in one set")
        << QStringList{"技/家"} << fiveClasses << QList<int>{1} << 5 << false << true
        << QStringList{"1/1/1/2/技術家庭", "1/1/2/3/技術家庭", "1/1/3/4/技術家庭", "1/1/4/5/技術家庭",
                       "1/1/5/6/技術家庭"};
    QTest::newRow("保体 twice")
        << QStringList{"保体"} << QStringList{"1,7,2", "1,2,1"} << QList<int>{1} << 2 << false << true
        << QStringList{"1/1/1/2/保健体育", "1/1/2/7/保健体育", "1/2/1/2/保健体育", "1/2/2/7/保健体育"};
    QTest::newRow("保体 switch off")
        << QStringList{"保体"} << QStringList{"1,2,1"} << QList<int>{1} << 1 << true << false
        << QStringList{"1/1/1/2/保健体育"};
    // The number of passes belongs to each period separately, so 英 coming after a split period
    // still gets only pass 1.
    QTest::newRow("period after a 技/家 period is printed once")
        << QStringList{"技/家", "英"} << QStringList{"1,2,1", "2,3,1"} << QList<int>{1, 2} << 1 << true << true
        << QStringList{"1/1/1/2/技　術", "1/2/1/2/家　庭", "2/1/1/3/英　語"};
    // Sheets follow the order of the chosen list. Column 2 is left out although it has a proctor.
    QTest::newRow("periods in the order chosen, only those")
        << QStringList{"国", "数", "英"} << QStringList{"1,2,1", "2,2,1", "3,2,1"} << QList<int>{3, 1} << 1 << false
        << false << QStringList{"3/1/1/2/英　語", "1/1/1/2/国　語"};
    // With 3 classes only "2" counts. Marks, words, 4, 21, 0, -1 and the full-width ３ are all
    // rejected.
    QTest::newRow("marks, texts and numbers beyond the classes give no sheet")
        << QStringList{"理"}
        << QStringList{"1,2,☆", "1,3,×", "1,4,仲", "1,5,見回り", "1,6,4", "1,7,21", "1,8,0", "1,9,-1", "1,10,３",
                       "1,11,2"}
        << QList<int>{1} << 3 << false << false << QStringList{"1/1/2/11/理　科"};
    QTest::newRow("Ｈ printed unchanged")
        << QStringList{"Ｈ"} << QStringList{"1,2,1"} << QList<int>{1} << 1 << false << false
        << QStringList{"1/1/1/2/Ｈ"};
    // This case covers column 14, row 31 and class 20 together.
    QTest::newRow("class of the last row and the last class")
        << QStringList{"", "", "", "", "", "", "", "", "", "", "", "", "", "美"} << QStringList{"14,31,20"}
        << QList<int>{14} << 20 << false << false << QStringList{"14/1/20/31/美　術"};
}

void ProctorSheetListTest::sheetsInPrintOrder()
{
    QFETCH(QStringList, subjects);
    QFETCH(QStringList, cells);
    QFETCH(QList<int>, chosen);
    QFETCH(int, classes);
    QFETCH(bool, techHome);
    QFETCH(bool, healthPE);

    test::YearData m = pageModel();
    setPeriods(m, "123456");
    for (int i = 0; i < subjects.size(); ++i)
        m.cell(1, 1, i + 1) = subjects[i];
    for (const QString &cell : cells) {
        const QStringList f = cell.split(',');
        // Each cell entry is "column,row,text", so the first two fields are swapped to fit the
        // cell(page, row, column) call.
        m.cell(1, f[1].toInt(), f[0].toInt()) = f[2];
    }
    // The middle entry is the class count for grade 2. noClassesNoSheets shows that the counts for
    // other grades do not produce sheets.
    m.ClassCounts = {1, classes, 1};
    PrintSettings print;
    print.TwoSheetsTechHome = techHome;
    print.TwoSheetsHealthPE = healthPE;
    std::vector<SheetPeriod> periods;
    for (int c : chosen)
        periods.push_back({c, QString(), m.cell(1, 1, c)});
    QTEST(compact(sheetsOf(m, periods, print)), "expected");
}

void ProctorSheetListTest::sheetCarriesWhatIsPrinted()
{
    test::YearData m = pageModel();
    // "1212" makes column 4 the second period of day 2, so the sheet's period is ２.
    setPeriods(m, "1212");
    m.cell(1, 1, 4) = QStringLiteral("数");
    m.cell(1, 5, 4) = QStringLiteral("3");
    m.cell(1, 6, 4) = QStringLiteral("3");
    m.cell(1, 6, 0).clear(); // a cell left behind in a row without teacher
    // Rows 5 and 6 both name class 3, but row 6 has no teacher, so only row 5 yields a sheet.
    m.ClassCounts = {0, 4, 0};
    m.classRecord(2, 3) = {2, 3, 0, 15, 15};
    // The date is taken from the SheetPeriod passed in; no date is set on the page.
    const auto sheets = sheetsOf(m, {{4, QStringLiteral("6/17(月)"), QStringLiteral("数")}});
    QCOMPARE(sheets.size(), size_t(1));
    const ProctorSheet &s = sheets[0];
    QCOMPARE(s.date, QStringLiteral("6/17(月)"));
    QCOMPARE(s.period, QStringLiteral("２"));
    QCOMPARE(s.subject, QStringLiteral("数　学"));
    QCOMPARE(s.teacher, QStringLiteral("教師5"));
    QCOMPARE(s.classNo, 3);
    QCOMPARE(s.counts, (ClassRecord{2, 3, 0, 15, 15}));
    // The grade and the test of page 1, not of page 0 or of another grade.
    QCOMPARE(s.grade, 2);
    QCOMPARE(s.test, QStringLiteral("本"));
    // The record {…,15,15} gives a split sheet and {…,0,35} does not. Only the two last fields
    // change between the two checks.
    QVERIFY(s.splitBySex());
    m.classRecord(2, 3) = {2, 3, 0, 0, 35};
    QVERIFY(!sheetsOf(m, {{4, QString(), QStringLiteral("数")}}).at(0).splitBySex());
}

void ProctorSheetListTest::noClassesNoSheets()
{
    test::YearData m = pageModel();
    setPeriods(m, "1");
    m.cell(1, 1, 1) = QStringLiteral("国");
    m.cell(1, 2, 1) = QStringLiteral("1");
    // The other grades have 5 classes each, but grade 2 has none, so there are no sheets.
    m.ClassCounts = {5, 0, 5};
    QVERIFY(sheetsOf(m, periodsOf(m)).empty());
    m.ClassCounts = {0, 1, 0};
    QCOMPARE(sheetsOf(m, periodsOf(m)).size(), size_t(1));
}

QTEST_GUILESS_MAIN(ProctorSheetListTest)
#include "ProctorSheetListTest.moc"
