/*
 * Computes the measures of the timetable preview and the drawing that prints it. Helpers turn
 * screen settings into preview cell sizes, search for the largest cell width or height that fits,
 * and pick pen widths. layoutTimetable scales the preview grid onto the print area through
 * TableGeometry. addShadesAndLines then records the rules, shades and day edges, addCellTexts
 * places the texts in millimetres, and the dates are laid over the days found. All rounding goes
 * through roundHalfEven, which throws RangeError on values that are not finite or do not fit an
 * int.
 */
#include "store/output/TimetableLayout.h"

#include "store/files/Cp932.h"

#include <algorithm>
#include <cfenv>
#include <climits>
#include <cmath>

namespace vigilo {

namespace {

const QString kFirstPeriod = QStringLiteral("１");

} // namespace

int roundHalfEven(double value)
{
    if (!std::isfinite(value))
        throw RangeError();
    // rint follows the current rounding mode, which is to-nearest-even unless
    // someone changed it; nearbyint would too, so say it outright.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::rint(value);
    // Restores the caller's rounding mode.
    std::fesetround(saved);
    if (r < double(INT_MIN) || r > double(INT_MAX))
        throw RangeError();
    return int(r);
}

UsedExtent usedExtent(const PageGrid &page)
{
    // Scans row 0 from the right for its last text, and column 0 from the bottom down to row 1, so
    // the extent is always at least one column and two rows. For example, a last caption in column
    // 9 gives 10 columns.
    int lastCol = kCols - 1;
    while (lastCol > 0 && page[0][lastCol].isEmpty())
        --lastCol;
    int lastRow = kRows - 1;
    while (lastRow > 1 && page[lastRow][0].isEmpty())
        --lastRow;
    return {lastCol + 1, lastRow + 1};
}

int turnedPreviewWidth(const PrintSettings &s, PaperOrientation orientation)
{
    // Gives the shorter preview side for portrait and the longer one for landscape; on equal sides
    // it gives the height.
    const bool matches = orientation == PaperOrientation::Portrait ? s.PreviewHeight > s.PreviewWidth
                                                                   : s.PreviewHeight < s.PreviewWidth;
    return matches ? s.PreviewWidth : s.PreviewHeight;
}

int b5Height(int width, PaperOrientation orientation)
{
    const double ratio = orientation == PaperOrientation::Portrait ? double(kB5LongSide) / kB5ShortSide
                                                                   : double(kB5ShortSide) / kB5LongSide;
    return roundHalfEven(width * ratio + 0.5);
}

PreviewScale previewScale(int gridWidth, int gridHeight, PaperOrientation orientation)
{
    const bool portrait = orientation == PaperOrientation::Portrait;
    // Each axis is scaled against the reference side that lies along it on paper.
    const float across = portrait ? kReferenceShortSide : kReferenceLongSide;
    const float down = portrait ? kReferenceLongSide : kReferenceShortSide;
    return {float(gridWidth) / across, float(gridHeight) / down};
}

PreviewMeasures previewMeasures(PreviewScale scale, int fontSize, int cellWidth, int cellHeight,
                                int mainFirstColWidth)
{
    PreviewMeasures m;
    m.colWidth = roundHalfEven(double(cellWidth * scale.x));
    m.firstColWidth = roundHalfEven(double(mainFirstColWidth * scale.x));
    m.rowHeight = roundHalfEven(double(cellHeight * scale.y));
    // abs keeps the font size positive whatever the sign of fontSize or the scale.
    m.fontPoints = std::abs(roundHalfEven(double(fontSize * scale.y)));
    return m;
}

std::optional<int> fittingCellWidth(int gridWidth, PaperOrientation orientation, int periods, int mainFirstColWidth,
                                    int lineWidth)
{
    if (periods <= 0)
        return std::nullopt;
    // The measures as the preview grid gets them; the height plays no part.
    const PreviewScale scale = previewScale(gridWidth, 1, orientation);
    // Counts down from kMaxCellSize to the first width whose columns fit. The loop stops above
    // kMinCellSize, so kMinCellSize is returned even when it does not fit.
    for (int width = kMaxCellSize; width > kMinCellSize; --width) {
        const PreviewMeasures m = previewMeasures(scale, 1, width, 1, mainFirstColWidth);
        // Each period column adds its own width and one line.
        if (m.firstColWidth + periods * (m.colWidth + lineWidth) <= gridWidth)
            return width;
    }
    return kMinCellSize;
}

PaperOrientation fittingOrientation(int periods, int mainFirstColWidth, PaperOrientation current)
{
    // Integer division: when the reference short side, less the first column, leaves under
    // kMinFittedCellWidth per period, landscape is chosen. Otherwise the current orientation
    // stays, so this never switches back to portrait.
    if (periods > 0 && (kReferenceShortSide - mainFirstColWidth) / periods < kMinFittedCellWidth)
        return PaperOrientation::Landscape;
    return current;
}

int fittingCellHeight(int current, int rows, int gridWidth, int gridHeight, PaperOrientation orientation,
                      int lineWidth, const PrintArea &area)
{
    if (gridWidth <= 0 || rows <= 0)
        return std::clamp(current, kMinCellSize, kMaxCellSize);
    // As layoutTimetable scales the preview grid onto the paper.
    const double scale = double(area.width - 2 * area.offsetX) / gridWidth;
    const PreviewScale preview = previewScale(gridWidth, gridHeight, orientation);
    const int line = roundHalfEven(lineWidth * scale);
    const int top = area.offsetY + roundHalfEven(kTableTopMm * area.pixelsPerMmY);
    const int limit = area.height - area.offsetY;
    // The search starts at the current height, so a fitted height never grows.
    for (int height = std::min(current, kMaxCellSize); height > kMinCellSize; --height) {
        const int row = roundHalfEven(previewMeasures(preview, 1, 1, height, 0).rowHeight * scale);
        // The rows plus the rows - 1 lines between them must end above the bottom margin.
        if (top + rows * row + (rows - 1) * line <= limit)
            return height;
    }
    return kMinCellSize;
}

int fittedPixelHeight(int colWidth, int textBytes, int mWidth, int normalPixelHeight)
{
    if (textBytes <= 0 || colWidth >= textBytes * mWidth)
        return normalPixelHeight;
    // At least one pixel: a zero height would mean "the default size".
    const int fitted = std::max(1, roundHalfEven(double(colWidth) / textBytes * 2));
    return std::min(fitted, normalPixelHeight);
}

int rulePenPixels(RuleWeight weight, double pixelsPerMm)
{
    // Each weight is at least one pixel wider than the one below it, so Inner, Section and Frame
    // stay apart even when their millimetres round to the same pixels.
    const int inner = std::max(1, roundHalfEven(kInnerRuleMm * pixelsPerMm));
    if (weight == RuleWeight::Inner)
        return inner;
    const int section = std::max(inner + 1, roundHalfEven(kSectionRuleMm * pixelsPerMm));
    if (weight == RuleWeight::Section)
        return section;
    return std::max(section + 1, roundHalfEven(kFrameRuleMm * pixelsPerMm));
}

PrintArea timetablePrintArea(int width, int height, int dpiX, int dpiY)
{
    PrintArea a;
    a.width = width;
    a.height = height;
    a.pixelsPerMmX = dpiX / 25.4;
    a.pixelsPerMmY = dpiY / 25.4;
    a.offsetX = roundHalfEven(kTimetableMarginMm * a.pixelsPerMmX);
    a.offsetY = roundHalfEven(kTimetableMarginMm * a.pixelsPerMmY);
    return a;
}

namespace {

// The main grid scaled to the paper. Line j runs left of column j and line i
// above row i, counted from the table's corner. Every line, shade and cell
// box ends on these, so that the frame closes and nothing sticks out however
// far the scale blows the grid's line width up (1200 dpi makes it half a
// millimetre).
struct TableGeometry {
    int cols = 0;
    int rows = 0;
    double scale = 0;    // printer pixels per screen pixel
    int firstColWidth = 0;
    int colWidth = 0;
    int rowHeight = 0;
    int lineWidth = 0;
    int tableTop = 0;    // from the print area's top, in printer pixels
    int left = 0;        // the table's corner on the page
    int top = 0;

