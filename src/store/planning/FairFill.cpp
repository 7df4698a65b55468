/*
 * Plans a fair fill of a grade's uncovered proctor classes and reports it. FairPlanner's
 * constructor collects the teachers of the sorted filled pages in row order, counts each teacher's
 * existing duties per exam day, and gathers one slot for each free teacher in each column that has
 * uncovered classes. plan() runs solve(), which builds the flow network from those slots and marks
 * the slots that carry flow. plan() then turns the taken slots into placements, turns the rest
 * into open periods, and sums the counts. The free functions build requests, captions and starting
 * counts, and ApplyFairFill writes a plan back.
 */
#include "store/planning/FairFill.h"

#include "store/rules/Coverage.h"
#include "store/rules/ExamPeriods.h"
#include "store/rules/Patrols.h"
#include "store/rules/PageRules.h"

#include <QSet>
#include <QStringList>

#include <lemon/network_simplex.h>
#include <lemon/preflow.h>
#include <lemon/smart_graph.h>

#include <algorithm>
#include <limits>

namespace vigilo {

namespace {

using Graph = lemon::SmartDigraph;
using Cost = long long;

// The largest arc cost times the node count stays below this, far from the
// solver's artificial cost (half the type's range): no potential overflows.
constexpr long double kCostCeiling = 0x1p56L;

// An exam day as the cap counts it: a dated day is the date, shared by every
// grade; a day without a date is that day of that page alone.
QString dayKeyOf(const Page &page, int pageIndex, const PeriodPlace &place)
{
    const DatedPeriod when = DatedPeriodOf(page, place);
    // A dated key starts with D and an undated one with U, the page index and the day. An undated
    // day 2 on page 1 gives "U1:2", which never matches a date or the same day of another page.
    if (when.isDated())
        return QLatin1Char('D') + when.date;
    return QStringLiteral("U%1:%2").arg(pageIndex).arg(place.day);
}

// Checks the grade and every page against the document, then sorts the pages and drops duplicates,
// so {2, 0, 2} becomes {0, 2}. Later code looks pages up with binary_search and builds the teacher
// list in this order.
std::vector<int> pagesOf(const SchoolYearDocument &doc, const FairFillRequest &request)
{
    checkRange(request.grade, 1, kGrades);
    std::vector<int> pages = request.pages;
    for (int p : pages)
        checkRange(p, 0, doc.pageCount(request.grade) - 1);
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages;
}

// The teachers of a page: each name once, at its first row.
std::vector<std::pair<QString, int>> teacherRows(const PageGrid &page)
{
    std::vector<std::pair<QString, int>> out;
    for (int r = kFirstTeacherRow; r < kRows; ++r) {
        const QString &name = page[r][kNameCol];
        if (!name.isEmpty() && std::none_of(out.begin(), out.end(), [&](const auto &t) { return t.first == name; }))
            out.emplace_back(name, r);
    }
    return out;
}

class FairPlanner {
public:
    // Members are initialised in declaration order, so m_pages is set before Availability is built
    // from it. The teachers must be known before countDutiesPerDay, which counts only names
    // already in m_teacherOf, and before gatherSlots.
    FairPlanner(const SchoolYearDocument &doc, const FairFillRequest &request, const QHash<QString, int> &before)
        : m_doc(doc), m_request(request), m_grade(request.grade), m_pages(pagesOf(doc, request)),
          m_classCount(doc.classCount(request.grade)),
          m_availability(Availability::forPages(doc, request.grade, QList<int>(m_pages.begin(), m_pages.end())))
    {
        // A negative cap throws and 0 means no cap. The requested columns are then clamped into
        // kFirstPeriodCol..kCols − 1, so any wider range becomes the full period range.
        checkRange(request.dayCap, 0, std::numeric_limits<int>::max());
        m_first = std::max(request.columns.first, kFirstPeriodCol);
        m_last = std::min(request.columns.last, kCols - 1);
        for (int p : m_pages)
            for (const auto &[name, row] : teacherRows(doc.page(m_grade, p).cells))
                if (!m_teacherOf.contains(name)) {
                    // A teacher's index is their place in first-seen order over the pages, and
                    // solve uses this index as the roster-order cost. A name missing from the
                    // starting counts starts at 0.
                    m_teacherOf.insert(name, int(m_teachers.size()));
                    m_teachers.push_back(Teacher{name, before.value(name)});
                }
        countDutiesPerDay();
        gatherSlots();
    }

