#pragma once

#include <QPointF>

#include <QColor>
#include <QFont>
#include <QString>
#include <Qt>

class QPaintDevice;
class QPainter;

namespace vigilo {

// Millimetre geometry on a paint device: where the drawing's origin lies in
// device pixels and how many device pixels make a millimetre. The printed
// forms are laid out in millimetres and drawn through these primitives, so
// that the printer, a PDF and the tests all receive the same device pixels.
//
// Coordinates are millimetres from the origin, x to the right and y down.
// Conversions round half to even; a result outside 32 bits throws RangeError.
// Texts are placed by the top-left corner of their line and drawn in the
// given colour; lines and boxes use the painter's current pen colour.
class PrintFrame {
public:
    double pixelsPerMmX = 1.0;
    double pixelsPerMmY = 1.0;
    double scale = 1.0;
    int offsetX = 0;
    int offsetY = 0;

    // The frame of a device from its logical resolution, origin (0, 0).
    static PrintFrame forDevice(const QPaintDevice &device);
    // The middle of the paper in mm from the printable area's top-left
    // corner (the painter's origin); the area's middle on a device that is
    // not a printer.
    static QPointF paperMiddle(const QPaintDevice &device);

    int deviceX(float x) const;
    int deviceY(float y) const;
    // A character size in mm as a font pixel size on the device (the em
    // height, without internal leading).
    int fontPixels(float size) const;
    // A line width in mm as a pen width; the horizontal resolution serves
    // for both directions.
    int penPixels(float width) const;

    // The font the primitives draw a text of the given face and size in.
    QFont font(const QString &face, float size) const;

    void textAt(QPainter &painter, const QString &face, const QString &text, float x, float y,
                float size, const QColor &colour = Qt::black) const;
    // Centred between x1 and x2 by the width measured on the device; a text
    // wider than the span starts left of x1.
    void textCentred(QPainter &painter, const QString &face, const QString &text, float x1, float x2,
                     float y, float size, const QColor &colour = Qt::black) const;
    // Centred on the device's whole width, whatever the origin.
    void titleCentred(QPainter &painter, const QString &face, const QString &text, float y,
                      float size, const QColor &colour = Qt::black) const;

    // Unfilled rectangle between two corners.
    void boxAt(QPainter &painter, Qt::PenStyle style, float x1, float y1, float x2, float y2,
               float width) const;
    // The same with corners rounded by a 10 mm ellipse.
    void roundBoxAt(QPainter &painter, Qt::PenStyle style, float x1, float y1, float x2, float y2,
                    float width) const;
    // Dotted and dashed lines are one device pixel wide whatever the width.
    void lineAt(QPainter &painter, Qt::PenStyle style, float x1, float y1, float x2, float y2,
                float width) const;

private:
    void drawText(QPainter &painter, const QFont &font, const QString &text, int x, int y,
                  const QColor &colour) const;
    int textWidth(QPainter &painter, const QFont &font, const QString &text) const;
    void setBoxPen(QPainter &painter, Qt::PenStyle style, float width) const;
};

// Rounds half to even into 32 bits; RangeError when it does not fit.
int roundToDevice(double value);

} // namespace vigilo
