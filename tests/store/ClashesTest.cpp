/*
 * Tests the detection of a teacher whose name stands in two grades' pages on the same date and
 * period. documentOf builds a three-grade document whose grade 1 page is fixed and whose other
 * grade's page each case draws; clashCells flattens the clashes returned by ListClashes into
 * "name@dateperiod grade:page:row:col" lines. The per-cell HasClash and the per-page ClashFlagsOf
 * are checked against that list. Further cases group several grades into one clash and keep two
 * pages of the same grade from clashing with each other.
 */
#include "store/rules/Clashes.h"

#include "DrawnPages.h"

#include <QTest>

#include <memory>

using namespace vigilo;
using namespace vigilo::test;

namespace {

// Period numbers 1, 2, 1, 2: two days of two periods each.
const QString kTwoDays = QStringLiteral("１２１２");
const QString kSubjects = QStringLiteral("国数英理");

// Grade 1 has 山田 on class 1 in the first period of 6/10; the other grade's
// page is drawn by the case.
std::unique_ptr<SchoolYearDocument> documentOf(const QString &otherDates, const QStringList &otherLines, int otherGrade = 2)
{
    auto owned = std::make_unique<SchoolYearDocument>(2026);
    SchoolYearDocument &doc = *owned;
    // Three classes in each grade, so the class 7 in a later case is no class.
    doc.setClasses({3, 3, 3}, ClassTable{});
    // The date text names each day of the page in order; grade 1 puts 山田 on class 1 and 佐藤 on
    // class 2 in column 1, the first period of 6/10.
    doc.setPages(1, {drawnPage(QStringLiteral("6/10(水) 6/11(木)"), kTwoDays, kSubjects,
                               {QStringLiteral("山田|1..."), QStringLiteral("佐藤|2...")})});
    doc.setPages(otherGrade, {drawnPage(otherDates, kTwoDays, kSubjects, otherLines)});
    return owned;
}

// "1:0:2:1" for grade 1, page 0, row 2, column 1.
QString cellText(const ClashCell &c)
{
    // The fields are joined with ':' in the order grade, page, row, column.
    return QStringLiteral("%1:%2:%3:%4").arg(c.grade).arg(c.page).arg(c.row).arg(c.col);
}

// One line for each cell of each clash, in the order ListClashes returns them; the date text and
// period number run together, as in "6/10(水)1".
QStringList clashCells(const std::vector<Clash> &clashes)
{
    QStringList out;
    for (const Clash &clash : clashes)
        for (const ClashCell &cell : clash.cells)
            out << clash.name + QLatin1Char('@') + clash.when.date + QString::number(clash.when.period)
                       + QLatin1Char(' ') + cellText(cell);
    return out;
}

} // namespace

class ClashesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findsClashesAcrossGrades_data();
    void findsClashesAcrossGrades();
    void groupsEveryGradeOfOnePeriod();
    void comparesGradesNotPagesOfOneGrade();
};

void ClashesTest::findsClashesAcrossGrades_data()
{
    QTest::addColumn<QString>("dates");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");

    const QStringList yamadaBoth{QStringLiteral("山田@6/10(水)1 1:0:2:1"), QStringLiteral("山田@6/10(水)1 2:0:3:1")};
    QTest::newRow("same date and period in two grades")
        << QStringLiteral("6/10(水) 6/11(木)") << QStringList{QStringLiteral("鈴木|1..."), QStringLiteral("山田|2...")}
        << yamadaBoth;
    // The other page starts on 6/9, so its column 3 is the first period of 6/10; 山田 there, in row
    // 3, clashes with grade 1's column 1.
    QTest::newRow("same date on another day of the other page")
        << QStringLiteral("6/9(火) 6/10(水)") << QStringList{QStringLiteral("鈴木|...."), QStringLiteral("山田|..2.")}
        << QStringList{QStringLiteral("山田@6/10(水)1 1:0:2:1"), QStringLiteral("山田@6/10(水)1 2:0:3:3")};
    // The same period number on a different date is not a clash.
    QTest::newRow("same period number on another date")
        << QStringLiteral("6/17(水) 6/18(木)") << QStringList{QStringLiteral("鈴木|1..."), QStringLiteral("山田|2...")}
        << QStringList{};
    // A page without dates can never match a date.
    QTest::newRow("other page without dates")
        << QString() << QStringList{QStringLiteral("鈴木|1..."), QStringLiteral("山田|2...")} << QStringList{};
    QTest::newRow("same date, another period")
        << QStringLiteral("6/10(水) 6/11(木)") << QStringList{QStringLiteral("鈴木|1..."), QStringLiteral("山田|.2..")}
        << QStringList{};
    // A × is a mark, not a class, so 山田 is not placed anywhere that period.
    QTest::newRow("a mark is no class")
        << QStringLiteral("6/10(水) 6/11(木)") << QStringList{QStringLiteral("鈴木|1..."), QStringLiteral("山田|×...")}
        << QStringList{};
    QTest::newRow("a number beyond the classes is no class")
        << QStringLiteral("6/10(水) 6/11(木)") << QStringList{QStringLiteral("鈴木|1..."), QStringLiteral("山田|7...")}
        << QStringList{};
    QTest::newRow("another teacher at the same time")
        << QStringLiteral("6/10(水) 6/11(木)") << QStringList{QStringLiteral("鈴木|1..."), QStringLiteral("田中|2...")}
        << QStringList{};
}

