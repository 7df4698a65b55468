/*
 * Builds the texts and positions of an exam page's header. It formats date captions with a
 * Japanese weekday, rewrites the period numbers of row 0 from the per-day period counts, and
 * places day labels by finding each day-start "１" in row 0 against the column edges. It also
 * supplies the date steps used by the date dialog.
 */
#include "store/rules/ExamDays.h"

#include "store/model/SchoolYear.h"
#include "store/model/TextFields.h"

namespace vigilo {

QString ShortWeekdayName(const QDate &date)
{
    // dayOfWeek runs from Monday = 1 to Sunday = 7, so subtracting 1 indexes this string.
    static const char16_t names[] = u"月火水木金土日"; // Qt: Monday = 1
    return QString(QChar(names[date.dayOfWeek() - 1]));
}

QString DateCaption(const QDate &date)
{
    return QStringLiteral("%1/%2(%3)").arg(date.month()).arg(date.day()).arg(ShortWeekdayName(date));
}

void WritePeriodNumbers(HeaderRow &row0, const std::array<int, kDays> &periods,
                        const std::array<bool, kDays> &dated)
{
    for (int p : periods)
        checkRange(p, 0, kMaxPeriodsPerDay);
    // Writing starts at column 1. An undated day writes nothing, but start still advances past its
    // count. Example: counts {3, 2, 3} with day 2 undated write columns 1..3 and 6..8, leave 4..5
    // as they were, and empty columns 9 onward.
    int start = 1;
    for (int day = 0; day < kDays; ++day) {
        if (dated[day]) {
            for (int k = 1; k <= periods[day] && start + k - 1 < kCols; ++k)
                row0[start + k - 1] = ToFullWidthDigits(k);
        }
        start += periods[day];
    }
    for (int c = start; c < kCols; ++c)
        row0[c].clear();
}

ColumnEdges DesignedColumnEdges()
{
    ColumnEdges edges{};
    for (int c = 0; c <= kCols; ++c)
        edges[c] = kFirstPeriodLeft + kPeriodPitch * (c - 1);
    return edges;
}

DayLabelSpans DayLabelSpansOf(const HeaderRow &row0)
{
    return DayLabelSpansOf(row0, DesignedColumnEdges());
}

DayLabelSpans DayLabelSpansOf(const HeaderRow &row0, const ColumnEdges &columns)
{
    static const QString one = QStringLiteral("１");
    DayLabelSpans s;
    // k stops at kDays, so a fourth "１" overwrites the last edge instead of adding a label.
    int k = 0;
    bool emptyMet = false;
    for (int c = 0; c < kCols; ++c) {
        // Column 0 (the corner) stands one pitch left of column 1.
        const int left = c > 0 ? columns[c] : 2 * columns[1] - columns[2];
        if (row0[c] == one) {
            s.edges[k] = left;
            if (k < kDays)
                ++k;
        }
        // The first empty column, scanned from the corner onward, fixes the label count and the
        // right edge of the last label.
        if (!emptyMet && row0[c].isEmpty()) {
            emptyMet = true;
            s.count = k;
            s.edges[k] = left;
        }
    }
    // With no empty column, the last label runs to the right edge of the last column.
    if (!emptyMet) {
        s.count = k;
        s.edges[k] = columns[kCols];
    }
    return s;
}

int CentredLabelLeft(int left, int right, int width)
{
    // Example: left 65, right 155 and width 40 give 65 + 25 = 90.
    return left + (right - left - width) / 2;
}

std::array<int, kDays> InterimLabelLefts(int base, int pitch, const std::array<int, kDays> &periods)
{
    std::array<int, kDays> lefts{};
    int before = 0;
    for (int day = 0; day < kDays; ++day) {
        // Example: base 0, pitch 30 and counts {2, 3, 3} give lefts -10, 60 and 150.
        lefts[day] = base + before * pitch - (periods[day] <= 2 ? 10 : 0);
        before += periods[day];
    }
    return lefts;
}

QDate NextExamDay(const QDate &date)
{
    if (date.month() == 12 && date.day() == 31 && date.year() >= 9999)
        return QDate(date.year(), 1, 1);
    return date.addDays(1);
}

int ClampDayForMonth(int month, int day)
{
    if (month == 2 && day > 28)
        return 28;
    if ((month == 4 || month == 6 || month == 9 || month == 11) && day == 31)
        return 30;
    return day;
}

} // namespace vigilo
