/*
 * Keeps the numbers of the class-size list: it reads typed counts, works out a class's sizes after
 * an edit, plans a pasted block into writes and refusals, and checks and commits the settings.
 * Editing works on a WorkSizeTable filled by WorkSizesOf, which may hold any int and a notANumber
 * flag. Only CommitSettings writes back, storing the std::uint8_t records together with the class
 * counts and roster, and only after SizeRangeProblem finds nothing.
 */
#include "store/rules/ClassSizeRules.h"

#include "store/rules/CellPaste.h"

#include "store/model/SchoolYear.h"
#include "store/model/TextFields.h"

#include <algorithm>
#include <limits>

namespace vigilo {

namespace {

bool isAsciiBlank(QChar c)
{
    // Space and tab through carriage return (\t, \n, \v, \f, \r) are blanks here; the ideographic
    // space is not.
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// A typed count may have blanks (tabs, line ends) on either side.
std::optional<int> parseCount(QStringView text)
{
    while (!text.isEmpty() && isAsciiBlank(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && isAsciiBlank(text.back()))
        text.chop(1);
    return ParseInteger(text);
}

} // namespace

bool IsCountText(const QString &text)
{
    // Blank text counts as a count of its own and reads as 0; anything else must parse whole once
    // blanks are stripped.
    return text.trimmed().isEmpty() || parseCount(text).has_value();
}

int ReadCount(const QString &text)
{
    return parseCount(text).value_or(0);
}

ClassSize SizeAfterEdit(int row, const QString &boys, const QString &girls, const QString &total)
{
    checkRange(row, BoysRow, TotalRow);
    if (row == TotalRow)
        return {0, 0, ReadCount(total), !IsCountText(total)};
    const int b = ReadCount(boys);
    const int g = ReadCount(girls);
    // The sum saturates, so two huge typed counts cannot overflow int; 18 and 17 give 35. The
    // total text is not read on this path.
    return {b, g, SaturatingAdd(b, g), !IsCountText(boys) || !IsCountText(girls)};
}

SizePastePlan PlanSizePaste(int firstClass, int firstRow, int classCount, const CellBlock &block)
{
    static const QString rowNames[] = {QStringLiteral("男子"), QStringLiteral("女子"), QStringLiteral("合計")};
    SizePastePlan plan;
    // Clamped so that a negative or oversized count still gives a usable last class.
    const int lastClass = std::clamp(classCount, 0, kMaxClasses);
    // What falls outside the list, in reading order.
    for (qsizetype r = 0; r < block.size(); ++r)
        for (qsizetype c = 0; c < block[r].size(); ++c) {
            // Only non-empty overflow is listed, and in reading order, because the per-class loop
            // below goes column by column and skips these fields.
            const QString shown = PastedCellText(block[r][c]).value_or(block[r][c]);
            if ((firstClass + c > lastClass || firstRow + r > TotalRow) && !shown.isEmpty())
                plan.pastEdge << QStringLiteral("「%1」").arg(quotedField(shown));
        }
    for (qsizetype c = 0; c < BlockWidth(block); ++c) {
        const int cls = firstClass + int(c);
        // The class's fields first, so that a total can be held against them.
        std::optional<int> pasted[3];
        for (qsizetype r = 0; r < block.size(); ++r) {
            // A short row in a ragged block gives this class nothing.
            if (c >= block[r].size())
                continue;
            const int row = firstRow + int(r);
            const std::optional<QString> text = PastedCellText(block[r][c]);
            const QString shown = text.value_or(block[r][c]);
            if (cls > lastClass || row > TotalRow)
                continue;
            // An unencodable field is invalid and an empty one pastes 0; anything else must parse
            // and stay within the row's limit.
            const std::optional<int> value = !text                ? std::nullopt
                                             : text->isEmpty()    ? std::optional<int>(0)
                                                                  : parseCount(*text);
            const int limit = row == TotalRow ? kMaxTotal : kMaxBoysOrGirls;
            if (!value || *value < 0 || *value > limit) {
                plan.invalid << QStringLiteral("%1組 %2「%3」").arg(cls).arg(rowNames[row - BoysRow], quotedField(shown));
                continue;
            }
            pasted[row - BoysRow] = *value;
        }
        // Presence, not value, decides: a pasted boys count of 0 still means the total is computed
        // rather than taken.
        const bool split = pasted[0] || pasted[1];
        for (int row = BoysRow; row <= TotalRow; ++row) {
            if (!pasted[row - BoysRow])
                continue;
            // With boys 20, girls 18 and total 40, the plan writes 20 and 18 and lists 合計「40」.
            // With only boys pasted, the total is dropped without a check.
            if (row == TotalRow && split) {
                // The list adds boys and girls up itself; a total that says
                // otherwise is told, not taken.
                if (pasted[0] && pasted[1] && *pasted[0] + *pasted[1] != *pasted[2])
                    plan.wrongTotals << QStringLiteral("%1組 合計「%2」").arg(cls).arg(*pasted[2]);
                continue;
            }
            plan.writes.push_back({cls, row, *pasted[row - BoysRow]});
        }
    }
    return plan;
}

QString SizePasteNotice(const SizePastePlan &plan)
{
    QStringList lines;
    if (!plan.invalid.isEmpty())
        lines << QStringLiteral("・人数として入れられない値（男子・女子は 0～%1、合計は 0～%2 の整数）：%3")
                     .arg(kMaxBoysOrGirls)
                     .arg(kMaxTotal)
                     .arg(plan.invalid.join(QStringLiteral("　")));
    if (!plan.pastEdge.isEmpty())
        lines << QStringLiteral("・最後のクラスより右か、合計より下にはみ出した分：%1").arg(plan.pastEdge.join(QString()));
    if (!plan.wrongTotals.isEmpty())
        lines << QStringLiteral("・男子と女子の和と合わない合計（合計は男子と女子から計算しました）：%1")
                     .arg(plan.wrongTotals.join(QStringLiteral("　")));
    if (lines.isEmpty())
        return QString();
    // The heading goes in only when some line was added, so a paste that left nothing out gives an
    // empty message.
    lines.prepend(QStringLiteral("次のものは貼り付けていません。"));
    return lines.join(QLatin1Char('\n'));
}

QString ClassHeading(int cls)
{
    checkRange(cls, 1, kMaxClasses);
    return cls <= 9 ? ToFullWidthDigits(cls) : QString::number(cls);
}

WorkSizeTable WorkSizesOf(const SchoolYearDocument &m)
{
    WorkSizeTable t;
    // Every slot up to kMaxClasses is copied, classes beyond the count included, with notANumber
    // starting false.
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
            // notANumber is checked before the range, so a class with both faults is reported for
            // its text.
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
    // The check runs before anything is written, so a refused commit leaves the document as it
    // was.
    if (auto problem = SizeRangeProblem(sizes, classCounts))
        return problem;
    for (int n : classCounts)
        checkRange(n, 0, kMaxClasses);
    ClassTable table = m.classTable();
    for (int g = 1; g <= kGrades; ++g)
        for (int c = 1; c <= kMaxClasses; ++c) {
            const ClassSize &typed = sizes[g - 1][c - 1];
            // Within the counts, SizeRangeProblem has already ensured fits; beyond them, unfit
            // slots become zeros, so the casts below only see values within the limits.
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

QString TrimRosterName(const QString &name)
{
    qsizetype first = 0;
    qsizetype last = name.size();
    // Only code units up to 0x20 are cut, so padding made of U+3000 stays in the name.
    while (first < last && name.at(first).unicode() <= 0x20)
        ++first;
    while (last > first && name.at(last - 1).unicode() <= 0x20)
        --last;
    return name.mid(first, last - first);
}

} // namespace vigilo
