/*
 * Tests WithRosterNames, which fills empty teacher-name cells of one page from a grade's roster.
 * It also tests the document-level fillEmptyNames and RosterFillsEmptyNames. pageWithNames builds
 * a page with given names plus one period, subject and proctor cell. rosterOf fills every other
 * grade with marker names, so reading the wrong grade shows up. namesOf flattens the name column
 * so it can be compared as a list.
 */
#include "store/model/RosterNames.h"

#include <QTest>

using namespace vigilo;

namespace {

// Names of a grade as a list from teacher 1 (row 2); the rest empty.
QStringList namesOf(const Page &page)
{
    QStringList names;
    for (int r = kFirstTeacherRow; r < kRows; ++r)
        names << page.cells[r][kNameCol];
    // Trailing empty names are dropped, so the expected lists need not be padded to the page's
    // length.
    while (!names.isEmpty() && names.back().isEmpty())
        names.removeLast();
    return names;
}

Page pageWithNames(const QStringList &names)
{
    Page page;
    page.name = QStringLiteral("期末");
    page.cells[kPeriodRow][kNameCol] = QString(); // the caption cell is no teacher's
    page.cells[kPeriodRow][kFirstPeriodCol] = QStringLiteral("１");
    page.cells[kSubjectRow][kFirstPeriodCol] = QStringLiteral("国");
    // This proctor cell lets the test confirm that cells other than names are not changed.
    page.cells[kFirstTeacherRow][kFirstPeriodCol] = QStringLiteral("3");
    for (int i = 0; i < names.size(); ++i)
        page.cells[kFirstTeacherRow + i][kNameCol] = names[i];
    return page;
}

Roster rosterOf(int grade, const QStringList &names)
{
    Roster roster;
    // Another grade's teachers must never reach the page.
    for (int g = 1; g <= kGrades; ++g)
        for (int i = 1; i <= kTeachersPerGrade; ++i)
            if (g != grade)
                roster[RosterIndex(g, i)] = QStringLiteral("他%1-%2").arg(g).arg(i);
    for (int i = 0; i < names.size(); ++i)
        roster[RosterIndex(grade, i + 1)] = names[i];
    return roster;
}

} // namespace

class RosterNamesTest : public QObject {
    Q_OBJECT
private slots:
    void fillsOnlyEmptyNameCells_data()
    {
        QTest::addColumn<int>("grade");
        QTest::addColumn<QStringList>("onPage");
        QTest::addColumn<QStringList>("roster");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty page takes the roster") << 1 << QStringList{} << QStringList{"佐藤", "鈴木", "高橋"}
                                                      << QStringList{"佐藤", "鈴木", "高橋"};
        QTest::newRow("grade 2 reads its own teachers") << 2 << QStringList{} << QStringList{"田中", "伊藤"}
                                                         << QStringList{"田中", "伊藤"};
        QTest::newRow("grade 3 reads its own teachers") << 3 << QStringList{} << QStringList{"渡辺"}
                                                         << QStringList{"渡辺"};
        QTest::newRow("a typed name stays") << 1 << QStringList{"山本", "", "中村"}
                                             << QStringList{"佐藤", "鈴木", "高橋"}
                                             << QStringList{"山本", "鈴木", "中村"};
        QTest::newRow("gaps in the roster stay gaps") << 1 << QStringList{} << QStringList{"佐藤", "", "高橋"}
                                                       << QStringList{"佐藤", "", "高橋"};
        // Twenty-nine empty names put 小林 at teacher 30, which is the last row on the page.
        QTest::newRow("teacher i into row i+1 to the last") << 2 << QStringList{}
                                                             << (QStringList(29) << "小林")
                                                             << (QStringList(29) << "小林");
        QTest::newRow("empty roster changes nothing") << 1 << QStringList{"", "加藤"} << QStringList{}
                                                       << QStringList{"", "加藤"};
        // Thirty names fill every teacher row, so no roster entry can be used.
        QTest::newRow("full page changes nothing") << 3 << QStringList(30, QStringLiteral("吉田"))
                                                    << QStringList(30, QStringLiteral("佐藤"))
                                                    << QStringList(30, QStringLiteral("吉田"));
    }
    void fillsOnlyEmptyNameCells()
    {
        QFETCH(int, grade);
        QFETCH(QStringList, onPage);
        QFETCH(QStringList, roster);
        QFETCH(QStringList, expected);
        const Page before = pageWithNames(onPage);
        const Page after = WithRosterNames(before, rosterOf(grade, roster), grade);
        QCOMPARE(namesOf(after), expected);
        // Nothing but the teachers' name cells moves.
        Page rest = after;
        // The name cells are restored from the original page, so a whole-page comparison catches a
        // change anywhere else.
        for (int r = kFirstTeacherRow; r < kRows; ++r)
            rest.cells[r][kNameCol] = before.cells[r][kNameCol];
        QVERIFY(rest == before);
    }

    // The document fills every page of the grade and only that grade; the
    // question is asked only when something would change.
    void documentFillsEveryPageOfTheGrade()
    {
        SchoolYearDocument doc(2025);
        doc.setPages(1, {pageWithNames({}), pageWithNames({"山本"}), pageWithNames({"", "鈴木"})});
        doc.setPages(2, {pageWithNames({})});
        doc.setRoster(rosterOf(1, {"佐藤", "鈴木"}));
        // Grade 2 is copied first so the test can show that filling grade 1 leaves it unchanged.
        const std::vector<Page> grade2 = doc.pages(2);
        QVERIFY(RosterFillsEmptyNames(doc, 1));

        QVERIFY(doc.fillEmptyNames(1));
        QCOMPARE(namesOf(doc.page(1, 0)), (QStringList{"佐藤", "鈴木"}));
        // A name typed on the page stays, and only the empty row takes a roster name.
        QCOMPARE(namesOf(doc.page(1, 1)), (QStringList{"山本", "鈴木"}));
        QCOMPARE(namesOf(doc.page(1, 2)), (QStringList{"佐藤", "鈴木"}));
        QVERIFY(doc.pages(2) == grade2);
        // After filling, both the question and a second fill report that nothing would change.
        QVERIFY(!RosterFillsEmptyNames(doc, 1));
        QVERIFY(!doc.fillEmptyNames(1));
    }
};

QTEST_GUILESS_MAIN(RosterNamesTest)
#include "RosterNamesTest.moc"
