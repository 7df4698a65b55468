#pragma once

#include "Model.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

namespace vigilo {

// Decimal digits of n (n >= 0) as full-width digits "０".."９".
QString ToFullWidthDigits(int n);

// Removes the first comma-separated field from line and returns it; line keeps
// what followed the comma, or becomes empty when there was none.
QString TakeField(QString &line);

// A decimal integer as the data files hold it: leading blanks, an optional
// sign, then digits only, within 32 bits. nullopt for anything else.
std::optional<int> ParseInteger(QStringView text);

// Empties every page's cells and day captions.
void ClearPages(Model &m);

// Start-up only: empties the roster and zeroes GradeNo, ClassNo, Boys and Girls
// of every class record (Total and ClassCounts keep their values).
void ClearRosterAndClasses(Model &m);

// The school year starts in April: January to March belong to the year before.
int SchoolYearFor(const QDate &today);
QString YearBaseNameFor(int schoolYear); // "監督" + year
// Sets SchoolYear and YearBaseName from today's date.
void SetSchoolYear(Model &m, const QDate &today);

// Header column of a new or blanked page: "教師＼校時", "教　科" and the 30
// teachers of the current grade, into column 0 of PageCells[page].
void FillHeaderColumn(Model &m, int page);

} // namespace vigilo
