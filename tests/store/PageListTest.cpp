/*
 * Checks how SchoolYearDocument keeps a grade's list of pages when pages are removed, reinserted,
 * appended, blanked or replaced as a whole, and that each refused count or index throws RangeError
 * and leaves the list as it was. The helpers in the anonymous namespace fill a grade with pages
 * whose name, one data cell and one day caption carry the page's index, then read those fields
 * back as lists. A comparison of those lists shows which page ended up at each position and that
 * cells and captions moved with their name. Every test function builds its own document, so
 * nothing carries over between cases.
 */
#include "store/model/SchoolYearDocument.h"

#include <QTest>

using namespace vigilo;

namespace {

// A document whose grade has pages named "p0".."p<n-1>", each marked in a
// data cell and a day caption with its own index, so that a shift shows
// where each page went.
void givePages(SchoolYearDocument &doc, int grade, int n)
{
    std::vector<Page> pages;
    for (int p = 0; p < n; ++p) {
        // Starting from newPage keeps the grade's usual header column, so the pages differ only in
        // the three marked fields.
        Page page = doc.newPage(grade);
        page.name = QStringLiteral("p%1").arg(p);
        page.cells[5][3] = QString::number(p);
        page.captions[1] = QStringLiteral("day%1").arg(p);
        pages.push_back(page);
    }
    // The whole list goes in with one setPages call, which takes only 1..kMaxPages pages, so n
    // must stay in that range.
    doc.setPages(grade, pages);
}

QStringList names(const SchoolYearDocument &doc, int grade)
{
    QStringList out;
    for (const Page &page : doc.pages(grade))
        out << page.name;
    return out;
}

QStringList marks(const SchoolYearDocument &doc, int grade)
{
    QStringList out;
    // For a page made by givePages with index 2 this yields "2/day2"; a blank page yields "/", as
    // blankOnlyPage expects.
    for (const Page &page : doc.pages(grade))
        out << page.cells[5][3] + QLatin1Char('/') + page.captions[1];
    return out;
}

} // namespace