void ClashesTest::findsClashesAcrossGrades()
{
    QFETCH(QString, dates);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    const auto docOwned = documentOf(dates, lines);
    const SchoolYearDocument &doc = *docOwned;
    QCOMPARE(clashCells(ListClashes(doc)), expected);

    // The cell's answer and the page's flags say the same as the list.
    for (int g : {1, 2}) {
        const CellFlags flags = ClashFlagsOf(doc, g, 0);
        for (int r = kFirstTeacherRow; r < kRows; ++r)
            for (int c = kFirstPeriodCol; c < kCols; ++c) {
                const QString cell = cellText(ClashCell{g, 0, r, c});
                const bool listed = std::any_of(expected.begin(), expected.end(),
                                                [&](const QString &e) { return e.endsWith(QLatin1Char(' ') + cell); });
                QVERIFY2(HasClash(doc, g, 0, r, c) == listed, qPrintable(cell));
                QVERIFY2(flags[r][c] == listed, qPrintable(cell));
            }
    }
}

void ClashesTest::groupsEveryGradeOfOnePeriod()
{
    auto docOwned = documentOf(QStringLiteral("6/10(水)"), {QStringLiteral("山田|3...")});
    SchoolYearDocument &doc = *docOwned;
    doc.setPages(3, {drawnPage(QStringLiteral("6/10(水)"), kTwoDays, kSubjects,
                               {QStringLiteral("佐藤|1..."), QStringLiteral("山田|.1.."), QStringLiteral("山田|2...")})});
    // In grade 3, 佐藤 holds class 1 in column 1, and 山田 holds class 1 in column 2 in one row and
    // class 2 in column 1 in another.
    const std::vector<Clash> clashes = ListClashes(doc);
    // 山田 in all three grades is one clash; 佐藤 in grades 1 and 3 another.
    QCOMPARE(clashCells(clashes), (QStringList{
                                      QStringLiteral("山田@6/10(水)1 1:0:2:1"),
                                      QStringLiteral("山田@6/10(水)1 2:0:2:1"),
                                      QStringLiteral("山田@6/10(水)1 3:0:4:1"),
                                      QStringLiteral("佐藤@6/10(水)1 1:0:3:1"),
                                      QStringLiteral("佐藤@6/10(水)1 3:0:2:1"),
                                  }));
    // Row 3, column 2 is 山田's second period in grade 3, on the same date but another period.
    QVERIFY(!HasClash(doc, 3, 0, 3, 2)); // 山田's other period of grade 3
}

void ClashesTest::comparesGradesNotPagesOfOneGrade()
{
    auto docOwned = documentOf(QString(), {});
    SchoolYearDocument &doc = *docOwned;
    // A second page of grade 1 on the same day (a copy being reworked) is
    // not a second place for 山田 to be.
    std::vector<Page> pages = doc.pages(1);
    // The copy repeats 山田's class 1 in the first period of the same date, but within grade 1.
    pages.push_back(pages.front());
    doc.setPages(1, pages);
    QVERIFY(ListClashes(doc).empty());
    // Page 1 is the copy; its first teacher cell must not be flagged either.
    QVERIFY(!HasClash(doc, 1, 1, kFirstTeacherRow, kFirstPeriodCol));
}

QTEST_GUILESS_MAIN(ClashesTest)
#include "ClashesTest.moc"
