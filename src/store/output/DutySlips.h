#pragma once

#include "store/files/DataFiles.h"
#include "store/model/SchoolYearDocument.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace vigilo {

// One page as the slips and the export read it: its cells, the dates of its
// exam days and the classes of its grade.
struct SourcePage {
    int grade = 1;        // 1..3
    QString name;         // the page's tab caption
    PageGrid cells;
    DayCaptions dates;
    int classCount = 0;   // of the page's grade
};

// Which pages a slip run or an export reads.
enum class PageScope { CurrentPage, CurrentGrade, AllGrades };

// The pages of a scope around the page shown (grade, page). A grade that has
// no page file yet is left out; so is one whose file could not be read
// completely, and its file's name is added to unreadable.
std::vector<SourcePage> PagesInScope(const SchoolYearDocument &doc, const YearFiles &files, int grade, int page,
                                     PageScope scope, QStringList &unreadable);

// One line of a slip: a duty (a class number of the grade) or a mark of the
// palette or the user's own in that period.
struct SlipEntry {
    QString period;   // the period number of row 0, "１"
    QString subject;  // the printed subject name, "国　語"
    int grade = 0;
    int classNo = 0;  // 0 for a mark
    QString mark;     // the cell's text when it is not a duty
    bool isDuty() const { return classNo > 0; }
    // What the slip prints in the class place: "3組", "2年3組" when the slips
    // span grades, or the mark itself.
    QString placeText(bool withGrade) const;
    bool operator==(const SlipEntry &) const = default;
};

// The entries of one exam day, by period.
struct SlipDay {
    QString date;     // the day's caption, or the page's name when the day has no date
    std::vector<SlipEntry> entries;
    QStringList tests; // the names of the pages the entries come from, in page order
    // What the slip prints for the day: the date, followed by the tests
    // ("6/14(金)　1学期期末") when the slip covers several pages and the date
    // does not already name the test.
    QString heading(bool withTests) const;
};

struct DutySlip {
    QString teacher;
    std::vector<SlipDay> days;
    int duties = 0;             // entries with a class
    int marks = 0;              // entries with a mark
    bool withGrade = false;     // the duties come from more than one grade
    bool withTests = false;     // the slip covers more than one page
    bool replacement = false;   // replaces a slip printed before ("差し替え")
    int entryCount() const { return duties + marks; }
};

// The total line of a slip: "監督 5 回", then each mark with its count in the
// order of first appearance ("監督 5 回　☆ 1　× 2").
QString SlipTotalText(const DutySlip &slip);

// One line under the total that says what the slip's marks mean, in the
// order they first appear ("☆＝予備の監督　×＝監督に入らない"); marks of
// the school's own ("休") are named together as the school's. Empty when the
// slip has no mark.
QString SlipMarkLegend(const DutySlip &slip);

// The names a slip can be asked for: the roster of the three grades in
// roster order, then names that stand only on the pages, in page order.
// Each name once.
QStringList SlipTeacherNames(const SchoolYearDocument &doc, const std::vector<SourcePage> &pages);

// The slips of the chosen teachers in the order given. A cell counts when
// its column has a subject: a class number 1..class count is a duty, any
// other text a mark (numbers outside the classes count as neither). Days
// with a date are ordered by the school year (April first) and merged across
// pages and grades that share the date; days without a date follow in page
// order. Entries within a day go by period number, then by page.
// A teacher without any entry gets a slip only when withEmpty is set.
std::vector<DutySlip> ListDutySlips(const std::vector<SourcePage> &pages, const QStringList &teachers,
                                    bool withEmpty);

} // namespace vigilo
