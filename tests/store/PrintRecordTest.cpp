/*
 * Checks PrintRecord, which remembers which proctor sheets and duty slips went to paper. It tells
 * which of the current ones changed since then, which of those replace a printed sheet or slip,
 * and how many changed on a printed page. It also checks the record file read by LoadPrintRecord
 * and written by SavePrintRecord. twoPages builds a small grade 1 document through test::YearData,
 * sheetsOf lists a page's sheets, and apply makes one named edit to the document or the print
 * settings. Each case marks a print first, then edits, then compares the flags, so that order
 * matters.
 */
#include "store/files/DataFiles.h"
#include "store/files/FileAccess.h"
#include "store/files/PrintRecord.h"

#include "StoreTestUtil.h"
#include "YearData.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vigilo;

namespace {

// Grade 1, three classes, two pages. Page 0 ("期末"): 国 on 6/14(金) and
// 英 on 6/17(月); 先生A..C proctor classes 1..3 in both, and 先生D
// proctors class 3 in 英 as well. Page 1 ("追試"): 数, 先生A class 1.
std::unique_ptr<SchoolYearDocument> twoPages()
{
    // cell takes page, row and column: row 0 holds period numbers, row 1 subjects, column 0
    // teacher names, and extra holds each page's day captions.
    test::YearData m;
    m.ClassCounts = {3, 0, 0};
    for (int c = 1; c <= 3; ++c)
        m.classRecord(1, c) = {1, std::uint8_t(c), 0, 0, 30};
    m.PageNames = QStringList{"期末", "追試"};
    m.cell(0, 0, 1) = "１";
    m.cell(0, 0, 2) = "１";
    m.cell(0, 1, 1) = "国";
    m.cell(0, 1, 2) = "英";
    m.extra(0, 0) = "6/14(金)";
    m.extra(0, 1) = "6/17(月)";
    const QStringList names{"先生A", "先生B", "先生C", "先生D"};
    for (int t = 0; t < names.size(); ++t) {
        m.cell(0, 2 + t, 0) = names[t];
        m.cell(1, 2 + t, 0) = names[t];
    }
    // Teachers at rows 2..4 take classes 1..3 in both 国 and 英, and 先生D at row 5 adds class 3 in 英,
    // so page 0 has 3 + 4 = 7 sheets and page 1 has one.
    for (int t = 0; t < 3; ++t)
        m.cell(0, 2 + t, 1) = m.cell(0, 2 + t, 2) = QString::number(t + 1);
    m.cell(0, 5, 2) = "3";
    m.cell(1, 0, 1) = "１";
    m.cell(1, 1, 1) = "数";
    m.cell(1, 2, 1) = "1";
    return m.document();
}

std::vector<ProctorSheet> sheetsOf(const SchoolYearDocument &doc, int page, const PrintSettings &print = {})
{
    // Sheets are always of grade 1, with the periods taken from the page itself.
    return listProctorSheets(doc, 1, page, print, listSheetPeriods(doc.page(1, page)));
}

// The flagged sheets as "subject class teacher".
QStringList flagged(const std::vector<ProctorSheet> &sheets, const std::vector<bool> &flags)
{
    QStringList out;
    for (size_t i = 0; i < sheets.size(); ++i)
        if (flags.at(i))
            out << QStringLiteral("%1 %2 %3").arg(sheets[i].subject).arg(sheets[i].classNo).arg(sheets[i].teacher);
    return out;
}

// Each value names one edit that apply makes after page 0 has been marked printed;
// changedSheets_data pairs each with the sheets it should flag.
enum class Change {
    Nothing,
    ProctorReplaced,
    SecondProctorReplaced,
    ClassSize,
    DateCaption,
    PageRenamed,
    TeacherRenamed,
    SubjectInTwoSets,
};

void apply(Change change, SchoolYearDocument &doc, PrintSettings &print)
{
    // setCell takes grade, page, row and column, so row 3 is 先生B, row 4 先生C, row 5 先生D, and column
    // 1 is 国, column 2 英.
    switch (change) {
    case Change::Nothing:
        break;
    case Change::ProctorReplaced: // 国 class 2: 先生B out, 先生D in
        doc.setCell(1, 0, 3, 1, QString());
        doc.setCell(1, 0, 5, 1, QStringLiteral("2"));
        break;
    case Change::SecondProctorReplaced: // 英 class 3: 先生D out, 先生A in
        doc.setCell(1, 0, 5, 2, QString());
        doc.setCell(1, 0, 2, 2, QStringLiteral("3"));
        break;
    case Change::ClassSize: {
        ClassTable table = doc.classTable();
        // Index [0][1] is grade 1 class 2, so both of that class's sheets change.
        table[0][1].Total = 29;
        doc.setClasses(doc.classCounts(), table);
        break;
    }
    case Change::DateCaption: {
        PageRow row = doc.page(1, 0).cells[0];
        DayCaptions captions = doc.page(1, 0).captions;
        captions[1] = QStringLiteral("6/18(火)");
        // Only the second caption, the 英 day, changes; the header row goes back as it was.
        doc.setExamDays(1, 0, row, captions);
        break;
    }
    case Change::PageRenamed:
        doc.renamePage(1, 0, QStringLiteral("2学期期末"));
        break;
    case Change::TeacherRenamed:
        doc.setCell(1, 0, 4, 0, QStringLiteral("先生E"));
        break;
    case Change::SubjectInTwoSets:
        doc.setCell(1, 0, 1, 2, QStringLiteral("技/家"));
        // 英 becomes 技/家 and the setting prints two sheet sets for it, one per subject.
        print.TwoSheetsTechHome = true;
        break;
    }
}

} // namespace

