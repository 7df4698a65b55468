#pragma once

#include "store/output/DutySlips.h"
#include "store/rules/Clashes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vigilo {

// A page for the workbook: its texts, and which of its cells hold a class
// the teacher also holds in another grade at that time (ClashFlagsOf), which
// needs the whole school year to tell.
struct WorkbookPage {
    SourcePage page;
    CellFlags clashes{};
};

// The pages of a scope (as PagesInScope reads them) with their clashes.
std::vector<WorkbookPage> WorkbookPagesInScope(const SchoolYearDocument &doc, const YearFiles &files, int grade,
                                               int page, PageScope scope, QStringList &unreadable);

// The sheet's name for a page, "2年 期末": at most 31 characters, the
// characters Excel refuses in a sheet name (: \ / ? * [ ]) in their
// full-width forms, and no apostrophe at either end.
QString WorkbookSheetName(int grade, const QString &pageName);

// The tints of the main grid, as cell fills (0xRRGGBB).
inline constexpr unsigned kWorkbookDuplicateFill = 0xFF00FF; // a class twice in one period
inline constexpr unsigned kWorkbookGapFill = 0xFFC000;       // a period with a class unproctored, a class the grade lacks
inline constexpr unsigned kWorkbookClashFill = 0x80DECF;     // a teacher wanted in another grade then

// The pages as an Excel workbook (.xlsx), one sheet each, laid out as the
// main grid shows them: the day captions above their periods, the period
// and subject rows, the names, then the teachers' cells. A class number is
// written as a number; every other cell as text, which no spreadsheet turns
// into a formula, a date or a number ("=1+1", "0001", "1-2", "50%" stay as
// they are). Duplicates, gaps and clashes carry the grid's tints. A4
// landscape, one page wide, the header rows repeated on each printed page
// and frozen on screen with the names. nullopt when the library fails
// (logged).
std::optional<QByteArray> WorkbookBytes(const std::vector<WorkbookPage> &pages);

// Where the grid's rows and columns land on a sheet (0-based): the day
// captions take the first row.
inline constexpr int kWorkbookHeaderRows = 1 + kHeaderRows;
inline int WorkbookRowOf(int gridRow) { return gridRow + 1; }

} // namespace vigilo
