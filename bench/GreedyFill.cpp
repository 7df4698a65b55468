/*
 * Plans a greedy fill of one page without changing it. Filler copies the page, groups its rows
 * into teachers by name and seeds each teacher's grade and page duty counts from CountGradeDuties.
 * run walks the period columns and gives every uncovered class to the best free teacher. It writes
 * each choice into the copy and its counts, so later choices see it. ApplyFill then writes the
 * plan into a real page.
 */
#include "GreedyFill.h"

#include "store/rules/Coverage.h"
#include "store/rules/DutyCounts.h"
#include "store/rules/PageRules.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace vigilo {

namespace {

// Returned when a teacher has no earlier duty that day. Being below every column index, it wins
// the last key in choose.
constexpr int kNoDuty = -1;

// The teachers of one page. Two rows with the same name are one person:
// they share their counts and their free periods.
struct PageTeachers {
    std::array<int, kRows> who{};  // row -> teacher index, -1 for a row without a name
    std::vector<QString> names;
    // rows[t] lists, ascending, the rows bearing names[t]. A teacher's index follows the order of
    // first appearance, which the row-order tie rule in choose relies on.
    std::vector<std::vector<int>> rows;

    explicit PageTeachers(const PageGrid &page)
    {
        who.fill(-1);
        for (int r = kFirstTeacherRow; r < kRows; ++r) {
            const QString &name = page[r][kNameCol];
            if (name.isEmpty())
                continue;
            auto it = std::find(names.begin(), names.end(), name);
            if (it == names.end()) {
                names.push_back(name);
                rows.emplace_back();
                it = names.end() - 1;
            }
            who[r] = static_cast<int>(it - names.begin());
            rows[who[r]].push_back(r);
        }
    }
    int count() const { return static_cast<int>(names.size()); }
};

class Filler {
public:
    Filler(const std::vector<Page> &pages, int page, int classCount)
        : m_page(pages.at(size_t(checkRange(page, 0, int(pages.size()) - 1))).cells),
          m_teachers(m_page), m_classCount(classCount)
    {
        std::map<QString, const TeacherDuties *> byName;
        // Counts cover all of the grade's pages. A name missing from them starts at zero, and a
        // repeated name keeps its last entry.
        const auto duties = CountGradeDuties(pages, classCount);
        for (const TeacherDuties &d : duties)
            byName[d.name] = &d;
        for (const QString &name : m_teachers.names) {
            const auto it = byName.find(name);
            m_grade.push_back(it == byName.end() ? 0 : it->second->gradeTotal);
            m_onPage.push_back(it == byName.end() ? 0 : it->second->perPage[page]);
        }
        // The period row is kept so that PeriodPlaceOf can tell which exam day each column belongs
        // to.
        for (int c = 0; c < kCols; ++c)
            m_row0[c] = m_page[kPeriodRow][c];
    }

    FillPlan run(FillColumns columns)
    {
        FillPlan plan;
        for (int t = 0; t < m_teachers.count(); ++t)
            plan.counts.push_back(FillCount{m_teachers.names[t], m_grade[t], 0});
        // Columns are clamped to the period columns, and a range with first after last fills
        // nothing.
        const int first = std::max(columns.first, kFirstPeriodCol);
        const int last = std::min(columns.last, kCols - 1);
        for (int c = first; c <= last; ++c)
            fillColumn(c, plan);
        for (int t = 0; t < m_teachers.count(); ++t)
            plan.counts[t].after = m_grade[t];
        return plan;
    }

private:
    bool isDuty(int row, int col) const
    {
        // Only a class number from 1 to classCount, in a column with a subject, counts as a duty.
        const int value = CellValue(m_page[row][col]);
        return !m_page[kSubjectRow][col].isEmpty() && value >= 1 && value <= m_classCount;
    }

    bool isFree(int teacher, int col) const
    {
        for (int r : m_teachers.rows[teacher])
            if (!m_page[r][col].isEmpty())
                return false;
        return true;
    }

    // The column of the teacher's last duty before col on the same exam day.
    int lastDutyOfDay(int teacher, int col) const
    {
        // Scans leftwards while the day is unchanged, so the first duty found is the latest one.
        const int day = PeriodPlaceOf(m_row0, col).day;
        for (int c = col - 1; c >= kFirstPeriodCol && PeriodPlaceOf(m_row0, c).day == day; --c)
            for (int r : m_teachers.rows[teacher])
                if (isDuty(r, c))
                    return c;
        return kNoDuty;
    }

    // The free teacher who takes the next class of col, or -1.
    int choose(int col) const
    {
        int best = -1;
        std::tuple<int, int, int> bestKey;
        for (int t = 0; t < m_teachers.count(); ++t) {
            if (!isFree(t, col))
                continue;
            // Keys compare lexicographically, smallest first. With equal counts, (5, 1, -1) beats
            // (5, 1, 7): the teacher with no duty earlier that day wins.
            const auto key = std::make_tuple(m_grade[t], m_onPage[t], lastDutyOfDay(t, col));
            if (best < 0 || key < bestKey) { // teachers come in row order: the first wins a tie
                best = t;
                bestKey = key;
            }
        }
        return best;
    }

    void fillColumn(int col, FillPlan &plan)
    {
        // Coverage is read once, before this column is filled. A teacher placed here stops being
        // free because their cell is no longer empty.
        const ColumnCoverage coverage = CheckColumnCoverage(ColumnOf(m_page, col), m_classCount);
        FillGap gap{col, {}};
        for (int cls : coverage.uncovered) {
            const int t = choose(col);
            if (t < 0) {
                gap.classes.append(cls);
                continue;
            }
            // A teacher with several rows always gets the first one.
            const int row = m_teachers.rows[t].front();
            m_page[row][col] = QString::number(cls);
            ++m_grade[t];
            ++m_onPage[t];
            plan.placements.push_back(FillPlacement{col, row, cls});
        }
        if (!gap.classes.isEmpty())
            plan.gaps.push_back(gap);
    }

    PageGrid m_page; // the page as the fill goes on
    PageTeachers m_teachers;
    int m_classCount;
    GridRow m_row0;
    std::vector<int> m_grade;
    std::vector<int> m_onPage;
};

} // namespace

FillPlan PlanFill(const std::vector<Page> &pages, int page, int classCount,
                  FillColumns columns)
{
    return Filler(pages, page, classCount).run(columns);
}

void ApplyFill(PageGrid &page, const FillPlan &plan)
{
    for (const FillPlacement &p : plan.placements) {
        // Row and column are range-checked. A cell filled since the plan was made keeps its value.
        QString &cell = page[checkRange(p.row, kFirstTeacherRow, kRows - 1)][checkRange(p.col, kFirstPeriodCol, kCols - 1)];
        if (cell.isEmpty())
            cell = QString::number(p.cls);
    }
}

} // namespace vigilo