// Needed so Change can serve as a QTest column type and be read with QFETCH.
Q_DECLARE_METATYPE(Change)

class PrintRecordTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void changedSheets_data();
    void changedSheets();
    void recordFollowsWhatIsOnPaper();
    void neverPrintedPageCountsNothing();
    void changedSlips_data();
    void changedSlips();
    void readsRecordFile_data();
    void readsRecordFile();
    void fileRoundTripWritesOnlyChanges();
};

void PrintRecordTest::changedSheets_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("changed");
    // Those of the changed sheets that replace a sheet of their class on
    // paper ("差し替え"); the rest are new.
    QTest::addColumn<QStringList>("replaced");

    QTest::newRow("nothing changed") << Change::Nothing << 0 << QStringList{}
        << QStringList{};
    // Page 1 was never marked, so its one sheet is new, not a replacement.
    QTest::newRow("a new page: every sheet") << Change::Nothing << 1 << QStringList{"数　学 1 先生A"}
        << QStringList{};
    QTest::newRow("a changed cell") << Change::ProctorReplaced << 0 << QStringList{"国　語 2 先生D"}
        << QStringList{"国　語 2 先生D"};
    // The second proctor of a class is a sheet of its own; the first stays.
    QTest::newRow("the second proctor of a class")
        << Change::SecondProctorReplaced << 0 << QStringList{"英　語 3 先生A"}
        << QStringList{"英　語 3 先生A"};
    // Each change flags only the sheets it shows on: the class size those of class 2, the date
    // caption those of 英, the page name all seven and the renamed teacher both of row 4.
    QTest::newRow("a changed class size") << Change::ClassSize << 0
                                          << QStringList{"国　語 2 先生B", "英　語 2 先生B"}
        << QStringList{"国　語 2 先生B", "英　語 2 先生B"};
    QTest::newRow("a changed date caption")
        << Change::DateCaption << 0 << QStringList{"英　語 1 先生A", "英　語 2 先生B", "英　語 3 先生C", "英　語 3 先生D"}
        << QStringList{"英　語 1 先生A", "英　語 2 先生B", "英　語 3 先生C", "英　語 3 先生D"};
    QTest::newRow("the test renamed") << Change::PageRenamed << 0
                                      << QStringList{"国　語 1 先生A", "国　語 2 先生B", "国　語 3 先生C",
                                                     "英　語 1 先生A", "英　語 2 先生B", "英　語 3 先生C",
                                                     "英　語 3 先生D"}
        << QStringList{"国　語 1 先生A", "国　語 2 先生B", "国　語 3 先生C", "英　語 1 先生A", "英　語 2 先生B", "英　語 3 先生C", "英　語 3 先生D"};
    QTest::newRow("a teacher renamed") << Change::TeacherRenamed << 0
                                       << QStringList{"国　語 3 先生E", "英　語 3 先生E"}
        << QStringList{"国　語 3 先生E", "英　語 3 先生E"};
    // The four 技 sheets take the place of the four printed 英 sheets, while the 家 sheets have
    // nothing on paper to replace.
    QTest::newRow("a subject now in two sets")
        << Change::SubjectInTwoSets << 0
        << QStringList{"技　術 1 先生A", "技　術 2 先生B", "技　術 3 先生C", "技　術 3 先生D",
                       "家　庭 1 先生A", "家　庭 2 先生B", "家　庭 3 先生C", "家　庭 3 先生D"}
        << QStringList{"技　術 1 先生A", "技　術 2 先生B", "技　術 3 先生C", "技　術 3 先生D"};
}

