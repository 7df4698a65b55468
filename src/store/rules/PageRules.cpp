/*
 * Holds the per-column checks the grid runs on every key press, plus small page rules: the end of
 * an exam day, automatic numbering and the page-name length. CheckColumn reads a column's cells
 * into integers once, then derives the duplicate flags from those values, so the gap and duplicate
 * checks share one pass.
 */
#include "store/rules/PageRules.h"

#include "store/files/Cp932.h"
#include "store/model/TextFields.h"

namespace vigilo {

namespace {

// Nearly every cell is empty, a mark or a class number of one or two digits,
// and the checks read every cell on each key press.
inline int QuickCellValue(QStringView text)
{
    // One or two ASCII digits are read directly, so "07" gives 7. Anything else goes to
    // ParseInteger, and a failed parse gives 0.
    const auto digit = [](char16_t ch) { return ch >= u'0' && ch <= u'9'; };
    const qsizetype n = text.size();
    if (n == 0)
        return 0;
    const char16_t *u = reinterpret_cast<const char16_t *>(text.utf16());
    if (n == 1 && digit(u[0]))
        return u[0] - u'0';
    if (n == 2 && digit(u[0]) && digit(u[1]))
        return (u[0] - u'0') * 10 + (u[1] - u'0');
    return ParseInteger(text).value_or(0);
}

} // namespace

int CellValue(QStringView text)
{
    return QuickCellValue(text);
}

ColumnValues CellValues(const PageColumn &column)
{
    ColumnValues values{};
    // Rows 0 and 1 stay 0, so the header and subject rows never count as duplicates.
    for (int r = 2; r < kRows; ++r)
        values[r] = QuickCellValue(column[r]);
    return values;
}

std::array<bool, kRows> DuplicateFlags(const PageColumn &column)
{
    return DuplicateFlags(CellValues(column));
}

std::array<bool, kRows> DuplicateFlags(const ColumnValues &values)
{
    // Class numbers are small: count them in a table. Other values (a
    // hand-typed 500, a negative number) are rare and compared pairwise.
    constexpr int kCounted = 64;
    // A count per value from 1 to 63. A column holds at most 30 teacher rows, so an unsigned char
    // cannot overflow.
    std::array<unsigned char, kCounted> seen{};
    bool others = false;
    for (int r = 2; r < kRows; ++r) {
        const int v = values[r];
        if (v > 0 && v < kCounted)
            ++seen[v];
        else if (v != 0)
            others = true;
    }
    std::array<bool, kRows> flags{};
    for (int r = 2; r < kRows; ++r) {
        const int v = values[r];
        // For example, values 3, 5, 3 in rows 2 to 4 flag rows 2 and 4.
        flags[r] = v > 0 && v < kCounted && seen[v] > 1;
    }
    if (!others)
        return flags;
    // Only values outside 1..63 reach this loop, because table values are already flagged or
    // unique. For example, 500 in rows 4 and 9 flags both rows.
    for (int r = 2; r < kRows - 1; ++r) {
        if (flags[r] || values[r] == 0)
            continue;
        for (int s = r + 1; s < kRows; ++s) {
            if (!flags[s] && values[s] == values[r]) {
                flags[r] = true;
                flags[s] = true;
            }
        }
    }
    return flags;
}

ColumnCheck CheckColumn(const PageColumn &column)
{
    ColumnCheck check;
    check.hasSubject = !column[kSubjectRow].isEmpty();
    check.values = CellValues(column);
    check.duplicates = DuplicateFlags(check.values);
    return check;
}

bool IsOpenCell(const QString &subject, const QString &teacher)
{
    return !subject.isEmpty() && !teacher.isEmpty();
}

bool EndsExamDay(const GridRow &row0, int col)
{
    if (col < 1 || col >= kCols)
        return false;
    // Past the last column the next header reads as empty, so the last column in use ends its day.
    return EndsExamDay(row0[col], col + 1 < kCols ? QStringView(row0[col + 1]) : QStringView());
}

bool EndsExamDay(QStringView period, QStringView nextPeriod)
{
    // A full-width "１" next starts a new day. Otherwise a filled header followed by an empty one
    // ends the day: with headers "１","２","１", column 2 ends day one.
    if (nextPeriod == u"１")
        return true;
    return !period.isEmpty() && nextPeriod.isEmpty();
}

int NextAutoNumber(int n, int classCount)
{
    // With 4 classes, 4 gives 1; any n past the count also wraps to 1.
    return n >= classCount ? 1 : n + 1;
}

QString CutPageName(const QString &name)
{
    QString out;
    int bytes = 0;
    // Steps by whole characters and stops at the first one whose CP932 bytes would pass the limit.
    // A name of six double-byte characters keeps five, which is 10 bytes.
    for (int i = 0; i < name.size();) {
        const qsizetype len = CharacterLengthAt(name, i);
        const QString ch = name.mid(i, len);
        const int chBytes = Cp932Length(ch);
        if (bytes + chBytes > kPageNameBytes)
            break;
        out += ch;
        bytes += chBytes;
        i += len;
    }
    return out;
}

} // namespace vigilo
