/*
 * Places every period column of a page in one pass and turns a place into its date caption and
 * period number, which is how periods of different grades are compared. IsDuty decides whether a
 * cell holds a class of the grade in a column with a subject.
 */
#include "store/rules/ExamPeriods.h"

#include "store/rules/PageRules.h"

namespace vigilo {

PeriodPlaces PeriodPlacesOf(const PageGrid &page)
{
    static const QString dayStart = QStringLiteral("１");
    PeriodPlaces places{};
    PeriodPlace place;
    for (int c = kFirstPeriodCol; c < kCols; ++c) {
        if (page[kPeriodRow][c] == dayStart) {
            ++place.day;
            place.period = 1;
        } else if (place.day > 0) {
            ++place.period;
        }
        // Columns before the first period column stay {0, 0}, and so do columns before the first
        // "１".
        places[c] = place;
    }
    return places;
}

DatedPeriod DatedPeriodOf(const Page &page, const PeriodPlace &place)
{
    // A fourth "１" cannot come from the date dialog; it has no date.
    if (place.day < 1 || place.day > kDays || page.captions[place.day - 1].isEmpty())
        return {};
    return {page.captions[place.day - 1], place.period};
}

bool IsDuty(const PageGrid &page, int row, int col, int classCount)
{
    if (page[kSubjectRow][col].isEmpty())
        return false;
    // A duty is a value from 1 to classCount; any other value, or a column without a subject, is
    // not a duty.
    const int value = CellValue(page[row][col]);
    return value >= 1 && value <= classCount;
}

} // namespace vigilo