    // The scale maps the preview grid's width onto the print area's width less both margins. Each
    // measure is rounded once, so sums of them line up exactly.
    TableGeometry(const TimetableSource &src, const PrintArea &area)
        : cols(src.cols), rows(src.rows), scale(double(area.width - 2 * area.offsetX) / src.gridWidth),
          firstColWidth(roundHalfEven(src.firstColWidth * scale)), colWidth(roundHalfEven(src.colWidth * scale)),
          rowHeight(roundHalfEven(src.rowHeight * scale)), lineWidth(roundHalfEven(src.lineWidth * scale)),
          tableTop(roundHalfEven(kTableTopMm * area.pixelsPerMmY)), left(area.offsetX), top(area.offsetY + tableTop)
    {
    }
    int colLeft(int j) const
    {
        if (j == 0)
            return 0;
        if (j == 1)
            return firstColWidth + lineWidth;
        // For example, with firstColWidth 100, colWidth 50 and lineWidth 2, colLeft(1) is 102 and
        // colLeft(3) is 100 + 2 + 2·50 + 2 = 204.
        return firstColWidth + lineWidth + (j - 1) * colWidth + (j - 2) * lineWidth;
    }
    // With rowHeight 30 and lineWidth 2, rowTop(1) is 30 and rowTop(2) is 62; rowTop(0) comes out
    // as -2.
    int rowTop(int i) const { return i * rowHeight + (i - 1) * lineWidth; }
    int right() const { return left + colLeft(cols); }
    int bottom() const { return top + rowTop(rows); }
};

void addShadesAndLines(TimetableDrawing &d, const TimetableSource &src, const PrintArea &area,
                       const TableGeometry &t)
{
    // The header shade covers rows 0 and 1; the corners are inclusive, hence the - 1.
    d.headerShade = QRect(QPoint(t.left, t.top + t.rowTop(0)), QPoint(t.right() - 1, t.top + t.rowTop(2) - 1));
    // The name shade covers column 0 from row 2 down, and exists only when there are teacher rows.
    if (t.rows > 2)
        d.nameShade = QRect(QPoint(t.left, t.top + t.rowTop(2)), QPoint(t.left + t.colLeft(1) - 1, t.bottom() - 1));

    for (int i = 0; i <= t.rows; ++i) {
        const int y = t.top + t.rowTop(i);
        const RuleWeight weight = (i == 0 || i == t.rows) ? RuleWeight::Frame
                                  : i == 2                 ? RuleWeight::Section
                                                           : RuleWeight::Inner;
        d.lines.push_back({QLine(t.left, y, t.right(), y), rulePenPixels(weight, area.pixelsPerMmX), weight});
        // Counts the rule lines that fall below the paper's height.
        if (i > 0 && y > area.height)
            ++d.rowsCut;
    }
    for (int j = 0; j <= t.cols; ++j) {
        const int x = t.left + t.colLeft(j);
        RuleWeight weight = RuleWeight::Inner;
        if (j == 0 || j == t.cols) {
            weight = RuleWeight::Frame;
        } else if (src.text(j, 0) == kFirstPeriod) {
            weight = RuleWeight::Section;
            if (d.dayEdges.size() < std::size_t(kDays))
                d.dayEdges.push_back(t.colLeft(j) / area.pixelsPerMmX);
        }
        d.lines.push_back({QLine(x, t.top + t.rowTop(0), x, t.bottom()), rulePenPixels(weight, area.pixelsPerMmX),
                           weight});
        if (j > 0 && x > area.width)
            ++d.colsCut;
    }
    // The right frame is always added last, so dayEdges holds one more entry than the days found.
    d.dayEdges.push_back(t.colLeft(t.cols) / area.pixelsPerMmX);
}

// Cell texts in millimetres; a text wider than its column gets a smaller
// size, as the screen's fitted font does.
void addCellTexts(TimetableDrawing &d, const TimetableSource &src, const PrintArea &area, const TableGeometry &t)
{
    // The preview font's pixel height, scaled to printer pixels and turned into millimetres.
    const double fontMm = std::abs(src.fontPixelHeight * t.scale / area.pixelsPerMmY);
    for (int j = 0; j < t.cols; ++j) {
        const double x1 = t.colLeft(j) / area.pixelsPerMmX;
        const double x2 = t.colLeft(j + 1) / area.pixelsPerMmX;
        for (int i = 0; i < t.rows; ++i) {
            const QString text = src.text(j, i);
            if (text.isEmpty())
                continue;
            // Positions are in millimetres from the table's left edge and from the print area's
            // top.
            const double y1 = (t.tableTop + t.rowTop(i)) / area.pixelsPerMmY;
            const double y2 = (t.tableTop + t.rowTop(i + 1)) / area.pixelsPerMmY;
            const int bytes = Cp932Length(text);
            double size = fontMm;
            // A text wider than its column, measured as its CP932 bytes times the scaled mWidth,
            // gets two millimetres of height per millimetre of column per byte, as
            // fittedPixelHeight does.
            if (x2 - x1 < bytes * src.mWidth * t.scale / area.pixelsPerMmX)
                size = std::min(size, (x2 - x1) / bytes * 2);
            // The text is centred vertically in its row.
            d.cells.push_back({text, x1, x2, y1 + ((y2 - y1) - size) / 2, size});
        }
    }
}

} // namespace

TimetableDrawing layoutTimetable(const TimetableSource &src, const PrintArea &area)
{
    checkRange(src.cols, 1, kCols);
    checkRange(src.rows, 2, kRows);
    // texts must hold exactly one string per cell of the cols × rows grid.
    if (src.texts.size() != std::size_t(src.cols * src.rows) || src.gridWidth <= 0
        || area.pixelsPerMmX <= 0 || area.pixelsPerMmY <= 0)
        throw RangeError();

    const TableGeometry table(src, area);
    TimetableDrawing d;
    addShadesAndLines(d, src, area, table);
    addCellTexts(d, src, area, table);
    // The dates stand over the days found among the column lines.
    for (std::size_t day = 0; day + 1 < d.dayEdges.size(); ++day) {
        const QString &caption = src.dates[day];
        if (!caption.isEmpty())
            d.dates.push_back({caption, d.dayEdges[day], d.dayEdges[day + 1], kDatesTopMm, kDateSizeMm});
    }
    return d;
}

} // namespace vigilo