    FairFillPlan plan()
    {
        FairFillPlan out;
        solve();
        // Each taken slot is one class given to its teacher on its day. onDay adds these to the
        // existing duties when deciding whether the cap kept a class open.
        std::vector<int> placed(m_teachers.size(), 0);
        std::vector<int> onDay(m_days.size(), 0);
        for (const Slot &slot : m_slots)
            if (slot.taken) {
                ++placed[slot.teacher];
                ++onDay[slot.day];
            }

        for (Column &column : m_columns) {
            out.openBefore += int(column.open.size());
            const PageGrid &page = m_doc.page(m_grade, column.page).cells;
            const auto rows = teacherRows(page);
            // The teachers who take a class, in row order, get the open
            // classes in number order.
            int next = 0;
            for (const auto &[name, row] : rows) {
                const int t = m_teacherOf.value(name);
                // A teacher has at most one slot per column, and the column's sink arc carries at
                // most open.size() units, so next never runs past the open list.
                const bool takes = std::any_of(column.freeSlots.begin(), column.freeSlots.end(), [&](int s) {
                    return m_slots[s].taken && m_slots[s].teacher == t;
                });
                if (takes)
                    out.placements.push_back(FairPlacement{column.page, column.col, row, column.open[next++]});
            }
            // When every open class was placed, the column is not reported; otherwise only the
            // classes left after the placed ones are listed.
            if (next == int(column.open.size()))
                continue;
            OpenPeriod open{column.page, column.col, column.open.mid(next), {}};
            for (const auto &[name, row] : rows) {
                const int t = m_teacherOf.value(name);
                // A teacher who was not free keeps the reason Availability gave. A free teacher
                // whose slot here was taken shows Proctoring. A free teacher left idle because the
                // day's existing and newly placed duties reach the cap shows DayCap.
                NotFree reason = column.reasons.value(t, NotFree::Free);
                for (int s : column.freeSlots) {
                    const Slot &slot = m_slots[s];
                    if (slot.teacher != t)
                        continue;
                    if (slot.taken)
                        reason = NotFree::Proctoring;
                    else if (m_request.dayCap > 0 && m_days[slot.day].existing + onDay[slot.day] >= m_request.dayCap)
                        reason = NotFree::DayCap;
                }
                open.teachers.push_back(TeacherNotFree{name, reason});
            }
            out.open.push_back(std::move(open));
        }

        // Counts start from the given before values, which may cover a wider scope than the filled
        // pages. Spread is the maximum minus the minimum, and squares are summed in 64 bits. With
        // no teachers both spreads stay 0.
        std::vector<int> before, after;
        for (size_t t = 0; t < m_teachers.size(); ++t) {
            const int b = m_teachers[t].before;
            out.counts.push_back(FairCount{m_teachers[t].name, b, b + placed[t]});
            before.push_back(b);
            after.push_back(b + placed[t]);
            out.squaresBefore += qint64(b) * b;
            out.squaresAfter += qint64(b + placed[t]) * (b + placed[t]);
        }
        if (!before.empty()) {
            out.spreadBefore = *std::max_element(before.begin(), before.end()) - *std::min_element(before.begin(), before.end());
            out.spreadAfter = *std::max_element(after.begin(), after.end()) - *std::min_element(after.begin(), after.end());
        }
        return out;
    }

private:
    struct Teacher {
        QString name;
        int before = 0;
    };
    // A teacher on an exam day, with the duties held that day already.
    struct Day {
        int teacher = 0;
        // Duties already in cells under this day key, from countDutiesPerDay. The cap is measured
        // against this plus what the fill adds.
        int existing = 0;
        // Indices into m_slots of this teacher's free columns on this day.
        std::vector<int> freeSlots;
    };
    // A period a teacher is free for.
    struct Slot {
        int teacher = 0;
        int column = 0;
        int day = 0;
        bool taken = false;
    };
    struct Column {
        int page = 0;
        int col = 0;
        QList<int> open;
        // Indices into m_slots, at most one per teacher of the page.
        std::vector<int> freeSlots;
        QHash<int, NotFree> reasons; // teachers who are not free, and why
    };

