/*
 * Turns a timetable page and the print settings into sizes for a preview and drawing commands for
 * a printed page. Every scaled value goes through roundHalfEven, which throws RangeError when the
 * result is not finite or does not fit an int. The preview is sized from the used extent of the
 * page against a reference sheet. The print path takes a PrintArea, built from the device's dpi
 * and a fixed margin, into layoutTimetable. That call scales the grid by one factor and emits
 * lines, shades, cell texts and day captions, with positions measured in millimetres from the
 * table's corner.
 */
#include "store/TimetableLayout.h"

#include "store/Cp932.h"

#include <cfenv>
#include <climits>
#include <cmath>

namespace vigilo {

namespace {

// A row-0 cell holding this text starts a new day.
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
    std::fesetround(saved);
    // The range is checked after rounding, so 2147483647.4 still fits.
    if (r < double(INT_MIN) || r > double(INT_MAX))
        throw RangeError();
    return int(r);
}

UsedExtent usedExtent(const PageGrid &page)
{
    int lastCol = kCols - 1;
    // Empty trailing header cells in row 0 and empty name cells in column 0 are dropped. Column 0
    // and rows 0 and 1 always stay, so the extent is at least 1 by 2.
    while (lastCol > 0 && page[0][lastCol].isEmpty())
        --lastCol;
    int lastRow = kRows - 1;
    while (lastRow > 1 && page[lastRow][0].isEmpty())
        --lastRow;
    return {lastCol + 1, lastRow + 1};
}

int turnedPreviewWidth(const PrintSettings &s, PaperOrientation orientation)
{
    // For a 300 by 600 preview, portrait gives 300 and landscape gives 600; equal sides never
    // match.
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
    m.fontPoints = std::abs(roundHalfEven(double(fontSize * scale.y)));
    return m;
}

int fittedPixelHeight(int colWidth, int textBytes, int mWidth, int normalPixelHeight)
{
    // The text fits when the column holds textBytes times mWidth. For example, colWidth 30, 20
    // bytes and mWidth 2 give round(3.0), which is 3, capped by the normal height.
    if (textBytes <= 0 || colWidth >= textBytes * mWidth)
        return normalPixelHeight;
    // At least one pixel: a zero height would mean "the default size".
    const int fitted = std::max(1, roundHalfEven(double(colWidth) / textBytes * 2));
    return std::min(fitted, normalPixelHeight);
}

PrintArea timetablePrintArea(int width, int height, int dpiX, int dpiY)
{
    PrintArea a;
    a.width = width;
    a.height = height;
    // 600 dpi gives about 23.6 pixels per millimetre.
    a.pixelsPerMmX = dpiX / 25.4;
    a.pixelsPerMmY = dpiY / 25.4;
    a.offsetX = roundHalfEven(kTimetableMarginMm * a.pixelsPerMmX);
    a.offsetY = roundHalfEven(kTimetableMarginMm * a.pixelsPerMmY);
    return a;
}

TimetableDrawing layoutTimetable(const TimetableSource &src, const PrintArea &area)
{
    checkRange(src.cols, 1, kCols);
    checkRange(src.rows, 2, kRows);
    // texts holds one entry per cell, cols times rows; a zero grid width or density would be
    // divided by below.
    if (src.texts.size() != std::size_t(src.cols * src.rows) || src.gridWidth <= 0
        || area.pixelsPerMmX <= 0 || area.pixelsPerMmY <= 0)
        throw RangeError();

    const int C = src.cols;
    const int R = src.rows;
    // Width 4960, offsets 236 and gridWidth 1000 give k = 4488 / 1000 = 4.488.
    const double k = double(area.width - 2 * area.offsetX) / src.gridWidth;
    const int c0 = roundHalfEven(src.firstColWidth * k);
    const int c = roundHalfEven(src.colWidth * k);
    const int h = roundHalfEven(src.rowHeight * k);
    const int g = roundHalfEven(src.lineWidth * k);
    const int T = roundHalfEven(kTableTopMm * area.pixelsPerMmY);
    const int left = area.offsetX;
    const int top = area.offsetY + T;

    // Line j left of column j and line i above row i, from the table's
    // corner. Every line, shade and cell box ends on these, so that the
    // frame closes and nothing sticks out however far k blows the grid's
    // line width up (1200 dpi makes it half a millimetre).
    const auto colLeft = [&](int j) {
        if (j == 0)
            return 0;
        if (j == 1)
            return c0 + g;
        // With c0 100, c 50 and g 2, columns 0 to 3 start at 0, 102, 152 and 204.
        return c0 + g + (j - 1) * c + (j - 2) * g;
    };
    // With h 20 and g 2, rows 0 to 2 start at -2, 20 and 42.
    const auto rowTop = [&](int i) { return i * h + (i - 1) * g; };
    const int right = left + colLeft(C);
    const int bottom = top + rowTop(R);

    TimetableDrawing d;
    d.headerShade = QRect(QPoint(left, top + rowTop(0)), QPoint(right - 1, top + rowTop(2) - 1));
    if (R > 2)
        d.nameShade = QRect(QPoint(left, top + rowTop(2)), QPoint(left + colLeft(1) - 1, bottom - 1));

    for (int i = 0; i <= R; ++i) {
        const int y = top + rowTop(i);
        // The outer pen is used for the frame, the section pen for the line under the two header
        // rows, and the inner pen elsewhere.
        const int pen = (i == 0 || i == R) ? kOuterPen : i == 2 ? kSectionPen : kInnerPen;
        d.lines.push_back({QLine(left, y, right, y), pen});
        if (i > 0 && y > area.height)
            ++d.rowsCut;
    }
    for (int j = 0; j <= C; ++j) {
        const int x = left + colLeft(j);
        int pen = kInnerPen;
        if (j == 0 || j == C) {
            pen = kOuterPen;
        } else if (src.text(j, 0) == kFirstPeriod) {
            pen = kSectionPen;
            // At most kDays edges come from first-period columns; the closing edge appended after
            // the loop can make kDays + 1.
            if (d.dayEdges.size() < std::size_t(kDays))
                d.dayEdges.push_back(colLeft(j) / area.pixelsPerMmX);
        }
        d.lines.push_back({QLine(x, top + rowTop(0), x, bottom), pen});
        if (j > 0 && x > area.width)
            ++d.colsCut;
    }
    d.dayEdges.push_back(colLeft(C) / area.pixelsPerMmX);

    const double fontMm = std::abs(src.fontPixelHeight * k / area.pixelsPerMmY);
    for (int j = 0; j < C; ++j) {
        const double x1 = colLeft(j) / area.pixelsPerMmX;
        const double x2 = colLeft(j + 1) / area.pixelsPerMmX;
        for (int i = 0; i < R; ++i) {
            const QString text = src.text(j, i);
            if (text.isEmpty())
                continue;
            const double y1 = (T + rowTop(i)) / area.pixelsPerMmY;
            const double y2 = (T + rowTop(i + 1)) / area.pixelsPerMmY;
            const int bytes = Cp932Length(text);
            double size = fontMm;
            // Text wider than its cell shrinks to cell width / bytes × 2 mm, the same rule as
            // fittedPixelHeight, and is then centred vertically.
            if (x2 - x1 < bytes * src.mWidth * k / area.pixelsPerMmX)
                size = std::min(size, (x2 - x1) / bytes * 2);
            d.cells.push_back({text, x1, x2, y1 + ((y2 - y1) - size) / 2, size});
        }
    }

    // Each caption spans from its day's edge to the next one, and empty captions are skipped.
    for (std::size_t day = 0; day + 1 < d.dayEdges.size(); ++day) {
        const QString &caption = src.dates[day];
        if (!caption.isEmpty())
            d.dates.push_back({caption, d.dayEdges[day], d.dayEdges[day + 1], kDatesTopMm, kDateSizeMm});
    }
    return d;
}

} // namespace vigilo
