#pragma once

#include "store/model/SchoolYearDocument.h"
#include "store/files/TabText.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace vigilo {

// --- class sizes as the class-size list edits them: any integer is taken
// while typing; the document's limits are checked when the settings are
// confirmed.
struct ClassSize {
    int boys = 0;
    int girls = 0;
    int total = 0;
    // Some text of the class was not a number (it counts as 0 meanwhile);
    // the settings are not confirmed while it stands.
    bool notANumber = false;
    bool operator==(const ClassSize &) const = default;
};
using WorkSizeTable = std::array<std::array<ClassSize, kMaxClasses>, kGrades>;

// A cell of the class-size list read as a number: a whole decimal number,
// anything else (letters, empty, too large for an int) reads as 0.
int ReadCount(const QString &text);

// True when the text reads as a count of its own: a whole number, or empty.
// Other text (letters, "1.5") is kept as typed, so that the list shows it
// again and the settings are not confirmed while it stands.
bool IsCountText(const QString &text);

// Rows of the class-size grid.
enum SizeRow { BoysRow = 1, GirlsRow = 2, TotalRow = 3 };

// The class's sizes after the text of one row changed (texts as the grid holds
// them, the changed one included): in the boys or girls row the total
// follows the two counts; in the total row the total stands alone and boys
// and girls become 0.
ClassSize SizeAfterEdit(int row, const QString &boys, const QString &girls, const QString &total);

// A block of numbers pasted into the class-size list, its first cell at
// (class firstClass, row firstRow). Each class the block reaches gets the
// rows it covers; a total pasted with boys or girls must be their sum (the
// list works it out), a total alone stands alone as when typed.
struct SizePastePlan {
    struct Write {
        int cls = 0; // 1..
        int row = 0; // BoysRow..TotalRow
        int value = 0;
        bool operator==(const Write &) const = default;
    };
    std::vector<Write> writes;
    QStringList invalid;       // "3組 男子「abc」": not a whole number, or out of range
    QStringList pastEdge;      // beyond the last class or below the total row
    QStringList wrongTotals;   // "2組 合計「40」": not the sum of the boys and girls pasted with it
};
SizePastePlan PlanSizePaste(int firstClass, int firstRow, int classCount, const CellBlock &block);
// One message for what a paste left out; empty when it left out nothing.
QString SizePasteNotice(const SizePastePlan &plan);

// Class heading of the class-size list: full-width digits for 1..9, ASCII
// digits from 10 on.
QString ClassHeading(int cls);

WorkSizeTable WorkSizesOf(const SchoolYearDocument &doc);


// The first class (grade 1 class 1 onward, up to each grade's class count)
// whose sizes the document cannot hold or whose text is not a number, as the
// message that tells the user; nullopt when all fit. Columns beyond the
// count are no classes: they are never named.
std::optional<QString> SizeRangeProblem(const WorkSizeTable &sizes, const std::array<int, kGrades> &classCounts);

// Confirms a settings transaction: class counts, sizes and roster all go into
// the document, or, when some size is out of range, nothing does and the
// message naming the class is returned. Entries beyond a grade's class count
// that the document cannot hold are stored as 0.
std::optional<QString> CommitSettings(SchoolYearDocument &doc, const std::array<int, kGrades> &classCounts,
                                      const WorkSizeTable &sizes,
                                      const std::array<QString, kRosterSize> &roster);

// A roster name as stored: leading and trailing ASCII spaces and control
// characters removed, ideographic spaces kept.
QString TrimRosterName(const QString &name);

} // namespace vigilo