    // Duties per teacher and exam day, all grades counted on a dated day.
    void countDutiesPerDay()
    {
        // Dates are the caption strings of the filled pages. A page of any grade that shares one
        // is scanned, but on it only columns dated with such a date count, while filled pages
        // count every column, dated or not.
        QSet<QString> filledDates;
        for (int p : m_pages)
            for (const QString &c : m_doc.page(m_grade, p).captions)
                if (!c.isEmpty())
                    filledDates.insert(c);
        for (int g = 1; g <= kGrades; ++g) {
            for (int p = 0; p < m_doc.pageCount(g); ++p) {
                const Page &page = m_doc.page(g, p);
                // binary_search relies on m_pages being sorted by pagesOf.
                const bool filled = g == m_grade && std::binary_search(m_pages.begin(), m_pages.end(), p);
                const bool sharesDate = std::any_of(page.captions.begin(), page.captions.end(),
                                                    [&](const QString &c) { return filledDates.contains(c); });
                if (!filled && !sharesDate)
                    continue;
                const PeriodPlaces places = PeriodPlacesOf(page.cells);
                for (int c = kFirstPeriodCol; c < kCols; ++c) {
                    const DatedPeriod when = DatedPeriodOf(page, places[c]);
                    if (!filled && !filledDates.contains(when.date))
                        continue;
                    const QString day = dayKeyOf(page, p, places[c]);
                    for (int r = kFirstTeacherRow; r < kRows; ++r) {
                        const QString &name = page.cells[r][kNameCol];
                        if (name.isEmpty() || !m_teacherOf.contains(name))
                            continue;
                        if (IsDuty(page.cells, r, c, m_doc.classCount(g)))
                            ++m_existingOnDay[day + QChar(0x1F) + name];
                    }
                }
            }
        }
    }

    void gatherSlots()
    {
        QHash<QString, int> dayIndex;
        for (int p : m_pages) {
            const Page &page = m_doc.page(m_grade, p);
            const PeriodPlaces places = PeriodPlacesOf(page.cells);
            // Keyed by teacher index; every name on a filled page is in m_teacherOf because the
            // constructor walked these same pages.
            QHash<int, QList<int>> rowsOf; // teacher -> every row bearing the name
            for (int r = kFirstTeacherRow; r < kRows; ++r)
                if (const QString &name = page.cells[r][kNameCol]; !name.isEmpty())
                    rowsOf[m_teacherOf.value(name)].push_back(r);
            const auto rows = teacherRows(page.cells);
            for (int c = m_first; c <= m_last; ++c) {
                // A column without a subject is not a period, and a column whose classes are all
                // covered has nothing to fill; neither gets a Column entry.
                if (page.cells[kSubjectRow][c].isEmpty())
                    continue;
                const ColumnCoverage coverage = CheckColumnCoverage(ColumnOf(page.cells, c), m_classCount);
                if (coverage.uncovered.isEmpty())
                    continue;
                const int column = int(m_columns.size());
                m_columns.push_back(Column{p, c, coverage.uncovered, {}, {}});
                const QString day = dayKeyOf(page, p, places[c]);
                for (const auto &[name, row] : rows) {
                    const int t = m_teacherOf.value(name);
                    // Availability judges own cells, patrols and other grades. The cap is not
                    // passed here; it acts later through usableOnDay in solve. A teacher kept off
                    // is recorded with the reason for the open report.
                    const NotFree reason = m_availability.reason(page, rowsOf[t], name, c);
                    if (reason != NotFree::Free) {
                        m_columns[column].reasons.insert(t, reason);
                        continue;
                    }
                    // One Day exists per teacher and day key, created on first use with the
                    // existing count. The slot index is added to its day and its column before the
                    // slot is pushed, so all three refer to the same index.
                    const QString key = day + QChar(0x1F) + name;
                    auto it = dayIndex.find(key);
                    if (it == dayIndex.end()) {
                        it = dayIndex.insert(key, int(m_days.size()));
                        m_days.push_back(Day{t, m_existingOnDay.value(key), {}});
                    }
                    m_days[it.value()].freeSlots.push_back(int(m_slots.size()));
                    m_columns[column].freeSlots.push_back(int(m_slots.size()));
                    m_slots.push_back(Slot{t, column, it.value(), false});
                }
            }
        }
    }