class PageListTest : public QObject {
    Q_OBJECT
private slots:
    // shownNext is the index removePage should return: the removed index itself while a later page
    // moves up into it, and the one before when the last page goes, so removing index 2 of 3
    // returns 1.
    void removePage_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("shownNext");
        QTest::newRow("first of three") << 3 << 0 << 0;
        QTest::newRow("middle of three") << 3 << 1 << 0;
        QTest::newRow("last of three") << 3 << 2 << 1;
        QTest::newRow("last of twelve") << kMaxPages << kMaxPages - 1 << kMaxPages - 2;
        QTest::newRow("first of twelve") << kMaxPages << 0 << 0;
    }
    void removePage()
    {
        QFETCH(int, count);
        QFETCH(int, removed);
        QFETCH(int, shownNext);
        SchoolYearDocument doc(2025);
        givePages(doc, 2, count);
        // Grade 3 gets pages of its own and grade 1 none, so the last two checks show that a
        // removal in grade 2 touches no other grade and that a grade never given pages holds one
        // page named kNewPageName.
        givePages(doc, 3, 2);
        QCOMPARE(doc.removePage(2, removed), shownNext);

        QStringList expectedNames;
        QStringList expected;
        // The expected lists are the original order with only the removed index skipped, so the
        // marks comparison also proves each later page moved whole.
        for (int p = 0; p < count; ++p) {
            if (p == removed)
                continue;
            expectedNames << QStringLiteral("p%1").arg(p);
            expected << QStringLiteral("%1/day%1").arg(p);
        }
        QCOMPARE(doc.pageCount(2), count - 1);
        QCOMPARE(names(doc, 2), expectedNames);
        QCOMPARE(marks(doc, 2), expected);
        // The other grades keep their pages.
        QCOMPARE(names(doc, 3), (QStringList{"p0", "p1"}));
        QCOMPARE(names(doc, 1), QStringList{kNewPageName});
    }

    // What undoing a page deletion does: the page goes back where it was,
    // and the later pages with it.
    void removedPageComesBack_data() { removePage_data(); }
    void removedPageComesBack()
    {
        QFETCH(int, count);
        QFETCH(int, removed);
        SchoolYearDocument doc(2025);
        givePages(doc, 1, count);
        const std::vector<Page> before = doc.pages(1);
        // The copy is taken first because after the removal this index names the following page.
        const Page page = doc.page(1, removed);
        doc.removePage(1, removed);
        doc.insertPage(1, removed, page);
        QVERIFY(doc.pages(1) == before);
        QVERIFY(doc.page(1, removed) == page);

        // A full list takes no more.
        if (count == kMaxPages) {
            QVERIFY_THROWS_EXCEPTION(RangeError, doc.insertPage(1, 0, page));
            QVERIFY(doc.pages(1) == before);
        }
    }
    void insertPageRefusesAnIndexBeyondTheEnd()
    {
        SchoolYearDocument doc(2025);
        givePages(doc, 1, 3);
        const std::vector<Page> before = doc.pages(1);
        // Valid positions run from 0 to the page count, so with three pages 4 and -1 are refused
        // while 3 appends.
        QVERIFY_THROWS_EXCEPTION(RangeError, doc.insertPage(1, 4, doc.newPage(1)));
        QVERIFY_THROWS_EXCEPTION(RangeError, doc.insertPage(1, -1, doc.newPage(1)));
        QVERIFY(doc.pages(1) == before);
        doc.insertPage(1, 3, doc.newPage(1)); // at the end is allowed
        QCOMPARE(names(doc, 1), (QStringList{"p0", "p1", "p2", kNewPageName}));
    }
    void removePageRefusesTheOnlyPageAndBadIndices()
    {
        SchoolYearDocument one(2025);
        givePages(one, 1, 1);
        // A grade must keep at least one page, so its only page cannot be removed; for three pages
        // the valid indices are 0..2.
        QVERIFY_THROWS_EXCEPTION(RangeError, one.removePage(1, 0));
        QCOMPARE(names(one, 1), QStringList{"p0"});
        SchoolYearDocument three(2025);
        givePages(three, 1, 3);
        QVERIFY_THROWS_EXCEPTION(RangeError, three.removePage(1, 3));
        QVERIFY_THROWS_EXCEPTION(RangeError, three.removePage(1, -1));
        QCOMPARE(names(three, 1), (QStringList{"p0", "p1", "p2"}));
    }

    void appendNewPageUpToTheLimit()
    {
        SchoolYearDocument doc(2025);
        givePages(doc, 1, kMaxPages - 1);
        // appendPage returns the new page's index; with kMaxPages - 1 pages given, that is
        // kMaxPages - 1, and the next call is refused with the count unchanged.
        QCOMPARE(doc.appendPage(1), kMaxPages - 1);
        QCOMPARE(doc.page(1, kMaxPages - 1).name, kNewPageName);
        QVERIFY_THROWS_EXCEPTION(RangeError, doc.appendPage(1));
        QCOMPARE(doc.pageCount(1), kMaxPages);
    }

    // A new page's header column: the row captions and the teachers of its
    // own grade, nothing else.
    void newPageTakesItsNameColumnFromTheRoster_data()
    {
        QTest::addColumn<int>("grade");
        QTest::newRow("grade 1") << 1;
        QTest::newRow("grade 2") << 2;
        QTest::newRow("grade 3") << 3;
    }
    void newPageTakesItsNameColumnFromTheRoster()
    {
        QFETCH(int, grade);
        SchoolYearDocument doc(2025);
        Roster roster;
        // Every grade gets distinct names built from grade and slot, so a teacher of another grade
        // showing up in the header column would fail the comparison.
        for (int g = 1; g <= kGrades; ++g)
            for (int i = 1; i <= kTeachersPerGrade; ++i)
                roster[RosterIndex(g, i)] = QStringLiteral("先生%1-%2").arg(g).arg(i);
        doc.setRoster(roster);
        givePages(doc, grade, 2);
        const int added = doc.appendPage(grade);
        // givePages put two pages first, so the new one lands at index 2.
        QCOMPARE(added, 2);
        const Page &page = doc.page(grade, added);
        QCOMPARE(page.name, kNewPageName);
        QCOMPARE(page.captions, DayCaptions{});
        QCOMPARE(page.cells[kPeriodRow][kNameCol], QStringLiteral("教師＼校時"));
        QCOMPARE(page.cells[kSubjectRow][kNameCol], QStringLiteral("教　科"));
        for (int i = 1; i <= kTeachersPerGrade; ++i)
            QCOMPARE(page.cells[kFirstTeacherRow + i - 1][kNameCol], QStringLiteral("先生%1-%2").arg(grade).arg(i));
        // All rows from kFirstPeriodCol rightwards stay empty, header rows included.
        for (int r = 0; r < kRows; ++r)
            for (int c = kFirstPeriodCol; c < kCols; ++c)
                QCOMPARE(page.cells[r][c], QString());
    }

    void blankOnlyPage()
    {
        SchoolYearDocument doc(2025);
        Roster roster;
        roster[RosterIndex(1, 2)] = QStringLiteral("佐藤");
        doc.setRoster(roster);
        // The roster is set before the page exists, so both the page and newPage carry 佐藤 at the
        // second teacher row, kFirstTeacherRow + 1.
        givePages(doc, 1, 1);
        Page page = doc.page(1, 0);
        page.name = QStringLiteral("期末");
        page.cells[kPeriodRow][1] = QStringLiteral("１");
        page.cells[kSubjectRow][1] = QStringLiteral("国");
        doc.setPage(1, 0, page);
        // With exactly one page, blankOnlyPage turns it into just what newPage gives for the
        // grade, dropping the name, the header entries and the marks; with two pages it is
        // refused.
        doc.blankOnlyPage(1);
        QCOMPARE(names(doc, 1), QStringList{kNewPageName});
        QCOMPARE(marks(doc, 1), QStringList{"/"});
        QCOMPARE(doc.cell(1, 0, kPeriodRow, 1), QString());
        QCOMPARE(doc.cell(1, 0, kSubjectRow, 1), QString());
        QCOMPARE(doc.cell(1, 0, kFirstTeacherRow + 1, kNameCol), QStringLiteral("佐藤"));
        QVERIFY(doc.page(1, 0) == doc.newPage(1));

        SchoolYearDocument two(2025);
        givePages(two, 1, 2);
        QVERIFY_THROWS_EXCEPTION(RangeError, two.blankOnlyPage(1));
        QCOMPARE(names(two, 1), (QStringList{"p0", "p1"}));
    }

    // Replacing a grade's pages (a page file read) takes 1..kMaxPages pages.
    void setPagesTakesOneToTwelvePages_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("none") << 0 << false;
        QTest::newRow("one") << 1 << true;
        QTest::newRow("twelve") << kMaxPages << true;
        QTest::newRow("thirteen") << kMaxPages + 1 << false;
    }
    void setPagesTakesOneToTwelvePages()
    {
        QFETCH(int, count);
        QFETCH(bool, accepted);
        SchoolYearDocument doc(2025);
        givePages(doc, 1, 2);
        // count copies of a new page; a refused count must leave the two pages from givePages in
        // place.
        std::vector<Page> pages(size_t(count), doc.newPage(1));
        if (accepted) {
            doc.setPages(1, pages);
            QCOMPARE(doc.pageCount(1), count);
        } else {
            QVERIFY_THROWS_EXCEPTION(RangeError, doc.setPages(1, pages));
            QCOMPARE(names(doc, 1), (QStringList{"p0", "p1"}));
        }
    }
};

// QTEST_GUILESS_MAIN runs the cases without a GUI application, and the moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(PageListTest)
#include "PageListTest.moc"
