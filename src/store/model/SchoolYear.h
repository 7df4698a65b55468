#pragma once


#include <QDate>
#include <QString>

namespace vigilo {

// The school year starts in April: January to March belong to the year before.
int SchoolYearFor(const QDate &today);
QString YearBaseNameFor(int schoolYear); // "監督" + year

} // namespace vigilo