    // How many of a day's slots the cap leaves usable.
    int usableOnDay(const Day &day) const
    {
        const int free = int(day.freeSlots.size());
        if (m_request.dayCap == 0)
            return free;
        // With cap 3, 2 existing duties and 4 free slots, this leaves 1. With 4 existing duties
        // the clamp gives 0, and that day and its slots get no arcs.
        return std::clamp(m_request.dayCap - day.existing, 0, free);
    }

    void solve()
    {
        // With no slots nothing can be placed, and every slot stays untaken.
        if (m_slots.empty())
            return;
        const int teacherCount = int(m_teachers.size());
        std::vector<int> slotsOf(teacherCount, 0);
        for (const Slot &s : m_slots)
            ++slotsOf[s.teacher];

        // Tier weights: the sum of squares outweighs everything below it,
        // the spread over the days outweighs the roster order.
        long double squaresMax = 0, daysMax = 0, orderMax = 0;
        int maxBefore = 0, maxSlots = 0, maxDayLoad = 0;
        for (int t = 0; t < teacherCount; ++t) {
            const long double b = std::max(0, m_teachers[t].before), k = slotsOf[t];
            squaresMax += (b + k) * (b + k) - b * b;
            // orderMax bounds the roster tie-break, where every slot of teacher t costs t. Two
            // teachers with 3 slots each give 0·3 + 1·3 = 3, so dayWeight becomes 4.
            orderMax += t * k;
            maxBefore = std::max(maxBefore, m_teachers[t].before);
            maxSlots = std::max(maxSlots, slotsOf[t]);
        }
        for (const Day &d : m_days) {
            const long double e = d.existing, n = usableOnDay(d);
            // daysMax bounds the day-spread cost of each day filled to its usable limit: 1
            // existing duty and 2 usable slots add 9 − 1 = 8.
            daysMax += (e + n) * (e + n) - e * e;
            maxDayLoad = std::max(maxDayLoad, d.existing + int(d.freeSlots.size()));
        }
        const long double nodes = 2 + teacherCount + m_days.size() + m_columns.size();
        // dayWeight is orderMax + 1 and squareWeight is dayWeight × (daysMax + 1). With the
        // numbers above and daysMax 8, squareWeight is 36.
        long double orderWeight = 1, dayWeight = orderMax + 1, squareWeight = dayWeight * (daysMax + 1);
        // The costliest source arc or day arc under the current weights. Multiplied by the node
        // count, it is checked against kCostCeiling.
        const auto largestArc = [&] {
            return std::max(squareWeight * (2.0L * (maxBefore + maxSlots) + 1) + orderWeight * teacherCount,
                            dayWeight * (2.0L * maxDayLoad + 1));
        };
        // Far more duties than a school has: give up the tie-breaks before
        // the costs could overflow.
        if (largestArc() * nodes > kCostCeiling) {
            // The first fallback drops the roster tier; the second, below, also drops the day
            // tier, leaving only the squares.
            orderWeight = 0;
            dayWeight = 1;
            squareWeight = daysMax + 1;
        }
        if (largestArc() * nodes > kCostCeiling) {
            dayWeight = 0;
            squareWeight = 1;
        }

        Graph g;
        Graph::ArcMap<int> capacity(g);
        Graph::ArcMap<Cost> cost(g);
        const auto arc = [&](Graph::Node from, Graph::Node to, int cap, long double c) {
            const Graph::Arc a = g.addArc(from, to);
            capacity[a] = cap;
            cost[a] = Cost(c);
            return a;
        };
        const Graph::Node source = g.addNode();
        const Graph::Node sink = g.addNode();
        std::vector<Graph::Node> teacherNode(teacherCount);
        // Only teachers with a slot get a node. Every Day holds at least one slot, so
        // teacherNode[d.teacher] below is always a real node.
        for (int t = 0; t < teacherCount; ++t) {
            if (slotsOf[t] == 0)
                continue;
            teacherNode[t] = g.addNode();
            const long double b = m_teachers[t].before;
            // One unit arc per possible duty, with rising costs. With before 3, the first two cost
            // 7 and 9 (times squareWeight), which sum to 25 − 9. A minimum-cost flow uses the
            // cheaper arcs first.
            for (int k = 0; k < slotsOf[t]; ++k)
                arc(source, teacherNode[t], 1, squareWeight * (2 * (b + k) + 1) + orderWeight * t);
        }
        std::vector<Graph::Node> columnNode(m_columns.size());
        for (size_t c = 0; c < m_columns.size(); ++c) {
            columnNode[c] = g.addNode();
            // A column can take at most as many teachers as it has open classes.
            arc(columnNode[c], sink, int(m_columns[c].open.size()), 0);
        }
        std::vector<Graph::Arc> slotArc(m_slots.size(), lemon::INVALID);
        for (const Day &d : m_days) {
            const int usable = usableOnDay(d);
            if (usable == 0)
                continue;
            const Graph::Node dayNode = g.addNode();
            // Only usable arcs enter the day, which is how the cap binds. Their rising costs
            // spread a teacher's duties over the days.
            for (int k = 0; k < usable; ++k)
                arc(teacherNode[d.teacher], dayNode, 1, dayWeight * (2 * (d.existing + k) + 1));
            for (int s : d.freeSlots)
                slotArc[s] = arc(dayNode, columnNode[m_slots[s].column], 1, 0);
        }

        // The most classes that can be covered, then the cheapest way to.
        lemon::Preflow<Graph, Graph::ArcMap<int>> maxFlow(g, capacity, source, sink);
        // Only the first phase of the preflow is run, which is enough for the flow value. The
        // minimum-cost solve then sends exactly that amount from source to sink.
        maxFlow.runMinCut();
        const int amount = int(maxFlow.flowValue());
        // When no class can be covered, the solver is skipped and every slot stays untaken.
        if (amount == 0)
            return;
        lemon::NetworkSimplex<Graph, int, Cost> simplex(g);
        simplex.upperMap(capacity).costMap(cost).stSupply(source, sink, amount);
        // Any result other than optimal throws VigiloError, and no plan is returned.
        if (simplex.run() != lemon::NetworkSimplex<Graph, int, Cost>::OPTIMAL)
            throw VigiloError(QStringLiteral("公平な割り当てを計算できませんでした"));
        for (size_t s = 0; s < m_slots.size(); ++s)
            m_slots[s].taken = slotArc[s] != lemon::INVALID && simplex.flow(slotArc[s]) > 0;
    }

