/*
 * Draws one timetable page onto any paint device and sends it to a printer as a job.
 * drawTimetablePage takes the printable area from the device's own size and DPI, so the same code
 * serves paper, PDF and a recording device. It sets up a PrintFrame at scale 1 with that area's
 * pixels per millimetre and margin offset, lays out the table once, and paints the heading, the
 * shades, the rules and the cell texts in that order. printTimetable names the job, sets the copy
 * count and wraps the drawing in a painter on the printer.
 */
#include "printing/TimetablePrinter.h"

#include "printing/PrintFrame.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPrinter>

namespace vigilo {

PrintArea timetableAreaOf(const QPaintDevice &device)
{
    return timetablePrintArea(device.width(), device.height(), device.logicalDpiX(), device.logicalDpiY());
}

void drawTimetableHeading(QPainter &painter, const PrintFrame &frame, const TimetablePage &page,
                          const TimetableDrawing &d)
{
    // The title is centred by the frame on the whole width; the dates use the cell face, not the
    // title face.
    frame.titleCentred(painter, kTimetableTitleFace, page.title, float(kTitleTopMm), float(kTitleSizeMm));
    for (const CentredText &t : d.dates)
        frame.textCentred(painter, page.cellFace, t.text, float(t.x1), float(t.x2), float(t.top), float(t.size));
}

void drawTimetablePage(QPainter &painter, const TimetablePage &page)
{
    // Taken from the painter's device, so pixel sizes follow whatever the painter is drawing on.
    const PrintArea area = timetableAreaOf(*painter.device());
    PrintFrame frame;
    frame.pixelsPerMmX = area.pixelsPerMmX;
    frame.pixelsPerMmY = area.pixelsPerMmY;
    frame.scale = 1.0;
    frame.offsetX = area.offsetX;
    frame.offsetY = area.offsetY;

    // Saved here and restored at the end, so the pens set for the rules do not leak to the
    // caller's painter.
    painter.save();
    const TimetableDrawing d = layoutTimetable(page.table, area);
    drawTimetableHeading(painter, frame, page, d);
    // Shades are filled before the rules and the texts, so lines and letters stay on top of them.
    painter.fillRect(d.headerShade, page.shade);
    // A table without a name column gives an empty rectangle, which is skipped.
    if (!d.nameShade.isEmpty())
        painter.fillRect(d.nameShade, page.shade);
    for (const RuleLine &l : d.lines) {
        painter.setPen(QPen(Qt::black, l.penWidth));
        painter.drawLine(l.line);
    }
    painter.setBrush(Qt::NoBrush);
    for (const CentredText &t : d.cells)
        frame.textCentred(painter, page.cellFace, t.text, float(t.x1), float(t.x2), float(t.top), float(t.size));
    painter.restore();
}

bool printTimetable(QPrinter &printer, int copies, const TimetablePage &page)
{
    printer.setDocName(kTimetableJobTitle);
    // Set before the painter begins, because the job's settings are taken when printing starts.
    printer.setCopyCount(copies);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    drawTimetablePage(painter, page);
    // end() reports whether the job was finished; a failed begin() returns false before anything
    // is drawn.
    return painter.end();
}

} // namespace vigilo
