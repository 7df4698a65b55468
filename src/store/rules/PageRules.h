#pragma once

#include "store/model/SchoolYearDocument.h"

#include <QString>
#include <QStringView>

#include <array>

namespace vigilo {

using GridRow = std::array<QString, kCols>;
// The texts of one period column, rows 0..31, as views: the checks that read
// a column run on every key press and need no copies. Valid while the texts
// they view are unchanged.
using PageColumn = std::array<QStringView, kRows>;

// The value of a cell for the duplicate check: its text read by
// ParseInteger; anything else, marks and full-width digits included, is 0.
int CellValue(QStringView text);

// Duplicate flags of one period column: rows 2..31, true where the cell's
// non-zero value occurs again in another teacher row of the column.
// column[r] is the text of row r (rows 0 and 1 are not read).
std::array<bool, kRows> DuplicateFlags(const PageColumn &column);
// The same from the column's cell values, for callers that need them anyway.
using ColumnValues = std::array<int, kRows>;
ColumnValues CellValues(const PageColumn &column); // rows 0 and 1 read as 0
std::array<bool, kRows> DuplicateFlags(const ColumnValues &values);

// What the duplicate and the gap check read of one period column, read once
// for both: whether it has a subject (row 1), its cells' values and their
// duplicate flags.
struct ColumnCheck {
    bool hasSubject = false;
    ColumnValues values{};
    std::array<bool, kRows> duplicates{};
};
ColumnCheck CheckColumn(const PageColumn &column);

// A data cell takes clicked entries, palette numbers and marks only when its
// column has a subject (row 1) and its row a teacher (column 0).
bool IsOpenCell(const QString &subject, const QString &teacher);

// Whether period column c (1..14) ends an exam day, judged from header row 0:
// the next column starts a day ("１"), or c is the last period in use.
bool EndsExamDay(const GridRow &row0, int col);
// The same from the column's header text and the next column's (empty past
// the last column).
bool EndsExamDay(QStringView period, QStringView nextPeriod);

// The number that follows n in automatic entry for a grade of classCount
// classes: n + 1, wrapping to 1 after the last class.
int NextAutoNumber(int n, int classCount);

// A page name as stored: at most kPageNameBytes CP932 bytes, never cutting a
// double-byte character or a surrogate pair in half.
inline constexpr int kPageNameBytes = 10;
QString CutPageName(const QString &name);

} // namespace vigilo
