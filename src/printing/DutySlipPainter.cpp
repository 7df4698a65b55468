/*
 * Lays out and draws duty slips four to a sheet. The paper is split at its middle into quarters.
 * Each slip is as wide and as tall as the shorter distance from the middle to the device edges.
 * slipFrame shifts a PrintFrame so that a slip's coordinates start at its own top-left corner.
 * drawCutLines is called once per sheet and draw once per slip. draw paints the heading, the
 * optional replacement mark, the name box, the list from lines() and a footer with the total and
 * the legend.
 */
#include "printing/DutySlipPainter.h"

#include "store/output/DutySlips.h"

#include <QPageLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace vigilo {

namespace {

const QString kMincho = QStringLiteral("ＭＳ 明朝");
const QString kGothic = QStringLiteral("ＭＳ ゴシック");
const QString kHeading = QStringLiteral("個人別監督表");

// The lengths below are millimetres within one slip, passed to that slip's frame.
constexpr float kMargin = 6.0f;
constexpr float kHeadingTop = 5.5f;
constexpr float kHeadingSize = 3.5f;
constexpr float kNameBoxTop = 11.0f;
constexpr float kNameBoxBottom = 24.0f;
constexpr float kNameTop = 13.5f;
constexpr float kNameSize = 7.0f;
constexpr float kTextSize = 4.5f;
constexpr float kTextDrop = 0.6f;       // text top below its line's top
constexpr float kDayRuleDrop = 5.5f;    // the rule under a day's date
// X positions of the period, subject and place columns of an entry line.
constexpr float kPeriodX = 10.0f;
constexpr float kSubjectX = 28.0f;
constexpr float kPlaceX = 52.0f;
constexpr float kBoxLine = 0.5f;
constexpr float kRuleLine = 0.2f;
constexpr float kCutLine = 0.2f;
// Cut lines are drawn as dashes in millimetres, so that they show as dashes
// at any printer resolution (a dash pen is a few device pixels long).
constexpr float kCutDash = 3.0f;
// A dash plus a gap is 5 mm, so the pattern repeats every 5 mm along each cut line.
constexpr float kCutGap = 2.0f;
constexpr float kTotalDrop = 3.0f;
constexpr float kLegendDrop = 9.5f;  // the marks' legend under the total
constexpr float kLegendSize = 2.5f;
const QString kReplacementMark = QStringLiteral("差し替え");
// Space kept so that the mark ends at the right margin. It takes each full-width character as
// kHeadingSize wide.
constexpr float kReplacementWidth = 4 * kHeadingSize; // four full-width characters

} // namespace

std::vector<DutySlipPainter::Line> DutySlipPainter::lines(const DutySlip &slip, float listHeight)
{
    // Each day gives a heading line followed by one line per entry.
    std::vector<Line> all;
    for (const SlipDay &day : slip.days) {
        all.push_back({Line::Day, day.heading(slip.withTests), {}, {}});
        for (const SlipEntry &e : day.entries)
            all.push_back({Line::Entry, e.period + QStringLiteral("校時"), e.subject, e.placeText(slip.withGrade)});
    }
    // Only a slip with no days at all gets the single "no duty" line. A day with no entries still
    // shows its heading.
    if (all.empty())
        return {{Line::Nothing, QStringLiteral("監督はありません。"), {}, {}}};

    // The count of lines that fit is truncated and is at least 1. For example, a 60 mm list fits
    // 10 lines, so 14 lines become the first 9 plus a "ほか n 件" line.
    const auto fit = static_cast<size_t>(std::max(1.0f, listHeight / kLineHeight));
    if (all.size() <= fit)
        return all;
    // Leaves room for the "more" line. When fit is 1, no list line is kept and only the "more"
    // line remains.
    all.resize(fit - 1);
    // Only entry lines count as shown, so day headings do not reduce n.
    int shown = 0;
    for (const Line &l : all)
        shown += l.kind == Line::Entry ? 1 : 0;
    all.push_back({Line::More, QStringLiteral("ほか %1 件").arg(slip.entryCount() - shown), {}, {}});
    return all;
}

QPointF DutySlipPainter::paperMiddle(const QPaintDevice &device)
{
    return PrintFrame::paperMiddle(device);
}

float DutySlipPainter::slipWidth(const QPaintDevice &device)
{
    const PrintFrame f = PrintFrame::forDevice(device);
    const double middle = paperMiddle(device).x();
    // Taking the nearer side keeps all four slips the same size and inside both edges.
    return float(std::min(middle, device.width() / f.pixelsPerMmX - middle));
}

float DutySlipPainter::slipHeight(const QPaintDevice &device)
{
    const PrintFrame f = PrintFrame::forDevice(device);
    const double middle = paperMiddle(device).y();
    return float(std::min(middle, device.height() / f.pixelsPerMmY - middle));
}