void PrintRecordTest::changedSheets()
{
    QFETCH(Change, change);
    QFETCH(int, page);
    const auto doc = twoPages();
    PrintSettings print;
    PrintRecord record;
    const auto printed = sheetsOf(*doc, 0);
    // An empty record flags all seven sheets of page 0.
    QCOMPARE(flagged(printed, record.changedSheets(0, printed)).size(), 7); // never printed: all new
    record.markSheetsPrinted(0, printed);

    apply(change, *doc, print);
    const auto now = sheetsOf(*doc, page, print);
    QFETCH(QStringList, changed);
    QCOMPARE(flagged(now, record.changedSheets(page, now)), changed);
    // QTEST fetches the replaced column and compares in one step.
    QTEST(flagged(now, record.replacedSheets(page, now)), "replaced");
    // The count covers a page only after it has been printed, so page 1 gives 0 despite its new
    // sheet.
    QCOMPARE(record.changedSinceLastPrint(*doc, 1, page, print), page == 0 ? int(changed.size()) : 0);
    QCOMPARE(record.pagePrinted(1, page), page == 0);
}

void PrintRecordTest::recordFollowsWhatIsOnPaper()
{
    const auto doc = twoPages();
    PrintSettings print;
    PrintRecord record;
    record.markSheetsPrinted(0, sheetsOf(*doc, 0));
    apply(Change::SecondProctorReplaced, *doc, print);
    apply(Change::ProctorReplaced, *doc, print);
    auto now = sheetsOf(*doc, 0);
    std::vector<bool> mask = record.changedSheets(0, now);
    // Both earlier changes are flagged.
    QCOMPARE(flagged(now, mask), (QStringList{"国　語 2 先生D", "英　語 3 先生A"}));

    // Only 英 goes out: 国 class 2 is still to be printed, and 先生C's sheet
    // of 英 class 3, printed before, still counts.
    for (size_t i = 0; i < now.size(); ++i)
        mask[i] = mask[i] && now[i].column == 2;
    record.markSheetsPrinted(0, now, mask);
    QCOMPARE(flagged(now, record.changedSheets(0, now)), QStringList{"国　語 2 先生D"});
    record.markSheetsPrinted(0, now);
    QCOMPARE(flagged(now, record.changedSheets(0, now)), QStringList{});

    // Back as it was first: the paper says 先生D now, so 先生B's sheet is
    // out of date again.
    doc->setCell(1, 0, 5, 1, QString());
    doc->setCell(1, 0, 3, 1, QStringLiteral("2"));
    now = sheetsOf(*doc, 0);
    QCOMPARE(flagged(now, record.changedSheets(0, now)), QStringList{"国　語 2 先生B"});
}

void PrintRecordTest::neverPrintedPageCountsNothing()
{
    // The count of the main window stays quiet until the page has been
    // printed, and a record of another grade's page does not count.
    const auto doc = twoPages();
    PrintRecord record;
    QCOMPARE(record.changedSinceLastPrint(*doc, 1, 0, {}), 0);
    ProctorSheet other = sheetsOf(*doc, 0).front();
    // A grade 1 sheet relabelled as grade 2; the record keys pages by the sheet's grade, so grade
    // 1 page 0 stays unprinted.
    other.grade = 2;
    record.markSheetsPrinted(0, {other});
    QVERIFY(!record.pagePrinted(1, 0));
    QVERIFY(record.pagePrinted(2, 0));
    QCOMPARE(record.changedSinceLastPrint(*doc, 1, 0, {}), 0);
}