    const SchoolYearDocument &m_doc;
    const FairFillRequest &m_request;
    int m_grade;
    std::vector<int> m_pages;
    int m_classCount;
    int m_first = kFirstPeriodCol;
    int m_last = kCols - 1;
    std::vector<Teacher> m_teachers; // first row of the first page first
    QHash<QString, int> m_teacherOf;
    QHash<QString, int> m_existingOnDay; // day key + name -> duties
    Availability m_availability;
    std::vector<Day> m_days;
    std::vector<Slot> m_slots;
    std::vector<Column> m_columns;       // page and column order
};

} // namespace

// Fills one page over the given columns; the planner clamps them later.
FairFillRequest FairFillRequest::forColumns(int grade, int page, int first, int last)
{
    FairFillRequest request;
    request.grade = grade;
    request.pages = {page};
    request.columns = FillColumns{first, last};
    return request;
}

FairFillRequest FairFillRequest::forPage(int grade, int page)
{
    return forColumns(grade, page, kFirstPeriodCol, kCols - 1);
}

// Every page of the grade, with the default full column range.
FairFillRequest FairFillRequest::forGrade(const SchoolYearDocument &doc, int grade)
{
    FairFillRequest request;
    request.grade = grade;
    for (int p = 0; p < doc.pageCount(grade); ++p)
        request.pages.push_back(p);
    return request;
}

// Copies the period row into a GridRow for PeriodPlaceOf. A column placed on day 0 is captioned by
// its column number instead of day and period.
QString PeriodCaption(const PageGrid &page, int col)
{
    GridRow row0;
    for (int c = 0; c < kCols; ++c)
        row0[c] = page[kPeriodRow][c];
    const PeriodPlace place = PeriodPlaceOf(row0, col);
    // Throws for a column outside the period columns.
    const QString subject = page[kSubjectRow][checkRange(col, kFirstPeriodCol, kCols - 1)];
    if (place.day == 0)
        return QStringLiteral("%1列目 %2").arg(col).arg(subject);
    return QStringLiteral("%1日目 %2時限 %3").arg(place.day).arg(place.period).arg(subject);
}

QString OpenPeriodText(const Page &page, const OpenPeriod &open)
{
    const PeriodPlace place = PeriodPlaceOf(page.cells[kPeriodRow], open.col);
    QString text;
    if (place.day > 0)
        text = QStringLiteral("%1日目 %2時限 ").arg(place.day).arg(place.period);
    text += page.cells[kSubjectRow][open.col] + QStringLiteral(": ") + ClassListText(open.classes);
    QStringList parts;
    // Reasons are listed in this fixed order, each with its count, and reasons no teacher has are
    // left out.
    for (NotFree reason : {NotFree::Proctoring, NotFree::Marked, NotFree::Patrolling, NotFree::OtherGrade,
                           NotFree::DayCap, NotFree::Free}) {
        const auto n = std::count_if(open.teachers.begin(), open.teachers.end(),
                                     [&](const TeacherNotFree &t) { return t.reason == reason; });
        if (n > 0)
            parts << QStringLiteral("%1 %2人").arg(NotFreeWord(reason)).arg(n);
    }
    if (!parts.isEmpty())
        text += QStringLiteral(" — ") + parts.join(QStringLiteral("、"));
    return text;
}

// Scope Test counts only the request's grade and filled pages, Grade counts every page of that
// grade, and SchoolYear counts every page of every grade. Every non-empty name gets an entry, even
// with no duties.
QHash<QString, int> FairCountsBefore(const SchoolYearDocument &doc, const FairFillRequest &request)
{
    const std::vector<int> filled = pagesOf(doc, request);
    QHash<QString, int> counts;
    for (int g = 1; g <= kGrades; ++g) {
        if (g != request.grade && request.scope != FairCountScope::SchoolYear)
            continue;
        for (int p = 0; p < doc.pageCount(g); ++p) {
            if (request.scope == FairCountScope::Test && !std::binary_search(filled.begin(), filled.end(), p))
                continue;
            const PageGrid &page = doc.page(g, p).cells;
            for (int r = kFirstTeacherRow; r < kRows; ++r) {
                const QString &name = page[r][kNameCol];
                if (name.isEmpty())
                    continue;
                // IsDuty's bool adds 1 per duty column. A name on several rows or pages adds up
                // under the one name.
                int &n = counts[name];
                for (int c = kFirstPeriodCol; c < kCols; ++c)
                    n += IsDuty(page, r, c, doc.classCount(g));
            }
        }
    }
    return counts;
}

FairFillPlan PlanFairFill(const SchoolYearDocument &doc, const FairFillRequest &request)
{
    return PlanFairFill(doc, request, FairCountsBefore(doc, request));
}

FairFillPlan PlanFairFill(const SchoolYearDocument &doc, const FairFillRequest &request,
                          const QHash<QString, int> &countsBefore)
{
    return FairPlanner(doc, request, countsBefore).plan();
}

void ApplyFairFill(std::vector<Page> &pages, const FairFillPlan &plan)
{
    for (const FairPlacement &p : plan.placements) {
        // Page, row and column are range-checked, throwing on a bad placement. A cell filled since
        // planning keeps its content, so applying the same plan again writes nothing.
        PageGrid &page = pages.at(size_t(checkRange(p.page, 0, int(pages.size()) - 1))).cells;
        QString &cell = page[checkRange(p.row, kFirstTeacherRow, kRows - 1)][checkRange(p.col, kFirstPeriodCol, kCols - 1)];
        if (cell.isEmpty())
            cell = QString::number(p.cls);
    }
}

} // namespace vigilo
