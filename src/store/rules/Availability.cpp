/*
 * Decides whether a teacher can take a class in a period and, if not, why. The constructor scans
 * the other grades' pages that share a date caption with the filled pages and records, per date,
 * period and name, who is busy there and who is away. reason() then checks the teacher's own
 * cells, patrols, those other-grade records and a day cap, in that order. isAway() reports marks
 * in the teacher's own rows or in another grade on the same dated period.
 */
#include "store/rules/Availability.h"

#include "store/rules/PageRules.h"
#include "store/rules/Patrols.h"

#include <algorithm>

namespace vigilo {

size_t qHash(const DutyKey &key, size_t seed)
{
    // Combines all three fields so DutyKey can serve as a QSet key.
    return qHashMulti(seed, key.date, key.period, key.name);
}

DutyKey DutyKeyOf(const DatedPeriod &when, const QString &name)
{
    return DutyKey{when.date, when.period, name};
}

QString NotFreeWord(NotFree reason)
{
    switch (reason) {
    case NotFree::Free: return QStringLiteral("空き");
    case NotFree::Proctoring: return QStringLiteral("監督中");
    case NotFree::Marked: return QStringLiteral("印あり");
    case NotFree::Patrolling: return QStringLiteral("巡回");
    case NotFree::OtherGrade: return QStringLiteral("他学年");
    case NotFree::DayCap: return QStringLiteral("1日の上限");
    }
    return {};
}

QList<int> RowsOf(const PageGrid &cells, const QString &name)
{
    QList<int> rows;
    if (name.isEmpty())
        return rows;
    for (int r = kFirstTeacherRow; r < kRows; ++r)
        if (cells[r][kNameCol] == name)
            rows << r;
    return rows;
}

// A class in any row wins over a mark in another. Rows holding × and 3 give Proctoring, rows
// holding only marks give Marked, and all-empty rows give Free.
NotFree OwnCellsIn(const PageGrid &cells, const QList<int> &rows, int col)
{
    NotFree reason = NotFree::Free;
    for (int r : rows) {
        const QString &text = cells[r][col];
        if (text.isEmpty())
            continue;
        if (CellValue(text) >= 1)
            return NotFree::Proctoring;
        reason = NotFree::Marked;
    }
    return reason;
}

Availability::Availability(const SchoolYearDocument &doc, int grade, const QSet<QString> &dates)
    : m_doc(doc)
{
    // With no dates nothing is recorded, so reason never returns OtherGrade and isAway depends
    // only on the page's own marks.
    if (dates.isEmpty())
        return;
    for (int g = 1; g <= kGrades; ++g) {
        if (g == grade)
            continue;
        for (const Page &page : doc.pages(g)) {
            if (std::none_of(page.captions.begin(), page.captions.end(),
                             [&](const QString &c) { return dates.contains(c); }))
                continue;
            const PeriodPlaces places = PeriodPlacesOf(page.cells);
            for (int c = kFirstPeriodCol; c < kCols; ++c) {
                const DatedPeriod when = DatedPeriodOf(page, places[c]);
                if (!when.isDated() || !dates.contains(when.date))
                    continue;
                for (int r = kFirstTeacherRow; r < kRows; ++r) {
                    const QString &name = page.cells[r][kNameCol];
                    if (name.isEmpty())
                        continue;
                    const QString &text = page.cells[r][c];
                    // Text that is not a class counts as away. Any text or a patrol counts as
                    // taken, so a teacher who is away is also taken.
                    if (!text.isEmpty() && CellValue(text) < 1)
                        m_away.insert(DutyKeyOf(when, name));
                    if (!text.isEmpty() || Patrols(doc, page, name, c))
                        m_taken.insert(DutyKeyOf(when, name));
                }
            }
        }
    }
}

Availability Availability::forPages(const SchoolYearDocument &doc, int grade, const QList<int> &pages)
{
    QSet<QString> dates;
    for (int p : pages)
        for (const QString &c : doc.page(grade, p).captions)
            if (!c.isEmpty())
                dates.insert(c);
    return Availability(doc, grade, dates);
}

NotFree Availability::reason(const Page &page, const QList<int> &rows, const QString &name, int col,
                             int dutiesThatDay, int dayCap) const
{
    checkRange(col, kFirstPeriodCol, kCols - 1);
    // The order sets the reported reason: own cells come first, so a teacher proctoring here
    // reports Proctoring even when also patrolling.
    if (const NotFree own = OwnCellsIn(page.cells, rows, col); own != NotFree::Free)
        return own;
    if (Patrols(m_doc, page, name, col))
        return NotFree::Patrolling;
    const DatedPeriod when = DatedPeriodOf(page, PeriodPlaceOf(page.cells[kPeriodRow], col));
    // Only dated periods are matched against other grades, so an undated period never gives
    // OtherGrade.
    if (when.isDated() && m_taken.contains(DutyKeyOf(when, name)))
        return NotFree::OtherGrade;
    // The cap compares the caller's count: dutiesThatDay 3 with cap 3 gives DayCap, and cap 0
    // never does.
    if (dayCap > 0 && dutiesThatDay >= dayCap)
        return NotFree::DayCap;
    return NotFree::Free;
}

NotFree Availability::reason(const Page &page, const QString &name, int col) const
{
    return reason(page, RowsOf(page.cells, name), name, col);
}

bool Availability::isAway(const Page &page, const QList<int> &rows, const QString &name, int col) const
{
    checkRange(col, kFirstPeriodCol, kCols - 1);
    // When the own rows hold a class, OwnCellsIn gives Proctoring rather than Marked, so the
    // teacher then counts as away only through another grade's mark on the same date and period.
    if (OwnCellsIn(page.cells, rows, col) == NotFree::Marked)
        return true;
    const DatedPeriod when = DatedPeriodOf(page, PeriodPlaceOf(page.cells[kPeriodRow], col));
    return when.isDated() && m_away.contains(DutyKeyOf(when, name));
}

} // namespace vigilo
