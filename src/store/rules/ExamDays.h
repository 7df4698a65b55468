#pragma once

#include "store/model/SchoolYearDocument.h"

#include <QDate>
#include <QString>

#include <array>

namespace vigilo {

// Header row 0 of a page: column 0 the corner title, columns 1..14 the
// period numbers of the exam days, each day starting at "１".
using HeaderRow = std::array<QString, kCols>;

// What the exam-day dialog sets on the current page: the new row 0, the date
// caption of each day, and the period counts it was made from.
struct ExamDaysEdit {
    HeaderRow headerRow;
    DayCaptions captions;
    std::array<int, kDays> periods{};
};

// The number of exam periods a day can have, and what the dialog offers first.
inline constexpr int kMaxPeriodsPerDay = 6;
inline constexpr int kDefaultPeriodsPerDay = 3;

// Short weekday name 日 月 火 水 木 金 土, the same whatever the system
// locale: the program and its printouts are Japanese.
QString ShortWeekdayName(const QDate &date);

// Date caption of an exam day: month "/" day "(" weekday ")", no leading
// zeros, e.g. 6/14(金).
QString DateCaption(const QDate &date);

// Rewrites the period numbers of row 0 from the period counts of the three
// days (0..6 each). A day's columns start after the counts of all earlier
// days; only dated days are written, day 3 stops at column 14, and every
// column after the last counted period is emptied.
void WritePeriodNumbers(HeaderRow &row0, const std::array<int, kDays> &periods,
                        const std::array<bool, kDays> &dated);

// The main grid's column widths, by which the day labels are placed.
inline constexpr int kNameColWidth = 65;
inline constexpr int kPeriodColWidth = 30;

// Where the day labels go, in the coordinates of the strip above the main
// grid: labels 1..count are centred between edges[i] and edges[i + 1].
struct DayLabelSpans {
    int count = 0;
    std::array<int, kDays + 1> edges{};
};
inline constexpr int kFirstPeriodLeft = kNameColWidth; // left edge of period column 1
inline constexpr int kPeriodPitch = kPeriodColWidth;
// Left edge of each period column c (1..14) at [c], and the right edge of
// the last column at [kCols]; [0] is unused.
using ColumnEdges = std::array<int, kCols + 1>;
// Where the columns stand as designed: 65 + 30 per column, grid lines not
// counted. The real grid's columns are one pixel wider apart.
ColumnEdges DesignedColumnEdges();
DayLabelSpans DayLabelSpansOf(const HeaderRow &row0, const ColumnEdges &columns);
DayLabelSpans DayLabelSpansOf(const HeaderRow &row0); // over DesignedColumnEdges()

// Left of a label of the given width centred between left and right
// (integer division truncating toward zero).
int CentredLabelLeft(int left, int right, int width);

// Label lefts while the date dialog is open: base + the periods of the
// earlier days times pitch, 10 less for a day of 2 periods or fewer.
std::array<int, kDays> InterimLabelLefts(int base, int pitch, const std::array<int, kDays> &periods);

// The day after date, for the next day button. The year cannot go past 9999:
// 31 December 9999 is followed by 1 January 9999.
QDate NextExamDay(const QDate &date);

// The day of month kept when the month changes to month (1..12): 28 in
// February (also in leap years), 30 in a 30-day month, otherwise unchanged.
int ClampDayForMonth(int month, int day);

} // namespace vigilo
