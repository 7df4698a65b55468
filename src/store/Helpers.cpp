/*
 * Small helpers for the data files and pages: full-width number text, comma-separated fields and
 * integer parsing, resets of the model's arrays, the April-based school year, and the name column
 * of a page.
 */
#include "Helpers.h"

#include <limits>

namespace vigilo {

QString ToFullWidthDigits(int n)
{
    QString text = QString::number(n);
    for (QChar &ch : text) {
        // ０ is U+FF10, so each ASCII digit is shifted by the same offset: 305 gives ３０５. A minus
        // sign stays as it is.
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            ch = QChar(0xFF10 + (ch.unicode() - u'0'));
    }
    return text;
}

QString TakeField(QString &line)
{
    // The text is decoded, so a comma found here is a real comma and never the
    // second byte of a double-byte character.
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    if (comma < 0) {
        QString field;
        field.swap(line);
        return field;
    }
    // "a,,b" returns "a" and leaves ",b", whose next field is empty.
    QString field = line.left(comma);
    line.remove(0, comma + 1);
    return field;
}

std::optional<int> ParseInteger(QStringView text)
{
    // Only spaces before the sign are skipped: " 12" gives 12, while "12 ", "+" and "" give
    // nullopt.
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < u'0' || u > u'9')
            return std::nullopt;
        value = value * 10 + (u - u'0');
        // The limit is INT_MAX + 1 so that "-2147483648" parses; "2147483648" also passes here and
        // is rejected once the sign is known.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

void ClearPages(Model &m)
{
    for (auto &page : m.PageCells)
        for (auto &row : page)
            for (auto &cell : row)
                cell.clear();
    for (auto &days : m.PageExtras)
        for (auto &caption : days)
            caption.clear();
}

void ClearRosterAndClasses(Model &m)
{
    for (auto &name : m.TeacherRoster)
        name.clear();
    for (auto &grade : m.ClassTable) {
        for (auto &rec : grade) {
            rec.GradeNo = 0;
            rec.ClassNo = 0;
            rec.Boys = 0;
            rec.Girls = 0;
        }
    }
}

int SchoolYearFor(const QDate &today)
{
    // 2024-03-31 gives 2023, and 2024-04-01 gives 2024.
    return today.month() <= 3 ? today.year() - 1 : today.year();
}

QString YearBaseNameFor(int schoolYear)
{
    return QStringLiteral("監督") + QString::number(schoolYear);
}

void SetSchoolYear(Model &m, const QDate &today)
{
    m.SchoolYear = SchoolYearFor(today);
    m.YearBaseName = YearBaseNameFor(m.SchoolYear);
}

void FillHeaderColumn(Model &m, int page)
{
    m.cell(page, 0, 0) = QStringLiteral("教師＼校時");
    m.cell(page, 1, 0) = QStringLiteral("教　科");
    // Teacher i goes to row i + 1, so teachers 1..30 fill rows 2..31 below the two caption rows.
    for (int i = 1; i <= kTeachersPerGrade; ++i)
        m.cell(page, i + 1, 0) = m.teacher(m.CurrentGrade, i);
}

} // namespace vigilo
