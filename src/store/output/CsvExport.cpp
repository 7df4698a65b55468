#include "store/output/CsvExport.h"

#include "store/files/Cp932.h"

namespace vigilo {

namespace {

const QString kFirstPeriod = QStringLiteral("１");

// Excel refuses a longer string constant inside a formula.
constexpr qsizetype kExcelStringConstantMax = 255;

QString headerOf(const SourcePage &page, int col, int day)
{
    QStringList parts;
    if (day >= 1 && day <= kDays && !page.dates[day - 1].isEmpty())
        parts << page.dates[day - 1];
    if (!page.cells[kPeriodRow][col].isEmpty())
        parts << page.cells[kPeriodRow][col] + QStringLiteral("校時");
    if (!page.cells[kSubjectRow][col].isEmpty())
        parts << page.cells[kSubjectRow][col];
    return parts.join(QLatin1Char(' '));
}

bool needsQuotes(const QString &field)
{
    if (field.isEmpty())
        return false;
    for (const QChar ch : field)
        if (ch == QLatin1Char(',') || ch == QLatin1Char('"') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n')
            || ch == QLatin1Char(';') || ch == QLatin1Char('\t'))
            return true;
    // A semicolon or a tab is a separator too in the text import of Calc
    // (and of Excel in some locales), which offer them by default.
    // Spreadsheets trim unquoted blanks at the ends.
    return field.front().isSpace() || field.back().isSpace();
}

// Excel reads a field that begins with one of these as a formula, quoted or
// not. A lone "-" is shown as it stands and is the commonest mark.
bool looksLikeFormula(const QString &field)
{
    if (field.isEmpty() || field == QLatin1String("-"))
        return false;
    const QChar first = field.front();
    return first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-')
        || first == QLatin1Char('@');
}

// ="text": a string constant, which Excel shows as the text alone, with no
// mark before it and nothing of the text evaluated.
QString asStringFormula(const QString &field)
{
    QStringList pieces;
    for (qsizetype i = 0; i < field.size(); i += kExcelStringConstantMax) {
        QString piece = field.mid(i, kExcelStringConstantMax);
        piece.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        pieces << QLatin1Char('"') + piece + QLatin1Char('"');
    }
    return QLatin1Char('=') + pieces.join(QLatin1Char('&'));
}

} // namespace

CsvRows PageTable(const SourcePage &page)
{
    std::vector<int> cols;
    QStringList header{QStringLiteral("教師名")};
    int day = 0;
    for (int c = kFirstPeriodCol; c < kCols; ++c) {
        if (page.cells[kPeriodRow][c] == kFirstPeriod)
            ++day;
        if (page.cells[kPeriodRow][c].isEmpty() && page.cells[kSubjectRow][c].isEmpty())
            continue;
        cols.push_back(c);
        header << headerOf(page, c, day);
    }
    CsvRows rows{header};
    for (int r = kFirstTeacherRow; r < kRows; ++r) {
        if (page.cells[r][kNameCol].isEmpty())
            continue;
        QStringList row{page.cells[r][kNameCol]};
        for (const int c : cols)
            row << page.cells[r][c];
        rows.push_back(row);
    }
    return rows;
}

CsvRows PagesTable(const std::vector<SourcePage> &pages)
{
    CsvRows rows;
    for (const SourcePage &page : pages) {
        if (!rows.empty())
            rows.push_back({});
        rows.push_back({QStringLiteral("%1年 %2").arg(page.grade).arg(page.name)});
        const CsvRows table = PageTable(page);
        rows.insert(rows.end(), table.begin(), table.end());
    }
    return rows;
}

QString CsvText(const CsvRows &rows)
{
    QString out;
    for (const QStringList &row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0)
                out += QLatin1Char(',');
            const QString field = looksLikeFormula(row[i]) ? asStringFormula(row[i]) : row[i];
            if (needsQuotes(field)) {
                QString quoted = field;
                quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
                out += QLatin1Char('"') + quoted + QLatin1Char('"');
            } else {
                out += field;
            }
        }
        out += QStringLiteral("\r\n");
    }
    return out;
}

std::optional<QByteArray> EncodeCsv(const QString &text, CsvEncoding encoding)
{
    if (encoding == CsvEncoding::ShiftJis)
        return cp932().encode(text);
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace vigilo
