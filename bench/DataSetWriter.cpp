/*
 * Builds a deterministic full school year for the benchmarks and saves it with the program's own
 * save functions. writeFullDataSet derives the roster and class sizes from fixed tables and
 * modular formulas, saves them, then makes kMaxPages pages per grade with filledPage and saves
 * each grade's pages in turn.
 */
#include "DataSetWriter.h"

#include "store/files/DataFiles.h"
#include "store/model/SchoolYearDocument.h"
#include "store/model/SchoolYear.h"
#include "store/model/TextFields.h"

#include <QChar>

namespace vigilo::bench {

namespace {

constexpr int kPeriodsPerDay[kDays] = {5, 5, 4}; // 14 periods in all
constexpr int kMarkRows = kTeachersPerGrade - kMaxClasses; // rows without a class

// Family names with the characters that trip up converters: 髙 and 﨑 exist only
// in the IBM extension, U+E000 is the first user-defined character (F040).
const QString kFamilies[] = {
    QStringLiteral("髙橋"), QStringLiteral("山﨑"), QStringLiteral("佐藤"), QStringLiteral("鈴木"),
    QStringLiteral("田中"), QStringLiteral("伊藤"), QStringLiteral("渡辺"), QStringLiteral("中村"),
    QStringLiteral("小林"), QStringLiteral("加藤"), QString(QChar(0xE000)) + QStringLiteral("田"),
};
const QString kGiven[] = {
    QStringLiteral("一郎"), QStringLiteral("花子"), QStringLiteral("健"), QStringLiteral("美穂"),
    QStringLiteral("誠"), QStringLiteral("由紀"), QStringLiteral("剛"),
};
const QString kSubjects[] = {
    QStringLiteral("国"), QStringLiteral("数"), QStringLiteral("英"), QStringLiteral("理"),
    QStringLiteral("社"), QStringLiteral("音"), QStringLiteral("美"), QStringLiteral("保体"),
    QStringLiteral("技/家"), QStringLiteral("国"), QStringLiteral("数"), QStringLiteral("英"),
    QStringLiteral("理"), QStringLiteral("社"),
};
const QString kMarks[] = {QStringLiteral("☆"), QStringLiteral("×"), QStringLiteral("仲"), QString()};
const QString kWeekdays[] = {QStringLiteral("(月)"), QStringLiteral("(火)"), QStringLiteral("(水)")};

Page filledPage(const SchoolYearDocument &doc, int grade, int page)
{
    Page p;
    p.name = QStringLiteral("期末～%1").arg(page + 1);
    PageGrid &cells = p.cells;
    cells[kPeriodRow][kNameCol] = QStringLiteral("教師＼校時");
    cells[kSubjectRow][kNameCol] = QStringLiteral("教　科");
    int col = kFirstPeriodCol;
    for (int day = 0; day < kDays; ++day) {
        // Page 5, day 1 gives "7/16" plus that day's weekday: the month steps up every four pages
        // and the day shifts with the page.
        p.captions[day] = QStringLiteral("%1/%2").arg(6 + page / 4).arg(10 + day + page) + kWeekdays[day];
        for (int period = 1; period <= kPeriodsPerDay[day]; ++period, ++col)
            cells[kPeriodRow][col] = ToFullWidthDigits(period);
    }
    for (int c = kFirstPeriodCol; c < kCols; ++c)
        cells[kSubjectRow][c] = kSubjects[c - kFirstPeriodCol];
    for (int i = 1; i <= kTeachersPerGrade; ++i) {
        const int row = i + 1;
        cells[row][kNameCol] = doc.teacher(grade, i);
        for (int c = kFirstPeriodCol; c < kCols; ++c) {
            // Every class gets one proctor per period; the classes rotate over
            // the teachers from period to period and page to page.
            const int slot = (i - 1 + c * 7 + page * 3) % kTeachersPerGrade;
            // Within one column i - 1 runs over every residue of kTeachersPerGrade, so slot takes
            // each value exactly once. Each class number therefore appears once, and the kMarkRows
            // leftover slots cycle through the four marks. With 10 such slots the marks fall 3, 3,
            // 2 and 2 times, and the empty fourth mark leaves its cells blank.
            cells[row][c] = slot < kMaxClasses ? QString::number(slot + 1) : kMarks[(slot - kMaxClasses) % 4];
        }
    }
    static_assert(kMarkRows == 10);
    return p;
}

} // namespace

QString writeFullDataSet(const QString &dir)
{
    SchoolYearDocument doc(SchoolYearFor(kBenchToday));
    // YearFiles gets the folder with a '/' appended only when dir lacks one.
    YearFiles files(dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/'), doc.baseName());
    Roster roster;
    ClassTable classes{};
    for (int g = 1; g <= kGrades; ++g) {
        // The two name tables are walked with different strides, so a name can recur. For grade 1,
        // teacher 1 gets family entry 2 and given entry 4, joined by a full-width space.
        for (int i = 1; i <= kTeachersPerGrade; ++i)
            roster[RosterIndex(g, i)] = kFamilies[(i + g) % std::size(kFamilies)] + QStringLiteral("　")
                + kGiven[(i * 3 + g) % std::size(kGiven)];
        for (int c = 1; c <= kMaxClasses; ++c) {
            ClassRecord &r = classes[g - 1][c - 1];
            // Boys run 15 to 19 and girls 14 to 19, so the total is at most 38 and fits the byte
            // fields. Class 1 of grade 1 gets 17 boys, 17 girls and 34 in all.
            r.Boys = static_cast<std::uint8_t>(15 + (c + g) % 5);
            r.Girls = static_cast<std::uint8_t>(14 + (c * 2 + g) % 6);
            r.Total = static_cast<std::uint8_t>(r.Boys + r.Girls);
        }
    }
    doc.setRoster(roster);
    doc.setClasses({kMaxClasses, kMaxClasses, kMaxClasses}, classes);
    SaveRoster(doc, files);
    SaveClasses(doc, files);
    for (int g = 1; g <= kGrades; ++g) {
        std::vector<Page> pages;
        for (int p = 0; p < kMaxPages; ++p)
            pages.push_back(filledPage(doc, g, p));
        doc.setPages(g, std::move(pages));
        SavePages(doc, files, g);
    }
    return files.pagePath(1);
}

} // namespace vigilo::bench
