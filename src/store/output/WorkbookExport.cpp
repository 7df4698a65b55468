/*
 * Builds an Excel workbook from grid pages with libxlsxwriter. WorkbookPagesInScope pairs each
 * page with its clash flags, and WorkbookBytes gives each page a unique sheet name built by
 * WorkbookSheetName. writeSheet then fills each sheet, with every cell format coming from one
 * Formats cache shared by the whole book. The library can only write to a path, so the book goes
 * into a temporary folder, is closed, and is read back as bytes before the folder is removed.
 * Library errors are collected per sheet and logged, and any failure makes the result nullopt.
 */
#include "store/output/WorkbookExport.h"

#include "store/rules/Coverage.h"
#include "store/rules/PageRules.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

// Category of the critical messages logged below when a sheet, the book or the read-back fails.
Q_LOGGING_CATEGORY(lcWorkbook, "vigilo.workbook")

namespace vigilo {

namespace {

// Used both when truncating a name and when making room for a " (n)" suffix.
constexpr int kSheetNameMax = 31; // Excel's limit
constexpr uint8_t kPaperA4 = 9;
const char *const kFontName = "ＭＳ Ｐゴシック";
constexpr double kFontSize = 11;
// Column widths in Excel's units (the width of a digit).
constexpr double kMinNameWidth = 10;
constexpr double kMinCellWidth = 5;
// Added to the widest text's display units so a column is a little wider than its longest text.
constexpr double kWidthMargin = 2;

// The returned QByteArray is a temporary, so a constData() taken from it stays valid only until
// the end of the full expression that passes it to the library.
QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

// Width in half-width characters: Japanese and full-width forms take two,
// half-width katakana one.
int displayUnits(const QString &text)
{
    // A surrogate pair is counted once: its high half is at or above 0x100 and counts 2, and the
    // low half is skipped. For example, "A組" gives 1 + 2 = 3, and half-width "ｱ" gives 1.
    int units = 0;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (ch.isLowSurrogate())
            continue;
        units += (u < 0x100 || (u >= 0xFF61 && u <= 0xFF9F)) ? 1 : 2;
    }
    return units;
}

// A class number as the keys and the palette store it: "3", never "03",
// "+3" or "３".
bool isClassNumber(const QString &text)
{
    // "12" passes, while "012", "0", "1234" and "" fail. Because only ASCII digits pass, a later
    // toInt() reads the whole text.
    if (text.isEmpty() || text.size() > 3 || text.front() == QLatin1Char('0'))
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The role of a cell, which decides its alignment, border, number format and boldness.
enum class CellKind { DayCaption, Header, Name, Text, Number };

// The formats of one workbook, made once for each look that is used.
class Formats {
public:
    explicit Formats(lxw_workbook *book) : m_book(book) {}

    // Looks formats up by (kind, fill, bold), so each look is added to the workbook only once
    // however many cells use it. The formats belong to the book and cannot be used once it is
    // closed.
    lxw_format *get(CellKind kind, unsigned fill, bool bold)
    {
        const auto key = std::make_tuple(kind, fill, bold);
        if (const auto it = m_made.find(key); it != m_made.end())
            return it->second;
        lxw_format *f = workbook_add_format(m_book);
        format_set_font_name(f, kFontName);
        format_set_font_size(f, kFontSize);
        format_set_align(f, kind == CellKind::Name ? LXW_ALIGN_LEFT : LXW_ALIGN_CENTER);
        // The second call sets the vertical alignment and leaves the horizontal one from the line
        // above.
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        if (kind != CellKind::DayCaption)
            format_set_border(f, LXW_BORDER_THIN);
        // Text format ("@"): what is typed over it in the spreadsheet stays
        // text as well.
        if (kind != CellKind::Number)
            format_set_num_format(f, "@");
        // Headers and day captions are bold whatever `bold` says, so their keys with bold false
        // and bold true give the same look.
        if (bold || kind == CellKind::Header || kind == CellKind::DayCaption)
            format_set_bold(f);
        if (fill != 0) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, fill);
        }
        m_made.emplace(key, f);
        return f;
    }

private:
    lxw_workbook *m_book;
    std::map<std::tuple<CellKind, unsigned, bool>, lxw_format *> m_made;
};

