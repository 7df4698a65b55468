/*
 * Checks what a school-year document reports through its signals and how it guards its limits.
 * Each data row names one operation in a static map. The test builds a 2025 document, fills it to
 * known edges, takes a Snapshot of all its content, attaches a Recorder that turns every signal
 * into a short line of text, and then runs the operation. tellsWhatChanged requires the expected
 * lines, an unchanged snapshot when there are none and a changed one otherwise.
 * limitsAreCheckedAtTheDoor requires a RangeError, no lines and no change.
 */
#include "store/model/SchoolYearDocument.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <map>

using namespace vigilo;

namespace {

using Operation = std::function<void(SchoolYearDocument &)>;

// Grade 1 with three pages, grade 2 with twelve, grade 3 with one; a roster
// and some classes.
void fill(SchoolYearDocument &doc)
{
    // Two names are set, so assigning an empty Roster later is a change.
    Roster roster;
    roster[RosterIndex(1, 1)] = QStringLiteral("佐藤");
    roster[RosterIndex(3, 30)] = QStringLiteral("髙橋");
    doc.setRoster(roster);
    // Value-initialized, so every slot except the one set below is empty.
    ClassTable table{};
    table[0][0] = ClassRecord{1, 1, 15, 16, 31};
    // One class is counted in grade 1, matching the one record in the table. The "setClasses same"
    // row passes these counts back and must report nothing.
    doc.setClasses({1, 0, 0}, table);
    for (int g = 1; g <= kGrades; ++g) {
        // The page counts sit at the limits the range rows probe. Grade 2 is full at kMaxPages,
        // grade 3 has a single page, and grade 1 has three pages, so index 3 lies past its end.
        const int count = g == 1 ? 3 : g == 2 ? kMaxPages : 1;
        std::vector<Page> pages;
        for (int p = 0; p < count; ++p) {
            Page page = doc.newPage(g);
            // The names read "grade-page", so page 0 of grade 3 is "3-0", the name the "renamePage
            // same" row passes.
            page.name = QStringLiteral("%1-%2").arg(g).arg(p);
            // The "x" at row 4, column 4 of every page is the text the "same" rows write again.
            page.cells[4][4] = QStringLiteral("x");
            // Only grade 1 page 1 loses its teacher name, so fillEmptyNames(1) changes that page
            // alone and grade 3 has nothing to fill.
            if (g == 1 && p == 1)
                page.cells[kFirstTeacherRow][kNameCol].clear(); // 佐藤 left out
            pages.push_back(page);
        }
        doc.setPages(g, pages);
    }
}

// A full copy of what the document holds. The defaulted comparison checks each member, so a change
// anywhere makes two snapshots differ.
struct Snapshot {
    Roster roster;
    ClassCounts counts;
    ClassTable classes;
    std::array<std::vector<Page>, kGrades> pages;
    explicit Snapshot(const SchoolYearDocument &doc)
        : roster(doc.roster()), counts(doc.classCounts()), classes(doc.classTable())
    {
        // Grades count from 1 and the array from 0.
        for (int g = 1; g <= kGrades; ++g)
            pages[g - 1] = doc.pages(g);
    }
    bool operator==(const Snapshot &) const = default;
};

// Every signal of a document, in one list: "cells g p x,y wxh", "page g p",
// "pages g", "master".
class Recorder {
public:
    explicit Recorder(SchoolYearDocument &doc)
    {
        QObject::connect(&doc, &SchoolYearDocument::cellsChanged, [this](int g, int p, const QRect &r) {
            // x is the column and y the row, so a cell at row 7, column 3 is recorded as "3,7".
            calls << QStringLiteral("cells %1 %2 %3,%4 %5x%6").arg(g).arg(p).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        });
        QObject::connect(&doc, &SchoolYearDocument::pageChanged,
                         [this](int g, int p) { calls << QStringLiteral("page %1 %2").arg(g).arg(p); });
        QObject::connect(&doc, &SchoolYearDocument::pagesChanged,
                         [this](int g) { calls << QStringLiteral("pages %1").arg(g); });
        QObject::connect(&doc, &SchoolYearDocument::masterDataChanged, [this] { calls << QStringLiteral("master"); });
    }
    QStringList calls;
};

// A row with only the first period column set, used as exam-day input.
PageRow periodRow(const QString &first)
{
    PageRow row;
    row[kFirstPeriodCol] = first;
    return row;
}

} // namespace

