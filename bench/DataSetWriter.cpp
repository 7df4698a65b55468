#include "DataSetWriter.h"

#include "store/DataFiles.h"
#include "store/Model.h"
#include "store/SchoolYear.h"
#include "store/TextFields.h"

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

void fillPage(Model &m, int grade, int page)
{
    m.cell(page, kPeriodRow, kNameCol) = QStringLiteral("教師＼校時");
    m.cell(page, kSubjectRow, kNameCol) = QStringLiteral("教　科");
    int col = kFirstPeriodCol;
    for (int day = 0; day < kDays; ++day) {
        m.extra(page, day) = QStringLiteral("%1/%2").arg(6 + page / 4).arg(10 + day + page) + kWeekdays[day];
        for (int period = 1; period <= kPeriodsPerDay[day]; ++period, ++col)
            m.cell(page, kPeriodRow, col) = ToFullWidthDigits(period);
    }
    for (int c = kFirstPeriodCol; c < kCols; ++c)
        m.cell(page, kSubjectRow, c) = kSubjects[c - kFirstPeriodCol];
    for (int i = 1; i <= kTeachersPerGrade; ++i) {
        const int row = i + 1;
        m.cell(page, row, kNameCol) = m.teacher(grade, i);
        for (int c = kFirstPeriodCol; c < kCols; ++c) {
            // Every class gets one proctor per period; the classes rotate over
            // the teachers from period to period and page to page.
            const int slot = (i - 1 + c * 7 + page * 3) % kTeachersPerGrade;
            m.cell(page, row, c) = slot < kMaxClasses ? QString::number(slot + 1)
                                                      : kMarks[(slot - kMaxClasses) % 4];
        }
    }
    static_assert(kMarkRows == 10);
}

} // namespace

QString writeFullDataSet(const QString &dir)
{
    Model m;
    m.DataDir = dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
    SetSchoolYear(m, kBenchToday);
    for (int g = 1; g <= kGrades; ++g) {
        for (int i = 1; i <= kTeachersPerGrade; ++i)
            m.teacher(g, i) = kFamilies[(i + g) % std::size(kFamilies)] + QStringLiteral("　")
                + kGiven[(i * 3 + g) % std::size(kGiven)];
        m.ClassCounts[g - 1] = kMaxClasses;
        for (int c = 1; c <= kMaxClasses; ++c) {
            ClassRecord &r = m.classRecord(g, c);
            r.Boys = static_cast<std::uint8_t>(15 + (c + g) % 5);
            r.Girls = static_cast<std::uint8_t>(14 + (c * 2 + g) % 6);
            r.Total = static_cast<std::uint8_t>(r.Boys + r.Girls);
        }
    }
    SaveRoster(m);
    SaveClasses(m);
    for (int g = 1; g <= kGrades; ++g) {
        m.CurrentGrade = g;
        m.PageNames.clear();
        for (int p = 0; p < kMaxPages; ++p) {
            m.PageNames << QStringLiteral("期末～%1").arg(p + 1);
            fillPage(m, g, p);
        }
        SavePages(m, g);
    }
    return m.pagePath(1);
}

} // namespace vigilo::bench
