/*
 * Plans cover for a teacher who is absent on a test day. The day helpers read where each exam
 * day's columns lie from the period row. PlanAbsence lists each duty of the absent teacher in the
 * chosen columns, with the teachers free for it, fewest counted duties first, and a proposal. The
 * caller's choices are a list of names indexed like plan.duties. ChoiceCount, AbsenceWrites,
 * IsFreeFor and AbsenceNoticeOf all read that list, to count, to produce cell writes and to word
 * the notice. No function here changes the document.
 */
#include "store/planning/Absence.h"

#include "store/rules/ExamPeriods.h"
#include "store/rules/PageRules.h"
#include "store/rules/Availability.h"

#include <QSet>

#include <algorithm>

namespace vigilo {

namespace {

// A full-width "１" in the period row starts a new exam day.
const QString kDayStart = QStringLiteral("１");

} // namespace

AbsenceColumns ExamDayColumns(const PageGrid &page, int day)
{
    const PeriodPlaces places = PeriodPlacesOf(page);
    // Starts with first past the last column and last before the first period column, so a day
    // that is never found leaves first > last.
    AbsenceColumns out{kCols, kFirstPeriodCol - 1};
    for (int c = kFirstPeriodCol; c < kCols; ++c) {
        if (places[c].day != day || day < 1)
            continue;
        // A day runs from its "１" to the last column with a period number
        // or a subject before the next day.
        if (out.first > c)
            out.first = c;
        // Trailing columns of the day with neither a period number nor a subject are left out. For
        // example, if a day's columns 7 to 11 have text only in 7 to 10, last is 10. The day's
        // first column always counts.
        if (!page[kPeriodRow][c].isEmpty() || !page[kSubjectRow][c].isEmpty() || c == out.first)
            out.last = c;
    }
    return out;
}

int ExamDayCount(const PageGrid &page)
{
    int days = 0;
    for (int c = kFirstPeriodCol; c < kCols; ++c)
        days += page[kPeriodRow][c] == kDayStart ? 1 : 0;
    // A fourth "１" and any after it do not raise the count above kDays.
    return std::min(days, kDays);
}

AbsencePlan PlanAbsence(const SchoolYearDocument &doc, const AbsenceRequest &request)
{
    const Page &page = doc.page(request.grade, request.page);
    AbsencePlan plan;
    plan.grade = request.grade;
    plan.page = request.page;
    plan.teacher = request.teacher;
    // Keeps a request that reaches past either end inside the period columns.
    plan.columns = {std::max(request.columns.first, kFirstPeriodCol), std::min(request.columns.last, kCols - 1)};

    FairFillRequest counted = FairFillRequest::forPage(request.grade, request.page);
    counted.scope = request.scope;
    plan.countsBefore = FairCountsBefore(doc, counted);

    // The teachers of the page: each name once, at its first row, and every
    // row bearing it.
    struct Teacher {
        QString name;
        QList<int> rows;
    };
    std::vector<Teacher> teachers;
    // Teachers are kept in first-row order, and the stable sort below turns that order into the
    // tie-break.
    for (int r = kFirstTeacherRow; r < kRows; ++r) {
        const QString &name = page.cells[r][kNameCol];
        if (name.isEmpty())
            continue;
        if (name == request.teacher)
            plan.rows << r;
        auto it = std::find_if(teachers.begin(), teachers.end(), [&](const Teacher &t) { return t.name == name; });
        if (it == teachers.end()) {
            teachers.push_back(Teacher{name, {r}});
        } else {
            it->rows << r;
        }
    }
    // A plan without duties still carries countsBefore, so the counts can still be shown.
    if (request.teacher.isEmpty() || plan.rows.isEmpty())
        return plan;

    const PeriodPlaces places = PeriodPlacesOf(page.cells);
    const Availability availability = Availability::forPages(doc, request.grade, {request.page});

    // A working copy that each proposal raises, so later duties see the earlier proposals.
    QHash<QString, int> counts = plan.countsBefore;
    QSet<QString> takenInColumn; // "col name": proposed already for a duty of that column
    const int classCount = doc.classCount(request.grade);
    for (int c = plan.columns.first; c <= plan.columns.last; ++c) {
        const DatedPeriod when = DatedPeriodOf(page, places[c]);
        for (int r : std::as_const(plan.rows)) {
            if (!IsDuty(page.cells, r, c, classCount))
                continue;
            AbsentDuty duty{c, r, CellValue(page.cells[r][c]), page.cells[kSubjectRow][c], places[c], when.date,
                            {}, {}};
            for (const Teacher &t : teachers) {
                if (t.name == request.teacher)
                    continue;
                // A teacher already proposed for another duty of this column is left out of this
                // duty's free list altogether.
                if (availability.reason(page, t.rows, t.name, c) != NotFree::Free
                    || takenInColumn.contains(QString::number(c) + QLatin1Char(' ') + t.name))
                    continue;
                duty.free.push_back(FreeTeacher{t.name, t.rows.first(), counts.value(t.name)});
            }
            // Stable: the row order stays among equal counts.
            std::stable_sort(duty.free.begin(), duty.free.end(),
                             [](const FreeTeacher &a, const FreeTeacher &b) { return a.count < b.count; });
            if (!duty.free.empty()) {
                duty.proposed = duty.free.front().name;
                ++counts[duty.proposed];
                takenInColumn.insert(QString::number(c) + QLatin1Char(' ') + duty.proposed);
            }
            plan.duties.push_back(std::move(duty));
        }
    }
    return plan;
}

int ChoiceCount(const AbsencePlan &plan, const QStringList &chosen, int duty, const QString &name)
{
    int n = plan.countsBefore.value(name);
    // Only duties before `duty` count, and only as far as `chosen` reaches. An empty choice adds
    // nothing.
    for (int i = 0; i < duty && i < chosen.size(); ++i)
        n += chosen[i] == name && !name.isEmpty() ? 1 : 0;
    return n;
}

QString NobodyFreeText()
{
    return QStringLiteral("この時限に空いている先生がいません");
}

std::vector<CellWrite> AbsenceWrites(const Page &page, const AbsencePlan &plan, const QStringList &chosen,
                                     const QString &mark)
{
    std::vector<CellWrite> out;
    for (size_t i = 0; i < plan.duties.size(); ++i) {
        const AbsentDuty &duty = plan.duties[i];
        const QString name = chosen.value(int(i));
        if (name.isEmpty())
            continue;
        const auto it = std::find_if(duty.free.begin(), duty.free.end(),
                                     [&](const FreeTeacher &t) { return t.name == name; });
        // Skips a name that is not in the duty's free list, or whose cell in that column already
        // holds text.
        if (it == duty.free.end() || !page.cells[it->row][duty.col].isEmpty())
            continue;
        // The same teacher chosen for two duties of one column takes the first.
        if (std::any_of(out.begin(), out.end(), [&](const CellWrite &w) { return w.col == duty.col && w.row == it->row; }))
            continue;
        out.push_back(CellWrite{duty.col, it->row, QString::number(duty.cls)});
    }
    // The mark writes come after the replacement writes in the returned list.
    for (int c = plan.columns.first; c <= plan.columns.last; ++c) {
        for (int r : plan.rows) {
            const QString &text = page.cells[r][c];
            // Only cells that IsOpenCell accepts for the column's subject and the row's name are
            // marked.
            if (!IsOpenCell(page.cells[kSubjectRow][c], page.cells[r][kNameCol]))
                continue;
            const bool holdsClass = CellValue(text) >= 1;
            // A class is replaced by the mark. An empty cell is marked only when the mark has
            // text. Other text in the cell is left as it is.
            if (holdsClass || (text.isEmpty() && !mark.isEmpty()))
                out.push_back(CellWrite{c, r, mark});
        }
    }
    return out;
}

bool IsFreeFor(const AbsencePlan &plan, int duty, const QString &name)
{
    if (duty < 0 || duty >= int(plan.duties.size()) || name.isEmpty())
        return false;
    const std::vector<FreeTeacher> &free = plan.duties[size_t(duty)].free;
    return std::any_of(free.begin(), free.end(), [&](const FreeTeacher &t) { return t.name == name; });
}

namespace {

QString dayText(const QString &date, int day)
{
    // An empty date gives "%1日目" with the day number.
    return date.isEmpty() ? QStringLiteral("%1日目").arg(day) : date;
}

} // namespace

AbsenceNotice AbsenceNoticeOf(const SchoolYearDocument &doc, const AbsencePlan &plan, const QStringList &chosen)
{
    const Page &page = doc.page(plan.grade, plan.page);
    AbsenceNotice notice;
    notice.grade = plan.grade;
    notice.test = page.name;
    notice.teacher = plan.teacher;

    // The periods of the range: the exam periods (a subject, a day) it covers.
    const PeriodPlaces places = PeriodPlacesOf(page.cells);
    // 0 marks that no period column with a day and a subject lies in the range.
    int first = 0;
    int last = 0;
    for (int c = plan.columns.first; c <= plan.columns.last; ++c) {
        if (places[c].day == 0 || page.cells[kSubjectRow][c].isEmpty())
            continue;
        if (first == 0)
            first = c;
        last = c;
    }
    const auto dayOf = [&](int c) { return dayText(DatedPeriodOf(page, places[c]).date, places[c].day); };
    // An empty range counts as one day, so each of its lines shows only the period.
    const bool oneDay = first == 0 || places[first].day == places[last].day;
    if (first == 0) {
        notice.when = QString();
    } else if (oneDay) {
        // For example, a single column in period 2 gives the date, a full-width space and "2時限". A
        // range of periods 1 to 4 gives "1〜4時限".
        notice.when = dayOf(first) + QStringLiteral("　")
                      + (first == last ? QStringLiteral("%1時限").arg(places[first].period)
                                       : QStringLiteral("%1〜%2時限").arg(places[first].period).arg(places[last].period));
    } else {
        notice.when = QStringLiteral("%1 %2時限 〜 %3 %4時限")
                          .arg(dayOf(first)).arg(places[first].period).arg(dayOf(last)).arg(places[last].period);
    }

    for (size_t i = 0; i < plan.duties.size(); ++i) {
        const AbsentDuty &d = plan.duties[i];
        // A duty before the first day is labelled by its column number, as it has no period.
        const QString period = d.place.day == 0 ? QStringLiteral("%1列目").arg(d.col)
                                                : QStringLiteral("%1時限").arg(d.place.period);
        const QString name = chosen.value(int(i));
        // The day is prefixed only when the range spans days and the duty has a day.
        notice.lines.push_back(NoticeLine{oneDay || d.place.day == 0 ? period : dayText(d.date, d.place.day) + QLatin1Char(' ') + period,
                                          QStringLiteral("%1組").arg(d.cls), d.subject,
                                          IsFreeFor(plan, int(i), name) ? name : QStringLiteral("未定")});
    }
    return notice;
}

} // namespace vigilo
