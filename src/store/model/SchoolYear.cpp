/*
 * Maps a date to its school year, where month 3 or earlier gives the year before, and names that
 * year's files.
 */
#include "store/model/SchoolYear.h"

namespace vigilo {

int SchoolYearFor(const QDate &today)
{
    return today.month() <= 3 ? today.year() - 1 : today.year();
}

QString YearBaseNameFor(int schoolYear)
{
    return QStringLiteral("監督") + QString::number(schoolYear);
}


} // namespace vigilo