PrintFrame DutySlipPainter::slipFrame(const QPaintDevice &device, int index)
{
    PrintFrame f = PrintFrame::forDevice(device);
    const QPointF middle = paperMiddle(device);
    // The middle and the slip size are rounded to device pixels before the offsets are set.
    const int middleX = int(std::lround(middle.x() * f.pixelsPerMmX));
    const int middleY = int(std::lround(middle.y() * f.pixelsPerMmY));
    const int width = int(std::lround(slipWidth(device) * f.pixelsPerMmX));
    const int height = int(std::lround(slipHeight(device) * f.pixelsPerMmY));
    // Each slip against the cut lines' far side of its quarter, so that the
    // four are the same size and the cuts lie between them.
    f.offsetX = index % 2 == 0 ? middleX - width : middleX;
    // Indices 0 and 1 form the top row and 2 and 3 the bottom row; an even index is on the left.
    // So slip 3 starts exactly at the middle point.
    f.offsetY = index / 2 % 2 == 0 ? middleY - height : middleY;
    return f;
}

void DutySlipPainter::drawCutLines(QPainter &painter)
{
    const QPaintDevice &device = *painter.device();
    const PrintFrame f = PrintFrame::forDevice(device);
    // Size of the whole device in mm, the length the cut lines run.
    const float w = float(device.width() / f.pixelsPerMmX);
    const float h = float(device.height() / f.pixelsPerMmY);
    const QPointF middle = paperMiddle(device);
    const float mx = float(middle.x());
    const float my = float(middle.y());
    painter.setPen(Qt::black);
    // The last dash is clipped at the edge.
    for (float y = 0; y < h; y += kCutDash + kCutGap)
        f.lineAt(painter, Qt::SolidLine, mx, y, mx, std::min(y + kCutDash, h), kCutLine);
    for (float x = 0; x < w; x += kCutDash + kCutGap)
        f.lineAt(painter, Qt::SolidLine, x, my, std::min(x + kCutDash, w), my, kCutLine);
}

void DutySlipPainter::draw(QPainter &painter, int index, const DutySlip &slip, const QString &caption)
{
    const QPaintDevice &device = *painter.device();
    // The slip's own frame, so every coordinate below is relative to the slip.
    const PrintFrame f = slipFrame(device, index);
    const float w = slipWidth(device);
    const float h = slipHeight(device);
    QPainter &p = painter;
    p.setPen(Qt::black);

    // A non-empty caption follows the heading after a full-width space.
    f.textAt(p, kGothic, caption.isEmpty() ? kHeading : kHeading + QStringLiteral("　") + caption, kMargin,
             kHeadingTop, kHeadingSize);
    // At the right end of the heading line.
    if (slip.replacement)
        f.textAt(p, kGothic, kReplacementMark, w - kMargin - kReplacementWidth, kHeadingTop, kHeadingSize);
    f.roundBoxAt(p, Qt::SolidLine, kMargin, kNameBoxTop, w - kMargin, kNameBoxBottom, kBoxLine);
    f.textCentred(p, kMincho, slip.teacher + QStringLiteral("　先生"), kMargin, w - kMargin, kNameTop, kNameSize);

    // The footer is reserved at the bottom, and lines() receives only the height above it, so the
    // list never runs into the total.
    const float footerTop = h - kFooterHeight;
    float y = kListTop;
    // Every kind of line advances by kLineHeight, the same step lines() used to count what fits.
    for (const Line &l : lines(slip, footerTop - kListTop)) {
        switch (l.kind) {
        case Line::Day:
            f.textAt(p, kGothic, l.first, kMargin, y + kTextDrop, kTextSize);
            f.lineAt(p, Qt::SolidLine, kMargin, y + kDayRuleDrop, w - kMargin, y + kDayRuleDrop, kRuleLine);
            break;
        case Line::Entry:
            f.textAt(p, kMincho, l.first, kPeriodX, y + kTextDrop, kTextSize);
            f.textAt(p, kMincho, l.subject, kSubjectX, y + kTextDrop, kTextSize);
            f.textAt(p, kMincho, l.place, kPlaceX, y + kTextDrop, kTextSize);
            break;
        case Line::More:
        case Line::Nothing:
            f.textAt(p, kMincho, l.first, kPeriodX, y + kTextDrop, kTextSize);
            break;
        }
        y += kLineHeight;
    }
    f.lineAt(p, Qt::SolidLine, kMargin, footerTop, w - kMargin, footerTop, kRuleLine);
    f.textAt(p, kGothic, SlipTotalText(slip), kMargin, footerTop + kTotalDrop, kTextSize);
    // A bare × or 休 would puzzle a teacher new to the school.
    const QString legend = SlipMarkLegend(slip);
    // The legend line is drawn only when the slip has marks to explain.
    if (!legend.isEmpty())
        f.textAt(p, kGothic, legend, kMargin, footerTop + kLegendDrop, kLegendSize);
}

} // namespace vigilo
