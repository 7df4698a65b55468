/*
 * Applies the patrol rule to single cells, to a whole page's flag grid and to printable lists: a
 * teacher patrols in a period when one of the teacher's subjects covers the subject in row 1 of
 * that column. Patrols and IsPatrolConflict answer for one name or cell. PatrolFlagsOf looks up
 * each row's subjects once per page and applies coversPeriod cell by cell. ListPatrols combines
 * the rule with Availability to split the patrolling teachers from those away.
 * ListUnpatrolledPeriods collects, across all pages, the periods where every teacher of the
 * subject is away.
 */
#include "store/rules/Patrols.h"

#include "store/rules/Availability.h"
#include "store/rules/Coverage.h"

#include <QHash>

#include <algorithm>

namespace vigilo {

namespace {

// The patrol rule itself: one of the teacher's subjects covers the period's.
bool coversPeriod(const QStringList &subjects, QStringView periodSubject)
{
    // A teacher with no subjects never patrols.
    return std::any_of(subjects.begin(), subjects.end(),
                       [&](const QString &s) { return SubjectCovers(s, periodSubject); });
}

} // namespace

bool Patrols(const SchoolYearDocument &doc, const Page &page, const QString &name, int col)
{
    // The column is range-checked before indexing. An empty name or an empty period subject means
    // no patrol.
    const QString &subject = page.cells[kSubjectRow][checkRange(col, kFirstPeriodCol, kCols - 1)];
    return !name.isEmpty() && !subject.isEmpty() && coversPeriod(doc.teacherSubjects().subjectsOf(name), subject);
}

QStringList PatrolSubjectsOf(const SchoolYearDocument &doc, const QString &name, QStringView periodSubject)
{
    QStringList out;
    for (const QString &subject : doc.teacherSubjects().subjectsOf(name))
        if (coversPeriod({subject}, periodSubject))
            out << subject;
    return out;
}

bool IsPatrolConflict(const SchoolYearDocument &doc, int grade, int page, int row, int col)
{
    const Page &p = doc.page(grade, page);
    checkRange(row, kFirstTeacherRow, kRows - 1);
    checkRange(col, kFirstPeriodCol, kCols - 1);
    // The cell must hold a duty as the duty counts read it, so an empty cell or a mark is never a
    // conflict.
    return IsDuty(p.cells, row, col, doc.classCount(grade)) && Patrols(doc, p, p.cells[row][kNameCol], col);
}

DutyFlags PatrolFlagsOf(const SchoolYearDocument &doc, int grade, int page)
{
    DutyFlags flags{};
    const TeacherSubjects &teachers = doc.teacherSubjects();
    // With no teacher subjects at all, every flag stays false.
    if (teachers.isEmpty())
        return flags;
    // Each row's subjects, looked up once for the page rather than once per
    // cell: this runs on each key.
    QHash<QString, const QStringList *> subjectsByName;
    // The pointers refer to lines inside the document and hold only for this call. Because
    // QHash::insert replaces an existing entry, a name given on two lines keeps the later line's
    // subjects.
    subjectsByName.reserve(qsizetype(teachers.lines().size()));
    for (const TeacherSubjects::Line &line : teachers.lines())
        if (!line.name.isEmpty())
            subjectsByName.insert(line.name, &line.subjects);
    const PageGrid &cells = doc.page(grade, page).cells;
    std::array<const QStringList *, kRows> rowSubjects{};
    for (int r = kFirstTeacherRow; r < kRows; ++r)
        if (!cells[r][kNameCol].isEmpty())
            rowSubjects[r] = subjectsByName.value(cells[r][kNameCol]);
    const int classCount = doc.classCount(grade);
    for (int c = kFirstPeriodCol; c < kCols; ++c) {
        const QString &subject = cells[kSubjectRow][c];
        if (subject.isEmpty())
            continue;
        for (int r = kFirstTeacherRow; r < kRows; ++r)
            flags[r][c] = rowSubjects[r] && IsDuty(cells, r, c, classCount) && coversPeriod(*rowSubjects[r], subject);
    }
    return flags;
}

std::vector<PatrolPeriod> ListPatrols(const SchoolYearDocument &doc, int grade, int page)
{
    const Page &p = doc.page(grade, page);
    QStringList names;
    // Each name is listed once, in the order of its first row.
    for (int r = kFirstTeacherRow; r < kRows; ++r)
        if (const QString &name = p.cells[r][kNameCol]; !name.isEmpty() && !names.contains(name))
            names << name;
    // Availability is read for this page only.
    const Availability availability = Availability::forPages(doc, grade, {page});
    const PeriodPlaces places = PeriodPlacesOf(p.cells);
    std::vector<PatrolPeriod> out;
    for (int c = kFirstPeriodCol; c < kCols; ++c) {
        const QString &subject = p.cells[kSubjectRow][c];
        if (subject.isEmpty())
            continue;
        // The date is empty when the day has no caption.
        PatrolPeriod period{c, places[c], DatedPeriodOf(p, places[c]).date, subject, {}, {}};
        for (const QString &name : names) {
            if (!Patrols(doc, p, name, c))
                continue;
            // A teacher who would patrol but is away in this column is listed under away instead
            // of teachers.
            if (availability.isAway(p, RowsOf(p.cells, name), name, c))
                period.away << name;
            else
                period.teachers << name;
        }
        out.push_back(std::move(period));
    }
    return out;
}

std::vector<UnpatrolledPeriod> ListUnpatrolledPeriods(const SchoolYearDocument &doc, int grade)
{
    std::vector<UnpatrolledPeriod> out;
    // Without subjects nobody patrols, so nobodyLeft could never hold; the page scan is skipped.
    if (doc.teacherSubjects().isEmpty())
        return out;
    for (int p = 0; p < doc.pageCount(grade); ++p)
        for (PatrolPeriod &period : ListPatrols(doc, grade, p))
            if (period.nobodyLeft())
                out.push_back({p, std::move(period)});
    return out;
}

QString NobodyToPatrolText()
{
    return QStringLiteral("巡回できる先生がいません");
}

QString UnpatrolledPeriodText(const PatrolPeriod &period)
{
    QString text;
    // Day 0 marks a column before the first "１"; it gets no day and period prefix, giving for
    // example "社: 巡回できる先生がいません".
    if (period.place.day > 0)
        text = QStringLiteral("%1日目 %2時限 ").arg(period.place.day).arg(period.place.period);
    return text + period.subject + QStringLiteral(": ") + NobodyToPatrolText();
}

} // namespace vigilo
