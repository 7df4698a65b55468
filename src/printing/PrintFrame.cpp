/*
 * Converts a printout's millimetre layout into device pixels and draws text, boxes and lines at
 * those positions. A frame takes pixels per mm on each axis from the device's logical DPI. Callers
 * may set a scale and an offset, applied as mm × pixels per mm × scale + offset. Every conversion
 * goes through roundToDevice, so positions, font sizes and pen widths are whole pixels, rounded
 * half to even. Text is placed by its top, using metrics of the painter's own device, so measured
 * widths match what is drawn.
 */
#include "printing/PrintFrame.h"

#include "store/model/VigiloError.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPageLayout>
#include <QPrinter>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

namespace vigilo {

namespace {
constexpr double kMmPerInch = 25.4;
constexpr float kCornerEllipse = 10.0f; // mm, width and height of a rounded corner
}

// Rounds half to even: 2.5 gives 2 and 3.5 gives 4. Values beyond int, NaN and infinities throw
// RangeError, because the range test below is false for them.
int roundToDevice(double value)
{
    // nearbyint follows the current rounding mode, which is to-nearest-even
    // unless someone changed it; make sure of it.
    const int mode = std::fegetround();
    // The caller's rounding mode is restored afterwards, so other floating-point code is not
    // affected.
    if (mode != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    if (mode != FE_TONEAREST)
        std::fesetround(mode);
    if (!(r >= std::numeric_limits<int>::min() && r <= std::numeric_limits<int>::max()))
        throw RangeError();
    return static_cast<int>(r);
}

PrintFrame PrintFrame::forDevice(const QPaintDevice &device)
{
    PrintFrame f;
    // Example: a 600 dpi device gives 600 / 25.4 ≈ 23.62 pixels per mm.
    f.pixelsPerMmX = device.logicalDpiX() / kMmPerInch;
    f.pixelsPerMmY = device.logicalDpiY() / kMmPerInch;
    return f;
}

int PrintFrame::deviceX(float x) const
{
    // Example: 10 mm at 600 dpi with scale 1 and offset 0 is 236.2, which rounds to pixel 236.
    return roundToDevice(double(x) * pixelsPerMmX * scale + offsetX);
}

int PrintFrame::deviceY(float y) const
{
    return roundToDevice(double(y) * pixelsPerMmY * scale + offsetY);
}

int PrintFrame::fontPixels(float size) const
{
    // Sizes are measured vertically: a 5 mm font at 600 dpi is 118 pixels.
    return roundToDevice(double(size) * pixelsPerMmY * scale);
}

int PrintFrame::penPixels(float width) const
{
    return roundToDevice(double(width) * pixelsPerMmX * scale);
}

QFont PrintFrame::font(const QString &face, float size) const
{
    QFont f(face);
    // A pixel size of 0 or less is not a font; the smallest the device has.
    f.setPixelSize(std::max(1, fontPixels(size)));
    f.setKerning(false);
    return f;
}

void PrintFrame::drawText(QPainter &painter, const QFont &font, const QString &text, int x, int y,
                          const QColor &colour) const
{
    painter.setFont(font);
    // The caller's pen is restored after drawing, so the colour passed here does not leak out.
    const QPen old = painter.pen();
    painter.setPen(colour);
    // QPainter places text by its baseline; the layout gives the top.
    const QFontMetrics fm(font, painter.device());
    painter.drawText(QPoint(x, y + fm.ascent()), text);
    painter.setPen(old);
}

int PrintFrame::textWidth(QPainter &painter, const QFont &font, const QString &text) const
{
    return QFontMetrics(font, painter.device()).horizontalAdvance(text);
}

void PrintFrame::textAt(QPainter &painter, const QString &face, const QString &text, float x,
                        float y, float size, const QColor &colour) const
{
    drawText(painter, font(face, size), text, deviceX(x), deviceY(y), colour);
}

void PrintFrame::textCentred(QPainter &painter, const QString &face, const QString &text, float x1,
                             float x2, float y, float size, const QColor &colour) const
{
    const QFont f = font(face, size);
    const int w = textWidth(painter, f, text);
    // At scale 1 this is half of the column's pixel width left over by the text. Example: a 10–30
    // mm column at 600 dpi is 472.4 pixels; text 200 pixels wide gives h = 136 and x = 236.2 +
    // 136, which rounds to 372.
    const int h = roundToDevice(((double(x2) - double(x1)) * pixelsPerMmX - w) / 2 * scale);
    const int x = roundToDevice(double(x1) * pixelsPerMmX * scale + h + offsetX);
    drawText(painter, f, text, x, deviceY(y), colour);
}

void PrintFrame::titleCentred(QPainter &painter, const QString &face, const QString &text, float y,
                              float size, const QColor &colour) const
{
    const QFont f = font(face, size);
    const int w = textWidth(painter, f, text);
    // Centred on the device's whole pixel width; scale and offset do not shift it sideways.
    const int x = (painter.device()->width() - w) / 2;
    drawText(painter, f, text, x, deviceY(y), colour);
}

void PrintFrame::setBoxPen(QPainter &painter, Qt::PenStyle style, float width) const
{
    // Only the colour is kept from the current pen.
    QPen pen(painter.pen().color());
    pen.setStyle(style);
    pen.setWidth(penPixels(width));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    // Boxes are outlines only; any brush left on the painter would fill them.
    painter.setBrush(Qt::NoBrush);
}

void PrintFrame::boxAt(QPainter &painter, Qt::PenStyle style, float x1, float y1, float x2, float y2,
                       float width) const
{
    setBoxPen(painter, style, width);
    // Corners are rounded to whole pixels first, so boxes that share an edge in mm share the same
    // pixel line.
    painter.drawRect(QRectF(QPointF(deviceX(x1), deviceY(y1)), QPointF(deviceX(x2), deviceY(y2))));
}

void PrintFrame::roundBoxAt(QPainter &painter, Qt::PenStyle style, float x1, float y1, float x2,
                            float y2, float width) const
{
    setBoxPen(painter, style, width);
    // The 10 mm is the corner ellipse's full size; drawRoundedRect takes radii, hence the halving
    // below. At 600 dpi that is 236 pixels, a radius of 118.
    const int ellipseW = roundToDevice(double(kCornerEllipse) * pixelsPerMmX * scale);
    const int ellipseH = roundToDevice(double(kCornerEllipse) * pixelsPerMmY * scale);
    painter.drawRoundedRect(
        QRectF(QPointF(deviceX(x1), deviceY(y1)), QPointF(deviceX(x2), deviceY(y2))),
        ellipseW / 2.0, ellipseH / 2.0, Qt::AbsoluteSize);
}

void PrintFrame::lineAt(QPainter &painter, Qt::PenStyle style, float x1, float y1, float x2,
                        float y2, float width) const
{
    QPen pen(painter.pen().color());
    pen.setStyle(style);
    const bool broken = style == Qt::DotLine || style == Qt::DashLine || style == Qt::DashDotLine
                        || style == Qt::DashDotDotLine;
    // Qt measures dash patterns in pen widths, so a 1-pixel pen keeps dots and dashes small
    // whatever width was asked for.
    pen.setWidth(broken ? 1 : penPixels(width));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawLine(QPointF(deviceX(x1), deviceY(y1)), QPointF(deviceX(x2), deviceY(y2)));
}

QPointF PrintFrame::paperMiddle(const QPaintDevice &device)
{
    const PrintFrame f = PrintFrame::forDevice(device);
    // The middle of the painted area, in mm from its top-left corner.
    const QPointF areaMiddle(device.width() / f.pixelsPerMmX / 2, device.height() / f.pixelsPerMmY / 2);
    if (device.devType() != QInternal::Printer)
        return areaMiddle;
    // With uneven margins the paper's middle and the printable area's differ
    // by half the difference of the margins.
    const QPageLayout layout = static_cast<const QPrinter &>(device).pageLayout();
    const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    const QRectF area = layout.paintRect(QPageLayout::Millimeter);
    // Example: on a 210 mm page with margins of 5 mm left and 10 mm right, the area is 195 mm
    // wide, so its middle is 97.5 mm; the paper's middle is 105 − 5 = 100 mm.
    const QPointF middle = paper.center() - area.topLeft();
    // When the paper's middle falls outside the printable area, the area's own middle is used
    // instead.
    if (middle.x() <= 0 || middle.y() <= 0 || middle.x() >= area.width() || middle.y() >= area.height())
        return areaMiddle;
    return middle;
}

} // namespace vigilo