void PrintRecordTest::changedSlips_data()
{
    QTest::addColumn<PageScope>("scope");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("changed");
    // Slips are recorded per scope, grade, page and caption; a query under another key finds
    // nothing printed.
    QTest::addColumn<QStringList>("replaced"); // of a slip printed before

    // 先生B's duty in 国 moves to 先生D: only their slips.
    QTest::newRow("a changed duty") << PageScope::CurrentPage << 0 << "1年 期末" << QStringList{"先生B", "先生D"} << QStringList{"先生B", "先生D"};
    // The page's slips of another test were never printed.
    QTest::newRow("another page") << PageScope::CurrentPage << 1 << "1年 追試" << QStringList{"先生A"} << QStringList{};
    // The same page under CurrentGrade scope was never printed, so all four slips are new and none
    // is a replacement.
    QTest::newRow("another scope") << PageScope::CurrentGrade << 0 << "1年 全ページ"
                                   << QStringList{"先生A", "先生B", "先生C", "先生D"} << QStringList{};
}

void PrintRecordTest::changedSlips()
{
    QFETCH(PageScope, scope);
    QFETCH(int, page);
    QFETCH(QString, caption);
    const auto doc = twoPages();
    YearFiles files;
    QStringList unreadable;
    const QStringList teachers{"先生A", "先生B", "先生C", "先生D"};
    const auto slipsOf = [&](PageScope s, int p) {
        // files is a default YearFiles and unreadable is passed for PagesInScope to fill; the four
        // teachers are listed in every case.
        return ListDutySlips(PagesInScope(*doc, files, 1, p, s, unreadable), teachers, false);
    };
    PrintRecord record;
    // Only the current-page slips of page 0 under caption 1年 期末 are on paper before the edit.
    record.markSlipsPrinted(PageScope::CurrentPage, 1, 0, slipsOf(PageScope::CurrentPage, 0), "1年 期末");
    PrintSettings print;
    apply(Change::ProctorReplaced, *doc, print);

    const auto slips = slipsOf(scope, page);
    const std::vector<bool> changed = record.changedSlips(scope, 1, page, slips, caption);
    QStringList names;
    for (size_t i = 0; i < slips.size(); ++i)
        if (changed.at(i))
            names << slips[i].teacher;
    QTEST(names, "changed");
    const std::vector<bool> replaced = record.replacedSlips(scope, 1, page, slips, caption);
    names.clear();
    for (size_t i = 0; i < slips.size(); ++i)
        if (replaced.at(i))
            names << slips[i].teacher;
    QTEST(names, "replaced");
    // Once printed, nothing is left.
    record.markSlipsPrinted(scope, 1, page, slips, caption);
    const auto after = record.changedSlips(scope, 1, page, slips, caption);
    QCOMPARE(std::count(after.begin(), after.end(), true), 0);
}

void PrintRecordTest::readsRecordFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Any fault anywhere makes the whole file read as empty rather than in part.
    QTest::addColumn<int>("entries"); // 0: read as empty, everything new
    const QByteArray head = "Vigilo print record 1\r\n";
    const QByteArray line = "S 1 0 1 1 2 0123456789abcdef\r\n";
    QTest::newRow("a sheet") << head + line << 1;
    // The count is of lines: an S line with two comma-joined values counts once.
    QTest::newRow("a class with two sheets and a slip")
        << head + "S 3 11 14 2 20 0123456789abcdef,fedcba9876543210\r\nT 0 1 3 0123456789abcdef 0123456789abcdef\r\n"
        << 2;
    QTest::newRow("empty file") << QByteArray() << 0;
    QTest::newRow("another header") << QByteArray("Vigilo print record 2\r\n") + line << 0;
    QTest::newRow("cut off in a line") << head + line.left(20) << 0;
    // A last field shorter than in line, or a list ending in a comma, is refused.
    QTest::newRow("a short fingerprint") << head + "S 1 0 1 1 2 0123\r\n" << 0;
    QTest::newRow("a list cut off") << head + "S 1 0 1 1 2 0123456789abcdef,\r\n" << 0;
    // There is no grade 4, so the line is refused.
    QTest::newRow("a grade out of range") << head + "S 4 0 1 1 2 0123456789abcdef\r\n" << 0;
    QTest::newRow("a slip with two prints") << head + "T 0 1 3 0123456789abcdef 0123456789abcdef,0123456789abcdef\r\n"
                                            << 0;
    QTest::newRow("an unknown kind of line") << head + line + "X 1 0 1 1 2 0123456789abcdef\r\n" << 0;
    // A repeated line, a missing CR or bytes that are not text each empty the whole record.
    QTest::newRow("a line twice") << head + line + line << 0;
    QTest::newRow("bare line feeds") << QByteArray(head + line).replace("\r\n", "\n") << 0;
    QTest::newRow("not text") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << 0;
}

