/*
 * Finds teachers who hold a class in two or more grades at the same dated exam period.
 * forEachDatedDuty is the one walk over a page's dated duties that all three functions share, and
 * its results are matched by DutyKey (date, period, name). ListClashes scans the whole year in two
 * passes, and HasClash answers for a single cell. ClashFlagsOf marks every cell of one page, after
 * first collecting what the other grades hold on that page's dates.
 */
#include "store/rules/Clashes.h"

#include "store/rules/Availability.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace vigilo {

namespace {

DutyKey keyOf(const DatedPeriod &when, const QString &name)
{
    return DutyKeyOf(when, name);
}

// Calls visit(row, col, when) for every class a page's teachers hold in a
// dated period.
template<typename Visit>
void forEachDatedDuty(const Page &page, int classCount, Visit &&visit)
{
    // all_of is also true when a page has no captions at all, so an undated page yields nothing.
    if (std::all_of(page.captions.begin(), page.captions.end(), [](const QString &c) { return c.isEmpty(); }))
        return;
    // Places are worked out once per page, and columns whose date cannot be known are skipped.
    const PeriodPlaces places = PeriodPlacesOf(page.cells);
    for (int c = kFirstPeriodCol; c < kCols; ++c) {
        const DatedPeriod when = DatedPeriodOf(page, places[c]);
        if (!when.isDated())
            continue;
        for (int r = kFirstTeacherRow; r < kRows; ++r)
            if (!page.cells[r][kNameCol].isEmpty() && IsDuty(page.cells, r, c, classCount))
                visit(r, c, when);
    }
}

} // namespace

std::vector<Clash> ListClashes(const SchoolYearDocument &doc)
{
    // First the grades each teacher and period is held in, then the cells
    // of those held in two grades or more: most duties clash with nothing,
    // and they cost a hash entry only.
    QHash<DutyKey, unsigned> grades;
    for (int g = 1; g <= kGrades; ++g)
        for (const Page &page : doc.pages(g))
            forEachDatedDuty(page, doc.classCount(g), [&](int r, int, const DatedPeriod &when) {
                // Bit g marks grade g, so a key held in grades 1 and 3 gets 0b1010. Two pages of
                // one grade set the same bit, so they never clash with each other.
                grades[keyOf(when, page.cells[r][kNameCol])] |= 1u << g;
            });
    std::vector<Clash> out;
    QHash<DutyKey, int> clashOf;
    for (int g = 1; g <= kGrades; ++g) {
        for (int p = 0; p < doc.pageCount(g); ++p) {
            const Page &page = doc.page(g, p);
            forEachDatedDuty(page, doc.classCount(g), [&](int r, int c, const DatedPeriod &when) {
                const DutyKey key = keyOf(when, page.cells[r][kNameCol]);
                const unsigned mask = grades.value(key);
                // mask & (mask - 1) clears the lowest set bit: 0b0100 & 0b0011 is 0, while 0b1010
                // & 0b1001 leaves 0b1000.
                if ((mask & (mask - 1)) == 0) // one grade only
                    return;
                // clashOf holds the index into out plus one. Cells are appended in the walk's
                // grade, page, column, row order.
                int &clash = clashOf[key];
                if (clash == 0) {
                    out.push_back(Clash{key.name, when, {}});
                    clash = int(out.size()); // 1-based: 0 is a key met first
                }
                out[clash - 1].cells.push_back(ClashCell{g, p, r, c});
            });
        }
    }
    return out;
}

bool HasClash(const SchoolYearDocument &doc, int grade, int page, int row, int col)
{
    const Page &own = doc.page(grade, page);
    checkRange(row, kFirstTeacherRow, kRows - 1);
    checkRange(col, kFirstPeriodCol, kCols - 1);
    const QString &name = own.cells[row][kNameCol];
    if (name.isEmpty() || !IsDuty(own.cells, row, col, doc.classCount(grade)))
        return false;
    const DatedPeriod when = DatedPeriodOf(own, PeriodPlaceOf(own.cells[kPeriodRow], col));
    if (!when.isDated())
        return false;
    for (int g = 1; g <= kGrades; ++g) {
        if (g == grade)
            continue;
        for (const Page &other : doc.pages(g)) {
            // Pages of another grade that lack the date are skipped before their cells are walked.
            if (std::find(other.captions.begin(), other.captions.end(), when.date) == other.captions.end())
                continue;
            bool found = false;
            forEachDatedDuty(other, doc.classCount(g), [&](int r, int, const DatedPeriod &w) {
                // The walk still visits every dated duty of the page; found only latches once it
                // is set.
                found = found || (w == when && other.cells[r][kNameCol] == name);
            });
            if (found)
                return true;
        }
    }
    return false;
}

CellFlags ClashFlagsOf(const SchoolYearDocument &doc, int grade, int page)
{
    CellFlags flags{};
    const Page &own = doc.page(grade, page);
    QSet<DutyKey> elsewhere; // dated periods and names held in the other grades on this page's dates
    for (int g = 1; g <= kGrades; ++g) {
        if (g == grade)
            continue;
        for (const Page &other : doc.pages(g)) {
            const bool sameDay = std::any_of(other.captions.begin(), other.captions.end(), [&](const QString &c) {
                // Empty captions are excluded, so two pages that both lack a date are not taken as
                // the same day.
                return !c.isEmpty() && std::find(own.captions.begin(), own.captions.end(), c) != own.captions.end();
            });
            if (!sameDay)
                continue;
            forEachDatedDuty(other, doc.classCount(g), [&](int r, int, const DatedPeriod &when) {
                elsewhere.insert(keyOf(when, other.cells[r][kNameCol]));
            });
        }
    }
    // With nothing held elsewhere, every flag stays false and the page's own duties are not
    // walked.
    if (elsewhere.isEmpty())
        return flags;
    forEachDatedDuty(own, doc.classCount(grade), [&](int r, int c, const DatedPeriod &when) {
        flags[r][c] = elsewhere.contains(keyOf(when, own.cells[r][kNameCol]));
    });
    return flags;
}

} // namespace vigilo
