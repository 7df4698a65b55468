/*
 * Counts, per teacher name, the class cells each teacher proctors on each page of a grade, along
 * with the other texts written in those cells. AddSchoolTotals then sums the grade totals over the
 * three grades by exact name. MarksOf orders the mark texts found, and SpreadOf with StandsOut
 * picks out counts more than one above a column's mean.
 */
#include "store/rules/DutyCounts.h"

#include "store/model/TextFields.h"

#include <algorithm>

namespace vigilo {

std::vector<TeacherDuties> CountGradeDuties(const std::vector<Page> &pages, int classCount)
{
    const int pageCount = int(pages.size());
    std::vector<TeacherDuties> out;
    // Finds a teacher by linear search or appends one, which keeps the order of first appearance.
    // push_back may reallocate, so a returned reference must not be held across the next call.
    auto teacherNamed = [&](const QString &name) -> TeacherDuties & {
        for (TeacherDuties &t : out)
            if (t.name == name)
                return t;
        TeacherDuties t;
        t.name = name;
        // Sized to the page count now so that perPage[p] can be incremented directly.
        t.perPage.assign(pageCount, 0);
        out.push_back(std::move(t));
        return out.back();
    };

    for (int p = 0; p < pageCount; ++p) {
        const PageGrid &page = pages[p].cells;
        for (int r = kFirstTeacherRow; r < kRows; ++r) {
            const QString &name = page[r][kNameCol];
            if (name.isEmpty())
                continue;
            TeacherDuties &teacher = teacherNamed(name);
            for (int c = kFirstPeriodCol; c < kCols; ++c) {
                const QString &text = page[r][c];
                if (text.isEmpty() || page[kSubjectRow][c].isEmpty())
                    continue;
                // Example with 4 classes: "3" counts as a duty, "7" counts as nothing, and "☆"
                // adds one to the mark "☆".
                if (const auto number = ParseInteger(text)) {
                    if (*number >= 1 && *number <= classCount) {
                        ++teacher.perPage[p];
                        ++teacher.gradeTotal;
                    }
                } else {
                    ++teacher.marks[text];
                }
            }
        }
    }
    for (TeacherDuties &t : out)
        t.schoolTotal = t.gradeTotal;
    return out;
}

void AddSchoolTotals(std::array<std::vector<TeacherDuties>, kGrades> &grades)
{
    // The totals are summed in one pass and written in a second, because a teacher's total depends
    // on grades that come after it.
    std::map<QString, int> totals;
    for (const auto &grade : grades)
        for (const TeacherDuties &t : grade)
            totals[t.name] += t.gradeTotal;
    for (auto &grade : grades)
        for (TeacherDuties &t : grade)
            t.schoolTotal = totals[t.name];
}

QStringList MarksOf(const std::vector<TeacherDuties> &teachers)
{
    const QStringList paletteMarks{QStringLiteral("☆"), QStringLiteral("×"), QStringLiteral("仲")};
    QStringList others;
    for (const TeacherDuties &t : teachers)
        for (const auto &[mark, count] : t.marks)
            if (!paletteMarks.contains(mark) && !others.contains(mark))
                others << mark;
    others.sort();
    QStringList out;
    // Palette marks keep their fixed order but appear only when some teacher's count of them is
    // above zero.
    for (const QString &mark : paletteMarks) {
        const bool used = std::any_of(teachers.begin(), teachers.end(),
                                      [&](const TeacherDuties &t) { return t.marksOf(mark) > 0; });
        if (used)
            out << mark;
    }
    return out + others;
}

CountSpread SpreadOf(const std::vector<int> &counts)
{
    // An empty column gives mean, min and max all zero.
    if (counts.empty())
        return {};
    CountSpread spread;
    spread.min = *std::min_element(counts.begin(), counts.end());
    spread.max = *std::max_element(counts.begin(), counts.end());
    double sum = 0;
    for (int n : counts)
        sum += n;
    spread.mean = sum / static_cast<double>(counts.size());
    return spread;
}

bool StandsOut(int count, const CountSpread &spread)
{
    // Example with mean 3.2: a count of 4 does not stand out because 4 > 4.2 is false, while 5
    // does.
    return count > spread.mean + 1.0;
}

} // namespace vigilo