void PrintRecordTest::readsRecordFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, entries);
    QTemporaryDir dir;
    const YearFiles files(dir.path() + QLatin1Char('/'), QStringLiteral("監督2026"));
    // The record sits in the year files' folder, named after them with the .prn suffix.
    QCOMPARE(PrintRecord::path(files), dir.path() + QStringLiteral("/監督2026.prn"));
    test::writeFile(PrintRecord::path(files), bytes);
    QCOMPARE(PrintRecord::fromBytes(bytes).size(), entries);
    QCOMPARE(LoadPrintRecord(files).size(), entries);
    if (entries > 0) {
        // A sound file comes back byte for byte through fromBytes and bytes.
        QCOMPARE(PrintRecord::fromBytes(bytes).bytes(), bytes);
        return;
    }
    // A damaged record: every sheet is new, and the next save puts a sound one.
    const auto doc = twoPages();
    // Loading the damaged file gives an empty record, so all seven sheets are new, and saving then
    // writes a file that loads back equal.
    PrintRecord record = LoadPrintRecord(files);
    const auto sheets = sheetsOf(*doc, 0);
    QCOMPARE(flagged(sheets, record.changedSheets(0, sheets)).size(), 7);
    record.markSheetsPrinted(0, sheets);
    QVERIFY(SavePrintRecord(record, files));
    QCOMPARE(LoadPrintRecord(files), record);
}

void PrintRecordTest::fileRoundTripWritesOnlyChanges()
{
    QTemporaryDir dir;
    const YearFiles files(dir.path() + QLatin1Char('/'), QStringLiteral("監督2026"));
    const QString path = PrintRecord::path(files);
    const auto doc = twoPages();

    // No file for nothing printed, and a missing file reads as empty.
    QVERIFY(LoadPrintRecord(files).isEmpty());
    // SavePrintRecord returns false when it writes nothing, and an empty record creates no file.
    QVERIFY(!SavePrintRecord(PrintRecord{}, files));
    QVERIFY(!QFileInfo::exists(path));

    PrintRecord record;
    record.markSheetsPrinted(0, sheetsOf(*doc, 0));
    YearFiles noFiles;
    QStringList unreadable;
    // Slips of all grades for 先生A alone are marked, read through a default YearFiles, under
    // caption 全学年.
    record.markSlipsPrinted(PageScope::AllGrades, 1, 0,
                            ListDutySlips(PagesInScope(*doc, noFiles, 1, 0, PageScope::AllGrades, unreadable),
                                          {"先生A"}, false),
                            "全学年");
    QVERIFY(SavePrintRecord(record, files));
    const QByteArray written = test::readFile(path);
    QVERIFY2(written.startsWith("Vigilo print record 1\r\nS 1 0 1 1 1 "), written.constData());
    // Six classes of sheets (英 class 3 with two), one slip.
    QCOMPARE(written.count("\r\n"), 1 + 6 + 1);
    // The one comma joins the two sheets of 英 class 3.
    QCOMPARE(written.count(','), 1);
    QCOMPARE(LoadPrintRecord(files), record);

    // The same record again: the file is left as it is (a replaced file
    // would carry a new time).
    const QDateTime longAgo(QDate(2020, 4, 1), QTime(8, 0));
    {
        QFile f(path);
        // setFileTime needs the file open; the inner scope closes it before the save.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
    // Saving a record equal to the file returns false and leaves the time as set.
    QVERIFY(!SavePrintRecord(LoadPrintRecord(files), files));
    QCOMPARE(QFileInfo(path).lastModified(), longAgo);

    // A change is written; a folder known to be read-only gets nothing.
    PrintSettings print;
    apply(Change::ClassSize, *doc, print);
    record.markSheetsPrinted(0, sheetsOf(*doc, 0));
    YearFiles readOnly = files;
    readOnly.setFolderReadOnly(true);
    // With the folder marked read-only, the save returns false and the old bytes stay; the normal
    // save after it writes the changed class size.
    QVERIFY(!SavePrintRecord(record, readOnly));
    QCOMPARE(test::readFile(path), written);
    QVERIFY(SavePrintRecord(record, files));
    QVERIFY(test::readFile(path) != written);
    QCOMPARE(LoadPrintRecord(files), record);
}

QTEST_GUILESS_MAIN(PrintRecordTest)
#include "PrintRecordTest.moc"
