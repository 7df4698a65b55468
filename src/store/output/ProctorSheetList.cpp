/*
 * Reads a page's grid as the periods that can be printed and as proctor sheets, one per period,
 * pass, class and proctor row. Row 0 holds the period numbers, row 1 the subject abbreviations,
 * rows from 2 the teachers' cells, and column 0 their names. printedSubjectName and sheetPasses
 * decide a subject's printed name and how many sets it prints.
 */
#include "store/output/ProctorSheetList.h"

#include "store/rules/PageRules.h"

namespace vigilo {

namespace {
const QString kFirstPeriod = QStringLiteral("１");
const QString kTechHome = QStringLiteral("技/家");
const QString kHealthPE = QStringLiteral("保体");
}

std::vector<SheetPeriod> listSheetPeriods(const Page &page)
{
    std::vector<SheetPeriod> out;
    int day = 0;
    // Column 0 holds the names and is never a period.
    for (int c = 1; c < kCols; ++c) {
        if (page.cells[0][c] == kFirstPeriod)
            ++day;
        const QString &subject = page.cells[1][c];
        if (subject.isEmpty())
            continue;
        // A fourth "１" cannot come from the date dialog; a hand-edited file
        // could hold one, and it has no date either.
        const QString date = day >= 1 && day <= kDays ? page.captions[day - 1] : QString();
        out.push_back({c, date, subject});
    }
    return out;
}

QString printedSubjectName(const QString &abbreviation, int pass)
{
    // Pass 0, used when the subject prints in one set, gives the combined name.
    if (abbreviation == kTechHome) {
        if (pass == 1)
            return QStringLiteral("技　術");
        if (pass == 2)
            return QStringLiteral("家　庭");
        return QStringLiteral("技術家庭");
    }
    static const struct {
        const char16_t *abbreviation;
        const char16_t *name;
    } names[] = {
        {u"国", u"国　語"}, {u"社", u"社　会"}, {u"数", u"数　学"},
        {u"理", u"理　科"}, {u"英", u"英　語"}, {u"音", u"音　楽"},
        {u"美", u"美　術"}, {u"保体", u"保健体育"},
    };
    // An abbreviation not in the table is returned unchanged.
    for (const auto &n : names)
        if (abbreviation == QStringView(n.abbreviation))
            return QString::fromUtf16(n.name);
    return abbreviation;
}

int sheetPasses(const QString &abbreviation, const PrintSettings &settings)
{
    if (abbreviation == kTechHome && settings.TwoSheetsTechHome)
        return 2;
    if (abbreviation == kHealthPE && settings.TwoSheetsHealthPE)
        return 2;
    return 1;
}

std::vector<ProctorSheet> listProctorSheets(const SchoolYearDocument &m, int grade, int page,
                                           const PrintSettings &print, const std::vector<SheetPeriod> &periods)
{
    std::vector<ProctorSheet> out;
    const int classes = m.classCount(grade);
    const QString &test = m.page(grade, page).name;
    for (const SheetPeriod &period : periods) {
        const int c = checkRange(period.column, 1, kCols - 1);
        const QString &abbreviation = m.cell(grade, page, 1, c);
        // The abbreviation is read from the document at the checked column, not taken from
        // period.subject.
        const int passes = sheetPasses(abbreviation, print);
        for (int pass = 1; pass <= passes; ++pass) {
            // Only two-set subjects pass their pass number on. So "技/家" in one set prints "技術家庭",
            // and "保体" prints "保健体育" in both of its passes.
            const QString subject = printedSubjectName(abbreviation, passes == 2 ? pass : 0);
            // Class first, then row, gives the print order. Every row whose cell reads as class n
            // yields its own sheet, so a class with two proctors gets two.
            for (int n = 1; n <= classes; ++n) {
                for (int r = 2; r < kRows; ++r) {
                    const QString &teacher = m.cell(grade, page, r, 0);
                    if (teacher.isEmpty() || CellValue(m.cell(grade, page, r, c)) != n)
                        continue;
                    out.push_back({c, pass, n, r, period.date, m.cell(grade, page, 0, c), subject, teacher,
                                   m.classRecord(grade, n), grade, test});
                }
            }
        }
    }
    return out;
}

} // namespace vigilo
