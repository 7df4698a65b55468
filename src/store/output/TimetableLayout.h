#pragma once

#include "store/model/SchoolYearDocument.h"
#include "store/files/Settings.h"

#include <QLine>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

namespace vigilo {

// The arithmetic of the timetable printout and its preview window. Kept free
// of widgets and painters so that every number can be checked directly.

enum class PaperOrientation { Portrait, Landscape };

// Round to nearest with halves to even, the rounding all printout measures
// use. Throws RangeError when the result does not fit an int.
int roundHalfEven(double value);

// --- preview window

// The part of a page that is printed: the columns up to the last one with a
// period number in row 0 (column 0 at least) and the rows up to the last one
// with a teacher in column 0 (row 1 at least).
struct UsedExtent {
    int cols = 1;
    int rows = 2;
    bool operator==(const UsedExtent &) const = default;
};
UsedExtent usedExtent(const PageGrid &page);

// The print settings are measured in units of a reference grid area of this
// size in portrait (turned in landscape); the preview grid stands for it.
inline constexpr int kReferenceShortSide = 283;
inline constexpr int kReferenceLongSide = 380;
// The preview keeps the proportions of a B5 sheet (mm).
inline constexpr int kB5ShortSide = 182;
inline constexpr int kB5LongSide = 257;

// The preview's width from the saved placement: a saved shape that does not
// match the printer's orientation is turned, its height becoming the width.
int turnedPreviewWidth(const PrintSettings &settings, PaperOrientation orientation);

// The preview's height for a width, so that it has the proportions of B5 in
// the given orientation.
int b5Height(int width, PaperOrientation orientation);

// Preview pixels per unit of the print settings.
struct PreviewScale {
    float x = 1;
    float y = 1;
};
PreviewScale previewScale(int gridWidth, int gridHeight, PaperOrientation orientation);

// The preview grid's measures for the values of the three spin boxes.
struct PreviewMeasures {
    int colWidth = 0;      // every column...
    int firstColWidth = 0; // ...but the name column, scaled from the main grid's
    int rowHeight = 0;
    int fontPoints = 0;
    bool operator==(const PreviewMeasures &) const = default;
};
PreviewMeasures previewMeasures(PreviewScale scale, int fontSize, int cellWidth, int cellHeight,
                                int mainFirstColWidth);

// --- fitting the table to the paper

// The range of the column width and row height settings.
inline constexpr int kMinCellSize = 10;
inline constexpr int kMaxCellSize = 100;
// Narrower period columns than this (in setting units, about 13 mm on A4)
// are worth turning the paper for.
inline constexpr int kMinFittedCellWidth = 20;

// The widest column width setting at which the name column and `periods`
// period columns of the preview grid, with their lines, fit its width; the
// grid's width is the paper's printable width. kMinCellSize when even that
// is too wide; nullopt without period columns.
std::optional<int> fittingCellWidth(int gridWidth, PaperOrientation orientation, int periods, int mainFirstColWidth,
                                    int lineWidth);

// Landscape when the period columns would get narrower than
// kMinFittedCellWidth across portrait paper; otherwise `current`: a page
// turned by the teacher stays turned.
PaperOrientation fittingOrientation(int periods, int mainFirstColWidth, PaperOrientation current);

struct PrintArea;
// The highest row height setting up to `current` at which `rows` rows of a
// preview grid of the given size print above the page's bottom margin
// (as wide as the top one) on area; kMinCellSize when none does.
int fittingCellHeight(int current, int rows, int gridWidth, int gridHeight, PaperOrientation orientation,
                      int lineWidth, const PrintArea &area);

// Character height of a cell text: a text whose CP932 bytes times the width
// of "M" do not fit its column gets the height at which its characters,
// two bytes to a full-width one, share the column's width. Other texts keep
// the normal height, and so does a text whose fitted height would be larger.
int fittedPixelHeight(int colWidth, int textBytes, int mWidth, int normalPixelHeight);

// --- printout

// The trimmed preview grid as it is measured on screen.
struct TimetableSource {
    int cols = 1;
    int rows = 2;
    std::vector<QString> texts; // row by row, cols per row
    int firstColWidth = 0;      // column 0
    int colWidth = 0;           // column 1; every period column has this width
    int rowHeight = 0;          // row 0; every row has this height
    int lineWidth = 1;
    int gridWidth = 0;          // the whole preview grid, in screen pixels
    int fontPixelHeight = 0;    // the preview grid's font
    int mWidth = 0;             // width of "M" in that font
    DayCaptions dates;          // captions of exam days 1..3

    QString text(int col, int row) const { return texts.at(std::size_t(row * cols + col)); }
};

// The printable area of the page and the frame the millimetre measures are
// taken from (device pixels).
struct PrintArea {
    int width = 0;
    int height = 0;
    double pixelsPerMmX = 0;
    double pixelsPerMmY = 0;
    int offsetX = 0;
    int offsetY = 0;
};

// The area of a page of the given printable size and resolution (dots per
// inch), its origin the 10 mm margin at the top left.
PrintArea timetablePrintArea(int width, int height, int dpiX, int dpiY);

// The page margin at the top left of the printable area, and where the
// title, the dates and the table start below it (mm).
inline constexpr double kTimetableMarginMm = 10;
inline constexpr double kTitleTopMm = 0;
inline constexpr double kTitleSizeMm = 10;
inline constexpr double kDatesTopMm = 20;
inline constexpr double kDateSizeMm = 6;
inline constexpr double kTableTopMm = 30;

// The rules of the table by weight: the frame, the lines under the header
// rows and between days, and the others.
enum class RuleWeight { Frame, Section, Inner };
// Their widths on paper (mm).
inline constexpr double kFrameRuleMm = 0.5;
inline constexpr double kSectionRuleMm = 0.3;
inline constexpr double kInnerRuleMm = 0.1;

// A rule's pen width in device pixels: its width in millimetres at the
// device's resolution, but at least one pixel, and each weight at least a
// pixel wider than the next lighter one, so that a coarse device (a screen)
// still tells the three apart.
int rulePenPixels(RuleWeight weight, double pixelsPerMm);

struct RuleLine {
    QLine line;
    int penWidth = 1;
    RuleWeight weight = RuleWeight::Inner;
};

// A text centred between x1 and x2 with its top at top; all in mm from the
// frame's origin, size the character height in mm.
struct CentredText {
    QString text;
    double x1 = 0;
    double x2 = 0;
    double top = 0;
    double size = 0;
};

struct TimetableDrawing {
    QRect headerShade;              // the two header rows
    QRect nameShade;                // the name column below them; empty without teachers
    std::vector<RuleLine> lines;    // horizontal first, then vertical
    std::vector<CentredText> cells; // non-empty cells, column by column
    std::vector<double> dayEdges;   // day starts, then the right edge (mm)
    std::vector<CentredText> dates; // over their days
    int rowsCut = 0;                // rows whose bottom lies below the page
    int colsCut = 0;                // columns whose right edge lies past the page
};

// Lays the table out on the printed page: the preview grid's full width
// spans the printable width between the two margins.
TimetableDrawing layoutTimetable(const TimetableSource &source, const PrintArea &area);

} // namespace vigilo
