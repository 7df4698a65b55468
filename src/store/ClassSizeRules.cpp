/*
 * Reads the boys, girls and total counts typed into the class-size table, checks them, and writes
 * them into the school-year document. Typed text goes through parseCount, which trims ASCII blanks
 * and parses an integer; SizeAfterEdit turns an edited row into a ClassSize whose notANumber flag
 * remembers text that was not a count. WorkSizesOf copies the document's counts into a work table
 * for editing, SizeRangeProblem checks only the classes in use, and CommitSettings writes the
 * table, the class counts and the roster back only when that check finds nothing.
 */
#include "store/ClassSizeRules.h"

#include "store/SchoolYear.h"
#include "store/TextFields.h"

#include <algorithm>
#include <limits>

namespace vigilo {

namespace {

bool isAsciiBlank(QChar c)
{
    // Space, or any code from tab through carriage return: tab, line feed, vertical tab, form feed
    // and CR.
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// A typed count may have blanks (tabs, line ends) on either side.
std::optional<int> parseCount(QStringView text)
{
    // Only ASCII blanks are trimmed here; a full-width space stays and goes to ParseInteger.
    while (!text.isEmpty() && isAsciiBlank(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && isAsciiBlank(text.back()))
        text.chop(1);
    return ParseInteger(text);
}

} // namespace

bool IsCountText(const QString &text)
{
    // An entry of only blanks counts as a valid count; trimmed() removes any whitespace,
    // full-width spaces included.
    return text.trimmed().isEmpty() || parseCount(text).has_value();
}

int ReadCount(const QString &text)
{
    // Text that is not a number reads as 0; the notANumber flag in SizeAfterEdit keeps that case
    // apart from a typed 0.
    return parseCount(text).value_or(0);
}

ClassSize SizeAfterEdit(int row, const QString &boys, const QString &girls, const QString &total)
{
    checkRange(row, BoysRow, TotalRow);
    // Editing the total drops boys and girls to 0 and keeps only the typed total.
    if (row == TotalRow)
        return {0, 0, ReadCount(total), !IsCountText(total)};
    const int b = ReadCount(boys);
    const int g = ReadCount(girls);
    // Editing boys or girls recomputes the total as their sum, and SaturatingAdd keeps a huge pair
    // from overflowing. Example: "12" and " 15\t" give {12, 15, 27, false}.
    return {b, g, SaturatingAdd(b, g), !IsCountText(boys) || !IsCountText(girls)};
}

bool TotalCellSelectable(const QString &boys, const QString &girls)
{
    // Blank and non-numeric entries both read 0, so either leaves the total cell selectable.
    return ReadCount(boys) == 0 && ReadCount(girls) == 0;
}

QString ClassHeading(int cls)
{
    checkRange(cls, 1, kMaxClasses);
    // Classes 1 to 9 get full-width digits, 10 and above ASCII digits: 3 gives "３", 12 gives "12".
    return cls <= 9 ? ToFullWidthDigits(cls) : QString::number(cls);
}

// Copies every class slot of every grade, not only those in use, so counts of classes past the
// current count are kept while editing.
WorkSizeTable WorkSizesOf(const SchoolYearDocument &m)
{
    WorkSizeTable t;
    for (int g = 1; g <= kGrades; ++g)
        for (int c = 1; c <= kMaxClasses; ++c) {
            const ClassRecord &r = m.classRecord(g, c);
            t[g - 1][c - 1] = {r.Boys, r.Girls, r.Total};
        }
    return t;
}

static bool fits(const ClassSize &s)
{
    return s.boys >= 0 && s.boys <= kMaxBoysOrGirls && s.girls >= 0 && s.girls <= kMaxBoysOrGirls
        && s.total >= 0 && s.total <= kMaxTotal;
}

std::optional<QString> SizeRangeProblem(const WorkSizeTable &sizes, const std::array<int, kGrades> &classCounts)
{
    for (int g = 1; g <= kGrades; ++g)
        for (int c = 1; c <= std::clamp(classCounts[g - 1], 0, kMaxClasses); ++c) {
            if (sizes[g - 1][c - 1].notANumber)
                return QStringLiteral("%1年%2組の人数に数字でない文字があります。\n"
                                      "数字を入力してください。")
                    .arg(ToFullWidthDigits(g), ToFullWidthDigits(c));
            if (!fits(sizes[g - 1][c - 1]))
                return QStringLiteral("%1年%2組の人数が範囲を超えています。\n"
                                      "男子・女子は0～%3、合計は0～%4にしてください。")
                    .arg(ToFullWidthDigits(g), ToFullWidthDigits(c))
                    .arg(kMaxBoysOrGirls)
                    .arg(kMaxTotal);
        }
    return std::nullopt;
}

std::optional<QString> CommitSettings(SchoolYearDocument &m, const std::array<int, kGrades> &classCounts,
                                      const WorkSizeTable &sizes,
                                      const std::array<QString, kRosterSize> &roster)
{
    // Nothing is written while any class in use has a problem.
    if (auto problem = SizeRangeProblem(sizes, classCounts))
        return problem;
    // The counts are checked only here; SizeRangeProblem clamped them, so an out-of-range count
    // passes it and is caught now.
    for (int n : classCounts)
        checkRange(n, 0, kMaxClasses);
    // A copy of the document's table, so fields other than the three counts, such as GradeNo and
    // ClassNo, keep their values.
    ClassTable table = m.classTable();
    for (int g = 1; g <= kGrades; ++g)
        for (int c = 1; c <= kMaxClasses; ++c) {
            const ClassSize &typed = sizes[g - 1][c - 1];
            // Only slots past the count can still hold bad entries; they are stored as a default
            // ClassSize, so only values that fits accepts reach the byte casts.
            const ClassSize s = typed.notANumber || !fits(typed) ? ClassSize{} : typed; // beyond the count
            ClassRecord &r = table[g - 1][c - 1];
            r.Boys = static_cast<std::uint8_t>(s.boys);
            r.Girls = static_cast<std::uint8_t>(s.girls);
            r.Total = static_cast<std::uint8_t>(s.total);
        }
    m.setClasses(classCounts, table);
    m.setRoster(roster);
    return std::nullopt;
}

// Trims every code up to 0x20 from both ends, ASCII controls and space, but keeps full-width
// spaces, which QString::trimmed would also remove.
QString TrimRosterName(const QString &name)
{
    qsizetype first = 0;
    qsizetype last = name.size();
    while (first < last && name.at(first).unicode() <= 0x20)
        ++first;
    while (last > first && name.at(last - 1).unicode() <= 0x20)
        --last;
    return name.mid(first, last - first);
}

} // namespace vigilo