// "&" starts a code in a header or footer.
QString headerText(const QString &text)
{
    // Doubling "&" makes it print as a literal ampersand, so a sheet named "A&B" becomes "A&&B".
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The defaults keep the header rows and the name column in the written area even on an empty page.
struct UsedArea {
    int lastRow = kSubjectRow;
    int lastCol = kFirstPeriodCol;
};

UsedArea usedArea(const PageGrid &cells)
{
    UsedArea area;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            if (!cells[r][c].isEmpty()) {
                area.lastRow = std::max(area.lastRow, r);
                area.lastCol = std::max(area.lastCol, c);
            }
    return area;
}

// Writes one sheet and returns false when the sheet cannot be added or any library call on it
// fails. Grid row r lands on sheet row WorkbookRowOf(r), because row 0 holds the day captions.
bool writeSheet(lxw_workbook *book, Formats &formats, const WorkbookPage &wp, const QString &sheetName)
{
    const SourcePage &page = wp.page;
    lxw_worksheet *sheet = workbook_add_worksheet(book, utf8(sheetName).constData());
    if (!sheet)
        return false;
    const UsedArea area = usedArea(page.cells);

    // Filled only for period columns. The name column's entries stay default, but they are never
    // read: the header branch tests `!name` first, and the name branch uses neither array.
    std::array<ColumnCoverage, kCols> coverage{};
    std::array<ColumnCheck, kCols> checks{};
    for (int c = kFirstPeriodCol; c < kCols; ++c) {
        checks[c] = CheckColumn(ColumnOf(page.cells, c));
        coverage[c] = CheckColumnCoverage(checks[c], page.classCount);
    }

    std::array<int, kCols> units{};
    units.fill(0);
    lxw_error err = LXW_NO_ERROR;
    // Only the first error is kept for the log, while the remaining calls still run.
    const auto keep = [&err](lxw_error e) {
        if (e != LXW_NO_ERROR && err == LXW_NO_ERROR)
            err = e;
    };

    // The day captions above their periods.
    for (int day = 1; day <= kDays; ++day) {
        const QString &caption = page.dates[day - 1];
        if (caption.isEmpty())
            continue;
        int first = -1;
        int last = -1;
        // Finds the first and last used columns of the day, and the caption spans them. For
        // example, a day over columns 7 to 10 merges row 0 across columns 7 to 10, while a day
        // with a single column is written as a plain cell instead of a one-cell merge.
        for (int c = kFirstPeriodCol; c <= area.lastCol; ++c)
            if (PeriodPlaceOf(page.cells[kPeriodRow], c).day == day) {
                if (first < 0)
                    first = c;
                last = c;
            }
        if (first < 0)
            continue;
        lxw_format *f = formats.get(CellKind::DayCaption, 0, false);
        if (first == last)
            keep(worksheet_write_string(sheet, 0, lxw_col_t(first), utf8(caption).constData(), f));
        else
            keep(worksheet_merge_range(sheet, 0, lxw_col_t(first), 0, lxw_col_t(last), utf8(caption).constData(), f));
    }

    // Cells past the used area are not written, so they take no borders.
    for (int r = 0; r <= area.lastRow; ++r) {
        for (int c = 0; c <= area.lastCol; ++c) {
            const QString &text = page.cells[r][c];
            const bool header = r < kFirstTeacherRow;
            const bool name = c == kNameCol;
            CellKind kind = CellKind::Text;
            unsigned fill = 0;
            bool bold = false;
            if (header) {
                kind = CellKind::Header;
                // The grid tints the period and subject of a column with a
                // class nobody proctors or a class the grade lacks.
                if (!name && (coverage[c].hasGaps() || !coverage[c].beyond.isEmpty()))
                    fill = kWorkbookGapFill;
            } else if (name) {
                kind = CellKind::Name;
            } else {
                // Tints are chosen in order of precedence: duplicate, then a class the grade
                // lacks, then a clash. Only the last two make the text bold.
                kind = isClassNumber(text) ? CellKind::Number : CellKind::Text;
                const bool beyond = !coverage[c].beyond.isEmpty() && coverage[c].beyond.contains(checks[c].values[r]);
                if (checks[c].duplicates[r]) {
                    fill = kWorkbookDuplicateFill; // painted over the other tints, as in the grid
                } else if (beyond) {
                    fill = kWorkbookGapFill;
                    bold = true;
                } else if (wp.clashes[r][c]) {
                    fill = kWorkbookClashFill;
                    bold = true;
                }
            }
            lxw_format *f = formats.get(kind, fill, bold);
            const lxw_row_t row = lxw_row_t(WorkbookRowOf(r));
            const lxw_col_t col = lxw_col_t(c);
            // Empty cells are still written, with their format, so their borders and fills show.
            if (text.isEmpty())
                keep(worksheet_write_blank(sheet, row, col, f));
            else if (kind == CellKind::Number)
                keep(worksheet_write_number(sheet, row, col, text.toInt(), f));
            else
                keep(worksheet_write_string(sheet, row, col, utf8(text).constData(), f));
            // Header texts count as well, so a column is wide enough for its period and subject.
            units[c] = std::max(units[c], displayUnits(text));
        }
    }

    // For example, a name column whose widest text is "山田" (4 units) gets max(10, 6) = 10, and a
    // period column whose widest text is "12" gets max(5, 4) = 5.
    for (int c = 0; c <= area.lastCol; ++c) {
        const double min = c == kNameCol ? kMinNameWidth : kMinCellWidth;
        keep(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::max(min, units[c] + kWidthMargin), nullptr));
    }

    // Freezes the rows above the teachers and the columns left of the first period.
    worksheet_freeze_panes(sheet, lxw_row_t(kWorkbookHeaderRows), lxw_col_t(kFirstPeriodCol));
    worksheet_set_landscape(sheet);
    worksheet_set_paper(sheet, kPaperA4);
    keep(worksheet_repeat_rows(sheet, 0, lxw_row_t(kWorkbookHeaderRows - 1)));
    // One page wide and 0 pages tall, meaning as many pages as the rows need.
    worksheet_fit_to_pages(sheet, 1, 0);
    worksheet_center_horizontally(sheet);
    // "&L" puts the sheet name in the left section. The footer centres "page / pages".
    keep(worksheet_set_header(sheet, utf8(QStringLiteral("&L") + headerText(sheetName)).constData()));
    keep(worksheet_set_footer(sheet, "&C&P / &N"));
    if (err != LXW_NO_ERROR) {
        qCCritical(lcWorkbook) << "writing sheet" << sheetName << "failed:" << lxw_strerror(err);
        return false;
    }
    return true;
}

} // namespace