class SchoolYearDocumentTest : public QObject {
    Q_OBJECT
private slots:
    // What each operation tells, and that an operation that changes nothing
    // tells nothing.
    void tellsWhatChanged_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("expected");
        // setCell takes the grade, page, row, column and text, here grade 2, page 5, row 7 and
        // column 3.
        QTest::newRow("setCell") << "setCell" << QStringList{"cells 2 5 3,7 1x1"};
        // fill already put "x" at row 4, column 4 of this page.
        QTest::newRow("setCell, same text") << "setCell same" << QStringList{};
        // The rectangle is column 1, row 2, three wide and four high, and it is reported as given.
        QTest::newRow("fillCells") << "fillCells" << QStringList{"cells 1 2 1,2 3x4"};
        // Cell 4,4 already holds "x", but the other three cells of the square change, and the
        // report covers the whole 3,3 2x2 square.
        QTest::newRow("fillCells, one cell differs") << "fillCells one" << QStringList{"cells 1 2 3,3 2x2"};
        QTest::newRow("fillCells, same text everywhere") << "fillCells same" << QStringList{};
        // A zero-sized rectangle changes nothing, so nothing is reported even though the text is
        // new.
        QTest::newRow("fillCells, empty rectangle") << "fillCells empty" << QStringList{};
        QTest::newRow("renamePage") << "renamePage" << QStringList{"page 3 0"};
        QTest::newRow("renamePage, same name") << "renamePage same" << QStringList{};
        // Page 0 differs from page 1 in its name and in the teacher name left out of page 1, so
        // copying it over page 1 is a change.
        QTest::newRow("setPage") << "setPage" << QStringList{"page 1 1"};
        // The page is an equal copy, so it is judged by content and nothing is reported.
        QTest::newRow("setPage, same content") << "setPage same" << QStringList{};
        QTest::newRow("setExamDays") << "setExamDays" << QStringList{"page 1 2"};
        QTest::newRow("setExamDays, same days") << "setExamDays same" << QStringList{};
        // Operations that change how many pages a grade has report "pages" for the whole grade.
        QTest::newRow("appendPage") << "appendPage" << QStringList{"pages 1"};
        QTest::newRow("insertPage") << "insertPage" << QStringList{"pages 3"};
        QTest::newRow("removePage") << "removePage" << QStringList{"pages 2"};
        // blankOnlyPage keeps grade 3 at one page, so it reports only page 0.
        QTest::newRow("blankOnlyPage") << "blankOnlyPage" << QStringList{"page 3 0"};
        QTest::newRow("setRoster") << "setRoster" << QStringList{"master"};
        QTest::newRow("setRoster, same names") << "setRoster same" << QStringList{};
        QTest::newRow("setClasses") << "setClasses" << QStringList{"master"};
        QTest::newRow("fillEmptyNames") << "fillEmptyNames" << QStringList{"page 1 1"};
        QTest::newRow("fillEmptyNames, nothing to fill") << "fillEmptyNames none" << QStringList{};
        QTest::newRow("setClasses, same classes") << "setClasses same" << QStringList{};
    }
    void tellsWhatChanged()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, expected);
        // The keys match the data row names, and the numbers refer to what fill put there.
        static const std::map<QString, Operation> operations{
            {"setCell", [](SchoolYearDocument &d) { d.setCell(2, 5, 7, 3, QStringLiteral("1")); }},
            {"setCell same", [](SchoolYearDocument &d) { d.setCell(2, 5, 4, 4, QStringLiteral("x")); }},
            {"fillCells", [](SchoolYearDocument &d) { d.fillCells(1, 2, QRect(1, 2, 3, 4), QStringLiteral("2")); }},
            {"fillCells one", [](SchoolYearDocument &d) { d.fillCells(1, 2, QRect(3, 3, 2, 2), QStringLiteral("x")); }},
            {"fillCells same", [](SchoolYearDocument &d) { d.fillCells(1, 2, QRect(4, 4, 1, 1), QStringLiteral("x")); }},
            {"fillCells empty", [](SchoolYearDocument &d) { d.fillCells(1, 2, QRect(4, 4, 0, 0), QStringLiteral("y")); }},
            {"renamePage", [](SchoolYearDocument &d) { d.renamePage(3, 0, QStringLiteral("期末")); }},
            {"renamePage same", [](SchoolYearDocument &d) { d.renamePage(3, 0, QStringLiteral("3-0")); }},
            {"setPage", [](SchoolYearDocument &d) { d.setPage(1, 1, d.page(1, 0)); }},
            {"setPage same", [](SchoolYearDocument &d) { d.setPage(1, 1, Page(d.page(1, 1))); }},
            {"setExamDays",
             [](SchoolYearDocument &d) { d.setExamDays(1, 2, periodRow(QStringLiteral("１")), {"6/1(月)", "", ""}); }},
            {"setExamDays same",
             [](SchoolYearDocument &d) { d.setExamDays(1, 2, d.page(1, 2).cells[kPeriodRow], d.page(1, 2).captions); }},
            {"appendPage", [](SchoolYearDocument &d) { d.appendPage(1); }},
            {"insertPage", [](SchoolYearDocument &d) { d.insertPage(3, 0, d.newPage(3)); }},
            {"removePage", [](SchoolYearDocument &d) { d.removePage(2, 11); }},
            {"blankOnlyPage", [](SchoolYearDocument &d) { d.blankOnlyPage(3); }},
            {"setRoster", [](SchoolYearDocument &d) { d.setRoster(Roster{}); }},
            {"setRoster same", [](SchoolYearDocument &d) { d.setRoster(Roster(d.roster())); }},
            {"setClasses", [](SchoolYearDocument &d) { d.setClasses({1, 1, 0}, d.classTable()); }},
            {"setClasses same", [](SchoolYearDocument &d) { d.setClasses(d.classCounts(), d.classTable()); }},
            {"fillEmptyNames", [](SchoolYearDocument &d) { QVERIFY(d.fillEmptyNames(1)); }},
            {"fillEmptyNames none", [](SchoolYearDocument &d) { QVERIFY(!d.fillEmptyNames(3)); }},
        };
        SchoolYearDocument doc(2025);
        fill(doc);
        const Snapshot before(doc);
        // The Recorder is attached after fill, so the filling's own signals are not recorded.
        Recorder recorder(doc);
        // at() throws for a row name that is not in the map, so a misspelt row cannot pass
        // silently.
        operations.at(operation)(doc);
        QCOMPARE(recorder.calls, expected);
        // Whatever tells nothing has changed nothing.
        QCOMPARE(Snapshot(doc) == before, expected.isEmpty());
    }

    // Each operation checks its arguments before it touches anything: a
    // refused one throws RangeError, changes nothing and tells nothing.
    void limitsAreCheckedAtTheDoor_data()
    {
        // Each row name is also the key of its operation in the map below.
        QTest::addColumn<QString>("operation");
        for (const char *name : {"setCell: row 32", "setCell: column 15", "setCell: page 3 of three",
                                 "setCell: grade 4", "fillCells: rectangle leaves the page",
                                 "fillCells: page -1", "setPage: page 12 of twelve", "renamePage: grade 0",
                                 "setExamDays: page 1 of one", "appendPage: twelve pages",
                                 "insertPage: twelve pages", "insertPage: beyond the end",
                                 "removePage: the only page", "removePage: index 3 of three",
                                 "blankOnlyPage: three pages", "setPages: none", "setPages: thirteen",
                                 "setClasses: 21 classes", "setClasses: -1 classes", "setClasses: 51 boys",
                                 "setClasses: total 101", "newPage: grade 4", "fillEmptyNames: grade 4"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void limitsAreCheckedAtTheDoor()
    {
        QFETCH(QString, operation);
        // Each entry sits just past one limit of the filled document. Grade 2 already holds
        // kMaxPages pages, so appending, inserting or setting index kMaxPages is refused. Grade
        // 3's single page cannot be removed, and its page 1 does not exist. A rectangle starting
        // at column 13 and three wide reaches column 15, the column the setCell row names as
        // outside. The class counts are refused even with an empty table.
        static const std::map<QString, Operation> operations{
            {"setCell: row 32", [](SchoolYearDocument &d) { d.setCell(1, 0, kRows, 1, "1"); }},
            {"setCell: column 15", [](SchoolYearDocument &d) { d.setCell(1, 0, 2, kCols, "1"); }},
            {"setCell: page 3 of three", [](SchoolYearDocument &d) { d.setCell(1, 3, 2, 1, "1"); }},
            {"setCell: grade 4", [](SchoolYearDocument &d) { d.setCell(4, 0, 2, 1, "1"); }},
            {"fillCells: rectangle leaves the page",
             [](SchoolYearDocument &d) { d.fillCells(1, 0, QRect(13, 30, 3, 2), "1"); }},
            {"fillCells: page -1", [](SchoolYearDocument &d) { d.fillCells(1, -1, QRect(1, 2, 1, 1), "1"); }},
            {"setPage: page 12 of twelve", [](SchoolYearDocument &d) { d.setPage(2, kMaxPages, d.newPage(2)); }},
            {"fillEmptyNames: grade 4", [](SchoolYearDocument &d) { d.fillEmptyNames(4); }},
            {"renamePage: grade 0", [](SchoolYearDocument &d) { d.renamePage(0, 0, "a"); }},
            {"setExamDays: page 1 of one",
             [](SchoolYearDocument &d) { d.setExamDays(3, 1, periodRow("１"), {"6/1(月)", "", ""}); }},
            {"appendPage: twelve pages", [](SchoolYearDocument &d) { d.appendPage(2); }},
            {"insertPage: twelve pages", [](SchoolYearDocument &d) { d.insertPage(2, 0, d.newPage(2)); }},
            {"insertPage: beyond the end", [](SchoolYearDocument &d) { d.insertPage(1, 4, d.newPage(1)); }},
            {"removePage: the only page", [](SchoolYearDocument &d) { d.removePage(3, 0); }},
            {"removePage: index 3 of three", [](SchoolYearDocument &d) { d.removePage(1, 3); }},
            {"blankOnlyPage: three pages", [](SchoolYearDocument &d) { d.blankOnlyPage(1); }},
            {"setPages: none", [](SchoolYearDocument &d) { d.setPages(1, {}); }},
            {"setPages: thirteen",
             [](SchoolYearDocument &d) { d.setPages(1, std::vector<Page>(kMaxPages + 1, d.newPage(1))); }},
            {"setClasses: 21 classes", [](SchoolYearDocument &d) { d.setClasses({0, kMaxClasses + 1, 0}, {}); }},
            {"setClasses: -1 classes", [](SchoolYearDocument &d) { d.setClasses({0, 0, -1}, {}); }},
            {"setClasses: 51 boys",
             [](SchoolYearDocument &d) {
                 // Every count is zero and the record sits in grade 3's slot 19. Its third field,
                 // 51, is the value the row name calls boys.
                 ClassTable t{};
                 t[2][19] = ClassRecord{3, 20, 51, 0, 51};
                 d.setClasses({0, 0, 0}, t);
             }},
            {"setClasses: total 101",
             [](SchoolYearDocument &d) {
                 // The counts and slot are the same as in fill, so only the record's values differ
                 // from a table that was accepted.
                 ClassTable t{};
                 t[0][0] = ClassRecord{1, 1, 50, 50, 101};
                 d.setClasses({1, 0, 0}, t);
             }},
            {"newPage: grade 4", [](SchoolYearDocument &d) { d.newPage(4); }},
        };
        SchoolYearDocument doc(2025);
        fill(doc);
        const Snapshot before(doc);
        Recorder recorder(doc);
        // The test fails if no exception escapes or if one of another type does.
        QVERIFY_THROWS_EXCEPTION(RangeError, operations.at(operation)(doc));
        // The whole snapshot must still match, so the refusal has to come before any write.
        QVERIFY(Snapshot(doc) == before);
        QCOMPARE(recorder.calls, QStringList{});
    }
};

QTEST_GUILESS_MAIN(SchoolYearDocumentTest)
#include "SchoolYearDocumentTest.moc"
