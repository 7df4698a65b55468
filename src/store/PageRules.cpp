/*
 * Page rules over a grid of text cells. Cells read as integers, with anything unparsable counting
 * as 0, and repeated nonzero numbers are flagged from row 2 down. Row 0 decides which column
 * closes an exam day, automatic numbering wraps around, and a page name is cut to kPageNameBytes
 * of CP932.
 */
#include "store/PageRules.h"

#include "store/Cp932.h"
#include "store/TextFields.h"

namespace vigilo {

int CellValue(QStringView text)
{
    return ParseInteger(text).value_or(0);
}

ColumnValues CellValues(const PageColumn &column)
{
    ColumnValues values{};
    // Rows 0 and 1 stay 0, so they never take part in a duplicate.
    for (int r = 2; r < kRows; ++r)
        values[r] = CellValue(column[r]);
    return values;
}

std::array<bool, kRows> DuplicateFlags(const PageColumn &column)
{
    return DuplicateFlags(CellValues(column));
}

std::array<bool, kRows> DuplicateFlags(const ColumnValues &values)
{
    std::array<bool, kRows> flags{};
    // Values 5, 3, 5 in rows 2 to 4 flag rows 2 and 4; a zero never counts.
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

bool IsOpenCell(const QString &subject, const QString &teacher)
{
    return !subject.isEmpty() && !teacher.isEmpty();
}

bool EndsExamDay(const GridRow &row0, int col)
{
    if (col < 1 || col >= kCols)
        return false;
    const QString next = col + 1 < kCols ? row0[col + 1] : QString();
    if (next == QStringLiteral("１"))
        return true;
    return !row0[col].isEmpty() && next.isEmpty();
}

int NextAutoNumber(int n, int classCount)
{
    // With classCount 3, 3 gives 1 and 2 gives 3.
    return n >= classCount ? 1 : n + 1;
}

QString CutPageName(const QString &name)
{
    QString out;
    int bytes = 0;
    // Steps by whole characters, so a surrogate pair is never split, and stops at the first
    // character whose CP932 bytes would pass the limit.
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