// Numbers each page within its grade, which depends on PagesInScope returning pages grouped by
// grade and in page order. For example, grades 1, 1, 2 get indices 0, 1, 0. The current-page scope
// keeps the index asked for.
std::vector<WorkbookPage> WorkbookPagesInScope(const SchoolYearDocument &doc, const YearFiles &files, int grade,
                                               int page, PageScope scope, QStringList &unreadable)
{
    std::vector<WorkbookPage> out;
    // PagesInScope gives the page asked for alone, or every page of each
    // grade it takes, in order.
    int lastGrade = 0;
    int index = -1;
    for (SourcePage &source : PagesInScope(doc, files, grade, page, scope, unreadable)) {
        if (scope == PageScope::CurrentPage) {
            index = page;
        } else {
            index = source.grade == lastGrade ? index + 1 : 0;
            lastGrade = source.grade;
        }
        // The grade is copied before `source` is moved into the new element; reading source.grade
        // in the same braced list would come after the move.
        const int g = source.grade;
        out.push_back({std::move(source), ClashFlagsOf(doc, g, index)});
    }
    return out;
}

QString WorkbookSheetName(int grade, const QString &pageName)
{
    static const QString refused = QStringLiteral(":\\/?*[]");
    static const QString fullWidth = QStringLiteral("：＼／？＊［］");
    QString name = QStringLiteral("%1年 %2").arg(grade).arg(pageName);
    // Each refused character is replaced by the full-width form at the same position, so "前/後"
    // becomes "前／後".
    for (QChar &ch : name)
        if (const qsizetype i = refused.indexOf(ch); i >= 0)
            ch = fullWidth[i];
    if (name.size() > kSheetNameMax) {
        // Truncates in UTF-16 units, then drops a high surrogate left without its low half.
        name.truncate(kSheetNameMax);
        if (name.back().isHighSurrogate())
            name.chop(1);
    }
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    return name.trimmed();
}

std::optional<QByteArray> WorkbookBytes(const std::vector<WorkbookPage> &pages)
{
    // The library writes a file; its own temporary files go beside it.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        qCCritical(lcWorkbook) << "no temporary folder for the workbook:" << dir.errorString();
        return std::nullopt;
    }
    const QByteArray path = QDir(dir.path()).filePath(QStringLiteral("book.xlsx")).toUtf8();
    // Kept as a named, non-const array because options.tmpdir is a plain char pointer and must
    // stay valid until workbook_close.
    QByteArray tmpdir = dir.path().toUtf8();
    lxw_workbook_options options{};
    options.tmpdir = tmpdir.data();
    lxw_workbook *book = workbook_new_opt(path.constData(), &options);
    if (!book) {
        qCCritical(lcWorkbook) << "the workbook could not be started";
        return std::nullopt;
    }
    Formats formats(book);
    QStringList used;
    bool ok = true;
    for (const WorkbookPage &wp : pages) {
        // Two pages of one name in a grade get a number, as Excel names
        // copied sheets; sheet names compare without case.
        const QString base = WorkbookSheetName(wp.page.grade, wp.page.name);
        QString name = base;
        // Names compare without case. If "1年 期末" is taken, the next is "1年 期末 (2)", then "(3)".
        // The base is shortened so that the name with its suffix stays within 31 characters.
        for (int n = 2; used.contains(name, Qt::CaseInsensitive); ++n) {
            const QString suffix = QStringLiteral(" (%1)").arg(n);
            name = base.left(kSheetNameMax - suffix.size()) + suffix;
        }
        used << name;
        // writeSheet is called before `&& ok`, so every later sheet is still written after one
        // fails.
        ok = writeSheet(book, formats, wp, name) && ok;
    }
    // The sheet added for an empty list gets the library's default name.
    if (pages.empty())
        workbook_add_worksheet(book, nullptr); // a workbook needs one sheet
    // Closing writes the file and frees the book and its formats. It happens even after a sheet
    // failed, so nothing is left open.
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        qCCritical(lcWorkbook) << "closing the workbook failed:" << lxw_strerror(closed);
        return std::nullopt;
    }
    if (!ok)
        return std::nullopt;
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(lcWorkbook) << "the workbook written cannot be read back:" << file.errorString();
        return std::nullopt;
    }
    // An empty QByteArray here means the read failed or the file was empty. Neither case is told
    // apart from success.
    return file.readAll();
}

} // namespace vigilo
