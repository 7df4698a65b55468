#pragma once

#include "store/rules/Availability.h"
#include "store/model/SchoolYearDocument.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

namespace vigilo {

// The exactly fair fill: it places every open class that can be covered and,
// among all placements that cover that many, takes one with the smallest
// sum of squares of the teachers' duty counts (in the scope asked for): no
// duty it gives could pass to a teacher with two fewer who is free then.
//
// Only empty cells of free teachers receive a class; whatever a page holds
// stays. Who is free in a period is Availability's rule; with a cap per exam
// day, the duties of a dated day are counted over all grades.
//
// It is a minimum-cost flow (LEMON's network simplex): source → teacher →
// teacher and exam day → period column → sink. The k-th duty a teacher gets
// above the count before costs 2(before + k) + 1, so a teacher's arcs add up
// to after² − before², and the total cost is the change of the sum of
// squares. The most classes are covered first (a maximum flow fixes the
// amount), and the cheapest flow of that amount is taken. Ties are broken by
// smaller costs in tiers, each weighted above everything the tiers below can
// add up to, so they never outweigh fairness: first a teacher's duties
// spread over the exam days (the same squares per teacher and day), then a
// duty left over goes to the earlier teacher (first row of the first page
// filled; each unit through teacher t costs t). Which of two equally good
// periods a teacher gets is the solver's choice; it is deterministic, and
// the network is built in a fixed order (teachers in row order, period
// columns left to right, then each teacher's days), so the same data always
// give the same plan. Costs are 64-bit; for counts far beyond any school's
// the tie-break tiers are dropped before a cost could overflow.

// The period columns a fill looks at: first..last, clamped to 1..14.
struct FillColumns {
    int first = kFirstPeriodCol;
    int last = kCols - 1;
};

// "1日目 2時限 国" ("3列目 国" before the first "１").
QString PeriodCaption(const PageGrid &page, int col);

// Whose duties the fairness weighs.
enum class FairCountScope {
    Test,       // the pages being filled
    Grade,      // every page of the grade
    SchoolYear, // every page of every grade, teachers matched by name
};

struct FairFillRequest {
    int grade = 1;
    std::vector<int> pages;      // pages of the grade to fill (0-based); order does not matter
    FillColumns columns;         // the period columns filled on each page
    int dayCap = 0;              // most duties of a teacher on one exam day; 0: no cap
    FairCountScope scope = FairCountScope::Test;

    static FairFillRequest forColumns(int grade, int page, int first, int last);
    static FairFillRequest forPage(int grade, int page);
    static FairFillRequest forGrade(const SchoolYearDocument &doc, int grade);
};

struct FairPlacement {
    int page = 0;
    int col = 0;
    int row = 0;
    int cls = 0;
    bool operator==(const FairPlacement &) const = default;
};

// Why a teacher of the page could not take an open class of a period: see
// Availability (NotFree::Free is never reported for a class left open).
struct TeacherNotFree {
    QString name;
    NotFree reason = NotFree::Free;
    bool operator==(const TeacherNotFree &) const = default;
};

// A period whose classes could not all be covered, and why: every teacher
// of the page, in row order, with the reason that kept them off it.
struct OpenPeriod {
    int page = 0;
    int col = 0;
    QList<int> classes;
    std::vector<TeacherNotFree> teachers;
};
// "2日目 3時限 英: 4組 — 監督中 8人、印あり 3人、巡回 2人"
QString OpenPeriodText(const Page &page, const OpenPeriod &open);

// A teacher's duties in the counted scope, before the fill and after it.
struct FairCount {
    QString name;
    int before = 0;
    int after = 0;
    bool operator==(const FairCount &) const = default;
};

struct FairFillPlan {
    std::vector<FairPlacement> placements; // page, column and class order
    std::vector<FairCount> counts;         // teachers of the filled pages, first row of the first page first
    int openBefore = 0;                    // classes without a proctor in the filled columns
    std::vector<OpenPeriod> open;          // what stays open
    int spreadBefore = 0;                  // largest count minus smallest
    int spreadAfter = 0;
    qint64 squaresBefore = 0;              // sum of the counts' squares
    qint64 squaresAfter = 0;
};

// Duties per teacher name in the scope of a request (what the fill starts from).
QHash<QString, int> FairCountsBefore(const SchoolYearDocument &doc, const FairFillRequest &request);

// The plan; nothing is changed. Throws RangeError for a grade or page out of
// range or a negative cap. The second form starts from the given counts (a
// name missing from them counts 0).
FairFillPlan PlanFairFill(const SchoolYearDocument &doc, const FairFillRequest &request);
FairFillPlan PlanFairFill(const SchoolYearDocument &doc, const FairFillRequest &request,
                          const QHash<QString, int> &countsBefore);

// Writes the plan's class numbers into a grade's pages; cells that are no
// longer empty are left alone.
void ApplyFairFill(std::vector<Page> &pages, const FairFillPlan &plan);

} // namespace vigilo
