#pragma once

#include "store/output/TimetableLayout.h"

#include <QColor>
#include <QString>

class QPaintDevice;
class QPainter;
class QPrinter;

namespace vigilo {

class PrintFrame;

// One timetable page: the title over the trimmed preview grid.
struct TimetablePage {
    QString title;
    TimetableSource table;
    QString cellFace;     // the preview grid's font: cell texts and dates
    QColor shade;         // header rows and name column
};

inline const QString kTimetableJobTitle = QStringLiteral("考査時間割"); // as its command, window and file
// A commercial brush (kaisho) face. Where it is missing, IPAex明朝 stands in:
// no free kaisho face is packaged, the free brush faces are cursive and hard
// to read on a notice, and a Mincho is what formal Japanese documents use.
inline const QString kTimetableTitleFace = QStringLiteral("ＤＦ中楷書体");

// The page's printable area on a device, its origin the 10 mm margin.
PrintArea timetableAreaOf(const QPaintDevice &device);

// The title, centred on the device's width, and the dates over their days
// (d.dates), in millimetres from the frame's origin: the top-left corner of
// the page's margin on paper, the top-left corner of the grid's heading in
// the preview.
void drawTimetableHeading(QPainter &painter, const PrintFrame &frame, const TimetablePage &page,
                          const TimetableDrawing &d);

// Draws the page on the painter's device; the same drawing goes to the
// printer, to a PDF and to the tests' recording device.
void drawTimetablePage(QPainter &painter, const TimetablePage &page);

// Prints the page once as the job "考査時間割" with the given number of
// copies. False when the printer could not start the job.
bool printTimetable(QPrinter &printer, int copies, const TimetablePage &page);

} // namespace vigilo
